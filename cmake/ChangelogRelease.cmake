# read_newest_release(CHANGELOG VERSION_VAR DATE_VAR): the version and the day (YYYY-MM-DD) of
# the newest "## <version> - <YYYY-MM-DD>" entry of CHANGELOG, which is the one source of both.
# The configuration runs again when CHANGELOG changes.
function(read_newest_release changelog version_var date_var)
  file(STRINGS ${changelog} entries
       REGEX "^## [0-9][^ ]* - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  list(LENGTH entries count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${changelog}: no entry \"## <version> - <YYYY-MM-DD>\"")
  endif()
  list(GET entries 0 newest)
  string(REGEX MATCH "^## ([^ ]+) - (.+)$" newest "${newest}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  set(${version_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${date_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()
