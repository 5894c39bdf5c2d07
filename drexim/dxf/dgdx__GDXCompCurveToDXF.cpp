// A composite curve as one 3D POLYLINE with bulges when it is a continuous chain of polylines
// and open arcs, else member by member. A member used against its own direction is turned round
// for its conversion and turned back after it, so the composite is left as it was.
#include <vector>

#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

namespace {

struct Vertex {
    double point[3];
    double bulge;
    MDA_PTR orig;
};

// Runs body on member i turned the composite's way.
template <class F>
KXX_CODE AlongComposite(const gdx_comp_curve* comp, int i, F body) {
    const MDA_PTR member = comp->curves[i];
    const bool reversed = gdx__CompMemberReversed(comp, i);
    if (reversed)
        if (const KXX_CODE rc = gdx_ReverseCurve(0, member)) return rc;
    const KXX_CODE rc = body(member);
    if (reversed)
        if (const KXX_CODE back = gdx_ReverseCurve(0, member); back != 0 && rc == 0) return back;
    return rc;
}

// 1 when the composite must go member by member.
KXX_CODE NeedsSplit(const gdx_comp_curve* comp, bool* split) {
    *split = comp->continuity < 0;
    for (int i = 0; !*split && i < comp->num_of_curves; ++i) {
        const MDA_PTR member = comp->curves[i];
        int type = 0, form = 0;
        mda_ReadTypeForm(member, &type, &form);
        const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
        if (member == 0 || (tf != GDX_POLYLINE_TF && tf != GDX_ARC_TF)) {
            *split = true;
        } else if (tf == GDX_ARC_TF) {
            double ends[2][3];
            for (int k = 0; k < 2; ++k)
                if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, member, k, 0, ends[k]))
                    return rc;
            *split = mth_GetDistance(3, ends[0], ends[1]) <= gdx_Tol(MODEL_SPACE_PNT_TOL);
        }
    }
    return 0;
}

// The vertices a member gives: its points but the last, or an arc's start with its bulge.
KXX_CODE MemberVertices(MDA_PTR member, std::vector<Vertex>* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, member)) return rc;
    if (lock.tf() == GDX_POLYLINE_TF) {
        const auto* p = lock.as<gdx_polyline>();
        for (int k = 0; k + 1 < p->num_of_pnts; ++k) {
            const double* q = p->points + 3 * k;
            out->push_back({{q[0], q[1], q[2]}, 0.0, member});
        }
        return lock.close(0);
    }
    Vertex v{{}, dgdx__ArcBulge(lock.as<gdx_arc>()), member};
    const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, member, 0.0, 0, v.point);
    if (rc == 0) out->push_back(v);
    return lock.close(rc);
}

}  // namespace

KXX_CODE dgdx__GDXCompCurveToDXF(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* comp = lock.as<gdx_comp_curve>();
    bool split = false;
    if (const KXX_CODE rc = NeedsSplit(comp, &split)) return lock.close(rc);
    if (split) {
        // A failing member does not stop the others; the last failure is answered.
        KXX_CODE last = 0;
        for (int i = 0; i < comp->num_of_curves; ++i) {
            const KXX_CODE rc = AlongComposite(comp, i, [&](MDA_PTR member) {
                return dgdx_GetDXFData(0, member, model, out);
            });
            if (rc != 0) last = rc;
        }
        return lock.close(last);
    }
    std::vector<Vertex> vertices;
    for (int i = 0; i < comp->num_of_curves; ++i) {
        const bool end = i + 1 == comp->num_of_curves;
        const KXX_CODE rc = AlongComposite(comp, i, [&](MDA_PTR member) {
            if (const KXX_CODE r = MemberVertices(member, &vertices)) return r;
            if (!end) return KXX_CODE{0};
            Vertex v{{}, 0.0, member};
            if (const KXX_CODE r = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, member, 1.0, 0, v.point))
                return r;
            vertices.push_back(v);
            return KXX_CODE{0};
        });
        if (rc != 0) return lock.close(rc);
    }
    const KXX_CODE rc = dxcr__VertexOwner(
        ptr, DXF_3DPOLYLINE_TF, static_cast<int>(vertices.size()),
        [&](dxf_polyline_base1* e) { e->mmcnt = 0; },
        [&](int i, MDA_PTR, MDA_PTR* v) {
            const Vertex& x = vertices[static_cast<std::size_t>(i)];
            return dxcr_Vertex(0, x.orig, x.point, x.bulge, DXCR_VTX_3D, nullptr, model, v);
        },
        model, out);
    return lock.close(rc);
}
