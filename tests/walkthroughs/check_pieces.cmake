# The levels of data/, built from their pieces, are the levels written out in full: the scene
# builder writes the same game with every piece put in (build.py --full), and each level, played
# half through its walkthrough (restarts and all), leaves the same archive and preferences and
# dumps the same tree in both; escape-solve prints the same search of the first level.
#   -DRUN=escape-run -DSOLVE=escape-solve -DPYTHON=python3 -DSOURCE=repo -DWORK=dir
cmake_minimum_required(VERSION 3.20)

set(data "${SOURCE}/data")
set(full "${WORK}/full")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PYTHON}" "${SOURCE}/tools/scenes/build.py" --out "${full}" --full
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "build.py --full: exit status ${rc}\n${err}")
endif()
file(CREATE_LINK "${data}/Resources" "${full}/Resources" SYMBOLIC)
file(CREATE_LINK "${data}/hints" "${full}/hints" SYMBOLIC)
if(EXISTS "${full}/pieces")
    message(FATAL_ERROR "build.py --full wrote pieces")
endif()
file(READ "${data}/scenes/level1.json" level1)
string(FIND "${level1}" "\"piece\"" uses)
if(uses EQUAL -1)
    message(FATAL_ERROR "data/scenes/level1.json uses no piece")
endif()

set(problems "")
foreach(level level1 level2 level3)
    # The first half of the walkthrough's lines: a level in the middle of its puzzles.
    # (Cut in Python: a CMake list would split the lines at their semicolons.)
    execute_process(COMMAND "${PYTHON}" -c [=[
import sys
lines = open(sys.argv[1]).read().splitlines()
open(sys.argv[2], "w").write("\n".join(lines[:len(lines) // 2] + ["dump", ""]))
]=] "${SOURCE}/tests/walkthroughs/${level}.run" "${WORK}/${level}.run")
    foreach(form pieces full)
        set(dir "${data}")
        if(form STREQUAL "full")
            set(dir "${full}")
        endif()
        # One save folder for both forms, whose path the dump shows; each run's files kept.
        set(save "${WORK}/save-${level}")
        file(REMOVE_RECURSE "${save}")
        execute_process(COMMAND "${RUN}" --data "${dir}" --save-dir "${save}"
                                --script "${WORK}/${level}.run"
                        INPUT_FILE /dev/null RESULT_VARIABLE rc OUTPUT_VARIABLE out_${form}
                        ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            string(APPEND problems "${level} (${form}): exit status ${rc}\n${out_${form}}${err}")
        endif()
        file(RENAME "${save}" "${WORK}/${form}-${level}")
    endforeach()
    if(NOT out_pieces STREQUAL out_full)
        string(APPEND problems "${level}: the trees differ\n")
    endif()
    foreach(file ArchiveFile.Json prefs.json)
        file(READ "${WORK}/pieces-${level}/${file}" a)
        file(READ "${WORK}/full-${level}/${file}" b)
        if(a STREQUAL "" OR NOT a STREQUAL b)
            string(APPEND problems "${level}: ${file} differs or is empty\n")
        endif()
    endforeach()
endforeach()

foreach(form pieces full)
    set(dir "${data}")
    if(form STREQUAL "full")
        set(dir "${full}")
    endif()
    execute_process(COMMAND "${SOLVE}" --data "${dir}" --scene level1
                    RESULT_VARIABLE rc OUTPUT_VARIABLE solve_${form} ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(APPEND problems "escape-solve (${form}): exit status ${rc}\n${err}")
    endif()
endforeach()
if(NOT solve_pieces STREQUAL solve_full)
    string(APPEND problems "escape-solve: the searches differ\n")
endif()

if(problems)
    message(FATAL_ERROR "${problems}")
endif()
