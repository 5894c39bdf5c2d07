/*
 * Approximates curves and surfaces by points collected in a scratch workspace, then builds a
 * result entity from them. The workspace must be pushed before the settings are made, because the
 * setters take no workspace argument, and it must stay until the result has been built. Faces,
 * shells and solids branch off to their own routines before that push. The finished entity is
 * delivered last, either entered in the model or as a plain pointer in the result list.
 */
#include <cstdlib>
#include <optional>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_approx_topology.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
// Sets the pushed workspace up from the caller's record; refused values leave its defaults.
void gdx__SetUpApprox(const gdx_approx_params& p, std::optional<GdxApproxPointTol>& lowered) {
    gdx_SetLinearApproxAttrProc(0);
    gdx_SetLinearApproxMethod(p.method);
    // These two methods are steered by a tolerance, the others by a number of points. The
    // tolerance object is put in the caller's optional so that it outlives this setup and lasts
    // through the approximation.
    if (p.method == GDX_APPROX_CHORD || p.method == GDX_APPROX_PER_SEG) {
        lowered.emplace(p.tolerance);
        gdx_SetLinearApproxTol(p.tolerance);
        if (p.method == GDX_APPROX_PER_SEG) gdx_SetLinearApproxPntsPerSeg(p.pnts_per_seg);
    } else {
        gdx_SetLinearApproxNumOfPnts(p.num_of_pnts);
    }
    // Facets and mesh curves are alternatives: the mesh counts are not passed on when facets are
    // asked for.
    if (p.facets != 0)
        gdx_SetLinearApproxFacets(1);
    else
        gdx_SetLinearApproxMesh(p.u_mesh_curves, p.v_mesh_curves);
    gdx_SetLinearApproxWarnings(p.warnings);
    mpm_ClearStack(0);  // the setters' refusals go with it
}

// The parameter rectangle of a surface; a curve-bounded surface's is its base surface's.
KXX_CODE gdx__ApproxSurfBounds(MDA_PTR surface, MDA_TF tf, double* bounds) {
    MDA_PTR target = surface;
    if (tf == GDX_CURVE_BOUNDED_SURF_TF) {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
        // The base pointer is copied out of the locked record, so the lock can be released before
        // the bounds are read.
        target = lock.as<gdx_curve_bounded_surf>()->surf;
        if (const KXX_CODE rc = lock.release()) return rc;
    }
    return gdx_GetSurfPBounds(0, target, bounds);
}

