// Reader of an arrow: the model's arrow display values, the arrow's points and modes, and its
// vector from the data block.
#include "aopr/aopr_read.h"
#include "axtx/axtx_utils.h"
#include "host/model/routines.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE aopr_Arrow(int element, void* entity) {
    AOPR_DATA data;
    if (KXX_CODE code = aopr__Fetch(element, "aopr_Arrow", &data); code != 0) return code;
    auto* record = static_cast<VLK_ARROW_2D*>(entity);
    int ier = 0;
    int unused = 0;
    if (ginrgc(&axtx_VlkModel, &unused, &record->dispmode, &record->symang, &record->symlen,
               &ier) != 0 ||
        ier != 0) {
        return mpm__SetError(0, AOPR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "ginrgc", "aopr_Arrow");
    }
    if (girnaw(&axtx_VlkModel, &element, record->xytail, record->xyhead, &record->scale,
               &record->headtype, &record->linkmode, &record->posmode, &ier) != 0 ||
        ier != 0) {
        return mpm__SetError(0, AOPR_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "girnaw", "aopr_Arrow");
    }
    aopr__Doubles(data, 0, record->vecpt, 2);
    record->vecang = data.Real(2);
    record->veclen = data.Real(3);
    return 0;
}
