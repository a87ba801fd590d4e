# Writes OUTPUT, the header that names the stealcalc that the program tests drive (from
# program_under_test.h.in): COMMAND, the program or a runner and the program (generator
# expressions allowed); LINE_END, what "\n" becomes, as C++ string text; UNDER_WINE, true
# or false.
function(write_program_under_test output)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LINE_END;UNDER_WINE" "COMMAND")
  list(TRANSFORM arg_COMMAND PREPEND "\"")
  list(TRANSFORM arg_COMMAND APPEND "\"")
  list(JOIN arg_COMMAND ", " PROGRAM_COMMAND)
  set(PROGRAM_LINE_END "${arg_LINE_END}")
  set(PROGRAM_UNDER_WINE ${arg_UNDER_WINE})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program_under_test.h.in ${output}.in @ONLY)
  file(GENERATE OUTPUT ${output} INPUT ${output}.in)
endfunction()
