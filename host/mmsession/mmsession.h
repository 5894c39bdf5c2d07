#pragma once
// The host's multi-model session services (HM022, HM101, HM139, HM102, HM063, HM129): the routine
// bracket on the model work area, the meta model that holds the multi-model objects, and the
// integer session variables; with them the module debug trace (HM044) and the daemon service
// (HM138) that the session's events go through.
//
// The meta model is a host model of its own, in slot kMetaModel of the model table. The
// multi-model module passes that number as its application key wherever a call takes one, so
// the host element routines (girtps, gieras) reach its objects as elements of that model.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// ---- the work-area bracket: a 16-byte mark owned by the calling routine
int ldmwdeb(char* mark);
int ldmwok(char* mark);
int ldmwfin(char* mark);

// ---- the meta model and the work model made current; true when that cannot be done
int ldm2met();
int ldm2wrk();

// ---- session variables 1 to kSessionVariables: mode 1 reads variable `number` into value,
// mode 2 writes value into it. True (value 0 on a read) for another number or mode.
int ldmvdyn(const int* number, const int* mode, int* value);

// ---- the module debug trace (HM044): intdbg sets a module's trace switch (1 while its debug
// switch is on) and blanks its trace line of `length` characters; ywedbg prints a trace line
// under the routine's 8-character name.
int intdbg(const int* kind, const int* family, int* trace_switch, char* line, const int* length,
           std::size_t line_len);
int ywedbg(const int* unit, const char* routine, const char* line, std::size_t routine_len,
           std::size_t line_len);

// ---- the daemon service (HM138): calls `callback` (module, value, reached, ier) once for each
// module registered under the daemon name, in the order of registration, and stops at the first
// call that fails (its ier returned).
using DaemonCallback = int (*)(const char* module, const int* value, int* reached, int* ier,
                               std::size_t module_len);
int demons(const char* name, const int* phase, DaemonCallback callback, const int* value, int* ier,
           std::size_t name_len);

}  // extern "C"

namespace host::mmsession {

inline constexpr int kMetaModel = 16;
inline constexpr int kSessionVariables = 128;
inline constexpr std::size_t kMarkLen = 16;
inline constexpr double kIdentityPlacement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// The first host model number that holds no model (never the meta model's); 0 when the table is full.
int free_model_number();

// Routine brackets opened with ldmwdeb and not yet closed; the marks closed by ldmwfin so far.
int open_brackets() noexcept;
int failed_brackets() noexcept;

// Modules registered under a daemon name (such as "MDLSWAP"), in order.
void register_daemon(std::string_view name, std::string_view module);
std::vector<std::string> daemon_modules(std::string_view name);

// Where ywedbg's lines go ("NAME    text", one per call; standard output by default).
using TraceSink = std::function<void(std::string_view)>;
TraceSink set_trace_sink(TraceSink sink);

// Forgets the session: variables, brackets, daemons, the meta model (tests).
void reset();

}  // namespace host::mmsession
