// The fillet option steps: the options panel's CONCATEN and EXTRAPOL switches, and the EDGE
// fillet's propagation panel with its MOD_SEL and MOD_RELF switches, into the settings of "SKMBDF".
#include <cstring>
#include <string_view>

#include "host/dialogue/fields.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

// The text of a panel switch read into width characters (blank-padded); true on failure.
int read_switch(const char* key, int significant, char* text, int width, int* ier) {
    // The field id is looked up by name on each call, then the value at position 1 is read. Of
    // what gmikey returns, only the text is used; kind, integer, real and length are dropped.
    int id = 0, kind = 0, integer = 0, len = 0;
    double real = 0;
    const int position = 1;
    // No terminating zero is written here, so callers compare prefixes through starts. width must
    // cover the longest word they test: CONNECT1 needs all 8 characters.
    std::memset(text, ' ', std::size_t(width));
    if (gmiqid(&significant, key, &id, ier, std::strlen(key))) return 1;
    return gmikey(&id, &position, &kind, &integer, &real, &len, text, ier, std::size_t(width));
}

// The counterpart of read_switch: the same lookup by name, then the text stored as a name value at
// position 1, with zeros in the integer and real slots. True on failure.
int write_switch(const char* key, int significant, const char* text, int* ier) {
    int id = 0;
    const int position = 1, kind = host::dialogue::kName, zero = 0, len = int(std::strlen(text));
    const double real = 0;
    if (gmiqid(&significant, key, &id, ier, std::strlen(key))) return 1;
    return gmokey(&id, &position, &kind, &zero, &real, &len, text, ier, std::strlen(text));
}

// Compares exactly with.size() characters and does not stop at a terminator, so text must hold at
// least that many.
bool starts(const char* text, std::string_view with) { return std::string_view(text, with.size()) == with; }

int make_panel_object(const char* parent, const char* cls, const char* name, int* ier) {
    char p[8], c[8], n[8];
    // Each name goes out as 8 characters padded with blanks and without a terminator. The copy
    // takes the whole source, so a name may have at most 8 characters.
    for (auto [to, from] : {std::pair{p, parent}, {c, cls}, {n, name}}) {
        std::memset(to, ' ', 8);
        std::memcpy(to, from, std::strlen(from));
    }
    return hmkcre(p, c, n, ier, 8, 8, 8);
}

}  // namespace

extern "C" {

int sktuvw() {
    return skinf::dialogue::debug_step([](int* ier) {
        char text[4];
        if (read_switch("CONCATEN", 8, text, 4, ier)) return;
        // Text that is neither NO nor BOTH, blanks included, gives mode 1. A failed read returns
        // earlier and leaves the stored mode as it was.
        const int mode = starts(text, "NO") ? 2 : starts(text, "BOTH") ? 3 : 1;
        write(kSettings, settings::kConcatMode, mode, ier);
    });
}

int sktext() {
    return skinf::dialogue::debug_step([](int* ier) {
        char text[10];
        if (read_switch("EXTRAPOL", 8, text, 10, ier)) return;
        write(kSettings, settings::kExtrapolMode, starts(text, "ALL") ? 1 : 0, ier);
    });
}

// One step serves both switches: the id of the changed field is compared with the id of MOD_SEL,
// then with that of MOD_RELF. A field that matches neither changes no setting.
int sktpro(int* field) {
    return skinf::dialogue::debug_step([field](int* ier) {
        int sel = 0, relf = 0;
        const int seven = 7, eight = 8;
        if (gmiqid(&seven, "MOD_SEL", &sel, ier, 7)) return;
        char text[8];
        if (*field == sel) {
            if (read_switch("MOD_SEL", 7, text, 8, ier)) return;
            write(kSettings, settings::kPropagationMode, starts(text, "MANU") ? 0 : 1, ier);
            return;
        }
        if (gmiqid(&eight, "MOD_RELF", &relf, ier, 8) || *field != relf) return;
        if (read_switch("MOD_RELF", 8, text, 8, ier)) return;
        // Text that names none of the three choices is stored as -1, the value on which sktpan
        // leaves MOD_RELF out of the panel.
        const int mode = starts(text, "UV_LINE") ? 0 : starts(text, "CONNECT1") ? 1 : starts(text, "CONNECT2") ? 2 : -1;
        write(kSettings, settings::kExtremityMode, mode, ier);
    });
}

// Parents are created before their children, and a switch gets its choices before its value is
// written. The first failure ends the step, and what was created until then stays.
int sktpan() {
    return skinf::dialogue::debug_step([](int* ier) {
        if (make_panel_object("", "SESSION", "SESSION2", ier) || make_panel_object("SESSION", "PANEL", "PROPAG", ier))
            return;
        // hmkati is given an attribute and a value but no object name; the loop stands between the
        // creation of PROPAG and that of its first switch.
        for (auto [name, value] : {std::pair{"PNLLOC", 2}, {"PNLTYPE", 1}, {"PMTWIDTH", 0}}) {
            char n[8];
            std::memset(n, ' ', 8);
            std::memcpy(n, name, std::strlen(name));
            if (hmkati(n, &value, ier, 8)) return;
        }
        if (make_panel_object("PROPAG", "SWITCH", "MOD_SEL", ier) || make_panel_object("MOD_SEL", "CHOICE", "AUTO", ier) ||
            make_panel_object("MOD_SEL", "CHOICE", "MANU", ier))
            return;
        std::int32_t propagation = 0, extremity = 0;
        if (read(kSettings, settings::kPropagationMode, propagation, ier)) return;
        if (write_switch("MOD_SEL", 7, propagation != 0 ? "AUTO" : "MANU", ier)) return;
        // With -1 stored, the panel ends here with MOD_SEL alone.
        if (read(kSettings, settings::kExtremityMode, extremity, ier) || extremity == -1) return;
        if (make_panel_object("PROPAG", "SWITCH", "MOD_RELF", ier) ||
            make_panel_object("MOD_RELF", "CHOICE", "UV_LINE", ier) ||
            make_panel_object("MOD_RELF", "CHOICE", "CONNECT1", ier) ||
            make_panel_object("MOD_RELF", "CHOICE", "CONNECT2", ier))
            return;
        // The inverse of the mapping in sktpro. A stored value other than 1 or 2 shows as UV_LINE.
        write_switch("MOD_RELF", 8, extremity == 1 ? "CONNECT1" : extremity == 2 ? "CONNECT2" : "UV_LINE", ier);
    });
}

}  // extern "C"
