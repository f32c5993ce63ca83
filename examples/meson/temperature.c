/*
 * Stateless arithmetic on doubles; each function depends on its argument alone.
 */
#include "temperature.h"

double celsius_of_fahrenheit(double fahrenheit) {
    /* The offset must go before scaling: 212 gives 180, then 100. */
    return (fahrenheit - 32.0) * 5.0 / 9.0;
}

double fahrenheit_of_celsius(double celsius) {
    return celsius * 9.0 / 5.0 + 32.0;
}

int below_absolute_zero(double celsius) {
    return celsius < -273.15;
}
