# Runs the layer check over a tree that breaks the order: passes when the check fails and names
# exactly the lines of EXPECTED, no more, no fewer.
#   cmake -DCHECK=tools/check_layers.cmake -DROOT=DIR -DEXPECTED=FILE -P expect_failure.cmake

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
    message(FATAL_ERROR "the layer check passed over ${ROOT}:\n${out}${err}")
endif()
string(REPLACE "\n" ";" lines "${err}")
set(named "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[^ ].*: " AND NOT line MATCHES "^CMake Error")
        list(APPEND named "${line}")
    endif()
endforeach()
file(STRINGS ${EXPECTED} expected)
if(NOT named STREQUAL expected)
    string(REPLACE ";" "\n" named "${named}")
    string(REPLACE ";" "\n" expected "${expected}")
    message(FATAL_ERROR "the layer check named\n${named}\ninstead of\n${expected}\n(all it said:\n${err})")
endif()
