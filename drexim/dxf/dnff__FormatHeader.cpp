// The model's header entity into the new drawing's header variables: release string and handle
// switch of the target release, code page, the variables copied straight, and the current
// entries found among the entries written.
#include <cctype>
#include <cstddef>
#include <cstring>

#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Finds the first property of the given type. Null, for an unknown variable or one without such a
// property, makes the setters below do nothing, so a variable the drawing lacks is skipped without
// an error.
AdProp* First(AdProps* v, AdProp::Type type) {
    if (v == nullptr) return nullptr;
    for (AdProp& p : v->items)
        if (p.type == type) return &p;
    return nullptr;
}

void SetName(const char* variable, const char* name) {
    if (AdProp* p = First(dnff_g.header->var(variable), AdProp::Text)) p->s = name;
}

// The value is cut to 16 bits before it is stored.
void SetInt(const char* variable, std::int64_t value) {
    if (AdProp* p = First(dnff_g.header->var(variable), AdProp::Int)) p->i = std::int16_t(value);
}

// Copies one field of the model's header, found by its byte offset from base. Apart from dates,
// the field is copied only when the variable's first property already has the matching type;
// otherwise the variable keeps what it had.
void CopyField(const DNFP_HEADER_FIELD& f, const char* base) {
    AdProps* v = dnff_g.header->var(f.variable);
    if (v == nullptr || v->items.empty()) return;
    const void* at = base + f.offset;
    AdProp& p = v->items.front();
    switch (f.kind) {
        case DNFP_HEADER_FIELD::Int:
            if (p.type == AdProp::Int) p.i = std::int16_t(*static_cast<const std::int32_t*>(at));
            break;
        case DNFP_HEADER_FIELD::Real:
            if (p.type == AdProp::Real) p.p.x = *static_cast<const double*>(at);
            break;
        case DNFP_HEADER_FIELD::Pt2:
        case DNFP_HEADER_FIELD::Pt3:
            if (p.type == AdProp::Point) {
                const auto* d = static_cast<const double*>(at);
                p.p.x = d[0];
                p.p.y = d[1];
                // A Pt2 field has only two doubles, so reading d[2] would take the bytes of
                // whatever follows it.
                p.p.z = f.kind == DNFP_HEADER_FIELD::Pt3 ? d[2] : 0.0;
            }
            break;
        case DNFP_HEADER_FIELD::Date: {
            const auto* d = static_cast<const std::int32_t*>(at);
            // A date is a pair of integers. The old properties are dropped whatever their type,
            // and the pair goes in as groups 40 and 41.
            v->clear();
            v->add(40, AdProp::Int).i = d[0];
            v->add(41, AdProp::Int).i = d[1];
            break;
        }
        case DNFP_HEADER_FIELD::Text:
            if (p.type == AdProp::Text) p.s = static_cast<const char*>(at);
            break;
    }
}

// One current entry looked up by name. name and ptr are byte offsets into dxf_header; model
// searches the model, kit searches the drawing, and dflt is the name tried last.
struct ByName {
    const char* variable;
    std::size_t name, ptr;
    KXX_CODE (*model)(const char*, MDA_PTR*);
    int (*kit)(AdDrawing, const char*, AdHandle*);
    const char* dflt;
    const char* message;
};
int KitMlineStyle(AdDrawing, const char* name, AdHandle* h) {
    return dnff__FindKitMlineStyle(name, h);
}
KXX_CODE ModelMlineStyle(const char* name, MDA_PTR* found) {
    return dnff__FindModelMlineStyle(name, found);
}
#define HDR(f) offsetof(dxf_header, f)
const ByName kByName[] = {
    {"$CMLSTYLE", HDR(cmlstyle), HDR(curmlstyleobjhandle), ModelMlineStyle, KitMlineStyle,
     "STANDARD", "curmlstyleobjhandle"},
    {"$CLAYER", HDR(clayer), HDR(curlayerobjhandle), dxfi_FindLayerByName, adFindLayerByName, "0",
     "curlayerobjhandle"},
    {"$CELTYPE", HDR(celtype), HDR(curltypeobjhandle), dxfi_FindLineTypeByName,
     adFindLinetypeByName, "CONTINUOUS", "curltypeobjhandle"},
    {"$TEXTSTYLE", HDR(textstyle), HDR(curtextstyleobjhandle), dxfi_FindTextStyleByName,
     adFindShapefileByName, "STANDARD", "curtextstyleobjhandle"},
    {"$DIMTXSTY", HDR(dimtxsty), HDR(curdimtextstyleobjhandle), dxfi_FindTextStyleByName,
     adFindShapefileByName, "STANDARD", "curdimtextstyleobjhandle"},
};

