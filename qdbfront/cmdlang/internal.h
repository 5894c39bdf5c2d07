#pragma once
// The process-wide records of the command language and the helpers its routines share. Not for
// other modules.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/endian.h"
#include "host/dbdriver/dbca.h"

namespace qdb::cmd {

inline constexpr int kSlots = 10;

// The option's value without trailing blanks; false when the command does not carry it.
bool option(std::string_view name, std::string* value);
// The number of variables an SQL descriptor area describes.
inline int sqld(const char* da) { return std::int16_t(host::load_be16(da + 14)); }
inline constexpr int kFirstCommandSlot = 5;  // slots 5 to 10 hold command streams
inline constexpr int kMaxTokens = 2000;
inline constexpr int kSubLen = 8192;    // the sub-command VARCHAR at the start of the work area
inline constexpr int kWorkLen = 11264;  // the whole work area

// Token kinds of the statement analyser.
inline constexpr int kName = 0, kQuotedName = 1, kString = 2, kHex = 3, kInteger = 10, kLabel = 20;
inline constexpr int kSlash = 103, kLParen = 104, kRParen = 105, kStar = 102, kDot = 107, kSemicolon = 112;
inline constexpr int kAssign = 512, kBy = 516, kCopy = 525, kFrom = 560, kInsert = 573, kOrder = 607,
                     kSelect = 632, kSet = 633, kTo = 648, kUpdate = 652, kWhere = 663;

// Pending error: number, parameter count, parameters of 80 characters.
struct Gsperr {
    int code = 0;
    int count = 0;
    char text[11][80];
};

// The stream table: slots 1 to 4 the data streams of a command, 5 to 10 command streams.
struct StreamSlot {
    int current = 0;  // command slots: current stream; data slots: list kind
    int open = 0;
    char var[30];
    char name[20];
};

// The current command; BUF is the anchor from which LOFF counts.
struct Gscurc {
    std::int32_t loff = 0;
    std::int32_t unused[2] = {0, 0};
    std::int32_t nbsub = 0;
    std::int32_t isub = 0;
    std::int32_t ipos = 0;
    char buf[8];
    char proces[18];
};

// Token list of the sub-command at analysis.
struct Gslexi {
    int ntok = 0;
    int mode = 3;
    int opt = -1;
    int err = 0;
    int pos[kMaxTokens];
    int len[kMaxTokens];
    int kind[kMaxTokens];
};

// The records that must lie in host storage (the reader's anchor, areas handed to services).
struct HostRecords {
    Gscurc gscurc;
    Dbca summary;    // first four areas of gscerr
    Dbca detail;
    Dbca statement;
    Dbca service;
    char gstrav[kWorkLen];
    char anchor[8];  // base of the expansion storage
};

// Options of the current command.
struct Gsccxt {
    int nopt = 0;
    char name[14][36];
    char value[14][14];
};

// Order-array header; the orders live in `area` (a VARCHAR of the orders).
struct Gsapio {
    int size = 0;  // bytes allocated (steps of 1024); 0 = none
    int count = 0;
    int cur = 0;
    char proc[8];
    std::vector<char> area;
};

// Command return values.
struct Gscrev {
    int dbst = -1, stst = -1, fist = -1, next = -1;
};

// Command context: the arrays of the command, its description and order text.
struct Gscomm {
    std::vector<char> substr;  // exception list, 24 bytes per entry
    bool substr_held = false;
    std::vector<char> structure;  // 357 bytes per row
    bool structure_held = false;
    std::vector<char> mapping;
    char cdescr[348];
    char cordre[8192];
};

struct Records {
    HostRecords* host = nullptr;
    StreamSlot slots[kSlots];
    Gsperr gsperr;
    Gslexi lexi;
    Gsccxt cxt;
    Gsapio apio;
    Gscrev rev;
    Gscomm comm;
};

Records& rec() noexcept;
inline HostRecords& hr() noexcept { return *rec().host; }
// Position `offset` (from 1) of the expansion storage, which runs on past the anchor's own words:
// counted from a pointer, not within the member.
inline char* anchored(int offset) noexcept {
    char* const base = hr().anchor;
    return base + (offset - 1);
}
inline Gsperr& perr() noexcept { return rec().gsperr; }

// Sets the pending error and reports it with DBERD2 into area under routine.
void report(Dbca* area, std::string_view routine, int number, std::initializer_list<std::string_view> params = {});
// The pending error set to number with no parameters, nothing reported (entries: 10, 40).
void pend(int number) noexcept;
void clear_pending() noexcept;
// Reports a failed string routine through DBC2RR into area.
void string_failure(Dbca* area, std::string_view caller, std::string_view routine, int code);
// Copies area `from` into `to` when `to` holds no error yet.
void keep_first(Dbca* to, const Dbca* from) noexcept;

// Text helpers.
std::string fixed(std::string_view s, std::size_t n);
std::string i4(long long v);   // "(I4)"
std::string i6(long long v);   // "(I6)"
std::string i11(long long v);  // "(I11)"
std::string_view vc_view(const char* v) noexcept;  // a VARCHAR's text
void vc_put(char* v, std::size_t cap, std::string_view s) noexcept;  // cut at cap - 2

// The text of token i (1-based) of the sub-command in the work area.
std::string_view token(int i) noexcept;
// The sub-command text in the work area.
std::string_view subcommand() noexcept;

// Trace.
int global_trace() noexcept;
int routine_trace(std::string_view routine);
void trace_line(std::string_view line);
void banner(std::string_view text);  // a line of 80 dashes carrying text from column 11

// The procedure name as shown in error 380.
std::string shown_procedure(std::string_view proc8);

// Pool names of 27 characters.
std::string pool27(std::string_view name);

// The table-driven walk: gives 0 accepted, 105 unexpected token (stop at token *at), 106 premature end.
struct Entry {
    short cls, next, act, adv;
};
struct Grammar {
    std::vector<std::vector<Entry>> states;  // states[s-1]: entries of state s
    int accepting;
};
// The action hook may stop the walk (return false) or change the state.
using Action = bool (*)(int action, int i, int* state, void* ctx);
int walk(const Grammar& g, Action act, void* ctx, int* at);

// The DBCA areas of the language.
inline Dbca* summary() noexcept { return &hr().summary; }
inline Dbca* detail() noexcept { return &hr().detail; }
inline Dbca* statement() noexcept { return &hr().statement; }
inline Dbca* service() noexcept { return &hr().service; }

// Command-stream slots.
int find_command_slot(std::string_view cmdstr19) noexcept;  // 0-based, -1 none
void print_command_slots();

// The frame of the command-stream entries: prologue (false: straight to the epilogue), the
// epilogue that writes the summary, the exit line, and the stream name of 19 characters.
namespace entry {
bool prologue(std::string_view routine, std::string_view operation, const char* cmdstr, std::size_t len,
              int* level);
void epilogue(std::string_view routine, Dbca* diaglo, Dbca* dialoc, int level);
void exit_line(std::string_view routine, const Dbca* diaglo, const Dbca* dialoc);
std::string name19(const char* cmdstr, std::size_t len);
}  // namespace entry

// Starts the driver session first when the connection is released after each transaction.
void start_session();

// The procedure routines of the dispatch.
using Procedure = int (*)(int*);

// Order array helpers for C++ callers.
struct Order {
    std::string text, objet, vuenam;
    int searad = 0, searln = 0, orbyad = 0, orbyln = 0;
    char flag = 'N';
};
bool write_order(const Order& o, int mode, int* ier);

// Resolves the table or view of each SELECT2 order to its component object and defines the
// object's select view; false after the failure was reported.
bool resolve_select_orders(int* ier);

}  // namespace qdb::cmd
