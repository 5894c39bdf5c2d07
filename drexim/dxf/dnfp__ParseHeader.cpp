// The drawing's header variables into the model's header entity: the variables copied straight,
// the current entries as names and entity handles, and the code page by name.
#include <cstring>
#include <string>

#include "dxf/dnfp.h"

namespace {

constexpr const char* kCodePages[] = {
    "undefined", "ascii",     "iso8859-1", "iso8859-2", "iso8859-3", "iso8859-4", "iso8859-5",
    "iso8859-6", "iso8859-7", "iso8859-8", "iso8859-9", "dos437",    "dos850",    "dos852",
    "dos855",    "dos857",    "dos860",    "dos861",    "dos863",    "dos864",    "dos865",
    "dos869",    "dos932",    "mac-roman", "big5",      "ksc5601",   "johab",     "dos866",
    "ansi_1250", "ansi_1251", "ansi_1252", "gb2312",    "ansi_1253",
};

const AdProp* First(const AdProps* v, AdProp::Type type) {
    if (v == nullptr) return nullptr;
    for (const AdProp& p : v->items)
        if (p.type == type) return &p;
    return nullptr;
}

void CopyField(const DNFP_HEADER_FIELD& f, const AdProps* v, char* base) {
    if (v == nullptr || v->items.empty()) return;
    void* at = base + f.offset;
    const AdProp& p = v->items.front();
    switch (f.kind) {
        case DNFP_HEADER_FIELD::Int:
            if (p.type == AdProp::Int) *static_cast<std::int32_t*>(at) = std::int16_t(p.i);
            break;
        case DNFP_HEADER_FIELD::Real:
            if (p.type == AdProp::Real) *static_cast<double*>(at) = p.p.x;
            break;
        case DNFP_HEADER_FIELD::Pt2:
        case DNFP_HEADER_FIELD::Pt3:
            if (p.type == AdProp::Point) {
                auto* d = static_cast<double*>(at);
                d[0] = p.p.x;
                d[1] = p.p.y;
                if (f.kind == DNFP_HEADER_FIELD::Pt3) d[2] = p.p.z;
            }
            break;
        case DNFP_HEADER_FIELD::Date: {
            auto* d = static_cast<std::int32_t*>(at);
            d[0] = std::int32_t(v->integer(40));
            d[1] = std::int32_t(v->integer(41));
            break;
        }
        case DNFP_HEADER_FIELD::Text:
            if (p.type == AdProp::Text)
                dxfi__CopyName(static_cast<char*>(at), f.size, std::string(p.s).c_str());
            break;
    }
}

// The name of the entry a current-entry handle names, or none.
bool EntryName(int table, const AdHandle& h, std::string& name) {
    AdTableRec& rec = *dnfp_g.table;
    int found = 0;
    switch (table) {
        case kTblBlock:
            found = adSeekBlockheader(dnfp_g.dwg, &h, &rec);
            break;
        case kTblLtype:
            found = adSeekLinetype(dnfp_g.dwg, &h, &rec);
            break;
        case kTblLayer:
            found = adSeekLayer(dnfp_g.dwg, &h, &rec);
            break;
        case kTblDimstyle:
            found = adSeekDimstyle(dnfp_g.dwg, &h, &rec);
            break;
        case kTblStyle:
            found = adSeekShapefile(dnfp_g.dwg, &h, &rec);
            break;
        case kTblUcs:
            found = adSeekUcs(dnfp_g.dwg, &h, &rec);
            break;
        default:
            found = adSeekObject(dnfp_g.dwg, &h, dnfp_g.objhdr, dnfp_g.obj) &&
                    dnfp_g.objhdr->objtype == kObjMlinestyle;
            if (found) name = std::string(dnfp_g.obj->props.text(2));
            adErrorClear();
            return found != 0;
    }
    adErrorClear();
    if (found) name = rec.name;
    return found != 0;
}

}  // namespace

KXX_CODE dnfp__ParseHeader() {
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(mda__CurModelNum);
    if (info == nullptr) return DNFP_NULL_MEMPTR;
    if (info->hdr_ptr == 0) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_AllocateEntity2(MDA_ALLOC_NOCACHE, mda__CurModelNum, DXF_HEADER_TF,
                                              &e, &info->hdr_ptr);
            rc != 0)
            return rc;
        info->hdr_addr = static_cast<dxf_header*>(e);
        dxfi_InitHeader(1, info->hdr_addr);
    }
    void* e = nullptr;
    if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, info->hdr_ptr, &e); rc != 0) return rc;
    auto* hdr = static_cast<dxf_header*>(e);
    char* base = static_cast<char*>(e);
    dnfp_g.header = adHeaderPointer(dnfp_g.dwg);
    const AdHeader& kit = *dnfp_g.header;

    KXX_CODE rc = 0;
    for (int i = 0; i < dnfp__HeaderRefCount && rc == 0; ++i) {
        const DNFP_HEADER_REF& r = dnfp__HeaderRefs[i];
        auto* ptr = reinterpret_cast<MDA_PTR*>(base + r.ptr);
        *ptr = 0;
        if (r.name != 0) base[r.name] = '\0';
        const AdProp* h = First(kit.var(r.variable), AdProp::Handle);
        const AdHandle handle = h != nullptr ? AdHandle::of(std::uint64_t(h->i)) : AdHandle{};
        if (handle.null()) continue;
        if (r.name != 0) {
            std::string name;
            if (!EntryName(r.table, handle, name)) continue;
            dxfi__CopyName(base + r.name, 256, name.c_str());
        }
        MDA_PTR target = 0;
        rc = dnfp__GetPtrFromObjHandle(&handle, &target);
        if (rc == 0) rc = mda_AddPtr(info->hdr_ptr, target, ptr);
    }
    for (int i = 0; i < dnfp__HeaderFieldCount && rc == 0; ++i)
        CopyField(dnfp__HeaderFields[i], kit.var(dnfp__HeaderFields[i].variable), base);
    if (rc == 0) {
        const AdProps* cp = kit.var("$DWGCODEPAGE");
        const auto number = static_cast<std::uint16_t>(cp != nullptr ? cp->integer(3) : 0);
        const char* name = number < std::size(kCodePages) ? kCodePages[number]
                           : info->version > 13          ? "ANSI_1252"
                                                         : "iso8859-1";
        dxfi__CopyName(hdr->dwgcodepage, sizeof hdr->dwgcodepage, name);
    }
    const KXX_CODE unlock = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, info->hdr_ptr);
    return rc != 0 ? rc : unlock;
}
