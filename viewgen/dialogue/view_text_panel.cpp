// The current-view panel (7) filled from the view's identification text: which of
// its parts it shows, the view's name and the prefixes of its scale and rotation parts.
#include <algorithm>
#include <array>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/view_records.h"
#include "host/drafting/view_texts.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/params/panel_fields.h"
#include "viewgen/params/view_text_parts.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

// What the fill reads before it writes: the view, the mode and the view's text record.
struct ViewTextPanelState {
    int view = 0;
    int drxe = 0;
    int text = 0;
    int present = 0;
    int shown[3] = {};  // name, scale and rotation flags
};

int read_view_text_panel_state(ViewTextPanelState* s, int* ier) {
    const int absolute = 0;
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    s->view = a1sapi().integer;
    if (gicaxm(&kModel, &absolute, ier) || viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
    s->drxe = a1sapi().integer;
    std::fill_n(&a1sapi().work[1], 6, 0);
    if (s->drxe != 2) return host::kOk;
    if (a10rtx(&kModel, &s->view, &s->present, s->shown, ier)) return host::kFailed;
    if (s->present == 0) return host::kOk;
    const int highlight = 1;
    return a10stx(&kModel, &s->view, &s->text, ier) || giihlt(&kModel, &s->text, &highlight, ier) ||
           viewgen::scan_view_text(s->text, -1, ier);
}

// A part's switch: emptied, then on a drafting view shown and chosen when the text shows the part
// (a scale or rotation part only when a prefix stands before it on its line).
int fill_part_switch(const ViewTextPanelState& s, int part, int* ier) {
    const char* key = viewgen::kViewTextParts[part].switch_key;
    if (viewgen::has_value(key, ier)) return host::kFailed;
    const int id = a1sapi().id;
    if (a1sapi().integer == 1 && gmoraz(&id, ier)) return host::kFailed;
    if (s.drxe == 2) {
        const bool chosen = s.shown[part] != 0 && (part == 0 || viewgen::view_text_position(part)[1] > 1);
        if (viewgen::show_object(key, 1, ier) || (chosen && gmoevt(&id, ier))) return host::kFailed;
    } else if (viewgen::show_object(key, 0, ier)) {
        return host::kFailed;
    }
    return viewgen::highlight_object(key, ier) || gmomdr(&id, ier);
}

int fill_view_name(const ViewTextPanelState& s, int* ier) {
    std::array<char, 80> name;
    host::pad(name.data(), name.size());
    int len = 0;
    if (giride(&kModel, &s.view, &len, name.data(), ier, name.size())) return host::kFailed;
    len = std::clamp(len, 0, int(name.size()));
    if (viewgen::write_text("PAN7_NOM", std::string_view(name.data(), std::size_t(len)), host::dialogue::kText, ier))
        return host::kFailed;
    const int id = a1sapi().id;
    const host::Name8 field("PAN7_NOM");
    return viewgen::highlight_object("PAN7_NOM", ier) || hmkcur(field.data(), ier, field.size()) ||
           gmomdr(&id, ier);
}

int fill_view_text_panel(int* ier) {
    static ViewTextPanelState state;
    state = ViewTextPanelState{};
    if (read_view_text_panel_state(&state, ier)) return host::kFailed;
    for (int part = 0; part < 3; ++part)
        if (fill_part_switch(state, part, ier)) return host::kFailed;
    if (fill_view_name(state, ier)) return host::kFailed;
    for (int part = 1; part < 3; ++part) {
        const viewgen::PrefixSource source = state.drxe != 2          ? viewgen::PrefixSource::kNotDrafting
                                             : state.shown[part] != 0 ? viewgen::PrefixSource::kText
                                                                      : viewgen::PrefixSource::kSetting;
        if (viewgen::fill_prefix_field(state.text, part, source, a1igy1, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1siv5(const int*, int* ier) {
    *ier = 0;
    return fill_view_text_panel(ier);
}

int a1tiv5() {
    static int ier;
    ier = 0;
    const int unused = 1;
    if (a1siv5(&unused, &ier)) {
        // The fill reports nothing itself.
        gueror(&ier);
        return 1;
    }
    if (viewgen::read_integer("VAR_VIEW", &ier)) return 1;
    const int view = a1sapi().integer;
    if (viewgen::read_integer("VAR_DRXE", &ier)) return 1;
    const int drxe = a1sapi().integer;
    return a1sgt0(&view, &drxe, &ier) ? 1 : 0;
}

}  // extern "C"
