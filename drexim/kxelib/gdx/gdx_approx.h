#pragma once
// The linear approximation (tessellation) engine: the caller's parameter record, the settings
// block and the workspaces. Workspaces form a stack; the top one is current. A caller pushes one,
// sets it up, lets tessellators fill it, reads the points and pops it; a tessellator that needs
// scratch room pushes its own on top.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_kernel.h"

enum : int {
    GDX_APPROX_KEEP = 2,  // gdx_AllocateApprox: keep the previous workspace underneath
};
enum : int {
    GDX_APPROX_POINTS = 0,       // point type: model points
    GDX_APPROX_POINTS_PARMS = 2  // model points with their normalised parameters
};
// Methods: a number of points, a number of points but only the ends of linear pieces, a chord
// tolerance, points per segment.
enum : int {
    GDX_APPROX_NUM_PNTS = 0,
    GDX_APPROX_NUM_OR_LINEAR = 1,
    GDX_APPROX_CHORD = 2,
    GDX_APPROX_PER_SEG = 3,
    GDX_APPROX_MAX_METHOD = 3
};
// gdx_LinearApproxEntity options: results entered in the model; a composite's segments as
// separate polylines; facets split into planar polygons.
enum : int { GDX_LINAPPROX_ENTER = 1, GDX_LINAPPROX_SPLIT = 8, GDX_LINAPPROX_PLANAR = 64 };

struct GDX_ATTR_STACK_FREE {
    void operator()(OLM_LIST* stack) const { eam_FreeAttrStack(0, stack); }
};

// A growable array of plain values that is not cleared when made; empty means absent. It may
// hold more room than its size (a block kept from an earlier workspace): a size within the room
// needs no new block.
template <class T>
class GdxApproxArray {
  public:
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    bool present() const { return data_ != nullptr; }
    std::size_t size() const { return size_; }
    std::size_t room() const { return room_; }
    // Room for n values, the first `keep` kept; false when there is no memory.
    bool resize(std::size_t n, std::size_t keep) {
        if (data_ != nullptr && n <= room_) {
            size_ = n;
            return true;
        }
        const std::size_t room = n == 0 ? 1 : n;
        std::unique_ptr<T[]> grown(new (std::nothrow) T[room]);
        if (grown == nullptr) return false;
        if (data_ != nullptr && keep > 0)
            std::memcpy(grown.get(), data_.get(), sizeof(T) * std::min({keep, n, size_}));
        data_ = std::move(grown);
        size_ = n;
        room_ = room;
        return true;
    }
    void reset() {
        data_.reset();
        size_ = room_ = 0;
    }
    void swap(GdxApproxArray& other) noexcept {
        data_.swap(other.data_);
        std::swap(size_, other.size_);
        std::swap(room_, other.room_);
    }

  private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0, room_ = 0;
};

// The caller's record for gdx_LinearApproxEntity; the callee works on a copy.
struct gdx_approx_params {
    std::int32_t method = 2;
    double tolerance = 0.001;
    std::int32_t pnts_per_seg = 10;
    std::int32_t num_of_pnts = 100;
    std::int32_t facets = 0;
    std::int32_t u_mesh_curves = 5;
    std::int32_t v_mesh_curves = 5;
    std::int32_t parm_flag = 0;
    std::int32_t warnings = 1;
};

// The settings block, owned by exactly one workspace.
struct gdx_approx_settings {
    std::int32_t capacity = 5000;
    std::int32_t increment = 2500;
    std::int32_t method = 2;
    std::int32_t num_of_pnts = 100;
    std::int32_t v_num_of_pnts = 100;
    double tolerance = 0.001;
    std::int32_t u_mesh_curves = 5;
    std::int32_t v_mesh_curves = 5;
    std::int32_t facets = 0;
    std::unique_ptr<OLM_LIST, GDX_ATTR_STACK_FREE> attr_stack;
    std::int32_t pnts_per_seg = 10;
    std::int32_t v_pnts_per_seg = 10;
    std::int32_t edge_flag = 1;
    std::int32_t warnings = 1;
    std::int32_t drop_coincident = 1;
};

