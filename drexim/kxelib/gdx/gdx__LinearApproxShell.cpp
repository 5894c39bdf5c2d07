#include "kxelib/gdx/gdx_approx_topology.h"
#include "kxelib/gdx/gdx_cbs.h"

namespace {
// The results of one face through its curve-bounded surface in the target model.
KXX_CODE gdx__LinearApproxShellFace(int options, const gdx_approx_params* params,
                                    const gdx_face_use& use, int model, int* count,
                                    GDX_OUT** results) {
    MDA_PTR cbs = 0;
    if (const KXX_CODE rc = gdx_FaceToCBS(1, use.face, use.sense, &cbs)) return rc;
    if (mda_PtrModel(cbs) != model) {
        MDA_PTR copy = 0;
        const KXX_CODE rc = gdx_CopyEntity(0, model, cbs, &copy);
        gdx_DeleteEntity(0, cbs);
        if (rc != 0) return rc;
        cbs = copy;
    }
    const KXX_CODE rc = gdx_LinearApproxEntity(options, params, cbs, model, count, results);
    gdx_DeleteEntity(0, cbs);
    return rc;
}
}  // namespace

// Every face in turn; a face that cannot be approximated is reported and left out.
KXX_CODE gdx__LinearApproxShell(int options, const gdx_approx_params* params, MDA_PTR shell,
                                int model, int* count, GDX_OUT** results) {
    *count = 0;
    *results = nullptr;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, shell)) return rc;
    // An entry of a solid may name any entity; only a shell is read as one.
    if (lock.tf() != GDX_SHELL_TF) return lock.close(mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR));
    const gdx_shell* s = lock.as<gdx_shell>();
    GdxApproxResults gathered(options);
    for (int i = 0; i < s->num_of_faces; ++i) {
        int n = 0;
        GDX_OUT* list = nullptr;
        if (gdx__LinearApproxShellFace(options, params, s->faces[i], model, &n, &list) != 0) {
            mpm_DumpStack(MPM_DUMP_ALL);
            continue;
        }
        if (const KXX_CODE rc = gathered.Append(list, n)) return lock.close(rc);
    }
    gathered.Deliver(count, results);
    return lock.close(0);
}
