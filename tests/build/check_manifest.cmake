# Fails unless the manifest embedded in EXE (stored as plain UTF-8 text) names Windows 7, 8,
# 8.1 and 10/11 as supported, asks for administrator rights and the version 6 common controls.
# Run with -DEXE=<path>.
file(STRINGS ${EXE} manifest REGEX "supportedOS|requestedExecutionLevel|Common-Controls")
foreach(expected IN ITEMS
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}" "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}" "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
    "level=\"requireAdministrator\"" "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"")
  string(FIND "${manifest}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${EXE}: its manifest lacks ${expected}:\n${manifest}")
  endif()
endforeach()