// One workspace. Points and parameter points have room for `capacity` points, `seg_ends` for
// capacity / 2 entries; facet edges (two point indices each) for `facet_edge_capacity` edges and
// `strip_ends` for half as many.
struct gdx_approx_data {
    double tolerance = 0.001;
    double tolerance_sq = 1e-6;
    std::int32_t method = 2;
    std::int32_t point_type = 0;
    std::int32_t capacity = 5000;
    std::int32_t increment = 2500;
    std::int32_t num_of_pnts = 0;
    GdxApproxArray<double> points;       // x y z per point
    GdxApproxArray<double> parm_points;  // u v per point, absent until asked for
    std::int32_t num_of_segs = 0;
    GdxApproxArray<std::int32_t> seg_ends;
    std::int32_t num_of_facet_edges = 0;
    std::int32_t facet_edge_capacity = 0;
    GdxApproxArray<std::int32_t> facet_edges;  // previous-row point, current-row point
    std::int32_t num_of_strips = 0;
    GdxApproxArray<std::int32_t> strip_ends;
    std::int32_t num_of_attrs = 0;
    std::int32_t attr_capacity = 0;
    std::int32_t attr_proc = 1;  // nested approximations set it to 0 and restore it
    GdxApproxArray<std::int32_t> attr_words;
    GdxApproxArray<void*> attr_values;
    GdxApproxArray<std::int32_t> attr_starts;
    std::int32_t u_mesh_curves = 5;
    std::int32_t v_mesh_curves = 5;
    std::unique_ptr<gdx_approx_settings> settings;
    std::int32_t run_start = 0;  // first point of the polyline being built
    double edge_result = 0.0;    // largest distance of a projected edge loop from its surface
    std::int32_t edge_result_a = 0;  // the edge loop ran on across the u seam
    std::int32_t edge_result_b = 0;  // ... across the v seam
    // Asked after each member of the composite `enough_for` but its last: true ends its drawing
    // there, for a caller that has its answer from the points drawn so far.
    bool (*enough)(gdx_approx_data* ws) = nullptr;
    const void* enough_for = nullptr;
    void* enough_arg = nullptr;
    // Set while such a member, drawn along its own direction, is being drawn: its drawer may ask
    // part way too, once the points it has made are those the member's end would show.
    bool enough_within = false;
    gdx_approx_data* previous = nullptr;

    double* point(int i) { return points.data() + 3 * static_cast<std::size_t>(i); }
    const double* point(int i) const { return points.data() + 3 * static_cast<std::size_t>(i); }
    double* parm(int i) { return parm_points.data() + 2 * static_cast<std::size_t>(i); }
    const double* parm(int i) const { return parm_points.data() + 2 * static_cast<std::size_t>(i); }
};
using GDX_APPROX = gdx_approx_data;

// The current workspace, null when the stack is empty.
extern gdx_approx_data* gdx__ApproxData;

// ---- Parameters and defaults ---------------------------------------------------------------
KXX_CODE gdx_InitApproxParams(int options, gdx_approx_params* params);
KXX_CODE gdx__GetApproxDefaults(gdx_approx_settings** settings);

// ---- Pushing and popping -------------------------------------------------------------------
KXX_CODE gdx_AllocateApprox(int options, int capacity, int increment, int ignored,
                            const EAM_ATTR_INFO* info);
// Takes ownership of settings.
KXX_CODE gdx__AllocateApprox(int options, int capacity, int increment,
                             gdx_approx_settings* settings);
KXX_CODE gdx__InitApprox(gdx_approx_settings* settings);
KXX_CODE gdx__AllocateNewApproxFromLast();
KXX_CODE gdx__FreeApprox();
void gdx__FreeApproxAttr();
// The point, parameter and segment-end blocks of a popped workspace are kept for the next push,
// so that a run of approximations does not fetch and fault in fresh memory for each one.
void gdx__KeepApproxArrays(gdx_approx_data* ws);
// Gives the workspace's absent point and segment-end arrays (parameter points: the absent
// parameter array) the kept blocks that have room for its capacity; the arrays are then sized
// as usual.
void gdx__ReuseApproxArrays(gdx_approx_data* ws);
void gdx__ReuseApproxParmPoints(gdx_approx_data* ws);
void gdx__FreeApproxSpareArrays();

// ---- Sizing and growth (a failed allocation pops the workspace unless said otherwise) --------
KXX_CODE gdx__AllocateApproxData();
KXX_CODE gdx__AllocateApproxAttr();
KXX_CODE gdx__AllocateApproxParmPoints();  // the workspace stays on failure
KXX_CODE gdx_AllocateApproxFacetEdges();
KXX_CODE gdx__ResizeApprox();
KXX_CODE gdx__ResizeApproxPolyEdge();
KXX_CODE gdx_ReallocApproxPoints(int options, int n);
KXX_CODE gdx__MoveApprox3DPnts(int options, double* dest);
// The parameter points (u, v per point) of the current workspace, when it keeps them.
KXX_CODE gdx__MoveApprox2DPnts(int options, double* dest);
KXX_CODE gdx_ResetApprox();

// ---- Setters of the current workspace --------------------------------------------------------
KXX_CODE gdx_SetLinearApproxAttrProc(std::int32_t value);
KXX_CODE gdx_SetLinearApproxFacets(int value);
KXX_CODE gdx_SetLinearApproxMesh(int nu, int nv);
KXX_CODE gdx_SetLinearApproxMethod(int method);
KXX_CODE gdx_SetLinearApproxNumOfPnts(int n);
KXX_CODE gdx_SetLinearApproxPntsPerSeg(int n);
KXX_CODE gdx_SetLinearApproxPointType(int type);
KXX_CODE gdx_SetLinearApproxTol(double tolerance);
KXX_CODE gdx_SetLinearApproxWarnings(int value);

