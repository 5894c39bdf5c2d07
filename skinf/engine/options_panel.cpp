// The options panel of the skin commands: the EXTRAPOL switch for every command, the CONCATEN
// switch for those that concatenate.
#include <cstdint>

#include "host/dialogue/fields.h"
#include "skinf/engine/panels.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using skinf::engine::panel_exists;
using skinf::engine::panel_object;

// "SESSFRMT" and its panel "MODES".
int make_panel(int* ier) {
    return panel_object("        ", "SESSION", "SESSFRMT", ier) ||
           panel_object("SESSFRMT", "PANEL", "MODES", ier, {{"PNLLOC", 2}, {"PNLTYPE", 1}, {"PMTWIDTH", 0}});
}

// A switch of the panel with its choices.
int make_switch(const char* name, std::initializer_list<const char*> choices, int* ier) {
    if (panel_object("MODES", "SWITCH", name, ier)) return 1;
    for (const char* c : choices)
        if (panel_object(name, "CHOICE", c, ier)) return 1;
    return 0;
}

// Shows a value (8 characters) in the switch's field.
int show(const char* name, const char* value, int* ier) {
    int id = 0;
    const int len = 8, pos = 1;
    return skinf::engine::variable_id(name, id, ier) || gmokch(&id, &pos, &len, value, ier, 8) ||
           hmkhlt(name, ier, 8) || gmomdr(&id, ier);
}

}  // namespace

extern "C" {

int skgevw(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    bool there = false;
    if (panel_exists("CONCATEN", there, ier)) return 1;
    if (there) return skinf::engine::panel_available("CONCATEN", 0, ier);
    if (make_panel(ier) || make_switch("EXTRAPOL", {"ALL", "NEEDED"}, ier)) return 1;
    std::int32_t mode = 0;
    if (read(kSettings, settings::kExtrapolMode, mode, ier)) return 1;
    return show("EXTRAPOL", mode == 1 ? "ALL     " : "NEEDED  ", ier);
}

int skgsvw(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    bool there = false;
    if (panel_exists("CONCATEN", there, ier)) return 1;
    if (there) return skinf::engine::panel_available("CONCATEN", 1, ier);
    if (skgevw(ier) || make_panel(ier) || make_switch("CONCATEN", {"YES", "NO", "BOTH"}, ier)) return 1;
    std::int32_t mode = 0;
    if (read(kSettings, settings::kConcatMode, mode, ier)) return 1;
    return show("CONCATEN", mode == 2 ? "NO      " : mode == 3 ? "BOTH    " : "YES     ", ier);
}

}  // extern "C"
