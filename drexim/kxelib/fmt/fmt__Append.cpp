// Helpers shared by the directives.
#include <cstdio>
#include <ctime>

#include "kxelib/fmt/fmt_int.h"

void fmt__TimeText(char (&text)[32]) {
    const auto now = static_cast<std::time_t>(kxx__CalendarClock());
    if (!ctime_r(&now, text)) text[0] = '\0';
}

void fmt__AppendElapsed(MPM_CONVERSION* conv, long seconds) {
    const long hours = seconds / 3600;
    seconds %= 3600;
    mpm_GetMessage(0, FMT_ELAPSEDTIME, &conv->result, static_cast<int>(hours),
                   static_cast<int>(seconds / 60), static_cast<int>(seconds % 60));
}

namespace {

void fmt__Part(char (&text)[16], long value) {
    if (value == kFmtWildcard) {
        std::snprintf(text, sizeof text, "*");
    } else {
        std::snprintf(text, sizeof text, "%ld", value);
    }
}

}  // namespace

// Type (high half, unsigned) and form (low half, signed) of a TF; with a dictionary name first
// when one is given.
void fmt__AppendTF(MPM_CONVERSION* conv, std::uint32_t tf, const char* const* dictionary) {
    char type[16];
    char form[16];
    fmt__Part(type, static_cast<long>(tf >> 16));
    fmt__Part(form, static_cast<long>(static_cast<std::int16_t>(tf & 0xFFFF)));
    if (dictionary) {
        mpm_GetMessage(0, FMT_DTF, &conv->result, *dictionary ? *dictionary : "NULL", type, form);
    } else {
        mpm_GetMessage(0, FMT_TF, &conv->result, type, form);
    }
}
