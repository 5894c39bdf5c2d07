#pragma once
// What the module's routines share: the routines of other modules it binds by name, its named
// areas (in host storage, since the SQL layer is handed their addresses), and the pieces its
// statements are built from.
#include <cstddef>
#include <string>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "host/binder/binder.h"
#include "host/dmtrace/dmtrace.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"

namespace spaceops {

using qdb::Dbca;

// A DBCA pair as the module hands it on: the primary area, then the secondary.
struct Pair {
    Dbca primary;
    Dbca secondary;
};
static_assert(sizeof(Pair) == 1440);

using Exec = int(const char*, Dbca*, Dbca*, std::size_t);
inline const host::Bound<Exec> dbexec{"QDBFRONT", "DBEXEC"};
inline const host::Bound<Exec> dbexc{"QDBFRONT", "DBEXC"};
inline const host::Bound<int(const char*, void*, const int*, Dbca*, std::size_t)> dblabw{"QDBFRONT", "DBLABW"};
inline const host::Bound<int(const char*, Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
inline const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};
inline const host::Bound<int(const void*, host::A32*)> dbaddr{"QDBFRONT", "DBADDR"};

inline const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmexc{"PDSQLCOR", "DMEXC"};
inline const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t,
                             std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
inline const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
inline const host::Bound<int(int*)> dmbrw{"PDSQLCOR", "DMBRW"};

inline const host::Bound<int(const int*, const void*, const void*, int*)> gdcerr{"PDHOSTIF", "GDCERR"};
inline const host::Bound<int(int*, int*)> gdqnpr{"PDHOSTIF", "GDQNPR"};
inline const host::Bound<int(const int*, char*, int*, std::size_t)> gdqlpr{"PDHOSTIF", "GDQLPR"};
inline const host::Bound<int(const char*, int*, int*, std::size_t)> gdqnev{"PDHOSTIF", "GDQNEV"};
inline const host::Bound<int(const int*, char*, int*, std::size_t)> gdqlev{"PDHOSTIF", "GDQLEV"};

inline const host::Bound<int(const char*, const char*, const char*, int*, int*, int*, std::size_t, std::size_t,
                             std::size_t)>
    dmbde3{"PDQRYOBJ", "DMBDE3"};

inline const host::Bound<int(int*, const char*, int*, char*, const int*, const int*, const double*, const int*,
                             const int*, const int*, int*, int*, char*, int*, std::size_t, std::size_t, std::size_t)>
    g7mrea{"MULTIMDL", "G7MREA"};
inline const host::Bound<int(const int*, const int*, const char*, const int*, const char*, const int*, int*,
                             std::size_t, std::size_t)>
    g7mwri{"MULTIMDL", "G7MWRI"};

inline constexpr std::size_t kStatementLen = 4096;
inline constexpr int kDa1Entries = 256, kDa2Entries = 5, kDa6Entries = 15;

// The module's named areas.
struct Areas {
    char dmcord[kStatementLen];
    Pair dmcer1[2];  // the clean-up pair, then the statement pair
    Pair dmcerr;
    alignas(8) unsigned char dmcda1[qdb::sqlda_size(kDa1Entries)];
    alignas(8) unsigned char dmcda2[qdb::sqlda_size(kDa2Entries)];
    alignas(8) unsigned char dmcfda[qdb::sqlda_size(kDa1Entries)];
    alignas(8) unsigned char sqlda6[qdb::sqlda_size(kDa6Entries)];
    alignas(8) unsigned char csbdatt[2560];
    host::be_i32 dmcxec;
};
Areas& areas() noexcept;

// The 19-character literal X'hhhhhhhhhhhhhhhh' of an 8-byte identifier.
std::string hex(const char* id);
// A number in the form E19.12 (0.123456789012E+03, right-justified in 19 characters).
std::string e19(double v);
// A text cut or blank-padded to n characters.
std::string fixed(std::string_view s, std::size_t n);
// Copies the text into the buffer, blank-filled to its end (cut at its end).
void put(char* buffer, std::size_t n, std::string_view text);

// Error 16410 for a name or value that cannot go into a statement: crktst's code and the text as
// its parameters (the shown text in place of the refused one where a caller names another). False
// when the text may be used.
inline constexpr int kRefused = 16410;
bool refused(std::string_view text, int* ier, std::string_view shown = {});
// The same error for a text that another string routine refused with its code.
void refuse(int check, std::string_view shown, int* ier);
// A warning: the error reported at once (gueror), ier 0 again so that the call goes on.
void warn(int code, int* ier);

// A descriptor entry: type, length, and the addresses of its data and of its indicator.
void set_entry(qdb::Sqlda* da, int i, int type, int length, const void* data, const void* indicator,
               std::string_view name = {});
inline qdb::Sqlda* sqlda(unsigned char* area) noexcept { return reinterpret_cast<qdb::Sqlda*>(area); }
void set_head(qdb::Sqlda* da, int entries);

// The error number of a DBCA.
inline int code(const Dbca& d) noexcept { return d.dbcod; }

// A declaration under "VLKQLMA": its text (empty when absent; declared false when it fails), and
// a logical one (absent: fallback).
struct Declared {
    bool ok = false;
    std::string text;
    int len = 0;
};
Declared declared(std::string_view key, std::size_t size);
bool declared_true(std::string_view key, bool fallback = false);

// Host stacks: the value of element i (1-based) of a stack of elements of n bytes; false when the
// read fails (ier set).
bool read_element(int stack, int i, void* element, int* ier);
// The same from a stack the caller handed in, whose elements must be of size bytes: another size
// is refused (kRefused, the size as parameter) rather than read past the buffer.
bool read_sized(int stack, int i, void* element, int size, int* ier);
// Whether a stack handed in holds elements of size bytes (kRefused otherwise).
bool sized(int stack, int size, int* ier);
// Frees each non-zero stack of the list and clears it; false when a free fails (ier set).
bool free_stacks(int* stacks, int n, int* ier);

}  // namespace spaceops

namespace spaceops {

// An input descriptor of 8-byte identifiers for the parameter markers of a select, in host storage.
class KeyInput {
public:
    KeyInput(std::initializer_list<std::pair<std::string_view, const char*>> keys);
    ~KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;
    const char* area() const noexcept;
    std::size_t size() const noexcept { return size_; }

private:
    host::A32 at_ = 0;
    std::size_t size_ = 0;
};

// The first row of six double columns that a select returned, read from its stacks, which are
// freed: values, and whether any was null. False when a stack read or free fails (ier set).
bool take_six(int* values, int* indicators, double* out, bool* any_null, int* ier);

// The double of element i of a value stack, and the indicator of element i of an indicator stack.
bool read_double(int stack, int i, double* v, int* ier);
bool read_indicator(int stack, int i, int* v, int* ier);

}  // namespace spaceops
