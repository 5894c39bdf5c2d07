// POLYLINE with the VERTEX entities that follow it; its flags and curve or surface type decide
// which of the ten polyline kinds it becomes. The entity after the vertices stays in the kit
// records for the walker.
#include <algorithm>
#include <vector>

#include "dxf/dnfp.h"

namespace {

struct Kind {
    int type;
    int degree;
};

// Each step overrides what an earlier one chose.
Kind Decide(long f, long t) {
    Kind k{309, 0};
    if (f & 2) k.type = 326;
    k.degree = 1;
    if (f & 4) {
        k.type = 327;
        if (t == 5) k.degree = 2;
        if (t == 6) k.degree = 3;
    }
    if (f & 8) {
        if (t == 0) k.type = 325;
        if (t == 5 || t == 6) k = {328, t == 5 ? 2 : 3};
        if (t == 8) k.type = 329;
    }
    if (f & 16) {
        if (t == 0) k.type = 330;
        if (t == 5 || t == 6) k = {332, t == 5 ? 2 : 3};
        if (t == 8) k.type = 333;
    }
    if (f & 64) k.type = 331;
    return k;
}

KXX_CODE ReadPolylineForms(void* entity) {
    auto* e = static_cast<dxf_polyline_base1*>(entity);
    const AdProps& p = dnfp_g.ent->props;
    e->xyzloc[2] = p.point(10).z;
    e->dswidth = p.real(40);
    e->dewidth = p.real(41);
    e->mmcnt = static_cast<std::int16_t>(p.integer(71));
    e->mncnt = static_cast<std::int16_t>(p.integer(72));
    e->smdens = static_cast<std::int16_t>(p.integer(73));
    e->sndens = static_cast<std::int16_t>(p.integer(74));
    const long f = static_cast<long>(p.integer(70));
    const long t = static_cast<long>(p.integer(75));
    e->closed_flag1 = (f & 1) ? 1 : 0;
    e->closed_flag2 = (f & 32) ? 1 : 0;
    e->linetype_cont = (f & 128) ? 1 : 0;
    std::vector<MDA_PTR> vertices;
    while (adGetEntity(dnfp_g.list, dnfp_g.enthdr, dnfp_g.ent)) {
        if (dnfp_g.enthdr->enttype != kEntVertex) {
            dnfp__ReadAhead = 1;
            break;
        }
        MDA_PTR vertex = 0;
        const bool unread = (dnfp_g.enthdr->flags & kEntRealUnread) != 0;
        char part[kDnfpHandleText];
        if (unread) adBinaryObjhandleToAscii(&dnfp_g.enthdr->handle, part);
        if (KXX_CODE rc = dnfp__ParseVertex(&vertex); rc != 0) return rc;
        if (vertex != 0) vertices.push_back(vertex);
        // A vertex whose real was not read leaves its polyline out.
        if (unread) {
            e->dxfhdr.entflags = static_cast<char>(e->dxfhdr.entflags | kEntRealUnread);
            dnfp__NoteUnreadPart(part, e->dxfhdr.handle);
        }
    }
    e->num_vtx = static_cast<MDA_COUNT>(vertices.size());
    e->vertex = nullptr;
    if (!vertices.empty()) {
        if (KXX_CODE rc = mda_Malloc(0, entity, vertices.size() * sizeof(MDA_PTR), &e->vertex); rc != 0)
            return rc;
        std::copy(vertices.begin(), vertices.end(), e->vertex);
    }
    const Kind k = Decide(f, t);
    e->degree = k.degree;
    const unsigned form = e->dxfhdr.thickness != 0.0 ? 1 : 0;
    return mda_SetTF(entity, ddf_MakeTF(static_cast<unsigned>(k.type), form));
}

}  // namespace

KXX_CODE dnfp__ParsePolylineForms(MDA_PTR* ptr) {
    return dnfp__ParseEntity(DXF_2DPOLYLINE_TF, 0, ReadPolylineForms, ptr);
}
