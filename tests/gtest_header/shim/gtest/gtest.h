// The fixture programs keep GoogleTest's include line; built against test_t,
// it finds this file, which gives test_t's GoogleTest-compatible header.
#include "test_t_gtest.h"
