// Trace: the switches, the variable trace and its bracket, the trace level of a routine, the
// trace user exit, the trace marker files and the long-field interface trace.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"

namespace {

// One shared set of up to ten variables, filled by trace_vars or dbtrax and then handed to dbtra2.
// A fill overwrites the entries it needs from index 0 up and leaves the ones behind them as
// earlier calls set them, so the argument count has to travel with the arrays.
struct Record {
    int n = 0;
    const void* addr[10]{};
    char names[10][8]{};
    char types[10]{};
    std::size_t sizes[10]{};  // 0: the dump's own width (variables named by a host caller)
};
// Gives the same object on every call. dbtra2 relies on that: it compares the address array it was
// given with the one in here to know whether the sizes apply.
Record& record() {
    static Record r;
    return r;
}

// Codes not listed come out as NOTYPE. Among them are the blank that trace_vars stores for a
// missing variable and '@', for which show_value still writes a value.
const char* type_description(char t) {
    switch (t) {
        case 'C': return "CHARACTER";
        case 'I': return "INTEGER*4";
        case 'J': return "INTEGER*2";
        case 'D': return "DBCA";
        case 'V': return "VARCHAR";
        case 'S': return "SQLDA";
        case ';': return "QLM ORDER";
        default: return "NOTYPE";
    }
}

// The address shown for a variable: its host address, or the low 32 bits of one outside the
// host's storage.
std::uint32_t shown_address(const void* p) {
    if (host::in_arena(p)) return host::a32(p);
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Pads with blanks, not zeros: 0x1A2B gives four blanks and then 1A2B.
std::string hex8(std::uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%8X", v);
    return b;
}

// The error number and the two names are written even without an error; the texts and the SQL code
// follow just for a nonzero error number.
void show_dbca(int unit, const qdb::Dbca* d) {
    const int err = d->dbcod;
    qdb::write_list(unit, "ERROR = " + std::to_string(err) + " *" + std::string(d->dbrtn, 8) + "**" +
                              std::string(d->csname, 8) + "*");
    if (err == 0) return;
    for (const qdb::DbcaText* t : {&d->dbparm, &d->dbor}) {
        // A length outside 1 to 254 is replaced by 254. The two bytes added are the length field
        // in front of the text: a length of 10 dumps 12 bytes, a length of 0 dumps 256.
        int l = t->len;
        if (l < 1 || l > 254) l = 254;
        qdb::dump(t, l + 2);
    }
    const int sqlcode = d->sqlca.sqlcode;
    qdb::write_list(unit, "SQLCOD = " + std::to_string(sqlcode));
    // Positive codes, which are SQL warnings, bring the dump just as negative ones do.
    if (sqlcode != 0) qdb::dump(&d->sqlca, qdb::kSqlcaSize);
}

// A dump never reads past what the caller owns, where it said how much that is.
int bounded(int width, std::size_t size) {
    // Size 0 means unknown and keeps the width: for a width of 80, size 0 gives 80, size 24 gives
    // 24 and size 200 gives 80.
    return size != 0 && size < static_cast<std::size_t>(width) ? static_cast<int>(size) : width;
}

// The size limits the dumps of types C and ';' alone. The other types take their extent from the
// type or from a length stored in the data, so the variable must really have the layout its code
// promises.
void show_value(int unit, const void* v, char type, std::size_t size) {
    const auto* b = static_cast<const char*>(v);
    switch (type) {
        case 'C': qdb::dump(v, bounded(80, size)); break;
        case 'I': {
            std::int32_t i;
            // Copied bytewise because the variable need not be aligned for an integer.
            std::memcpy(&i, v, 4);
            qdb::write_list(unit, std::to_string(i));
            break;
        }
        case 'J': {
            std::int16_t j;
            std::memcpy(&j, v, 2);
            qdb::write_list(unit, std::to_string(j));
            break;
        }
        case 'D': show_dbca(unit, static_cast<const qdb::Dbca*>(v)); break;
        // The stored length plus the two bytes of the prefix that holds it.
        case 'V': qdb::dump(v, qdb::vc_prefix(b) + 2); break;
        // The number of bytes to dump comes from the area itself, the big-endian word at offset 8.
        case 'S': qdb::dump(v, static_cast<std::int32_t>(host::load_be32(b + 8))); break;
        case ';': {
            // The dump ends with the semicolon: one found at offset 11 gives 12 bytes. Without
            // one, the caller's size or the full width decides.
            const void* semi = std::memchr(v, ';', static_cast<std::size_t>(bounded(32767, size)));
            qdb::dump(v, semi ? static_cast<int>(static_cast<const char*>(semi) - b) + 1 : bounded(32768, size));
            break;
        }
        case '@': {
            std::string line;
            // Six big-endian words, eight columns each, make one line of 48 characters.
            for (int k = 0; k < 6; ++k) {
                char h[9];
                std::snprintf(h, sizeof h, "%8X", host::load_be32(b + 4 * k));
                line += h;
            }
            qdb::write_unit(unit, line);
            break;
        }
        default: break;
    }
}

}  // namespace

namespace qdb {

int trace_level() noexcept { return areas().dbtrac.level; }
int trace_unit() noexcept { return areas().dbtrac.unit; }

bool variable_trace() noexcept { return areas().vartrace != 0; }

// The count and the list may differ in length. Entries beyond the end of the list get a blank name
// and a null address, which dbtra2 lists without a value; list items beyond nvar or beyond ten are
// dropped.
void trace_vars(char mode, std::string_view routine, int nvar, std::initializer_list<TraceVar> vars) {
    if (areas().vartrace == 0) return;
    Record& r = record();
    const int n = std::min(nvar, 10);
    if (n > 0) {
        auto it = vars.begin();
        for (int k = 0; k < n; ++k) {
            std::memset(r.names[k], ' ', 8);
            r.addr[k] = nullptr;
            r.types[k] = ' ';
            r.sizes[k] = 0;
            if (it == vars.end()) continue;
            r.addr[k] = it->var;
            put_fixed(r.names[k], 8, it->name);
            r.types[k] = it->type;
            r.sizes[k] = it->size;
            ++it;
        }
    }
    const std::string name = fixed(routine, 8);
    // The full nvar is passed on, so a call with 12 variables shows 12 in the heading while ten
    // are listed.
    dbtra2(&mode, name.data(), &nvar, r.addr, r.names[0], r.types, 1, 8, 8, 1);
}

}  // namespace qdb

extern "C" {

// Takes ten fixed triples of address, name and type, with the string lengths behind them all. The
// pointers of triples beyond nvar are not followed.
int dbtrax(const char* mode, const char* routine, const int* nvar, const void* v1, const char* n1,
           const char* t1, const void* v2, const char* n2, const char* t2, const void* v3,
           const char* n3, const char* t3, const void* v4, const char* n4, const char* t4,
           const void* v5, const char* n5, const char* t5, const void* v6, const char* n6,
           const char* t6, const void* v7, const char* n7, const char* t7, const void* v8,
           const char* n8, const char* t8, const void* v9, const char* n9, const char* t9,
           const void* v10, const char* n10, const char* t10, size_t, size_t routine_len,
           size_t n1_len, size_t, size_t n2_len, size_t, size_t n3_len, size_t, size_t n4_len,
           size_t, size_t n5_len, size_t, size_t n6_len, size_t, size_t n7_len, size_t,
           size_t n8_len, size_t, size_t n9_len, size_t, size_t n10_len, size_t) {
    if (qdb::areas().vartrace == 0) return 0;
    const void* v[] = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10};
    const char* n[] = {n1, n2, n3, n4, n5, n6, n7, n8, n9, n10};
    const char* t[] = {t1, t2, t3, t4, t5, t6, t7, t8, t9, t10};
    const size_t nl[] = {n1_len, n2_len, n3_len, n4_len, n5_len, n6_len, n7_len, n8_len, n9_len, n10_len};
    Record& r = record();
    for (int k = 0; k < std::min(*nvar, 10); ++k) {
        r.addr[k] = v[k];
        qdb::put_fixed(r.names[k], 8, std::string_view(n[k], std::min<size_t>(nl[k], 8)));
        r.types[k] = t[k][0];
        // No size comes with these arguments, and the zero also wipes what trace_vars may have
        // left in the entry.
        r.sizes[k] = 0;
    }
    const std::string name = qdb::fixed(std::string_view(routine, routine_len), 8);
    return dbtra2(mode, name.data(), nvar, r.addr, r.names[0], r.types, 1, 8, 8, 1);
}

// Calls dbtra2 directly because dbtrax and trace_vars return at once while the switch is off. The
// BEFORE block therefore shows although the trace is not on yet.
int dbtron() {
    const int zero = 0;
    dbtra2("B", "DBTRON  ", &zero, record().addr, record().names[0], record().types, 1, 8, 8, 1);
    qdb::areas().vartrace = 1;
    dbtra2("A", "DBTRON  ", &zero, record().addr, record().names[0], record().types, 1, 8, 8, 1);
    return 0;
}

int dbtrof() {
    const int zero = 0;
    dbtra2("B", "DBTROF  ", &zero, record().addr, record().names[0], record().types, 1, 8, 8, 1);
    qdb::areas().vartrace = 0;
    // The switch is already off here; the closing block still appears because dbtra2 does not look
    // at it.
    dbtra2("A", "DBTROF  ", &zero, record().addr, record().names[0], record().types, 1, 8, 8, 1);
    return 0;
}

// Writes the block without testing the switch. The names lie side by side, eight characters each
// and without separators, so argument k begins at 8 * k.
int dbtra2(const char* mode, const char* routine, const int* nvar, const void* const* addresses,
           const char* names, const char* types, size_t, size_t routine_len, size_t, size_t) {
    const int unit = qdb::trace_unit();
    qdb::write_list(unit, std::string(80, '='));
    const std::string name = qdb::fixed(std::string_view(routine, routine_len), 8);
    // Any mode other than B is shown as AFTER.
    qdb::write_unit(unit, " ENTRY NAME = \"" + name + "\" , " + (mode[0] == 'B' ? "BEFORE" : "AFTER ") +
                              " , NB OF ARGS = " + qdb::fmt_i(*nvar, 2));
    for (int k = 0; k < std::min(*nvar, 10); ++k) {
        const char type = types[k];
        qdb::write_unit(unit, "   ARG (" + qdb::fmt_i(k + 1, 2) + ")  = \"" + std::string(names + 8 * k, 8) +
                                  "\" , ADRESS = 0x" + hex8(shown_address(addresses[k])) +
                                  " , TYPE = " + qdb::fixed(type_description(type), 20));
        // Sizes are known only for the variables recorded here.
        const std::size_t size = addresses == record().addr ? record().sizes[k] : 0;
        // A null address has its line above but no value to follow it.
        if (addresses[k]) show_value(unit, addresses[k], type, size);
    }
    return 0;
}

// The level ends as -1 when dbparh answers 1, as -2 on other errors or when the value is not a
// digit, as 0 for an empty or blank value, and otherwise as the digit. The function result is 0 in
// all these cases, so the caller has to look at the level.
int dbtqry(const char* routine, int* level, size_t routine_len) {
    *level = -1;
    qdb::Varchar name(6);
    int code = 0;
    if (orc2vf(name.data(), routine, &code, name.size(), routine_len) || code < 0) return *level = -2, 0;
    qdb::Varchar value(2);
    int flag = 0, ier = 0;
    dbparh(name.data(), value.data(), &flag, &ier, name.size(), value.size());
    if (ier == 1) return 0;
    if (ier != 0) return *level = -2, 0;
    // Just the first character counts: a value of 35 gives level 3.
    const char c = value.length() > 0 ? value.text()[0] : ' ';
    if (c == ' ') *level = 0;
    else if (c >= '0' && c <= '9') *level = c - '0';
    else *level = -2;  // not a digit
    return 0;
}

// The flag becomes 1 when at least one of the three files exists in the home directory; their
// contents are not read. Without HOME it stays 0.
int orlftr(int* flag) {
    *flag = 0;
    const char* home = std::getenv("HOME");
    if (!home) return 0;
    for (const char* f : {"%s/tracelf", "%s/tracedrv", "%s/tracedri"}) {
        char path[4096];
        std::snprintf(path, sizeof path, f, home);
        struct stat st;
        if (::stat(path, &st) == 0) *flag = 1;
    }
    return 0;
}

// Keeps the level and unit in the shared areas; nothing is written here.
int oriftr(const int* level, const int* unit) {
    qdb::areas().ortilf_level = *level;
    qdb::areas().ortilf_unit = *unit;
    return 0;
}

}  // extern "C"
