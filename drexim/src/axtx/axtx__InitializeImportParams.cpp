/*
 * Completes the import section by running its keyword fields through one table of checks, then
 * settling the start model and the curve tolerance. The tolerance depends on the units, so it
 * comes after the checks.
 */
#include <cmath>

#include "axtx/axtx.h"

namespace {
constexpr const char* kUnits[] = {"mm", "cm", "m", "dm", "in", "ft", "mi"};
constexpr const char* kModelSpace[] = {"space", "draft", "view"};
constexpr const char* kPolylines[] = {"shape", "composite"};
constexpr const char* kTextScale[] = {"link", "free"};
}  // namespace

KXX_CODE axtx__InitializeImportParams(MDA_PTR, VLKCFG_IMPORT* r) {
    const struct {
        const char* name;
        char** field;
        const char* absent;
        const char* const* values;
        int count;
    } checks[] = {{"units", &r->units, "cm", kUnits, 7},
                  {"model_space", &r->model_space, "space", kModelSpace, 3},
                  {"polyline_mapping", &r->polyline_mapping, "shape", kPolylines, 2},
                  {"text_scale_link", &r->text_scale_link, "link", kTextScale, 2}};
    for (const auto& c : checks) {
        const KXX_CODE code = *c.field ? axtx_ValChar(0, r, c.name, c.count, c.values, c.field)
                                       : axtx__DefaultField(r, c.field, c.absent);
        if (code != 0) return code;
    }
    if (KXX_CODE code = axtx__ExpandField(r, &r->velka_start_model); code != 0) return code;
    // A name that is empty or starts with a blank counts as no start model, and null is the one
    // form later code has to test.
    if (r->velka_start_model != nullptr &&
        (r->velka_start_model[0] == '\0' || r->velka_start_model[0] == ' ')) {
        mda_Free(0, r, r->velka_start_model);
        r->velka_start_model = nullptr;
    }
    // A tolerance of zero means unset and becomes a tenth of the units' factor.
    if (std::fabs(r->curve_tol) <= 1e-13) r->curve_tol = 0.1 * axtx_ModelUnits(r->units);
    return 0;
}
