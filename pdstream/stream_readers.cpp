// Reading back a data stream written by an extraction: the tables and complex objects it holds,
// the instances of a root table, and a table's descriptor and data records one after the other.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "pdstream/pdstream.h"
#include "pdstream/stream_readers.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"
#include "host/dbdriver/dbca.h"

namespace {

using namespace pdstream;
using qdb::Dbca;

using pdstream::oopen2;
using pdstream::oclos;
const host::Bound<int(const char*, const int*, int*, const int*, const char*, int*, int*, int*,
                      char*, Dbca*, std::size_t, std::size_t, std::size_t)>
    rxxxx{"QDBFRONT", "RXXXX"};

constexpr int kEndStreamReaders = 610;
constexpr std::size_t kDescMin = 83, kTableStreamReaders = 27, kIdStreamReaders = 8, kMaxObjects = 100, kDictList = 100;
constexpr std::string_view kComponent = "APPLICAT", kSelf = "LOC_SELF";

struct SwitchesStreamReaders {
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    SwitchesStreamReaders() { dmtrqe(&unit, &in, &out, &loc, &dump); }
};

bool is_desc(std::string_view r) {
    return r.size() >= kDescMin;
}
std::string_view relation(std::string_view r) {
    return r.substr(67, 8);
}
std::string_view complex_id(std::string_view r) {
    return r.substr(8, kIdStreamReaders);
}
// The front end's extraction leaves the area's eye-catcher blank, the toolkit's writers do not;
// a long field's record there says "LFDA".
bool is_sqlda(std::string_view r) {
    return r.size() >= 24 && r.substr(0, 4) == "DBDA" && (r.substr(16, 8) == "SQLDA   " || r.substr(16, 8) == "        ");
}
// Tables outside the dictionary all carry zero identifiers: their rows are told apart by name.
bool is_row_of(std::string_view r, std::string_view coid, std::string_view compid,
               std::string_view table) {
    static constexpr char kZero[2 * kIdStreamReaders] = {};
    const bool unnamed =
        std::memcmp(coid.data(), kZero, kIdStreamReaders) == 0 && std::memcmp(compid.data(), kZero, kIdStreamReaders) == 0;
    return is_desc(r) && relation(r) == kComponent && complex_id(r) == coid &&
           r.substr(59, kIdStreamReaders) == compid && (!unnamed || r.substr(32, kTableStreamReaders) == table);
}

// The row whose descriptor record DMRDSC read last: its data record is the next one to read.
// The table is kept too: tables outside the dictionary share their zero identifiers.
struct InRow {
    std::string stream, table, coid, compid;
};
InRow& in_row_now() {
    static InRow r;
    return r;
}

void close(const char* stream) {
    int ildstr = 0;
    Dbca ca{};
    oclos(stream, &ildstr, &ca, kLabelName);
}

}  // namespace

namespace pdstream {

int StreamReader::reopen(int* ier) {
    close(stream_);
    in_row_now() = {};
    const int append = 0, read = 1;
    ca_ = Dbca{};
    oopen2(stream_, &append, &read, &ca_, kLabelName);
    return ca_.dbcod != 0 ? failed(ier) : 0;
}

int StreamReader::next(bool descriptions_only, int* ier) {
    const int seq = descriptions_only ? 1 : 0, number = 0;
    int unused = 0, ix = 0, len = 0, at = 0;
    ca_ = Dbca{};
    type_ = ' ';
    rxxxx(stream_, &seq, &unused, &number, reinterpret_cast<const char*>(storage_base()), &ix, &len,
          &at, &type_, &ca_, kLabelName, 1, 1);
    if (ca_.dbcod == kEndStreamReaders) return ended_ = true, 0;
    if (ca_.dbcod != 0) return failed(ier);
    record_ = std::string_view(reinterpret_cast<const char*>(storage_base()) + ix - 1,
                               std::size_t(std::max(len, 0)));
    return 0;
}

int StreamReader::failed(int* ier) {
    front_end_error(ca_, stream_, ier, routine_, "<OUT: DBCA LOCALE >;");
    close(stream_);
    in_row_now() = {};
    return 1;
}

int StreamReader::find_row(std::string_view table, std::string_view coid, std::string_view compid,
                           bool data, int* ier) {
    InRow& mark = in_row_now();
    bool in_row = data && mark.stream == std::string_view(stream_, kLabelName) &&
                  mark.table == table && mark.coid == coid && mark.compid == compid;
    mark = {};
    for (;;) {
        if (next(!in_row, ier)) return 1;
        if (ended_) return 0;
        // A description met among the records of a row starts another row.
        if (type_ == 'A' && record_.substr(0, 4) == "DESC") {
            in_row = is_row_of(record_, coid, compid, table);
            continue;
        }
        if (!in_row) continue;
        if (data) {
            if (type_ == 'D') return 0;
        } else if (type_ == 'A') {
            if (is_sqlda(record_)) {
                mark = {std::string(stream_, kLabelName), std::string(table), std::string(coid),
                        std::string(compid)};
                return 0;
            }
            in_row = false;
        }
    }
}

}  // namespace pdstream

