/*
 * Runs the NURBS curve conversion on the entity behind a database pointer, keeping it locked while
 * its data is read, and turns a failed allocation into GDX_NOMEMORY.
 */
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
KXX_CODE NurbCurveToParmSplBody(int options, int model, MDA_PTR curve, double tol, GDX_OUT* out) {
    return gdx__WithLock(curve, [&](GdxLock& lock) {
        return gdx__NurbCurveToParmSpl(options, model, lock.as<gdx_nurb_curve>(), tol, out);
    });
}
}  // namespace

KXX_CODE gdx_NurbCurveToParmSpl(int options, int model, MDA_PTR curve, double tol, GDX_OUT* out) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return NurbCurveToParmSplBody(options, model, curve, tol, out); });
}
