// Extended data into a new kit data stream: per application its 1001 group with the
// application entry's handle, then its groups.
#include <cstddef>
#include <cstring>

#include "dxf/dnff.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

namespace {
// Stands in for an application the model does not have; 0 when the model has no application
// entries.
MDA_PTR FirstApplication() {
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (lists == nullptr || lists->counts[DXF_APPLICATION_TABLE_DATA_TFI] <= 0) return 0;
    return lists->heads[DXF_APPLICATION_TABLE_DATA_TFI];
}
}  // namespace

// The stream stays null when there is no extended data. Once created it is left in *stream even
// when a group fails, so the caller has it to deal with whatever the result.
KXX_CODE dnff__FormatExtEntData(const DXF_XED* xed, AdBlob* stream) {
    *stream = nullptr;
    if (xed == nullptr || xed->napps == 0 || xed->appxdata == nullptr) return 0;
    *stream = adCreateBlobEx(4096);
    dnfp__CheckKit();
    AdBlobCursor w = adStartBlobWrite(*stream);
    dnfp__CheckKit();
    // One shared record serves every group. It is emptied before each one, so a value from the
    // last group cannot show up in the next.
    AdXdata& x = *dnff_g.xdata;
    KXX_CODE rc = 0;
    for (MDA_COUNT a = 0; a < xed->napps && rc == 0; ++a) {
        const DXF_APPXDATA& app = xed->appxdata[a];
        MDA_PTR entry = 0;
        rc = dnff__FindExact(DXF_APPLICATION_TABLE_DATA_TFI,
                             offsetof(dxf_application_table_data, entry_name), app.appid, &entry);
        if (rc != 0) break;
        // An unknown name is reported but does not end the work: its groups are kept under the
        // model's first application.
        if (entry == 0) {
            mpm__IssueError(0, DNFF_NAME_NOT_FOUND, MPM_ERROR, "Application", app.appid);
            entry = FirstApplication();
        }
        AdHandle h;
        if ((rc = dnff__GetObjhandleFromPtr(entry, &h)) != 0) break;
        x = AdXdata{};
        x.code = 1001;
        // Handles travel in the record's integer field, here and for groups 1001, 1003 and 1005
        // below.
        x.i = std::int64_t(h.value());
        adWriteExtendeddata(w, &x);
        dnfp__CheckKit();
        for (MDA_COUNT g = 0; g < app.ngroups && rc == 0; ++g) {
            const DXF_XDATA& d = app.xdata[g];
            x = AdXdata{};
            x.code = static_cast<std::int16_t>(d.gc);
            switch (d.gc) {
                case 1000:
                case 1004:
                    if (d.gc_data.tval != nullptr) x.s = d.gc_data.tval;
                    break;
                case 1001:
                case 1003:
                case 1005:
                    // When the handle cannot be had, rc keeps this group from being written and
                    // ends both loops; the stream is still closed below.
                    rc = dnff__GetObjhandleFromPtr(d.gc_data.pval, &h);
                    x.i = std::int64_t(h.value());
                    break;
                case 1002:
                    // Only the first character counts, stored as its character code: "}" gives 125
                    // in ASCII. A null string is taken as an opening brace.
                    x.i = d.gc_data.tval != nullptr ? d.gc_data.tval[0] : '{';
                    break;
                case 1010:
                case 1011:
                case 1012:
                case 1013:
                    x.p = dnfp__Point(d.gc_data.pnt);
                    break;
                case 1040:
                case 1041:
                case 1042:
                    // A single real uses the x of the record's point.
                    x.p.x = d.gc_data.fval;
                    break;
                case 1070:
                    x.i = static_cast<std::int16_t>(d.gc_data.ival);
                    break;
                case 1071:
                    x.i = d.gc_data.lval;
                    break;
                // A group of any other code is still written, with its code and no value.
                default:
                    break;
            }
            if (rc == 0) {
                adWriteExtendeddata(w, &x);
                dnfp__CheckKit();
            }
        }
    }
    adEndBlobWrite(w);
    dnfp__CheckKit();
    return rc;
}
