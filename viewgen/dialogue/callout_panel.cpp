// The callout panel (9): its objects, chosen by the case, and its fields filled from the current
// view's callout: representation, arrow type, anchor, length or radius and the view's identifier.
#include <algorithm>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/drafting/view_identifiers.h"
#include "host/drafting/view_records.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/dialogue/panel_objects.h"
#include "viewgen/params/callout_highlight.h"
#include "viewgen/params/panel_fields.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// What the panel shows of the callout.
struct CalloutPanelValues {
    // 0 means no callout; fill_callout_panel then makes the representation, length and identifier
    // fields unavailable.
    int type = 0;
    int look[3] = {};  // representation, arrow type, anchor
    double length = 0.0;
    // Not terminated: ident_len alone says how many characters count.
    char ident[80] = {};
    int ident_len = 0;
};

// The presentation of the view's callout; the work copies the host hands back with it are erased.
int read_callout_panel_values(int view, CalloutPanelValues* v, int* ier) {
    // Fills the values in two independent parts: the callout's look, only when the view has a
    // callout list, and the view's identifier, which is read in either case.
    int list = 0;
    if (a10rca(&kModel, &view, &list, ier)) return host::kFailed;
    if (list != 0) {
        if (a10rct(&kModel, &view, &v->type, ier)) {
            // The release gets an error word of its own, so that the error of a10rct is still in
            // ier for the caller.
            int freed = 0;
            gusend(&list, &freed);
            return host::kFailed;
        }
        if (viewgen::highlight_callout_list(list, ier)) return host::kFailed;
        // Both start at 0 so that the loop below skips an entry that a10rcr was not called for or
        // did not fill.
        int work[2] = {0, 0};
        if (v->type != 0 && a10rcr(&kModel, &view, v->look, &v->length, work, ier)) return host::kFailed;
        // Every copy goes, the first failure is the one reported.
        int failed = 0;
        for (int elem : work) {
            int e = 0;
            if (elem != 0 && gieras(&kModel, &elem, &e) && !failed) {
                *ier = e;
                failed = 1;
            }
        }
        if (failed) return host::kFailed;
    }
    int len = 0;
    char ident[80];
    if (a10ris(&kModel, &view, ident, &len, ier, sizeof ident)) return host::kFailed;
    // The length reported by the host is held to 0 to 80, since it later sizes a string view over
    // ident.
    v->ident_len = std::clamp(len, 0, int(sizeof ident));
    std::copy_n(ident, sizeof ident, v->ident);
    return host::kOk;
}

// One field in the panel frame: its variable looked up, the value written by `write` (none when
// null), its availability set when asked (-1: left), then redisplayed and marked modified.
template <typename Write>
int fill_callout_field(const char* key, int available, Write write, int* ier) {
    // The order matters: look_up makes the access block point at the field, and write may rely on
    // that. The chain stops at the first failure, so a field that was not written is never marked
    // modified.
    if (viewgen::look_up(key, ier) || write(ier) ||
        (available >= 0 && viewgen::make_available(key, available, ier)) || viewgen::highlight_object(key, ier))
        return host::kFailed;
    return viewgen::mark_field(key, ier);
}

int write_choice(const char* key, std::string_view option, int* ier) {
    return viewgen::write_text(key, option, host::dialogue::kName, ier);
}

// Writes to whichever field a1sapi().id names at that moment, so it must run as the write step of
// fill_callout_field, right after the look-up.
int write_real_value(double value, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kReal;
    a.real = value;
    return gmokey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}

// Any value other than 2 or 3, including the 0 of a view without a callout, selects the first
// choice.
const char* representation_option(int representation) {
    return representation == 2 ? "PAN9_TS2" : representation == 3 ? "PAN9_TS3" : "PAN9_TS1";
}

const char* arrow_option(int arrow) {
    static const char* const kArrows[7] = {"PAN9_FL1", "PAN9_FL2", "PAN9_FL3", "PAN9_FL4",
                                           "PAN9_FL5", "PAN9_FL6", "PAN9_FL7"};
    // The range check keeps the index inside the table; 0 or a value above 7 falls back to the
    // first arrow.
    return arrow >= 1 && arrow <= 7 ? kArrows[arrow - 1] : kArrows[0];
}

// Fills the fields in the order of the panel. The representation, length and identifier depend on
// there being a callout, while arrow type and anchor depend on drxe being 2, so these two can be
// available for a view that has no callout yet.
int fill_callout_panel(const CalloutPanelValues& v, int drxe, int callout_case, int* ier) {
    // Used for a field that is to be made unavailable without touching its current choice.
    const auto nothing = [](int*) { return host::kOk; };
    const bool callout = v.type != 0;
    if (callout) {
        if (fill_callout_field("PAN9_RG2", 1, [&](int* e) { return write_choice("PAN9_RG2", representation_option(v.look[0]), e); }, ier))
            return host::kFailed;
    } else if (fill_callout_field("PAN9_RG2", 0, nothing, ier)) {
        return host::kFailed;
    }
    if (drxe == 2 &&
        fill_callout_field("PAN9_FLE", 1, [&](int* e) { return write_choice("PAN9_FLE", arrow_option(v.look[1]), e); }, ier))
        return host::kFailed;
    // Case 6 is left out because define_callout_panel creates no PAN9_ANC for it, so there would
    // be nothing to look up.
    if (callout_case != 6 && drxe == 2 &&
        fill_callout_field("PAN9_ANC", 1,
                           [&](int* e) { return write_choice("PAN9_ANC", v.look[2] == 2 ? "PAN9_AN2" : "PAN9_AN1", e); },
                           ier))
        return host::kFailed;
    // Written after the look-up, so the access block still names the field.
    const double length = callout ? v.length : 0.0;
    if (fill_callout_field("PAN9_LNG", callout ? 1 : 0, [&](int* e) { return write_real_value(length, e); }, ier))
        return host::kFailed;
    // Only a view over v.ident, so v has to live until the write below has run.
    const std::string_view ident(v.ident, std::size_t(v.ident_len));
    return fill_callout_field("PAN9_IDE", callout ? 1 : 0,
                              [&](int* e) { return viewgen::write_text("PAN9_IDE", ident, host::dialogue::kText, e); },
                              ier);
}

