// The view parameters of panel 20 applied to the current view: detailing, space, scale and
// rotation, and for a view computed from 3D how its next generation is drawn. Only the fields
// the user changed are applied, in a fixed order; a refused value ends the step and what was
// applied before it stays.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/interface_values.h"
#include "host/drafting/pattern_library.h"
#include "host/drafting/services.h"
#include "host/drafting/view_parameters.h"
#include "host/drafting/view_patterns.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/routines.h"
#include "host/strings/case.h"
#include "viewgen/params/graphic_codes.h"
#include "viewgen/params/panel_fields.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

// Applies the changed fields of panel 20 to the view named by VAR_VIEW. a1tgap calls
// view_parameters_apply, which loads the view's records into one ViewParameters and then takes the
// fields in turn: ask whether the field changed, read it, write the model, mark the field. The
// loaded copy is passed along because several host calls rewrite a whole record, so each write
// must carry the values left unchanged. The generation fields need VAR_DRXE at 2, and S_PROJGA
// needs a nonzero laec value. The first failure ends the chain, and a1tgap hands ier to gueror.
constexpr int kScaleRange = 21100;
constexpr int kUnknownPattern = 21101;
constexpr int kLayerRange = 21102;
constexpr int kThicknessRange = 21154;
// Lies outside the layer range 0 to 254, so the marker cannot be mistaken for a layer number.
constexpr int kChooseLayer = -255;
constexpr std::size_t kPatternEntrySize = 68;

// After "choose layer" the layer field is applied by every later call, until "scratch".
int g_view_parameters_layer_marker = 0;

// The current view's definition and records as the step reads them first.
struct ViewParameters {
    int view = 0;
    // The value 2 opens the generation fields; with another value the codes are not loaded at the
    // start and stay 0.
    int drxe = 0;
    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0;
    double scale = 0, angle = 0;
    int mirror = 0, flag = 0;
    double origin[2] = {};
    double window[4] = {};
    int detail[3] = {};
    // Only the first word is built from the codes; the second is kept so that it can be written
    // back as it was read.
    int words[2] = {};
    int codes[4] = {};  // hidden lines, projection, intensity, texture
    int pattern = 0, mode = 0, lock = 0;
};

// Whether a check box is set: it holds one element.
int view_parameters_checked(const char* key, int* flag, int* ier) {
    if (viewgen::has_value(key, ier)) return host::kFailed;
    *flag = a1sapi().integer == 1 ? 1 : 0;
    return host::kOk;
}

int view_parameters_shown(const char* key, int value, int* ier) {
    const host::Name8 name(key);
    return hmkobv(name.data(), &value, ier, name.size());
}

// Writes scale, mirror, angle, origin, window and flag in one call, so v must have been filled by
// girvie first; otherwise the zeros of a new ViewParameters would replace the view's values.
int view_parameters_rewrite(ViewParameters& v, int* ier) {
    return gicdvi(&kModel, &v.view, &v.scale, &v.mirror, &v.angle, v.origin, v.window, &v.flag, ier);
}

// Packs all four codes at once, so the three that did not change must be current in v. The copy in
// v.words is updated only after the model accepted the word, which keeps the two in step.
int view_parameters_write_codes(ViewParameters& v, int* ier) {
    int word = 0;
    if (gbucoh(&v.codes[0], &v.codes[1], &v.codes[2], &v.codes[3], &word, ier)) return host::kFailed;
    const int words[2] = {word, v.words[1]};
    if (a10mpr(&kModel, &v.view, words, ier)) return host::kFailed;
    v.words[0] = word;
    return host::kOk;
}

int view_parameters_read_codes(ViewParameters& v, int* ier) {
    return viewgen::read_graphic_codes(v.view, v.words, v.codes, ier);
}

