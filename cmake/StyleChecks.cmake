# The static checks as tests: any finding fails.
add_test(NAME clang_format COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-style.sh format)
if(WIN32)
  add_test(NAME clang_tidy
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-style.sh tidy-windows ${PROJECT_BINARY_DIR})
else()
  add_test(NAME clang_tidy COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-style.sh tidy ${PROJECT_BINARY_DIR})
endif()
set_tests_properties(clang_tidy PROPERTIES TIMEOUT 900)
