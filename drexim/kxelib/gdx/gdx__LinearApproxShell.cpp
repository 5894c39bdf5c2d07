#include "kxelib/gdx/gdx_approx_topology.h"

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
        if (gdx__LinearApproxFace(options, params, s->faces[i].face, s->faces[i].sense, model, &n,
                                  &list) != 0) {
            mpm_DumpStack(MPM_DUMP_ALL);
            continue;
        }
        if (const KXX_CODE rc = gathered.Append(list, n)) return lock.close(rc);
    }
    gathered.Deliver(count, results);
    return lock.close(0);
}
