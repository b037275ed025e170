# Signs copies of PROGRAMS with a throwaway self-signed certificate through the build's own
# signing script and checks each signature with osslsigncode, trusting that certificate as
# the root; an unsigned copy must not pass the same check.
# Run with -DOPENSSL=<path> -DOSSLSIGNCODE=<path> -DSIGN_SCRIPT=<sign-program.cmake>
#          -DWORK=<empty folder to use> -DPROGRAMS=<exe;exe...>.
cmake_minimum_required(VERSION 3.25)

foreach(tool IN ITEMS OPENSSL OSSLSIGNCODE)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} not found: install the Debian packages openssl and osslsigncode")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(
  COMMAND ${OPENSSL} req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=KorrinFlash test signer"
          -addext extendedKeyUsage=codeSigning -keyout ${WORK}/key.pem -out ${WORK}/cert.pem
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "openssl could not make the test certificate: ${status}")
endif()

foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  set(unsigned ${WORK}/unsigned-${name})
  set(signed ${WORK}/${name})
  file(COPY_FILE ${program} ${unsigned})
  file(COPY_FILE ${program} ${signed})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DOSSLSIGNCODE=${OSSLSIGNCODE} -DPROGRAM=${signed} -DCERT=${WORK}/cert.pem
            -DKEY=${WORK}/key.pem -P ${SIGN_SCRIPT}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the signing script failed")
  endif()
  execute_process(COMMAND ${OSSLSIGNCODE} verify -CAfile ${WORK}/cert.pem -in ${signed}
                  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: the signature does not verify:\n${report}")
  endif()
  execute_process(COMMAND ${OSSLSIGNCODE} verify -CAfile ${WORK}/cert.pem -in ${unsigned}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: an unsigned copy passes the check, so the check proves nothing")
  endif()
  message(STATUS "${name}: signed and verified")
endforeach()
