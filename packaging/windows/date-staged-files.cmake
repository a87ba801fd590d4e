# Run by cpack once the files are staged, before it packs them: every file and folder gets
# the release's time (SOURCE_DATE_EPOCH, set by cpack-source-date.cmake), as the installer
# and the zip keep the times they find.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h
                          -d @$ENV{SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
