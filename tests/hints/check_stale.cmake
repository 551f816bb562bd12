# A copy of DATA with the study's opening words changed: escape-lint refuses its old table.
# -DLINT=exe -DDATA=dir -DWORK=dir (made afresh)
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/game.json" "${DATA}/scenes" "${DATA}/pieces" "${DATA}/hints" "${DATA}/Resources"
     DESTINATION "${WORK}")
file(READ "${WORK}/scenes/level1.json" scene)
string(REPLACE "Find the way out." "Find a way out." scene "${scene}")
file(WRITE "${WORK}/scenes/level1.json" "${scene}")
execute_process(COMMAND "${LINT}" "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(want "scenes/level1.json: /Room/Hints: HintGuide.button: error: hints/level1.json was written for another scenes/level1.json: write it again with `make hints`")
string(FIND "${out}" "${want}" at)
if(NOT rc EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "escape-lint: exit status ${rc}, expected 1 and the line\n${want}\n--- its stdout\n${out}--- its stderr\n${err}")
endif()
