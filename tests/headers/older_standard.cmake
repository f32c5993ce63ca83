# Compiles a file that includes each public header (HEADERS, and CXX_HEADERS
# as C++ only) under standards older than
# the ones the headers need; each compile must fail, and its first error must
# be the header's own line naming the standard needed.
file(MAKE_DIRECTORY "${WORK_DIR}")
set(cases
  "C|c89|C11" "C|gnu99|C11" "C|c99|C11"
  "CXX|c++98|C++17" "CXX|c++11|C++17" "CXX|c++14|C++17" "CXX|gnu++14|C++17")
set(failures "")
foreach(header IN LISTS HEADERS CXX_HEADERS)
  get_filename_component(header_name "${header}" NAME)
  get_filename_component(stem "${header}" NAME_WE)
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 language)
    # A C++ header is compiled as C++ only.
    list(FIND CXX_HEADERS "${header}" cxx_only)
    if(language STREQUAL "C" AND NOT cxx_only EQUAL -1)
      continue()
    endif()
    list(GET parts 1 standard)
    list(GET parts 2 needed)
    if(language STREQUAL "C")
      set(compiler "${C_COMPILER}")
      set(source "${WORK_DIR}/${stem}.c")
    else()
      set(compiler "${CXX_COMPILER}")
      set(source "${WORK_DIR}/${stem}.cpp")
    endif()
    file(WRITE "${source}" "#include \"${header_name}\"\nTEST(old) {}\nint main(void) { return 0; }\n")
    execute_process(
      COMMAND "${compiler}" "-std=${standard}" -fsyntax-only "-I${INCLUDE_DIR}" "${source}"
      RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_VARIABLE output)
    string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${errors}")
    # g++ shows the directive ("error: #error \"...\""), clang++ its text.
    set(expected "test_t needs ${needed} or later: compile with -std=")
    string(TOLOWER "${needed}" flag)
    string(APPEND expected "${flag} (or a later standard)")
    if(status EQUAL 0)
      string(APPEND failures "${header_name} -std=${standard}: compiled\n")
    else()
      string(FIND "${first_error}" "${expected}" at)
      if(at EQUAL -1)
        string(APPEND failures
          "${header_name} -std=${standard}: first error\n  ${first_error}\nnot\n  ${expected}\n")
      endif()
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
