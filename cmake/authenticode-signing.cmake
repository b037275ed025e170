# Optional Authenticode signing of the programs: given KF_SIGN_CERT and KF_SIGN_KEY, every
# program passed to kf_sign_program is signed right after it is linked.
set(KF_SIGN_CERT "" CACHE FILEPATH "PEM certificate (chain) to sign the programs with; empty: unsigned")
set(KF_SIGN_KEY "" CACHE FILEPATH "Unencrypted PEM private key of KF_SIGN_CERT")
set(KF_SIGN_TIMESTAMP_URL "" CACHE STRING "Time-stamping server for the signatures; empty: no time stamp")

if(KF_SIGN_CERT OR KF_SIGN_KEY)
  foreach(option IN ITEMS KF_SIGN_CERT KF_SIGN_KEY)
    if(NOT EXISTS "${${option}}")
      message(FATAL_ERROR "${option} '${${option}}' is not a file: signing needs both KF_SIGN_CERT and KF_SIGN_KEY")
    endif()
  endforeach()
  find_program(KF_OSSLSIGNCODE osslsigncode)
  if(NOT KF_OSSLSIGNCODE)
    message(FATAL_ERROR "KF_SIGN_CERT is given but osslsigncode is not installed (Debian package osslsigncode)")
  endif()
endif()

# kf_sign_program(TARGET): signs TARGET's file after each link when a certificate is given.
function(kf_sign_program target)
  if(NOT KF_SIGN_CERT)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${KF_OSSLSIGNCODE} -DPROGRAM=$<TARGET_FILE:${target}>
            -DCERT=${KF_SIGN_CERT} -DKEY=${KF_SIGN_KEY} -DTIMESTAMP_URL=${KF_SIGN_TIMESTAMP_URL}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/sign-program.cmake
    COMMENT "Signing ${target}")
endfunction()
