// DXF LWPOLYLINE, POLYLINE and SOLID entities as host elements: a polyline segment by segment
// (lines and circle arcs) or as one drafting shape once its arcs are chains of straight segments;
// a solid as a closed drafting shape.
#include <cmath>
#include <numbers>
#include <vector>

#include "aimp/aimp.h"
#include "aimp/aimp_frame.h"
#include "aomp/aomp.h"
#include "aopr/aopr.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_kernel.h"

namespace {

constexpr double kPolylineDegrees = 180.0 / std::numbers::pi;  // radians to degrees
// A vertex has a bulge when its bulge exceeds this in size.
constexpr double kBulge = 1e-13;
// Vertices a shape leaves out: curve-fit tangents, spline frame points, mesh and face vertices.
constexpr int kNotOnOutline = 2 | 16 | 64 | 128;

MDA_TF TypeForm(MDA_PTR ptr) {
    int type = 0, form = 0;
    mda_ReadTypeForm(ptr, &type, &form);
    return ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
}

int KindOf(MDA_PTR ptr) { return static_cast<int>(TypeForm(ptr) >> 16); }

KXX_CODE PolylineCleanup(const char* source, int line) {
    return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, line);
}

// Points of an entity's object coordinate system seen from above: x and y of their place in the
// world. Drawings keep mirrored outlines as an extrusion of (0, 0, -1) over unmirrored points.
class World {
  public:
    explicit World(const double* extrusion) {
        double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
        plain_ = n[0] == 0.0 && n[1] == 0.0 && n[2] > 0.0;
        if (!plain_ && axtx_ArbitraryAxisAlgorithm(n, w_) != 0) plain_ = true;
    }
    void Put(double x, double y, double z, std::vector<double>* out) const {
        double p[3] = {x, y, z};
        if (!plain_) gdx_ApplyMatrix3D(GDX_MATRIX_INVERSE, 1, w_, p, p);
        out->push_back(p[0]);
        out->push_back(p[1]);
    }

  private:
    bool plain_ = true;
    double w_[12] = {};
};

// One drafting shape through the points, or a drafting line for two of them.
KXX_CODE MakeShape(int closure, const std::vector<double>& points, double lineweight,
                   AIMP_MADE* made) {
    const int n = static_cast<int>(points.size() / 2);
    const int model = axtx__GetVlkModel();
    made->kind = VLK_TF_SHAPE_2D;
    if (n == 2) {
        return aicr_DrawLine(points.data(), 1, points.data() + 2, 1, model, lineweight,
                             &made->element);
    }
    if (n < 2) return mpm__SetError(MPM_ISSUENOW, AIMP_INVALID_POLYLINE, MPM_WARNING);
    return aicr_DrawShape(closure, 1, n, points.data(), model, lineweight, &made->element);
}

// The vertex entities of a POLYLINE in order, each locked in turn.
template <class Visit>
KXX_CODE ForEachVertex(const dxf_polyline_base1* p, Visit visit) {
    for (MDA_COUNT k = 0; k < p->num_vtx; ++k) {
        void* v = nullptr;
        if (mda_LockEntity(0, p->vertex[k], &v) != 0) continue;
        const bool stop = visit(static_cast<const dxf_vertex*>(v));
        mda_UnlockEntity(0, p->vertex[k]);
        if (stop) break;
    }
    return 0;
}

KXX_CODE Composite(int options, MDA_PTR entity, OLM_LIST* map_info, const char* source) {
    MDA_PTR curve = 0;
    const KXX_CODE code =
        dgdx_GetGDXData(DGDX_PLAIN, entity, gdx__IdentityMatrix, axtx__GetGDXModel(), &curve);
    if (code != 0) return code;
    // The segments report their own failures; the polyline goes on to the next entity.
    const MDA_TF tf = TypeForm(curve);
    if (tf == GDX_ARC_TF) {
        aimp_GDXArcToCircle(options, curve, entity, map_info);
    } else if (tf == GDX_POLYLINE_TF) {
        aimp_GDXPolylineToLines(options, curve, entity, map_info);
    } else if (tf == GDX_COMP_CURVE_TF) {
        aimp_GDXCompCurveToVelka(options, curve, entity, map_info);
    }
    if (gdx_DeleteEntity(0, curve) != 0) return PolylineCleanup(source, __LINE__);
    return 0;
}

