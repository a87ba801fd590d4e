# Tools that write a time into what they make (Qt's resource compiler dates each file it
# embeds; cpack dates the package's files) take it from SOURCE_DATE_EPOCH. When it is not
# set, the last commit's time stands in, so two builds of one commit give the same bytes;
# outside a git checkout (a release tarball), midnight UTC of the day of CHANGELOG.md's
# newest entry does, as Debian takes the time from its changelog.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(SOURCE_DATE_EPOCH "")
  # Only a checkout of this very tree counts: a tarball unpacked inside another repository
  # is not one. Without git installed, this is no checkout either.
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top_level OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND NOT top_level STREQUAL "")
    file(REAL_PATH "${top_level}" top_level)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
    if(top_level STREQUAL source_dir)
      execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed)
        set(SOURCE_DATE_EPOCH ${commit_time})
      endif()
    endif()
  endif()

  if(SOURCE_DATE_EPOCH STREQUAL "")
    read_newest_release(${PROJECT_SOURCE_DIR}/CHANGELOG.md release_version release_day)
    execute_process(COMMAND date -u -d ${release_day} +%s
                    OUTPUT_VARIABLE SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "Not a git checkout: SOURCE_DATE_EPOCH is ${SOURCE_DATE_EPOCH}, midnight UTC "
                   "of the newest entry of CHANGELOG.md (${release_day})")
  endif()
endif()
if(NOT SOURCE_DATE_EPOCH STREQUAL "")
  # Every build-time generator runs with it.
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH}")
endif()
