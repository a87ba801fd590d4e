# npm itself, pinned like the packages it installs: one release, fetched from the npm registry
# and checked against its published SHA-512 before it runs. Its tarball carries its own
# dependencies, so it needs nothing but node, which emscripten brings; Debian's npm package
# would add some 350 packages to the set-up.
set(PINNED_NPM_VERSION 10.9.11)  # the last release that runs on Debian 12's node 18
set(PINNED_NPM_SHA512
    3da90f8750d59cdb9ac567a167d74341cbc1026a49abb9271e20d62864b14f9f15d757035426732e1d8dfa98cc51a4f668a6e3cdfa5b82d73c31731e80dec88c)
find_program(NODE node REQUIRED)

# pinned_npm(VARIABLE): sets VARIABLE to the command that runs the pinned npm, fetching it into
# the build folder the first time.
function(pinned_npm variable)
  set(folder ${PROJECT_BINARY_DIR}/tools/npm-${PINNED_NPM_VERSION})
  set(cli ${folder}/package/bin/npm-cli.js)
  if(NOT EXISTS ${cli})
    set(tarball ${PROJECT_BINARY_DIR}/tools/npm-${PINNED_NPM_VERSION}.tgz)
    set(address https://registry.npmjs.org/npm/-/npm-${PINNED_NPM_VERSION}.tgz)
    message(STATUS "Fetching npm ${PINNED_NPM_VERSION}")
    file(DOWNLOAD ${address} ${tarball} EXPECTED_HASH SHA512=${PINNED_NPM_SHA512}
         TLS_VERIFY ON STATUS status)
    list(GET status 0 code)
    list(GET status 1 reason)
    if(NOT code EQUAL 0 OR NOT EXISTS ${tarball})  # CMake removes a tarball of another hash
      file(REMOVE ${tarball})
      message(FATAL_ERROR "Cannot fetch npm from ${address}: ${reason}")
    endif()
    # Unpacked beside and then renamed, so that an interrupted run leaves no half npm behind.
    file(REMOVE_RECURSE ${folder}.partial)
    file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${folder}.partial)
    file(REMOVE_RECURSE ${folder})
    file(RENAME ${folder}.partial ${folder})
    file(REMOVE ${tarball})
  endif()
  set(${variable} ${NODE} ${cli} PARENT_SCOPE)
endfunction()
