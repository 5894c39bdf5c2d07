// DXF ARC, CIRCLE and ELLIPSE entities as host circles and ellipses, drafting or space; arcs a
// host circle cannot hold as host lines, and drafting curves off the XY plane by their
// projection onto it.
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>
#include <cstdlib>

#include "aimp/aimp.h"
#include "aimp/aimp_frame.h"
#include "aitx/aitx.h"
#include "aomp/aomp.h"
#include "aopr/aopr.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mth/mth.h"

namespace {

constexpr double kArcPi = std::numbers::pi;
constexpr double kDegrees = 180.0 / std::numbers::pi;          // radians to degrees
constexpr double kRadians = 2.0 * kArcPi * 0.00277777777778;  // degrees to radians

// `end` moved up by whole turns (360 degrees, or `turn`) until it lies above `start`.
double EndAfter(double start, double end, double turn = 360.0) {
    // Angles that cannot be ordered come back unchanged: a NaN fails the comparison, and an
    // infinite difference would make the number of turns infinite.
    if (!(start >= end) || !std::isfinite(start - end)) return end;
    // From 350 to 10 the difference 340 gives floor 0 plus 1, one turn, so the end becomes 370.
    // Equal angles also gain one turn: 90 and 90 become 90 and 450, a full circle and not an empty
    // arc.
    return end + (std::floor((start - end) / turn) + 1.0) * turn;
}

// A new entity stands for an old one: the old one's handles and attributes, its own extrusion,
// and no references of its own to layers or line types.
void StandIn(const dxf_any* from, dxf_any* to) {
    to->dxfsubhdr = from->dxfsubhdr;
    // Saved before the header is overwritten as a whole. The new entity's coordinates were
    // computed for its own extrusion, so taking over the old direction would place the same
    // numbers in another coordinate system.
    const DXF_HDR own = to->dxfhdr;
    to->dxfhdr = from->dxfhdr;
    std::memcpy(to->dxfhdr.extrusion, own.extrusion, sizeof own.extrusion);
    to->dxfhdr.entlayerobjhandle = 0;
    to->dxfhdr.entltypeobjhandle = 0;
}

// An ARC (or a CIRCLE from 0 to 360) as a host circle, as host lines, or by its projection.
KXX_CODE Arc(int options, MDA_PTR entity, void* address, const double* at, double radius,
             double start, double end, bool circle, OLM_LIST* map_info, AIMP_MADE* made) {
    const DXF_HDR& h = dxfi__Entity(address)->dxfhdr;
    // Checked before the choice between space and drafting, so that both kinds fall back to lines.
    // The line mapping receives the entity and the mapping record itself, which is why no kind or
    // element is filled in here.
    if (aimp_CheckArc(radius, start, end)) {
        made->handled = true;
        return aimp_DXFArcToLines(options, entity, map_info);
    }
    const int model = axtx__GetVlkModel();
    if (options & 1) {
        double extrusion[3] = {h.extrusion[0], h.extrusion[1], h.extrusion[2]};
        // Working copies, because aimp_DXFExtVectToPlane rewrites the point in place. After the
        // call the centre is in world coordinates and equals the origin of the plane, while the
        // entity keeps its object coordinates.
        double centre[3] = {at[0], at[1], at[2]}, plane[9];
        if (KXX_CODE code = aimp_DXFExtVectToPlane(extrusion, centre, plane); code != 0) return code;
        made->kind = VLK_TF_CIRCLE;
        return aicr_SpaceCircle(plane, centre, radius, start, end, model, h.lineweight,
                                &made->element);
    }
    // The absolute Z lets a direction of (0, 0, -1) pass as planar like (0, 0, 1). An arc seen
    // from below can still be drawn directly; its mirroring is dealt with further down.
    double extrusion[3] = {h.extrusion[0], h.extrusion[1], std::fabs(h.extrusion[2])};
    if (!axtx__IsXYPlanar(extrusion)) {
        // Success without an element: a tilted arc is not a circle when seen from above, so the
        // projection is requested through the flags and nothing is drawn here.
        made->handled = made->project = true;
        return 0;
    }
    double centre[2] = {at[0], at[1]};
    if (h.extrusion[2] < 0.0) {
        // Seen from below: mirrored in the YZ plane.
        centre[0] = -centre[0];
        if (!circle) {
            // Mirroring x turns an angle a into 180 - a and reverses the sense, so start and end
            // change places. An arc from 0 to 90 around (5, 2) becomes one from 90 to 180 around
            // (-5, 2), with the same sweep and the end still above the start. A full circle needs
            // just the new centre.
            const double s = 180.0 - end;
            end = 180.0 - start;
            start = s;
        }
    }
    made->kind = VLK_TF_CIRCLE_2D;
    return aicr_DrawCircle(centre, radius, start, end, model, h.lineweight, &made->element);
}

KXX_CODE Ellipse(int options, void* address, AIMP_MADE* made) {
    auto* e = static_cast<dxf_ellipse*>(address);
    const DXF_HDR& h = e->dxfhdr;
    double extrusion[3] = {h.extrusion[0], h.extrusion[1], std::fabs(h.extrusion[2])};
    const bool flat = axtx__IsXYPlanar(extrusion) != 0;
    double t0 = e->strparm, t1 = e->endparm;
    // Seen from above, a drafting ellipse of a downward extrusion runs the other way round; a
    // space ellipse keeps its plane, whose axes turn with the extrusion.
    if (!(options & 1) && flat && h.extrusion[2] < 0.0) {
        // Negating alone would put the start above the end, hence the swap: 0.5 to 2 becomes -2 to
        // -0.5. The centre is not mirrored as it is in Arc, because DXF gives an ellipse's centre
        // and major axis in world coordinates.
        t0 = -e->endparm;
        t1 = -e->strparm;
    }
    static constexpr double kX[3] = {1.0, 0.0, 0.0};
    // The arc cosine yields 0 to 180 degrees and cannot tell the two sides of the X axis apart;
    // the sign of the axis's Y does. A major axis of (0, -2, 0) gives 90 first and then -90.
    double angle = std::acos(mth_CosineTwoVectors(kX, e->majaxis, 3)) * kDegrees;
    if (e->majaxis[1] < 0.0) angle = -angle;
    // The minor axis is stored as a ratio to the major one: a major axis of length 4 with a ratio
    // of 0.25 gives a = 4 and b = 1.
    const double a = mth_GetVectorMag(3, e->majaxis), b = e->minlen * a;
    const double start = t0 * kDegrees, end = t1 * kDegrees;
    const int model = axtx__GetVlkModel();
    if (options & 1) {
        double n[3] = {h.extrusion[0], h.extrusion[1], h.extrusion[2]};
        // A zero origin is passed because just the axes are wanted from the call. The centre is
        // already in world coordinates and would be wrongly turned if it went through the
        // conversion, so it is written into the origin column afterwards.
        double origin[3] = {0.0, 0.0, 0.0}, plane[9];
        if (KXX_CODE code = aimp_DXFExtVectToPlane(n, origin, plane); code != 0) return code;
        for (int k = 0; k < 3; ++k) plane[3 * k] = e->center[k];
        const double x[3] = {plane[1], plane[4], plane[7]}, y[3] = {plane[2], plane[5], plane[8]};
        // In space the angle counts from the plane's own first axis, not from world X, and the
        // second axis decides its sign. The angle computed above serves the drafting ellipse.
        double own = std::acos(mth_CosineTwoVectors(x, e->majaxis, 3)) * kDegrees;
        if (mth_CosineTwoVectors(y, e->majaxis, 3) < 0.0) own = -own;
        made->kind = VLK_TF_ELLIPSE;
        return aicr_SpaceEllipse(plane, e->center, a, b, own, start, end, model, h.lineweight,
                                 &made->element);
    }
    if (!flat) {
        made->handled = made->project = true;
        return 0;
    }
    made->kind = VLK_TF_ELLIPSE_2D;
    return aicr_DrawEllipse(e->center, a, b, angle, start, end, model, h.lineweight,
                            &made->element);
}

}  // namespace

