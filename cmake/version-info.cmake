# The kit's version and maker, carried by both programs' version information and manifests.
set(KF_KIT_VERSION "1.0.0.0" CACHE STRING "Version of the kit's programs: four numbers 0..65535, such as 1.2.0.0")
set(KF_COMPANY "KorrinFlash project" CACHE STRING "Company named in the programs' version information")
include(${CMAKE_CURRENT_LIST_DIR}/check-kit-version.cmake)
if(KF_COMPANY STREQUAL "")
  message(FATAL_ERROR "KF_COMPANY is empty: name the company that ships the kit")
endif()

# kf_add_version_info(TARGET RC_FILE DESCRIPTION): makes the version information of TARGET
# (product name TARGET, file description DESCRIPTION) as version_info.rc in a build folder
# of the target's, where windres finds it when RC_FILE includes it.
function(kf_add_version_info target rc description)
  string(REPLACE "." "," KF_VERSION_NUMBERS "${KF_KIT_VERSION}")
  # A quote inside a resource string is written twice.
  string(REPLACE "\"" "\"\"" KF_COMPANY_TEXT "${KF_COMPANY}")
  set(KF_PRODUCT_NAME ${target})
  set(KF_FILE_DESCRIPTION "${description}")
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_version")
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version_info.rc.in" "${folder}/version_info.rc" @ONLY)
  target_include_directories(${target} PRIVATE "${folder}")
  set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS "${folder}/version_info.rc")
endfunction()
