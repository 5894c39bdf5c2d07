/*
 * Opens a tessellation workspace from the default settings and a new attribute stack. The
 * unique_ptr owns the settings until release() hands them to gdx__AllocateApprox, so an earlier
 * failure frees them.
 */
#include "kxelib/gdx/gdx_int.h"

gdx_approx_data* gdx__ApproxData = nullptr;

KXX_CODE gdx_AllocateApprox(int options, int capacity, int increment, int /*ignored*/,
                            const EAM_ATTR_INFO* info) {
    gdx_approx_settings* raw = nullptr;
    if (const KXX_CODE rc = gdx__GetApproxDefaults(&raw)) return rc;
    std::unique_ptr<gdx_approx_settings> settings(raw);
    settings->attr_stack.reset(eam_AllocateAttrStack(0, info));
    if (settings->attr_stack == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    return gdx__AllocateApprox(options, capacity, increment, settings.release());
}
