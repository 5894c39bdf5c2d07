/*
 * Makes the module's shared areas once at load and gives each routine a frame whose exits close
 * what its construction opened. A frame opens the work-area mark, then the trace bracket; an exit
 * asks the bracket first, and the bracket's answer decides whether the mark closes as a success or
 * as a failure. Traces keep their switch and line buffer in the shared areas, so building a new
 * trace sets the switch for the ones already alive.
 */
#include "multimdl/frame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/arena/arena.h"

namespace mmdl {
namespace {

Areas* make_areas() noexcept {
    Areas* a = host::arena_new<Areas>("multimdl: no host storage for the module's areas");
    // The text is 80 characters and the closing zero makes 81; the copy below takes 80, which
    // fills names exactly and leaves the zero out.
    static constexpr char kNames[] = "GES     TOLER   MDL     INDEX   DATA    JELE    META-MDLWRK-INDXWRK-DATABUFFER--";
    static_assert(sizeof kNames == 81);
    a->ldm3pa.sizes[0] = 138;
    a->ldm3pa.sizes[1] = 58;
    a->ldm3pa.sizes[2] = 50;
    std::memcpy(a->ldm3pa.names, kNames, sizeof a->ldm3pa.names);
    std::memset(a->trace.line, ' ', sizeof a->trace.line);
    std::memset(a->evtswpd.event, ' ', sizeof a->evtswpd.event);
    return a;
}

Areas* const loaded = make_areas();

}  // namespace

Areas& areas() noexcept { return *loaded; }

Frame::Mark::Mark() noexcept { ldmwdeb(bytes); }

// mark_ is declared before bracket_, so the mark opens first. It is closed only by ok, fail and
// warn, so a routine must leave through exactly one of them.
Frame::Frame(std::string_view name, int* ier, unsigned options) noexcept
    : bracket_(name, ier, options), ier_(ier) {}

int Frame::ok() noexcept {
    bracket_.ok();
    ldmwok(mark_.bytes);
    return host::kOk;
}

// A withdrawn error ends the routine as a success: its mark is closed as on success, so that no
// bracket stays open on the work area.
int Frame::fail() noexcept {
    if (!bracket_.fail()) {
        ldmwok(mark_.bytes);
        return host::kOk;
    }
    ldmwfin(mark_.bytes);
    return host::kFailed;
}

int Frame::fail(int code) noexcept {
    *ier_ = code;
    return fail();
}

// The mark closes as a success even when the warning stands, because the routine's work is done.
int Frame::warn() noexcept {
    const int stands = bracket_.fail();
    ldmwok(mark_.bytes);
    return stands ? 2 : host::kOk;
}

Trace::Trace(std::string_view routine) noexcept : routine_(routine) {
    static const int kind = 2, family = 18, length = 128;
    TraceArea& t = areas().trace;
    int on = 0;
    intdbg(&kind, &family, &on, t.line, &length, sizeof t.line);
    t.on = on;
}

bool Trace::on() const noexcept { return areas().trace.on != 0; }

void Trace::line(std::string_view text) const noexcept {
    TraceArea& t = areas().trace;
    if (t.on == 0) return;
    host::copy_out(text, t.line, sizeof t.line);
    static const int unit = 0;
    ywedbg(&unit, routine_.data(), t.line, routine_.size(), sizeof t.line);
}

// The switch is tested here as well, so that no string is built while the trace is off. With it
// on, "load" and 4 print as "load 4".
void Trace::line(std::string_view text, int value) const noexcept {
    if (!on()) return;
    line(std::string(text) + ' ' + std::to_string(value));
}

int error(int code, std::initializer_list<int> ints) noexcept { return host::post_error(code, {}, ints); }

}  // namespace mmdl
