/*
 * Appends the process time used since kxx__ProcessTime, as hours:minutes:seconds.
 */
#include "kxelib/fmt/fmt_int.h"

int fmt__GetElapsedCPU(int /*options*/, MPM_CONVERSION* conv, va_list* /*args*/) {
    fmt__AppendElapsed(conv, kxx__ProcessClock() - kxx__ProcessTime);
    return 0;
}
