#pragma once
// State shared by the error and trace routines of the host (not for modules).
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/errors/errors.h"

namespace host {

// The pending error's trace is kept short: the first record tells where it started.
inline constexpr std::size_t kMaxTraceRecords = 32;

// The context an error was raised in: its number and the words of `gmacer` as they were then
// (the routine at work and the error's parameters). Later steps may overwrite `gmacer` (a
// callee's name left at its exit, the parameters of an error tolerated by its caller); the
// report tells what was recorded with the error's number. A few are kept: a clean-up's failure
// that its caller tolerates does not take the context of the error that is passed on.
inline constexpr std::size_t kMaxErrorRecords = 8;
struct ErrorRecord {
    int code = 0;
    std::vector<unsigned char> context;
    std::string module;  // the module running when it was raised, "" for the host's own
};

// A routine whose bracket ended well leaves its name in `gmacer`, yet the routine at work is
// again the one that called it.
struct FinishedRoutine {
    bool valid = false;
    std::string name;     // the name it left
    std::string resumed;  // the name of the routine at work again
};

struct ErrorState {
    int action = 1;  // gueact mode; 0 reports nothing
    bool withdraw = false;
    MessageSink sink;
    std::vector<TraceRecord> trace;
    TraceObserver observer;
    int depth = 0;
    std::vector<int> reported;  // the numbers reported to the user, in order
    std::vector<ErrorRecord> records;  // of the errors raised since the last was dropped, oldest first
    FinishedRoutine finished;
    std::string reporting_module;  // the module whose dialogue runs, "" for none
};
ErrorState& error_state() noexcept;

// The name of the routine at work: the one in `gmacer`, unless a routine that has ended left it.
std::string routine_at_work();
// Records the context of error code from `gmacer` as it stands, unless code was recorded already
// (a re-post keeps its context). Parameters still those of another recorded error are not code's.
void record_error(int code);
// The context error code is reported in: the one recorded with it, else as record_error would
// record it now.
std::vector<unsigned char> context_of(int code);
// The module that raised error code: the one running when it was recorded, else the one running
// now; "" when no module of the binder runs.
std::string module_of(int code);
// The text of error code as the module that raised it words it (one its own or one every module
// shares), "" when there is none.
std::string_view message_text(int code, std::string_view module);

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

// While it lives, the numbers reported whose module is not known otherwise are taken as the given
// module's (a dialogue's steps called through its function table run in no module block).
class ReportingModule {
public:
    explicit ReportingModule(std::string_view module) : saved_(std::exchange(error_state().reporting_module, std::string(module))) {}
    ~ReportingModule() { error_state().reporting_module = std::move(saved_); }
    ReportingModule(const ReportingModule&) = delete;
    ReportingModule& operator=(const ReportingModule&) = delete;

private:
    std::string saved_;
};

}  // namespace host
