// The steps of the levels panel (18) and the attributes panel (19): their showing and regions,
// the radio groups of the levels, the test of the level group in work, and the check of the
// values typed into the attributes panel.
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/errors/errors.h"
#include "viewgen/viewgen.h"

namespace {

int set_panel_object(const char* name, int (*what)(const char*, const int*, int*, std::size_t), int value, int* ier) {
    const host::Name8 object(name);
    return what(object.data(), &value, ier, object.size());
}

int both_level_panels(const char* first, const char* second, int (*what)(const char*, const int*, int*, std::size_t),
                int value, int* ier) {
    return set_panel_object(first, what, value, ier) || set_panel_object(second, what, value, ier);
}

int panel_step_reported(int* ier) {
    gueror(ier);
    return 0;
}

// The read/copy choice of the levels panel, blank when none was made.
int levels_choice(std::string_view* choice, int* ier) {
    if (viewgen::read_text("PAN18SW1", ier)) return host::kFailed;
    const viewgen::DialogueAccess& a = viewgen::a1sapi();
    *choice = host::rtrim(std::string_view(a.text, std::size_t(a.text_len)));
    return host::kOk;
}

struct LevelGroup {
    std::string_view group, first, second;
};
constexpr LevelGroup kLevelGroups[] = {
    {"PAN18SW2", "PAN18C21", "PAN18C22"},
    {"PAN18SW3", "PAN18C31", "PAN18C32"},
    {"PAN18SW4", "PAN18C41", "PAN18C42"},
    {"PAN18SW5", "PAN18C51", "PAN18C52"},
};

// The level group of the option held by the variable of id, null when the option is of none.
int level_group_of(const int* id, const LevelGroup** group, int* ier) {
    *group = nullptr;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    if (gmikch(id, &a.position, &a.text_len, a.text, ier, sizeof a.text)) return host::kFailed;
    const std::string_view option = host::rtrim(std::string_view(a.text, std::size_t(a.text_len)));
    for (const LevelGroup& g : kLevelGroups)
        if (option == g.first || option == g.second) {
            *group = &g;
            break;
        }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tg68() {
    static int ier;
    ier = 0;
    both_level_panels("PAN18REG", "PAN19REG", hmkavl, 1, &ier);
    return panel_step_reported(&ier);
}

int a1tg67() {
    static int ier;
    ier = 0;
    both_level_panels("PAN18REG", "PAN19REG", hmkavl, 0, &ier);
    return panel_step_reported(&ier);
}

int a1tg60() {
    static int ier;
    ier = 0;
    both_level_panels("PANEL18", "PANEL19", hmkobv, 1, &ier);
    return panel_step_reported(&ier);
}

int a1tg61() {
    static int ier;
    ier = 0;
    both_level_panels("PANEL18", "PANEL19", hmkobv, 0, &ier);
    return panel_step_reported(&ier);
}

int a1tg65() {
    static int ier;
    ier = 0;
    std::string_view choice;
    if (!levels_choice(&choice, &ier)) set_panel_object("PANEL19", hmkobv, choice == "PAN18C11" ? 0 : 1, &ier);
    return panel_step_reported(&ier);
}

int a1tg66() {
    static int ier;
    ier = 0;
    std::string_view choice;
    if (!levels_choice(&choice, &ier) && choice == "PAN18C12") {
        // The keeping end of the save bracket, a step of the dialogue: it reports its own error.
        int answer = 0;
        if (host::dialogue::call_step("VIEWGEN", "A1TNVU", &answer, &ier)) return panel_step_reported(&ier);
    }
    if (ier > 0) gueror(&ier);
    return 0;
}

int a1tg63(const int* group_id) {
    static int ier;
    ier = 0;
    const LevelGroup* group = nullptr;
    if (level_group_of(group_id, &group, &ier) || viewgen::read_text("NIVO_DRS", &ier)) {
        gueror(&ier);
        return 1;
    }
    const viewgen::DialogueAccess& a = viewgen::a1sapi();
    const std::string_view in_work = host::rtrim(std::string_view(a.text, std::size_t(a.text_len)));
    return group && in_work == group->group ? 0 : 1;
}

}  // extern "C"
