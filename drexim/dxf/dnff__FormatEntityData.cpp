// The entity dispatch: the writer of the entity's kind, unless the model's release cannot hold
// it.
#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {
using Writer = KXX_CODE (*)(MDA_PTR);
struct Row {
    int type;
    Writer write;
    bool r13;  // only from file version 13 on
};
constexpr Row kRows[] = {
    {300, dnff__FormatLine, false},    {301, dnff__FormatPoint, false},
    {302, dnff__FormatCircle, false},  {303, dnff__FormatArc, false},
    {304, dnff__FormatTrace, false},   {305, dnff__FormatSolid, false},
    {308, dnff__FormatInsert, false},  {310, dnff__Format3DLine, false},
    {311, dnff__Format3DFace, false},  {313, dnff__FormatEllipse, true},
    {318, dnff__FormatRay, true},      {319, dnff__FormatXline, true},
};
// Kinds of the release condition that have no writer here.
bool R13Only(int type) {
    return (type >= 313 && type <= 316) || (type >= 318 && type <= 324);
}
}  // namespace

KXX_CODE dnff__FormatEntityData(MDA_PTR ptr) {
    int type = 0, form = 0;
    mda_ReadTypeForm(ptr, &type, &form);
    Writer write = nullptr;
    for (const Row& r : kRows)
        if (r.type == type && (form == 0 || form == 1)) write = r.write;
    if ((write != nullptr || R13Only(type)) && R13Only(type) && dnff_g.version < 13) {
        mpm__SetError(0, DNFF_VERSION_13_ENTITY_FOUND, MPM_ERROR, long(ptr), long(type), long(form));
        return 0;
    }
    const bool skip_hatch = type == 335 && dnff_g.version < 14;
    if (write == nullptr && !skip_hatch && type != 600) {
        mpm__SetError(0, DNFF_INVALID_ENTRY, MPM_ERROR, long(type), long(form));
        return 0;
    }
    if (write != nullptr)
        if (KXX_CODE rc = write(ptr); rc != 0) return rc;
    if (dnff__Link != nullptr) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) return rc;
        dnff__Link(ptr, e);
        if (mda_UnlockEntity(0, ptr) != 0)
            return mpm__SetError(0, 6, MPM_ERROR, "dnff__FormatEntityData", __LINE__);
    }
    return 0;
}
