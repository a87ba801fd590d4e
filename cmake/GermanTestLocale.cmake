# A German locale (decimal comma) compiled for the tests: a fresh system may have none
# installed. A test that sets it runs with GERMAN_TEST_LOCALE_ENVIRONMENT among its
# properties' ENVIRONMENT.
include_guard(GLOBAL)
find_program(LOCALEDEF localedef REQUIRED)
set(test_locales ${PROJECT_BINARY_DIR}/test-locales)
add_custom_command(
  OUTPUT ${test_locales}/de_DE.UTF-8/LC_NUMERIC
  COMMAND ${CMAKE_COMMAND} -E make_directory ${test_locales}
  COMMAND ${LOCALEDEF} -c -i de_DE -f UTF-8 ${test_locales}/de_DE.UTF-8
  COMMENT "Compiling a German locale for the tests")
add_custom_target(german_test_locale ALL DEPENDS ${test_locales}/de_DE.UTF-8/LC_NUMERIC)
# Seen by every folder that includes this, though it is made once.
set(GERMAN_TEST_LOCALE_ENVIRONMENT LOCPATH=${test_locales} CACHE INTERNAL "")
