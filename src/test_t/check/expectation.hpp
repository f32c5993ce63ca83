// Deciding a comparison and counting it: shared by the expectation functions
// and by the checks behind the macros, which decide in place rather than
// through two calls for every passing expectation.
#ifndef TEST_T_EXPECTATION_HPP
#define TEST_T_EXPECTATION_HPP

#include "counting.hpp"
#include "element.hpp"

#include <cmath>
#include <type_traits>

namespace test_t_internal {

enum class operation { EQ, NE, LT, GT, LE, GE };

constexpr bool holds(operation op, int c) {
    switch (op) {
    case operation::EQ:
        return c == 0;
    case operation::NE:
        return c != 0;
    case operation::LT:
        return c < 0;
    case operation::GT:
        return c > 0;
    case operation::LE:
        return c <= 0;
    case operation::GE:
        return c >= 0;
    }
    return false;
}

// Whether a op b holds. The three-way comparison cannot say "unordered": it
// serves as a sort comparator too, and gives a NaN a side. A check must not
// take that side for an order: with a NaN on either side, only NE holds.
template <class T> bool holds(operation op, const T &a, const T &b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a) || std::isnan(b))
            return op == operation::NE;
    }
    return holds(op, compare(a, b));
}

// What expected_<OP>_<TAG> does: a op b, counted by the plain counters.
template <class T> bool expect_plain(operation op, const T &a, const T &b) {
    return count_plain(holds(op, a, b));
}

} // namespace test_t_internal

#endif
