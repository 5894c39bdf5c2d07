#pragma once
// Private helpers shared by the curve constructors.
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_int.h"

// Posts a failed check (severity error) and returns its code.
inline KXX_CODE gcr__Fail(KXX_CODE code) {
    return mpm__SetError(0, code, MPM_ERROR);
}

// The model check of every constructor, skipped under GCR_NO_CHECKS.
inline KXX_CODE gcr__CheckModel(int options, int model) {
    if ((options & GCR_NO_CHECKS) || gdx__IsGdxModel(model)) return 0;
    return gcr__Fail(GCR_INVALID_MODEL);
}

// Frees a free-standing block handed to a constructor that did not attach it.
inline void gcr__FreeBlock(void* block, int free_options = 0) {
    if (block != nullptr) mda_Free(free_options, nullptr, block);
}

// Frees a new entity that is not entered; a failing free turns `status` into CLEANUP_ERR of the
// constructor `routine`.
KXX_CODE gcr__Discard(void* entity, KXX_CODE status, const char* routine, int line);

// Records the original db_ptr and enters the entity (create options as mda_CreateEntity); on
// failure the entity is freed, or, when the store had already taken it, deleted from the model.
// *out receives the new db_ptr (0 on failure).
KXX_CODE gcr__Enter(int create_options, void* entity, MDA_PTR orig, const char* routine,
                    MDA_PTR* out);

// A private copy of a placement matrix (or null) as a block of the entity.
KXX_CODE gcr__CopyMatrix(void* entity, const double* matrix, double** field);

// Allocates a new entity of the kind in the model.
template <class T>
KXX_CODE gcr__New(int model, MDA_TF tf, T** entity) {
    void* memory = nullptr;
    const KXX_CODE rc = mda_MallocEntity2(0, model, tf, &memory);
    *entity = static_cast<T*>(memory);
    return rc;
}

// The shared body of the three conic constructors.
KXX_CODE gcr__Conic(int options, MDA_PTR orig, char crvtyp, const double* coeffs, double t0,
                    double t1, double angle, const double* matrix, int model, const char* routine,
                    MDA_PTR* out);

// The body of gcr_CompEdgeCurve; *taken tells whether the entry array became the entity's (and
// went with it on failure).
KXX_CODE gcr__CompEdgeCurve(int options, MDA_PTR orig, int n, gdx_surf_curve_use* entries,
                            int model, MDA_PTR* out, bool* taken);

// Allocates a new entity and takes a handed block (or none) into its field `slot`. On failure the
// block and the entity are freed.
template <class T, class B>
KXX_CODE gcr__NewTaking(int model, MDA_TF tf, B* block, B* T::*slot, const char* routine,
                        T** entity, int line = __builtin_LINE()) {
    KXX_CODE rc = gcr__New(model, tf, entity);
    if (rc == 0 && block != nullptr) rc = mda_AddMemory(0, *entity, block, &((*entity)->*slot));
    if (rc == 0) return 0;
    gcr__FreeBlock(block);
    rc = gcr__Discard(*entity, rc, routine, line);
    *entity = nullptr;
    return rc;
}

// The model check and, unless the no-check option is set, two counts of at least one each.
inline KXX_CODE gcr__CheckTwoCounts(int options, int model, int first, KXX_CODE first_code,
                                    int second, KXX_CODE second_code) {
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (options & GCR_NO_CHECKS) return 0;
    if (first < 1) return gcr__Fail(first_code);
    if (second < 1) return gcr__Fail(second_code);
    return 0;
}
