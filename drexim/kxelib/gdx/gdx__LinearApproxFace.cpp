#include "kxelib/gdx/gdx_approx_topology.h"
#include "kxelib/gdx/gdx_cbs.h"

// The results of a face through its curve-bounded surface, made in the target model for the
// duration of the call.
KXX_CODE gdx__LinearApproxFace(int options, const gdx_approx_params* params, MDA_PTR face,
                               int sense, int model, int* count, GDX_OUT** results) {
    *count = 0;
    *results = nullptr;
    MDA_PTR cbs = 0;
    if (const KXX_CODE rc = gdx_FaceToCBS(1, face, sense, &cbs)) return rc;
    if (mda_PtrModel(cbs) != model) {
        MDA_PTR copy = 0;
        KXX_CODE rc = gdx_CopyEntity(0, model, cbs, &copy);
        const KXX_CODE deleted = gdx_DeleteEntity(0, cbs);
        if (rc == 0 && deleted != 0) {
            gdx_DeleteEntity(0, copy);
            rc = deleted;
        }
        if (rc != 0) return rc;
        cbs = copy;
    }
    const KXX_CODE rc = gdx_LinearApproxEntity(options, params, cbs, model, count, results);
    gdx_DeleteEntity(0, cbs);
    return rc;
}
