/* The tests of temperature.c. The file has no main: test_t_main gives one.
 * One test skips, and one fails when EXAMPLE_FAIL is set, so that meson
 * can be seen to report each verdict. */
#include "temperature.h"
#include "test_t.h"

#include <stdlib.h>

TEST(freezing_point) {
    EXPECT_NEAR(TYPE_DOUBLE, celsius_of_fahrenheit(32.0), 0.0, 1e-9);
}

TEST(boiling_point) {
    EXPECT_NEAR(TYPE_DOUBLE, fahrenheit_of_celsius(100.0), 212.0, 1e-9);
}

TEST(round_trip) {
    EXPECT_NEAR(TYPE_DOUBLE, celsius_of_fahrenheit(fahrenheit_of_celsius(-40.0)), -40.0, 1e-9);
}

TEST(absolute_zero) {
    EXPECT_TRUE(below_absolute_zero(-300.0));
    EXPECT_FALSE(below_absolute_zero(-273.0));
}

TEST(kelvin_scale) {
    SKIP(" no kelvin conversion yet\n");
}

TEST(deliberate_failure) {
    if (getenv("EXAMPLE_FAIL") == NULL)
        SKIP(" deliberate failure: run with EXAMPLE_FAIL=1 to see it\n");
    EXPECT_NEAR(TYPE_DOUBLE, celsius_of_fahrenheit(0.0), 0.0, 1e-9);
}
