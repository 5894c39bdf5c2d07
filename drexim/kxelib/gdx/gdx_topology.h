#pragma once
// Stable interface: points of the topology entities.
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/kxx/kxx.h"

// gdx_EvalEdgeCurvePnt: the use runs against the model curve (t counts from its end).
inline constexpr int GDX_EC_REVERSED = 0x10;

// The model-space point of an edge curve at t (GDX_EVAL_NORMALISED: t in [0, 1]): from the model
// curve when it is preferred and present, else the mean of the faces' parameter curves evaluated
// on their surfaces; when no face has both, the model curve, and without one EC_MISSING_PARM.
KXX_CODE gdx_EvalEdgeCurvePnt(int options, MDA_PTR edge_curve, double t, double* point);

// The parameter curve of edge_curve on surf for a use of the given sense (0: against the model
// curve) and its entry in `faces`: 0 and -1 when the edge has no entry for surf. A seam edge (two
// entries for surf) is resolved against the model curve, EC_MISSING_MOD_CURVE without one.
KXX_CODE gdx_ECGetParmCurve(int options, MDA_PTR surf, int sense, MDA_PTR edge_curve,
                            MDA_PTR* parm, int* index);
