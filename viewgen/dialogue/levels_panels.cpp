// The levels panel (18) with its switches preset and their stacked choices shown from the chosen
// level, and the current-view panel (7).
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/viewgen.h"

namespace {

// The element, primitive and surface level switches with their stacked choices.
constexpr std::string_view kLevelSwitches[3][3] = {{"PAN18SW2", "PAN18C21", "PAN18C22"},
                                                   {"PAN18SW3", "PAN18C31", "PAN18C32"},
                                                   {"PAN18SW4", "PAN18C41", "PAN18C42"}};

}  // namespace

extern "C" {

int a1siv6(int* ier) {
    *ier = 0;
    if (viewgen::has_value("NIVO_DRS", ier)) return host::kFailed;
    std::string_view chosen = "PAN18SW2";
    std::string text;
    if (viewgen::a1sapi().integer > 0) {
        if (viewgen::read_text("NIVO_DRS", ier)) return host::kFailed;
        const viewgen::DialogueAccess& a = viewgen::a1sapi();
        text = std::string(
            host::rtrim(std::string_view(a.text, std::size_t(std::clamp(a.text_len, 0, 80)))));
        chosen = text;
    } else if (viewgen::write_text("NIVO_DRS", chosen, host::dialogue::kName, ier)) {
        return host::kFailed;
    }
    // A level applies to the chosen switch's kind and those below it.
    int first = 3;
    for (int i = 0; i < 3; ++i)
        if (chosen == kLevelSwitches[i][0]) first = i;
    for (int i = 0; i < 3; ++i) {
        const bool selected = i >= first;
        if (viewgen::show_object(kLevelSwitches[i][1], selected ? 1 : 0, ier) ||
            viewgen::show_object(kLevelSwitches[i][2], selected ? 0 : 1, ier))
            return host::kFailed;
    }
    const host::Name8 region("PAN18REG");
    return hmkhlt(region.data(), ier, region.size());
}

int a1sav6(const char* panel, int* ier, std::size_t panel_len) {
    *ier = 0;
    const std::string_view name = host::CharArg(panel, panel_len).text();
    if (viewgen::create_objects(
            name,
            {{"", "REGION", "PAN18REG", {{"DSPDIR", 0}}},
             {"PAN18REG", "REGION", "PAN18RG1", {{"DSPDIR", 0}}},
             {"PAN18RG1", "SWITCH", "PAN18SW1", {{"PMTWIDTH", 0}, {"DSPDIR", 1}}},
             {"PAN18SW1", "CHOICE", "PAN18C11", {}},
             {"PAN18SW1", "CHOICE", "PAN18C12", {}},
             {"PAN18REG", "REGION", "PAN18RG2", {{"DSPDIR", 0}, {"BOXTYPE", 1}}},
             {"PAN18RG2", "SWITCH", "PAN18SW2", {{"PMTWIDTH", 0}}},
             {"PAN18SW2", "CHOICE", "PAN18C21", {}},
             {"PAN18SW2", "CHOICE", "PAN18C22", {{"STACKING", 1}}},
             {"PAN18RG2", "SWITCH", "PAN18SW3", {{"PMTWIDTH", 0}}},
             {"PAN18SW3", "CHOICE", "PAN18C31", {}},
             {"PAN18SW3", "CHOICE", "PAN18C32", {{"STACKING", 1}}},
             {"PAN18RG2", "SWITCH", "PAN18SW4", {{"PMTWIDTH", 0}}},
             {"PAN18SW4", "CHOICE", "PAN18C41", {}},
             {"PAN18SW4", "CHOICE", "PAN18C42", {{"STACKING", 1}}},
             {"PAN18RG2", "SWITCH", "PAN18SW5", {{"PMTWIDTH", 0}}},
             {"PAN18SW5", "CHOICE", "PAN18C51", {}},
             {"PAN18SW5", "CHOICE", "PAN18C52", {{"STACKING", 1}}}},
            ier))
        return host::kFailed;
    const std::pair<const char*, std::string_view> presets[] = {{"PAN18SW1", "PAN18C12"},
                                                                {"PAN18SW2", "PAN18C21"},
                                                                {"PAN18SW3", "PAN18C31"},
                                                                {"PAN18SW4", "PAN18C41"},
                                                                {"PAN18SW5", "PAN18C51"}};
    for (const auto& [key, choice] : presets)
        if (viewgen::write_text(key, choice, host::dialogue::kName, ier) ||
            gmomdr(&viewgen::a1sapi().id, ier))
            return host::kFailed;
    return a1siv6(ier);
}

int a1sav5(const char* panel, const int*, int* ier, std::size_t panel_len) {
    *ier = 0;
    return viewgen::create_objects(
        host::CharArg(panel, panel_len).text(),
        {{"", "REGION", "PAN7_REG", {{"DSPDIR", 0}}},
         {"PAN7_REG", "REGION", "PAN7_RG1", {{"DSPDIR", 1}}},
         {"PAN7_RG1", "OPTION", "PAN7_R11", {{"PMTWIDTH", 0}}},
         {"PAN7_R11", "CHOICE", "PAN7_SW1", {{"CHOWIDTH", 1}}},
         {"PAN7_RG1", "VALUE", "PAN7_NOM", {{"PMTWIDTH", 0}}},
         {"PAN7_REG", "REGION", "PAN7_RG2", {{"DSPDIR", 1}}},
         {"PAN7_RG2", "OPTION", "PAN7_R21", {{"PMTWIDTH", 0}}},
         {"PAN7_R21", "CHOICE", "PAN7_SW2", {{"CHOWIDTH", 1}}},
         {"PAN7_RG2", "VALUE", "PAN7_PR1", {{"NLS", 1}, {"PMTWIDTH", 0}}},
         {"PAN7_RG2", "OPTION", "PAN7_R22", {{"PMTWIDTH", 0}}},
         {"PAN7_R22", "CHOICE", "PAN7_SW3", {{"CHOWIDTH", 1}}},
         {"PAN7_RG2", "VALUE", "PAN7_PR2", {{"NLS", 1}, {"PMTWIDTH", 0}}}},
        ier);
}

}  // extern "C"
