#pragma once

#include <stddef.h>

// A small library that the stand-in tests load on first call: functions whose arguments
// travel in every kind of register and on the stack, a variadic one, and one with two
// versions of which a link picks the newer.
#ifdef __cplusplus
extern "C"
{
#endif

    long probe_sum_ints (long a, long b, long c, long d, long e, long f, long g, long h);
    double probe_mix (double a, long b, double c, double d, double e, double f, double g, double h, double i, double j);
    int probe_format (char* out, size_t size, const char* format, ...);
    int probe_version (void);

#ifdef __cplusplus
}
#endif
