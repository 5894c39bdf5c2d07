#pragma once
// Stable interface: the GDX neutral geometry model (module GDX, id 14): the dictionary gdx_ddf
// and its entity records, the process-wide tolerance block, start-up, model allocation, deep copy,
// deletion and the entity transforms. The curve kernel (matrices, basis, evaluation, knots,
// properties, continuity, conversion) is declared in gdx_kernel.h.
#include <cstddef>
#include <cstdint>

#include "kxelib/ddf/ddf.h"
#include "kxelib/eam/eam.h"
#include "kxelib/gdx/gdx_entities.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/otm/otm.h"

// ---- Dictionary ----------------------------------------------------------------------------

extern const DDF gdx_ddf;
// Set by the start-up; a model is a GDX model exactly when its dictionary is this one.
extern const DDF* gdx__DDF;
// 1 when the model's dictionary is gdx__DDF.
bool gdx__IsGdxModel(int model);

// ---- Tolerance block -----------------------------------------------------------------------

// Positions of the 17 tolerances in the block; the order is part of the interface.
enum GDX_TOLERANCE : int {
    ZERO_TOL = 0,
    MODEL_SPACE_PNT_TOL = 1,
    PARM_SPACE_PNT_TOL = 2,
    ISO_PARM_TOL = 3,
    CONVERGE_TOL = 4,
    KNOT_TOL = 5,
    INTERSECT_TOL = 6,
    PARALLEL_LINES_TOL = 7,
    ANGLE_TOL = 8,
    PNT_PROJ_TOL = 9,
    COLLINEAR_TOL = 10,
    COPLANAR_TOL = 11,
    NORMAL_MAG_TOL = 12,
    SINGULAR_TOL = 13,
    TANGENT_TOL = 14,
    CURVATURE_TOL = 15,
    DERIVATIVE_TOL = 16,
};
inline constexpr int kGdxTolerances = 17;
// The block: 17 doubles, then the start-up count (32-bit); 144 bytes.
inline constexpr std::size_t kGdxToleranceBlock = 144;

// Default value and name of each tolerance, by position.
struct GDX_TOLERANCE_DEFAULT {
    const char* name;
    double value;
};
extern const GDX_TOLERANCE_DEFAULT gdx__ToleranceDefaults[kGdxTolerances];

// Null until the first start-up.
extern double* gdx__Tolerances;
inline double gdx_Tol(GDX_TOLERANCE which) {
    return gdx__Tolerances[which];
}
// Start-up count, kept in the block after the tolerances.
std::int32_t& gdx__StartupCount();

// ---- Shared work buffers -------------------------------------------------------------------

inline constexpr std::size_t kGdxSurfDerivsBytes = 22320;
inline constexpr std::size_t kGdxSurfProjDerivsBytes = 2160;
inline constexpr std::size_t kGdxOffSurfDerivsBytes = 1440;
extern double* gdx__surf_derivs_left;
extern double* gdx__surf_derivs_rght;
extern double* gdx__surf_proj_derivs;
extern double* gdx__off_surf_derivs;

// ---- Attribute info and tree ---------------------------------------------------------------

extern const std::uint32_t gdx__DefaultAttr;
extern OTM_TREE* gdx__attr_tree;

// ---- Start-up and models -------------------------------------------------------------------

KXX_CODE gdx_Initialize();
KXX_CODE gdx_InitModelInfo(int options, MDA_MODEL_INFO* info);
KXX_CODE gdx_InitTolerances(int options, int model);
void gdx__InitTolerances();
KXX_CODE gdx__AllocateModel(int options, int model);
KXX_CODE gdx__FreeModel(int options, int model);
KXX_CODE gdx_InitAttrInfo(int options, EAM_ATTR_INFO* info);
// Attribute builder of geometry work that carries no attributes: makes no record.
void* gdx__NullAttrFunc(int options, OLM_LIST* stack, void* argument);
int gdx__CompareAttrObject(const void* a, const void* b);

// Companion modules: install their catalogues (gmp also its parameters).
KXX_CODE gmp_Initialize();
KXX_CODE gcr_Initialize();
KXX_CODE gcc_Initialize();
KXX_CODE gdb_Initialize();
KXX_CODE gea_Initialize();

// ---- Entity graphs -------------------------------------------------------------------------

// Options: 0 applies the face rule (a copied face keeps only its own surface's edge-curve records).
KXX_CODE gdx_CopyEntity(int options, int model, MDA_PTR source, MDA_PTR* copy);
// Option GDX_KEEP_CHILDREN leaves the children alone.
KXX_CODE gdx_DeleteEntity(int options, MDA_PTR ptr);
KXX_CODE gdx_FreeEntity(int options, void* entity);
KXX_CODE gdx__DeleteEntityGDXData(void* entity, MDA_COUNT count, int code, void* address,
                                  const DDF_FIELD* field);
inline constexpr int GDX_KEEP_CHILDREN = 0x100;
// 1 for the kinds whose fields hold references.
bool gdx__KindHoldsRefs(MDA_TF tf);

// ---- Entity transforms (matrix: 3 rows of rotation row + translation) ----------------------

KXX_CODE gdx_TransformCurve(int options, MDA_PTR ptr, const double* matrix);
KXX_CODE gdx_TransformSurface(int options, MDA_PTR ptr, const double* matrix);
KXX_CODE gdx_TransformVertex(int options, MDA_PTR ptr, const double* matrix);
KXX_CODE gdx__TransformPolyShell(int options, MDA_PTR ptr, const double* matrix);
KXX_CODE gdx__TransformRectMesh(int options, MDA_PTR ptr, const double* matrix);
KXX_CODE gdx__TransformNurbSurf(int options, MDA_PTR ptr, const double* matrix);
KXX_CODE gdx__TransformParmSplSurf(int options, MDA_PTR ptr, const double* matrix);
KXX_CODE gdx__TransformParmSplCurve(int options, gdx_spline_curve* curve, const double* matrix);
KXX_CODE gdx__TransformAnalSurfData(int options, MDA_TF tf, double* center, double* first,
                                    double* second, const double* matrix);
KXX_CODE gdx__TransformExtRevSurfData(int options, MDA_TF tf, double* point, double* vector,
                                      MDA_PTR gen_curve, const double* matrix);
KXX_CODE gdx__NonUniformScaleArc(int options, MDA_PTR arc, const double* matrix, MDA_PTR* conic);
KXX_CODE gdx__ScaleCurveUniform(int options, gdx_nurb_curve* curve, double scale,
                                const double* center);
KXX_CODE gdx__TranslateNurbCurve(const double* vector, gdx_nurb_curve* curve);

#include "kxelib/gdx/gdx_approx.h"
