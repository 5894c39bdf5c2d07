#include <cstdio>

#include "kxelib/gdx/gdx_kernel_int.h"

GDX_UNLOCK gdx__Unlock = mda_UnlockEntity;

std::string_view gdx__SourceName(std::string_view file) {
    const std::size_t slash = file.find_last_of("/\\");
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return file.substr(0, file.find('.'));
}

KXX_CODE GdxLock::release(int options, int line) {
    if (entity_ == nullptr) return 0;
    entity_ = nullptr;
    if (gdx__Unlock(options, ptr_) == 0) return 0;
    // Named without the heap: this runs in destructors, also while a failed allocation unwinds.
    const std::string_view name = gdx__SourceName(where_.file_name());
    char routine[128];
    std::snprintf(routine, sizeof routine, "%.*s", static_cast<int>(name.size()), name.data());
    return gdx__CleanupError(routine, line != 0 ? line : static_cast<int>(where_.line()));
}
