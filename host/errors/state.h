#pragma once
// State shared by the error and trace routines of the host (not for modules).
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "host/errors/errors.h"

namespace host {

// The pending error's trace is kept short: the first record tells where it started.
inline constexpr std::size_t kMaxTraceRecords = 32;

struct ErrorState {
    int action = 1;  // gueact mode; 0 reports nothing
    bool withdraw = false;
    MessageSink sink;
    std::vector<TraceRecord> trace;
    TraceObserver observer;
    int depth = 0;
    std::vector<int> reported;  // the numbers reported to the user, in order
};
ErrorState& error_state() noexcept;

// Makes code the pending error, keeping its parameters and trace (a caller may turn a
// callee's error into one of its own).
void set_pending(int code) noexcept;
void drop_pending() noexcept;
// Writes the parameters into `gmacer`; false when some had to be cut.
bool attach_params(int code, std::span<const int> ints, std::span<const double> reals,
                   std::span<const std::string_view> texts) noexcept;
// The host's answer after a failure: kFailed, or kOk with the error dropped and ier 0.
int host_verdict(int* ier) noexcept;
// Sends the message of error code, with its trace, to the sink.
void report_error(int code);
// The numbers reported to the user (gueror, guedis) since the start, in order.
const std::vector<int>& errors_reported() noexcept;
// Whether a module reports code when its step has done its work (a closing message, no error).
bool closing_message(std::string_view module, int code);

}  // namespace host
