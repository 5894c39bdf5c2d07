// The attributes panel (19): for colour, line type, thickness, visibility, selectability and
// blinking an option, a value field or switch and a reset switch, preset and shown from the
// state the panel steps keep.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/viewgen.h"

namespace {

// One attribute's names; empty where the attribute has none.
struct AttributeKeys {
    // Drives the display in show_attribute: -2 hides the value objects and the reset switch, -1
    // shows the value switch and the reset switch without the field, and other numbers show the
    // field, or the value switch where there is no field.
    const char* state;
    const char* option;
    const char* value_switch;
    // Stacked pairs: indexes 0 and 1 share one place, and so do 2 and 3, so the partner of c is c
    // ^ 1. The first three attributes fill just the first pair.
    const char* choices[4];
    const char* field;
    // Preset to 1 together with the field in a1sav7; show_attribute does not read it.
    const char* kept;
    const char* info;
    const char* reset;
    const char* resets[2];
};

// The row order matters: attributes are numbered 1 to 6 and found at n - 1, and the tests n <= 3
// and n > 3 take the first three rows as those with a field. A row moved across that border would
// pass empty names to the host.
const AttributeKeys kAttributes[6] = {
    {"ETAT_COL", "PAN19C11", "PAN19VL1", {"PAN19C13", "PAN19C14", "", ""}, "PAN19VA1", "PAN19VK1", "PAN19IF1",
     "PAN19RE1", {"PAN19C17", "PAN19C18"}},
    {"ETAT_LNT", "PAN19C21", "PAN19VL2", {"PAN19C23", "PAN19C24", "", ""}, "PAN19VA2", "PAN19VK2", "PAN19IF2",
     "PAN19RE2", {"PAN19C27", "PAN19C28"}},
    {"ETAT_THK", "PAN19C31", "PAN19VL3", {"PAN19C33", "PAN19C34", "", ""}, "PAN19VA3", "PAN19VK3", "PAN19IF3",
     "PAN19RE3", {"PAN19C37", "PAN19C38"}},
    {"ETAT_SHO", "PAN19C41", "PAN19VL4", {"PAN19C43", "PAN19C44", "PAN19C45", "PAN19C46"}, "", "", "", "PAN19RE4",
     {"PAN19C47", "PAN19C48"}},
    {"ETAT_PIC", "PAN19C51", "PAN19VL5", {"PAN19C53", "PAN19C54", "PAN19C55", "PAN19C56"}, "", "", "", "PAN19RE5",
     {"PAN19C57", "PAN19C58"}},
    {"ETAT_BLI", "PAN19C61", "PAN19VL6", {"PAN19C63", "PAN19C64", "PAN19C65", "PAN19C66"}, "", "", "", "PAN19RE6",
     {"PAN19C67", "PAN19C68"}},
};

// Creates a single object under its parent; a nonzero answer means failure, which lets callers
// chain calls with || and stop at the first that fails.
int attribute_object(std::string_view parent, std::string_view cls, std::string_view name,
                     std::initializer_list<std::pair<std::string_view, int>> attributes, int* ier) {
    return viewgen::create_objects(parent, {{"", cls, name, attributes}}, ier);
}

// Builds three regions under PAN19REG: options in PAN19RG1, values in PAN19RG2, resets in
// PAN19RG3. Parents are created before the objects that name them. A failure returns at once and
// leaves what was already created.
int create_attribute_objects(std::string_view panel, int* ier) {
    if (attribute_object(panel, "REGION", "PAN19REG", {{"DSPDIR", 1}}, ier) ||
        attribute_object("PAN19REG", "REGION", "PAN19RG1", {{"DSPDIR", 0}}, ier))
        return host::kFailed;
    for (int n = 1; n <= 6; ++n) {
        const std::string option = "PAN19AT" + std::to_string(n);
        if (attribute_object("PAN19RG1", "OPTION", option, {{"PMTWIDTH", 0}}, ier) ||
            attribute_object(option, "CHOICE", kAttributes[n - 1].option, {}, ier))
            return host::kFailed;
    }
    if (attribute_object("PAN19REG", "REGION", "PAN19RG2", {{"DSPDIR", 0}}, ier)) return host::kFailed;
    const char* const regions[3] = {"PAN19RG4", "PAN19RG5", "PAN19RG6"};
    for (int n = 1; n <= 3; ++n) {
        const AttributeKeys& k = kAttributes[n - 1];
        // The METHOD text is set just for n == 1. That call names no object, so keep its place
        // directly after the creation of the field.
        if (attribute_object("PAN19RG2", "REGION", regions[n - 1], {{"DSPDIR", 1}}, ier) ||
            attribute_object(regions[n - 1], "VALUE", k.field, {{"PMTWIDTH", 0}}, ier) ||
            (n == 1 && viewgen::set_text_attribute("METHOD", "PAN19DIS", 8, ier)) ||
            attribute_object(regions[n - 1], "SWITCH", k.value_switch, {{"STACKING", 1}, {"PMTWIDTH", 0}}, ier) ||
            attribute_object(k.value_switch, "CHOICE", k.choices[0], {}, ier) ||
            attribute_object(k.value_switch, "CHOICE", k.choices[1], {{"STACKING", 1}}, ier) ||
            attribute_object(regions[n - 1], "INFO", k.info, {}, ier))
            return host::kFailed;
    }
    for (int n = 4; n <= 6; ++n) {
        const AttributeKeys& k = kAttributes[n - 1];
        if (attribute_object("PAN19RG2", "SWITCH", k.value_switch, {{"PMTWIDTH", 0}}, ier)) return host::kFailed;
        // Odd indexes carry STACKING, which pairs them with the even choice before them: for
        // attribute 4, PAN19C44 goes with PAN19C43 and PAN19C46 with PAN19C45.
        for (int c = 0; c < 4; ++c)
            if (c % 2 == 0 ? attribute_object(k.value_switch, "CHOICE", k.choices[c], {}, ier)
                           : attribute_object(k.value_switch, "CHOICE", k.choices[c], {{"STACKING", 1}}, ier))
                return host::kFailed;
    }
    if (attribute_object("PAN19REG", "REGION", "PAN19RG3", {{"DSPDIR", 0}}, ier)) return host::kFailed;
    for (const AttributeKeys& k : kAttributes)
        if (attribute_object("PAN19RG3", "SWITCH", k.reset, {{"PMTWIDTH", 0}}, ier) ||
            attribute_object(k.reset, "CHOICE", k.resets[0], {}, ier) ||
            attribute_object(k.reset, "CHOICE", k.resets[1], {{"STACKING", 1}}, ier))
            return host::kFailed;
    return host::kOk;
}

// Works on the id left in the shared access block, so it must come straight after the call that
// put the wanted variable there.
int mark_modified(int* ier) { return gmomdr(&viewgen::a1sapi().id, ier); }

// The number of values a variable holds.
int values_held(const char* key, int* count, int* ier) {
    if (viewgen::has_value(key, ier)) return host::kFailed;
    *count = viewgen::a1sapi().integer;
    return host::kOk;
}

int redisplay(std::string_view name, int* ier) {
    const host::Name8 n(name);
    return hmkhlt(n.data(), ier, n.size());
}

// The choice name a switch holds ("" when none of its own).
int switch_value(const char* key, std::string* value, int* ier) {
    if (viewgen::read_text(key, ier)) return host::kFailed;
    // The clamp keeps a negative length from becoming a huge size. Trailing blanks go, so that the
    // result compares equal to the names in kAttributes.
    const viewgen::DialogueAccess& a = viewgen::a1sapi();
    *value = std::string(host::rtrim(std::string_view(a.text, std::size_t(std::clamp(a.text_len, 0, 80)))));
    return host::kOk;
}

// Shows one choice of a stacked pair and hides the other.
int show_of_pair(const char* shown, const char* hidden, int* ier) {
    return viewgen::show_object(shown, 1, ier) || viewgen::show_object(hidden, 0, ier);
}

// Brings one attribute's objects in line with its state variable; n runs from 1 to 6. Nothing is
// touched unless the host reports the state as changed.
int show_attribute(int n, int* ier) {
    const AttributeKeys& k = kAttributes[n - 1];
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    int changed = 0;
    if (viewgen::look_up(k.state, ier) || gmimdq(&a.id, &changed, ier)) return host::kFailed;
    if (changed != 1) return host::kOk;
    if (mark_modified(ier) || viewgen::read_integer(k.state, ier)) return host::kFailed;
    // Copied out because later calls, such as values_held, overwrite the shared integer.
    const int state = a.integer;
    const bool with_field = n <= 3;
    int option_values = 0;
    if (state == -2) {
        if (with_field && (viewgen::show_object(k.field, 0, ier) || viewgen::show_object(k.info, 0, ier)))
            return host::kFailed;
        if (viewgen::show_object(k.value_switch, 0, ier) || viewgen::show_object(k.reset, 0, ier) ||
            values_held(k.option, &option_values, ier))
            return host::kFailed;
        // An option holding one value is emptied, so that it does not stay chosen while its value
        // objects are hidden.
        if (option_values == 1 && (viewgen::reset_variable(k.option, ier) || redisplay(k.option, ier)))
            return host::kFailed;
        return host::kOk;
    }
    if (state == -1) {
        if (with_field && (viewgen::show_object(k.field, 0, ier) || viewgen::show_object(k.info, 0, ier)))
            return host::kFailed;
        std::string chosen;
        if (viewgen::show_object(k.value_switch, 1, ier) || viewgen::show_object(k.reset, 1, ier) ||
            switch_value(k.value_switch, &chosen, ier))
            return host::kFailed;
        // The stacked partner of the chosen choice takes its place.
        if (with_field) {
            // Anything but the first choice, an empty switch included, brings up the first: with
            // PAN19C13 chosen PAN19C14 is shown, otherwise PAN19C13.
            const bool first = chosen == k.choices[0];
            if (show_of_pair(first ? k.choices[1] : k.choices[0], first ? k.choices[0] : k.choices[1], ier))
                return host::kFailed;
        } else {
            // With PAN19C45 chosen, c is 2 and c ^ 1 is 3, so PAN19C46 is shown and PAN19C45
            // hidden. Without a match both pairs stay as they are.
            for (int c = 0; c < 4; ++c)
                if (chosen == k.choices[c] && show_of_pair(k.choices[c ^ 1], k.choices[c], ier)) return host::kFailed;
        }
        if (values_held(k.option, &option_values, ier)) return host::kFailed;
        // The event is raised just for an option that holds nothing, so one already chosen is not
        // raised again.
        if (option_values == 0 && (viewgen::raise_event(k.option, ier) || redisplay(k.option, ier)))
            return host::kFailed;
        return host::kOk;
    }
    // Reached for states other than -2 and -1.
    if (with_field) {
        if (viewgen::show_object(k.field, 1, ier) || viewgen::show_object(k.info, 1, ier) ||
            redisplay(k.field, ier) || viewgen::show_object(k.value_switch, 0, ier))
            return host::kFailed;
    } else if (redisplay(k.value_switch, ier) || viewgen::show_object(k.value_switch, 1, ier)) {
        return host::kFailed;
    }
    std::string reset;
    if (viewgen::show_object(k.reset, 1, ier) || switch_value(k.reset, &reset, ier)) return host::kFailed;
    // Same rule as for the value pair: PAN19C17 chosen shows PAN19C18, anything else shows
    // PAN19C17.
    const bool first_reset = reset == k.resets[0];
    if (show_of_pair(first_reset ? k.resets[1] : k.resets[0], first_reset ? k.resets[0] : k.resets[1], ier) ||
        values_held(k.option, &option_values, ier))
        return host::kFailed;
    if (option_values == 0 &&
        (viewgen::raise_event(k.option, ier) || redisplay(k.option, ier) || mark_modified(ier)))
        return host::kFailed;
    // The reverse of the -1 case: here the chosen choice itself is shown and its partner hidden,
    // so PAN19C45 chosen shows PAN19C45 and hides PAN19C46.
    if (!with_field) {
        std::string chosen;
        if (switch_value(k.value_switch, &chosen, ier)) return host::kFailed;
        for (int c = 0; c < 4; ++c)
            if (chosen == k.choices[c] && show_of_pair(k.choices[c], k.choices[c ^ 1], ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// Updates the attributes in table order and stops at the first failure; the panel is redisplayed
// once all six went through.
int a1siv7(int* ier) {
    *ier = 0;
    for (int n = 1; n <= 6; ++n)
        if (show_attribute(n, ier)) return host::kFailed;
    return redisplay("PANEL19", ier);
}

// Creates the objects, writes the presets, then lets a1siv7 do the first display.
int a1sav7(const char* panel, int* ier, std::size_t panel_len) {
    *ier = 0;
    if (create_attribute_objects(host::CharArg(panel, panel_len).text(), ier)) return host::kFailed;
    for (int n = 1; n <= 6; ++n) {
        const AttributeKeys& k = kAttributes[n - 1];
        // Starts the attribute with its value and reset objects hidden. Unlike the other presets,
        // this write has no mark_modified after it; show_attribute later asks whether this
        // variable changed.
        if (viewgen::write_integer(k.state, -2, ier)) return host::kFailed;
        if (n <= 3 && (viewgen::write_integer(k.field, 1, ier) || mark_modified(ier) ||
                       viewgen::write_integer(k.kept, 1, ier) || mark_modified(ier)))
            return host::kFailed;
        // Presets the first choice of the second pair, PAN19C45 for attribute 4. The value
        // switches of the first three attributes get no preset here.
        if (n > 3 && (viewgen::write_text(k.value_switch, k.choices[2], host::dialogue::kName, ier) ||
                      mark_modified(ier)))
            return host::kFailed;
        if (viewgen::write_text(k.reset, k.resets[0], host::dialogue::kName, ier) || mark_modified(ier))
            return host::kFailed;
    }
    return a1siv7(ier);
}

}  // extern "C"
