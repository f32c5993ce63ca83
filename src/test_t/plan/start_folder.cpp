/*
 * Turns a relative path into an absolute one through getcwd, handing empty and absolute paths back
 * untouched.
 */
#include "start_folder.hpp"

#include <climits>
#include <unistd.h>

namespace test_t_internal {

std::string in_start_folder(const std::string &path) {
    if (path.empty() || path[0] == '/')
        return path;
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr)
        return path;
    std::string absolute = folder;
    // Root already ends in a slash: "/" and "a" give "/a".
    if (absolute.back() != '/')
        absolute += '/';
    return absolute + path;
}

} // namespace test_t_internal
