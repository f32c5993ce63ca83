// Checks that the JUnit tests share: the schema, and whether xmllint is there
// to apply it.
#ifndef TEST_T_JUNIT_CHECKS_HPP
#define TEST_T_JUNIT_CHECKS_HPP

#include <gtest/gtest.h>

#include <string>

namespace junit_checks {

bool has_xmllint();

// xmllint's complaints about `document` against tests/junit/junit.xsd, empty
// when it is valid.
std::string schema_errors(const std::string &document);

} // namespace junit_checks

#define SKIP_WITHOUT_XMLLINT()                                                                     \
    if (!junit_checks::has_xmllint())                                                              \
    GTEST_SKIP() << "xmllint is missing: `make deps` installs it (Debian package libxml2-utils)"

#endif