// The radius of the largest arc of a polyline's curve, 0 when it has none. A bulge can bend a
// short segment into a huge circle: its chords are made to a share of that size.
double LargestRadius(MDA_PTR curve) {
    void* address = nullptr;
    if (mda_LockEntity(0, curve, &address) != 0) return 0.0;
    std::vector<MDA_PTR> arcs;
    if (TypeForm(curve) == GDX_ARC_TF) {
        arcs.push_back(curve);
    } else if (TypeForm(curve) == GDX_COMP_CURVE_TF) {
        const auto* c = static_cast<const gdx_comp_curve*>(address);
        for (MDA_COUNT k = 0; k < c->num_of_curves; ++k) {
            if (TypeForm(c->curves[k]) == GDX_ARC_TF) arcs.push_back(c->curves[k]);
        }
    }
    mda_UnlockEntity(0, curve);
    double radius = 0.0;
    for (const MDA_PTR arc : arcs) {
        void* a = nullptr;
        if (mda_LockEntity(0, arc, &a) != 0) continue;
        radius = std::fmax(radius, std::fabs(static_cast<const gdx_arc*>(a)->radius));
        mda_UnlockEntity(0, arc);
    }
    return radius;
}

// The polyline freed of its bulges: its arcs approximated within the curve tolerance, the
// result a new entity with the polyline's header.
KXX_CODE RemoveBulges(MDA_PTR entity, MDA_PTR* result, const char* source) {
    *result = entity;
    MDA_PTR curve = 0, polyline = 0, made = 0;
    KXX_CODE code = dgdx_GetGDXData(DGDX_PLAIN, entity, nullptr, axtx__GetGDXModel(), &curve);
    if (code == 0) code = aomp__MapToGDXPolylineOfSize(curve, LargestRadius(curve), &polyline);
    if (code == 0) code = dgdx_GetDXFData(0, polyline, axtx_DXFModel, &made);
    void* from = nullptr;
    void* to = nullptr;
    if (code == 0) code = mda_LockEntity(0, entity, &from);
    if (code == 0) {
        code = mda_LockEntity(0, made, &to);
        if (code == 0) {
            DXF_HDR& h = dxfi__Entity(to)->dxfhdr;
            h = dxfi__Entity(from)->dxfhdr;
            // The references to layer and line type held through the store, as the old ones are.
            for (MDA_PTR* field : {&h.entlayerobjhandle, &h.entltypeobjhandle}) {
                const MDA_PTR target = *field;
                *field = 0;
                if (target != 0 && code == 0) code = mda_AddPtr(made, target, field);
            }
            if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, made) != 0)
                code = PolylineCleanup(source, __LINE__);
        }
        if (mda_UnlockEntity(0, entity) != 0) code = PolylineCleanup(source, __LINE__);
    }
    if (code == 0) {
        *result = made;
    } else if (made != 0 && mda_LockEntity(0, made, &to) == 0) {
        mda_UnlockEntity(MDA_UNLOCK_DELETE, made);
    }
    if (polyline != 0 && gdx_DeleteEntity(0, polyline) != 0)
        code = PolylineCleanup(source, __LINE__);
    if (curve != 0 && gdx_DeleteEntity(0, curve) != 0) code = PolylineCleanup(source, __LINE__);
    return code;
}

int Vertices(const dxf_lwpolyline* p) { return p->npoints; }
int Vertices(const dxf_polyline_base1* p) { return p->num_vtx; }

// The entity itself unless it has a bulge and two vertices at least.
template <class Entity>
KXX_CODE NonBulged(MDA_PTR entity, MDA_PTR* result, KXX_CODE (*has_bulge)(MDA_PTR),
                   KXX_CODE (*remove)(MDA_PTR, MDA_PTR*)) {
    *result = entity;
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    const bool few = Vertices(static_cast<const Entity*>(address)) < 2;
    mda_UnlockEntity(0, entity);
    const KXX_CODE has = has_bulge(entity);
    if (has != 1) return has;
    return few ? 0 : remove(entity, result);
}

}  // namespace

