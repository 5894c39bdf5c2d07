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
    {306, dnff__FormatText, false},    {316, dnff__FormatMtext, true},
    {336, dnff__FormatArctext, false}, {337, dnff__FormatRtext, false},
    {309, dnff__FormatPolylineForms, false}, {325, dnff__FormatPolylineForms, false},
    {326, dnff__FormatPolylineForms, false}, {327, dnff__FormatPolylineForms, false},
    {328, dnff__FormatPolylineForms, false}, {329, dnff__FormatPolylineForms, false},
    {330, dnff__FormatPolylineForms, false}, {331, dnff__FormatPolylineForms, false},
    {332, dnff__FormatPolylineForms, false}, {333, dnff__FormatPolylineForms, false},
    {334, dnff__FormatLWPolyline, false},    {400, dnff__FormatAttributeDefinition, false},
    {312, dnff__FormatDimension, false},
    {300, dnff__FormatLine, false},    {301, dnff__FormatPoint, false},
    {302, dnff__FormatCircle, false},  {303, dnff__FormatArc, false},
    {304, dnff__FormatTrace, false},   {305, dnff__FormatSolid, false},
    {308, dnff__FormatInsert, false},  {310, dnff__Format3DLine, false},
    {311, dnff__Format3DFace, false},  {313, dnff__FormatEllipse, true},
    {318, dnff__FormatRay, true},      {319, dnff__FormatXline, true},
    {307, dnff__FormatShape, false},   {314, dnff__FormatLeader, true},
    {315, dnff__FormatMline, true},    {320, dnff__FormatSpline, true},
    {321, dnff__FormatTolerance, true}, {322, dnff__Format3DSolid, true},
    {323, dnff__FormatBody, true},     {324, dnff__FormatRegion, true},
    {335, dnff__FormatHatch, false},   {700, dnff__FormatViewPort, false},
};
// Kinds written only in their plain form.
bool PlainOnly(int type) {
    return type == 334 || type == 336 || type == 337;
}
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
        if (r.type == type && (form == 0 || (form == 1 && !PlainOnly(type)))) write = r.write;
    if ((write != nullptr || R13Only(type)) && R13Only(type) && dnff_g.version < 13) {
        mpm__SetError(0, DNFF_VERSION_13_ENTITY_FOUND, MPM_ERROR, long(ptr), long(type), long(form));
        return 0;
    }
    const bool skip_hatch = type == 335 && dnff_g.version < 14;
    if (write == nullptr && !skip_hatch && type != 600) {
        mpm__SetError(0, DNFF_INVALID_ENTRY, MPM_ERROR, long(type), long(form));
        return 0;
    }
    // The first viewport outside the blocks of a drawing shown in paper space comes after the
    // drawing's own.
    if (type == 700 && !dnff__processing_blocks)
        if (KXX_CODE rc = dnff__DefaultViewPort(); rc != 0) return rc;
    if (write != nullptr && !skip_hatch)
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
