// Host elements of several pieces: line strings and shapes as LWPOLYLINEs through the placement
// matrix, composite curves as a block of their members' entities, graphic primitives as a block
// of 3DFACEs and 3D polylines; and the two extreme points of a set of points.
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "aomp/aomp_blocks.h"
#include "aomp/aomp_frame.h"
#include "aopr/aopr.h"
#include "aopr/aopr_decoded.h"
#include "aotx/aotx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {

// Base point of the composite curve's block and insertion point of its INSERT alike, so the
// members stay at their own coordinates.
constexpr double kCompoundOrigin[3] = {0.0, 0.0, 0.0};

KXX_CODE CompoundMemoryError() {
    return mpm__SetError(MPM_ISSUENOW, AOMP_MEMORY_ERR, MPM_FATAL);
}

// An LWPOLYLINE through points of three doubles (z not used), open or closed.
KXX_CODE LWPolyline(const double* points, int n, bool closed, MDA_PTR* made) {
    // The z values are tested as well, though just x and y are written.
    if (!aomp__Finite(points, 3 * n)) return aomp__NotFinite();
    // One bulge for each vertex, zero for a straight segment, and two widths, for the start and
    // the end of the segment.
    std::vector<double> xy(2 * static_cast<std::size_t>(n)), bulges(n, 0.0),
        widths(2 * static_cast<std::size_t>(n), 0.0);
    for (int k = 0; k < n; ++k) {
        xy[2 * k] = points[3 * k];
        xy[2 * k + 1] = points[3 * k + 1];
    }
    return dxcr_LWPolyline(0, 0, static_cast<short>(closed ? 1 : 0), 0.0, 0.0, 0.0, n, xy.data(),
                           bulges.data(), widths.data(), axtx_DXFModel, made);
}

// Points of three doubles mapped through the placement matrix.
KXX_CODE Mapped(const double* points, int n, OLM_LIST* map_info, std::vector<double>* out) {
    double* mapped = nullptr;
    const KXX_CODE code = aomp_ApplyMatrixToPoints(points, n, map_info, &mapped);
    // The buffer comes from malloc and is copied and freed here, also when the mapping failed;
    // `out` is left alone when there was no buffer.
    if (mapped != nullptr) out->assign(mapped, mapped + 3 * static_cast<std::size_t>(n));
    std::free(mapped);
    return code;
}

KXX_CODE LineString(void* r, const double* matrix, MDA_PTR* made) {
    const auto* s = static_cast<const VLK_LINE_STRING*>(r);
    // Mapped takes its matrix from a list, so an otherwise empty one carries it in `user`.
    OLM_LIST placement{};
    placement.user = const_cast<double*>(matrix);
    std::vector<double> points;
    const int n = static_cast<int>(s->npts);
    // Has to come before the mapping: an empty line string has no first point to take the address
    // of.
    if (n < 1) return aomp__Degenerate();
    if (KXX_CODE code = Mapped(n > 0 ? &s->xypts[0][0] : kCompoundOrigin, n, &placement, &points);
        code != 0) {
        return code;
    }
    return LWPolyline(points.data(), n, false, made);
}

// Enters a counting record of the host-entity model; CLEANUP_ERR with the source when that fails.
KXX_CODE Count(void* record, const char* source, int line) {
    MDA_PTR counted = 0;
    // A null record passes as success, so callers can come here after a failed allocation and
    // still return their own error.
    if (record != nullptr && mda_CreateEntity(0, record, &counted) != 0) {
        return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, source, line);
    }
    return 0;
}

}  // namespace

// A line string counts only when its polyline was made.
KXX_CODE aomp_DrawLineStringToDXFPolyline(int element, OLM_LIST* map_info) {
    return aomp__MapElement(element, map_info, VLK_TF_LINE_STRING, aopr_DrawLineString, LineString,
                            false, "src/aomp/aomp_DrawLineStringToDXFPolyline", false);
}

