#include "dxf/dnff.h"

namespace {
KXX_CODE Fill(const void*, AdTableRec*) {
    return 0;
}
void Store(const void*, AdTableRec* rec) {
    AdTableRec scratch;
    if (adSeekRegapp(dnff_g.dwg, &rec->handle, &scratch)) {
        adReplaceRegapp(dnff_g.dwg, rec);
    } else {
        adErrorClear();
        adAddRegapp(dnff_g.dwg, rec);
    }
    dnfp__CheckKit();
}
}  // namespace

KXX_CODE dnff__FormatApplicationTable(MDA_PTR table) {
    return dnff__FormatTable(table, {adSetDefaultRegapp, Fill, Store, false});
}
