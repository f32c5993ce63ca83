// Under AddressSanitizer or ThreadSanitizer a request too large for any heap
// answers null, as malloc does without them, instead of ending the program:
// the tests ask for such sizes on purpose.
extern "C" const char *__asan_default_options() {
    return "allocator_may_return_null=1";
}

extern "C" const char *__tsan_default_options() {
    return "allocator_may_return_null=1";
}
