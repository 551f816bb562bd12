# Plays every script escape-solve's --hint-checks wrote for a level: from each state of its hint
# table, escape-run follows the answers to the end. Half of them (PART 0 or 1, by their order),
# so that the two halves run side by side.
#   -DRUN=exe -DDATA=dir -DSCENE=name -DCHECKS=dir -DWORK=dir (made afresh) -DPART=0|1
cmake_minimum_required(VERSION 3.20)
file(GLOB checks "${CHECKS}/*.run")
list(LENGTH checks count)
if(count EQUAL 0)
    message(FATAL_ERROR "no scripts in ${CHECKS}: escape-solve's test of ${SCENE} writes them")
endif()
set(problems "")
set(failed 0)
set(index 0)
foreach(check IN LISTS checks)
    math(EXPR mine "${index} % 2")
    math(EXPR index "${index} + 1")
    if(NOT mine EQUAL PART)
        continue()
    endif()
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}")
    execute_process(COMMAND "${RUN}" --data "${DATA}" --save-dir "${WORK}" --scene "${SCENE}"
                            --script "${check}"
                    INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
        math(EXPR failed "${failed} + 1")
        get_filename_component(name "${check}" NAME)
        string(APPEND problems "following the hints from ${name} (exit status ${rc}):\n${out}")
    endif()
endforeach()
if(failed GREATER 0)
    message(FATAL_ERROR "${problems}${failed} states' hints did not reach the end")
endif()