// ---- Point accumulation --------------------------------------------------------------------
KXX_CODE gdx__AddPointIfNotColin(const double* point, double tol);
KXX_CODE gdx__AddApproxPointCurvParm(const double* point, double tol, double t, double t0,
                                     double t1);
KXX_CODE gdx__AddApproxPointSurfParm(const double* point, double tol, double u, double v,
                                     double umin, double vmin, double umax, double vmax);
KXX_CODE gdx_AddApproxCurveParmPoint(double t, double t0, double t1);
KXX_CODE gdx_AddApproxSurfaceParmPoint(double u, double v, double umin, double vmin, double umax,
                                       double vmax);

// ---- Entities --------------------------------------------------------------------------------
// Results: a heap list (release with std::free) of db_ptrs (options 1 or 8) or of entity
// addresses that the caller owns (gdx_FreeEntity).
KXX_CODE gdx_LinearApproxEntity(int options, const gdx_approx_params* params, MDA_PTR entity,
                                int model, int* count, GDX_OUT** results);
KXX_CODE gdx__ApproxMakeFacetsPlanar(int options);
// The linear approximation of one curve (a composite one member by member, joint points
// repeated) as one heap array of x, y, z per point that the caller frees with std::free.
KXX_CODE gdx_LinearApproxCurvePoints(int options, const gdx_approx_params* params, MDA_PTR curve,
                                     std::int32_t* count, double** points);
KXX_CODE gdx__BuildApproxResult(int options, int model, MDA_TF source_tf, MDA_PTR source,
                                MDA_PTR orig, int parm_flag, const double* bounds, void** result);

// ---- Curves ----------------------------------------------------------------------------------
KXX_CODE gdx_ApproxCurve(int options, MDA_PTR curve);
KXX_CODE gdx__ApproxCurve(int options, void* curve);
KXX_CODE gdx__ApproxNurbCurve(int options, const gdx_nurb_curve* curve);
int gdx__NurbCurvSubDivCritMet(int options, const gdx_nurb_curve* curve, int accept, double t0,
                               double t1, const double* P0, const double* P1, double* t_mid,
                               double* P_mid);
KXX_CODE gdx__SubDivNurbCurv(int options, const gdx_nurb_curve* curve, int accept,
                             double* t_start, double t_end, double* P_start, const double* P_end);
KXX_CODE gdx__GetArcAngleInc(double start, double end, double radius, double* increment, int* n);
KXX_CODE gdx__ApproxArc(int options, const gdx_arc* arc);
KXX_CODE gdx__ApproxConic(int options, const gdx_conic* conic);
KXX_CODE gdx__ApproxParmConic(const gdx_conic* conic);
KXX_CODE gdx__ApproxParmCoef(const double* coeffs, int degree, double t0, double t1, double shift,
                             const double* range, int form);
int gdx__ParmCoefSubDivCritMet(const double* coefs, int kind, int degree, double ta, double tb,
                               const double* Pa, const double* Pb, double* tm, double* Pm);
KXX_CODE gdx__SubDivParmCoef(const double* coefs, int kind, int degree, double* ta, double tb,
                             double* Pa, const double* Pb, double poff, const double* range);
KXX_CODE gdx__ApproxPolyline(int options, const gdx_polyline* polyline);
KXX_CODE gdx__ApproxParmSplCurve(int options, const gdx_spline_curve* curve);
KXX_CODE gdx__ApproxParmSpl(const gdx_spline_curve* curve);
KXX_CODE gdx__ApproxComposite(int options, const gdx_comp_curve* curve);

// ---- Surfaces --------------------------------------------------------------------------------
KXX_CODE gdx_ApproxSurface(int options, MDA_PTR surface);
KXX_CODE gdx__ApproxSurface(int options, void* surface);
KXX_CODE gdx__ApproxCheckSurfClosure(int options, const void* surface, int direction, int* closed);
KXX_CODE gdx__ApproxNurbSurf(int options, const gdx_nurb_surf* surface);
KXX_CODE gdx__ApproxNurbSurfAsFacets(int options, const gdx_nurb_surf* surface);
KXX_CODE gdx__ApproxIsoParmNurbSurf(int options, const gdx_nurb_surf* surface, int direction,
                                    double t, double t0, double t1);
// Merges one coordinate (1: u, else v) of count parameter points into the ascending list, which
// is replaced by the merged one.
KXX_CODE gdx__ParmMerge(int count, const double* parm_points, int coordinate, int* list_count,
                        double** list);
