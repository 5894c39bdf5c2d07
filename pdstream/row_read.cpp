// The rows of a stored object read through a data stream into a dynamic area: the master row and,
// when another table is named, the object's row of that table.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/variables.h"
#include "host/dmdict/dmdict.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdsqlcor/areas.h"
#include "pdstream/pdstream.h"
#include "pdstream/stream_areas.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"
#include "pdstream/statement_run.h"
#include "host/dbdriver/dbca.h"

namespace {

using namespace pdstream;

constexpr int kNoAreaRowRead = 16263, kHeadRowRead = 16, kDescribed = 255, kEntryRowRead = 44;
constexpr int kDescribedLenRowRead = 16 + kDescribed * kEntryRowRead;  // 11236
constexpr std::size_t kQualifiedRowRead = 27, kTableRowRead = 18, kKey = 64;

using Exec = int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t);
const host::Bound<Exec> dbexc{"QDBFRONT", "DBEXC"};
using pdstream::dmlabw;
using pdstream::dmlabd;
const host::Bound<int(char*, int*, std::size_t)> dmcqdb{"PDSQLCOR", "DMCQDB"};
using pdstream::dmxdec;
using pdstream::dmxfet;
using pdstream::dmxexe;
using pdstream::dmxclo;

constexpr std::string_view kAssign = "ASSIGN ':OUTSTR' TO GLOBAL_$CUROUTSTREAM;   SELECT*FROM &$VIEWS_";

// What the front end reads through labels: host storage, since it is handed addresses.
struct WorkRowRead {
    char statement[4096];
    char cursor[512];
    unsigned char described[kDescribedLenRowRead];
    unsigned char input1[148], input2[104];
    char coid[8], compid[8];
    std::int16_t zero;
};
WorkRowRead& work_row_read() {
    static WorkRowRead* w = host::arena_new<WorkRowRead>("pdstream: no host storage for the row read");
    return *w;
}

pdsql::ErrorPair& own_pair() {
    static pdsql::ErrorPair& p = pdsql::new_error_pair();
    return p;
}

std::string rtrim(std::string_view s) { return std::string(host::rtrim(s)); }

int bad_text(int code, int* ier) {
    *ier = host::post_error(kBadName, {}, {code});
    return 1;
}

// The bytes the rows of a table take in the stream, from its description; fallback when the
// table cannot be described.
int measure(std::string_view table, std::size_t width, int base, int per_column, int fallback) {
    WorkRowRead& w = work_row_read();
    pdsql::ErrorPair scratch = own_pair();
    const auto run = [&](const std::string& text) {
        std::memset(w.cursor, ' ', sizeof w.cursor);
        std::memcpy(w.cursor, text.data(), std::min(text.size(), sizeof w.cursor));
        scratch.detail.dbcod = scratch.summary.dbcod = 0;
        dbexc(w.cursor, &scratch.summary, &scratch.detail, sizeof w.cursor);
        return scratch.detail.dbcod != 0 ? scratch.detail.dbcod : scratch.summary.dbcod;
    };
    std::string name(table.substr(0, std::min(table.size(), width)));
    name.resize(width, ' ');
    int size = fallback;
    if (run("DECLARE CDMBRDA CURSOR FOR SELECT * FROM &$VIEWS_" + name + " WHERE 1=0 ;") == 0) {
        const int len = kDescribedLenRowRead;
        std::memset(w.described, 0, sizeof w.described);
        if (dmlabw("DESCRIPTOR", "LDMBRDA", w.described, &len, &scratch, 10, 7, sizeof w.described) == 0) {
            host::store_be16(w.described + 12, kDescribed);
            std::string label = "LDMBRDA";
            label.resize(20, ' ');
            if (run("DESCRIBE CDMBRDA INTO DESCRIPTOR :" + label + ";") == 0) {
                const int n = std::clamp<int>(std::int16_t(host::load_be16(w.described + 14)), 0, kDescribed);
                size = base + kEntryRowRead * n + kEntryRowRead;
                for (int i = 0; i < n; ++i) {
                    const unsigned char* e = w.described + 16 + i * kEntryRowRead;
                    const int type = std::int16_t(host::load_be16(e)), length = host::load_be16(e + 2);
                    size += (type == 484 || type == 485) ? 12 : (type == 448 || type == 449) ? length + 2 : length;
                    size += per_column;
                }
            }
        }
    }
    run("PURGE CDMBRDA ;");
    return size;
}

