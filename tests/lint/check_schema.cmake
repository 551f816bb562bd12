# The schema escape-lint prints, checked by a JSON Schema validator (Debian's python3-jsonschema):
# every scene of GOOD passes, and each scene that REFUSED names is refused for its reason.
#   -DEXE=escape-lint [-DVALIDATOR=jsonschema] -DOUT=dir -DGOOD="a.json;b.json"
#   -DREFUSED=file of "scene.json: what the validator says of it" lines, the scenes beside it
cmake_minimum_required(VERSION 3.20)

# Looked for again here: the validator may have been installed after the build was configured.
if(NOT VALIDATOR)
    find_program(VALIDATOR NAMES jsonschema HINTS /usr/bin)
endif()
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

get_filename_component(dir "${REFUSED}" DIRECTORY)
file(STRINGS "${REFUSED}" cases REGEX "^[^#]")
set(problems "")
foreach(line IN LISTS cases)
    string(FIND "${line}" ": " colon)
    string(SUBSTRING "${line}" 0 ${colon} scene)
    math(EXPR from "${colon} + 2")
    string(SUBSTRING "${line}" ${from} -1 reason)
    execute_process(COMMAND "${VALIDATOR}" -i "${dir}/${scene}" "${schema}" RESULT_VARIABLE rc
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(FIND "${out}${err}" "${reason}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
        string(APPEND problems "the schema takes ${scene}, or refuses it for another reason than "
                               "\"${reason}\" (status ${rc}):\n${out}${err}\n")
    endif()
endforeach()
if(NOT cases)
    set(problems "no refused scenes in ${REFUSED}\n")
endif()
if(problems)
    message(FATAL_ERROR "${problems}")
endif()
