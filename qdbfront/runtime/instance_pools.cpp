// Instance pools: fetched rows and stream descriptor records loaded into output pools, and the
// passage of output pools to the next command.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/runtime.h"

namespace {

using qdb::pools::kNameLen;

// The default, code 700 with no parameters, stands for success. Both loaders hand back one of
// these, and report() turns it into the caller's Dbca.
struct Outcome {
    int code = 700;
    std::vector<std::string> params;
};

// A failed service call becomes code 2070 with three parameters: the code right-aligned in four
// columns, the routine that refused and its caller. Code 775 is passed as " 775"; a code that
// needs more than four columns shows as asterisks.
Outcome called(int code, const char* routine, const char* caller) {
    return {2070, {qdb::fmt_i(code, 4), routine, std::string("CALLED BY ") + caller}};
}

// The object named by the text behind the first "." of the first 27 characters (all of them
// when there is none), blank padded to 27.
std::string object_of(std::string_view name) {
    const std::string n = qdb::fixed(name, kNameLen);
    // Only the first "." counts, so "A.B.C" gives "B.C". The name is cut to 27 characters
    // beforehand, so a "." beyond them is not seen.
    const std::size_t dot = n.find('.');
    return qdb::fixed(dot == std::string::npos ? n : n.substr(dot + 1), kNameLen);
}

// The output pool of an object: "_O" at its first blank (kept inside the 27 characters).
std::string output_pool(const std::string& object) {
    std::string p = object;
    // find() gives npos for a name without blanks, which the inner min() turns into 27 and the
    // outer one into 25. "CUSTOMER" has its first blank at 8 and becomes "CUSTOMER_O"; a name of
    // 27 characters has its last two replaced. The length stays 27 either way, as the later calls
    // with kNameLen require.
    const std::size_t at = std::min<std::size_t>(std::min(p.find(' '), p.size()), kNameLen - 2);
    p.replace(at, 2, "_O");
    return p;
}

// The output pool found or created: its number, or a failure.
bool open_pool(const std::string& pool, const char* caller, Outcome& out, int& k) {
    // Pool numbers start at 1, and 0 means that no pool has this name.
    k = qdb::pools::find_exact(pool);
    if (k != 0) return true;
    int rc = 0;
    dbswcr(pool.data(), &rc, kNameLen);
    // The assignment binds tighter than the comma: `out` is filled first, then false is returned.
    // The same form is used for the failures below.
    if (rc != 0) return out = called(rc, "DBSWCR", caller), false;
    dbswdc("OUTPUT    ", pool.data(), &rc, 10, kNameLen);
    if (rc != 0) return out = called(rc, "DBSWDC", caller), false;
    k = qdb::pools::find_exact(pool);
    return true;
}

// Lengths travel twice, by address and as trailing size arguments. A negative len reaches DBSWWR
// unchanged by address, while the size argument is held at 0, because a direct cast would turn it
// into a huge count.
bool write(const std::string& pool, std::string_view name, const char* value, int len, const char* caller,
           Outcome& out) {
    const int li = static_cast<int>(name.size());
    int rc = 0;
    dbswwr(pool.data(), name.data(), &li, value, &len, &rc, kNameLen, name.size(), static_cast<size_t>(std::max(len, 0)));
    if (rc != 0) return out = called(rc, "DBSWWR", caller), false;
    return true;
}

// The variable name: a column name, ".", the instance number.
bool variable_name(const char* column_vc, std::size_t column_len, const std::string& n, const char* caller,
                   Outcome& out, std::string& name) {
    qdb::Varchar v(62);
    int code = 0;
    orc2se(v.data(), column_vc, &code, v.size(), column_len);
    const qdb::Varchar dot(1, "."), number(8, n);
    // The second append runs only if the first returned 0, so `code` belongs to the call that
    // failed. "0 ." is a literal: the marker "0 ", then the text ".".
    if (orc2ae(v.data(), "0 .", &code, v.size(), 3) || orc2ae(v.data(), number.data(), &code, v.size(), number.size()))
        return out = called(code, "ORC2AE", caller), false;
    int len = 0;
    // On failure `len` carries the refusal code instead of a length, which is why it goes into the
    // report.
    if (dbc2rl(v.data(), &len, v.size())) return out = called(len, "DBC2RL", caller), false;
    name.assign(v.text());
    return true;
}

// Stores the instance count and writes the count variable.
bool finish(const std::string& pool, const std::string& object, int n, const std::string& ntext, const char* caller,
            Outcome& out) {
    // Both loaders come here only after their variables are written. If one of those writes fails,
    // the count keeps its old value and the next load uses the same instance number again. The
    // number is stored before the count variable is written, so a failure of that last write
    // leaves it raised.
    qdb::pools::descriptor(qdb::pools::find_exact(pool)).instances = n;
    qdb::Varchar v(62);
    int code = 0;
    orc2vf(v.data(), object.data(), &code, v.size(), object.size());
    // The count variable has the suffix ".0", which no instance uses because instances are
    // numbered from 1. After the third load its value is "3".
    if (orc2ae(v.data(), "0 .0", &code, v.size(), 4)) return out = called(code, "ORC2AE", caller), false;
    return write(pool, v.text(), ntext.data(), static_cast<int>(ntext.size()), caller, out);
}

// Instance 7 is formatted as "   7" and becomes "7". From 10000 on, four columns would give
// asterisks, so eleven are used.
std::string instance_text(int n) {
    // Written in four columns and stripped of its leading blanks.
    qdb::Varchar v(11, qdb::fmt_i(n, n > 9999 ? 11 : 4));
    int code = 0;
    dbc2ds(v.data(), "L", " ", &code, v.size(), 1, 1);
    return std::string(v.text());
}

void report(qdb::Dbca* dbca, const char* routine, const Outcome& o) {
    const char* op = "LOAD INSTANCE INTO SYMBOLIC VARIABLES";
    dberin(dbca, op, std::strlen(op));
    // Each parameter has a slot of 80 characters, cut or blank padded. One slot is reserved even
    // without parameters so that DBERD2 gets a real buffer; the count passed along is still 0.
    std::vector<char> buf(std::max<std::size_t>(o.params.size(), 1) * 80, ' ');
    for (std::size_t i = 0; i < o.params.size(); ++i) qdb::put_fixed(buf.data() + 80 * i, 80, o.params[i]);
    const int n = static_cast<int>(o.params.size());
    dberd2(dbca, routine, &o.code, &n, buf.data(), std::strlen(routine), 80);
    // Callers see success as 0, not as the internal 700.
    if (dbca->dbcod == 700) dbca->dbcod = 0;
}

Outcome load_row(const char* name, std::size_t name_len, const void* sqlda, std::string_view option) {
    const char* me = "DBSVSQ";
    if (host::rtrim(qdb::fixed(std::string_view(name, name_len), kNameLen)).empty()) return {2072, {"' '"}};
    if (option != "ALL  " && option != "SYSID" && option != "NONE ") return {2072, {std::string(option)}};
    // NONE is answered before the pools are looked at, so it succeeds even when they are not
    // initialised, but a blank name is still refused.
    if (option == "NONE ") return {};
    Outcome out;
    if (!qdb::pools::initialised()) return called(775, "DBSWCR", me);
    const std::string object = object_of(std::string_view(name, name_len)), pool = output_pool(object);
    int k = 0;
    if (!open_pool(pool, me, out, k)) return out;
    // The new instance gets the next number, 1 for a pool whose count is 0. The count itself is
    // raised only in finish().
    const int n = qdb::pools::descriptor(k).instances + 1;
    const std::string ntext = instance_text(n);
    int ncol = 0, ier = 0;
    dbsqrs(sqlda, &ncol, &ier);
    bool coid = false, compid = false;
    for (int j = 1; j <= ncol; ++j) {
        // With SYSID the scan ends as soon as both identifier columns are stored; the remaining
        // columns are not read.
        if (option == "SYSID" && coid && compid) break;
        int type = 0, len = 0, data = 0, ind = 0;
        char colname[32];
        dbsqrf(sqlda, &j, sqlda, &type, &len, &data, &ind, colname, &ier, sizeof colname);
        if (ier != 0) return called(ier, "DBSQRF", me);
        if (option == "SYSID") {
            int a1 = 0, a2 = 0;
            dbc2co(colname, "0 $COID", &a1, sizeof colname, 7);
            dbc2co(colname, "0 $COMPID", &a2, sizeof colname, 9);
            // DBC2CO gives 0 for equal texts and a negative value for a refusal. The smaller
            // result is therefore a refusal code: -1 and 0 report -1.
            if (a1 < 0 || a2 < 0) return called(std::min(a1, a2), "DBC2CO", me);
            if (a1 == 0) coid = true;
            else if (a2 == 0) compid = true;
            else continue;
        }
        std::string var;
        if (!variable_name(colname, sizeof colname, ntext, me, out, var)) return out;
        // `data` is a byte offset from the start of the SQLDA, not an address.
        const char* value = static_cast<const char*>(sqlda) + data;
        if (!write(pool, var, value, len, me, out)) return out;
    }
    if (!finish(pool, object, n, ntext, me, out)) return out;
    return {};
}

Outcome load_record(const char* record, std::size_t record_len) {
    const char* me = "DBSVDS";
    // Padding or cutting to 83 characters makes the fixed positions below valid for a short record
    // too; without it substr(32, 27) would throw on one of fewer than 32 characters.
    const std::string r = qdb::fixed(std::string_view(record, record_len), 83);
    const std::string qualified = r.substr(32, 27);
    if (host::rtrim(qualified).empty()) return {2072, {"' '"}};
    Outcome out;
    if (!qdb::pools::initialised()) return called(775, "DBSWCR", me);
    const std::string object = object_of(qualified), pool = output_pool(object);
    int k = 0;
    if (!open_pool(pool, me, out, k)) return out;
    const int n = qdb::pools::descriptor(k).instances + 1;
    const std::string ntext = instance_text(n);
    // The two identifiers are 8 bytes each, at offsets 16 and 24, directly before the name at 32.
    // They are written with explicit lengths, as nothing ends them in the record.
    if (!write(pool, "$COID." + ntext, r.data() + 16, 8, me, out)) return out;
    if (!write(pool, "$COMPID." + ntext, r.data() + 24, 8, me, out)) return out;
    if (!finish(pool, object, n, ntext, me, out)) return out;
    return {};
}

}  // namespace

