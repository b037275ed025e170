# A program's end-to-end scenarios under Wine as CTest entries, one test per scenario, each
# in its own copy of the run's template prefix. Call both from the program's folder:
#
#   e2e_wine_scenarios(PROGRAM)   e2e.PROGRAM.prefix makes the template (wine-work.sh) before
#                                 the first scenario, e2e.PROGRAM.prefix_removed removes it
#                                 after the last
#   e2e_wine_scenario(PROGRAM NAME SCRIPT [ARGUMENT...])
#                                 e2e.PROGRAM.NAME runs, from this folder,
#                                 bash SCRIPT KIT E2E_DRIVER WORK ARTIFACTS NAME [ARGUMENT...]
#
# WORK is the program's Wine work folder, ARTIFACTS its build folder, where a scenario
# leaves scenarios/NAME/ and screens/ (see wine-scenario.sh).
#
# Time limits, a few times the usual length, so that a hang ends in a minute or two: the
# template prefix and its removal 120 s each; a scenario E2E_SCENARIO_TIMEOUT seconds,
# which the program's folder sets before its scenarios (300 if it does not), above the
# time of a slow run plus the longest wait of its driver, so that the driver gives up and
# the scenario says where before CTest ends it. A scenario that takes longer gets its own
# limit after its call: set_tests_properties(e2e.PROGRAM.NAME PROPERTIES TIMEOUT SECONDS).

function(e2e_wine_scenarios program)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/wine)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/wine-work.sh)
  add_test(NAME e2e.${program}.prefix COMMAND bash ${script} make ${work})
  add_test(NAME e2e.${program}.prefix_removed COMMAND bash ${script} remove ${work})
  set_tests_properties(e2e.${program}.prefix PROPERTIES LABELS e2e TIMEOUT 120 FIXTURES_SETUP ${program}_prefix)
  set_tests_properties(e2e.${program}.prefix_removed PROPERTIES LABELS e2e TIMEOUT 120
                       FIXTURES_CLEANUP ${program}_prefix)
endfunction()

function(e2e_wine_scenario program name script)
  add_test(NAME e2e.${program}.${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${KF_KIT_DIR} $<TARGET_FILE:e2e_driver>
            ${CMAKE_CURRENT_BINARY_DIR}/wine ${CMAKE_CURRENT_BINARY_DIR} ${name} ${ARGN})
  set(timeout 300)
  if(DEFINED E2E_SCENARIO_TIMEOUT)
    set(timeout ${E2E_SCENARIO_TIMEOUT})
  endif()
  set_tests_properties(e2e.${program}.${name} PROPERTIES LABELS e2e TIMEOUT ${timeout}
                       FIXTURES_REQUIRED ${program}_prefix)
endfunction()
