# kf_add_manifest(TARGET RC_FILE TEMPLATE [FILE...]): makes the program's manifest from
# TEMPLATE for this build's word size (processorArchitecture x86 in the 32-bit product,
# amd64 in the x86-64 twin), KF_KIT_VERSION and the supported Windows versions, in a build
# folder of the target's, where windres finds the file RC_FILE names. RC_FILE is rebuilt
# when the manifest or a further FILE changes.
function(kf_add_manifest target rc template)
  # Windows 7, 8, 8.1 and 10/11: without these the system treats the program as one written
  # for Vista and gives it that version's answers.
  set(KF_MANIFEST_COMPATIBILITY [=[<compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">
    <application>
      <supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>
      <supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>
      <supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>
      <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
    </application>
  </compatibility>]=])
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
