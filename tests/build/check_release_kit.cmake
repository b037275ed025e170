# Configures a build tree of its own with the release kit's options and checks the outcome.
# CASE names what is given:
#   built            good DLLs: the release kit builds and holds exactly the programs,
#                    flash.dll, uiset.ini, the table's images and SHA256SUMS over all
#                    of them but uiset.ini
#   image_missing    the image folder lacks the table's last image
#   <other>          a wrong DLL: configure must fail
# The image folder is made from SAMPLES: each image the table names, and two files it does not.
# A refusal must match the regular expression REFUSAL.
# Run with -DCASE=<case> -DSOURCE=<tree> -DTOOLCHAIN=<file> -DGENERATOR=<name> -DWORK=<folder>
#          -DPORT_LIBRARY=<dll> -DFLASH_DLL=<dll> -DSAMPLES=<folder> [-DREFUSAL=<regex>] -P check_release_kit.cmake.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/launcher/model_table.cmake)
include(${SOURCE}/cmake/dll-checks.cmake)

file(REMOVE_RECURSE ${WORK})
kf_read_model_table(${SOURCE}/launcher/model_table.txt rows images)
set(image_folder ${WORK}/images)
file(MAKE_DIRECTORY ${image_folder})
foreach(image IN LISTS images)
  file(COPY_FILE ${SAMPLES}/${image}.Bin ${image_folder}/${image}.Bin)
endforeach()
file(WRITE ${image_folder}/R999.Bin "an image of no model")
file(WRITE ${image_folder}/notes.txt "not an image")
if(CASE STREQUAL "image_missing")
  list(GET images -1 last)
  file(REMOVE ${image_folder}/${last}.Bin)
endif()

set(tree ${WORK}/tree)
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${tree} -G ${GENERATOR} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
          -DCMAKE_BUILD_TYPE=Release -DKF_PORT_LIBRARY=${PORT_LIBRARY} -DKF_FLASH_DLL=${FLASH_DLL}
          -DKF_KIT_IMAGES=${image_folder}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
# CMake wraps a long message at any space.
string(REGEX REPLACE "[ \n]+" " " errors "${errors}")

if(NOT CASE STREQUAL "built")
  if(status EQUAL 0)
    message(FATAL_ERROR "configure accepted what it must refuse (${CASE})")
  endif()
  if(NOT errors MATCHES "${REFUSAL}")
    message(FATAL_ERROR "configure refused (${CASE}) without '${REFUSAL}':\n${errors}")
  endif()
  message(STATUS "refused: ${errors}")
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "configure refused good inputs:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${tree} --target release-kit -j2
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the release kit did not build:\n${output}")
endif()

set(kit ${tree}/release-kit/dist)
set(expected KorrinFlash.exe Quillon.exe flash.dll uiset.ini SHA256SUMS)
foreach(image IN LISTS images)
  list(APPEND expected ${image}.Bin)
endforeach()
list(SORT expected)
file(GLOB_RECURSE found LIST_DIRECTORIES true RELATIVE ${kit} ${kit}/*)
list(SORT found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "the release kit holds '${found}', expected '${expected}'")
endif()

file(STRINGS ${kit}/SHA256SUMS lines)
set(summed)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
    message(FATAL_ERROR "SHA256SUMS line '${line}' is not '<sum>  <name>'")
  endif()
  file(SHA256 ${kit}/${CMAKE_MATCH_2} sum)
  if(NOT sum STREQUAL CMAKE_MATCH_1)
    message(FATAL_ERROR "SHA256SUMS gives ${CMAKE_MATCH_1} for ${CMAKE_MATCH_2}, which sums to ${sum}")
  endif()
  list(APPEND summed ${CMAKE_MATCH_2})
endforeach()
list(SORT summed)
# uiset.ini is rewritten by Quillon on every start: a sum for it would refuse every kit run once.
list(REMOVE_ITEM expected SHA256SUMS uiset.ini)
if(NOT summed STREQUAL expected)
  message(FATAL_ERROR "SHA256SUMS covers '${summed}', expected '${expected}'")
endif()

file(SHA256 ${FLASH_DLL} given)
file(SHA256 ${kit}/flash.dll shipped)
if(NOT given STREQUAL shipped)
  message(FATAL_ERROR "the kit's flash.dll is not the one given")
endif()
foreach(file IN LISTS found)
  kf_is_substitute(${kit}/${file} substitute)
  if(substitute)
    message(FATAL_ERROR "${file} in the release kit carries the simulated notebook")
  endif()
endforeach()
message(STATUS "release kit: ${found}")
