# What a Windows build adds: version resources, and for a cross build on Linux, Wine to run
# the tests in (a prefix of the build's own, made fresh for every test run).
enable_language(RC)

# The same sources give the same program files wherever and whenever they are built: no link
# time in the PE header, and no folder of the build machine in the code.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
  set(WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
  set(WINE_TEST_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  set(WINE_DESKTOP_TEST_PREFIX ${PROJECT_BINARY_DIR}/wine-desktop-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_RUN} ${WINE_TEST_PREFIX})
  set(CROSSCOMPILING_TEST_FIXTURE wine_prefix)
endif()

# Adds a version resource to the Windows program TARGET: the product, the project's version
# and DESCRIPTION, the one line that Explorer shows for the file.
function(add_version_resource target description)
  set(VERSION_RESOURCE_FILE_NAME ${target}.exe)
  set(VERSION_RESOURCE_INTERNAL_NAME ${target})
  set(VERSION_RESOURCE_DESCRIPTION ${description})
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VERSION_RESOURCE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