// The fillet word split into its axis code A and fillet code F.
struct FilletWord {
    int axis = 0;
    int fillet = 0;
    // Axis code 2 with fillet code -3 gives 197, and axis code 1 with fillet code 7 gives 107.
    int word() const { return 100 * axis + fillet; }
};
int view_parameters_read_fillet(const ViewParameters& v, FilletWord* f, int* ier) {
    int c = 0;
    if (a10rfi(&kModel, &v.view, &c, ier)) return host::kFailed;
    // Wide, so that a word near the top of the range splits without overflow.
    f->axis = int((std::int64_t(c) + 20) / 100);
    f->fillet = c - 100 * f->axis;
    return host::kOk;
}
// Replaces both codes together, so f should come from view_parameters_read_fillet with only the
// wanted half changed.
int view_parameters_write_fillet(const ViewParameters& v, const FilletWord& f, int* ier) {
    const int word = f.word();
    return a10mfi(&kModel, &v.view, &word, ier);
}

// The fillet code of a fillet mode chosen, from the one the word holds.
int fillet_for_mode(const std::string& option, int f) {
    // The sign and range of the code hold the mode and its size holds the thickness: below 0 is
    // none, 1 to 6 conventional, 7 to 12 boundary. A change of mode keeps the thickness, so 3 and
    // 9 both become -3 here. A code of 0 takes thickness 1.
    if (option == "PAN20H51") {  // none
        if (f >= 1 && f <= 6) return -f;
        if (f >= 7 && f <= 12) return 6 - f;
        return f == 0 ? -1 : f;
    }
    // The way back from the other two modes: -3 and 9 both become 3, and a code already from 1 to
    // 6 stays.
    if (option == "PAN20H52") {  // conventional
        if (f < 0) return -f;
        if (f >= 7 && f <= 12) return f - 6;
        return f == 0 ? 1 : f;
    }
    // boundary, also for any other option
    if (f < 0) return 6 - f;
    // Thickness 3 becomes 9 from either mode, as 3 + 6 or as 6 - (-3); a code from 7 to 12 stays.
    if (f >= 1 && f <= 6) return f + 6;
    return f == 0 ? 7 : f;
}

// The thickness a fillet code shows, and the code of a new thickness.
int fillet_thickness(int f) {
    // Undoes the coding of the mode: -3, 3 and 9 all show thickness 3. A code outside the three
    // ranges shows 1.
    if (f < 0) return -f;
    if (f >= 1 && f <= 6) return f;
    if (f >= 7 && f <= 12) return f - 6;
    return 1;
}
int fillet_with_thickness(int f, int t) {
    // Keeps the mode and replaces the thickness: with t = 2, -3 becomes -2, 3 becomes 2 and 9
    // becomes 8. The caller has already held t to 1 to 6.
    if (f < 0) return -t;
    if (f >= 1 && f <= 6) return t;
    if (f >= 7 && f <= 12) return t + 6;
    return f == 0 ? 1 : f;
}

// Takes at most three values, since they are copied into an array of three without a check. It
// returns the failure code each time, so a caller can return the result directly.
int view_parameters_refuse_reals(int* ier, int error, std::initializer_list<double> values) {
    *ier = error;
    std::array<double, 3> r{};
    std::copy(values.begin(), values.end(), r.begin());
    const int none = 0, count = int(values.size());
    guepar(ier, &none, nullptr, &count, r.data(), &none, nullptr, "", 0);
    return host::kFailed;
}

// The pattern field: a pattern of the library by its name, or none for "NO SHAPE".
int view_parameters_pattern(ViewParameters& v, int* ier) {
    if (viewgen::read_text("PAN20_PA", ier)) return host::kFailed;
    std::array<char, 16> name;
    host::pad(name.data(), name.size());
    const auto& a = a1sapi();
    // Takes no more than 16 characters and leaves the blanks behind a shorter name, because the
    // search below gets the full 16.
    std::memcpy(name.data(), a.text, std::size_t(std::clamp(a.text_len, 0, 16)));
    if (rempid(ier) || rempde(ier)) return host::kFailed;
    const int sixteen = 16;
    int upper = 0;
    if (kjmaju(name.data(), &sixteen, name.data(), &upper, ier, name.size(), name.size())) return host::kFailed;
    const int mask = 63, mode = 3;
    int count = 0, index = 0, table = 0;
    const void* base = host::table_anchor();
    if (pttst1(&mask, name.data(), &mode, &count, base, &index, &table, ier, name.size())) return host::kFailed;
    int found = 0;
    // The entry's first int is copied out before detes is given the table, so the value does not
    // depend on the table afterwards.
    if (count > 0) std::memcpy(&found, host::table_at(base, index, kPatternEntrySize), sizeof found);
    if (detes(&table, ier)) return host::kFailed;
    // A library match comes first, so NO SHAPE is only looked at when the search finds nothing. A
    // match with a number below -1 is accepted without a write.
    if (count > 0) return found >= -1 ? a10mpa(&kModel, &v.view, &found, ier) : host::kOk;
    if (host::rtrim(std::string_view(name.data(), name.size())) == "NO SHAPE") {
        const int none = -1;
        return a10mpa(&kModel, &v.view, &none, ier);
    }
    *ier = kUnknownPattern;
    return host::kFailed;
}

