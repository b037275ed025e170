# Embeds the port I/O library into a Windows program as resource "SuperIODriver" of type
# "dllFile". By default that is the simulator's inpout32.dll; KF_PORT_LIBRARY names a real
# port I/O library file to embed instead, which must be a DLL of the build's word size with
# the library's three exports, and not the simulator's.
set(KF_PORT_LIBRARY "" CACHE FILEPATH "Port I/O library to embed instead of the simulator")
if(KF_PORT_LIBRARY AND WIN32)
  kf_refuse_unless_real_dll(KF_PORT_LIBRARY ${CMAKE_OBJDUMP} ${KF_BUILD_PE_FORMAT} "${KF_PORT_LIBRARY_EXPORTS}")
endif()

function(kf_embed_port_library target)
  if(KF_PORT_LIBRARY)
    set(library "${KF_PORT_LIBRARY}")
  else()
    # Where the simulator's DLL is built (a literal path, so the resource is rebuilt
    # whenever the DLL changes).
    set(library "${CMAKE_BINARY_DIR}/sim/inpout32/inpout32.dll")
    add_dependencies(${target} inpout32)
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_port_library.rc")
  file(GENERATE OUTPUT "${rc}" CONTENT "SuperIODriver dllFile \"${library}\"\n")
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" PROPERTIES GENERATED TRUE OBJECT_DEPENDS "${library}")
endfunction()
