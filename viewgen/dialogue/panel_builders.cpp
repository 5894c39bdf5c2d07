// The panel builders: each makes its panel under the session object with its location, type and
// offset, has its definition fill it, and hides it or tells the dialogue program it is there.
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/errors/errors.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/viewgen.h"

extern "C" {
int a1sav3(const char* panel, int* ier, std::size_t panel_len);
int a1sav2(const char* panel, int* ier, std::size_t panel_len);
int a1sav1(const char* panel, int* ier, std::size_t panel_len);
int a1sav0(const char* panel, int* ier, std::size_t panel_len);
int a1sag3(const char* panel, const int* case_number, int* ier, std::size_t panel_len);
}

namespace {

// The panel's "OFFSET  " by its type and the presentation.
struct PanelOffsets {
    int type1_special, type1_plain, type2_special, type2_plain;
};
constexpr PanelOffsets kPanelOffsets{7, 6, 9, 8};
constexpr PanelOffsets kActionsOffsets{4, 3, 5, 4};
constexpr PanelOffsets kAttributesOffsets{18, 17, 21, 20};

using Definition = int (*)(const char*, int*, std::size_t);

// Type and offset of the panel created last, by "VAR_TRAN"; the dressing panels set the width
// after the offset.
int panel_type(const PanelOffsets& o, bool special, int* ier, bool width_last = false) {
    if (viewgen::read_integer("VAR_TRAN", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 1) {
        const int offset = special ? o.type1_special : o.type1_plain;
        if (width_last)
            return viewgen::set_attribute("PNLTYPE", 1, ier) || viewgen::set_attribute("OFFSET", offset, ier) ||
                   viewgen::set_attribute("PMTWIDTH", 0, ier);
        return viewgen::set_attribute("PNLTYPE", 1, ier) || viewgen::set_attribute("PMTWIDTH", 0, ier) ||
               viewgen::set_attribute("OFFSET", offset, ier);
    }
    return viewgen::set_attribute("PNLTYPE", 2, ier) ||
           viewgen::set_attribute("OFFSET", special ? o.type2_special : o.type2_plain, ier);
}

// A panel under the session object at location 1, typed and offset.
int typed_panel(std::string_view name, const PanelOffsets& o, int* ier) {
    bool special = false;
    return viewgen::special_presentation(&special, ier) || viewgen::create_object("SESSION", "PANEL", name, ier) ||
           viewgen::set_attribute("PNLLOC", 1, ier) || panel_type(o, special, ier);
}

// A dressing panel, built and hidden before either is defined.
int hidden_dressing_panel(std::string_view name, const PanelOffsets& o, bool special, int* ier) {
    return viewgen::create_object("SESSION", "PANEL", name, ier) || viewgen::set_attribute("PNLLOC", 1, ier) ||
           panel_type(o, special, ier, true) || viewgen::show_object(name, 0, ier);
}

// The first argument's variable holds one value once the panel is built: later calls skip it.
int already_built(const int* id, bool* built, int* ier) {
    int count = 0;
    if (gmiqva(id, &count, ier)) return host::kFailed;
    *built = count == 1;
    return host::kOk;
}

// Panels 13 and 12: built hidden, then defined; the dialogue hears of them by their variable.
int build_switch_panel(const int* id, std::string_view name, Definition define) {
    static int ier;
    ier = 0;
    bool built = false;
    [&] {
        if (already_built(id, &built, &ier) || built) return;
        const host::Name8 n(name);
        if (typed_panel(name, kPanelOffsets, &ier) || viewgen::show_object(name, 0, &ier) ||
            define(n.data(), &ier, n.size()))
            return;
        gmoevt(id, &ier);
    }();
    gueror(&ier);
    return 0;
}

}  // namespace

int viewgen::set_panel_type(bool special, int* ier) { return panel_type(kPanelOffsets, special, ier); }

extern "C" {

int a1tag0(const int* case_id) {
    static int ier;
    ier = 0;
    [case_id] {
        bool special = false;
        if (viewgen::special_presentation(&special, &ier)) return;
        viewgen::DialogueAccess& a = viewgen::a1sapi();
        a.position = 1;
        if (gmikey(case_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return;
        const int case_number = a.integer;
        if (viewgen::create_object("", "SESSION", "SESSION", &ier) ||
            viewgen::create_object("SESSION", "PANEL", "PANEL5", &ier) || viewgen::set_attribute("PNLLOC", 1, &ier) ||
            panel_type(kActionsOffsets, special, &ier))
            return;
        const host::Name8 panel("PANEL5");
        a1sag3(panel.data(), &case_number, &ier, panel.size());
    }();
    return 0;
}

int a1tav0(const int* affi_new) {
    static int ier;
    ier = 0;
    [affi_new] {
        bool built = false;
        if (already_built(affi_new, &built, &ier) || built) return;
        const host::Name8 panel("PANEL8");
        if (typed_panel("PANEL8", kPanelOffsets, &ier) || a1sav0(panel.data(), &ier, panel.size()) ||
            viewgen::show_object("PANEL8", 0, &ier))
            return;
        gmoevt(affi_new, &ier);
    }();
    gueror(&ier);
    return 0;
}

// Panel 20, once built, is only filled again from the view in work.
int a1tavp(const int* affi_prm, const int* laec) {
    static int ier;
    ier = 0;
    [affi_prm, laec] {
        bool built = false;
        if (already_built(affi_prm, &built, &ier)) return;
        if (built) {
            a1sivp(laec, &ier);
            return;
        }
        const host::Name8 panel("PANEL20");
        if (typed_panel("PANEL20", kPanelOffsets, &ier) || a1savp(panel.data(), laec, &ier, panel.size()) ||
            viewgen::show_object("PANEL20", 0, &ier) || viewgen::look_up("PANEL20", &ier))
            return;
        const int id = viewgen::a1sapi().id;
        if (gmoraz(&id, &ier) || gmoevt(affi_prm, &ier)) return;
        ier = 0;
    }();
    return 0;
}

// Panel 7 is defined before it is hidden, and the dialogue hears of it by the panel's variable.
int a1tav5() {
    static int ier;
    ier = 0;
    const host::Name8 panel("PANEL7");
    const int unused = 1;
    if (typed_panel("PANEL7", kPanelOffsets, &ier) || a1sav5(panel.data(), &unused, &ier, panel.size()) ||
        viewgen::show_object("PANEL7", 0, &ier) || viewgen::look_up("PANEL7", &ier))
        return 0;
    const int id = viewgen::a1sapi().id;
    gmomdr(&id, &ier);
    return 0;
}

int a1tav6(const int* affi_drs) {
    static int ier;
    ier = 0;
    bool built = false;
    if (already_built(affi_drs, &built, &ier) || built) return 0;
    bool special = false;
    const host::Name8 levels("PANEL18"), attributes("PANEL19");
    if (viewgen::special_presentation(&special, &ier) ||
        hidden_dressing_panel("PANEL18", kPanelOffsets, special, &ier) ||
        hidden_dressing_panel("PANEL19", kAttributesOffsets, special, &ier) ||
        a1sav6(levels.data(), &ier, levels.size()) || a1sav7(attributes.data(), &ier, attributes.size()))
        return 0;
    gmoevt(affi_drs, &ier);
    return 0;
}

// The callout panel stays shown in the cases whose callers show it themselves.
int a1tac0(const int* cas_plan) {
    static int ier;
    ier = 0;
    [cas_plan] {
        bool special = false;
        if (viewgen::special_presentation(&special, &ier) || viewgen::read_value(cas_plan, 1, &ier)) return;
        const int callout_case = viewgen::a1sapi().integer;
        const host::Name8 panel("PANEL9");
        if (viewgen::create_object("SESSION", "PANEL", "PANEL9", &ier) || viewgen::set_attribute("PNLLOC", 1, &ier) ||
            panel_type(kPanelOffsets, special, &ier) || a1sac0(panel.data(), &callout_case, &ier, panel.size()))
            return;
        if ((callout_case == 2 || callout_case == 6 || callout_case == 8) && viewgen::show_object("PANEL9", 0, &ier))
            return;
        if (viewgen::look_up("PANEL9", &ier)) return;
        gmomdr(&viewgen::a1sapi().id, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1tald() {
    static int ier;
    ier = 0;
    if (!viewgen::look_up("PROF_LST", &ier)) {
        const int mode = 2, kind = 3, id = viewgen::a1sapi().id;
        a1sclp(&mode, &kind, &id, &ier);
    }
    gueror(&ier);
    return 0;
}

int a1tav1(const int* affi_lck) { return build_switch_panel(affi_lck, "PANEL12", a1sav1); }
int a1tav2(const int* affi_fil) { return build_switch_panel(affi_fil, "PANEL13", a1sav2); }

int a1tav3(const int* affi_sec) {
    static int ier;
    ier = 0;
    [affi_sec] {
        bool built = false;
        if (already_built(affi_sec, &built, &ier) || built) return;
        if (viewgen::create_object("SESSION", "PANEL", "PANEL14", &ier) || viewgen::set_attribute("PNLLOC", 2, &ier) ||
            viewgen::read_integer("VAR_TRAN", &ier))
            return;
        if (viewgen::a1sapi().integer == 1 &&
            (viewgen::set_attribute("PMTWIDTH", 0, &ier) || viewgen::set_attribute("PNLTYPE", 1, &ier)))
            return;
        const host::Name8 panel("PANEL14");
        if (viewgen::show_object("PANEL14", 0, &ier) || a1sav3(panel.data(), &ier, panel.size())) return;
        gmoevt(affi_sec, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1tav4(const int* affi_inf, const int* sortiepa) {
    static int ier;
    ier = 0;
    [affi_inf, sortiepa] {
        bool built = false;
        if (already_built(affi_inf, &built, &ier)) return;
        if (built) {
            if (viewgen::write_integer("C0M_SWIT", -1, &ier)) return;
            gmoevt(sortiepa, &ier);
            return;
        }
        if (typed_panel("PANEL16", kPanelOffsets, &ier) ||
            viewgen::create_object("PANEL16", "INFO", "INFO_VUE", &ier) || viewgen::show_object("PANEL16", 0, &ier))
            return;
        gmoevt(affi_inf, &ier);
    }();
    gueror(&ier);
    return 0;
}

int a1tavi(const int* affi_nom) {
    static int ier;
    ier = 0;
    const int failed = [affi_nom] {
        const int model = viewgen::kModel, none = 0;
        if (a10mst(&model, "IAUTOID ", &none, &ier, 8, 4)) return host::kFailed;
        bool built = false;
        if (already_built(affi_nom, &built, &ier)) return host::kFailed;
        if (built) return host::kOk;
        if (viewgen::create_object("SESSION", "PANEL", "PANEL21", &ier) || viewgen::read_integer("VAR_TRAN", &ier))
            return host::kFailed;
        const bool first_type = viewgen::a1sapi().integer == 1;
        if (first_type ? viewgen::set_attribute("PNLTYPE", 1, &ier) || viewgen::set_attribute("PMTWIDTH", 0, &ier)
                       : viewgen::set_attribute("PNLTYPE", 2, &ier))
            return host::kFailed;
        if (viewgen::set_attribute("PNLLOC", 4, &ier) || viewgen::create_object("PANEL21", "REGION", "PAN21RG1", &ier) ||
            viewgen::set_attribute("BOXTYPE", 0, &ier) || viewgen::set_attribute("DSPDIR", 1, &ier) ||
            viewgen::create_object("PAN21RG1", "VALUE", "RG1VALU1", &ier) || viewgen::read_text("VIEW_VLI", &ier))
            return host::kFailed;
        // Characters 9 to 12 of the row give the kind's number; the isometric view (3) takes no name.
        const viewgen::DialogueAccess& a = viewgen::a1sapi();
        const std::string digits(a.text + 8, 4);
        if (std::atoi(digits.c_str()) != 3) {
            const host::Name8 value("RG1VALU1");
            if (hmkcur(value.data(), &ier, value.size())) return host::kFailed;
        }
        return gmoevt(affi_nom, &ier);
    }();
    if (!failed) return 0;
    if (ier != 0) gueror(&ier);
    return 1;
}

}  // extern "C"
