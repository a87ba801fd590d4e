# WebAssembly with Debian's emscripten (package emscripten): its own CMake platform, found
# beside the emcc on the PATH, and its prebuilt libraries; the tests run under node.
find_program(EMCC emcc REQUIRED)
file(REAL_PATH ${EMCC} emcc_wrapper)
get_filename_component(emscripten_root ${emcc_wrapper} DIRECTORY)
include(${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

# The code catches exceptions (a failing stream buffer, the tests' expected throws), which
# emscripten leaves off unless asked.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fexceptions)

# An optimising link runs node with the acorn module. Debian installs it in its own module
# folder, which a node from elsewhere on the PATH does not search.
find_path(DEBIAN_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(DEBIAN_NODE_MODULES)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${DEBIAN_NODE_MODULES})
endif()
