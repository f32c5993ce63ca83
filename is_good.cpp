// The framework's own suite: it walks every path of the report. Eight of its
// 21 tests fail on purpose, so a run shows failure output beside success.
// Failure blocks print the line of their macro, so the expectations below
// stand on fixed lines: keep the layout when editing this file.
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>

#include "permutation_t.h"
#include "test_t.h"

// Releases a permutation record and its array when the test body ends.
template <class P> struct owned { P *p; ~owned() { free(p->array); free(p); } };

TEST(size_permutation2) {
    fprintf(TEST_STREAM, "another size_permutation2 again\n");

    EXPECT_TRUE(0);
}

TEST(size_permutation) {
    PERMUTATION_TYPE_CHAR *p = CREATE_PERMUTATION_TYPE_CHAR(3);
    owned<PERMUTATION_TYPE_CHAR> release_p{p};
    fprintf(TEST_STREAM, " size = %lu \n", p->size);

    EXPECT_EQ(TYPE_L_INT, p->size, 3);
    fprintf(TEST_STREAM, "test size_permutation2\n");
}
TEST(size_permutation2) {
    fprintf(TEST_STREAM, "another size_permutation2 again false\n");
    bool val_bool = false;
    EXPECT_TRUE(val_bool);
}

TEST(size_permutation2) {
    fprintf(TEST_STREAM, "test size_permutation2\n");
    bool val_bool = true;
    EXPECT_FALSE(val_bool);
}

// Floats near 1 lie about 1.19e-7 apart, far above the float tolerance of
// 1e-8, so neighbours differ; doubles one unit in the last place apart near 1
// are equal within the double tolerance of 1e-11.

TEST(float_equal) {
    fprintf(TEST_STREAM, "another size_permutation2 float\n");

    // The second comparison fails and ends the test: line 55 never runs.
    ASSERT_TRUE(1);
    float a = 1.00001f;
    float b = 1.00001f;
    ASSERT_EQ(TYPE_FLOAT, a, b);
    b = 1.0000101f;
    ASSERT_EQ(TYPE_FLOAT, a, b);
    ASSERT_EQ(TYPE_FLOAT, 1.0000102f, b);
}
TEST(double_equal) {
    fprintf(TEST_STREAM, "another size_permutation2 double\n");
    ASSERT_TRUE(1);
    double a = 1.00000001;
    double b = 1.00000001;
    ASSERT_EQ(TYPE_DOUBLE, a, b);
    b = 1.00000001;
    ASSERT_EQ(TYPE_DOUBLE, a, b);
    ASSERT_EQ(TYPE_DOUBLE, 1.0000000100000002, b);
}

// A fatal failure ends the body: the two expectations after it never run.
// The sleeps are the framework's busy waits of whole seconds.

TEST() {
    ASSERT_FALSE(1);
    ASSERT_TRUE(1);
    ASSERT_TRUE(1);
}

TEST() {
    sleep(3);
    int a = 5;
    long int b = 5;
    ASSERT_EQ(TYPE_L_INT, a, b);
    a = 4;
    ASSERT_EQ(TYPE_L_INT, a, b);
}

TEST(expect) {
    sleep(2);
    int a = 5;
    int b = 6;

    EXPECT_EQ(TYPE_L_INT, a, b);

    SKIP("on skip eq string\n");
}

TEST() {
    fprintf(TEST_STREAM, "no test, only print\n");
}

TEST() {
    fprintf(TEST_STREAM, "no test, only print\n");
}

TEST() {
    fprintf(TEST_STREAM, "no test, only print\n");
}

// The ranks of BAYCDZ in ascending order. The element array holds no
// terminating zero, so its text is bounded by the record's size.
TEST() {
    PERMUTATION_TYPE_CHAR *p = CREATE_PERMUTATION_TYPE_CHAR(6);
    owned<PERMUTATION_TYPE_CHAR> release_p{p};
    const char *letters = "BAYCDZ";
    for (size_t i = 0; i < p->size; ++i)
        p->array[i] = letters[i];
    PERMUTATION_TYPE_SIZE_T *q = TRANSLATE_TO_SET_THEORIC_SIZE_T_TYPE_CHAR(p);
    owned<PERMUTATION_TYPE_SIZE_T> release_q{q};
    for (int i = 0; i < (int)q->size; ++i)
        fprintf(TEST_STREAM, " [%d ]%ld ,", i, (long)q->array[i]);
    fprintf(TEST_STREAM, "p_char == %.*s\n", (int)p->size, p->array);
}

// Seven tests of two seconds each: 14 s of the 19 s that a sequential run
// waits, and what a parallel run overlaps. The longest single test is the
// 3 s one above, which bounds a run on enough workers from below.
//

TEST(lessThan) {
    long int a = 1;
    long int b = 2;
    EXPECT_LT(TYPE_L_INT, a, b);
    EXPECT_LT(TYPE_L_INT, b, a);
}

TEST(sleep) {
    sleep(2);
}

TEST(sleep) {
    sleep(2);
}

TEST(sleep) {
    sleep(2);
}

TEST(sleep) {
    sleep(2);
}

TEST(sleep) {
    sleep(2);
}

TEST(sleep) {
    sleep(2);
}

TEST(sleep) {
    sleep(2);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return 0;
}
