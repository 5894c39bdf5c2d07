#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/mth/mth.h"

namespace {
struct GdxSplitEdgeCurve {
    MDA_PTR orig = 0;
    MDA_PTR mod_curve = 0;
    int mod_pref = 0;
    std::vector<gdx_edge_curve_face> faces;
};

KXX_CODE gdx__SplitReadEdgeCurve(MDA_PTR ec, GdxSplitEdgeCurve* copy) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, ec, GDX_EDGE_CURVE_TF)) return rc;
    const auto* e = lock.as<const gdx_edge_curve>();
    copy->orig = e->hdr.orig_db_ptr;
    copy->mod_curve = e->mod_curve;
    copy->mod_pref = e->mod_pref_flag;
    if (e->faces != nullptr && e->num_faces > 0)
        copy->faces.assign(e->faces, e->faces + e->num_faces);
    return lock.close(0, 0, __LINE__);
}

MDA_TF gdx__SplitKindOf(MDA_PTR p) {
    int type = 0, form = 0;
    if (p == 0 || mda_ReadTypeForm(p, &type, &form) != 0) return 0;
    return ddf_MakeTF(type, form);
}

KXX_CODE gdx__SplitMembers(MDA_PTR comp, std::vector<MDA_PTR>* members) {
    return gdx__ReadEntityArray<gdx_comp_curve>(
        comp, GDX_COMP_CURVE_TF,
        [](const gdx_comp_curve& c) {
            return std::pair{c.curves, c.num_of_curves};
        },
        members);
}

// The piece of curve between the parameters that split[] gives, entered in the model.
KXX_CODE gdx__SplitPiece(MDA_PTR curve, int model, const double* split, MDA_PTR* piece) {
    GDX_OUT out{};
    if (const KXX_CODE rc =
            gdx_ExtractSubCurveFromCurve(GDX_CONVERT_ENTER, curve, model, split[0], split[1],
                                         gdx_Tol(MODEL_SPACE_PNT_TOL), &out))
        return rc;
    *piece = out.db_ptr;
    return 0;
}