// The input descriptor of n identifiers ($COID, $COID again for three, $COMPID).
void input_area(unsigned char* a, int n) {
    WorkRowRead& w = work_row_read();
    std::memset(a, 0, std::size_t(16 + n * kEntryRowRead));
    std::memcpy(a, "SQLDA   ", 8);
    host::store_be32(a + 8, std::uint32_t(16 + n * kEntryRowRead));
    host::store_be16(a + 12, std::uint16_t(n));
    host::store_be16(a + 14, std::uint16_t(n));
    for (int i = 0; i < n; ++i) {
        unsigned char* e = a + 16 + i * kEntryRowRead;
        const bool compid = n > 1 && i == n - 1;
        const char* name = compid ? "$COMPID" : "$COID";
        host::store_be16(e, 452);
        host::store_be16(e + 2, 8);
        host::store_be32(e + 4, host::a32(compid ? w.compid : w.coid));
        host::store_be32(e + 8, host::a32(&w.zero));
        host::store_be16(e + 12, std::uint16_t(std::strlen(name)));
        std::memset(e + 14, ' ', 30);
        std::memcpy(e + 14, name, std::strlen(name));
    }
}

std::string key_of(const std::string& key) { return (key + std::string(kKey, ' ')).substr(0, kKey); }

void declare(const std::string& key, const char* label) {
    const std::string k = key_of(key);
    char value[18];
    std::memset(value, ' ', sizeof value);
    std::memcpy(value, label, std::strlen(label));
    const int len = int(sizeof value);
    int err = 0;
    dclvwr("VLKQLMA", k.data(), value, &len, &err, 7, kKey);
}

// The area given back on a failure after it was allocated.
struct Area {
    int* handle;
    bool keep = false;
    ~Area() {
        if (keep || *handle == 0) return;
        int err = 0;
        detes(handle, &err);
        *handle = 0;
    }
};

}  // namespace

