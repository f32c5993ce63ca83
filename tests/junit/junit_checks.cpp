/*
 * Runs xmllint through the shell, to find out whether it exists and to validate a document saved
 * in a temporary file.
 */
#include "junit_checks.hpp"

#include "test_t_support.hpp"

#include <cstdlib>
#include <fstream>

namespace junit_checks {

bool has_xmllint() {
    return std::system("command -v xmllint > /dev/null 2>&1") == 0;
}

std::string schema_errors(const std::string &document) {
    test_t_support::temporary_directory work;
    std::string file = work.path() + "/document.xml";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // xmllint reads it.
    std::ofstream(file, std::ios::binary) << document;
    test_t_support::run_result r = test_t_support::run_program(
        "/bin/sh", {"-c", "xmllint --noout --schema '" SCHEMA "' '" + file + "' 2>&1"});
    return r.exit_status == 0 ? "" : r.out;
}

} // namespace junit_checks