// The edge curve of one member of the composite on face `split_face`: the matching pieces of the
// model curve and of the other faces' simple parameter curves. Other composite parameter curves
// are detached and deleted, here and in the old edge curve (copy.faces follows).
KXX_CODE gdx__SplitMember(GdxSplitEdgeCurve& copy, int model, std::size_t split_face,
                          MDA_PTR member, MDA_PTR* made) {
    *made = 0;
    const MDA_PTR surf = copy.faces[split_face].surf;
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, member, range)) return rc;
    double* s = nullptr;
    if (const KXX_CODE rc =
            gdx__ECGetModelSplitsFromParm(0, member, copy.mod_curve, surf, 1, range, &s))
        return rc;
    const double model_split[2] = {s[0], s[1]};
    std::free(s);
    if (std::fabs(model_split[0] - model_split[1]) < gdx_Tol(PARM_SPACE_PNT_TOL)) return 0;
    MDA_PTR model_piece = 0;
    if (const KXX_CODE rc = gdx__SplitPiece(copy.mod_curve, model, model_split, &model_piece))
        return rc;
    double piece_range[2];
    std::vector<MDA_PTR> surfs, parms;
    KXX_CODE rc = gdx_GetCurvePBounds(0, model_piece, piece_range);
    for (std::size_t k = 0; rc == 0 && k < copy.faces.size(); ++k) {
        gdx_edge_curve_face& face = copy.faces[k];
        surfs.push_back(face.surf);
        MDA_PTR parm = 0;
        if (k == split_face) {
            parm = member;
        } else if (gdx__SplitKindOf(face.parm) == GDX_COMP_CURVE_TF) {
            rc = gdx_DeleteEntityFromParents(GDX_DETACH_DELETE, face.parm);
            face.parm = 0;
        } else if (face.parm != 0) {
            double* ps = nullptr;
            rc = gdx__ECGetParmSplitsFromModel(0, model_piece, face.parm, face.surf, 1, piece_range,
                                               &ps);
            if (rc == 0) {
                const double parm_split[2] = {ps[0], ps[1]};
                std::free(ps);
                rc = gdx__SplitPiece(face.parm, model, parm_split, &parm);
            }
        }
        parms.push_back(parm);
    }
    if (rc == 0)
        rc = gcr_EdgeCurve2(0, copy.orig, model_piece, static_cast<int>(surfs.size()), surfs.data(),
                            static_cast<int>(parms.size()), parms.data(), copy.mod_pref, model,
                            made);
    if (rc != 0) {
        // Pieces made for an edge curve that could not be made go with it.
        gdx_DeleteEntity(0, model_piece);
        for (std::size_t k = 0; k < parms.size(); ++k)
            if (k != split_face && parms[k] != 0) gdx_DeleteEntity(0, parms[k]);
    }
    return rc;
}
// The pieces come in the order of the members, which is the order of the composite's use; one
// made for a use against the model curve is turned round, so that the first piece is the one at
// the start of the model curve.
KXX_CODE gdx__SplitInModelOrder(MDA_PTR mod_curve, MDA_PTR* made, int n) {
    if (n < 2) return 0;
    double start[3], first[3], last[3];
    const auto piece_start = [](MDA_PTR ec, double* p) {
        MDA_PTR piece = 0;
        if (const KXX_CODE rc = gdx__WithLock(ec, [&](GdxLock& l) {
                piece = l.as<const gdx_edge_curve>()->mod_curve;
                return 0;
            }))
            return rc;
        return gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, piece, 0.0, 0, p);
    };
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, mod_curve, 0.0, 0, start))
        return rc;
    if (const KXX_CODE rc = piece_start(made[0], first)) return rc;
    if (const KXX_CODE rc = piece_start(made[n - 1], last)) return rc;
    if (mth_GetDistance(3, last, start) < mth_GetDistance(3, first, start))
        std::reverse(made, made + n);
    return 0;
}
}  // namespace

KXX_CODE gdx__ECSplitCCParmCurves(int /*options*/, MDA_PTR edge_curve, int* count,
                                  MDA_PTR** new_edge_curves, MDA_PTR* surface) {
    *count = 0;
    *new_edge_curves = nullptr;
    GdxSplitEdgeCurve copy;
    if (const KXX_CODE rc = gdx__SplitReadEdgeCurve(edge_curve, &copy)) return rc;
    const int model = mda_PtrModel(edge_curve);
    for (std::size_t j = 0; j < copy.faces.size() && *count == 0; ++j) {
        if (gdx__SplitKindOf(copy.faces[j].parm) != GDX_COMP_CURVE_TF) continue;
        *surface = copy.faces[j].surf;
        std::vector<MDA_PTR> members;
        if (const KXX_CODE rc = gdx__SplitMembers(copy.faces[j].parm, &members)) return rc;
        auto* made = static_cast<MDA_PTR*>(std::calloc(members.size() + 1, sizeof(MDA_PTR)));
        if (made == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        int n = 0;
        // A split that fails takes back the edge curves it made.
        const auto fail = [&](KXX_CODE rc) {
            for (int k = 0; k < n; ++k) gdx_DeleteEntity(0, made[k]);
            std::free(made);
            return rc;
        };
        for (const MDA_PTR member : members) {
            MDA_PTR ec = 0;
            if (const KXX_CODE rc = gdx__SplitMember(copy, model, j, member, &ec)) return fail(rc);
            if (ec != 0) made[n++] = ec;
        }
        if (n == 0) {
            std::free(made);
            continue;
        }
        if (const KXX_CODE rc = gdx__SplitInModelOrder(copy.mod_curve, made, n)) return fail(rc);
        *count = n;
        *new_edge_curves = made;
    }
    return 0;
}
