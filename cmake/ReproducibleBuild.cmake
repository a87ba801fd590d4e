# Tools that write a time into what they make (Qt's resource compiler dates each file it
# embeds; cpack dates the package's files) take it from SOURCE_DATE_EPOCH. When it is not
# set, the last commit's time stands in, so two builds of one commit give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE not_a_checkout ERROR_QUIET)
  if(not_a_checkout)
    set(SOURCE_DATE_EPOCH "")
    message(STATUS "Not a git checkout and SOURCE_DATE_EPOCH is not set: "
                   "generated files and the package carry the time of the build")
  endif()
endif()
if(NOT SOURCE_DATE_EPOCH STREQUAL "")
  # Every build-time generator runs with it.
  set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
               "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH}")
endif()