namespace {

// The stream's label must exist before it is read.
int label_exists(const char* stream, int* ier) {
    int length = 0, address = 0;
    char kind[kLabelKind];
    return dmlbre(stream, &length, kind, &address, ier, kLabelName, kLabelKind);
}

// Reads every description record of the stream from its start, then closes it.
template <class Each>
int each_description(StreamReader& r, Each&& each, int* ier) {
    if (r.reopen(ier)) return 1;
    for (;;) {
        if (r.next(true, ier)) return 1;
        if (r.ended()) break;
        if (is_desc(r.record()) && each(r.record())) return close(r.stream()), 1;
    }
    close(r.stream());
    return 0;
}

// Puts a name into a list of maximum slots of n bytes while the count allows it.
void keep(char* list, int maximum, int count, std::string_view value, int* complete) {
    if (count <= maximum)
        std::memcpy(list + std::size_t(count - 1) * value.size(), value.data(), value.size());
    else
        *complete = 0;
}

int fail_exit(const Traced& t, const SwitchesStreamReaders& s, int* ier) {
    if (t.level() > 0 && s.out > 0) t.value("<OUT: ERREUR **** >", *ier);
    return t.exit(1, ier);
}

// A new label of the kind holding bytes, copied from a record the stream may no longer hold.
int load_label(const char* label, std::string_view kind, const std::string& bytes, int* ier) {
    char k[kLabelKind];
    host::copy_out(kind, k, kLabelKind);
    // A row carries its count and length in the kind, as the data areas read them.
    if (kind.starts_with("DATA")) {
        host::store_be32(k + 8, 1);
        host::store_be32(k + 12, std::uint32_t(bytes.size()));
    }
    const int n = int(bytes.size());
    int length = 0, address = 0;
    if (dmlbal(label, &n, k, ier, kLabelName, kLabelKind) ||
        dmlbre(label, &length, k, &address, ier, kLabelName, kLabelKind))
        return 1;
    std::memcpy(host::ptr(host::A32(address)), bytes.data(), bytes.size());
    return 0;
}

void trace_bytes(const Traced& t, std::string_view length_label, std::string_view begin,
                 std::string_view end, const std::string& bytes) {
    t.value(length_label, int(bytes.size()));
    t.comment(begin);
    t.text("", bytes.data(), std::min<std::size_t>(bytes.size(), 1000));
    t.comment(end);
}

// The outputs of a list reader cleared: no entries yet, the list complete, `width`-byte entries
// blanked up to the maximum (its room), which is returned.
int start_list(const int* maximum, int* count, char* entries, std::size_t width, int* complete, int* ier) {
    *ier = 0;
    *count = 0;
    *complete = 1;
    const int max = std::max(*maximum, 0);
    std::memset(entries, ' ', std::size_t(max) * width);
    return max;
}

// The entries a list reader found, as its trace shows them.
void trace_list(const Traced& t, const SwitchesStreamReaders& s, std::string_view count_label, std::string_view entry_label,
                int count, int max, const char* entries, std::size_t width) {
    if (t.level() <= 0 || s.out <= 0) return;
    t.value(count_label, count);
    for (int i = 0; i < std::min(count, max); ++i) t.text(entry_label, entries + std::size_t(i) * width, width);
}

}  // namespace

