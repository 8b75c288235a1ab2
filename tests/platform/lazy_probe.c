/*
 * Weighted sums of eight integers and of ten mixed doubles and longs, whose results change if any
 * argument is swapped or lost; a variadic formatter that forwards to vsnprintf; and two versions
 * of probe_version, of which a new link gets PROBE_2.
 */
#include "lazy_probe.h"

#include <stdarg.h>
#include <stdio.h>

// Weights tell a swapped or lost argument from the right one.
long probe_sum_ints (long a, long b, long c, long d, long e, long f, long g, long h)
{
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}

double probe_mix (double a, long b, double c, double d, double e, double f, double g, double h, double i, double j)
{
    return a + 2 * (double) b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}

int probe_format (char* out, size_t size, const char* format, ...)
{
    va_list arguments;
    va_start (arguments, format);
    // Returns the length the full text would need, which can exceed size when the output is cut
    // short.
    const int written = vsnprintf (out, size, format, arguments);
    va_end (arguments);
    return written;
}

__attribute__ ((symver ("probe_version@PROBE_1"))) int probe_version_old (void) { return 1; }

// The double @ makes this the default version that new links bind to.
__attribute__ ((symver ("probe_version@@PROBE_2"))) int probe_version_new (void) { return 2; }
