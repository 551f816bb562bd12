# Runs escape-solve over one level and checks its exit status and output; then, when asked,
# replays the walkthrough it printed through escape-run, which must hold to the end.
#   -DSOLVE=exe -DRUN=exe -DDATA=dir -DSCENE=name -DWORK=dir (made afresh)
#   -DARGS="..." more options; -DSTATUS=N (0); -DEXPECTED=file, the exact stdout;
#   -DSTDERR=text that stderr holds; -DREPLAY=1 plays the output through escape-run.
#   -DHINTS=file: the level's hint table in the data, which must be the one escape-solve writes
#   now; the scripts that follow its answers from every state go to WORK/hint-checks
#   (check_hints.cmake plays them).
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/save")
if(NOT DEFINED STATUS)
    set(STATUS 0)
endif()
separate_arguments(args UNIX_COMMAND "${ARGS}")
set(scene_args "")
if(SCENE)
    set(scene_args --scene "${SCENE}")
endif()
if(HINTS)
    list(APPEND args --hints "${WORK}/hints.json" --hint-checks "${WORK}/hint-checks")
endif()
execute_process(COMMAND "${SOLVE}" --data "${DATA}" ${scene_args} ${args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(walkthrough "${WORK}/walkthrough.run")
file(WRITE "${walkthrough}" "${out}")

set(problems "")
if(NOT rc STREQUAL STATUS)
    string(APPEND problems "escape-solve: exit status ${rc}, expected ${STATUS}\n")
endif()
if(DEFINED EXPECTED)
    file(READ "${EXPECTED}" expected_out)
    if(NOT out STREQUAL expected_out)
        string(APPEND problems "stdout differs\n--- expected\n${expected_out}--- found\n${out}")
    endif()
endif()
if(DEFINED STDERR)
    string(FIND "${err}" "${STDERR}" at)
    if(at EQUAL -1)
        string(APPEND problems "stderr lacks: ${STDERR}\n")
    endif()
endif()
if(REPLAY AND NOT problems)
    execute_process(COMMAND "${RUN}" --data "${DATA}" --save-dir "${WORK}/save" --scene "${SCENE}"
                            --script "${walkthrough}"
                    INPUT_FILE /dev/null RESULT_VARIABLE run_rc OUTPUT_VARIABLE run_out
                    ERROR_VARIABLE run_err)
    if(NOT run_rc EQUAL 0 OR NOT run_out STREQUAL "")
        string(APPEND problems "escape-run replayed the walkthrough with exit status ${run_rc}:\n"
                               "${run_out}--- its stderr\n${run_err}")
    endif()
endif()
if(HINTS AND NOT problems)
    file(READ "${HINTS}" shipped)
    file(READ "${WORK}/hints.json" written)
    if(NOT shipped STREQUAL written)
        string(APPEND problems "${HINTS} is not the hint table escape-solve writes now: write it "
                               "again with `make hints`\n")
    endif()
endif()
if(problems)
    message(FATAL_ERROR "${problems}--- escape-solve's stdout\n${out}--- its stderr\n${err}")
endif()
