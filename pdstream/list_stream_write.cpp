// A list stream written: the record of one complex-object instance and, on request, the records
// of its components.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "pdstream/command_texts.h"
#include "pdstream/pdstream.h"
#include "pdstream/stream_writes.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"

namespace {

using namespace pdstream;

constexpr int kBadSwitch = 16450, kForeignComponent = 16455, kListLength = 20000;
constexpr std::size_t kTableListStreamWrite = 27, kIdListStreamWrite = 8, kTextListStreamWrite = 80;

int bad_switch(int value, const char* stream, int* ier) {
    *ier = host::post_error(kBadSwitch, {std::string_view(stream, kLabelName)}, {value});
    return 1;
}

}  // namespace

extern "C" {

int dmlswr(const char* LISTSTREAM, const int* CUROUT, const int* compswitch, const char* instance, const char* COID,
           const int* n, const char* comptables, const char* COMPID, int* ier, std::size_t LISTSTREAM_len,
           std::size_t instance_len, std::size_t COID_len, std::size_t comptables_len, std::size_t COMPID_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLSWR");
    const Traced t(block);
    char stream[kLabelName], table[kTableListStreamWrite], coid[kIdListStreamWrite];
    host::copy_out({LISTSTREAM, std::min<std::size_t>(LISTSTREAM_len, kLabelName)}, stream, kLabelName);
    host::copy_out({instance, std::min(instance_len, kTableListStreamWrite)}, table, kTableListStreamWrite);
    host::copy_out({COID, std::min(COID_len, kIdListStreamWrite)}, coid, kIdListStreamWrite);
    const bool components = *compswitch == 1;
    const int count = components ? std::max(*n, 0) : 0;
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    if (in > 0) {
        t.text("<IN : LISTSTREAM  >", stream, kLabelName);
        t.value("<IN : CURS CUROUT >", *CUROUT);
        t.text("<IN : CPLX INSTAN >", table, kTableListStreamWrite);
        t.text("<IN : COID        >", coid, kIdListStreamWrite);
        if (components) {
            t.value("<IN : COMP NBR    >", *n);
            for (int k = 0; k < count; ++k) {
                t.text("<IN : CPLX COID   >", comptables + std::size_t(k) * comptables_len,
                       std::min(comptables_len, kTableListStreamWrite));
                t.text("<IN : COMPID      >", COMPID + std::size_t(k) * COMPID_len, std::min(COMPID_len, kIdListStreamWrite));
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

    char cplx[kIdListStreamWrite], compid[kIdListStreamWrite];
    if (dmkccd(table, cplx, compid, ier, kTableListStreamWrite, kIdListStreamWrite, kIdListStreamWrite)) return fail();
    const int instance_kind = 1, component_kind = 2;
    const char none[256] = {};
    if (dmwadc(stream, &instance_kind, ier, cplx, coid, none, none, none, none, none, kLabelName, kIdListStreamWrite, kIdListStreamWrite, kIdListStreamWrite,
               kTableListStreamWrite, kIdListStreamWrite, kIdListStreamWrite, 256))
        return fail();

    for (int k = 0; k < count; ++k) {
        char ctable[kTableListStreamWrite], ccplx[kIdListStreamWrite], ccompid[kIdListStreamWrite], cid[kIdListStreamWrite];
        host::copy_out({comptables + std::size_t(k) * comptables_len, std::min(comptables_len, kTableListStreamWrite)}, ctable,
                       kTableListStreamWrite);
        host::copy_out({COMPID + std::size_t(k) * COMPID_len, std::min(COMPID_len, kIdListStreamWrite)}, cid, kIdListStreamWrite);
        if (dmkccd(ctable, ccplx, ccompid, ier, kTableListStreamWrite, kIdListStreamWrite, kIdListStreamWrite)) return fail();
        if (std::memcmp(ccplx, cplx, kIdListStreamWrite) != 0) {
            *ier = host::post_error(kForeignComponent, {padded({ctable, kTableListStreamWrite}, kTextListStreamWrite), padded({table, kTableListStreamWrite}, kTextListStreamWrite)});
            return fail();
        }
        if (dmwadc(stream, &component_kind, ier, ccplx, coid, cid, ctable, ccompid, none, none, kLabelName, kIdListStreamWrite, kIdListStreamWrite,
                   kIdListStreamWrite, kTableListStreamWrite, kIdListStreamWrite, kIdListStreamWrite, 256))
            return fail();
    }

    int written = 0;
    if (close_stream(stream, ier, "DMLSWR", &written) || cut_to_trailer(stream, written, ier)) return fail();
    *ier = 0;
    return t.exit(0, ier);
}

}  // extern "C"
