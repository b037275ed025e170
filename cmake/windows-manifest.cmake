# kf_add_manifest(TARGET RC_FILE TEMPLATE [FILE...]): makes the program's manifest from
# TEMPLATE for this build's word size (processorArchitecture x86 in the 32-bit product,
# amd64 in the x86-64 twin) and KF_KIT_VERSION, in a build folder of the target's, where
# windres finds the file RC_FILE names. RC_FILE is rebuilt when the manifest or a further FILE changes.
function(kf_add_manifest target rc template)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(KF_MANIFEST_ARCHITECTURE x86)
  else()
    set(KF_MANIFEST_ARCHITECTURE amd64)
  endif()
  get_filename_component(name "${template}" NAME_WLE)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest")
  configure_file("${template}" "${folder}/${name}" @ONLY)
  target_include_directories(${target} PRIVATE "${folder}")
  set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS "${folder}/${name};${ARGN}")
endfunction()
