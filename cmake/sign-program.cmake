# Signs PROGRAM in place with an Authenticode signature (SHA-256), time-stamped when
# TIMESTAMP_URL is given. KEY is an unencrypted PEM key, CERT its PEM certificate (chain).
# Run with -DOSSLSIGNCODE=<path> -DPROGRAM=<exe> -DCERT=<pem> -DKEY=<pem> [-DTIMESTAMP_URL=<url>].
cmake_minimum_required(VERSION 3.25)

get_filename_component(name "${PROGRAM}" NAME_WE)
set(timestamp)
if(TIMESTAMP_URL)
  set(timestamp -ts ${TIMESTAMP_URL})
endif()
execute_process(
  COMMAND ${OSSLSIGNCODE} sign -certs ${CERT} -key ${KEY} -h sha256 -n ${name} ${timestamp}
          -in ${PROGRAM} -out ${PROGRAM}.signed
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  file(REMOVE ${PROGRAM}.signed)
  message(FATAL_ERROR "signing ${PROGRAM} with ${CERT} failed: ${status}\n${report}")
endif()
file(RENAME ${PROGRAM}.signed ${PROGRAM})