// Makes one polyline for each polygon of the shape. The code is carried from step to step and the
// first failure ends the work, while polylines already listed stay in the list. The counting
// record is entered on both outcomes.
KXX_CODE aomp_DrawShapeToDXFPolyline(int element, OLM_LIST* map_info) {
    void* record = nullptr;
    KXX_CODE code = mda_MallocEntity2(0, axtx_VELKAModel, VLK_TF_SHAPE_2D, &record);
    AOPR_SHAPE shape;
    if (code == 0) code = aopr_DrawShape(element, &shape);
    int model = axtx_VlkModel, type = 0, form = 0, ier = 0;
    if (code == 0) girtps(&model, &element, &type, &form, &ier);
    // Forms 0 to 2 are closed outlines, the open shape (3) is not.
    const bool closed = form >= 0 && form <= 2;
    for (const std::vector<double>& polygon : shape.polygon) {
        if (code != 0) break;
        const int n = static_cast<int>(polygon.size() / 2);
        // The polygon holds pairs of x and y, the mapping wants triples: five points come as 10
        // doubles and go on as 15, z being zero.
        std::vector<double> xyz(3 * static_cast<std::size_t>(n), 0.0), points;
        for (int k = 0; k < n; ++k) {
            xyz[3 * k] = polygon[2 * k];
            xyz[3 * k + 1] = polygon[2 * k + 1];
        }
        MDA_PTR made = 0;
        code = Mapped(xyz.data(), n, map_info, &points);
        if (code == 0) code = LWPolyline(points.data(), n, closed, &made);
        if (code == 0) code = aomp_MapAttributes(0, axtx_VlkModel, element, made);
        // Listed after the attributes are set, so the caller's list gets no polyline whose
        // attributes failed.
        if (code == 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &made);
    }
    const KXX_CODE counted = Count(record, "src/aomp/aomp_DrawShapeToDXFPolyline", __LINE__);
    // An error of the mapping goes before one of the counting.
    return code != 0 ? code : counted;
}

// Dispatches the members into an inner list, turns what they made into one block and hands the
// caller an INSERT of it. A member can be of another kind, so its own mapping decides which
// entities the block receives.
KXX_CODE aomp_CompositeCurveToDXFPolyline(int element, OLM_LIST* map_info) {
    // A curve mapped before is not built again: the entity it already has joins the list.
    if (MDA_PTR known = aomp_IsDuplicateEntity(element); known != 0) {
        olm_AddObject(0, map_info, OLM_LAST, &known);
        return 0;
    }
    // Held until the function returns, so it spans the dispatch of the members; an element that
    // cannot be entered ends with the guard's own code.
    const AOMP_ACTIVE active(element);
    if (!active.entered()) return active.refusal();
    aomp_ProcessAssocText(element, gdx__IdentityMatrix, map_info);
    // Keeps the members' entities apart from the caller's list, which receives the INSERT in their
    // place.
    AOMP_INNER_LIST members(map_info, 10);
    if (members.list == nullptr) return CompoundMemoryError();
    // Two calls: gsntcc gives the number of members, which sizes the buffer that gsctcc then
    // fills.
    int model = axtx_VlkModel, count = 0, ier = 0;
    if (gsntcc(&model, &element, &count, &ier) != 0 || ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gsntcc",
                             "aomp_CompositeCurveToDXFPolyline");
    }
    std::vector<int> member;
    try {
        // A count below zero is taken as zero; with no members gsctcc is not called at all.
        member.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0);
    } catch (const std::bad_alloc&) {
        return CompoundMemoryError();
    }
    if (count > 0 && (gsctcc(&model, &element, &count, member.data(), &ier) != 0 || ier != 0)) {
        return mpm__SetError(MPM_ISSUENOW, AOMP_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "gsctcc",
                             "aomp_CompositeCurveToDXFPolyline");
    }
    {
        // The members' entities belong to the block, not to the drawing beside it.
        const AOMP_ATTRIBUTES inside([](DXF_HDR& r) { r.block_flag = 1; });
        // The result of a member is not looked at, so the remaining members are dispatched
        // whatever it was.
        for (int m : member) aotx_DispatchEntity(m, members.list);
    }
    // The block and the INSERT are made after the scope of the changed attributes has ended, since
    // the INSERT stands in the drawing and not inside the block.
    const std::vector<MDA_PTR> made = members.handles();
    char *name = nullptr, *name2 = nullptr;
    // Both names belong to this function from here on and are freed once the block and the INSERT
    // are made.
    if (KXX_CODE code = aomp_GetBlockName(0, &name, &name2); code != 0) return code;
    MDA_PTR block = 0, insert = 0;
    KXX_CODE code =
        dxcr_Block(0, 0, 64, name, name2, "", kCompoundOrigin, nullptr,
                   static_cast<int>(made.size()), 0, made.data(), nullptr, axtx_DXFModel, &block);
    if (code == 0) {
        // Refers to the block by name and by handle, so the block has to exist first. Unit scales
        // and no rotation leave the geometry where the members put it.
        code = dxcr_Insert(0, 0, name, kCompoundOrigin, 1.0, 1.0, 1.0, 0.0, 1, 1, 0.0, 0.0, 0, 0,
                           block, nullptr, axtx_DXFModel, &insert);
    }
    std::free(name);
    std::free(name2);
    const KXX_CODE counted = aomp__Count(ddf_MakeTF(24, 1));
    if (code == 0) olm_AddObject(0, map_info, OLM_LAST, &insert);
    return code != 0 ? code : counted;
}

