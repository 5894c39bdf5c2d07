#pragma once
// Private helpers of the surface fits and of the revolution and extrusion tests.
#include <cstdlib>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// ---- Knot refinement of one fit direction (shared by the iso-curve and offset refinements) ----
// One new knot in the middle of every failed span (knots: a malloc block of nc + p + 1, replaced;
// nc grows by the failures); both halves get state 1, the other spans keep theirs.
KXX_CODE gdx__SplitFailedKnotSpans(int p, const std::vector<char>& failed, std::vector<int>& state,
                                   double** knots, int* nc);
// The sample list (malloc block, replaced) resampled over the runs of spans in state 1: 2r new
// values between the neighbours of a run of r spans, those inside dropped; with mid_of_jumped a
// knot span that two new values would step over gets its midpoint first.
KXX_CODE gdx__ResampleFlaggedRuns(const std::vector<int>& state, int p, const double* K,
                                  bool mid_of_jumped, double** list, int* count);

// MODEL_SPACE_PNT_TOL lowered to at most `to` while the guard lives.
class GdxLoweredPointTol {
  public:
    explicit GdxLoweredPointTol(double to) : saved_(gdx__Tolerances[MODEL_SPACE_PNT_TOL]) {
        if (saved_ > to) gdx__Tolerances[MODEL_SPACE_PNT_TOL] = to;
    }
    ~GdxLoweredPointTol() { gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved_; }
    GdxLoweredPointTol(const GdxLoweredPointTol&) = delete;
    GdxLoweredPointTol& operator=(const GdxLoweredPointTol&) = delete;

  private:
    double saved_;
};

// One direction of a surface fit: the sample list, the fit's knots (malloc blocks) and the
// control-point count.
struct GdxFitDir {
    GdxDoubles list, knots;
    int n = 0, nc = 0, degree = 0;
};
// Where a fit misses its samples: the column and row of the most misses.
struct GdxMisses {
    bool any = false;
    int column = 0, row = 0;
};
// The samples (u fastest) projected onto the fit, half of the grid (a checkerboard) per phase;
// the second half only in the first two passes and only when the first missed nothing. A sample
// that runs out of the first 2 Newton steps gets `retry` more.
GdxMisses gdx__MeasureFit(const gdx_nurb_surf* fit, const double* grid, const GdxFitDir& U,
                          const GdxFitDir& V, int poles, double tol, int pass, int retry);

// Form codes (the type field) of the NURBS surfaces that the fits read or write.
inline constexpr char kGdxPlaneForm = 1, kGdxCylinderForm = 2, kGdxSphereForm = 4,
                      kGdxRevolvedForm = 6, kGdxExtrudedForm = 7, kGdxGeneralForm = 10;
// Refinement attempts that change no count before a surface fit is given up: by then the lines
// refined along are reproduced by their knots and no further knot would come.
inline constexpr int kGdxIdleRefinements = 30;
