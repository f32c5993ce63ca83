/* The reference's examples of the typed tools. */
#include "permutation_t.h"
#include "set_theoric_t.h"
#include "test_t.h"

#include <stdlib.h>
#include <string.h>

TEST(compare_and_copy) {
    int values[] = {3, 1, 2};
    int copy[3];
    /* COMPARE_N_TYPE_INT has the signature that qsort wants, so it is passed without a wrapper. */
    qsort(values, 3, sizeof values[0], COMPARE_N_TYPE_INT); /* 1 2 3 */
    COPY_ARRAY_TYPE_INT(copy, values, 3);
    EXPECT_EQ(TYPE_INT, copy[0], 1);
    /* The two differ by about 1e-12, so == would tell them apart while the typed comparison
       returns 0. */
    double a = 1.0, b = 1.0 + 1e-12;
    EXPECT_EQ(TYPE_INT, COMPARE_N_TYPE_DOUBLE(&a, &b), 0); /* within the tolerance */
}

TEST(value_text) {
    char *text = TYPE_FLOAT_TO_STR(0.5f);
    EXPECT_EQ(TYPE_STRING, text, "0.5000000000");
    free(text); /* every tag but TYPE_STRING hands over a buffer */
    EXPECT_EQ(TYPE_STRING, TYPE_STRING_TO_STR("as is"), "as is");
}

TEST(extrema) {
    /* 9 stands at positions 2 and 3, which makes the ARG_MAX check below show how a tie is
       settled. */
    long values[] = {4, -2, 9, 9, 0};
    EXPECT_EQ(TYPE_L_INT, MAX_ARRAY_TYPE_L_INT(values, 5), 9);
    EXPECT_EQ(TYPE_L_INT, MIN_ARRAY_TYPE_L_INT(values, 5), -2);
    EXPECT_EQ(TYPE_SIZE_T, ARG_MAX_ARRAY_TYPE_L_INT(values, 5), 2); /* the first of equals */
    EXPECT_EQ(TYPE_SIZE_T, ARG_MIN_ARRAY_TYPE_L_INT(values, 5), 1);
}

TEST(elapsed_time) {
    /* From 10.5 s to 12 s. The nanosecond fields alone give -500000000, so the result is right
       only if they are combined with the 2 seconds between the second fields. The later time is
       the first argument. */
    struct timespec start = {10, 500000000}, end = {12, 0};
    EXPECT_EQ(TYPE_DOUBLE, diff_timespec_seconds(end, start), 1.5);
    EXPECT_EQ(TYPE_DOUBLE, diff_timespec_milliseconds(end, start), 1500.0);
    EXPECT_EQ(TYPE_L_INT, diff_timespec_nanoseconds(end, start), 1500000000L);
}

TEST(waiting) {
    sleep(1); /* the framework's own: a busy wait of one second */
}

TEST(permutations) {
    /* CREATE_ gives room for three letters; the test fills them in before it asks whether they
       form a permutation. */
    PERMUTATION_TYPE_CHAR *letters = CREATE_PERMUTATION_TYPE_CHAR(3);
    letters->array[0] = 'c';
    letters->array[1] = 'a';
    letters->array[2] = 'b';
    EXPECT_TRUE(IS_PERMUTATION_TYPE_CHAR(letters));
    /* Each letter becomes its rank among the three, from 0: c a b gives 2 0 1. */
    PERMUTATION_TYPE_SIZE_T *ranks = TRANSLATE_TO_SET_THEORIC_SIZE_T_TYPE_CHAR(letters);
    EXPECT_EQ(TYPE_SIZE_T, ranks->array[0], 2); /* 'c' is the largest */
    EXPECT_TRUE(IS_PERMUTATION_SET_THEORIC_TYPE_SIZE_T(ranks));
    /* The array goes first, because its address is kept in the struct that the next line frees. */
    free(ranks->array);
    free(ranks);
    free(letters->array);
    free(letters);
}

TEST(set_theoric) {
    SET_THEORIC_TYPE_U_INT *set = CREATE_SET_THEORIC_TYPE_U_INT(4); /* 0 1 2 3 */
    EXPECT_EQ(TYPE_U_INT, set->array[3], 3u);
    EXPECT_TRUE(IS_SET_THEORIC_TYPE_U_INT(set));
    free(set->array);
    free(set);
}

int main(int argc, char **argv) {
    run_all_tests_args(argc, argv);
    return test_t_status();
}
