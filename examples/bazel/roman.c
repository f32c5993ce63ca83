/*
 * Converts between integers and Roman numerals with one table that serves both directions. Writing
 * takes the largest value that still fits, again and again; reading matches the same letters in
 * the same order, then calls the writer to check the result.
 */
#include "roman.h"

#include <string.h>

/* Must stay in descending order, with the pairs such as CM between the single letters: 1994 then
   gives M, CM, XC, IV. With 500 before 900, 900 would come out as DCCCC. */
static const struct {
    int value;
    const char *letters;
} numerals[] = {
    {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
    {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
};

size_t roman_from_int(int value, char *out, size_t size) {
    if (value < 1 || value > 3999)
        return 0;
    /* Built here first, so that out stays untouched if the numeral turns out not to fit. */
    char numeral[ROMAN_MAX_SIZE] = "";
    size_t length = 0;
    for (size_t i = 0; i < sizeof numerals / sizeof numerals[0]; ++i) {
        for (; value >= numerals[i].value; value -= numerals[i].value) {
            size_t letters = strlen(numerals[i].letters);
            memcpy(numeral + length, numerals[i].letters, letters);
            length += letters;
        }
    }
    if (length + 1 > size)
        return 0;
    memcpy(out, numeral, length + 1);
    return length;
}

/* Reads the letters greedily, then accepts the text only if writing the value
 * back gives the same text: that rejects "IIII", "VX", "IM" and the like. */
int roman_to_int(const char *text) {
    int value = 0;
    const char *rest = text;
    for (size_t i = 0; i < sizeof numerals / sizeof numerals[0]; ++i) {
        size_t letters = strlen(numerals[i].letters);
        /* The bound on value ends a long run of M before the sum can overflow; the check after the
           loop then rejects the text. */
        while (strncmp(rest, numerals[i].letters, letters) == 0 && value < 4000) {
            value += numerals[i].value;
            rest += letters;
        }
    }
    char written[ROMAN_MAX_SIZE];
    if (*rest != '\0' || roman_from_int(value, written, sizeof written) == 0)
        return 0;
    return strcmp(written, text) == 0 ? value : 0;
}
