# Writes the package's Debian changelog, gzipped, from CHANGELOG.md:
#   cmake -DCHANGELOG=... -DPACKAGE=... -DVERSION=... -DMAINTAINER=... -DOUTPUT=...gz -P this
# Each "## <version> - <YYYY-MM-DD>" heading becomes an entry dated that day at 00:00 UTC,
# each "- " item a "  * " line. Releases of one day are a second apart, oldest first, as
# every entry must be newer than the one before it. The newest entry must carry the project's
# version, so a release cannot ship with a changelog that names another one.
cmake_minimum_required(VERSION 3.25)

foreach(name CHANGELOG PACKAGE VERSION MAINTAINER OUTPUT)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "debian-changelog: ${name} is not set")
  endif()
endforeach()

# SECONDS after the day's midnight UTC, as Debian's changelog tools write dates.
function(rfc2822_date day seconds out)
  execute_process(COMMAND date -u -d "${day}" +%s OUTPUT_VARIABLE midnight
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  math(EXPR time "${midnight} + ${seconds}")
  execute_process(COMMAND date -u -R -d "@${time}" OUTPUT_VARIABLE date
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${date}" PARENT_SCOPE)
endfunction()

set(heading "^## ([0-9][^ ]*) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
# One list element a line. Brackets and semicolons would split or join CMake's list elements:
# they stand in as control characters until a line is written.
file(READ "${CHANGELOG}" lines)
string(ASCII 1 semicolon)
string(ASCII 2 opening_bracket)
string(ASCII 3 closing_bracket)
string(REPLACE ";" "${semicolon}" lines "${lines}")
string(REPLACE "[" "${opening_bracket}" lines "${lines}")
string(REPLACE "]" "${closing_bracket}" lines "${lines}")
string(REGEX REPLACE "\n$" "" lines "${lines}")
string(REPLACE "\n" ";" lines "${lines}")
# The days of the entries, newest first.
set(days "")
foreach(line IN LISTS lines)
  if(line MATCHES "${heading}")
    list(APPEND days ${CMAKE_MATCH_2})
  endif()
endforeach()
set(text "")
set(trailer "")
set(newest "")
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  string(REPLACE "`" "" line "${line}")
  if(line MATCHES "${heading}")
    set(version ${CMAKE_MATCH_1})
    set(day ${CMAKE_MATCH_2})
    # As many seconds as there are older entries of the same day.
    list(POP_FRONT days)
    set(same_day ${days})
    list(FILTER same_day INCLUDE REGEX "^${day}$")
    list(LENGTH same_day seconds)
    rfc2822_date(${day} ${seconds} date)
    if(newest STREQUAL "")
      set(newest ${version})
    else()
      string(APPEND text "${trailer}\n")
    endif()
    string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
    set(trailer "\n -- ${MAINTAINER}  ${date}\n")
  elseif(newest STREQUAL "" OR line STREQUAL "")
    # The title and the introduction come before the first entry.
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "${CHANGELOG}:${line_number}: not a \"- \" item nor its continuation: ${line}")
  endif()
endforeach()
string(APPEND text "${trailer}")
string(REPLACE "${semicolon}" ";" text "${text}")
string(REPLACE "${opening_bracket}" "[" text "${text}")
string(REPLACE "${closing_bracket}" "]" text "${text}")

if(NOT newest STREQUAL VERSION)
  message(FATAL_ERROR "${CHANGELOG}: the newest entry is \"${newest}\" but the project's version is ${VERSION}")
endif()

get_filename_component(plain "${OUTPUT}" NAME_WLE)
set(plain "${OUTPUT}.d/${plain}")
file(WRITE "${plain}" "${text}")
# -n: no file name or time in the gzip header, so the package stays reproducible.
execute_process(COMMAND gzip -9 -n -c "${plain}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "debian-changelog: gzip failed: ${failed}")
endif()
