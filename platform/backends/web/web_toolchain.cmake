# What the root CMakeLists.txt sets up for the web page under emscripten (emcmake cmake).

# libc++ 13 has only the Coroutines TS (platform/coroutine.h maps it), which clang 14 warns is
# going; clang 14 takes a sequence that starts itself again for endless recursion, though the
# call only makes the coroutine's frame; and exceptions are off unless asked for (-fexceptions,
# not -fwasm-exceptions, which Debian's emscripten cannot link).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine -Wno-infinite-recursion)
add_link_options(-fexceptions)

# nlohmann/json.hpp from a folder that holds nothing else.
find_path(ESCAPE_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
set(json_only ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${json_only})
file(CREATE_LINK ${ESCAPE_JSON_INCLUDE}/nlohmann ${json_only}/nlohmann SYMBOLIC)
add_library(escape_json INTERFACE)
target_include_directories(escape_json SYSTEM INTERFACE ${json_only})
add_library(nlohmann_json::nlohmann_json ALIAS escape_json)

# The browser's main thread is the only one.
add_library(Threads::Threads INTERFACE IMPORTED)