KXX_CODE aimp_DXFLWPolylineToComposite(int options, MDA_PTR entity, OLM_LIST* map_info) {
    return Composite(options, entity, map_info, "src/aimp/aimp_DXFLWPolylineToComposite");
}

KXX_CODE aimp_DXFPolylineToComposite(int options, MDA_PTR entity, OLM_LIST* map_info) {
    return Composite(options, entity, map_info, "src/aimp/aimp_DXFPolylineToComposite");
}

KXX_CODE aimp_GDXCompCurveToVelka(int options, MDA_PTR curve, MDA_PTR entity,
                                  OLM_LIST* map_info) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, curve, &address); code != 0) return code;
    const auto* c = static_cast<const gdx_comp_curve*>(address);
    const std::vector<MDA_PTR> members(c->curves, c->curves + c->num_of_curves);
    mda_UnlockEntity(0, curve);
    for (const MDA_PTR member : members) {
        const MDA_TF tf = TypeForm(member);
        if (tf == GDX_POLYLINE_TF) {
            aimp_GDXPolylineToLines(options, member, entity, map_info);
            continue;
        }
        if (tf != GDX_ARC_TF) continue;
        void* a = nullptr;
        if (KXX_CODE code = mda_LockEntity(0, member, &a); code != 0) return code;
        const auto* arc = static_cast<const gdx_arc*>(a);
        const double radius = arc->radius;
        const int lines = aimp_CheckArc(radius, arc->start_angle * kPolylineDegrees,
                                        arc->end_angle * kPolylineDegrees);
        mda_UnlockEntity(0, member);
        if (lines) {
            // Too small or too large for a host circle: its chords, with the polyline's
            // attributes; a huge one's to a share of its size.
            MDA_PTR polyline = 0;
            if (aomp__MapToGDXPolylineOfSize(member, radius, &polyline) == 0) {
                aimp_GDXPolylineToLines(options, polyline, entity, map_info);
            }
            if (polyline != 0) gdx_DeleteEntity(0, polyline);
        } else {
            aimp_GDXArcToCircle(options, member, entity, map_info);
        }
    }
    return 0;
}

KXX_CODE aimp_LWPolylineHasBulge(MDA_PTR entity) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    const auto* p = static_cast<const dxf_lwpolyline*>(address);
    int has = 0;
    for (MDA_COUNT k = 0; p->bulge != nullptr && k < p->npoints && !has; ++k) {
        has = std::fabs(p->bulge[k]) > kBulge ? 1 : 0;
    }
    if (mda_UnlockEntity(0, entity) != 0)
        return PolylineCleanup("src/aimp/aimp_LWPolylineHasBulge", __LINE__);
    return has;
}

KXX_CODE aimp_PolylineHasBulge(MDA_PTR entity) {
    void* address = nullptr;
    if (KXX_CODE code = mda_LockEntity(0, entity, &address); code != 0) return code;
    int has = 0;
    ForEachVertex(static_cast<const dxf_polyline_base1*>(address), [&](const dxf_vertex* v) {
        has = std::fabs(v->bulge) > kBulge ? 1 : 0;
        return has != 0;
    });
    if (mda_UnlockEntity(0, entity) != 0)
        return PolylineCleanup("src/aimp/aimp_PolylineHasBulge", __LINE__);
    return has;
}

KXX_CODE aimp_RemoveLWPolylineBulges(MDA_PTR entity, MDA_PTR* result) {
    return RemoveBulges(entity, result, "src/aimp/aimp_RemoveLWPolylineBulges");
}

KXX_CODE aimp_RemovePolylineBulges(MDA_PTR entity, MDA_PTR* result) {
    return RemoveBulges(entity, result, "src/aimp/aimp_RemovePolylineBulges");
}