int aimp_CheckArc(double radius, double start, double end) {
    // The arc length is the sweep in radians times the radius: 0 to 90 at radius 2 gives about
    // 3.14. An end at or below the start gives zero or less and is reported as too short, so
    // callers must first bring the end above the start.
    if ((end - start) * kArcPi / 180.0 * radius <= axtx_MinArcLen) return 1;
    if (radius <= axtx_MinArcRad) return 1;
    if (radius >= axtx_TOLIN) return 1;
    return 0;
}

KXX_CODE aimp_DXFExtVectToPlane(double* extrusion, double* point, double* plane) {
    double w[12];
    if (KXX_CODE code = axtx_ArbitraryAxisAlgorithm(extrusion, w); code != 0) return code;
    // The point is converted in place after the axes are known, so a failed axis computation
    // leaves it and the plane untouched.
    gdx_ApplyMatrix3D(GDX_MATRIX_INVERSE, 1, w, point, point);
    for (int k = 0; k < 3; ++k) {
        // Row k holds component k of the origin, the first axis and the second axis. The axes lie
        // four doubles apart in w, hence w[k] and w[4 + k].
        plane[3 * k] = point[k];
        plane[3 * k + 1] = w[k];
        plane[3 * k + 2] = w[4 + k];
    }
    return 0;
}