extern "C" {

// The caller frees the area by handle (detes); area(start) is its first byte.
int dmbrda(const unsigned char* area, const char* coid, const char* compid, const char* table_arg, int* handle,
           int* start, int* length, void* dbca, int* ier, std::size_t coid_len, std::size_t compid_len,
           std::size_t table_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMBRDA");
    const Traced t(block);
    *ier = 0;
    *start = 0;
    *handle = 0;
    *length = 0;
    int size = 20480;

    char current[kQualifiedRowRead], owner[8], name[kQualifiedRowRead], dict[8];
    int err = 0;
    if (dmcqev(current, &err, kQualifiedRowRead) || err != 0) return t.exit(bad_text(err ? err : 1, ier), ier);
    const std::string_view cur(current, kQualifiedRowRead);
    const std::size_t point = cur.find('.');
    // A current entry without a point has no table part: its owner is all of it.
    std::memset(owner, ' ', sizeof owner);
    std::memset(name, ' ', sizeof name);
    if (point == std::string_view::npos) {
        const std::string o = rtrim(cur);
        if (o.empty() || o.size() > 8) return t.exit(bad_text(2, ier), ier);
        std::memcpy(owner, o.data(), o.size());
    } else if (dbc2ex(current, owner, name, &err, kQualifiedRowRead, 8, 18) || err != 0) {
        return t.exit(bad_text(err ? err : 1, ier), ier);
    }
    int dict_len = 0;
    std::memset(dict, ' ', sizeof dict);
    std::memcpy(dict, "VELKA", 5);
    if (dmqdi1(dict, &dict_len, &err, 8) || err != 0) return t.exit(bad_text(err ? err : 1, ier), ier);
    const std::string own = rtrim({owner, 8});
    const std::string master = own == rtrim({dict, 8}) ? "PROJECT" : "PART_LIST";

    const std::string table = rtrim({table_arg, std::min(table_len, kTableRowRead)});
    // The table goes into the statement as a name.
    {
        const int n = int(kTableRowRead);
        int cls = 0, sig = 0, code = 0;
        char padded[kTableRowRead];
        std::memset(padded, ' ', kTableRowRead);
        std::memcpy(padded, table.data(), table.size());
        if (crktst(padded, &n, &cls, &sig, &code, kTableRowRead) || code != 0) return t.exit(bad_text(code ? code : 3, ier), ier);
    }
    const bool second = table != master;

    WorkRowRead& w = work_row_read();
    std::memcpy(w.coid, std::string(coid, std::min<std::size_t>(coid_len, 8)).append(8, ' ').data(), 8);
    std::memcpy(w.compid, std::string(compid, std::min<std::size_t>(compid_len, 8)).append(8, ' ').data(), 8);
    w.zero = 0;

    std::string statement = std::string(kAssign) + master + " WHERE $COID=?";
    size = measure(master, kQualifiedRowRead, 263, 6, 20480);
    if (second) {
        statement += ";SELECT*FROM &$VIEWS_" + table + " WHERE $COID=? AND $COMPID=?";
        size = measure(table, kTableRowRead, size + 125, 4, size);
    }
    statement += " ;;";
    size = (size + 42) / 16 * 16 + 16;

    const int kind = -size, one = 1;
    int index = 0;
    if (altes(host::table_anchor(), &kind, &one, &index, handle, &err) || err != 0) {
        *handle = 0;
        return t.exit((*ier = kNoAreaRowRead, 1), ier);
    }
    Area guard{handle};
    auto* block_at = host::table_at<unsigned char>(host::table_anchor(), index, std::size_t(size));
    *start = int(host::a32(block_at)) - int(host::a32(area)) + 1;

    pdsql::ErrorPair& p = *static_cast<pdsql::ErrorPair*>(dbca);
    const auto failed = [&] {
        dmbver(&p, ier);
        return t.exit(1, ier);
    };
    const int out_len = size - kHeadRowRead;
    if (dmlabw("DESCRIPTOR", ":OUTSTR", block_at + kHeadRowRead, &out_len, &p, 10, 7, std::size_t(out_len))) return failed();
    std::memset(block_at, ' ', kHeadRowRead);
    block_at[0] = '1';
    if (dmcqdb(reinterpret_cast<char*>(block_at) + 8, ier, 8)) return t.exit(1, ier);

    std::memset(w.statement, ' ', sizeof w.statement);
    std::memcpy(w.statement, statement.data(), std::min(statement.size(), sizeof w.statement));
    const int stmt_len = int(std::min(statement.size(), sizeof w.statement));
    if (dmlabw("DESCRIPTOR", ":INTERNA", w.statement, &stmt_len, &p, 10, 8, std::size_t(stmt_len))) return failed();

    // The markers of the statement: three with the second table, one for the master row alone.
    input_area(w.input1, second ? 3 : 1);
    input_area(w.input2, 2);
    const int len1 = int(sizeof w.input1), len2 = int(sizeof w.input2);
    if (dmlabw("DESCRIPTOR", "dmbrdasqlda1", w.input1, &len1, &p, 10, 12, sizeof w.input1) ||
        dmlabw("DESCRIPTOR", "dmbrdasqlda2", w.input2, &len2, &p, 10, 12, sizeof w.input2))
        return failed();
    // The front end finds a statement's input values under the name of its table, so the master
    // statement's go under the master table's name whatever table the current entry names (none,
    // when the host interface makes an environment current; the second table would share a key).
    const std::string key1 = key_of("QLMA-GS:" + own + "." + master),
                      key2 = key_of("QLMA-GS:" + own + "." + (second ? table : ""));
    declare(key1, "dmbrdasqlda1");
    declare(key2, "dmbrdasqlda2");
    // The declarations go with the labels they name: a later selection of these tables would
    // otherwise look for input values that are no longer there.
    const auto unlabel = [&] {
        dmlabd("dmbrdasqlda1", &own_pair(), 12);
        dmlabd("dmbrdasqlda2", &own_pair(), 12);
        for (const std::string& k : {key1, key2}) {
            int e = 0;
            dclvde("VLKQLMA", k.data(), &e, 7, kKey);
        }
    };

    if (dmxdec(":INTERNA", &p, 8)) return unlabel(), failed();
    if (dmxfet(":INTERNA", &p, 8) || dmxexe(":INTERNA", &p, 8)) {
        unlabel();
        dmbver(&p, ier);
        pdsql::ErrorPair scratch = own_pair();
        dmxclo(":INTERNA", &scratch, 8);
        return t.exit(1, ier);
    }
    if (dmxclo(":INTERNA", &p, 8)) return unlabel(), failed();
    unlabel();

    // The used length: up to the last record, and the closing records behind it.
    StreamArea stream(area, *start, size);
    const auto stream_failed = [&](int code) {
        *ier = host::post_error(kStreamFailed, {}, {code});
        return t.exit(1, ier);
    };
    if (int code = stream.open(); code != 0) return stream_failed(code);
    Record r;
    int used = 0, code = 0;
    while ((code = stream.next(0, r)) == kRead)
        used = int(r.bytes - (block_at + kHeadRowRead)) + 1 + r.len;
    if (code != kEnd) return stream_failed(code);
    if (int c = stream.close(); c != 0) return stream_failed(c);
    *length = std::min(used + 37, size);
    guard.keep = true;
    return t.exit(0, ier);
}

}  // extern "C"