extern "C" {

// The result is always 0; the outcome is found in dbca. The option is brought to five characters
// first, so "ALL" matches "ALL  ".
int dbsvsq(const char* name, const void* sqlda, const char* option, qdb::Dbca* dbca, size_t name_len,
           size_t option_len) {
    report(dbca, "DBSVSQ", load_row(name, name_len, sqlda, qdb::fixed(std::string_view(option, option_len), 5)));
    return 0;
}

int dbsvds(const char* record, qdb::Dbca* dbca, size_t record_len) {
    report(dbca, "DBSVDS", load_record(record, record_len));
    return 0;
}

int dbsvoi(int* rc) {
    if (!qdb::pools::initialised()) return *rc = 775, 0;
    // Input pools go first. If the output pools were converted before, this loop would drop them
    // as well. The index stays put after a drop, as the loop counts on the next descriptor moving
    // into the freed number and on the count falling.
    for (int i = 1; i <= qdb::pools::registry().count;) {
        const qdb::pools::Descriptor& d = qdb::pools::descriptor(i);
        if (std::memcmp(d.type, "INPU", 4) != 0) {
            ++i;
            continue;
        }
        // The name is copied because `d` refers into the registry that the drop changes.
        const std::string name(d.name, kNameLen);
        dbswdr(name.data(), rc, kNameLen);
        // A failed drop ends the passage: the pools dropped so far stay dropped and no output pool
        // has been converted yet.
        if (*rc != 0) return 0;
    }
    for (int i = 1; i <= qdb::pools::registry().count; ++i) {
        qdb::pools::Descriptor& d = qdb::pools::descriptor(i);
        if (std::memcmp(d.type, "OUTP", 4) != 0) continue;
        std::memcpy(d.type, "INPU", 4);
        std::string name(d.name, kNameLen);
        const std::size_t at = name.find("_O ");
        if (at == std::string::npos) continue;
        // "CUSTOMER_O" becomes "CUSTOMER_I", and whatever follows the suffix is blanked.
        name.replace(at, 2, "_I");
        std::fill(name.begin() + static_cast<std::ptrdiff_t>(at) + 2, name.end(), ' ');
        std::memcpy(d.name, name.data(), kNameLen);
        // The former name must no longer answer from the cache.
        qdb::pools::Cache& c = qdb::pools::cache();
        for (int s = 0; s < 10; ++s)
            if (c.numbers[s] == i) {
                // Pools are numbered from 1, so 0 marks the slot as free.
                c.numbers[s] = 0;
                std::memset(c.names[s], ' ', kNameLen);
            }
    }
    *rc = 0;
    return 0;
}

}  // extern "C"
