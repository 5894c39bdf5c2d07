/*
 * Completes the export section: absent fields get defaults, present ones are lowercased, and four
 * of them are checked against fixed lists. The first failure ends the work.
 */
#include <cctype>

#include "axtx/axtx.h"
#include "kxelib/mpm/mpm.h"

namespace {
// The first value of a list replaces an invalid one, which can differ from the default for an
// absent one: process_no_pick becomes "yes" when misspelled but "no" when missing.
constexpr const char* kYesNo[] = {"yes", "no"};
constexpr const char* kDrafts[] = {"paper", "model", "nomap"};
constexpr const char* kViews[] = {"explode", "view"};

KXX_CODE CheckOrDefault(VLKCFG_EXPORT* r, const char* name, char** field, const char* absent,
                        const char* const* values, int count) {
    return *field ? axtx_ValChar(0, r, name, count, values, field)
                  : axtx__DefaultField(r, field, absent);
}
// Any present text is accepted here, merely lowercased.
KXX_CODE LowerOrDefault(VLKCFG_EXPORT* r, char** field, const char* absent) {
    if (*field == nullptr) return axtx__DefaultField(r, field, absent);
    for (char* c = *field; *c != '\0'; ++c) {
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    return 0;
}
}  // namespace

KXX_CODE axtx__InitializeExportParams(MDA_PTR, VLKCFG_EXPORT* r) {
    switch (r->autocad_version) {
        case 12: case 13: case 14: case 15: case 2000: break;
        // An unlisted version, including an unset 0, becomes 12.
        default: r->autocad_version = 12;
    }
    KXX_CODE code = CheckOrDefault(r, "process_no_pick", &r->process_no_pick, "no", kYesNo, 2);
    if (code == 0) {
        code = CheckOrDefault(r, "process_no_show", &r->process_no_show, "yes", kYesNo, 2);
    }
    if (code == 0) code = CheckOrDefault(r, "draft", &r->draft, "paper", kDrafts, 3);
    if (code == 0) code = CheckOrDefault(r, "view_2d", &r->view_2d, "explode", kViews, 2);
    if (code == 0) code = LowerOrDefault(r, &r->process_unused_detail, "yes");
    if (code == 0) code = LowerOrDefault(r, &r->process_unused_symbol, "no");
    if (code != 0) return code;
    // There is no default for the start model, so its absence is an error.
    if (r->dxf_start_model == nullptr) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_MISSING_PARAMETER, MPM_ERROR, "dxf_start_model");
    }
    return axtx__ExpandField(r, &r->dxf_start_model);
}
