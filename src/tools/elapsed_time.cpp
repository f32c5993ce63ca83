// Elapsed time between two wall-clock stamps, later stamp first. Both fields
// are subtracted as 64-bit integers before the conversion to double.
#include "tools_t.h"

#include <cstdint>
#include <ctime>

namespace {

struct difference {
    std::int64_t seconds;
    std::int64_t nanoseconds;
};

difference between(struct timespec end, struct timespec start) {
    return {static_cast<std::int64_t>(end.tv_sec) - static_cast<std::int64_t>(start.tv_sec),
            static_cast<std::int64_t>(end.tv_nsec) - static_cast<std::int64_t>(start.tv_nsec)};
}

} // namespace

double diff_timespec_seconds(struct timespec end, struct timespec start) {
    difference d = between(end, start);
    return static_cast<double>(d.seconds) + 1e-9 * static_cast<double>(d.nanoseconds);
}

double diff_timespec_milliseconds(struct timespec end, struct timespec start) {
    difference d = between(end, start);
    return static_cast<double>(d.seconds) * 1e3 + 1e-6 * static_cast<double>(d.nanoseconds);
}

long diff_timespec_nanoseconds(struct timespec end, struct timespec start) {
    difference d = between(end, start);
    return static_cast<long>(static_cast<double>(d.seconds) * 1e9 +
                             static_cast<double>(d.nanoseconds));
}
