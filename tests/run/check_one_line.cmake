# A start that fails says so in one line: escape-run stops with status 2, stderr holds exactly
# the line LINE, stdout nothing.
#   -DEXE=escape-run -DDATA=dir -DSAVE=dir -DSCENE=name -DLINE=text
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${SAVE}")
execute_process(COMMAND "${EXE}" --data "${DATA}" --save-dir "${SAVE}" --scene "${SCENE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
    message(FATAL_ERROR "exit status ${rc}, not 2\nstderr:\n${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "stdout is not empty:\n${out}")
endif()
if(NOT err STREQUAL "${LINE}\n")
    message(FATAL_ERROR "stderr is not the one line\n${LINE}\nbut:\n${err}")
endif()
