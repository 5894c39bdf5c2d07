#pragma once
// Data-management trace, error conversion and abnormal end (HM002).
//
// Two traces, each with its own level (0 = off, the default): the routine trace of class 6, which
// internal routines ask with dmtqry and write with the dmt* routines, and the trace of routines
// that the host calls (dmkt*). Lines go to one sink, standard output by default.
//
// A routine's static trace block begins with a Block: dmtqry fills its level, and the entry and
// exit lines name the routine of the block last asked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

extern "C" {

// ---- routine trace of class 6
int dmtqry(const int* cls, void* block);
int dmtdebu();
int dmtdeb2();
int dmtfok();
int dmtfini(const int* code);
int dmtwch(const int* length, const char* value, const char* label, std::size_t value_len, std::size_t label_len);
int dmtwi4(const int* value, const char* label, std::size_t label_len);
int dmtwr8(const double* value, const char* label, std::size_t label_len);
// The 8 bytes of value in hexadecimal.
int dmtwhx(const void* value, const char* label, std::size_t value_len, std::size_t label_len);
int dmtwco(const char* text, std::size_t text_len);

// The record unit of the routine trace and its four switches: entry lines, exit lines, lines
// within the routine and dumps of communication areas.
int dmtrqe(int* unit, int* in, int* out, int* loc, int* dump);
// length bytes of area in hexadecimal under a 30-character title, 32 bytes a line.
int dmdump(const void* area, const int* length, const char* title, std::size_t title_len);
// Readies the host's library routines for a library read or write of the model storage (the
// two selectors are 0 and 7 at every call).
int dmlolb(const int* first, const int* second, int* ier);

// A trace record of a module's two tracking words (the second first), of a kind.
int dmtrak(const int* second, const int* first, int* ier, const int* kind);

// ---- trace of the routines the host calls
int dmktin(const char* routine, const char* mark, std::size_t routine_len, std::size_t mark_len);
int dmktou(const char* routine, const char* mark, std::size_t routine_len, std::size_t mark_len);
int dmkter(const char* routine, const char* text, const int* ier, std::size_t routine_len, std::size_t text_len);
int dmktqu(int* level);
int dmktwc(const int* level, const char* routine, const char* value, const int* length, std::size_t routine_len,
           std::size_t value_len);
int dmktwi(const int* level, const char* routine, const int* value, std::size_t routine_len);

// ---- errors
// The failure an error pair (detail area, then summary area) reports, as a non-zero ier: the
// detail area's error number, else the summary's, else 1.
int dmbver(const void* pair, int* ier);
// Abnormal end: writes the line and returns; the caller goes on as its Part says.
int dberab();
// Display-format errors of kinds 105 and 106: recorded, ier 0.
int dmg105(const void* a1, const void* a2, const void* a3, const void* a4, const void* a5, int* ier);
int dmg106(const char* text, int* ier, std::size_t text_len);

// ---- session start
int dmqtra(int* level);
int gdtron(const char* name, const int* level, std::size_t name_len);
// IFROLL must lie in 1 to 99 (else 6032).
int dminro(const int* ifroll, int* ier);
int dmsero(int* ier);

}  // extern "C"

namespace host::dmtrace {

inline constexpr int kClass = 6;
inline constexpr int kBadRoll = 6032;

// The head of a routine's trace block: the level dmtqry gives, then the routine's name.
struct Block {
    std::int32_t level = 0;
    char routine[8];
};
// A block for the routine of that name (cut or blank-padded to 8).
Block block(std::string_view routine) noexcept;

void set_level(int level) noexcept;      // class 6
// The switches dmtrqe gives (all 0 by default).
struct Switches {
    int in = 0, out = 0, loc = 0, dump = 0;
};
void set_switches(Switches s) noexcept;
inline constexpr int kTraceUnit = 6;
void set_call_level(int level) noexcept; // routines the host calls
int level() noexcept;

using Sink = std::function<void(std::string_view)>;
// Gives the previous sink; an empty sink means standard output.
Sink set_sink(Sink sink);

// Times dberab was called since the start.
int abends() noexcept;
// The kind (105 or 106) of the display-format errors recorded, last first; 0 for none.
int last_format_error() noexcept;

}  // namespace host::dmtrace
