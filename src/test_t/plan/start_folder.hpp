// The folder where a run starts, from which the files that the run names are
// named: a test that changes folder later moves none of them.
#ifndef TEST_T_START_FOLDER_HPP
#define TEST_T_START_FOLDER_HPP

#include <string>

namespace test_t_internal {

// `path` as named from the working folder now, which must be called before
// any test runs: a relative name is made absolute. Unchanged when the folder
// has no name any more.
std::string in_start_folder(const std::string &path);

} // namespace test_t_internal

#endif