extern "C" {

int dmrcmp(const char* stream, const int* maximum, int* count, char* tables, int* complete,
           int* ier, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMRCMP");
    const Traced t(b);
    const SwitchesStreamReaders s;
    const int max = start_list(maximum, count, tables, kTableStreamReaders, complete, ier);
    if (t.level() > 0 && s.in > 0) {
        t.text("<IN : DATA STREAM  >", stream, kLabelName);
        t.value("<IN : NBTAB MAX    >", *maximum);
    }
    if (label_exists(stream, ier)) return fail_exit(t, s, ier);
    StreamReader r(stream, "DMRCMP");
    std::vector<std::string> seen;
    const int rc = each_description(
        r,
        [&](std::string_view rec) {
            if (relation(rec) != kComponent) return false;
            const std::string_view table = rec.substr(32, kTableStreamReaders);
            if (std::find(seen.begin(), seen.end(), table) != seen.end()) return false;
            seen.emplace_back(table);
            keep(tables, max, ++*count, table, complete);
            return false;
        },
        ier);
    if (rc) return fail_exit(t, s, ier);
    trace_list(t, s, "<OUT: TABLE NUMBER >", "<OUT: TABLE NAME   >", *count, max, tables, kTableStreamReaders);
    return t.exit(0, ier);
}

int dmrcpl(const char* stream, const int* maximum, int* count, char* tables, int* complete,
           int* ier, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMRCPL");
    const Traced t(b);
    const SwitchesStreamReaders s;
    const int max = start_list(maximum, count, tables, kTableStreamReaders, complete, ier);
    if (t.level() > 0 && s.in > 0) {
        t.text("<IN : DATA STREAM  >", stream, kLabelName);
        t.value("<IN : NBTAB MAX    >", *maximum);
    }
    if (label_exists(stream, ier)) return fail_exit(t, s, ier);
    StreamReader r(stream, "DMRCPL");
    std::vector<std::string> ids;
    const int rc = each_description(
        r,
        [&](std::string_view rec) {
            if (relation(rec) != kSelf) return false;
            const std::string_view id = complex_id(rec);
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) return false;
            if (ids.size() < kMaxObjects)
                ids.emplace_back(id);
            else
                *complete = 0;
            return false;
        },
        ier);
    if (rc) return fail_exit(t, s, ier);
    std::vector<char> answer(kDictList * kTableStreamReaders);
    for (const std::string& id : ids) {
        int n = 0;
        if (dmksoc(id.data(), &n, answer.data(), ier, kIdStreamReaders, answer.size()))
            return fail_exit(t, s, ier);
        for (int j = 1; j <= n; ++j)
            keep(tables, max, *count + j, {answer.data() + (j - 1) * kTableStreamReaders, kTableStreamReaders}, complete);
        *count += n;
    }
    trace_list(t, s, "<OUT: TABLE NUMBER >", "<OUT: TABLE NAME   >", *count, max, tables, kTableStreamReaders);
    return t.exit(0, ier);
}

int dmrcoi(const char* stream, const char* root, const int* maximum, int* count, char* ids,
           int* complete, int* ier, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMRCOI");
    const Traced t(b);
    const SwitchesStreamReaders s;
    const int max = start_list(maximum, count, ids, kIdStreamReaders, complete, ier);
    if (t.level() > 0 && s.in > 0) {
        t.text("<IN : DATA STREAM  >", stream, kLabelName);
        t.text("<IN : TABLE MASTER >", root, kTableStreamReaders);
        t.value("<IN : NBCOID MAX   >", *maximum);
    }
    if (label_exists(stream, ier)) return fail_exit(t, s, ier);
    StreamReader r(stream, "DMRCOI");
    const std::string_view wanted(root, kTableStreamReaders);
    // The dictionary is asked once for each complex object met.
    std::vector<std::pair<std::string, bool>> roots;
    std::vector<std::string> seen;
    const int rc = each_description(
        r,
        [&](std::string_view rec) {
            if (relation(rec) != kComponent) return false;
            const std::string_view coid = complex_id(rec);
            auto it = std::find_if(roots.begin(), roots.end(),
                                   [&](const auto& e) { return e.first == coid; });
            if (it == roots.end()) {
                char found[kTableStreamReaders];
                if (dmkroo(coid.data(), found, ier, kIdStreamReaders, kTableStreamReaders)) return true;
                roots.emplace_back(std::string(coid), std::string_view(found, kTableStreamReaders) == wanted);
                it = roots.end() - 1;
            }
            if (!it->second) return false;
            const std::string_view instance = rec.substr(16, kIdStreamReaders);
            if (std::find(seen.begin(), seen.end(), instance) != seen.end()) return false;
            seen.emplace_back(instance);
            keep(ids, max, ++*count, instance, complete);
            return false;
        },
        ier);
    if (rc) return fail_exit(t, s, ier);
    trace_list(t, s, "<OUT: COID NUMBER  >", "<OUT: COID         >", *count, max, ids, kIdStreamReaders);
    return t.exit(0, ier);
}

