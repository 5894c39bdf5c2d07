// The display standards of created curves and surfaces, kept as user values between starts.
#include <cstdint>
#include <cstring>

#include "host/decl/user_values.h"
#include "host/dialogue/fields.h"
#include "host/model/routines.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/panels.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using skinf::engine::panel_available;
using skinf::engine::panel_object;
using skinf::engine::variable_id;

// Selects a choice of the panel: an event on its variable, the object highlighted.
int select(const char* name, int* ier) {
    // The variable's id is looked up first because the event needs it; the highlight goes by name.
    // The first failure stops the rest.
    int id = 0;
    return variable_id(name, id, ier) || gmoevt(&id, ier) || hmkhlt(name, ier, std::strlen(name));
}

// These words are filled by skgcst, which must have run before the panel is built.
int standard(int word, std::int32_t& value, int* ier) { return skinf::area::read(skinf::area::kStacks, word, value, ier); }

// A colour or layer region: its option with the choice of the fallback and the value field.
// A standard of -1 shows the fallback, unavailable, with the choice selected; the region is made
// unavailable when curves are not created (creation 0 for the surface regions).
struct Region {
    const char *parent, *region, *option, *choice, *value;
    int word;
};
int region(const Region& r, int fallback, std::int32_t creation, int* ier) {
    // Built from the parent down, because each object is attached to its parent by name.
    if (panel_object(r.parent, "REGION", r.region, ier, {{"DSPDIR", 1}}) ||
        panel_object(r.region, "OPTION", r.option, ier, {{"PMTWIDTH", 0}}) ||
        panel_object(r.option, "CHOICE", r.choice, ier, {{"STACKING", 1}, {"CHOWIDTH", 20}}) ||
        panel_object(r.region, "VALUE", r.value, ier))
        return 1;
    std::int32_t v = 0;
    int id = 0;
    if (standard(r.word, v, ier) || variable_id(r.value, id, ier)) return 1;
    // With a fallback of 4, a standard of -1 shows 4 and a standard of 7 shows 7. The field always
    // gets a number, even when it is then made unavailable.
    const int pos = 1, integer = host::dialogue::kInteger, none = 0, shown = v == -1 ? fallback : v;
    const double real = 0;
    if (gmokey(&id, &pos, &integer, &shown, &real, &none, " ", ier, 1)) return 1;
    const std::size_t n = std::strlen(r.value);
    if (v == -1) {
        if (panel_available(r.value, 0, ier) || hmkhlt(r.value, ier, n) || gmomdr(&id, ier) || select(r.choice, ier))
            return 1;
    } else if (hmkhlt(r.value, ier, n)) {
        return 1;
    }
    // A creation of -1 means that curves are created, and the region stays available. The surface
    // regions pass a constant -1, so they are never switched off here.
    return creation != -1 ? panel_available(r.region, 0, ier) : 0;
}

int build_standards_panel(int* ier) {
    using namespace skinf::area;
    const int model = 1;
    int graphic[9] = {}, ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0;
    if (girsgs(&model, graphic, ier) || gircur(&model, &ws, &master, &draft, &vref, &view, &layer, ier)) return 1;
    // Of the nine graphic values only the last is used: it is the colour shown where no standard
    // is set. The current layer does the same for the layer regions.
    const int colour = graphic[8];
    if (panel_object("        ", "SESSION", "SESSFRMT", ier) ||
        panel_object("SESSFRMT", "PANEL", "STANDARD", ier, {{"PNLLOC", 2}}) ||
        panel_object("STANDARD", "REGION", "CRV", ier, {{"BOXTYPE", 1}}) ||
        panel_object("CRV", "OPTION", "CURVES", ier) || panel_object("CURVES", "CHOICE", "CREATION", ier) ||
        panel_object("CURVES", "CHOICE", "SHOW", ier))
        return 1;
    std::int32_t creation = 0, show = 0;
    if (standard(stacks::kCreCurve, creation, ier)) return 1;
    // As -1 is also what skgcst leaves for an absent user value, creation is selected until a
    // standard says otherwise. When curves are not created, there is nothing to show and SHOW is
    // made unavailable.
    if (creation == -1 ? select("CREATION", ier) : panel_available("SHOW", 0, ier)) return 1;
    if (standard(stacks::kShoCurve, show, ier) || (show == -1 && select("SHOW", ier))) return 1;
    if (region({"CRV", "REGCOLOR", "OPTCOLOR", "STDCOLOR", "COLOR", stacks::kColCurve}, colour, creation, ier) ||
        region({"CRV", "REGLAYER", "OPTLAYER", "CURLAYER", "LAYER", stacks::kLayCurve}, layer, creation, ier))
        return 1;
    if (panel_object("STANDARD", "REGION", "SUR", ier, {{"BOXTYPE", 1}}) ||
        panel_object("SUR", "OPTION", "SURFACES", ier) || panel_object("SURFACES", "CHOICE", "SHOWSUR", ier))
        return 1;
    if (standard(stacks::kShoStand, show, ier) || (show != -1 && select("SHOWSUR", ier))) return 1;
    return region({"SUR", "REGCOLSU", "OPTCOLSU", "STDCOLSU", "COLORSUR", stacks::kColStand}, colour, -1, ier) ||
           region({"SUR", "REGLAYSU", "OPTLAYSU", "CURLAYSU", "LAYERSUR", stacks::kLayStand}, layer, -1, ier);
}

}  // namespace

extern "C" {

int skgsst(int* ier) {
    *ier = 0;
    // The traced code carries the routine's offset, so an ier of 4 is recorded as 100004, while
    // ier itself keeps the 4 for the caller.
    if (build_standards_panel(ier)) return skinf::engine::trace(*ier + 100000, "SKGSST;");
    return 0;
}

int skgcst(int* ier) {
    using namespace skinf::area;
    *ier = 0;
    struct Standard {
        const char* name;
        int word;
    };
    // The names must be exactly eight characters long, since vexget is given 8 as their length.
    // Each one is tied to the word that the panel reads.
    static constexpr Standard kStandards[] = {
        {"CRECURVE", stacks::kCreCurve}, {"SHOCURVE", stacks::kShoCurve}, {"COLCURVE", stacks::kColCurve},
        {"LAYCURVE", stacks::kLayCurve}, {"SHOSTAND", stacks::kShoStand}, {"COLSTAND", stacks::kColStand},
        {"LAYSTAND", stacks::kLayStand},
    };
    const int four = 4;
    for (const Standard& s : kStandards) {
        // Set afresh for each name and as wide as the four bytes asked for; declared outside the
        // loop, an absent value would take over the standard read before it.
        std::int32_t value = -1;
        int absent = 0;
        // An absent user value leaves -1: no standard.
        vexget("FORMTOOL", s.name, &four, &value, &absent, 8, 8);
        // A failing write stops the loop, and the words already written keep their new values.
        if (write(kStacks, s.word, value, ier)) return skinf::engine::trace(*ier + 100000, "SKGCST;");
    }
    return 0;
}

}  // extern "C"