// The layer that receives the elements of the earlier generation.
int view_parameters_layer(ViewParameters& v, int* ier) {
    bool changed = false;
    if (viewgen::field_changed("PAN20_33", &changed, ier)) return host::kFailed;
    if (changed) {
        std::string option;
        if (viewgen::field_option("PAN20_33", &option, ier)) return host::kFailed;
        if (option == "PAN20_L1") {
            g_view_parameters_layer_marker = -1;
            // The value -1 stands for the scratch choice in the view's record; layer numbers
            // proper start at 0.
            const int scratch = -1;
            if (viewgen::make_available("PAN20_L3", 0, ier) ||
                view_parameters_shown("PAN20_L3", 0, ier) || viewgen::highlight_object("PAN20_L3", ier) ||
                a10mla(&kModel, &v.view, &scratch, ier))
                return host::kFailed;
        } else if (option == "PAN20_L2") {
            g_view_parameters_layer_marker = kChooseLayer;
            if (viewgen::make_available("PAN20_L3", 1, ier) ||
                view_parameters_shown("PAN20_L3", 1, ier) || viewgen::highlight_object("PAN20_L3", ier))
                return host::kFailed;
        }
        if (viewgen::mark_field("PAN20_33", ier)) return host::kFailed;
    }
    if (viewgen::field_changed("PAN20_L3", &changed, ier)) return host::kFailed;
    // Without the marker an unchanged field ends the step here. With it the field is applied even
    // when the user left it alone, so choosing a layer also writes the number already shown.
    if (!changed && g_view_parameters_layer_marker != kChooseLayer) return host::kOk;
    if (viewgen::has_value("PAN20_L3", ier)) return host::kFailed;
    int layer = 0;
    // An empty layer field is not refused: layer stays 0, which passes the range test and is
    // written.
    if (a1sapi().integer == 1) {
        if (viewgen::read_integer("PAN20_L3", ier)) return host::kFailed;
        layer = a1sapi().integer;
    }
    if (layer < 0 || layer > 254) {
        *ier = kLayerRange;
        const int one = 1, none = 0;
        guepar(ier, &one, &layer, &none, nullptr, &none, nullptr, "", 0);
        return host::kFailed;
    }
    return a10mla(&kModel, &v.view, &layer, ier) || viewgen::mark_field("PAN20_L3", ier);
}

