# Every scene of the game's data loads in escape-run and runs a few frames without an error line,
# and every class that `escape-run --describe` lists is used by one of them (a component of
# that type, or a click-list call of one of its handlers). The puzzle tool is the exception: the
# code makes it, on a node of its own, the first time a puzzle asks for it.
# The scene files are read as JSON (scene_uses.py), so their layout does not matter: with
# -DCOMPACT=1 the check runs on a copy of DATA whose scenes and pieces are written without a
# blank.
#   -DEXE=escape-run -DPYTHON=python3 -DDATA=dir -DSAVE=dir [-DCOMPACT=1]
cmake_minimum_required(VERSION 3.20)

set(problems "")
set(uses "${CMAKE_CURRENT_LIST_DIR}/scene_uses.py")
file(REMOVE_RECURSE "${SAVE}")
file(MAKE_DIRECTORY "${SAVE}")
if(COMPACT)
    execute_process(COMMAND "${PYTHON}" "${uses}" compact "${DATA}" "${SAVE}/data"
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "scene_uses.py compact: exit status ${rc}")
    endif()
    set(DATA "${SAVE}/data")
    file(GLOB scenes "${DATA}/scenes/*.json" "${DATA}/pieces/*.json")
    foreach(file IN LISTS scenes)
        # Where a search for `"type": "Name"` would find nothing.
        file(READ "${file}" json)
        string(FIND "${json}" "\"type\": " spaced)
        if(json MATCHES "\n" OR NOT spaced EQUAL -1)
            message(FATAL_ERROR "${file} is not compact")
        endif()
    endforeach()
endif()
file(GLOB scenes "${DATA}/scenes/*.json")
set(script "${SAVE}/frames.run")
file(WRITE "${script}" "frames 30\nexpect errors 0\n")
foreach(file IN LISTS scenes)
    get_filename_component(scene "${file}" NAME_WE)
    execute_process(COMMAND "${EXE}" --data "${DATA}" --save-dir "${SAVE}/${scene}"
                            --scene "${scene}" --script "${script}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR err MATCHES "error")
        string(APPEND problems "scene ${scene}: exit status ${rc}\n${out}${err}")
    endif()
endforeach()

execute_process(COMMAND "${EXE}" --describe RESULT_VARIABLE rc OUTPUT_VARIABLE schema)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "escape-run --describe: exit status ${rc}")
endif()
# What the scenes' pieces hold is theirs too.
file(GLOB pieces "${DATA}/pieces/*.json")
execute_process(COMMAND "${PYTHON}" "${uses}" uses ${scenes} ${pieces} RESULT_VARIABLE rc
                OUTPUT_VARIABLE used ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scene_uses.py: exit status ${rc}\n${err}")
endif()
string(REPLACE "\n" ";" used "${used}")
string(JSON count LENGTH "${schema}" classes)
math(EXPR last "${count} - 1")
set(unused "")
foreach(i RANGE ${last})
    string(JSON name GET "${schema}" classes ${i} name)
    if(name STREQUAL "MyPassWordTool")
        continue()
    endif()
    if(NOT "type ${name}" IN_LIST used AND NOT "call ${name}" IN_LIST used)
        list(APPEND unused "${name}")
    endif()
endforeach()
if(unused)
    string(REPLACE ";" ", " unused "${unused}")
    string(APPEND problems "classes no scene uses: ${unused}\n")
endif()
if(problems)
    message(FATAL_ERROR "${problems}")
endif()
