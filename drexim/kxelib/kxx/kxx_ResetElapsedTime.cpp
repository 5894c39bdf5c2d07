#include <sys/resource.h>

#include <ctime>

#include "kxelib/kxx/kxx.h"

long kxx__ProcessTime = 0;
long kxx__ClockTime = 0;

namespace {

long kxx__SystemCalendar() {
    return static_cast<long>(std::time(nullptr));
}

long kxx__SystemProcess() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec);
}

}  // namespace

KXX_CLOCK kxx__CalendarClock = kxx__SystemCalendar;
KXX_CLOCK kxx__ProcessClock = kxx__SystemProcess;

KXX_CODE kxx_ResetElapsedTime(int /*options*/) {
    kxx__ProcessTime = kxx__ProcessClock();
    kxx__ClockTime = kxx__CalendarClock();
    return 0;
}