// The drawing setup or the graphic-attribute mode chosen in S_PROJGA.
int view_parameters_attributes(ViewParameters& v, int* setups, int* ier) {
    const int eight = 8;
    int value = 0, len = 0;
    char text[80];
    if (ibikch(&eight, "S_PROJGA", &value, &len, text, ier, 8, sizeof text)) return host::kFailed;
    const std::string option(host::rtrim(std::string_view(text, std::size_t(std::clamp(len, 0, 80)))));
    const char* const hidden_fields[] = {"PAN20_21", "PAN20_22", "PAN20_23", "PAN20_24"};
    if (option == "H_GASETU") {
        for (const char* f : hidden_fields)
            if (viewgen::make_available(f, 0, ier) || viewgen::highlight_object(f, ier)) return host::kFailed;
        // The list handle goes out through setups so that a1tgap can pass it to gusend even when a
        // later step here fails.
        if (g6assu(&kModel, setups, ier)) return host::kFailed;
        if (viewgen::make_available("LISETUPS", *setups == 0 ? 0 : 1, ier)) return host::kFailed;
        if (*setups != 0) {
            int size = 0, count = 0;
            if (gusinf(setups, &size, &count, ier)) return host::kFailed;
            // List positions count from 1. The scan does not stop at a match, so with several
            // setups named DEFAULT the last one is the one assigned.
            for (int i = 1; i <= count; ++i) {
                int setup = 0, name_len = 0;
                char name[80];
                if (host::read_handle(*setups, i, &setup, ier) || giride(&kModel, &setup, &name_len, name, ier, sizeof name))
                    return host::kFailed;
                const std::string_view id(name, std::size_t(std::clamp(name_len, 0, 80)));
                if (host::rtrim(id) == "DEFAULT" && g6aasu(&kModel, &v.view, &setup, ier)) return host::kFailed;
            }
        }
        // The codes are read again because the start of the step loads them only when drxe is 2.
        // For another view v.codes and v.words would still be zeros, and the write below would
        // lose the projection and the second word.
        const int same = 0;
        if (viewgen::highlight_object("LISETUPS", ier) || a10mps(&kModel, &v.view, &same, ier) ||
            view_parameters_read_codes(v, ier))
            return host::kFailed;
        // Hidden lines, intensity and texture are brought to 1, 1 and 2; the projection keeps its
        // value. The word is written only if one of the three differs.
        if (!(v.codes[0] == 1 && v.codes[2] == 1 && v.codes[3] == 2)) {
            v.codes[0] = 1;
            v.codes[2] = 1;
            v.codes[3] = 2;
            if (view_parameters_write_codes(v, ier)) return host::kFailed;
        }
        if (viewgen::mark_field("S_PROJGA", ier)) return host::kFailed;
    } else if (option == "H_GASAME" || option == "H_GASTAN") {
        for (const char* f : hidden_fields)
            if (viewgen::make_available(f, 1, ier) || viewgen::highlight_object(f, ier)) return host::kFailed;
        if (viewgen::make_available("LISETUPS", 0, ier) || viewgen::highlight_object("LISETUPS", ier))
            return host::kFailed;
        int setup = 0;
        if (g6arsu(&kModel, &v.view, &setup, ier)) return host::kFailed;
        // A view with no setup skips this, so LISETUPS is blanked and marked only when an
        // assignment was really removed.
        if (setup != 0) {
            const int none = 0;
            if (g6aasu(&kModel, &v.view, &none, ier) ||
                viewgen::write_text("LISETUPS", " ", host::dialogue::kText, ier) ||
                viewgen::highlight_object("LISETUPS", ier) || viewgen::mark_field("LISETUPS", ier))
                return host::kFailed;
        }
        const int mode = option == "H_GASAME" ? 0 : 1;
        if (a10mps(&kModel, &v.view, &mode, ier) || viewgen::mark_field("S_PROJGA", ier)) return host::kFailed;
    }
    // An option outside the three changes nothing in the model and leaves S_PROJGA unmarked, but
    // its name is still shown here.
    return viewgen::write_text("S_PROJVA", option, host::dialogue::kText, ier);
}

