// Labels, through which statements reach the caller's areas, and the wrappers of the command
// streams of the data-management command language.
#include <cstring>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"

namespace pdsql {

namespace {

constexpr int kTraceClass = host::dmtrace::kClass;
constexpr int kTraceDetail = 5;
constexpr int kLabelLen = 18;
constexpr int kStreamLen = 19;

// Layer numbers that leave the label as asked: done, 800, and the replaced (845) or absent (840)
// label.
bool label_done(int code, int also) { return code == 0 || code == 800 || code == also; }

int label_end(const host::dmtrace::Block& t, int code, int also) {
    if (label_done(code, also)) {
        if (t.level > 0) dmtfok();
        return 0;
    }
    if (t.level > 0) dmtfini(&code);
    return 1;
}

int stream_call(const host::Bound<Stream>& layer, const char* stream, void* dbca, std::size_t stream_len,
                bool execute = false) {
    static char name[kStreamLen];
    host::copy_out(std::string_view(stream, std::min<std::size_t>(stream_len, 8)), name, sizeof name);
    ErrorPair& p = pair(dbca);
    if (execute && areas().dmcxec != 0) {
        recursive_call("DMXEXE", "COMMAND   =", name, sizeof name);
        dberab();
    }
    layer(name, &p.summary, &p.detail, sizeof name);
    const int code = p.summary.dbcod;
    if (code != 0 && code != 30) {
        std::memcpy(p.detail.dbcaid, "DBCA", 4);
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dmlabw(const char*, const char* name, void* area, const int* length, void* dbca, std::size_t,
           std::size_t name_len, std::size_t) {
    static host::dmtrace::Block trace = host::dmtrace::block("DMLABW");
    static char label[kLabelLen];
    const int cls = kTraceClass;
    dmtqry(&cls, &trace);
    if (trace.level > 0) dmtdebu();
    host::copy_out(std::string_view(name, name_len), label, sizeof label);
    if (trace.level >= kTraceDetail) {
        const int n = kLabelLen;
        dmtwch(&n, label, "Label name  ", sizeof label, 12);
        dmtwi4(length, "Label length", 12);
    }
    qdb::Dbca& detail = pair(dbca).detail;
    dblabw(label, area, length, &detail, sizeof label);
    const int code = detail.dbcod;
    if (trace.level >= kTraceDetail) dmtwi4(&code, "dblabw rc", 9);
    return label_end(trace, code, 845);
}

int dmlabd(const char* name, void*, std::size_t name_len) {
    static host::dmtrace::Block trace = host::dmtrace::block("DMLABD");
    static char label[kLabelLen];
    host::copy_out(std::string_view(name, name_len), label, sizeof label);
    const int cls = kTraceClass;
    dmtqry(&cls, &trace);
    if (trace.level > 0) dmtdebu();
    if (trace.level >= kTraceDetail) {
        const int n = kLabelLen;
        dmtwch(&n, label, "Label name", sizeof label, 10);
    }
    qdb::Dbca& detail = areas().dmcer1.detail;
    dblabd(label, &detail, sizeof label);
    const int code = detail.dbcod;
    if (trace.level >= kTraceDetail) dmtwi4(&code, "dblabd rc", 9);
    return label_end(trace, code, 840);
}

int dmxdec(const char* stream, void* dbca, std::size_t n) { return stream_call(dbxdec, stream, dbca, n); }
int dmxfet(const char* stream, void* dbca, std::size_t n) { return stream_call(dbxfet, stream, dbca, n); }
int dmxeye(const char* stream, void* dbca, std::size_t n) { return stream_call(dbxeye, stream, dbca, n); }
int dmxexe(const char* stream, void* dbca, std::size_t n) { return stream_call(dbxexe, stream, dbca, n, true); }
int dmxclo(const char* stream, void* dbca, std::size_t n) { return stream_call(dbxclo, stream, dbca, n); }

}  // extern "C"
