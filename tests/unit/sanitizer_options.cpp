// Under AddressSanitizer a request too large for any heap answers null, as
// malloc does without it, instead of ending the program: the tests ask for
// such sizes on purpose.
extern "C" const char *__asan_default_options() {
    return "allocator_may_return_null=1";
}