KXX_CODE aimp__FlattenNurbCurve(MDA_PTR curve) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, curve, &address); code != 0) return code;
    auto* n = static_cast<gdx_nurb_curve*>(address);
    // Control points are four doubles apart. Clearing the third drops the height, while the fourth
    // value stays as it was. A curve without a control point array skips the loop.
    for (MDA_COUNT k = 0; n->ctrl_pts != nullptr && k < n->num_of_ctrl_pts; ++k) n->ctrl_pts[4 * k + 2] = 0.0;
    n->planar = n->xy_planar = 1;
    // The old classification may no longer hold after flattening, as a tilted circle turns into an
    // ellipse, so the curve is marked as a general one.
    n->type = GDX_NURB_GENERAL;
    n->plane_normal[0] = n->plane_normal[1] = 0.0;
    n->plane_normal[2] = 1.0;
    return mda_UnlockEntity(MDA_UNLOCK_MODIFIED, curve);
}

// Ownership passes on success: the source curve is deleted and the caller owns the result. After a
// failure the source curve is still there for the caller to deal with.
KXX_CODE aimp__ApproxCurveByPolylines(MDA_PTR curve, int model, MDA_PTR* result) {
    *result = 0;
    gdx_approx_params params;
    if (KXX_CODE code = gdx_InitApproxParams(0, &params); code != 0) return code;
    int count = 0;
    GDX_OUT* pieces = nullptr;
    KXX_CODE code = gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, &params, curve, model, &count, &pieces);
    if (code == 0 && count == 1) {
        *result = pieces[0].db_ptr;
    } else if (code == 0 && count > 1) {
        std::vector<MDA_PTR> members(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) members[static_cast<std::size_t>(k)] = pieces[k].db_ptr;
        const double tols[4] = {gdx_Tol(MODEL_SPACE_PNT_TOL), gdx_Tol(TANGENT_TOL), gdx_Tol(CURVATURE_TOL),
                                gdx_Tol(DERIVATIVE_TOL)};
        code = gcr_CompCurve2(0, 0, tols, count, members.data(), nullptr, nullptr, model, result);
        // The pieces are deleted just when no composite curve could be built from them; otherwise
        // they are its members and must stay.
        if (code != 0)
            for (MDA_PTR m : members) gdx_DeleteEntity(0, m);
    } else if (code == 0) {
        // An approximation that succeeds with no pieces counts as an error. Otherwise the source
        // curve would be deleted below with nothing to take its place.
        code = dxcr__InvalidArg();
    }
    std::free(pieces);
    if (code == 0) gdx_DeleteEntity(0, curve);
    return code;
}

