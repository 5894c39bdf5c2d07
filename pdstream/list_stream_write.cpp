// A list stream written: the record of one complex-object instance and, on request, the records
// of its components.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "pdstream/pdstream.h"
#include "pdstream/stream_writes.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"

namespace {

using namespace pdstream;

constexpr int kBadSwitch = 16450, kForeignComponent = 16455, kListLength = 20000;
constexpr std::size_t kTable = 27, kId = 8, kText = 80;

int bad_switch(int value, const char* stream, int* ier) {
    *ier = host::post_error(kBadSwitch, {std::string_view(stream, kLabelName)}, {value});
    return 1;
}

std::string padded(std::string_view s, std::size_t n) {
    std::string v(s.substr(0, std::min(s.size(), n)));
    v.resize(n, ' ');
    return v;
}

}  // namespace

extern "C" {

int dmlswr(const char* LISTSTREAM, const int* CUROUT, const int* compswitch, const char* instance, const char* COID,
           const int* n, const char* comptables, const char* COMPID, int* ier, std::size_t LISTSTREAM_len,
           std::size_t instance_len, std::size_t COID_len, std::size_t comptables_len, std::size_t COMPID_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLSWR");
    const Traced t(block);
    char stream[kLabelName], table[kTable], coid[kId];
    host::copy_out({LISTSTREAM, std::min<std::size_t>(LISTSTREAM_len, kLabelName)}, stream, kLabelName);
    host::copy_out({instance, std::min(instance_len, kTable)}, table, kTable);
    host::copy_out({COID, std::min(COID_len, kId)}, coid, kId);
    const bool components = *compswitch == 1;
    const int count = components ? std::max(*n, 0) : 0;
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    if (in > 0) {
        t.text("<IN : LISTSTREAM  >", stream, kLabelName);
        t.value("<IN : CURS CUROUT >", *CUROUT);
        t.text("<IN : CPLX INSTAN >", table, kTable);
        t.text("<IN : COID        >", coid, kId);
        if (components) {
            t.value("<IN : COMP NBR    >", *n);
            for (int k = 0; k < count; ++k) {
                t.text("<IN : CPLX COID   >", comptables + std::size_t(k) * comptables_len,
                       std::min(comptables_len, kTable));
                t.text("<IN : COMPID      >", COMPID + std::size_t(k) * COMPID_len, std::min(COMPID_len, kId));
            }
        }
    }
    *ier = 0;
    const auto fail = [&] { return t.exit(write_failed(stream, ier), ier); };
    if (*CUROUT != 1 && *CUROUT != 2) return bad_switch(*CUROUT, stream, ier), fail();
    if (*compswitch != 1 && *compswitch != 2) return bad_switch(*compswitch, stream, ier), fail();

    if (*CUROUT == 1) {
        const std::string kind = padded("DSTREAM", kLabelKind);
        if (dmlbal(stream, &kListLength, kind.data(), ier, kLabelName, kLabelKind) ||
            open_for_writing(stream, 0, ier, "DMLSWR"))
            return fail();
    } else if (open_appending(stream, false, ier, "DMLSWR")) {
        return fail();
    }

    char cplx[kId], compid[kId];
    if (dmkccd(table, cplx, compid, ier, kTable, kId, kId)) return fail();
    const int instance_kind = 1, component_kind = 2;
    const char none[256] = {};
    if (dmwadc(stream, &instance_kind, ier, cplx, coid, none, none, none, none, none, kLabelName, kId, kId, kId,
               kTable, kId, kId, 256))
        return fail();

    for (int k = 0; k < count; ++k) {
        char ctable[kTable], ccplx[kId], ccompid[kId], cid[kId];
        host::copy_out({comptables + std::size_t(k) * comptables_len, std::min(comptables_len, kTable)}, ctable,
                       kTable);
        host::copy_out({COMPID + std::size_t(k) * COMPID_len, std::min(COMPID_len, kId)}, cid, kId);
        if (dmkccd(ctable, ccplx, ccompid, ier, kTable, kId, kId)) return fail();
        if (std::memcmp(ccplx, cplx, kId) != 0) {
            *ier = host::post_error(kForeignComponent, {padded({ctable, kTable}, kText), padded({table, kTable}, kText)});
            return fail();
        }
        if (dmwadc(stream, &component_kind, ier, ccplx, coid, cid, ctable, ccompid, none, none, kLabelName, kId, kId,
                   kId, kTable, kId, kId, 256))
            return fail();
    }

    int written = 0;
    if (close_stream(stream, ier, "DMLSWR", &written) || cut_to_trailer(stream, written, ier)) return fail();
    *ier = 0;
    return t.exit(0, ier);
}

}  // extern "C"
