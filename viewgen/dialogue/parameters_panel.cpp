// The view parameters panel (20): its regions, switches and fields, those of the fillet and
// generated attributes outside the drawing-production mode and those of the drawing type, filter
// and ship part in it; then filled from the current view.
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services_applications.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::create_objects;

// The axis choices, in the order the panel lists them, with their images.
constexpr std::string_view kParameterAxisChoices[3][2] = {
    {"INTE_AX2", "a1axenon"}, {"INTE_AX1", "a1axelin"}, {"INTE_AX3", "a1axeang"}};

// PAN20_R0 hangs from the panel itself and the other objects here hang from it, directly or
// through others. The fillet, pattern and production builders attach their regions to PAN20_R0 by
// name, so this one runs first.
int create_parameter_values(std::string_view panel, int* ier) {
    return create_objects(panel,
                          {{"", "REGION", "PAN20_R0", {{"DSPDIR", 0}}},
                           {"PAN20_R0", "REGION", "PAN20_RG", {{"DSPDIR", 1}}},
                           {"PAN20_RG", "REGION", "PAN20_R1", {{"DSPDIR", 0}, {"BOXTYPE", 1}}},
                           {"PAN20_R1", "OPTION", "PAN20_11", {{"PMTWIDTH", 0}}},
                           {"PAN20_11", "CHOICE", "PAN20_TR", {}},
                           {"PAN20_11", "CHOICE", "PAN20_DT", {}},
                           {"PAN20_R1", "VALUE", "PAN20_EC", {}},
                           {"PAN20_R1", "VALUE", "PAN20_RO", {}},
                           {"PAN20_RG", "REGION", "PAN20_R2", {{"DSPDIR", 0}, {"BOXTYPE", 1}}},
                           {"PAN20_R2", "SWITCH", "PAN20_21", {}},
                           {"PAN20_21", "CHOICE", "PAN20H11", {}},
                           {"PAN20_21", "CHOICE", "PAN20H12", {}},
                           {"PAN20_R2", "SWITCH", "PAN20_22", {}},
                           {"PAN20_22", "CHOICE", "PAN20H21", {}},
                           {"PAN20_22", "CHOICE", "PAN20H22", {}},
                           {"PAN20_R2", "SWITCH", "PAN20_23", {}},
                           {"PAN20_23", "CHOICE", "PAN20H31", {}},
                           {"PAN20_23", "CHOICE", "PAN20H32", {}},
                           {"PAN20_23", "CHOICE", "PAN20H33", {}},
                           {"PAN20_R2", "SWITCH", "PAN20_24", {}},
                           {"PAN20_24", "CHOICE", "PAN20H41", {}},
                           {"PAN20_24", "CHOICE", "PAN20H42", {}},
                           {"PAN20_24", "CHOICE", "PAN20H43", {}},
                           {"PAN20_24", "CHOICE", "PAN20H44", {}}},
                          ier);
}

// The panel name is left empty because each entry names its own parent. INTE_AXE gets its choices
// in the loop, not in the table, since each may need an image set right after it is created.
int create_parameter_fillets(int presentation, int* ier) {
    if (create_objects("",
                       {{"PAN20_R0", "REGION", "PAN21_R5", {{"DSPDIR", 0}, {"BOXTYPE", 1}}},
                        {"PAN21_R5", "SWITCH", "PAN20_34", {}},
                        {"PAN20_34", "CHOICE", "PAN20H51", {}},
                        {"PAN20_34", "CHOICE", "PAN20H52", {}},
                        {"PAN20_34", "CHOICE", "PAN20H53", {}},
                        {"PAN21_R5", "VALUE", "FIL_THK", {}},
                        {"PAN21_R5", "SWITCH", "INTE_AXE", {}}},
                       ier))
        return host::kFailed;
    // The order here fixes only the listing. The fill selects by name, so axis part 0 of the
    // fillet code marks INTE_AX1, the second choice, and 1 marks INTE_AX2, the first.
    for (const auto& [choice, image] : kParameterAxisChoices) {
        if (viewgen::create_object("INTE_AXE", "CHOICE", choice, ier)) return host::kFailed;
        // A presentation of 1 brings images too, while special_presentation accepts only 2 and 3.
        // The image goes to the choice just created, so it can't wait until after the loop.
        if (presentation != 0 && viewgen::image_choice(image, true, ier)) return host::kFailed;
    }
    return host::kOk;
}

