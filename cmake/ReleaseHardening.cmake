# The hardening flags Debian builds its packages with, as dpkg-buildflags gives them with
# every hardening feature on: fortified libc calls, stack protector, format checks, read-only
# relocations and immediate binding (executables are PIE by the compiler's default), and the
# file prefix map that keeps the build folder out of the binaries.
if(NOT RELEASE_HARDENING)
  return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "RELEASE_HARDENING needs dpkg-buildflags (package dpkg-dev)")
endif()

# Run from the source folder: the prefix map it writes names the current folder.
function(dpkg_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # The build type chooses the optimisation and the debug information, not these flags.
  list(FILTER flags EXCLUDE REGEX "^-(O|g)")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

dpkg_buildflags(CPPFLAGS preprocessor_flags)
dpkg_buildflags(CXXFLAGS compiler_flags)
dpkg_buildflags(LDFLAGS linker_flags)
add_compile_options(${preprocessor_flags} ${compiler_flags})
add_link_options(${linker_flags})
message(STATUS "Hardening: ${preprocessor_flags} ${compiler_flags} ${linker_flags}")
