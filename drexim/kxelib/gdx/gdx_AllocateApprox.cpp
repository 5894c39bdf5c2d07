#include <new>

#include "kxelib/gdx/gdx_int.h"

GDX_APPROX* gdx__ApproxData = nullptr;

// The sizes are growth hints of the point arrays; the arrays grow as needed.
KXX_CODE gdx_AllocateApprox(int options, int /*first_size*/, int /*second_size*/, int /*unused*/,
                            const EAM_ATTR_INFO* info) {
    if (info == nullptr || info->size == 0 || info->default_attr == nullptr)
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    if (!(options & GDX_APPROX_KEEP) && gdx__ApproxData != nullptr) gdx__FreeApprox();
    auto* ws = new (std::nothrow) GDX_APPROX{};
    if (ws == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    ws->attr_info = *info;
    ws->previous = gdx__ApproxData;
    gdx__ApproxData = ws;
    return 0;
}
