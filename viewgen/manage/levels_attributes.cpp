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

// The rows of the attributes panel: state variable, option choice, kept value, value field, value
// switch, reset switch, and the range of the value (rows 1 to 3 only).
struct AttributeRow {
    const char* state;
    const char* option;
    const char* kept;
    const char* value;
    const char* value_switch;
    const char* reset;
    int low, high;
};
constexpr AttributeRow kAttributeRows[] = {
    {"ETAT_COL", "PAN19C11", "PAN19VK1", "PAN19VA1", "PAN19VL1", "PAN19RE1", 0, 125},
    {"ETAT_LNT", "PAN19C21", "PAN19VK2", "PAN19VA2", "PAN19VL2", "PAN19RE2", 1, 32},
    {"ETAT_THK", "PAN19C31", "PAN19VK3", "PAN19VA3", "PAN19VL3", "PAN19RE3", 1, 6},
    {"ETAT_SHO", "PAN19C41", nullptr, nullptr, "PAN19VL4", "PAN19RE4", 0, 0},
    {"ETAT_PIC", "PAN19C51", nullptr, nullptr, "PAN19VL5", "PAN19RE5", 0, 0},
    {"ETAT_BLI", "PAN19C61", nullptr, nullptr, "PAN19VL6", "PAN19RE6", 0, 0},
};
constexpr int kValueRefused = 21154;

// Whether the user changed the field; a changed field is marked as handled.
int changed_field(const char* key, bool* changed, int* ier) {
    *changed = false;
    int flag = 0;
    if (viewgen::look_up(key, ier) || gmimdq(&viewgen::a1sapi().id, &flag, ier)) return host::kFailed;
    *changed = flag == 1;
    return *changed ? gmomdr(&viewgen::a1sapi().id, ier) : host::kOk;
}

int make_current(const char* key, int* ier) {
    const host::Name8 object(key);
    return hmkcur(object.data(), ier, object.size());
}

// A value typed into a row's field: kept when in range, else the kept value put back.
int check_row_value(const AttributeRow& row, bool* refused, int* ier) {
    if (viewgen::read_integer(row.value, ier)) return host::kFailed;
    const int typed = viewgen::a1sapi().integer;
    if (typed >= row.low && typed <= row.high) return viewgen::write_integer(row.kept, typed, ier);
    if (viewgen::read_integer(row.kept, ier)) return host::kFailed;
    *refused = true;
    return viewgen::write_integer(row.value, viewgen::a1sapi().integer, ier) || make_current(row.value, ier);
}

// One row of the attributes panel: its state code from the field the user changed, written when
// the last field examined was changed. The code is carried from row to row as the panel keeps it.
int check_attribute_row(const AttributeRow& row, int* code, bool* refused, int* ier) {
    bool changed = false;
    if (changed_field(row.option, &changed, ier) || viewgen::has_value(row.option, ier)) return host::kFailed;
    const bool selected = viewgen::a1sapi().integer > 0;
    if (changed) *code = selected ? 0 : -2;
    if (selected && !changed) {
        if (changed_field(row.reset, &changed, ier)) return host::kFailed;
        if (changed) *code = -1;
        if (!changed && row.value) {
            if (changed_field(row.value, &changed, ier)) return host::kFailed;
            if (changed) {
                if (check_row_value(row, refused, ier)) return host::kFailed;
                *code = 0;
            }
        }
        if (!changed) {
            if (changed_field(row.value_switch, &changed, ier)) return host::kFailed;
            if (changed) {
                if (row.value && make_current(row.value, ier)) return host::kFailed;
                *code = 0;
            }
        }
    }
    return changed ? viewgen::write_integer(row.state, *code, ier) : host::kOk;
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

int a1tg62(const int* group_id) {
    static int ier;
    // An option of no group takes the names of the call before.
    static const LevelGroup* previous = nullptr;
    ier = 0;
    [group_id] {
        const LevelGroup* group = nullptr;
        if (level_group_of(group_id, &group, &ier)) return;
        if (group) previous = group;
        if (previous) {
            viewgen::DialogueAccess& a = viewgen::a1sapi();
            a.position = 1;
            a.kind = host::dialogue::kName;
            a.text_len = int(previous->first.size());
            host::copy_out(previous->first, a.text, sizeof a.text);
            if (gmokey(group_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text) ||
                gmomdr(group_id, &ier) || viewgen::write_text("NIVO_DRS", previous->group, host::dialogue::kName, &ier))
                return;
        }
        a1siv6(&ier);
    }();
    return panel_step_reported(&ier);
}

int a1tg64() {
    static int ier;
    ier = 0;
    [] {
        int code = 0;
        bool refused = false;
        for (const AttributeRow& row : kAttributeRows)
            if (check_attribute_row(row, &code, &refused, &ier)) return;
        if (a1siv7(&ier)) return;
        ier = refused ? kValueRefused : 0;
    }();
    return panel_step_reported(&ier);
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
