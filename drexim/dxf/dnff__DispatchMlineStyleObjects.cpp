// Every multiline style of the model into the new drawing: the drawing's own style of the same
// handle is replaced, others are added and listed in its multiline-style dictionary.
#include <vector>

#include "dxf/dnff.h"
#include "kxelib/mpm/mpm.h"

namespace {

// The position of a line type in the drawing's line-type table, by its handle; BYLAYER when
// the element names none or one the drawing lacks.
std::int16_t LinetypeIndex(MDA_PTR ltype) {
    constexpr std::int16_t kByLayer = 32767;
    if (ltype == 0 || !mda_IsValidDbptr(ltype)) return kByLayer;
    AdHandle h;
    if (dnff__GetObjhandleFromPtr(ltype, &h) != 0) return kByLayer;
    AdTableRec& rec = *dnff_g.table;
    adStartLinetypeGet(dnff_g.dwg);
    const long n = adNumLinetypes(dnff_g.dwg);
    for (long i = 0; i < n && adGetLinetype(dnff_g.dwg, &rec); ++i)
        if (rec.handle == h) return static_cast<std::int16_t>(i);
    dnfp__CheckKit();
    return kByLayer;
}

}  // namespace

KXX_CODE dnff__DispatchMlineStyleObjects() {
    const std::vector<MDA_PTR> items = dnff__EntitiesOfKind(DXF_MLINESTYLE_OBJECT_TFI);
    if (items.empty()) return 0;
    DNFF_DICTIONARY dict(kShadowMlinestyles);
    KXX_CODE result = 0;
    for (MDA_PTR ptr : items) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) {
            result = rc;
            break;
        }
        const auto* s = static_cast<const dxf_mlinestyle_object*>(e);
        AdObjHdr& hdr = *dnff_g.objhdr;
        AdObj& obj = *dnff_g.obj;
        hdr.objtype = kObjMlinestyle;
        adSetObjectDefaults(dnff_g.dwg, &hdr, &obj);
        KXX_CODE rc = dnff__GetObjhandleFromPtr(ptr, &hdr.handle);
        if (rc == 0) {
            hdr.owner = dict.handle;
            hdr.reactors = dict.Reactor();
            hdr.numreactors = 1;
            AdProps& p = obj.props;
            p.setText(2, s->name);
            p.setText(3, s->description);
            p.setInt(70, static_cast<std::uint16_t>(s->attflag));
            p.setInt(62, static_cast<std::uint16_t>(s->color));
            p.setReal(51, dnff__ToRadians(s->start_ang));
            p.setReal(52, dnff__ToRadians(s->end_ang));
            const MDA_COUNT n = s->element != nullptr && s->num_elm > 0 ? s->num_elm : 0;
            p.setInt(71, static_cast<std::uint8_t>(n));
            obj.count = static_cast<std::uint8_t>(n);
            obj.blob[0] = adCreateBlobEx(4096);
            dnfp__CheckKit();
            AdBlobCursor out = adStartBlobWrite(obj.blob[0]);
            dnfp__CheckKit();
            for (MDA_COUNT i = 0; i < obj.count; ++i) {
                AdMlstyleSeg seg;
                seg.color = static_cast<std::int16_t>(s->element[i].elm_color);
                seg.offset = s->element[i].elm_offset;
                seg.ltindex = LinetypeIndex(s->element[i].ltype);
                adWriteMlstyleSeginfo(out, &seg);
                dnfp__CheckKit();
            }
            adEndBlobWrite(out);
            dnfp__CheckKit();
            if (adSeekObject(dnff_g.dwg, &hdr.handle, nullptr, nullptr) != 0) {
                // The drawing's own style of that name, whose handle the model's took.
                adReplaceObject(dnff_g.dwg, &hdr, &obj);
                dnfp__CheckKit();
            } else {
                adErrorClear();
                adAddObject(dnff_g.dwg, &hdr, &obj);
                dnfp__CheckKit();
                dict.Add(s->name, hdr.handle);
            }
        }
        if (mda_UnlockEntity(0, ptr) != 0) {
            result = mpm__SetError(0, 6, MPM_ERROR, "dnff__DispatchMlineStyleObjects", __LINE__);
            break;
        }
        if (rc != 0) {
            result = rc;
            break;
        }
    }
    dict.Store();
    return result;
}
