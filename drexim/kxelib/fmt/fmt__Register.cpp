/*
 * Adds directives to the message manager's table through its shared scratch record; without a
 * table it does nothing.
 */
#include <cstring>

#include "kxelib/fmt/fmt_int.h"

void fmt__Register(const FMT_DIRECTIVE_ENTRY* entries, int count) {
    if (!mpm__SpecTree) return;
    for (int i = 0; i < count; ++i) {
        std::memset(mpm__Spec.name, 0, sizeof mpm__Spec.name);
        // One byte is held back, so a longer name is cut but stays terminated.
        std::strncpy(mpm__Spec.name, entries[i].name, sizeof mpm__Spec.name - 1);
        if (auto* spec = static_cast<MPM_SPEC*>(otm_AddObject(0, mpm__SpecTree, &mpm__Spec))) {
            spec->directive = entries[i].directive;
        }
    }
}
