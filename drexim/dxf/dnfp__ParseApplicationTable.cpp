#include "dxf/dnfp.h"

namespace {
KXX_CODE ReadApplicationTable(void*) {
    return 0;
}
}  // namespace

KXX_CODE dnfp__ParseApplicationTable() {
    return dnfp__ParseTable({kTblAppid, DXF_APPLICATION_TABLE_TF, DXF_APPLICATION_TABLE_DATA_TF,
                             "APPID", adStartRegappGet, adNumRegapps, adGetRegapp, ReadApplicationTable});
}
