/* Conversions between temperature scales: the code under test. */
#ifndef TEMPERATURE_H
#define TEMPERATURE_H

double celsius_of_fahrenheit(double fahrenheit);
double fahrenheit_of_celsius(double celsius);
/* 1 when `celsius` is at or below absolute zero's -273.15. */
int below_absolute_zero(double celsius);

#endif
