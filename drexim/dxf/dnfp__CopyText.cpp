// A text owned by the entity, in a buffer of at least `size` bytes: a longer text is kept whole
// rather than cut.
#include <algorithm>
#include <cstring>

#include "dxf/dnfp.h"

KXX_CODE dnfp__CopyText(void* entity, std::string_view text, std::size_t size, char** out) {
    *out = nullptr;
    const std::size_t n = std::max(size, text.size() + 1);
    if (KXX_CODE rc = mda_Malloc(0, entity, n, out); rc != 0) return rc;
    // A text the item lacks has no bytes at all to copy.
    if (!text.empty()) std::memcpy(*out, text.data(), text.size());
    (*out)[text.size()] = '\0';
    return 0;
}
