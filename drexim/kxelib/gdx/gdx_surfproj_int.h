#pragma once
// Private helpers of the point projection onto surfaces: closest-point candidates on a sample
// grid and the direct routes of the kinds that have one.
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/gdx_surface_int.h"

// Candidates of the grid search: normalised (u, v) pairs, grid indices (-1: none, or already
// refined inside a cell) and squared distances, in ascending order of distance.
struct GdxCandidates {
    static constexpr int kCapacity = 5;
    double parms[2 * kCapacity];
    int index[kCapacity];
    double dist[kCapacity];
    int count;
};

// Degenerate-boundary flags of a grid (nu rows of nv points, one u per row): the first and last
// row and the first and last column whose polyline stays within MODEL_SPACE_PNT_TOL.
KXX_CODE gdx__GetApproxSurfDegBndry(int options, int u_closed, int v_closed, int N, int nu, int nv,
                                    const double* points, int* first_row, int* last_row,
                                    int* first_col, int* last_col);
// Fills up to capacity candidates for P from the grid (flags in the order above); stops at a
// sample within the squared tolerance. Strips of two rows or columns are refined in their cells.
KXX_CODE gdx__FindClosestSurfacePoint(int options, const void* surface, int N, int nu, int nv,
                                      const double* points, const double* parms, const int* flags,
                                      const double* P, double sqtol, int capacity, double* cparms,
                                      int* count, int* cindex, double* cdist);
// The point of one grid cell nearest P, estimated from the feet of P on the cell's edges and
// evaluated (normalised parameters).
KXX_CODE gdx__FindClosestQuadPoint(int c00, int c10, int c01, int c11, const void* surface,
                                   const double* P, const double* points, const double* parms,
                                   double* uv, double* sqdist);
// Improves the candidate at grid point k (squared distance dist) from the pole rows and columns
// and from its neighbours; uv receives the best pair.
KXX_CODE gdx__RefineGridCandidate(int options, const void* surface, const double* P, int k,
                                  double dist, int N, int nu, int nv, const double* points,
                                  const double* parms, const int* flags, double sqtol, double* uv);

// The point of a surface nearest P with its (u, v) (GDX_EVAL_NORMALISED: fractions of the
// bounds, the starts too). The direct routes answer analytic, trimmed, revolved and unbounded
// extruded surfaces; the others run Newton from the start values and, when that does not reach
// MODEL_SPACE_PNT_TOL, from the best candidates of a sample grid. The grid is made in the model
// with GDX_SURF_PROJ_SEARCH when *grid holds none and handed to the caller, who passes it back for
// further points on the same surface and frees it (mda_FreeEntity). NOCONVERGE (not posted): the
// outputs hold the nearest point found.
KXX_CODE gdx__ProjectPointSurfaceGrid(int options, int model, const void* surface,
                                      gdx_rect_mesh** grid, const double* P, double u_start,
                                      double v_start, int limit, double* point, double* u,
                                      double* v);
// Closed forms on planes, cylinders, cones, spheres and tori (bounded ones clamped to their
// bounds); NOT_ANAL_SURF for another kind. Unbounded surfaces keep natural parameters.
KXX_CODE gdx__ProjectPointAnalSurf(int options, const void* surface, const double* P,
                                   double* point, double* u, double* v);
// Through the base surface, the answer in the trimmed surface's own parameters.
KXX_CODE gdx__ProjectPointRTS(int options, int model, const void* surface, gdx_rect_mesh** grid,
                              const double* P, int limit, double* point, double* u, double* v);
// Onto a revolved surface whose generating curve lies in one half-plane through the axis: P is
// turned into that half-plane and projected onto the curve. done = 0 for any other revolved
// surface, with nothing written.
KXX_CODE gdx__ProjectPointRevSurf(int options, const void* surface, const double* P,
                                  double u_start, double v_start, double* point, double* u,
                                  double* v, int* done);
// Onto an extruded surface without end, through a bounded copy in the extrusion's frame.
KXX_CODE gdx__ProjectPointUnBoundedExt(int options, int model, const void* surface,
                                       gdx_rect_mesh** grid, const double* P, int limit,
                                       double* point, double* u, double* v);

// How far from each flagged pole edge (pole bits as gdx__GetSurfPoles) the surface must be
// sampled before a point projects back within tol of its own parameters: the offset in
// parameters and the distance of that point from the pole. A u pole is measured first, a v pole
// replaces it; the place along the edge is drawn with rand().
KXX_CODE gdx__SurfGoodProjDistPole(std::uint32_t options, MDA_PTR surface, const double* bounds,
                                   int poles, double u_start, double v_start, double tol,
                                   double* pdist, double* mdist);
// For a surface whose opposite boundaries (v = 0 and 1 with direction nonzero, else u = 0 and 1)
// are both poles: the normalised pair on the line of the other direction at 0 farthest from the
// axis through the poles. found 0 when a boundary is no pole.
KXX_CODE gdx__Find2PoleSurfMaxParm(int options, MDA_PTR surface, int direction, int* found,
                                   double* uv);
