# Reads and checks the model table (model_table.txt). Included, kf_read_model_table gives the
# table's rows as C++ initialisers and the image names it uses, so that whatever packs a kit
# can check its images against the same file. Run as a script:
#   cmake -DTABLE=<table> -DOUTPUT=<file.cpp> -P model_table.cmake   writes the launcher's ModelTable
#   cmake -DTABLE=<table> -P model_table.cmake                       prints the image names, one a line
# A bad line stops either with "<table>:<line>: <reason>".

set(KF_MODEL_CODE_CHARACTERS "A-Za-z0-9_.-")
set(KF_IMAGE_NAME_CHARACTERS "A-Za-z0-9_-")
# ImageNameCapacity in select_image.h less the terminator.
set(KF_IMAGE_NAME_MAX_LENGTH 31)

# The line goes out unwrapped, as a compiler's would, for editors to jump to.
function(kf_model_table_refuse table line_number reason)
  message(NOTICE "${table}:${line_number}: ${reason}")
  message(FATAL_ERROR "The model table has a bad line")
endfunction()

function(kf_check_code table line_number what code)
  string(LENGTH "${code}" length)
  if(NOT length EQUAL 4)
    kf_model_table_refuse("${table}" ${line_number} "${what} code '${code}' is not four bytes")
  endif()
  if(NOT code MATCHES "^[${KF_MODEL_CODE_CHARACTERS}]+$")
    kf_model_table_refuse("${table}" ${line_number} "${what} code '${code}' has a character other than ${KF_MODEL_CODE_CHARACTERS}")
  endif()
endfunction()

function(kf_check_image table line_number image)
  string(LENGTH "${image}" length)
  if(length GREATER KF_IMAGE_NAME_MAX_LENGTH)
    kf_model_table_refuse("${table}" ${line_number} "image name '${image}' is longer than ${KF_IMAGE_NAME_MAX_LENGTH} bytes")
  endif()
endfunction()

# Sets rows_var to the rows' C++ initialisers and images_var to the sorted image names.
function(kf_read_model_table table rows_var images_var)
  file(READ "${table}" text)
  set(image "[${KF_IMAGE_NAME_CHARACTERS}]+")
  set(version_choice "-?[0-9]+=${image}")
  set(rows "")
  set(images "")
  set(line_number 0)
  # Lines are cut by position, not as a CMake list, so that ';' or brackets in a bad line
  # come out in its message instead of shifting the line numbers.
  while(NOT text STREQUAL "")
    math(EXPR line_number "${line_number} + 1")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR next "${end} + 1")
      string(SUBSTRING "${text}" ${next} -1 text)
    endif()
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+([^ \t]+)$")
      kf_model_table_refuse("${table}" ${line_number} "malformed line, expected: BOARD MODEL IMAGE or BOARD MODEL ec:VERSION=IMAGE,...")
    endif()
    set(board "${CMAKE_MATCH_1}")
    set(model "${CMAKE_MATCH_2}")
    set(result "${CMAKE_MATCH_3}")
    kf_check_code("${table}" ${line_number} board "${board}")
    kf_check_code("${table}" ${line_number} model "${model}")
    if(DEFINED pair_line_${board}_${model})
      kf_model_table_refuse("${table}" ${line_number} "board ${board} with model ${model} is already on line ${pair_line_${board}_${model}}")
    endif()
    set(pair_line_${board}_${model} ${line_number})

    if(result MATCHES "^${image}$")
      kf_check_image("${table}" ${line_number} "${result}")
      list(APPEND images "${result}")
      string(APPEND rows "    {\"${board}\", \"${model}\", \"${result}\", {}},\n")
    elseif(result MATCHES "^ec:(${version_choice}(,${version_choice})*)$")
      string(REPLACE "," ";" choices "${CMAKE_MATCH_1}")
      set(initialisers "")
      set(versions "")
      foreach(choice IN LISTS choices)
        string(REGEX MATCH "^(-?[0-9]+)=(.+)$" matched "${choice}")
        set(version "${CMAKE_MATCH_1}")
        set(choice_image "${CMAKE_MATCH_2}")
        if(version LESS -2147483648 OR version GREATER 2147483647)
          kf_model_table_refuse("${table}" ${line_number} "EC firmware version ${version} is not a 32-bit number")
        endif()
        # The first listed would win; a second image for the same version is a mistake.
        list(FIND versions ${version} earlier)
        if(NOT earlier EQUAL -1)
          kf_model_table_refuse("${table}" ${line_number} "EC firmware version ${version} is listed twice")
        endif()
        list(APPEND versions ${version})
        kf_check_image("${table}" ${line_number} "${choice_image}")
        list(APPEND images "${choice_image}")
        list(APPEND initialisers "{${version}, \"${choice_image}\"}")
      endforeach()
      list(JOIN initialisers ", " initialisers)
      string(APPEND rows "    {\"${board}\", \"${model}\", nullptr, {${initialisers}}},\n")
    else()
      kf_model_table_refuse("${table}" ${line_number} "malformed image '${result}', expected a name of ${KF_IMAGE_NAME_CHARACTERS} or ec:VERSION=IMAGE,...")
    endif()
  endwhile()
  list(REMOVE_DUPLICATES images)
  list(SORT images)
  set(${rows_var} "${rows}" PARENT_SCOPE)
  set(${images_var} "${images}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kf_read_model_table("${TABLE}" rows images)
  if(DEFINED OUTPUT)
    file(WRITE "${OUTPUT}" "// Made by the build from model_table.txt: change the table, not this file.
#include \"launcher/model_table.h\"

const std::vector<ModelRow> ModelTable = {
${rows}};
")
  else()
    list(JOIN images "\n" images)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${images}")
  endif()
endif()
