// The switch panels of the cut options (14), the process switches (13), lock and unlock (12), and
// the list of view kinds (8).
#include <string_view>

#include "host/callconv.h"
#include "host/drafting/services_applications.h"
#include "host/errors/errors.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/viewgen.h"

namespace {

// Both members are views that own no text; the panels below fill them from literals, which last as
// long as the program.
struct SwitchChoice {
    std::string_view name, image;
};

int switch_panel_failed(int* ier) {
    gueror(ier);
    return host::kFailed;
}

// A region, its switch and the switch's choices; with images only in the special presentation.
int define_switch_panel(std::string_view panel, std::string_view region, std::string_view switch_name,
                        std::initializer_list<SwitchChoice> choices, bool read_presentation, bool image_offset,
                        int* ier) {
    *ier = 0;
    bool special = false;
    // Without read_presentation the presentation is not asked for and special stays false, so the
    // image names go unused.
    if (read_presentation && viewgen::special_presentation(&special, ier)) return switch_panel_failed(ier);
    // PMTWIDTH is set without naming an object, so it has to follow the creation of the one it is
    // meant for. The chain stops at the first failure.
    if (viewgen::create_object(panel, "REGION", region, ier) || viewgen::create_object(region, "SWITCH", switch_name, ier) ||
        viewgen::set_attribute("PMTWIDTH", 0, ier))
        return switch_panel_failed(ier);
    for (const SwitchChoice& c : choices) {
        if (viewgen::create_object(switch_name, "CHOICE", c.name, ier)) return switch_panel_failed(ier);
        // The image call names no choice either, so it belongs directly after the creation of its
        // choice.
        if (special && viewgen::image_choice(c.image, image_offset, ier)) return switch_panel_failed(ier);
    }
    return host::kOk;
}

}  // namespace

extern "C" {

// The images can stay empty because this panel does not read the presentation.
int a1sav3(const char* panel, int* ier, std::size_t panel_len) {
    return define_switch_panel(host::CharArg(panel, panel_len).text(), "CUTE_REG", "SWI1_CUT",
                               {{"DROI_SWI", ""}, {"ALIG_SWI", ""}}, false, false, ier);
}

int a1sav2(const char* panel, int* ier, std::size_t panel_len) {
    return define_switch_panel(host::CharArg(panel, panel_len).text(), "PROS_REG", "SWI1_SEL",
                               {{"UNPJ_SWI", "a1unuse"},
                                {"REPJ_SWI", "a1use"},
                                {"UNCU_SWI", "a1uncut"},
                                {"RECU_SWI", "a1cut"},
                                {"HLR_SWI", "a1hlr"},
                                {"NHR_SWI", "a1nhr"}},
                               true, false, ier);
}

// Of the three switch panels, this one alone asks for the image offset.
int a1sav1(const char* panel, int* ier, std::size_t panel_len) {
    return define_switch_panel(host::CharArg(panel, panel_len).text(), "LOCK_REG", "SWI1_LOC",
                               {{"FREE_SWI", "a1unlock"}, {"HARD_SWI", "a1lock"}}, true, true, ier);
}

int a1sav0(const char* panel, int* ier, std::size_t panel_len) {
    *ier = 0;
    const std::string_view name = host::CharArg(panel, panel_len).text();
    // A true result means failure here; the integer read next is the value this call fetched.
    if (viewgen::has_value("C0M_LAEC", ier)) return switch_panel_failed(ier);
    const bool aec = viewgen::a1sapi().integer == 1;
    if (viewgen::create_object(name, "LIST", "VIEW_VLI", ier) || viewgen::set_attribute("PMTWIDTH", 0, ier))
        return switch_panel_failed(ier);
    int size = 6;
    if (!aec) {
        const int model = viewgen::kModel;
        int drafting_parts = 0, drawing_parts = 0;
        if (a10smq(&model, &drafting_parts, ier)) return switch_panel_failed(ier);
        // The second count is asked for only when the first is 0. With counts 2 and 0 the size is
        // 9 without this call; with both 0 it is 8.
        if (drafting_parts == 0 && a8tprt(&model, &drawing_parts, ier)) return switch_panel_failed(ier);
        size = drafting_parts != 0 || drawing_parts != 0 ? 9 : 8;
    }
    // The size and index are set before the column is created, since the attribute calls name no
    // object; the PMTWIDTH after it is the column's.
    if (viewgen::set_attribute("LSTSIZE", size, ier) || viewgen::set_text_attribute("INDEX", "VIEW_CLI", 80, ier) ||
        viewgen::create_object("VIEW_VLI", "COLUMN", "VIEW_COL", ier) || viewgen::set_attribute("PMTWIDTH", 0, ier))
        return switch_panel_failed(ier);
    return host::kOk;
}

}  // extern "C"
