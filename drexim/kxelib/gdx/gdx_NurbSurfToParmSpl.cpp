/*
 * Runs the NURBS surface conversion on the entity behind a database pointer, keeping it locked
 * while its data is read, and turns a failed allocation into GDX_NOMEMORY.
 */
#include "kxelib/gdx/gdx_recog_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
namespace {
KXX_CODE NurbSurfToParmSplBody(int options, int model, MDA_PTR surface, double tol, GDX_OUT* out) {
    return gdx__WithLock(surface, [&](const GdxLock& lock) {
        return gdx__NurbSurfToParmSpl(options, model, lock.as<gdx_nurb_surf>(), tol, out);
    });
}
}  // namespace

KXX_CODE gdx_NurbSurfToParmSpl(int options, int model, MDA_PTR surface, double tol, GDX_OUT* out) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return NurbSurfToParmSplBody(options, model, surface, tol, out); });
}
