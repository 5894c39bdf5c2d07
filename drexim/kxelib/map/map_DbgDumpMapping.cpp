#include <string>

#include "kxelib/map/map_int.h"

namespace {
KXX_CODE DbgDumpMappingBody(int /*options*/, const MAP_TABLE* table, const char* name) {
    if (table == nullptr) return 0;
    std::FILE* out = map__TraceFile;
    MAP_MAPPING key{};
    key.name = name;
    const auto* m =
        table->defined != nullptr && name != nullptr
            ? static_cast<const MAP_MAPPING*>(otm_GetObject(OTM_QUIET, table->defined, &key))
            : nullptr;
    if (m == nullptr) {
        mpm_Fprintf(out, "Could not locate mapping %s", name != nullptr ? name : "");
        return 0;
    }
    mpm_Fprintf(out, "\n\"%s\"\n", m->name);
    mpm_Fprintf(out, "  DTF: %<DTF>\n", &m->dtf);
    std::string flags;
    if (m->flags & MAP_CHAINABLE) flags += "CHAINABLE  ";
    if (m->flags & MAP_GENERAL) flags += "GENERAL  ";
    if (m->flags & MAP_TRANSIENT) flags += "TRANSIENT  ";
    if (m->flags & MAP_CONDITIONAL) flags += "CONDITIONAL  ";
    mpm_Fprintf(out, "  Flags:  %s\n", flags.c_str());
    if (m->ncomponents >= 2) {
        mpm_Fprintf(out, "  Mapping Lists/Conditionals:\n");
        for (std::int32_t i = 0; i < m->ncomponents; ++i)
            mpm_Fprintf(out, "       \"%s\"\n", m->components[i]);
    } else {
        mpm_Fprintf(out, "  Function: 0x%p\n", reinterpret_cast<void*>(m->function));
    }
    return 0;
}
}  // namespace

KXX_CODE map_DbgDumpMapping(int options, const MAP_TABLE* table, const char* name) {
    return mpm__NoMemoryGuard(
        MAP_MALLOC_ERR, [&] { return DbgDumpMappingBody(options, table, name); }, kMapSeverity);
}
