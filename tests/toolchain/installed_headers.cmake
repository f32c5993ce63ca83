# The installed include folder holds the public headers and nothing else.
#   cmake -DPREFIX=<install prefix> -DINCLUDEDIR=<its include folder> -DHEADERS=<the public headers> -P installed_headers.cmake
file(GLOB installed RELATIVE "${PREFIX}/${INCLUDEDIR}/test_t" "${PREFIX}/${INCLUDEDIR}/test_t/*")
set(expected "")
foreach(header IN LISTS HEADERS)
  get_filename_component(name "${header}" NAME)
  list(APPEND expected "${name}")
endforeach()
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed headers: ${installed}\nexpected: ${expected}")
endif()