// A switch with its choices, each with its picture in the special presentation.
int callout_switch(std::string_view name, std::initializer_list<std::pair<const char*, const char*>> choices,
                   bool special, int* ier) {
    // set_attribute takes no object name, so it has to follow the creation of the object it is
    // meant for.
    if (viewgen::create_object("PAN9_REG", "SWITCH", name, ier) || viewgen::set_attribute("DSPDIR", 1, ier))
        return host::kFailed;
    // The picture is likewise set straight after its own choice, before the next one is created.
    for (const auto& [choice, image] : choices)
        if (viewgen::create_object(name, "CHOICE", choice, ier) || (special && viewgen::image_choice(image, true, ier)))
            return host::kFailed;
    return host::kOk;
}

// Creates the region and its objects and ends by filling them through a1siv9, so the objects must
// all exist before the last line.
int define_callout_panel(std::string_view panel, int callout_case, int* ier) {
    bool special = false;
    if (viewgen::special_presentation(&special, ier) || viewgen::create_object(panel, "REGION", "PAN9_REG", ier) ||
        viewgen::set_attribute("DSPDIR", 0, ier))
        return host::kFailed;
    // The representation pictures show the kind of callout the case is about.
    const char* const pictures = callout_case == 2 ? "a1calp0" : callout_case == 8 ? "a1cals0" : "a1cald0";
    // Named strings rather than temporaries, because the lists below keep only their c_str
    // pointers. Case 8 gives a1cals01, a1cals02 and a1cals03.
    const std::string p1 = std::string(pictures) + "1", p2 = std::string(pictures) + "2",
                      p3 = std::string(pictures) + "3";
    if (callout_switch("PAN9_RG2", {{"PAN9_TS1", p1.c_str()}, {"PAN9_TS2", p2.c_str()}, {"PAN9_TS3", p3.c_str()}},
                       special, ier) ||
        callout_switch("PAN9_FLE",
                       {{"PAN9_FL1", "a1arrow1"}, {"PAN9_FL2", "a1arrow2"}, {"PAN9_FL3", "a1arrow3"},
                        {"PAN9_FL4", "a1arrow4"}, {"PAN9_FL5", "a1arrow5"}, {"PAN9_FL6", "a1arrow6"}},
                       special, ier))
        return host::kFailed;
    if (callout_case != 6 &&
        callout_switch("PAN9_ANC", {{"PAN9_AN1", "a1ancans"}, {"PAN9_AN2", "a1anciso"}}, special, ier))
        return host::kFailed;
    const int key_len = 8, buffer_len = 80;
    char radius[80];
    int radius_len = 0;
    // The text is fetched before PAN9_LNG is created, which leaves that field as the newest object
    // when the PROMPT attribute is set for case 6.
    if (gmiprp(&key_len, "PAN9_RAD", &buffer_len, radius, &radius_len, ier, 8, sizeof radius) ||
        viewgen::create_object("PAN9_REG", "VALUE", "PAN9_LNG", ier))
        return host::kFailed;
    // Case 6 has the length field labelled as the radius.
    if (callout_case == 6) {
        const std::size_t n = std::size_t(std::clamp(radius_len, 0, int(sizeof radius)));
        if (viewgen::set_text_attribute("PROMPT", std::string_view(radius, n), n, ier)) return host::kFailed;
    }
    if (viewgen::create_object("PAN9_REG", "VALUE", "PAN9_IDE", ier)) return host::kFailed;
    return a1siv9(&callout_case, ier);
}

}  // namespace

extern "C" {

int a1sac0(const char* panel, const int* callout_case, int* ier, std::size_t panel_len) {
    *ier = 0;
    // A zero answer is success; the error of any step of the definition is reported here, once.
    if (!define_callout_panel(host::CharArg(panel, panel_len).text(), *callout_case, ier)) return host::kOk;
    gueror(ier);
    return host::kFailed;
}

// Refills the panel from a dialogue event. An identifier of 0 means case 0; otherwise the case is
// the integer held in the first position of that field. Failure answers 1 and is not reported
// here.
int a1tiv9(const int* case_id) {
    static int ier;
    ier = 0;
    int callout_case = 0;
    if (*case_id != 0) {
        viewgen::DialogueAccess& a = viewgen::a1sapi();
        a.position = 1;
        if (gmikey(case_id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, &ier, sizeof a.text))
            return 1;
        callout_case = a.integer;
    }
    return a1siv9(&callout_case, &ier) ? 1 : 0;
}

int a1siv9(const int* callout_case, int* ier) {
    *ier = 0;
    static CalloutPanelValues values;
    // The values are static, so they are reset on each call; otherwise a view without a callout
    // would show the previous view's data.
    values = CalloutPanelValues{};
    // The identifier shown when drxe is not 2 and nothing is read from the view.
    values.ident[0] = 'A';
    values.ident_len = 1;
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    // Copied at once, because reading VAR_DRXE overwrites the same block.
    const int view = viewgen::a1sapi().integer;
    if (viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
    const int drxe = viewgen::a1sapi().integer;
    if (drxe == 2 && read_callout_panel_values(view, &values, ier)) return host::kFailed;
    return fill_callout_panel(values, drxe, *callout_case, ier);
}

}  // extern "C"
