# The checks of what a release kit is made from, run at configure so that a wrong file stops
# the build before anything is made. Every refusal names the option, the file and the reason.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/dll-checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../launcher/model_table.cmake)

# kf_check_release_inputs(OBJDUMP TABLE): the three inputs of a release kit are given, both
# DLLs are real 32-bit ones with their exports, and KF_KIT_IMAGES holds every image TABLE names.
function(kf_check_release_inputs objdump table)
  foreach(option IN ITEMS KF_PORT_LIBRARY KF_FLASH_DLL KF_KIT_IMAGES)
    if("${${option}}" STREQUAL "")
      message(FATAL_ERROR "The release kit needs ${option}: configure with KF_PORT_LIBRARY (the port I/O "
                          "library), KF_FLASH_DLL (the machine's flash.dll) and KF_KIT_IMAGES (the image folder)")
    endif()
  endforeach()
  kf_refuse_unless_real_dll(KF_PORT_LIBRARY ${objdump} pei-i386 "${KF_PORT_LIBRARY_EXPORTS}")
  kf_refuse_unless_real_dll(KF_FLASH_DLL ${objdump} pei-i386 "${KF_FLASH_DLL_EXPORTS}")
  if(NOT IS_DIRECTORY "${KF_KIT_IMAGES}")
    message(FATAL_ERROR "KF_KIT_IMAGES ${KF_KIT_IMAGES}: not a folder")
  endif()
  kf_read_model_table(${table} rows images)
  foreach(image IN LISTS images)
    if(NOT EXISTS "${KF_KIT_IMAGES}/${image}.Bin")
      message(FATAL_ERROR "KF_KIT_IMAGES ${KF_KIT_IMAGES}: lacks ${image}.Bin, which ${table} names")
    endif()
  endforeach()
endfunction()
