# Runs escape-lint once and checks its exit status and findings.
#   -DEXE=escape-lint -DDATA=dir [-DARGS="..."] [-DSTATUS=n]
#   -DEXPECTED=file of expected lines; with -DFILE=scenes/x.json only the lines of that file are
#   compared (a file without lines there must lint clean), else every line.
#   [-DSTDERR=text] stderr holds it.
cmake_minimum_required(VERSION 3.20)

separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${EXE}" "${DATA}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)

# Findings may hold semicolons, which CMake lists split on.
function(lines_of text prefix result)
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "\n" ";" all "${text}")
    set(kept "")
    foreach(line IN LISTS all)
        if(line STREQUAL "")
            continue()
        endif()
        string(FIND "${line}" "${prefix}" at)
        if(prefix STREQUAL "" OR at EQUAL 0)
            string(APPEND kept "${line}\n")
        endif()
    endforeach()
    set(${result} "${kept}" PARENT_SCOPE)
endfunction()

set(prefix "")
if(DEFINED FILE)
    set(prefix "${FILE}: ")
endif()
set(expected_text "")
if(EXPECTED)
    file(READ "${EXPECTED}" expected_text)
endif()
lines_of("${expected_text}" "${prefix}" wanted)
lines_of("${out}" "${prefix}" found)

set(problems "")
if(DEFINED STATUS AND NOT rc STREQUAL STATUS)
    string(APPEND problems "exit status ${rc}, expected ${STATUS}\n")
endif()
if(NOT found STREQUAL wanted)
    string(APPEND problems "findings differ\n--- expected\n${wanted}--- found\n${found}")
endif()
if(DEFINED STDERR)
    string(FIND "${err}" "${STDERR}" at)
    if(at EQUAL -1)
        string(APPEND problems "stderr lacks: ${STDERR}\n")
    endif()
endif()
if(problems)
    string(REPLACE "<semicolon>" ";" problems "${problems}")
    message(FATAL_ERROR "${problems}--- stderr\n${err}")
endif()
