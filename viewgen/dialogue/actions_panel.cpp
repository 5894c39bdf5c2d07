// The actions panel: one command with a choice per action that the case offers, by the action
// prefixes (A1SAG3) or by the action codes other modules use (A1SAG0).
#include <array>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/viewgen.h"

namespace {

// The prefixes of each case in the order they are offered.
const std::array<std::vector<std::string_view>, 9> kActionPrefixes = {{
    {"VUPDA_", "VCREA_", "VDELE_", "VMOVE_", "VDRES_", "VPROS_", "VLINK_", "VISOL_", "VPARA_", "VSCHE_", "VSCFR_",
     "VROTA_"},
    {"PUPDA_", "PSWAP_", "PMODE_", "PADDC_", "PDELC_", "PMOVC_", "PGAPS_", "PGRAP_"},
    {"TUPDA_", "TDELE_", "TMODE_"},
    {"FUPDA_", "FVISU_", "FNVIS_", "FMODE_", "FSCFR_"},
    {"BUPDA_", "BCREA_", "BDELE_", "BMODE_"},
    {"LUPDA_", "LCREA_", "LDELE_", "LMODE_", "LADDC_", "LDELC_", "LGRAP_"},
    {"OUPDA_", "OCREA_", "ODELE_"},
    {"UUPDA_", "UCREA_", "UDELE_", "UMODE_", "UADDC_", "UDELC_", "UGAPS_", "UGRAP_"},
    {"KUPDA_", "KTRAN_", "KANAL_"},
}};

// The second of a pair is stacked on the first when the first was the choice made just before.
struct StackedPair {
    std::string_view first, second;
};
// Both members of a pair must stand next to each other among the choices made, in this order. A
// pair whose first action is not offered leaves the second unstacked.
constexpr StackedPair kStackedPairs[] = {{"PADDC_", "PDELC_"}, {"FVISU_", "FNVIS_"}, {"BCREA_", "BDELE_"},
                                         {"LCREA_", "LDELE_"}, {"LADDC_", "LDELC_"}, {"UCREA_", "UDELE_"},
                                         {"UADDC_", "UDELC_"}};

// kCaseCodes refers to these by position counted from 1, so a code put in the middle would shift
// the meaning of the numbers after it. New codes belong at the end.
constexpr std::array<std::string_view, 27> kActionCodes = {
    "DELE", "MODE", "SWAP", "RESE", "FILT", "CREA", "MOVE", "GRAP", "SELE", "FRAM", "CALL", "ANAL", "DRES", "GAPS",
    "GEOM", "SPCE", "CHGE", "SCHE", "LOCK", "FREE", "ISOL", "VISU", "SCFR", "ADDE", "ROTA", "ADED", "REMO"};
// One row per case, in the order of offer. The row {1, 4} gives DELE and then RESE. Where 24
// (ADDE) occurs it follows 1 (DELE) directly, which the stacking in a1sag0 relies on.
const std::array<std::vector<int>, 10> kCaseCodes = {{
    {1, 17, 13, 9, 20, 21},
    {3, 2, 1, 24, 7, 14, 8},
    {1, 24, 7, 14, 8},
    {1, 4},
    {22, 15, 16},
    {1},
    {1, 24, 7, 14, 8},
    {26, 27},
    {2, 12, 1, 24, 7, 14, 8},
    {1, 7},
}};
// Made without asking for any state, after the coded choices of the same case. Rows run in step
// with kCaseCodes, as one index serves both tables.
const std::array<std::vector<std::string_view>, 10> kFixedChoices = {{
    {"MOVE_CHO", "CREA_CHO", "SCHE_CHO", "ROTA_CHO", "PARA_CHO"},
    {},
    {"NVIS_CHO"},
    {},
    {},
    {},
    {"ADDC_CHO", "DELC_CHO"},
    {},
    {},
    {"GRAP_CHO"},
}};

// Builds the region in the panel and the command in the region; each needs its parent made first.
// set_attribute names no object, so it comes straight after the creation it belongs to.
int command_of_actions(std::string_view panel, int* ier) {
    return viewgen::create_object(panel, "REGION", "OPTI_REG", ier) || viewgen::create_object("OPTI_REG", "COMMAND", "MOD1_COM", ier) ||
           viewgen::set_attribute("DSPDIR", 1, ier);
}

// The choice of the case's AEC function, with the prompt its caller gave.
int aec_choice(int* ier) {
    int state = 1;
    if (viewgen::state_of("C0M_LAEC", &state, ier)) return host::kFailed;
    // A state other than 2, or a prompt variable whose has_value answer is not 1, ends with kOk
    // and no choice.
    if (state != 2) return host::kOk;
    if (viewgen::has_value("C0M_AECP", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer != 1) return host::kOk;
    // Kept in a local because the look_up of "VAECP_C0" overwrites the block's id. The prompt is
    // copied to that variable before the choice is made from it.
    const int from = viewgen::a1sapi().id;
    char prompt[80];
    int len = 0;
    if (gmipro(&from, prompt, &len, ier, sizeof prompt) || viewgen::look_up("VAECP_C0", ier)) return host::kFailed;
    const int to = viewgen::a1sapi().id;
    if (gmopro(&to, prompt, &len, ier, sizeof prompt)) return host::kFailed;
    return viewgen::create_object("MOD1_COM", "CHOICE", "VAECP_C0", ier);
}

}  // namespace

extern "C" {

int a1sag3(const char* panel, const int* case_number, int* ier, std::size_t panel_len) {
    *ier = 0;
    // A case this module does not know is refused before anything is made.
    if (*case_number < 1 || *case_number > int(kActionPrefixes.size())) {
        *ier = 21008;
        return host::kFailed;
    }
    if (command_of_actions(host::CharArg(panel, panel_len).text(), ier)) return host::kFailed;
    std::string_view last;
    for (std::string_view prefix : kActionPrefixes[std::size_t(*case_number - 1)]) {
        // The prefix gives both names: "VUPDA_" asks the state of "VUPDA_M0" and makes the choice
        // "VUPDA_C0". Each is exactly the 8 characters that look_up keeps.
        const std::string mode = std::string(prefix) + "M0";
        int state = 1;
        if (viewgen::state_of(mode.c_str(), &state, ier)) return host::kFailed;
        // Only state 2 offers the action. A variable without a value counts as 1 and is passed
        // over.
        if (state != 2) continue;
        if (viewgen::create_object("MOD1_COM", "CHOICE", std::string(prefix) + "C0", ier)) return host::kFailed;
        for (const StackedPair& p : kStackedPairs)
            if (p.second == prefix && p.first == last && viewgen::set_attribute("STACKING", 1, ier))
                return host::kFailed;
        // Moves on only when a choice was made. If "PADDC_" is skipped, last still holds an
        // earlier prefix when "PDELC_" comes, and no stacking is set.
        last = prefix;
    }
    if (*case_number == 1 && aec_choice(ier)) return host::kFailed;
    return host::kOk;
}

// Here the state comes from "C0M_" plus the code and the choice is the code plus "_CHO", so "DELE"
// asks "C0M_DELE" and makes "DELE_CHO". The case numbers are those of kCaseCodes, 1 to 10, not
// those of a1sag3.
int a1sag0(const char* panel, const int* case_number, int* ier, std::size_t panel_len) {
    *ier = 0;
    if (*case_number < 1 || *case_number > int(kCaseCodes.size())) {
        *ier = 21008;
        return host::kFailed;
    }
    if (command_of_actions(host::CharArg(panel, panel_len).text(), ier)) return host::kFailed;
    const std::size_t c = std::size_t(*case_number - 1);
    bool deleted = false;
    for (int code : kCaseCodes[c]) {
        const std::string_view name = kActionCodes[std::size_t(code - 1)];
        const std::string mode = "C0M_" + std::string(name);
        int state = 1;
        if (viewgen::state_of(mode.c_str(), &state, ier)) return host::kFailed;
        if (state != 2) continue;
        if (name == "DELE") deleted = true;
        if (viewgen::create_object("MOD1_COM", "CHOICE", std::string(name) + "_CHO", ier)) return host::kFailed;
        // ADDE is stacked only if DELE was really made in this call; without it there is no choice
        // of the pair to stack on.
        if (name == "ADDE" && deleted && viewgen::set_attribute("STACKING", 1, ier)) return host::kFailed;
    }
    for (std::string_view fixed : kFixedChoices[c])
        if (viewgen::create_object("MOD1_COM", "CHOICE", fixed, ier)) return host::kFailed;
    // Every case that gets this far ends with this choice, so the command is never left without
    // one, even when no state is 2.
    return viewgen::create_object("MOD1_COM", "CHOICE", "EXTR_CHO", ier);
}

}  // extern "C"
