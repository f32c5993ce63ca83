/* The reference's examples of the functions that run tests. Each run is one
 * scenario, chosen by the program's first argument. */
#include "test_t.h"
#include <stdio.h>
#include <string.h>
#include <time.h>
TEST(first) {
    EXPECT_TRUE(1);
}

TEST(second) {
    EXPECT_EQ(TYPE_INT, 1 + 1, 2);
}

TEST(third) {
    EXPECT_LT(TYPE_INT, 1, 2);
}

static void whole_command_line(int argc, char **argv) {
    run_all_tests_args(argc, argv);
}

static void sequential_then_parallel(void) {
    /* The run functions take no argument for plain output: the choice is this global, so it is set
       before the first of them. */
    unicolour = true;
    run_all_tests();           /* the three tests, one after another */
    run_all_tests_parallel(2); /* the same three on two worker threads */
}

static void chosen_tests(void) {
    unicolour = true;
    /* The first argument is the number of positions that follow, counted from 0. The casts give
       each position the type size_t, because a variadic call would pass a bare 2 as an int. */
    run_some_tests(2, (size_t)2, (size_t)0);         /* third, then first */
    run_some_tests_ordered(2, (size_t)0, (size_t)2); /* first and third, ascending */
    run_all_tests_exept(1, (size_t)1);               /* all but second */
}

static void steps_of_a_run(void) {
    struct timespec start;
    unicolour = true;
    /* start has no value until head_run gets its address, and stat_end_run takes it by value, so
       head_run has to come first and stat_end_run last. */
    head_run(count_tests, &start);
    execute_all(f_beging);
    stat_end_run(count_tests, start);
}

static void one_test_by_hand(void) {
    struct timespec start;
    unicolour = true;
    /* The same pairing for a single test: begin_execute_func gets the address of start,
       end_execute_func its value, and both get the same description. The check between them is a
       plain function call, outside any TEST body. */
    begin_execute_func("TEST(by_hand): test N° 0|", &start);
    expected_true_f(2 > 1);
    end_execute_func("TEST(by_hand): test N° 0|", start);
}

static void chosen_tests_by_hand(void) {
    size_t positions[] = {0, 2};
    unicolour = true;
    execute_one_test(f_beging, 1);                      /* second */
    /* Both calls get the same array: this one runs positions 0 and 2, the next one leaves them
       out, so that of three tests only position 1 remains. */
    execute_some_tests_ordered(f_beging, 2, positions); /* first, third */
    execute_all_tests_exept(f_beging, 2, positions);    /* second */
    printf("%d\n", is_in_array(positions, 2, 2));       /* 1 */
}

static void by_hand_body(void) {
    expected_EQ_TYPE_INT(2, 2);
}

static void registry_by_hand(void) {
    /* The list starts as a null pointer, and append_failed_list gets its address so that it can
       set the head. */
    failed_t *failed = NULL;
    unicolour = true;
    /* The three TESTs above are numbered 0 to 2, so the next number is 3. */
    append_func(by_hand_body, "TEST(by_hand): test N° 3|"); /* the fourth test */
    /* The entry is made by hand: by_hand_body has not failed, its description is merely put on the
       list. */
    append_failed_list(&failed, "TEST(by_hand): test N° 3|");
    list_failed_test(failed); /* ===== FAIL TEST(by_hand): test N° 3| */
    printf("%zu tests, thread index %ld\n", count_tests, id_of_thread_executed());
}

static void option_texts(void) {
    /* An array, so the text is a writable copy, unlike the string literals passed below. */
    char savelog_option[] = "--savelog=run.log";
    printf("%s\n", extract_string_after_equal_symbole_in_string(savelog_option)); /* run.log */
    printf("%ld\n", extract_num_after_equal_symbole_in_string("--parallel=4"));   /* 4 */
    printf("%ld\n", extract_num__f("TEST(sum): test N° 12|"));                    /* 12 */
    printf("%ld\n", extract_num__f("TEST_sum____12"));                            /* 12 */
}

/* main drops the program's name, so argv[0] is the scenario's name here and the options start at
   argv[1], where they would be on a normal command line. */
static void reading_options(int argc, char **argv) {
    /* The globals read below hold the command line's choices only after this call. */
    parse_options(argc, argv);
    if (help)
        usage(argc, argv); /* prints the help text; ends the program on an invalid number */
    printf("workers: %zu, unit: %s, plain: %d\n", parallel_nb, timeunit, unicolour);
}

int main(int argc, char **argv) {
    /* Without an argument this is still a string, since strcmp must not get a null pointer. A text
       that names no scenario goes to whole_command_line with the arguments unchanged. */
    const char *scenario = argc > 1 ? argv[1] : "";
    if (strcmp(scenario, "sequential_then_parallel") == 0)
        sequential_then_parallel();
    else if (strcmp(scenario, "chosen_tests") == 0)
        chosen_tests();
    else if (strcmp(scenario, "steps_of_a_run") == 0)
        steps_of_a_run();
    else if (strcmp(scenario, "one_test_by_hand") == 0)
        one_test_by_hand();
    else if (strcmp(scenario, "chosen_tests_by_hand") == 0)
        chosen_tests_by_hand();
    else if (strcmp(scenario, "registry_by_hand") == 0)
        registry_by_hand();
    else if (strcmp(scenario, "option_texts") == 0)
        option_texts();
    else if (strcmp(scenario, "reading_options") == 0)
        reading_options(argc - 1, argv + 1);
    else
        whole_command_line(argc, argv);
    return test_t_status();
}
