#include <string_view>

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
    // Named in a buffer of the frame: a release runs in clean-ups, where nothing may throw.
    const std::string_view name = gdx__SourceName(where_.file_name());
    char routine[128];
    const std::size_t n = name.copy(routine, sizeof routine - 1);
    routine[n] = '\0';
    return gdx__CleanupError(routine, line != 0 ? line : static_cast<int>(where_.line()));
}