KXX_CODE aimp__ProjectGDXToXYPlane(MDA_PTR curve) {
    int type = 0, form = 0;
    if (KXX_CODE code = mda_ReadTypeForm(curve, &type, &form); code != 0) return code;
    const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    if (tf == GDX_POLYLINE_TF) {
        void* address = nullptr;
        if (KXX_CODE code = mda_LockEntity(0, curve, &address); code != 0) return code;
        auto* p = static_cast<gdx_polyline*>(address);
        for (MDA_COUNT k = 0; p->points != nullptr && k < p->num_of_pnts; ++k) p->points[3 * k + 2] = 0.0;
        p->planar = p->xy_planar = 1;
        p->plane_normal[0] = p->plane_normal[1] = 0.0;
        p->plane_normal[2] = 1.0;
        return mda_UnlockEntity(MDA_UNLOCK_MODIFIED, curve);
    }
    if (tf == GDX_NURB_CURVE_TF) return aimp__FlattenNurbCurve(curve);
    // Polylines and NURBS curves were flattened in place above. Arcs and conics go on through a
    // NURBS curve, since their projection can be a different kind of curve; other kinds return
    // unchanged with success.
    if (tf != GDX_ARC_TF && tf != GDX_CONIC_TF) return 0;
    const int model = axtx__GetGDXModel();
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    GDX_OUT nurbs;
    if (KXX_CODE code = gdx_ConvertCurveToNurbCurve(1, curve, model, tol, 0, 10, &nurbs); code != 0) return code;
    const MDA_PTR flat = nurbs.db_ptr;
    MDA_PTR result = flat;
    KXX_CODE code = aimp__FlattenNurbCurve(flat);
    int recognised = 0;
    MDA_PTR analytic = 0;
    const double tols[2] = {10.0 * tol, 10.0 * tol};
    // Tries to win back an exact curve from the flattened NURBS curve, within ten times the point
    // tolerance. A result of 2 brings a new analytic entity, 0 leads to polylines, and with other
    // values the flat NURBS curve itself is the result.
    if (code == 0) code = gdx_CurveToAnalytic(0, model, flat, tols, &recognised, &analytic);
    if (code == 0 && recognised == 2) {
        int t = 0, f = 0;
        mda_ReadTypeForm(analytic, &t, &f);
        const MDA_TF made = ddf_MakeTF(static_cast<unsigned>(t), static_cast<unsigned>(f));
        bool kept = made == GDX_ARC_TF || made == GDX_POLYLINE_TF;
        if (made == GDX_CONIC_TF) {
            void* address = nullptr;
            if (mda_LockEntity(0, analytic, &address) == 0) {
                kept = static_cast<const gdx_conic*>(address)->crvtyp == GDX_ELLIPSE;
                mda_UnlockEntity(0, analytic);
            }
        }
        if (kept) {
            gdx_DeleteEntity(0, flat);
            result = analytic;
        } else {
            // A parabola or a hyperbola is no curve of a drawing: its lines are.
            gdx_DeleteEntity(0, analytic);
            code = aimp__ApproxCurveByPolylines(flat, model, &result);
        }
    } else if (code == 0 && recognised == 0) {
        code = aimp__ApproxCurveByPolylines(flat, model, &result);
    }
    if (code != 0) {
        // What was made goes: the result, or the flat curve a failed approximation kept.
        gdx_DeleteEntity(0, result != 0 ? result : flat);
        return code;
    }
    // The result takes the curve's place under its identifier.
    code = mda__FreePtr(MDA_USE_RESERVED | 8 | 2, curve);
    if (code == 0) code = mda_ReplaceDbptr(0, result, curve);
    return code;
}

KXX_CODE aimp__ProjectDXFToXYPlane(MDA_PTR entity) {
    // An arc's angles are taken within their first turn, the same arc: the neutral arc refuses
    // angles whole turns away from where they point.
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    int type = 0, form = 0;
    mda_ReadTypeForm(entity, &type, &form);
    bool turned = false;
    if (auto* a = static_cast<dxf_arc*>(address);
        type == static_cast<int>(DXF_ARC_TF >> 16) && std::isfinite(a->sang) && std::isfinite(a->eang)) {
        // The sweep is taken before the start is reduced, and is held to one turn. From 730 to 20
        // the end first rises to 740, a sweep of 10; the start reduces to 10 and the arc is stored
        // as 10 to 20.
        const double sweep = std::fmin(EndAfter(a->sang, a->eang) - a->sang, 360.0);
        const double start = std::fmod(a->sang, 360.0);
        turned = start != a->sang || a->eang != start + sweep;
        a->sang = start < 0.0 ? start + 360.0 : start;
        a->eang = a->sang + sweep;
    }
    mda_UnlockEntity(turned ? MDA_UNLOCK_MODIFIED : 0, entity);
    MDA_PTR curve = 0, projected = 0;
    KXX_CODE code = dgdx_GetGDXData(1, entity, nullptr, axtx__GetGDXModel(), &curve);
    if (code == 0) code = aimp__ProjectGDXToXYPlane(curve);
    if (code == 0) code = dgdx_GetDXFData(0, curve, axtx_DXFModel, &projected);
    // The projection keeps the neutral curve's identifier, so this one deletion covers the curve
    // whether or not it was projected.
    if (curve != 0) gdx_DeleteEntity(0, curve);
    if (code != 0) return code;
    void* made = nullptr;
    code = mda_LockEntity(0, entity, &address);
    if (code == 0) {
        code = mda_LockEntity(0, projected, &made);
        if (code == 0) {
            StandIn(dxfi__Entity(address), dxfi__Entity(made));
            mda_UnlockEntity(MDA_UNLOCK_MODIFIED, projected);
        }
        // A failed unlock replaces the code, which keeps the replacement below from running on an
        // entity that may still be locked.
        if (mda_UnlockEntity(0, entity) != 0) {
            code = mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, "src/aimp/aimp__ProjectDXFToXYPlane", __LINE__);
        }
    }
    // Only now is the old entity replaced, under its own identifier.
    if (code == 0) code = mda__FreePtr(MDA_USE_RESERVED | 8 | 2, entity);
    if (code == 0) code = mda_ReplaceDbptr(0, projected, entity);
    if (code != 0 && mda_LockEntity(0, projected, &made) == 0) mda_UnlockEntity(MDA_UNLOCK_DELETE, projected);
    return code;
}

