# A hint table that is no table: one error line, the level plays on, its hints say they have
# nothing and the panel still closes.
# -DRUN=exe -DDATA=dir -DWORK=dir (made afresh) -DSCRIPT=file
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data/hints" "${WORK}/save")
file(COPY "${DATA}/game.json" "${DATA}/scenes" "${DATA}/pieces" "${DATA}/Resources" DESTINATION "${WORK}/data")
file(WRITE "${WORK}/data/hints/level1.json" "[1, 2, 3]\n")
execute_process(COMMAND "${RUN}" --data "${WORK}/data" --save-dir "${WORK}/save" --scene level1
                        --script "${SCRIPT}"
                INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    message(FATAL_ERROR "escape-run: exit status ${rc}\n${out}--- its stderr\n${err}")
endif()
