# The warnings that every part of the project is compiled with, fatal with WARNINGS_AS_ERRORS
# (also in the test programs that a cross build makes for the build machine).
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                    -Wold-style-cast -Wnon-virtual-dtor)
if(WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