int dmrdsc(const char* stream, const char* table, const char* sqldalabel, int* end, int* ier,
           std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMRDSC");
    const Traced t(b);
    const SwitchesStreamReaders s;
    *ier = 0;
    *end = 0;
    if (t.level() > 0 && s.in > 0) {
        t.text("<IN : DATA STREAM  >", stream, kLabelName);
        t.text("<IN : TABLE        >", table, kTableStreamReaders);
        t.text("<IN : SQLDA        >", sqldalabel, kLabelName);
    }
    if (label_exists(stream, ier)) return fail_exit(t, s, ier);
    char coid[kIdStreamReaders], compid[kIdStreamReaders];
    if (dmlqdi(table, coid, compid, ier, kTableStreamReaders, kIdStreamReaders, kIdStreamReaders)) return fail_exit(t, s, ier);
    StreamReader r(stream, "DMRDSC");
    if (r.reopen(ier) || r.find_row({table, kTableStreamReaders}, {coid, kIdStreamReaders}, {compid, kIdStreamReaders}, false, ier))
        return fail_exit(t, s, ier);
    if (!r.ended()) {
        const std::string area(r.record().substr(16));
        if (load_label(sqldalabel, "SQLDA  ", area, ier)) return fail_exit(t, s, ier);
        if (t.level() > 0 && s.loc > 0)
            trace_bytes(t, "<IN : LENGTH SQLDA  >", "<IN : BEGIN SQLDA(1:1000) ..... >",
                        "<IN : ..... END SQLDA   >", area);
    }
    *end = r.ended() ? 1 : 0;
    if (t.level() > 0 && s.out > 0) t.value("<OUT: END DATA STR >", *end);
    return t.exit(0, ier);
}

int dmrdat(const char* stream, const char* table, const char* datalabel, int* end, int* ier,
           std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMRDAT");
    const Traced t(b);
    const SwitchesStreamReaders s;
    *ier = 0;
    *end = 0;
    if (t.items()) {
        t.text("IDENT DATA STREAM", stream, kLabelName);
        t.text("IDENT TABLE", table, kTableStreamReaders);
        t.text("IDENT DATA", datalabel, kLabelName);
    }
    if (label_exists(stream, ier)) return fail_exit(t, s, ier);
    char coid[kIdStreamReaders], compid[kIdStreamReaders];
    if (dmlqdi(table, coid, compid, ier, kTableStreamReaders, kIdStreamReaders, kIdStreamReaders)) return fail_exit(t, s, ier);
    StreamReader r(stream, "DMRDAT");
    if (r.find_row({table, kTableStreamReaders}, {coid, kIdStreamReaders}, {compid, kIdStreamReaders}, true, ier))
        return fail_exit(t, s, ier);
    if (!r.ended()) {
        const std::string row(r.record());
        if (load_label(datalabel, "DATA   ", row, ier)) return fail_exit(t, s, ier);
        if (t.level() > 0 && s.loc > 0)
            trace_bytes(t, "<LOC: LENGTH DATA   >", "<LOC: BEGIN DATA(1:1000) .....  >",
                        "<LOC: ..... END DATA    >", row);
    }
    *end = r.ended() ? 1 : 0;
    if (t.level() > 0 && s.out > 0) t.value("<OUT: END DATA STR >", *end);
    return t.exit(0, ier);
}

}  // extern "C"
