// The module debug trace (HM044): a module's trace switch follows its debug switch in `ensor`,
// and each trace line is printed under the routine's name.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"

namespace host::mmsession {
namespace {

TraceSink& sink() {
    static TraceSink s;
    return s;
}

}  // namespace

TraceSink set_trace_sink(TraceSink s) { return std::exchange(sink(), std::move(s)); }

void reset_trace() { sink() = nullptr; }

}  // namespace host::mmsession

extern "C" {

int intdbg(const int*, const int*, int* trace_switch, char* line, const int* length, std::size_t line_len) {
    *trace_switch = 0;
    if (host::journal::enter("INTDBG")) return 1;
    const std::size_t n = *length < 0 ? 0 : std::min(static_cast<std::size_t>(*length), line_len);
    host::pad(line, n);
    *trace_switch = host::debug_switch() ? 1 : 0;
    return 0;
}

int ywedbg(const int*, const char* routine, const char* line, std::size_t routine_len, std::size_t line_len) {
    if (host::journal::enter("YWEDBG")) return 1;
    std::string text(host::kNameLen, ' ');
    host::copy_out(host::CharArg(routine, routine_len).raw(), text.data(), text.size());
    text += ' ';
    text += host::CharArg(line, line_len).text();
    if (const auto& s = host::mmsession::sink())
        s(text);
    else
        std::printf("%s\n", text.c_str());
    return 0;
}

}  // extern "C"
