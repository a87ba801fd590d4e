# Read by cpack before it packs: without SOURCE_DATE_EPOCH, every file in the package is
# dated by the last commit, so two builds of one commit give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_POKERCALCS_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  else()
    message(WARNING "Not a git checkout and SOURCE_DATE_EPOCH is not set: "
                    "the package carries the time of this build")
  endif()
endif()
