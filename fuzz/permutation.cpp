// TRANSLATE_TO_SET_THEORIC_SIZE_T_<TAG> and IS_PERMUTATION_<TAG> on arbitrary
// arrays of every tag (the first byte picks the tag, the rest are the
// elements; for TYPE_STRING the NUL-separated pieces). What must hold:
// - a null record gives null and false;
// - the ranks record has the array's size and every rank is below it, or is
//   the size itself where no rank reaches (NaN, values chained within the
//   floating tolerance);
// - IS_PERMUTATION_<TAG> answers what the ranks say;
// - where the comparison is an exact order, the ranks are 0 to n - 1, order
//   the elements, and equal elements rank by position;
// - the array is left as it was.
#include "fuzz_input.hpp"
#include "permutation_t.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// Enough for the quadratic and cubic scans to stay fast per input.
constexpr std::size_t most_elements = 256;

template <class Record> using element_of = std::remove_pointer_t<decltype(Record::array)>;

template <class Record> struct family {
    Record *(*create)(size_t);
    PERMUTATION_TYPE_SIZE_T *(*translate)(const Record *);
    bool (*is_permutation)(const Record *);
    int (*compare)(const void *, const void *);
};

template <class Record> struct record_deleter {
    void operator()(Record *record) const {
        std::free(record->array);
        std::free(record);
    }
};
template <class Record> using record_ptr = std::unique_ptr<Record, record_deleter<Record>>;

template <class T>
std::vector<T> elements(const std::uint8_t *data, std::size_t size,
                        std::vector<std::string> &texts) {
    std::vector<T> result;
    if constexpr (std::is_same_v<T, test_t_text>) {
        texts = fuzz::pieces(data, size);
        if (texts.size() > most_elements)
            texts.resize(most_elements);
        for (std::string &text : texts)
            result.push_back(text.data());
    } else {
        (void)texts;
        result.resize(std::min(size / sizeof(T), most_elements));
        if (!result.empty())
            std::memcpy(result.data(), data, result.size() * sizeof(T));
    }
    return result;
}

// Whether compare is 0 exactly for elements that are equal, so that it is a
// strict order on these elements (false with a NaN or values within the
// floating tolerance of each other).
template <class T, class Record>
bool compares_exactly(const std::vector<T> &values, const family<Record> &f) {
    if constexpr (std::is_floating_point_v<T>) {
        // A NaN compares above everything, itself included, on either side.
        if (std::any_of(values.begin(), values.end(), [](T v) { return std::isnan(v); }))
            return false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (std::size_t j = 0; j < values.size(); ++j) {
                bool same = values[i] == values[j];
                if (same != (f.compare(&values[i], &values[j]) == 0))
                    return false;
            }
        }
    }
    (void)values;
    (void)f;
    return true;
}

template <class Record>
void check(const family<Record> &f, const std::uint8_t *data, std::size_t size) {
    using T = element_of<Record>;
    fuzz::require(f.translate(nullptr) == nullptr, "a null record translates to null");
    fuzz::require(!f.is_permutation(nullptr), "a null record is no permutation");

    std::vector<std::string> texts;
    std::vector<T> values = elements<T>(data, size, texts);
    const std::size_t n = values.size();
    record_ptr<Record> p(f.create(n));
    if (n == 0) {
        fuzz::require(p == nullptr, "no record of size 0");
        return;
    }
    fuzz::require(p != nullptr && p->size == n, "a record of the size asked for");
    std::copy(values.begin(), values.end(), p->array);

    record_ptr<PERMUTATION_TYPE_SIZE_T> ranks(f.translate(p.get()));
    fuzz::require(ranks != nullptr && ranks->size == n, "ranks for every element");
    for (std::size_t k = 0; k < n; ++k)
        fuzz::require(ranks->array[k] <= n, "every rank below the size, or the size itself");
    bool ranks_are_permutation = IS_PERMUTATION_SET_THEORIC_TYPE_SIZE_T(ranks.get());
    fuzz::require(f.is_permutation(p.get()) == ranks_are_permutation,
                  "IS_PERMUTATION answers what the ranks say");

    if (compares_exactly(values, f)) {
        fuzz::require(ranks_are_permutation, "an exact order ranks 0 to n - 1");
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                int order = f.compare(&values[i], &values[j]);
                bool i_first = ranks->array[i] < ranks->array[j];
                fuzz::require(order > 0 ? !i_first : i_first,
                              "ranks follow the elements, equal ones by position");
            }
        }
    }
    // Bit for bit, so that a NaN equals itself.
    fuzz::require(std::memcmp(values.data(), p->array, n * sizeof(T)) == 0,
                  "the array is left as it was");
}

#define TEST_T_FAMILY_(TAG, T)                                                                     \
    [](const std::uint8_t *data, std::size_t size) {                                               \
        check(family<PERMUTATION_##TAG>{CREATE_PERMUTATION_##TAG,                                  \
                                        TRANSLATE_TO_SET_THEORIC_SIZE_T_##TAG,                     \
                                        IS_PERMUTATION_##TAG, COMPARE_N_##TAG},                    \
              data, size);                                                                         \
    },
using checker = void (*)(const std::uint8_t *, std::size_t);
const checker checkers[] = {TEST_T_TAGS(TEST_T_FAMILY_)};
#undef TEST_T_FAMILY_

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t tags = sizeof checkers / sizeof checkers[0];
    checkers[data[0] % tags](data + 1, size - 1);
    return 0;
}
