// Scratch directories and whole-file reads for tests.
#include "test_t_support.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_t_support {

// Makes a uniquely named directory that lasts as long as its object, and reads whole files in
// binary mode so that their bytes arrive unchanged.
temporary_directory::temporary_directory() {
    const char *base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/test_t_run.XXXXXX";
    // mkdtemp writes the final name over the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    path_ = pattern;
}

temporary_directory::~temporary_directory() {
    // Passing an error code keeps remove_all from reporting failures by exception inside a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace test_t_support
