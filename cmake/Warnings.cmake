# cakedock_warnings: an interface target that every project target links.
add_library(cakedock_warnings INTERFACE)
target_compile_options(cakedock_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion -Wsign-conversion -Wdouble-promotion
  -Wformat=2 -Wimplicit-fallthrough)
if(CAKEDOCK_WARNINGS_AS_ERRORS)
  target_compile_options(cakedock_warnings INTERFACE -Werror)
endif()
