# Read by cpack before it packs: unless SOURCE_DATE_EPOCH is set now, the package's files are
# dated by the time the configuration took (cmake/ReproducibleBuild.cmake).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT CPACK_SOURCE_DATE_EPOCH STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_SOURCE_DATE_EPOCH})
endif()
# A zip's entries carry local times: in UTC they are the same on every machine.
set(ENV{TZ} UTC)
