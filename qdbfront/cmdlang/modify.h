#pragma once
// What the modification commands (INSERT, UPDATE, DELETE and the long-field commands) share: the
// reads of the input stream into the current description, the options by slot, the statements
// run in the statement text and the state the subtract-list test reads.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/sqlda.h"

namespace qdb::cmd::mod {

// The session driver's translations of structure and component names and long-field references.
inline const host::Bound<int(const char*, const char*, char*, Dbca*, size_t, size_t, size_t)> dbxstr{"HM070",
                                                                                                      "DBXSTR"};
inline const host::Bound<int(const char*, const char*, char*, Dbca*, size_t, size_t, size_t)> dbxcmp{"HM070",
                                                                                                      "DBXCMP"};
inline const host::Bound<int(const char*, const char*, const int*, char*, char*, int*, Dbca*, size_t, size_t, size_t,
                             size_t)>
    dbxlfm{"HM070", "DBXLFM"};

// A descriptor area of these commands: its header and 256 variables.
inline constexpr int kAreaLen = 11280;
static_assert(kAreaLen == kSqldaHead + 256 * kSqlvarSize);
inline const char* entry_of(const char* area, int i) { return area + kSqldaHead + kSqlvarSize * std::size_t(i - 1); }
inline char* entry_of(char* area, int i) { return area + kSqldaHead + kSqlvarSize * std::size_t(i - 1); }
// A variable's name, 30 characters.
inline std::string_view name30(const char* entry) { return {entry + 14, 30}; }

inline Gscrev& rev() noexcept { return rec().rev; }
// The command's status word set to failed, unless it already holds the more serious 2.
inline void fail_flag() noexcept {
    if (rev().stst != 2) rev().stst = 1;
}
// Eight bytes as their 19-character hexadecimal literal.
inline std::string hex19(const char* bytes8) {
    char h[19];
    dbchhx(bytes8, h, 8, 19);
    return std::string(h, 19);
}

// The state of the running modification command that its routines share.
struct State {
    int subtract_slot = 0;  // slot of SUBTRACT_LIST, 0 none
    int list_mode = 0;      // generate list: 0 none, 1 COI, 2 COMP
    char gsdelt[4] = {' ', ' ', ' ', ' '};  // the last answer of the component deletion
    char gsupvv[2] = {' ', ' '};            // the last verification against the update view
};
State& state() noexcept;

// One record read from a stream: the stream DBCA's number, and where the text lies.
struct Read {
    int e = 0;
    int ix = 0, len = 0, number = 0;
    char kind = ' ';
    const char* text() const noexcept { return anchored(ix); }
    std::string_view view() const noexcept { return {text(), std::size_t(len > 0 ? len : 0)}; }
    bool desc() const noexcept { return kind == 'A' && len >= 4 && std::memcmp(text(), "DESC", 4) == 0; }
};
// A stream name handed in with its length, as the 19 characters the stream routines read.
inline std::string stream19(const char* name, std::size_t len) { return fixed(std::string_view(name, len), 19); }
// RXXXX on a stream of 19 characters: the next record (number 0) or the record of that number.
Read read(const std::string& stream19, bool first, int number = 0);
// Copies the record's text into the current description (348 characters at most, blank-padded).
void to_cdescr(const Read& r) noexcept;

inline std::string_view cdescr(std::size_t pos1, std::size_t n) noexcept { return {rec().comm.cdescr + pos1 - 1, n}; }
inline std::string coi_key() { return std::string(rec().comm.cdescr + 8, 16); }
// Whether the current description's COI key is `key` (16 bytes).
inline bool coi_is(std::string_view key) noexcept {
    return key.size() == 16 && std::memcmp(rec().comm.cdescr + 8, key.data(), 16) == 0;
}
inline std::string_view identification() noexcept { return cdescr(68, 8); }

// The slot of an option of the current command, 0 when the command does not carry it.
int slot_of(std::string_view option);
// The 14-character value of a slot, blank-padded; blanks for slot 0.
std::string slot_value(int slot);
inline bool slot_is(int slot, std::string_view value) { return slot_value(slot) == fixed(value, 14); }

// Puts text into the statement text blank-padded to n characters and runs it (summary and stream
// DBCA); gives the summary DBCA's number.
int run(std::string_view text, std::size_t n = 0);

// Reports error number under routine into the command DBCA.
void error(std::string_view routine, int number, std::initializer_list<std::string_view> params = {});
// The stream DBCA copied whole into the command DBCA.
void copy_stream();

// The value of a symbolic variable naming a stream, as 19 characters; false when it is not assigned.
bool stream_variable(std::string_view var, std::string* name);
// Opens a stream (mode 1 read, 2 write) into the stream DBCA; gives its number.
int open_stream(const std::string& name, int mode);
// Closes a stream; gives the stream DBCA's number. `length` receives its length.
int close_stream(const std::string& name, int* length = nullptr, Dbca* area = nullptr);
// Writes a description record to a stream; gives the stream DBCA's number.
int write_desc(const std::string& name, const char* desc348, int* number = nullptr);
// Publishes the generate list's length in the global pool; gives the stream DBCA's number.
int publish_length(int length);

// The long field that follows a relation row in the input stream written under the reference
// given (VARCHAR data), its description copied to the generate list when one is named; 0 with the
// next description current, 860 at the end of the stream, or a negative code after the report.
// `check` refuses a record after the relation that is not a long field's own.
int copy_long_field(const std::string& curins, const std::string& glist, const std::string& accmet,
                    const char* adatac, int len, int* nocorl, int* nocoro, bool check = false);

// The start of UPDATE and DELETE: status words 1, 0, 1, 0.
void start_status() noexcept;
// The subtract list loaded and the generate list opened as the command's options ask, for
// `routine`; false after a failure was reported (the failure flag set).
bool open_lists(std::string_view routine, int* glslot, std::string* glist);
// The end of UPDATE and DELETE: the generate list closed and its length published, the input
// stream closed, the subtract list given back. `fails` makes a failure here the command's.
void close_lists(int glslot, const std::string& glist, const std::string& input, bool input_open, bool fails);

// The bytes a value of a descriptor entry's type takes at p, 2-byte length prefix included, as the
// statement reads them (a number takes its type's bytes whatever the entry's length says); -1 when
// a varying length is out of its column's range or `room` cannot hold its prefix.
long value_extent(const char* entry, const char* p, long room);

// The structure storage of the current instance given back (its handle to 0).
void release_structure() noexcept;
// The subtract list given back.
void release_subtract() noexcept;

// Whether a name of 8 characters in the current description is all blank.
inline bool blank(std::string_view s) noexcept { return s.find_first_not_of(' ') == std::string_view::npos; }

// Runs `f` when the scope ends: a routine's exit lines traced with the answer it leaves in its
// out-parameter, whichever return it takes.
template <class F>
class AtExit {
public:
    explicit AtExit(F f) : f_(std::move(f)) {}
    ~AtExit() { f_(); }
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;

private:
    F f_;
};

}  // namespace qdb::cmd::mod
