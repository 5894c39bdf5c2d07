// The options panel of the skin commands: the EXTRAPOL switch for every command, the CONCATEN
// switch for those that concatenate. The panel objects stay from one command to the next.
#include <cstdint>
#include <cstring>

#include "host/dialogue/fields.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

int exists(const char* name, bool& answer, int* ier) {
    int e = 0;
    if (hmkqee(name, &e, ier, std::strlen(name))) return 1;
    answer = e != 0;
    return 0;
}

int make(const char* parent, const char* kind, const char* name, int* ier) {
    return hmkcre(parent, kind, name, ier, std::strlen(parent), std::strlen(kind), std::strlen(name));
}

// "SESSFRMT" and its panel "MODES", unless the panel stands.
int make_panel(int* ier) {
    bool there = false;
    if (exists("MODES", there, ier)) return 1;
    if (there) return 0;
    if (make("        ", "SESSION", "SESSFRMT", ier) || make("SESSFRMT", "PANEL", "MODES", ier)) return 1;
    const int location = 2, type = 1, width = 0;
    return hmkati("PNLLOC", &location, ier, 6) || hmkati("PNLTYPE", &type, ier, 7) ||
           hmkati("PMTWIDTH", &width, ier, 8);
}

// A switch of the panel with its choices.
int make_switch(const char* name, std::initializer_list<const char*> choices, int* ier) {
    if (make("MODES", "SWITCH", name, ier)) return 1;
    for (const char* c : choices)
        if (make(name, "CHOICE", c, ier)) return 1;
    return 0;
}

// Shows a value (8 characters) in the switch's field.
int show(const char* name, const char* value, int* ier) {
    int id = 0;
    const int len = 8, pos = 1;
    return gmiqid(&len, name, &id, ier, 8) || gmokch(&id, &pos, &len, value, ier, 8) || hmkhlt(name, ier, 8) ||
           gmomdr(&id, ier);
}

}  // namespace

extern "C" {

int skgevw(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    bool there = false;
    if (exists("CONCATEN", there, ier)) return 1;
    if (there) {
        const int off = 0;
        return hmkavl("CONCATEN", &off, ier, 8);
    }
    if (make_panel(ier)) return 1;
    // A panel left by a command without CONCATEN has its EXTRAPOL switch already: making it again
    // would fail and keep CONCATEN from ever being added.
    if (exists("EXTRAPOL", there, ier)) return 1;
    if (!there && make_switch("EXTRAPOL", {"ALL", "NEEDED"}, ier)) return 1;
    std::int32_t mode = 0;
    if (read(kSettings, settings::kExtrapolMode, mode, ier)) return 1;
    return show("EXTRAPOL", mode == 1 ? "ALL     " : "NEEDED  ", ier);
}

int skgsvw(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    bool there = false;
    if (exists("CONCATEN", there, ier)) return 1;
    if (there) {
        const int on = 1;
        return hmkavl("CONCATEN", &on, ier, 8);
    }
    if (skgevw(ier) || make_panel(ier)) return 1;
    if (make_switch("CONCATEN", {"YES", "NO", "BOTH"}, ier)) return 1;
    std::int32_t mode = 0;
    if (read(kSettings, settings::kConcatMode, mode, ier)) return 1;
    return show("CONCATEN", mode == 2 ? "NO      " : mode == 3 ? "BOTH    " : "YES     ", ier);
}

}  // extern "C"
