#include "kxelib/gdx/gdx_approx_topology.h"

// Every shell in turn; a shell that fails fails the solid, with nothing of its results kept.
KXX_CODE gdx__LinearApproxSolid(int options, const gdx_approx_params* params, MDA_PTR solid,
                                int model, int* count, GDX_OUT** results) {
    *count = 0;
    *results = nullptr;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, solid)) return rc;
    // Only a solid is read as one.
    if (lock.tf() != GDX_SOLID_TF) return lock.close(mpm__SetError(0, GDX_INVALIDENTITYTYPE, MPM_ERROR));
    const gdx_solid* s = lock.as<gdx_solid>();
    GdxApproxResults gathered(options);
    for (int i = 0; i < s->num_of_shells; ++i) {
        int n = 0;
        GDX_OUT* list = nullptr;
        if (const KXX_CODE rc = gdx__LinearApproxShell(options, params, s->shells[i].shell, model,
                                                       &n, &list))
            return lock.close(rc);
        if (const KXX_CODE rc = gathered.Append(list, n)) return lock.close(rc);
    }
    gathered.Deliver(count, results);
    return lock.close(0);
}
