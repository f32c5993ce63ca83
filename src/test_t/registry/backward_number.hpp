// A decimal number read from its last digit towards its first, as the
// command-line and test-number scans read theirs. A value too large for a
// long is recorded as such instead of overflowing.
#ifndef TEST_T_BACKWARD_NUMBER_HPP
#define TEST_T_BACKWARD_NUMBER_HPP

#include <climits>

namespace test_t_internal {

class backward_number {
  public:
    // The digit `c` ('0' to '9') one place before those added so far.
    void add(char c) {
        long digit = c - '0';
        if (digit != 0) {
            if (place_beyond_long_ || digit > (LONG_MAX - value_) / place_)
                too_large_ = true;
            else
                value_ += digit * place_;
        }
        // Past what a long holds only zero digits keep the value representable.
        if (place_ > LONG_MAX / 10)
            place_beyond_long_ = true;
        else
            place_ *= 10;
    }

    long value() const { return value_; }
    bool too_large() const { return too_large_; }

  private:
    long value_ = 0;
    long place_ = 1;
    bool place_beyond_long_ = false;
    bool too_large_ = false;
};

inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace test_t_internal

#endif
