#pragma once
// The linear approximation workspaces of the tessellation engine, as far as the curve routines use
// them: a stack of workspaces, the top one current; setters and approximations work on it.
#include <cstdint>
#include <memory>
#include <vector>

#include "kxelib/gdx/gdx.h"

enum : int {
    GDX_APPROX_KEEP = 2,  // gdx_AllocateApprox: keep the previous workspace underneath
};
enum : int {
    GDX_APPROX_POINTS = 0,       // point type: model points
    GDX_APPROX_POINTS_PARMS = 2  // model points with their normalised parameters
};
enum : int { GDX_APPROX_CHORD = 2, GDX_APPROX_MAX_METHOD = 3 };

struct GDX_ATTR_STACK_FREE {
    void operator()(OLM_LIST* stack) const { eam_FreeAttrStack(0, stack); }
};

struct GDX_APPROX {
    GDX_APPROX* previous;
    int method = 3;
    double tolerance = 0.001;
    int pnts_per_seg = 10;
    int point_type = GDX_APPROX_POINTS;
    std::int32_t attr_proc = 1;  // attribute switch; nested approximations set it to 0
    std::unique_ptr<OLM_LIST, GDX_ATTR_STACK_FREE> attr_stack;  // goes with the workspace
    bool drop_coincident = true;  // drop a point within ZERO_TOL of the one before
    std::vector<double> points;   // three doubles a point, in curve order
    std::vector<double> parms;    // two doubles a point: normalised curve parameter, 0
    int num_points() const { return static_cast<int>(points.size() / 3); }
};

// The current workspace, null when the stack is empty.
extern GDX_APPROX* gdx__ApproxData;

KXX_CODE gdx_AllocateApprox(int options, int first_size, int second_size, int unused,
                            const EAM_ATTR_INFO* info);
KXX_CODE gdx_SetLinearApproxAttrProc(std::int32_t value);
KXX_CODE gdx_SetLinearApproxMethod(int method);
KXX_CODE gdx_SetLinearApproxTol(double tolerance);
KXX_CODE gdx_SetLinearApproxPntsPerSeg(int points);
KXX_CODE gdx_SetLinearApproxPointType(int type);
KXX_CODE gdx_ApproxCurve(int options, MDA_PTR curve);
KXX_CODE gdx__ApproxCurve(int options, void* curve);
KXX_CODE gdx__ApproxNurbCurve(int options, const gdx_nurb_curve* curve);
KXX_CODE gdx__MoveApprox3DPnts(int options, double* out);
KXX_CODE gdx__FreeApprox();
