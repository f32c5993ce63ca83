/* Roman numerals from 1 to 3999: the C code that the Bazel example tests. */
#ifndef ROMAN_H
#define ROMAN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The longest numeral (MMMDCCCLXXXVIII) and its terminating null. */
#define ROMAN_MAX_SIZE 16

/* Writes the numeral of value into out and returns its length; returns 0 and
 * writes nothing when value is outside 1..3999 or out holds fewer than the
 * numeral's length plus one bytes. */
size_t roman_from_int(int value, char *out, size_t size);

/* The value of a numeral in its one canonical form ("IV", never "IIII"), or
 * 0 for any other text. */
int roman_to_int(const char *text);

#ifdef __cplusplus
}
#endif

#endif
