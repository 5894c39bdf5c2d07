#pragma once
// Private helpers of the GDX model: start-up storage, the entity bracket and reference edits.
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <vector>

#include "kxelib/gdx/gdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

// Allocator of the start-up blocks; replaceable so that a test can make one allocation fail.
using GDX_ALLOC = void* (*)(std::size_t bytes);
extern GDX_ALLOC gdx__StartupAlloc;
// Set by the first successful start-up.
extern bool gdx__Initialized;

// The model number held in an entity's header (entered or not).
inline int gdx__EntityModel(const void* entity) {
    return mda_PtrModel(static_cast<const MDA_ENTITY_HEADER*>(entity)->db_ptr);
}

// Samples a curve piece by piece into the workspace: `breaks` are the parameters of the piece ends
// in increasing order; each piece gets the workspace's points per segment, or, under the chord
// method, as many as keep every chord within the tolerance. Parameters are recorded normalised
// over [breaks.front(), breaks.back()].
using GDX_POINT_EVAL = std::function<KXX_CODE(double t, double* point)>;
KXX_CODE gdx__ApproxSegments(GDX_APPROX* ws, const std::vector<double>& breaks,
                             const GDX_POINT_EVAL& eval);

// Ends the lock bracket of a routine: the entity is released modified only when the routine
// succeeded and changed the entity's own fields. A failed release becomes CLEANUP_ERR of the
// routine, replacing its status.
inline KXX_CODE gdx__Release(MDA_PTR ptr, bool changed, KXX_CODE status, const char* routine,
                             int line) {
    const int options = status == 0 && changed ? MDA_UNLOCK_MODIFIED : 0;
    if (gdx__Unlock(options, ptr) != 0) return gdx__CleanupError(routine, line);
    return status;
}

// A vector through the matrix, then to unit length (a zero vector stays as it is).
inline void gdx__TransformUnitVector(const double* matrix, double* v) {
    gdx_ApplyMatrix3D(GDX_MATRIX_VECTORS, 1, matrix, v, v);
    mth_UnitizeVector(3, v, v);
}

// Transforms every coefficient triple of a power-basis patch or segment: the constant term as a
// point, the others as vectors.
inline void gdx__TransformCoefficient(const double* matrix, bool constant, double* xyz) {
    gdx_ApplyMatrix3D(constant ? 0 : GDX_MATRIX_VECTORS, 1, matrix, xyz, xyz);
}

// The bracket of the routines that move one entity's own data: lock, apply, release modified.
template <class T, class F>
KXX_CODE gdx__TransformInPlace(MDA_PTR ptr, const char* routine, F apply) {
    void* entity = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, ptr, &entity)) return rc;
    apply(static_cast<T*>(entity));
    return gdx__Release(ptr, true, 0, routine, __LINE__);
}