KXX_CODE aimp_GetNonBulgedLWPolyline(MDA_PTR entity, MDA_PTR* result) {
    return NonBulged<dxf_lwpolyline>(entity, result, aimp_LWPolylineHasBulge,
                                     aimp_RemoveLWPolylineBulges);
}

KXX_CODE aimp_GetNonBulgedPolyline(MDA_PTR entity, MDA_PTR* result) {
    return NonBulged<dxf_polyline_base1>(entity, result, aimp_PolylineHasBulge,
                                         aimp_RemovePolylineBulges);
}

KXX_CODE aimp_DXFLWPolylineToDrawShape(MDA_PTR entity, OLM_LIST* map_info) {
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFLWPolylineToDrawShape",
                     [&](void* address, AIMP_MADE* made) {
                         const auto* p = static_cast<const dxf_lwpolyline*>(address);
                         const World world(p->dxfhdr.extrusion);
                         std::vector<double> points;
                         for (MDA_COUNT k = 0; k < p->npoints; ++k) {
                             world.Put(p->points[k][0], p->points[k][1], p->elev, &points);
                         }
                         return MakeShape((p->pflag & 512) ? 0 : 1, points,
                                          aimp__Lineweight(address), made);
                     });
}

KXX_CODE aimp_DXFPolylineToDrawShape(MDA_PTR entity, OLM_LIST* map_info) {
    const bool space = KindOf(entity) == static_cast<int>(DXF_3DPOLYLINE_TF >> 16);
    return aimp__Map(entity, map_info, "src/aimp/aimp_DXFPolylineToDrawShape",
                     [&](void* address, AIMP_MADE* made) {
                         const auto* p = static_cast<const dxf_polyline_base1*>(address);
                         // A 3D polyline's vertices are in the world already.
                         static constexpr double kUp[3] = {0, 0, 1};
                         const World world(space ? kUp : p->dxfhdr.extrusion);
                         std::vector<double> points;
                         ForEachVertex(p, [&](const dxf_vertex* v) {
                             if ((v->vflag & kNotOnOutline) == 0) {
                                 world.Put(v->xyzloc[0], v->xyzloc[1],
                                           space ? v->xyzloc[2] : p->xyzloc[2], &points);
                             }
                             return false;
                         });
                         return MakeShape(p->closed_flag1 == 1 ? 0 : 1, points,
                                          aimp__Lineweight(address), made);
                     });
}

KXX_CODE aimp_DXFSolidToDrawShape(MDA_PTR entity, OLM_LIST* map_info) {
    int filled = 0;
    const KXX_CODE code = aimp__Map(entity, map_info, "src/aimp/aimp_DXFSolidToDrawShape",
                     [&](void* address, AIMP_MADE* made) {
                         const auto* s = static_cast<const dxf_solid*>(address);
                         const auto apart = [](const double* a, const double* b) {
                             return std::hypot(a[0] - b[0], a[1] - b[1]) >= kBulge;
                         };
                         // The third and fourth corners the same (or the fourth on the first):
                         // a triangle; else the corners go round 1, 2, 4, 3.
                         const bool triangle =
                             !apart(s->xyz3, s->xyz4) || !apart(s->xyz1, s->xyz4);
                         const World world(s->dxfhdr.extrusion);
                         std::vector<double> points;
                         for (const double* c : {s->xyz1, s->xyz2}) {
                             world.Put(c[0], c[1], c[2], &points);
                         }
                         if (triangle) {
                             world.Put(s->xyz3[0], s->xyz3[1], s->xyz3[2], &points);
                         } else {
                             world.Put(s->xyz4[0], s->xyz4[1], s->xyz4[2], &points);
                             world.Put(s->xyz3[0], s->xyz3[1], s->xyz3[2], &points);
                         }
                         const KXX_CODE made_code =
                             MakeShape(0, points, aimp__Lineweight(address), made);
                         filled = made->element;
                         return made_code;
                     });
    // A solid is filled with the colour pattern of its colour.
    return code != 0 ? code : aimp__AddColorPattern(filled, map_info);
}
