# escape-lint over a copy of data/ whose study has lost the plant's words and whose hint button
# is inactive, its table written again for it: a warning naming the plant, an error for the
# button.
# -DSOLVE=exe -DLINT=exe -DDATA=dir -DWORK=dir (made afresh)
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${DATA}/game.json" "${DATA}/scenes" "${DATA}/pieces" "${DATA}/hints" "${DATA}/Resources"
     DESTINATION "${WORK}")
set(scene_file "${WORK}/scenes/level1.json")
file(READ "${scene_file}" scene)
foreach(words "Something by the wall has been moved before."
              "Push the plant aside and see what it hid.")
    string(REPLACE "\"${words}\"" "\"\"" scene "${scene}")
endforeach()
string(REPLACE "\"id\": \"hintask\"," "\"id\": \"hintask\", \"active\": false," scene "${scene}")
file(WRITE "${scene_file}" "${scene}")
execute_process(COMMAND "${SOLVE}" --data "${WORK}" --scene level1 --jobs 2
                        --hints "${WORK}/hints/level1.json"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "escape-solve: exit status ${rc}\n${err}")
endif()
execute_process(COMMAND "${LINT}" "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(wanted
    "scenes/level1.json: /Room/Hints: HintGuide.button: warning: the step /Room/LevelRoot/DoorWall/Plant on a shortest way has no author's words (HintWords at or above it)"
    "scenes/level1.json: /Room/Hints: HintGuide.button: error: is inactive: no view reaches the hint button")
set(problems "")
foreach(line IN LISTS wanted)
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
        string(APPEND problems "stdout lacks: ${line}\n")
    endif()
endforeach()
if(NOT rc EQUAL 1)
    string(APPEND problems "exit status ${rc}, expected 1\n")
endif()
if(problems)
    message(FATAL_ERROR "${problems}--- escape-lint's stdout\n${out}--- its stderr\n${err}")
endif()