// Contours of three or four corners become one 3DFACE each; contours of another length are passed
// over without an error.
KXX_CODE aomp__FaceToDXF3DFace(const AOPR_SOLID& solid, int face, std::vector<MDA_PTR>* entities,
                               int element) {
    for (const std::vector<int>& contour : solid.face[static_cast<std::size_t>(face)].contour) {
        if (contour.size() != 3 && contour.size() != 4) continue;
        double corners[12];
        for (std::size_t k = 0; k < 4; ++k) {
            // A 3DFACE takes four corners, so a triangle repeats its last one: for k = 3 and three
            // indices, min(3, 2) picks index 2 again.
            const int v = contour[std::min<std::size_t>(k, contour.size() - 1)];
            for (int d = 0; d < 3; ++d) corners[3 * k + d] = solid.xyz[3 * static_cast<std::size_t>(v) + d];
        }
        if (!aomp__Finite(corners, 12)) return aomp__NotFinite();
        MDA_PTR made = 0;
        if (KXX_CODE code = dxcr_3DFace(0, 0, corners, axtx_DXFModel, &made); code != 0) return code;
        // Handed over before the attributes are set: if those fail, the face is still among the
        // entities the caller puts into its block.
        entities->push_back(made);
        if (KXX_CODE code = aomp_MapAttributes(0, axtx_VlkModel, element, made); code != 0) {
            return code;
        }
    }
    return 0;
}

// Writes each contour as a 3D polyline of any length. Like its 3DFACE counterpart it reads
// vertices that the caller has already placed, and adds to the same vector.
KXX_CODE aomp__FaceToDXF3DPolyline(const AOPR_SOLID& solid, int face,
                                   std::vector<MDA_PTR>* entities, int element) {
    for (const std::vector<int>& contour : solid.face[static_cast<std::size_t>(face)].contour) {
        std::vector<double> points;
        try {
            for (int v : contour) {
                points.insert(points.end(), &solid.xyz[3 * static_cast<std::size_t>(v)],
                              &solid.xyz[3 * static_cast<std::size_t>(v)] + 3);
            }
        } catch (const std::bad_alloc&) {
            return CompoundMemoryError();
        }
        const int n = static_cast<int>(contour.size());
        if (!aomp__Finite(points.data(), 3 * n)) return aomp__NotFinite();
        // Closed is judged by position, not by index: a contour 0, 1, 2, 0 closes, and so does one
        // ending in another vertex at the same place. A single point is at distance zero from
        // itself, hence the minimum of two.
        const bool closed =
            n >= 2 && mth_GetDistance(3, points.data(), points.data() + 3 * (n - 1)) < 1e-13;
        MDA_PTR made = 0;
        if (KXX_CODE code = dxcr_3DPolyline(0, 0, closed ? 1 : 0, n, points.data(), axtx_DXFModel,
                                            &made);
            code != 0) {
            return code;
        }
        entities->push_back(made);
        if (KXX_CODE code = aomp_MapAttributes(0, axtx_VlkModel, element, made); code != 0) {
            return code;
        }
    }
    return 0;
}

