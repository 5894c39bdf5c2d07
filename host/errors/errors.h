#pragma once
// Host error reporting (HM005, `bftier` of HM006) and routine tracing (HM007, HM008).
//
// A failing routine sets ier, attaches the error's parameters (guepar) and returns true; the
// parameters live in the error context `gmacer` until the routine that ends the command reports
// the error (gueror), or the host drops it (guerjo). A routine that the host calls runs inside
// a Bracket:
//
//   extern "C" int wg1wri(..., int* ier, ...) {
//       host::Bracket br("WG1WRI", ier);
//       if (wg1pre(..., ier)) return br.fail();      // a callee's error, as it stands
//       if (bad) return br.fail(19901);               // an error of our own
//       return br.ok();
//   }
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/host_errors.h"

extern "C" {

// Attaches parameters to the pending error ier, replacing any it had: ni integers from ivalues,
// nr reals from rvalues, and nt texts, the i-th being the first tlen(i) characters of the i-th
// field of texts (fields of texts_len characters). Counts beyond what the error context holds
// (12, 12, 5; texts cut at 80) are cut; that, or a negative count, gives true.
int guepar(const int* ier, const int* ni, const int* ivalues, const int* nr, const double* rvalues,
           const int* nt, const int* tlen, const char* texts, std::size_t texts_len);
// Reports error ier through the host's messages (unless the error action is 0) and drops it.
// True when the caller must still fail; false, with ier 0, when the host handled the error.
// An ier of 0 or below reports nothing and gives false.
int gueror(int* ier);
// Sets the error action mode (0: report nothing, otherwise report) and gives the previous one.
int gueact(const int* mode, int* previous);
// Drops the pending error: its number, detail word, parameters and recorded routine names.
int guerjo();
// Shows the error number (the value says how; 8 as every caller passes it) when the error action
// reports, and dismisses the pending error, as a caller that has dealt with it does.
int guedis(const int* number, const int* value);
// Records a code with the routine's text (first n characters, such as "MPAPRE;") on the
// pending error's trace.
int bftier(const int* code, const char* text, const int* n, std::size_t text_len);

// After a failure: true when the failure stands; false, with ier 0, when the host withdraws it.
int giufin(int* ier);
// Entry and exit hooks of a traced routine; status 0 for a normal exit, 1 for a failing one.
int giuope();
int giuclo(const int* status);
// Debugger hooks at entry and at a normal exit, called only while the debug switch is on.
int giuddb();
int giurdb();

// The monitor message of an answer (HM084): the answer and two words whose use is the monitor's.
int mtggrst(const int* answer, const int* first, const int* second);

}  // extern "C"

namespace host {

// ---- The pending error ------------------------------------------------------------------------

// Makes code the pending error with these parameters (as guepar) and gives code back:
//   *ier = host::post_error(host::err::kRoutineNotFound, {module, routine, reason});
int post_error(int code, std::initializer_list<std::string_view> texts = {},
               std::initializer_list<int> ints = {}) noexcept;
// The pending error's number, 0 for none.
int pending_error() noexcept;

struct TraceRecord {
    int code;
    std::string text;
};
// The codes and routine texts that bftier recorded on the pending error, oldest first.
std::vector<TraceRecord> error_trace();

struct ErrorRecord;  // the context an error was raised in (host only)

// The pending error with its parameters and trace, put back as it was when the scope ends: what
// runs inside (a clean-up after a failure) does not change the failure that is reported.
class KeptError {
  public:
    KeptError();
    ~KeptError();
    KeptError(const KeptError&) = delete;
    KeptError& operator=(const KeptError&) = delete;

  private:
    std::vector<unsigned char> context_;
    std::vector<TraceRecord> trace_;
    std::vector<ErrorRecord> records_;
};

// The message of a host error number filled with the parameters in `gmacer`.
std::string error_message(int code);

// Where reported messages go, one line per call (standard error by default). Gives the previous.
using MessageSink = std::function<void(std::string_view)>;
MessageSink set_message_sink(MessageSink sink);

// The host's answer to giufin and gueror: with this set it withdraws every error (false).
void set_withdraw_errors(bool on) noexcept;
bool withdraw_errors() noexcept;

// Error action 0 for the life of the scope: the gueact pair around a call expected to fail.
class SilentErrors {
  public:
    SilentErrors() noexcept;
    ~SilentErrors();
    SilentErrors(const SilentErrors&) = delete;
    SilentErrors& operator=(const SilentErrors&) = delete;

  private:
    int previous_ = 1;
};

// ---- Tracing ----------------------------------------------------------------------------------

enum class TraceHook { kDebugEntry, kEntry, kDebugExit, kExit };
// Sees every hook call with the routine then named in `gmacer` and, for kExit, the status.
using TraceObserver = std::function<void(TraceHook, std::string_view routine, int status)>;
TraceObserver set_trace_observer(TraceObserver observer);
// Routines entered (giuope) and not yet left (giuclo).
int trace_depth() noexcept;

// The trace bracket of a routine that the host calls.
//   Opening: the debugger hook when the module's debug switch is on, the entry hook, the name
//   into `gmacer`, its parameter words cleared, ier 0.
//   ok(): the debugger's return hook when debugging, the exit hook; gives false.
//   fail(): the routine's name recorded on the error (bftier), the host's verdict (giufin),
//   the exit hook; gives the verdict (true: the failure stands; false: withdrawn, ier 0).
// A bracket left without either is closed by its destructor (exit hook only).
class Bracket {
  public:
    enum Option : unsigned {
        kNone = 0,
        kKeepParams = 1u << 0,  // leave the error context's parameter words as they are
        kNameAtExit = 1u << 1,  // write the name into `gmacer` again before returning
        kNoName = 1u << 2,      // leave the name in `gmacer` as it is (at entry and at exit)
    };

    Bracket(std::string_view name, int* ier, unsigned options = kNone) noexcept;
    ~Bracket();
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;

    int ok() noexcept;
    int fail(int code) noexcept;
    int fail() noexcept;

    const Name8& name() const noexcept { return name_; }
    bool debugging() const noexcept { return debug_; }

  private:
    void close(int status) noexcept;

    Name8 name_;
    int* ier_;
    unsigned options_;
    bool debug_;
    std::string outer_;  // the routine at work when this one began
    bool open_ = true;
};

}  // namespace host