// The fields of a view computed from 3D.
int view_parameters_generation(ViewParameters& v, int* ier) {
    bool changed = false;
    std::string option;
    FilletWord fw;
    if (viewgen::field_changed("PAN20_34", &changed, ier)) return host::kFailed;
    if (changed) {
        // The fillet word is read afresh for each of the three fields that share it, so a later
        // one builds on what an earlier one wrote. From 103, boundary gives 109, and a new
        // thickness of 5 then gives 111.
        if (view_parameters_read_fillet(v, &fw, ier) || viewgen::field_option("PAN20_34", &option, ier))
            return host::kFailed;
        fw.fillet = fillet_for_mode(option, fw.fillet);
        // The thickness can be edited only for a positive code, that is for the conventional and
        // boundary modes.
        if (viewgen::make_available("FIL_THK", fw.fillet > 0 ? 1 : 0, ier) ||
            view_parameters_write_fillet(v, fw, ier) || viewgen::mark_field("PAN20_34", ier))
            return host::kFailed;
    }
    if (viewgen::field_changed("FIL_THK", &changed, ier)) return host::kFailed;
    if (changed) {
        if (view_parameters_read_fillet(v, &fw, ier) || viewgen::read_integer("FIL_THK", ier)) return host::kFailed;
        const int t = a1sapi().integer;
        if (t < 1 || t > 6) {
            // The field is set back to the thickness in force, such as 3 for code 9. The error
            // code is stored only afterwards, because these two calls take ier as well.
            if (viewgen::write_integer("FIL_THK", fillet_thickness(fw.fillet), ier) ||
                viewgen::highlight_object("FIL_THK", ier))
                return host::kFailed;
            *ier = kThicknessRange;
            return host::kFailed;
        }
        fw.fillet = fillet_with_thickness(fw.fillet, t);
        if (view_parameters_write_fillet(v, fw, ier) || viewgen::mark_field("FIL_THK", ier)) return host::kFailed;
    }
    if (viewgen::field_changed("INTE_AXE", &changed, ier)) return host::kFailed;
    if (changed) {
        if (view_parameters_read_fillet(v, &fw, ier) || viewgen::field_option("INTE_AXE", &option, ier))
            return host::kFailed;
        fw.axis = option == "INTE_AX3" ? 2 : option == "INTE_AX2" ? 1 : 0;
        if (view_parameters_write_fillet(v, fw, ier) || viewgen::mark_field("INTE_AXE", ier)) return host::kFailed;
    }
    // The four codes of the parameter word, each with the options of its field.
    struct Code {
        const char* field;
        int code;
        // The position of an option is its code, so the order matters. Unused places are null and
        // are skipped before the comparison.
        const char* options[4];
    };
    const Code codes[] = {{"PAN20_21", 0, {"PAN20H11", "PAN20H12"}},
                          {"PAN20_22", 1, {"PAN20H21", "PAN20H22"}},
                          {"PAN20_23", 2, {"PAN20H31", "PAN20H32", "PAN20H33"}},
                          {"PAN20_24", 3, {"PAN20H41", "PAN20H42", "PAN20H43", "PAN20H44"}}};
    // Hidden lines come before intensity and intensity before texture, so when several changed,
    // the last word on PAN20_24 comes from the intensity.
    for (const Code& c : codes) {
        if (viewgen::field_changed(c.field, &changed, ier)) return host::kFailed;
        if (!changed) continue;
        if (viewgen::field_option(c.field, &option, ier)) return host::kFailed;
        // An option that matches none of the field's names is applied as code 0.
        int value = 0;
        for (int k = 0; k < 4; ++k)
            if (c.options[k] && option == c.options[k]) value = k;
        v.codes[c.code] = value;
        if (view_parameters_write_codes(v, ier)) return host::kFailed;
        // Intensity and texture mean something only for hidden lines chosen, texture only for
        // hidden lines not invisible.
        if (c.code == 0 && (viewgen::make_available("PAN20_23", value, ier) ||
                            viewgen::make_available("PAN20_24", value, ier)))
            return host::kFailed;
        if (c.code == 2 && viewgen::make_available("PAN20_24", value != 0 ? 1 : 0, ier)) return host::kFailed;
        if (viewgen::mark_field(c.field, ier)) return host::kFailed;
    }
    if (viewgen::field_changed("PAN20_PA", &changed, ier)) return host::kFailed;
    if (changed && (view_parameters_pattern(v, ier) || viewgen::mark_field("PAN20_PA", ier))) return host::kFailed;
    if (viewgen::field_changed("PAN20_31", &changed, ier)) return host::kFailed;
    if (changed) {
        if (viewgen::field_option("PAN20_31", &option, ier)) return host::kFailed;
        // PAN20_ST gives mode 1 and any other option gives 0. The S_PROJGA step writes the same
        // value with a10mps and runs later, so its choice prevails when both changed.
        const int mode = option == "PAN20_ST" ? 1 : 0;
        if (a10mps(&kModel, &v.view, &mode, ier) || viewgen::mark_field("PAN20_31", ier)) return host::kFailed;
    }
    if (view_parameters_layer(v, ier)) return host::kFailed;
    if (viewgen::field_changed("PAN20_32", &changed, ier)) return host::kFailed;
    if (changed) {
        if (viewgen::field_option("PAN20_32", &option, ier)) return host::kFailed;
        const int lock = option == "PAN20_LK" ? 1 : 0;
        if (a10mlu(&kModel, &v.view, &lock, ier) || viewgen::mark_field("PAN20_32", ier)) return host::kFailed;
    }
    return host::kOk;
}