KXX_CODE aomp_GraphicPrimitiveToDXF(int element, OLM_LIST* map_info) {
    aomp_ProcessAssocText(element, gdx__IdentityMatrix, map_info);
    int model = axtx_VlkModel, type = 0, form = 0, ier = 0;
    girtps(&model, &element, &type, &form, &ier);
    // Forms 1 and 2 are counted under their own number, the others together under 3.
    const unsigned kind_form = form == 1 || form == 2 ? static_cast<unsigned>(form) : 3u;
    void* record = nullptr;
    KXX_CODE code = mda_MallocEntity2(0, axtx_VELKAModel, ddf_MakeTF(64, kind_form), &record);
    AOPR_SOLID solid;
    if (code == 0) code = aopr_Solid(element, &solid);
    std::vector<MDA_PTR> entities;
    MDA_PTR insert = 0;
    if (code == 0) {
        const int n = static_cast<int>(solid.xyz.size() / 3);
        // The vertices are placed once, in place and ahead of the loop, because faces share them
        // by index; mapping them face by face would move a shared vertex twice.
        if (n > 0) gdx_ApplyMatrix3D(0, n, aomp__Placement(map_info), solid.xyz.data(), solid.xyz.data());
        {
            // The faces belong to the block, not to the drawing beside it.
            const AOMP_ATTRIBUTES inside([](DXF_HDR& r) { r.block_flag = 1; });
            for (int f = 0; f < static_cast<int>(solid.face.size()) && code == 0; ++f) {
                // A face without a normal, its length below 1e-13, is drawn as an open or closed
                // line; one with a normal as a surface.
                code = mth_GetVectorMag(3, solid.face[static_cast<std::size_t>(f)].normal) < 1e-13
                           ? aomp__FaceToDXF3DPolyline(solid, f, &entities, element)
                           : aomp__FaceToDXF3DFace(solid, f, &entities, element);
            }
        }
        // Runs after a failed face too, so the faces made until then still reach the drawing; the
        // face's error is the one that is returned.
        if (!entities.empty()) {
            const KXX_CODE made = aomp_CreateInsertBlock(AOMP_BLOCK_NAMED, element, map_info,
                                                         static_cast<int>(entities.size()),
                                                         entities.data(), &insert);
            if (code == 0) code = made;
        }
    }
    const KXX_CODE counted = Count(record, "src/aomp/aomp_GraphicPrimitiveToDXF", __LINE__);
    // Depends on the INSERT alone and not on the code, so a partly mapped primitive is listed as
    // well.
    if (insert != 0 && map_info != nullptr) olm_AddObject(0, map_info, OLM_LAST, &insert);
    return code != 0 ? code : counted;
}

// Reduces the points to the two with the smallest and the largest key, in that order. Mode 1 takes
// the distance in x and y from the first reference point; another mode takes the angle,
// counterclockwise about the point at reference[4] and [5], from the direction of the first
// reference point. Up to one point is left as it is.
KXX_CODE aomp_OrderPoints(int mode, const double* reference, int* count, double* points) {
    if (*count <= 1) return 0;
    std::vector<double> key;
    try {
        key.resize(static_cast<std::size_t>(*count));
    } catch (const std::bad_alloc&) {
        return CompoundMemoryError();
    }
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    const auto positive = [](double a) { return a < 0.0 ? a + kTwoPi : a; };
    // Computed in both modes, so `reference` needs six readable doubles even where just the
    // distance counts.
    const double a0 = positive(std::atan2(reference[1] - reference[5], reference[0] - reference[4]));
    for (int k = 0; k < *count; ++k) {
        const double* p = points + 3 * k;
        if (mode == 1) {
            key[k] = mth_GetDistance(2, p, reference);
        } else {
            double a = positive(std::atan2(p[1] - reference[5], p[0] - reference[4]));
            // Measures on from the reference direction across zero: with the reference at 350
            // degrees, a point at 10 counts as 370 and gets the key 20.
            if (a < a0) a += kTwoPi;
            key[k] = a - a0;
        }
    }
    // On equal keys the earlier point wins. If all keys are equal, both indices stay 0 and the
    // same point is returned twice.
    int low = 0, high = 0;
    for (int k = 1; k < *count; ++k) {
        if (key[k] < key[low]) low = k;
        if (key[k] > key[high]) high = k;
    }
    // Both points are copied before the first two places are overwritten: with low = 1 and high =
    // 0, writing directly would lose point 0 before it is read.
    const double first[3] = {points[3 * low], points[3 * low + 1], points[3 * low + 2]};
    const double last[3] = {points[3 * high], points[3 * high + 1], points[3 * high + 2]};
    for (int d = 0; d < 3; ++d) {
        points[d] = first[d];
        points[3 + d] = last[d];
    }
    *count = 2;
    return 0;
}
