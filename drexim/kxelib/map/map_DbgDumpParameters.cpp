#include <cstdlib>
#include <memory>

#include "kxelib/map/map_int.h"

namespace {
KXX_CODE DbgDumpParametersBody(int options) {
    if (map__Parameters == nullptr) return 0;
    std::FILE* out = map__TraceFile;
    const bool file_form =
        (options & (MAP_DUMP_DEFINED_ONLY | MAP_DUMP_ENABLED_ONLY | MAP_DUMP_FILE_FORM)) != 0;
    mpm_Fprintf(out,
                file_form ? "\n/* Defined parameters */\n\n" : "\n**** Defined parameters:\n\n");
    int count = 0;
    // A snapshot in code order, so that a stop half-way leaves no cycle open in the registry.
    std::unique_ptr<MAP_PARAMETER, decltype(&std::free)> params(
        static_cast<MAP_PARAMETER*>(otm_GetArray(0, map__Parameters, &count)), &std::free);
    for (int i = 0; i < count; ++i) {
        const MAP_PARAMETER& p = params.get()[i];
        mpm_Fprintf(out, "%s = ", mpm_GetMsgName(p.code));
        const auto* word = static_cast<const std::int32_t*>(p.variable);
        // The value, then ";" in the file form or the variable's address in the listing.
        const char* tail = file_form ? ";\n" : "   (default_addr = %p)\n";
        switch (p.kind) {
            case MAP_INTEGER:
                mpm_Fprintf(out, "%ld", static_cast<long>(*word));
                break;
            case MAP_REAL:
                mpm_Fprintf(out, "%g", *static_cast<const double*>(p.variable));
                break;
            case MAP_ENUM:
                mpm_Fprintf(out, "%s", mpm_GetMsgName(*word));
                break;
            case MAP_BOOLEAN:
                mpm_Fprintf(out, "%s", map__BoolText(*word, false));
                break;
            default:
                return mpm__SetError(0, MAP_INTERNAL_ERR, kMapSeverity, "map_DbgDumpParameters");
        }
        mpm_Fprintf(out, tail, p.variable);
    }
    return 0;
}
}  // namespace

KXX_CODE map_DbgDumpParameters(int options) {
    return mpm__NoMemoryGuard(
        MAP_MALLOC_ERR, [&] { return DbgDumpParametersBody(options); }, kMapSeverity);
}