// Tries the model by name, then the drawing by the same name, then the drawing by the default
// name. If neither the model nor the drawing has a layer WALLS, $CLAYER becomes layer "0". The
// pointer found is stored in the model's header itself, which is why that is locked for writing.
KXX_CODE ResolveByName(const ByName& r, char* base) {
    auto* ptr = reinterpret_cast<MDA_PTR*>(base + r.ptr);
    if (KXX_CODE rc = r.model(base + r.name, ptr); rc != 0) return rc;
    AdHandle h;
    if (*ptr != 0) {
        if (KXX_CODE rc = dnff__GetObjhandleFromPtr(*ptr, &h); rc != 0) return rc;
    } else if (!r.kit(dnff_g.dwg, base + r.name, &h) && !r.kit(dnff_g.dwg, r.dflt, &h)) {
        adErrorClear();
        return mpm__IssueError(0, DNFF_HEADER_RESOLUTION, MPM_ERROR, r.message);
    }
    // The first name may have failed before the default was found, so the kit's error state is
    // cleared on success too.
    adErrorClear();
    dnff__SetCurrentEntry(r.variable, h);
    return 0;
}

// One current entry found by pointer first, with the name as fallback and no default entry. named
// says that the variable also holds the entry's name as text.
struct ByPointer {
    const char* variable;
    std::size_t name, ptr;
    KXX_CODE (*model)(const char*, MDA_PTR*);
    bool named;
};
const ByPointer kByPointer[] = {
    {"$DIMBLK", HDR(dimblk), HDR(dimblkobjhandle), dxfi_FindBlockByName, true},
    {"$DIMBLK1", HDR(dimblk1), HDR(dimblk1objhandle), dxfi_FindBlockByName, true},
    {"$DIMBLK2", HDR(dimblk2), HDR(dimblk2objhandle), dxfi_FindBlockByName, true},
    {"$DIMSTYLE", HDR(dimstyle), HDR(curdimstyleobjhandle), dxfi_FindDimStyleByName, false},
};
// Kept apart because Format resolves $DIMTXSTY between the two tables.
const ByPointer kByPointerLate[] = {
    {"$UCSNAME", HDR(ucsname), HDR(curucsobjhandle), dxfi_FindUCSByName, true},
    {"$PUCSNAME", HDR(pucsname), HDR(curpucsobjhandle), dxfi_FindUCSByName, false},
    {"$DIMLDRBLK", HDR(dimldrblk), HDR(dimldrblkobjhandle), dxfi_FindBlockByName, true},
};

KXX_CODE ResolveByPointer(const ByPointer& r, char* base) {
    auto* ptr = reinterpret_cast<MDA_PTR*>(base + r.ptr);
    // With a valid pointer the name is read from the entry itself, not from the header's own name
    // field, so the variable's name and handle agree even where that field differs.
    if (mda_IsValidDbptr(*ptr)) {
        if (r.named) {
            void* e = nullptr;
            if (KXX_CODE rc = mda_LockEntity(0, *ptr, &e); rc != 0) return rc;
            // The lock gives an untyped pointer, so the entry's TF picks the struct to read.
            // Anything but a block is read as a UCS entry; a new named row must therefore point to
            // one of these two kinds.
            const MDA_TF tf = dxfi__Header(e)->TF;
            SetName(r.variable, tf == DXF_BLOCK_TF ? static_cast<dxf_block*>(e)->bname
                                                   : static_cast<dxf_ucs_table_data*>(e)->entry_name);
            if (KXX_CODE rc = mda_UnlockEntity(0, *ptr); rc != 0) return rc;
        }
    } else {
        // The pointer found by name is stored in the header, and the handle below is then taken
        // from it in both cases.
        if (KXX_CODE rc = r.model(base + r.name, ptr); rc != 0) return rc;
        if (r.named) SetName(r.variable, base + r.name);
    }
    AdHandle h;
    if (KXX_CODE rc = dnff__GetObjhandleFromPtr(*ptr, &h); rc != 0) return rc;
    dnff__SetCurrentEntry(r.variable, h);
    return 0;
}

