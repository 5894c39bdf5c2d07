/*
 * Registers the ZFMT catalogue and then, by name, the entity summary and entity fields directives
 * of that layer.
 */
#include <iterator>

#include "kxelib/fmt/fmt_int.h"

KXX_CODE zfmt_Initialize() {
    kxx__Register(zfmt);
    static const FMT_DIRECTIVE_ENTRY directives[] = {
        {"GenericEntitySummary", fmt__GetEntitySummary},
        {"GenericEntityFields", fmt__GetEntityFields},
    };
    fmt__Register(directives, static_cast<int>(std::size(directives)));
    return 0;
}