// Hands the result over as the caller asked; the result is released on failure.
KXX_CODE gdx__DeliverApproxResult(int options, MDA_TF tf, void* result, int* count,
                                  GDX_OUT** results) {
    const MDA_TF rtf = gdx__EntityTF(result);
    // Splitting applies only to a composite curve whose result is a curve mesh; anything else
    // falls through to a list of one.
    if ((options & GDX_LINAPPROX_SPLIT) && tf == GDX_COMP_CURVE_TF && rtf == GDX_CURVE_MESH_TF) {
        auto* mesh = static_cast<gdx_curve_mesh*>(result);
        const int n = mesh->num_surf_curves;
        // At least one slot is requested because calloc may return null for zero elements, which
        // would look like lack of memory.
        auto* list = static_cast<GDX_OUT*>(std::calloc(std::max(n, 1), sizeof(GDX_OUT)));
        if (list == nullptr) {
            gdx_FreeEntity(0, mesh);  // and its polylines
            return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        }
        // The pointers have to be copied before the mesh that holds them is freed.
        for (int i = 0; i < n; ++i) list[i].db_ptr = mesh->curves[i];
        gdx_FreeEntity(GDX_KEEP_CHILDREN, mesh);  // its polylines stay in the model
        *count = n;
        *results = list;
        return 0;
    }
    auto* list = static_cast<GDX_OUT*>(std::calloc(1, sizeof(GDX_OUT)));
    if (list == nullptr) {
        gdx_FreeEntity(0, result);
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    // The split bit alone also enters the result in the model, so the caller reads db_ptr when
    // either bit is set and entity when neither is.
    if (options & (GDX_LINAPPROX_ENTER | GDX_LINAPPROX_SPLIT)) {
        MDA_PTR ptr = 0;
        // Until it has been entered the result still belongs to this function, so a failure frees
        // it along with the list.
        if (const KXX_CODE rc = mda_CreateEntity(MDA_CREATE_BACKPTRS, result, &ptr)) {
            std::free(list);
            gdx_FreeEntity(0, result);
            return rc;
        }
        list[0].db_ptr = ptr;
    } else {
        list[0].entity = result;
    }
    *count = 1;
    *results = list;
    return 0;
}
KXX_CODE LinearApproxEntityBody(int options, const gdx_approx_params* params, MDA_PTR entity,
                                int model, int* count, GDX_OUT** results) {
    *count = 0;
    *results = nullptr;
    if (!gdx__IsGdxModel(model)) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    gdx_approx_params p{};
    // Null params are allowed and leave the value-initialised record in use.
    if (params != nullptr) p = *params;
    int type = 0, form = 0;
    if (entity == 0 || mda_ReadTypeForm(entity, &type, &form) != 0)
        return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);
    const MDA_TF tf = ddf_MakeTF(type, form);
    // Faces, shells and solids go through curve-bounded surfaces, each in a workspace of its own.
    if (tf == GDX_FACE_TF)
        return gdx__LinearApproxFace(options, &p, entity, 1, model, count, results);
    if (tf == GDX_SHELL_TF)
        return gdx__LinearApproxShell(options, &p, entity, model, count, results);
    if (tf == GDX_SOLID_TF)
        return gdx__LinearApproxSolid(options, &p, entity, model, count, results);
    const bool curve = gdx_IsCurveTF(tf) || tf == GDX_COMP_EDGE_CURVE_TF;
    const bool surface = gdx_IsSurfaceTF(tf) || tf == GDX_CURVE_BOUNDED_SURF_TF;
    if (!curve && !surface) return mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR);

    EAM_ATTR_INFO info{};
    if (const KXX_CODE rc = gdx_InitAttrInfo(0, &info)) return rc;
    GdxScratchApprox scratch;
    if (const KXX_CODE rc = scratch.push(-1, -1, &info)) return rc;
    gdx_approx_data* const ws = scratch.get();
    // Pops the workspace and returns the code it was given, so that one return statement does
    // both.
    const auto pop = [&scratch](KXX_CODE rc) {
        scratch.pop();
        return rc;
    };
    std::optional<GdxApproxPointTol> lowered;
    gdx__SetUpApprox(p, lowered);

    double bounds[4] = {0.0, 0.0, 0.0, 0.0};
    KXX_CODE rc = 0;
    if (curve) {
        rc = gdx_ApproxCurve(options, entity);
    } else {
        if (p.parm_flag != 0) gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
        if (const KXX_CODE brc = gdx__ApproxSurfBounds(entity, tf, bounds)) return pop(brc);
        // Taken from the settings and not from p, since a refused count leaves the default there.
        ws->u_mesh_curves = ws->settings->u_mesh_curves;
        ws->v_mesh_curves = ws->settings->v_mesh_curves;
        rc = gdx_ApproxSurface(options, entity);
    }
    // If ws is no longer the current workspace, the function returns without popping or reading
    // it, and with an error even when rc is 0.
    if (gdx__ApproxData != ws) return rc != 0 ? rc : mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    // A warning lets the call go on; the codes returned unposted (a degenerate composite, a
    // refused growth) are failures all the same.
    const bool unposted = rc == GDX_DEGEN_CURVE || rc == GDX_NOREALLOC;
    // For example, a nonzero rc posted as a warning goes on to the build, while GDX_DEGEN_CURVE
    // ends the call whatever the last error level is.
    if (rc != 0 && (unposted || mpm__LastErrorLevel > MPM_WARNING)) return pop(rc);

    MDA_PTR orig = 0;
    {
        GdxLock lock;
        if (const KXX_CODE lrc = lock.lock(0, entity)) return pop(lrc);
        orig = static_cast<const MDA_ENTITY_HEADER*>(lock.get())->orig_db_ptr;
        if (const KXX_CODE lrc = lock.release()) return pop(lrc);
    }
    // An approximation may succeed and yet leave no points; that is reported as an error on the
    // entity and not as an empty result.
    if (ws->num_of_pnts == 0) {
        pop(0);
        return mpm__SetError(0, GDX_LINAPPROXNODATA, MPM_ERROR, entity);
    }
    void* result = nullptr;
    // The parameter rectangle is passed for surfaces only; a curve passes null, as its bounds were
    // never filled in.
    if (const KXX_CODE brc = gdx__BuildApproxResult(options, model, tf, entity, orig, p.parm_flag,
                                                    surface ? bounds : nullptr, &result))
        return pop(brc);
    // The result has been built by now and delivery does not use the workspace, so it can go
    // first.
    pop(0);
    return gdx__DeliverApproxResult(options, tf, result, count, results);
}
}  // namespace

KXX_CODE gdx_LinearApproxEntity(int options, const gdx_approx_params* params, MDA_PTR entity,
                                int model, int* count, GDX_OUT** results) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return LinearApproxEntityBody(options, params, entity, model, count, results);
    });
}
