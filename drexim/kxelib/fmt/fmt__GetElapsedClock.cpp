/*
 * Appends the calendar time passed since kxx__ClockTime, as hours:minutes:seconds.
 */
#include "kxelib/fmt/fmt_int.h"

int fmt__GetElapsedClock(int /*options*/, MPM_CONVERSION* conv, va_list* /*args*/) {
    fmt__AppendElapsed(conv, kxx__CalendarClock() - kxx__ClockTime);
    return 0;
}
