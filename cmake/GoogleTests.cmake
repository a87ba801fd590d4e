# GoogleTest for the tests of both programs: Debian's libgtest-dev on the build machine; in
# a cross build, GoogleTest built for the target from Debian's sources (package googletest),
# which name their targets GTest::gtest and GTest::gtest_main as well.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  set(GOOGLETEST_SOURCE_DIR /usr/src/googletest
      CACHE PATH "GoogleTest's sources, built for the target of a cross build")
  if(NOT EXISTS ${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${GOOGLETEST_SOURCE_DIR} (package googletest)")
  endif()
  set(BUILD_GMOCK OFF)
  set(INSTALL_GTEST OFF)
  # The tests run on one thread; WebAssembly's threads would need a browser's shared memory.
  set(gtest_disable_pthreads ${EMSCRIPTEN})
  # Built without the project's warnings, and its headers are system headers to the tests.
  get_directory_property(project_compile_options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
  add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${project_compile_options}")
else()
  find_package(GTest REQUIRED)
endif()

# Registers the GoogleTest cases of TARGET with CTest under PREFIX, with the test
# properties that follow PROPERTIES. A cross build finds the cases in the sources, as
# listing them from the program would run the emulator at build time; its tests run with
# the emulator's fixture (CROSSCOMPILING_TEST_FIXTURE) around them.
function(add_google_tests target prefix)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" PROPERTIES)
  if(EMSCRIPTEN)
    # A program for node whose memory grows with the tests' long texts, and whose exit code
    # is main's. Its WebAssembly is inside its script: a node with fetch would fetch a file
    # beside it as a URL, and fail.
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                                          -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
  endif()
  if(CMAKE_CROSSCOMPILING)
    gtest_add_tests(TARGET ${target} TEST_PREFIX ${prefix} TEST_LIST tests)
    # A case that skips itself shows as skipped, as gtest_discover_tests has it.
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED "${CROSSCOMPILING_TEST_FIXTURE}"
                                             SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
                                             ${arg_PROPERTIES})
  else()
    gtest_discover_tests(${target} TEST_PREFIX ${prefix} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()
