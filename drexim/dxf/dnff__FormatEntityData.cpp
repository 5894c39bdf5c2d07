// The entity dispatch: the writer of the entity's kind, unless the model's release cannot hold
// it.
#include <array>
#include <cstdint>
#include <iterator>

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
constexpr bool PlainOnly(int type) {
    return type == 334 || type == 336 || type == 337;
}
// Kinds of the release condition that have no writer here.
bool R13Only(int type) {
    return (type >= 313 && type <= 316) || (type >= 318 && type <= 324);
}

// Each entity's writer is found by its type's place in a table made when compiled, rather than
// by a walk of every row: each type has one row, so the row found is the one the walk found.
constexpr int kFirstType = 300, kLastType = 700;
constexpr auto kRowOf = [] {
    std::array<std::int8_t, kLastType - kFirstType + 1> at{};
    at.fill(-1);
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const int type = kRows[i].type;
        if (type < kFirstType || type > kLastType || at[type - kFirstType] != -1)
            throw "each row's type lies in the table and has no other row";
        at[type - kFirstType] = static_cast<std::int8_t>(i);
    }
    return at;
}();
constexpr bool Takes(int type, int form) {
    return form == 0 || (form == 1 && !PlainOnly(type));
}
constexpr Writer WriterOf(int type, int form) {
    if (type < kFirstType || type > kLastType) return nullptr;
    const int row = kRowOf[type - kFirstType];
    return row >= 0 && Takes(type, form) ? kRows[row].write : nullptr;
}
// The walk over every row that the table replaces, kept for the check below.
constexpr Writer WalkedWriterOf(int type, int form) {
    Writer write = nullptr;
    for (const Row& r : kRows)
        if (r.type == type && Takes(type, form)) write = r.write;
    return write;
}
constexpr bool SameAsTheWalk() {
    for (int type = -2; type <= 1100; ++type)
        for (int form = -2; form <= 3; ++form)
            if (WriterOf(type, form) != WalkedWriterOf(type, form)) return false;
    return true;
}
static_assert(SameAsTheWalk());
}  // namespace

KXX_CODE dnff__FormatEntityData(MDA_PTR ptr) {
    int type = 0, form = 0;
    mda_ReadTypeForm(ptr, &type, &form);
    const Writer write = WriterOf(type, form);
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
