# The schema escape-lint prints, checked by a JSON Schema validator (Debian's python3-jsonschema):
# every scene of GOOD passes, the scene BAD is refused for the reason REASON.
#   -DEXE=escape-lint -DVALIDATOR=jsonschema -DOUT=dir -DGOOD="a.json;b.json" -DBAD=c.json
#   -DREASON="is not of type"
cmake_minimum_required(VERSION 3.20)

if(NOT VALIDATOR)
    message(FATAL_ERROR "no jsonschema validator: install python3-jsonschema (make test does)")
endif()
file(MAKE_DIRECTORY "${OUT}")
set(schema "${OUT}/scene.schema.json")
execute_process(COMMAND "${EXE}" --schema OUTPUT_FILE "${schema}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "escape-lint --schema: exit status ${rc}")
endif()

set(instances "")
foreach(scene IN LISTS GOOD)
    list(APPEND instances -i "${scene}")
endforeach()
execute_process(COMMAND "${VALIDATOR}" ${instances} "${schema}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the schema refuses a scene it should take:\n${out}${err}")
endif()

execute_process(COMMAND "${VALIDATOR}" -i "${BAD}" "${schema}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${out}${err}" "${REASON}" at)
if(rc EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "the schema takes ${BAD}, or refuses it for another reason "
                        "(status ${rc}):\n${out}${err}")
endif()