struct Version {
    int version;
    const char* acadver;
    int handling;
};
// Versions 11 and 12 share one release string. Handles are switched on from 13.
constexpr Version kVersions[] = {{9, "AC1004", 0},  {10, "AC1006", 0}, {11, "AC1009", 0},
                                 {12, "AC1009", 0}, {13, "AC1012", 1}, {14, "AC1014", 1},
                                 {2000, "AC1015", 1}};

// Works on the locked header as raw bytes, since the tables address its fields by offset. The
// first error ends the work, and variables already set keep their new values.
KXX_CODE Format(char* base) {
    auto* hdr = reinterpret_cast<dxf_header*>(base);
    if (hdr->dwgcodepage[0] != '\0') {
        // Lowered in place in the model's header, so "ANSI_1252" becomes "ansi_1252" before the
        // kit looks it up. The cast matters because tolower is undefined for negative char values.
        for (char* c = hdr->dwgcodepage; *c != '\0'; ++c)
            *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        short cp = 0;
        adAsciiCodePageToShort(hdr->dwgcodepage, &cp);
        dnfp__CheckKit();
        SetInt("$DWGCODEPAGE", cp);
    } else {
        SetInt("$DWGCODEPAGE", 0);
    }
    for (int i = 0; i < dnfp__HeaderFieldCount; ++i) CopyField(dnfp__HeaderFields[i], base);
    // A version without a row keeps this start value, so it is written as AC1014 with handles on.
    Version v{0, "AC1014", 1};
    for (const Version& row : kVersions)
        if (row.version == dnff_g.version) v = row;
    // These fixed values come after the copied fields, so they stand whatever the model's header
    // held.
    if (AdProp* p = First(dnff_g.header->var("$ACADVER"), AdProp::Text)) p->s = v.acadver;
    SetInt("$HANDLING", v.handling);
    SetInt("$SURFTAB2", 6);
    SetInt("$WORLDVIEW", 0);
    dnff__SetCurrentEntry("$HANDSEED", AdHandle{});
    dnfp__CheckKit();
    // The first four rows come before the pointer tables and the last, $DIMTXSTY, between them.
    // The rows are picked by index, so adding or moving one in kByName means changing this bound
    // and the index 4 below.
    for (int i = 0; i < 4; ++i)
        if (KXX_CODE rc = ResolveByName(kByName[i], base); rc != 0) return rc;
    for (const ByPointer& r : kByPointer)
        if (KXX_CODE rc = ResolveByPointer(r, base); rc != 0) return rc;
    if (KXX_CODE rc = ResolveByName(kByName[4], base); rc != 0) return rc;
    for (const ByPointer& r : kByPointerLate)
        if (KXX_CODE rc = ResolveByPointer(r, base); rc != 0) return rc;
    // These four have a pointer only: no name is tried and no text is set, just the handle.
    for (auto [variable, field] :
         {std::pair{"$UCSBASE", HDR(curucsbaseobjhandle)}, {"$UCSORTHOREF", HDR(curucsorthorefobjhandle)},
          {"$PUCSBASE", HDR(curpucsbaseobjhandle)}, {"$PUCSORTHOREF", HDR(curpucsorthorefobjhandle)}}) {
        AdHandle h;
        if (KXX_CODE rc = dnff__GetObjhandleFromPtr(*reinterpret_cast<MDA_PTR*>(base + field), &h); rc != 0)
            return rc;
        dnff__SetCurrentEntry(variable, h);
    }
    return 0;
}

}  // namespace

// The header is locked for writing because Format lowers its code page name and stores the
// pointers it resolves. It is unlocked after an error too, and a failed unlock replaces the result
// Format gave.
KXX_CODE dnff__FormatHeader(MDA_PTR header) {
    void* e = nullptr;
    if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, header, &e); rc != 0) return rc;
    const KXX_CODE rc = Format(static_cast<char*>(e));
    if (mda_UnlockEntity(0, header) != 0)
        return mpm__SetError(0, 6, MPM_ERROR, "dnff__FormatHeader", __LINE__);
    return rc;
}
