#include <memory>
#include <new>
#include <utility>

#include "kxelib/gdx/gdx_int.h"

GDX_APPROX* gdx__ApproxData = nullptr;

// The sizes are growth hints of the point arrays; the arrays grow as needed. The attribute stack
// is made first, so that a refused record leaves the caller's workspace current.
KXX_CODE gdx_AllocateApprox(int options, int /*first_size*/, int /*second_size*/, int /*unused*/,
                            const EAM_ATTR_INFO* info) {
    std::unique_ptr<OLM_LIST, GDX_ATTR_STACK_FREE> stack(eam_AllocateAttrStack(0, info));
    if (stack == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    if (!(options & GDX_APPROX_KEEP) && gdx__ApproxData != nullptr) gdx__FreeApprox();
    auto* ws = new (std::nothrow) GDX_APPROX{};
    if (ws == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    ws->attr_stack = std::move(stack);
    ws->previous = gdx__ApproxData;
    gdx__ApproxData = ws;
    return 0;
}
