// The rows of one table read back from a data stream through a filter on named attributes, gathered
// back to back in a data label beside the table's descriptor.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"
#include "host/dbdriver/dbca.h"

namespace {

using namespace pdstream;
using qdb::Dbca;

using pdstream::oclos;

constexpr std::size_t kTableStreamReading = 27, kIdStreamReading = 8, kAttr = 30, kValueStreamReading = 512;
constexpr int kMaxAttributes = 256, kNoDescriptorStreamReading = 16454;
const char kRowLabel[] = "$$$TLKQLM1$$$      ";
static_assert(sizeof kRowLabel == kLabelName + 1);

struct Found {
    int length = 0;
    unsigned char* at = nullptr;
};
int look_up_stream_reading(const char* name, Found& f, int* ier) {
    int address = 0;
    char kind[kLabelKind];
    if (dmlbre(name, &f.length, kind, &address, ier, kLabelName, kLabelKind)) return 1;
    f.at = static_cast<unsigned char*>(host::ptr(host::A32(address)));
    return 0;
}

// Whether every named attribute of the row just read has the caller's value.
int matches(const char* sqldalabel, int n, const char* names, const char* wanted, bool& match,
            int* ier) {
    match = true;
    if (n == 0) return 0;
    std::vector<char> values(std::size_t(n) * kValueStreamReading, ' ');
    const std::size_t m = std::size_t(n);
    std::vector<int> max(m, int(kValueStreamReading)), lengths(m), indicators(m), types(m);
    const int row = 1;
    if (dmdatx(kRowLabel, sqldalabel, &row, &n, names, max.data(), values.data(), lengths.data(),
               indicators.data(), types.data(), ier, kLabelName, kLabelName, kAttr, kValueStreamReading))
        return 1;
    for (int i = 0; i < n && match; ++i) {
        // The caller's value is taken whole: compared over the row's length only, a longer value
        // (or any value, against a blank one) would match.
        int e = 0, result = 0;
        const int len = lengths[std::size_t(i)], whole = int(kValueStreamReading);
        crcomp(values.data() + std::size_t(i) * kValueStreamReading, &len, wanted + std::size_t(i) * kValueStreamReading,
               &whole, &e, &result, kValueStreamReading, kValueStreamReading);
        if (e != 0 && e != 1) return *ier = e, 1;
        match = e == 0 && result == 0;
    }
    return 0;
}

// Puts the row just read in place count + 1 of the data label, the label re-sized to hold it.
int append(const char* datalabel, const Found& row, int count, int* ier) {
    char kind[kLabelKind];
    std::memset(kind, ' ', sizeof kind);
    std::memcpy(kind, "DATA", 4);
    host::store_be32(kind + 8, std::uint32_t(count + 1));
    host::store_be32(kind + 12, std::uint32_t(row.length));
    const int size = row.length * (count + 1);
    Found data;
    if (dmlbal(datalabel, &size, kind, ier, kLabelName, kLabelKind) ||
        look_up_stream_reading(datalabel, data, ier))
        return 1;
    std::memcpy(data.at + std::size_t(row.length) * std::size_t(count), row.at,
                std::size_t(row.length));
    return 0;
}

// Both forms; without a trace (t null) the table is not looked up in the dictionary.
int read_rows(const Traced* t, const char* stream, const char* table, const char* sqldalabel,
              const char* datalabel, const int* n, const char* names, const char* values,
              int* count, int* ier) {
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    const bool tracing = t != nullptr && t->level() > 0;
    *ier = 0;
    *count = 0;
    if (tracing && in > 0) {
        t->text("<IN : DATA STREAM  >", stream, kLabelName);
        t->text("<IN : TABLE        >", table, kTableStreamReading);
        t->text("<IN : SQLDA        >", sqldalabel, kLabelName);
        t->text("<IN : DATA         >", datalabel, kLabelName);
        t->value("<IN : NBR ATTR     >", *n);
        for (int i = 0; i < std::clamp(*n, 0, kMaxAttributes); ++i) {
            t->text("<IN : IDT ATTR     >", names + std::size_t(i) * kAttr, kAttr);
            t->text("<IN : VAL ATTR     >", values + std::size_t(i) * kValueStreamReading, kValueStreamReading);
        }
    }
    const auto fail = [&] {
        int ildstr = 0;
        Dbca ca{};
        oclos(stream, &ildstr, &ca, kLabelName);
        if (tracing && out > 0) t->value("<OUT: ERREUR **** >", *ier);
        return 1;
    };
    // The work arrays hold 256 attributes.
    if (*n < 0 || *n > kMaxAttributes) return fail_named(kTooManyAsked, table, ier), fail();

    char coid[kIdStreamReading], compid[kIdStreamReading];
    std::memset(coid, 0, kIdStreamReading);
    std::memset(compid, 0, kIdStreamReading);
    if (t != nullptr && dmkccd(table, coid, compid, ier, kTableStreamReading, kIdStreamReading, kIdStreamReading)) return fail();
    if (dmlwdi(table, coid, compid, ier, kTableStreamReading, kIdStreamReading, kIdStreamReading)) return fail();

    Found data;
    if (look_up_stream_reading(datalabel, data, ier)) {
        if (*ier != kNoLabel) return fail_named(kLabelTaken, datalabel, ier), fail();
        guerjo();  // absent: the first match creates it
        *ier = 0;
    }
    int end = 0;
    if (dmrdsc(stream, table, sqldalabel, &end, ier, kLabelName, kTableStreamReading, kLabelName)) return fail();
    if (end != 0) {
        *ier = host::post_error(
            kNoDescriptorStreamReading, {std::string_view(table, kTableStreamReading), std::string_view(stream, kLabelName)});
        return fail();
    }
    for (;;) {
        if (dmrdat(stream, table, kRowLabel, &end, ier, kLabelName, kTableStreamReading, kLabelName))
            return fail();
        if (end != 0) break;
        Found row;
        bool match = false;
        if (look_up_stream_reading(kRowLabel, row, ier) || matches(sqldalabel, *n, names, values, match, ier))
            return fail();
        if (!match) continue;
        if (append(datalabel, row, *count, ier)) return fail();
        ++*count;
    }
    int ildstr = 0;
    Dbca ca{};
    oclos(stream, &ildstr, &ca, kLabelName);
    if (ca.dbcod != 0)
        return front_end_error(ca, stream, ier, t ? "DMDSRE" : "DMDSRB", "<OUT: DBCA LOCALE >;"),
               fail();
    // A table with no data record never made the row label.
    if (find_label(kRowLabel) != 0 && dmlbde(kRowLabel, ier, kLabelName)) return fail();
    if (tracing && out > 0) t->value("<OUT: DATA NUMBER  >", *count);
    return 0;
}

}  // namespace

extern "C" {

int dmdsre(const char* stream, const char* table, const char* sqldalabel, const char* datalabel,
           const int* n, const char* names, const char* values, int* count, int* ier, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMDSRE");
    const Traced t(b);
    const int r = read_rows(&t, stream, table, sqldalabel, datalabel, n, names, values, count, ier);
    return t.exit(r, ier);
}

int dmdsrb(const char* stream, const char* table, const char* sqldalabel, const char* datalabel,
           const int* n, const char* names, const char* values, int* count, int* ier, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    return read_rows(nullptr, stream, table, sqldalabel, datalabel, n, names, values, count, ier);
}

}  // extern "C"
