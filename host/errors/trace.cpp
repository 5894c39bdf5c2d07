// Routine tracing (HM007, HM008) and the trace bracket of host-called routines.
#include <utility>

#include "host/errors/state.h"
#include "host/globals/globals.h"

namespace host {

namespace {

// Reports routine entries and exits to one observer and turns error codes into verdicts. A Bracket
// opens on construction and closes once, through ok, fail or its destructor, and the giu functions
// it calls on the way reach the observer through notify. The observer, the depth and the last
// finished routine live in the shared error_state.
void notify(TraceHook hook, int status) {
    const ErrorState& st = error_state();
    if (st.observer) st.observer(hook, rtrim(gmacer_name()), status);
}

}  // namespace

TraceObserver set_trace_observer(TraceObserver observer) {
    return std::exchange(error_state().observer, std::move(observer));
}

int trace_depth() noexcept {
    return error_state().depth;
}

Bracket::Bracket(std::string_view name, int* ier, unsigned options) noexcept
    : name_(name), ier_(ier), options_(options), debug_(debug_switch()), outer_(routine_at_work()) {
    // The entry hooks run before the name is set, so the observer is given the name that stood in
    // `gmacer` until then.
    if (debug_) giuddb();
    giuope();
    if (!(options_ & kNoName)) set_gmacer_name(name_.raw());
    if (!(options_ & kKeepParams)) clear_gmacer_params();
    *ier_ = 0;
}

Bracket::~Bracket() {
    if (open_) close(*ier_ != 0 ? kFailed : kOk);
}

void Bracket::close(int status) noexcept {
    // Cleared first, so that the destructor or a later ok or fail does not close again.
    open_ = false;
    if ((options_ & kNameAtExit) && !(options_ & kNoName)) set_gmacer_name(name_.raw());
    // Once it has ended the caller is at work again, whatever name it leaves in `gmacer`.
    if (routine_at_work() == name_.raw())
        error_state().finished = {true, std::string(gmacer_name()), outer_};
    giuclo(&status);
}

int Bracket::ok() noexcept {
    if (!open_) return kOk;
    *ier_ = 0;
    if (debug_) giurdb();
    close(kOk);
    return kOk;
}

int Bracket::fail(int code) noexcept {
    *ier_ = code;
    return fail();
}

int Bracket::fail() noexcept {
    if (!open_) return *ier_ != 0 ? kFailed : kOk;
    const int len = static_cast<int>(name_.size());
    bftier(ier_, name_.data(), &len, name_.size());
    const int stands = giufin(ier_);
    close(stands);
    return stands;
}

}  // namespace host

extern "C" {

int giufin(int* ier) {
    // Zero and negative codes are neither made pending nor recorded; they go straight to the
    // verdict.
    if (*ier > 0) {
        host::set_pending(*ier);
        host::record_error(*ier);
    }
    return host::host_verdict(ier);
}

int giuope() {
    ++host::error_state().depth;
    host::notify(host::TraceHook::kEntry, 0);
    return host::kOk;
}

int giuclo(const int* status) {
    // Notified before the count drops: a routine opened at depth 0 shows depth 1 at exit, as at
    // entry.
    host::notify(host::TraceHook::kExit, *status);
    int& depth = host::error_state().depth;
    if (depth > 0) --depth;
    return host::kOk;
}

int giuddb() {
    host::notify(host::TraceHook::kDebugEntry, 0);
    return host::kOk;
}

int giurdb() {
    host::notify(host::TraceHook::kDebugExit, 0);
    return host::kOk;
}

}  // extern "C"