int view_parameters_apply(const int* laec_id, int* setups, int* ier) {
    ViewParameters v;
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    v.view = a1sapi().integer;
    if (viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
    v.drxe = a1sapi().integer;
    int laec = 0;
    if (gmiqva(laec_id, &laec, ier)) return host::kFailed;
    // Axis system 0 is made current before the view's definition is read, and the later rewrites
    // of that definition follow in the same step.
    const int absolute = 0;
    if (gicaxm(&kModel, &absolute, ier) ||
        girvie(&kModel, &v.view, &v.draft, &v.ws, &v.filter, &v.bplane, &v.set, &v.scale, &v.mirror, &v.angle,
               v.origin, v.window, &v.flag, ier) ||
        girdtl(&kModel, &v.view, v.detail, ier))
        return host::kFailed;
    if (v.drxe == 2 && (view_parameters_read_codes(v, ier) || a10rpa(&kModel, &v.view, &v.pattern, ier) ||
                        a10rps(&kModel, &v.view, &v.mode, ier) || a10rlu(&kModel, &v.view, &v.lock, ier)))
        return host::kFailed;

    bool changed = false;
    if (viewgen::field_changed("PAN20_DT", &changed, ier)) return host::kFailed;
    if (changed) {
        int detailing = 0;
        // The check box replaces only the detailing value; the third value read by girdtl is
        // passed back as it was.
        if (view_parameters_checked("PAN20_DT", &detailing, ier) ||
            gicdtl(&kModel, &v.view, &detailing, &v.detail[2], ier) || viewgen::mark_field("PAN20_DT", ier))
            return host::kFailed;
    }
    if (viewgen::field_changed("PAN20_TR", &changed, ier)) return host::kFailed;
    if (changed) {
        if (view_parameters_checked("PAN20_TR", &v.flag, ier) || view_parameters_rewrite(v, ier) ||
            viewgen::mark_field("PAN20_TR", ier))
            return host::kFailed;
    }
    if (viewgen::field_changed("PAN20_EC", &changed, ier)) return host::kFailed;
    if (changed) {
        if (viewgen::read_integer("PAN20_EC", ier)) return host::kFailed;
        const double scale = a1sapi().real;
        // Written as a negated comparison so that a value that is not a number is refused along
        // with zero and negative ones.
        if (!(scale > 0)) {
            view_parameters_refuse_reals(ier, kScaleRange, {scale, 0.001, 1000.0});
            const host::Name8 field("PAN20_EC");
            // hmkcur gets a variable of its own, so the refusal code already in ier reaches
            // gueror. v.scale is still the old value at this point.
            int scratch = 0;
            hmkcur(field.data(), &scratch, field.size());
            return host::kFailed;
        }
        v.scale = scale;
        if (view_parameters_rewrite(v, ier) || viewgen::mark_field("PAN20_EC", ier)) return host::kFailed;
    }
    if (viewgen::field_changed("PAN20_RO", &changed, ier)) return host::kFailed;
    if (changed) {
        if (viewgen::read_integer("PAN20_RO", ier)) return host::kFailed;
        // This rewrite also carries a flag or scale changed just above, since all of them go
        // through the same v.
        v.angle = a1sapi().real;
        if (view_parameters_rewrite(v, ier) || viewgen::mark_field("PAN20_RO", ier)) return host::kFailed;
    }
    if (v.drxe == 2 && view_parameters_generation(v, ier)) return host::kFailed;
    if (laec != 0) {
        if (viewgen::field_changed("S_PROJGA", &changed, ier)) return host::kFailed;
        if (changed && view_parameters_attributes(v, setups, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int a1tgap(const int* laec_id) {
    static int ier;
    ier = 0;
    int setups = 0;
    // The result is not needed, because a refusal or failure is passed on through ier. The step
    // itself returns 0 in either case.
    view_parameters_apply(laec_id, &setups, &ier);
    gueror(&ier);
    // Comes after the report and uses a separate error variable, so the outcome of gusend cannot
    // replace the error of the step. The handle is 0 unless the H_GASETU option obtained a list.
    if (setups != 0) {
        int quiet = 0;
        gusend(&setups, &quiet);
    }
    return 0;
}

}  // extern "C"