KXX_CODE aimp_GDXArcToCircle(int options, MDA_PTR arc, MDA_PTR entity, OLM_LIST* map_info) {
    MDA_PTR temporary = 0;
    if (KXX_CODE code = dgdx_GetDXFData(0, arc, axtx_DXFModel, &temporary); code != 0) return code;
    void* from = nullptr;
    void* to = nullptr;
    bool project = false;
    bool held = false;
    KXX_CODE code = mda_LockEntity(0, entity, &from);
    if (code == 0) {
        code = mda_LockEntity(0, temporary, &to);
        if (code == 0) {
            // The header comes from the entity the arc belongs to, so the temporary arc is mapped
            // with that entity's handles and attributes, while its own extrusion keeps describing
            // its plane.
            StandIn(dxfi__Entity(from), dxfi__Entity(to));
            // A drafting arc onto the XY plane: one already parallel to it only loses its
            // height. A space arc keeps its plane.
            if (!(options & 1)) {
                auto* a = static_cast<dxf_arc*>(to);
                double n[3] = {a->dxfhdr.extrusion[0], a->dxfhdr.extrusion[1],
                               std::fabs(a->dxfhdr.extrusion[2])};
                project = axtx__IsXYPlanar(n) == 0;
                if (!project) a->xyzloc[2] = 0.0;
            }
            // The projection works on the stored arc: it is written back for it. Otherwise the
            // arc stays locked, and so in memory, until it is deleted: the changes that no one
            // reads after the mapping are not written to the paging file.
            held = !project;
            if (project) mda_UnlockEntity(MDA_UNLOCK_MODIFIED, temporary);
        }
        mda_UnlockEntity(0, entity);
    }
    if (code == 0 && project) code = aimp__ProjectDXFToXYPlane(temporary);
    if (code == 0) code = aitx_DispatchEntity(temporary, map_info);
    // Deletion goes through an unlock, so an arc that is not held must be locked again first. This
    // also runs after a failure, so the temporary arc does not outlive the call.
    if (held || mda_LockEntity(0, temporary, &to) == 0)
        mda_UnlockEntity(MDA_UNLOCK_DELETE, temporary);
    return code;
}

KXX_CODE aimp_DXFArcToLines(int options, MDA_PTR entity, OLM_LIST* map_info) {
    MDA_PTR curve = 0, polyline = 0;
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    // Arcs come through here as well as circles, so both structures must keep the radius in the
    // same place. It is passed on as the size for the polyline approximation.
    const double radius = static_cast<const dxf_circle*>(address)->radius;
    mda_UnlockEntity(0, entity);
    KXX_CODE code =
        dgdx_GetGDXData(1, entity, gdx__IdentityMatrix, axtx__GetGDXModel(), &curve);
    if (code == 0) code = aomp__MapToGDXPolylineOfSize(curve, radius, &polyline);
    if (code == 0) code = aimp_GDXPolylineToLines(options, polyline, entity, map_info);
    // Both identifiers start at 0, so whatever was made before a failing step is deleted here. The
    // polyline is needed just until its segments have become host lines.
    if (polyline != 0) gdx_DeleteEntity(0, polyline);
    if (curve != 0) gdx_DeleteEntity(0, curve);
    return code;
}

KXX_CODE aimp_DXFArcToCircle(int options, MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFArcToCircle",
                     [&](void* address, AIMP_MADE* made) {
                         auto* a = static_cast<dxf_arc*>(address);
                         // Must come before the size check in Arc: 350 to 10 would otherwise have
                         // a negative length and end up as lines instead of a circle.
                         a->eang = EndAfter(a->sang, a->eang);
                         return Arc(options, entity, address, a->xyzloc, a->radius, a->sang,
                                    a->eang, false, map_info, made);
                     });
}

KXX_CODE aimp_DXFCircleToCircle(int options, MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFCircleToCircle",
                     [&](void* address, AIMP_MADE* made) {
                         const auto* c = static_cast<const dxf_circle*>(address);
                         // A full turn makes the size check compare the whole circumference, and
                         // the circle flag spares the angles from being mirrored for a downward
                         // extrusion.
                         return Arc(options, entity, address, c->xyzloc, c->radius, 0.0, 360.0,
                                    true, map_info, made);
                     });
}

KXX_CODE aimp_DXFEllipseToEllipse(int options, MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFEllipseToEllipse",
                     [&](void* address, AIMP_MADE* made) {
                         return Ellipse(options, address, made);
                     });
}