int create_parameter_pattern(int presentation, bool production, int* ier) {
    // The table stops at PAN20_PA because the METHOD attribute below names no object and is meant
    // for this field; a further entry here would come between them.
    if (create_objects("",
                       {{"PAN20_R0", "REGION", "PAN20_R3", {{"DSPDIR", 0}, {"BOXTYPE", 1}}},
                        {"PAN20_R3", "VALUE", "PAN20_PA", {}}},
                       ier))
        return host::kFailed;
    // The pattern sub-dialogue then lists the patterns by their images.
    if (presentation != 0 && viewgen::write_integer("MODE_PAT", 0, ier)) return host::kFailed;
    if (viewgen::set_text_attribute("METHOD", "PAT_DISP", 8, ier)) return host::kFailed;
    // In production PAN20_31 isn't built. The record value it shows, 0 or 1, appears in S_PROJGA
    // instead, as H_GASAME or H_GASTAN, unless a setup fixes that switch at H_GASETU.
    if (!production && create_objects("",
                                      {{"PAN20_R3", "SWITCH", "PAN20_31", {}},
                                       {"PAN20_31", "CHOICE", "PAN20_SA", {}},
                                       {"PAN20_31", "CHOICE", "PAN20_ST", {}}},
                                      ier))
        return host::kFailed;
    // With drafting records, the fill marks PAN20_L1 for layer -1 and PAN20_L2 otherwise, and
    // shows PAN20_L3 only from layer 0 up: layer 5 gives PAN20_L2 with 5 in PAN20_L3. PAN20_41
    // takes the 22-character update text and is then made unavailable.
    return create_objects("",
                          {{"PAN20_R3", "REGION", "PAN20_30", {{"DSPDIR", 1}}},
                           {"PAN20_30", "SWITCH", "PAN20_33", {}},
                           {"PAN20_33", "CHOICE", "PAN20_L1", {}},
                           {"PAN20_33", "CHOICE", "PAN20_L2", {}},
                           {"PAN20_30", "VALUE", "PAN20_L3", {{"PMTWIDTH", 0}}},
                           {"PAN20_R3", "SWITCH", "PAN20_32", {}},
                           {"PAN20_32", "CHOICE", "PAN20_UN", {}},
                           {"PAN20_32", "CHOICE", "PAN20_LK", {}},
                           {"PAN20_R3", "VALUE", "PAN20_41", {}}},
                          ier);
}

int create_parameter_production(int* ier) {
    // LISETUPS and FILTRES each end their table so that the METHOD set next goes with them, CGET7U
    // with the first and CGET8U with the second; one merged table would break that pairing. The
    // chain stops at the first nonzero result, leaving its error in ier.
    if (create_objects("",
                       {{"PAN20_R0", "REGION", "PAN20_R4", {{"DSPDIR", 1}, {"BOXTYPE", 1}}},
                        {"PAN20_R4", "SWITCH", "S_PROJGA", {}},
                        {"S_PROJGA", "CHOICE", "H_GASETU", {}},
                        {"S_PROJGA", "CHOICE", "H_GASAME", {}},
                        {"S_PROJGA", "CHOICE", "H_GASTAN", {}},
                        {"PAN20_R0", "REGION", "PAN20_R5", {{"DSPDIR", 0}, {"BOXTYPE", 1}}},
                        {"PAN20_R5", "VALUE", "LISETUPS", {{"UNAVLPOL", 1}}}},
                       ier) ||
        viewgen::set_text_attribute("METHOD", "CGET7U", 8, ier) ||
        create_objects("", {{"PAN20_R5", "VALUE", "FILTRES", {{"UNAVLPOL", 1}}}}, ier) ||
        viewgen::set_text_attribute("METHOD", "CGET8U", 8, ier))
        return host::kFailed;
    // The ship-part field only where the hull applications are installed.
    if (ibaxshp() == 0 || ibaxfmi() == 0) return host::kOk;
    const int off = 0;
    const host::Name8 query("V_QUERY");
    // The field is created first because hmkavl addresses it by name, and that call is skipped
    // when the creation fails.
    return viewgen::create_object("PAN20_R5", "VALUE", "V_QUERY", ier) ||
           hmkavl(query.data(), &off, ier, query.size());
}

}  // namespace

extern "C" {

// Builds the panel, then fills it. The count gmiqva gives for laec_id picks the mode: 0 brings the
// fillet fields, another count the production ones. A failure while building only comes back to
// the caller, whereas a1sivp also passes its own error to gueror.
int a1savp(const char* panel, const int* laec_id, int* ier, std::size_t panel_len) {
    *ier = 0;
    int count = 0, presentation = 0;
    const int read = 0;
    if (gmiqva(laec_id, &count, ier) || a1slmo(&read, &presentation, ier)) return host::kFailed;
    const bool production = count != 0;
    const std::string_view name = host::CharArg(panel, panel_len).text();
    if (create_parameter_values(name, ier) ||
        (!production && create_parameter_fillets(presentation, ier)) ||
        create_parameter_pattern(presentation, production, ier) ||
        (production && create_parameter_production(ier)))
        return host::kFailed;
    // a1sivp asks gmiqva about the same id again and picks the mode for itself. Both answers have
    // to agree, since it writes FIL_THK in one mode and LISETUPS in the other, and only the
    // matching field has been created.
    return a1sivp(laec_id, ier);
}

}  // extern "C"
