# Refuses a KF_KIT_VERSION that is not four dot-separated numbers 0..65535, the form of the
# numeric version in a Windows version resource and a manifest. Leading zeros are refused
# too: the resource compiler reads them as octal. Included at configure; also runnable as
# `cmake -DKF_KIT_VERSION=<value> -P check-kit-version.cmake`.
set(kf_version_number "(0|[1-9][0-9]?[0-9]?[0-9]?[0-9]?)")
if(NOT KF_KIT_VERSION MATCHES "^${kf_version_number}\\.${kf_version_number}\\.${kf_version_number}\\.${kf_version_number}$")
  message(FATAL_ERROR "KF_KIT_VERSION '${KF_KIT_VERSION}' is not four dot-separated numbers 0..65535 "
                      "without leading zeros, such as 1.2.0.0")
endif()
foreach(number IN ITEMS ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
  if(number GREATER 65535)
    message(FATAL_ERROR "KF_KIT_VERSION '${KF_KIT_VERSION}': ${number} is over 65535")
  endif()
endforeach()
