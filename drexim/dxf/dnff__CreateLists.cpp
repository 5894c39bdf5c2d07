// Sorts one entity of the model into the writer's lists.
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnff__CreateLists(MDA_PTR ptr) {
    int type = 16000, form = 16000;
    if (ptr != 0) mda_ReadTypeForm(ptr, &type, &form);
    int list = -1;
    if ((type >= 800 && type <= 804) || type == 899)
        list = DNFF_OBJECTS;
    else if (type == 200)
        list = DNFF_BLOCKS;
    else if (type == 308)
        list = DNFF_INSERTS;
    else if (type == 100)
        list = DNFF_TABLES;
    else if (type == 1) {
        if (dnff__HeaderCount++ >= 1) return mpm__SetError(0, DNFF_TOO_MANY_HEADERS, MPM_ERROR);
        // A model restored from its saved file has the entity without the user record naming it.
        if (dnff_g.header_ptr == 0) dnff_g.header_ptr = ptr;
        return 0;
    } else if ((type >= 300 && type <= 399) || type == 700 || type == 10002) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) return rc;
        if (!dnff__InBlock(dxfi__Entity(e)->dxfhdr)) list = DNFF_DRAWABLE;
        if (mda_UnlockEntity(0, ptr) != 0)
            return mpm__SetError(0, 6, MPM_ERROR, "dnff__CreateLists", __LINE__);
    }
    if (list < 0) return 0;
    if (mda_AddToEntityList(dnff__EntityList, list, ptr) != 0)
        return mpm__SetError(0, DNFF_ADD_ERROR, MPM_ERROR, long(ptr), long(type), long(form));
    return 0;
}
