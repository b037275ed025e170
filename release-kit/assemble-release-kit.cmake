# Puts the release kit together in KIT from scratch: the files of FILES (programs, uiset.ini),
# FLASH_DLL as flash.dll, the name the launcher loads, <IMAGE>.Bin from IMAGES_FOLDER for each
# name of IMAGES, and SHA256SUMS over all of them but uiset.ini. Refuses a kit that would carry one of the
# simulated notebook's substitutes.
# Run with -DKIT=<folder> -DFILES=<a;b> -DFLASH_DLL=<dll> -DIMAGES_FOLDER=<folder> -DIMAGES=<name;name>
#          -P assemble-release-kit.cmake.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/dll-checks.cmake)

file(REMOVE_RECURSE "${KIT}")
file(MAKE_DIRECTORY "${KIT}")
# Each source with its name in the kit.
set(sources)
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  list(APPEND sources "${file}|${name}")
endforeach()
list(APPEND sources "${FLASH_DLL}|flash.dll")
foreach(image IN LISTS IMAGES)
  list(APPEND sources "${IMAGES_FOLDER}/${image}.Bin|${image}.Bin")
endforeach()

set(sums "")
foreach(pair IN LISTS sources)
  string(REGEX MATCH "^(.*)\\|([^|]*)$" pair "${pair}")
  set(source "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  kf_is_substitute("${source}" substitute)
  if(substitute)
    file(REMOVE_RECURSE "${KIT}")
    message(FATAL_ERROR "${source} carries the simulated notebook: a release kit must not")
  endif()
  file(COPY_FILE "${source}" "${KIT}/${name}")
  # uiset.ini is left out: Quillon rewrites it on every start, and the programs check the rest.
  if(NOT name STREQUAL "uiset.ini")
    file(SHA256 "${KIT}/${name}" sum)
    # The form `sha256sum -c` reads: the sum, two spaces, the name.
    string(APPEND sums "${sum}  ${name}\n")
  endif()
endforeach()
file(WRITE "${KIT}/SHA256SUMS" "${sums}")
