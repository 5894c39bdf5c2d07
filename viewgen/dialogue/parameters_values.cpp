// The view parameters panel filled from the current view's definition and drafting records.
// Outside the drafting mode (VAR_DRXE not 2) only the definition's values are shown; the
// record-based fields are made unavailable.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/dialogue/monitor.h"
#include "host/drafting/production_queries.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/update_dates.h"
#include "host/drafting/view_parameters.h"
#include "host/drafting/view_patterns.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "viewgen/params/graphic_codes.h"
#include "viewgen/params/panel_fields.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::a1sapi;
using viewgen::kModel;

constexpr int kValueRefused = 9708;
constexpr int kLongestShown = 72;

// What the panel shows of the view, read before any field is written.
struct ParameterValues {
    int view = 0, drxe = 0;
    double scale = 0, angle = 0;
    int space = 0, detail = 0;
    int codes[4] = {};  // hidden lines, projection, intensity, texture
    int pattern = 0, generated = 0, lock = 0, layer = 0;
    char updated[22] = {};
    // The drawing-production mode: the view's setup, the drawing-type choice taken with the
    // length its text came with, and whether the hidden-line fields are locked by either.
    bool production = false, taken = false, locked = false;
    int setup = 0, taken_len = 0;
    // The setup and filter lists held while the panel is filled.
    int setup_list = 0, filter_list = 0;
};
ParameterValues g_parameter_values;

// A choice field given the name of its option, shown again and marked.
int parameter_choice(const char* key, std::string_view option, int* ier) {
    return viewgen::write_text(key, option, host::dialogue::kName, ier) ||
           viewgen::highlight_object(key, ier) || gmomdr(&a1sapi().id, ier);
}

// A field that is not filled: made unavailable only.
int parameter_unavailable(const char* key, int* ier) {
    return viewgen::make_available(key, 0, ier);
}

// A check box emptied and ticked again from a flag, as its option's event.
int parameter_check(const char* key, int flag, int* ier) {
    if (viewgen::has_value(key, ier)) return host::kFailed;
    const int id = a1sapi().id;
    if (a1sapi().integer == 1 && gmoraz(&id, ier)) return host::kFailed;
    return flag == 1 ? gmoevt(&id, ier) : host::kOk;
}

int parameter_real(const char* key, double value, int* ier) {
    if (viewgen::look_up(key, ier)) return host::kFailed;
    const int id = a1sapi().id, position = 1, kind = host::dialogue::kReal, zero = 0;
    const char blank = ' ';
    return gmokey(&id, &position, &kind, &zero, &value, &zero, &blank, ier, 1) ||
           viewgen::highlight_object(key, ier) || gmomdr(&id, ier);
}

int parameter_integer(const char* key, int value, int* ier) {
    return viewgen::write_integer(key, value, ier) || viewgen::highlight_object(key, ier) ||
           gmomdr(&a1sapi().id, ier);
}

int parameter_text(const char* key, std::string_view text, int* ier) {
    if (viewgen::look_up(key, ier)) return host::kFailed;
    const int id = a1sapi().id, position = 1, len = int(text.size());
    return gmokch(&id, &position, &len, text.data(), ier, text.size()) ||
           viewgen::highlight_object(key, ier) || gmomdr(&id, ier);
}

// Month/day/year - time, from a record date "YYYY.DDD..." and its time.
void compose_update_text(const char* date, const char* time, char* out) {
    std::memset(out, ' ', 22);
    char converted[8];
    std::memset(converted, ' ', sizeof converted);
    datjou(date + 2, converted, 6, sizeof converted);
    std::memcpy(out, converted + 3, 2);
    out[2] = '/';
    std::memcpy(out + 3, converted + 6, 2);
    out[5] = '/';
    std::memcpy(out + 6, date, 2);
    std::memcpy(out + 8, converted, 2);
    std::memcpy(out + 10, " - ", 3);
    std::memcpy(out + 13, time, 8);
}

int read_parameter_records(ParameterValues& v, int* ier) {
    int words[2] = {};
    char date[22], time[8];
    if (viewgen::read_graphic_codes(v.view, words, v.codes, ier) ||
        a10rpa(&kModel, &v.view, &v.pattern, ier) || a10rps(&kModel, &v.view, &v.generated, ier) ||
        a10rlu(&kModel, &v.view, &v.lock, ier) ||
        a10red(&kModel, &v.view, date, time, ier, sizeof date, sizeof time))
        return host::kFailed;
    compose_update_text(date, time, v.updated);
    return a10rla(&kModel, &v.view, &v.layer, ier);
}

// The fillet code shown as its fillet kind, thickness and axis representation; a view without
// one is given the drafting standard's default first.
int fill_fillet_fields(const ParameterValues& v, int* ier) {
    if (v.drxe != 2)
        return parameter_unavailable("INTE_AXE", ier) || parameter_unavailable("PAN20_34", ier) ||
               parameter_unavailable("FIL_THK", ier);
    int code = 0;
    if (viewgen::make_available("PAN20_34", 1, ier) || a10rfi(&kModel, &v.view, &code, ier))
        return host::kFailed;
    if (code >= 600) code = 0;
    if (code == 0) {
        int fillet = 0, axis = 0;
        if (a10rst(&kModel, "I4BID2  ", &fillet, ier, 8, sizeof fillet) ||
            a10rst(&kModel, "ILISTVUE", &axis, ier, 8, sizeof axis))
            return host::kFailed;
        if (fillet == 0) fillet = -1;
        if (axis >= 6) axis = 0;
        // Settings too far out to make a code are refused, not stored wrapped round.
        const std::int64_t axis_part = 100 * std::int64_t(axis), composed = fillet + axis_part;
        if (composed < INT32_MIN || composed > INT32_MAX) {
            const int refused = axis_part < INT32_MIN ? axis : fillet, one = 1, none = 0;
            *ier = kValueRefused;
            guepar(ier, &one, &refused, &none, nullptr, &none, nullptr, "", 0);
            return host::kFailed;
        }
        code = int(composed);
        if (a10mfi(&kModel, &v.view, &code, ier)) return host::kFailed;
    }
    // Wide, so that a code near the bottom of the range splits without overflow.
    const int q = int((std::int64_t(code) + 20) / 100);
    const int r = int(std::int64_t(code) - 100 * std::int64_t(q));
    const char* kind = r < 1 ? "PAN20H51" : r <= 6 ? "PAN20H52" : "PAN20H53";
    const int thickness = r < 0 ? -r : r == 0 ? 1 : r <= 6 ? r : r - 6;
    const char* axis = q == 0 ? "INTE_AX1" : q == 1 ? "INTE_AX2" : "INTE_AX3";
    return parameter_choice("PAN20_34", kind, ier) ||
           viewgen::make_available("FIL_THK", r > 0 ? 1 : 0, ier) ||
           parameter_integer("FIL_THK", thickness, ier) ||
           viewgen::make_available("INTE_AXE", 1, ier) || parameter_choice("INTE_AXE", axis, ier);
}

// The default pattern's name; one the host cannot read is cleared from the view.
int fill_pattern_field(const ParameterValues& v, int* ier) {
    if (v.drxe != 2)
        return parameter_unavailable("PAN20_PA", ier) || parameter_text("PAN20_PA", " ", ier);
    char name[16];
    std::memset(name, ' ', sizeof name);
    const auto put = [&name](std::string_view s) { std::memcpy(name, s.data(), s.size()); };
    if (v.pattern < 0) {
        put("NO SHAPE");
    } else if (v.pattern == 0) {
        put("NONE");
    } else {
        int kind = 0;
        char description[48];
        bool failed = false;
        {
            const host::SilentErrors quiet;
            failed = girpat(&v.pattern, &kind, name, description, ier, sizeof name,
                            sizeof description) != 0;
        }
        if (failed) {
            *ier = 0;
            const int none = 0;
            if (a10mpa(&kModel, &v.view, &none, ier)) return host::kFailed;
            std::memset(name, ' ', sizeof name);
            put("NONE");
        }
    }
    return viewgen::make_available("PAN20_PA", 1, ier) ||
           parameter_text("PAN20_PA", std::string_view(name, sizeof name), ier);
}

// A two-way switch from a record value 0 or 1; other values write no name.
int fill_record_switch(const ParameterValues& v, const char* key, int value, const char* zero,
                       const char* one, int* ier) {
    if (v.drxe != 2) return parameter_unavailable(key, ier);
    if (value != 0 && value != 1) return host::kOk;
    return parameter_choice(key, value == 0 ? zero : one, ier);
}

// A field's panel object hidden or shown again through the monitor, by its variable.
int production_shown(const char* key, bool shown, int* ier) {
    if (viewgen::look_up(key, ier)) return host::kFailed;
    int id = a1sapi().id;
    if ((shown ? tgkobv1(&id) : tgkobv0(&id)) == host::kOk) return host::kOk;
    // The monitor's task routines give no error word: the variable it refused is named.
    *ier = host::post_error(kValueRefused, {}, {id});
    return host::kFailed;
}

// A value the dialogue reads by name, its variable shown again and marked.
int by_name(const char* key, std::string_view text, int len, int* ier) {
    const host::Name8 name(key);
    return ibokch(name.data(), text.data(), &len, ier, name.size(), text.size());
}

int mark(const char* key, int* ier) {
    return viewgen::look_up(key, ier) || viewgen::highlight_object(key, ier) || gmomdr(&a1sapi().id, ier);
}

// The drawing type: the setup's own, or, once the type is chosen, the model's default setup.
int fill_setup_field(ParameterValues& v, int* ier) {
    if (v.setup != 0) {
        int length = 0;
        char reference[80];
        const host::Fixed<16> size_property("REFERENCE SETUPL"), text_property("REFERENCE SETUP ");
        if (g6arbp(&kModel, &v.setup, size_property.data(), &length, ier, size_property.size(), sizeof length) ||
            g6arbp(&kModel, &v.setup, text_property.data(), reference, ier, text_property.size(), sizeof reference))
            return host::kFailed;
        const std::size_t shown = std::size_t(std::clamp(length, 0, kLongestShown));
        return viewgen::make_available("LISETUPS", 1, ier) ||
               parameter_text("LISETUPS", std::string_view(reference, shown), ier);
    }
    if (!v.taken)
        return viewgen::make_available("LISETUPS", 0, ier) || by_name("LISETUPS", "NONE", 4, ier) ||
               mark("LISETUPS", ier);
    if (viewgen::make_available("LISETUPS", 1, ier) || g6assu(&kModel, &v.setup_list, ier)) return host::kFailed;
    int size = 0, count = 0;
    if (v.setup_list != 0 && gusinf(&v.setup_list, &size, &count, ier)) return host::kFailed;
    // Every setup is looked at: with several defaults the last one in the list stands.
    bool found = false;
    for (int i = 1; i <= count; ++i) {
        int setup = 0, length = 0;
        char ident[80];
        if (host::read_handle(v.setup_list, i, &setup, ier) || giride(&kModel, &setup, &length, ident, ier, sizeof ident))
            return host::kFailed;
        std::string first(ident, std::size_t(std::clamp(length, 0, 7)));
        first.resize(7, ' ');
        if (first != "DEFAULT") continue;
        // The text goes with the length the choice's text came with.
        std::string text = "DEFAULT";
        text.resize(80, ' ');
        const host::Name8 jsetup("JSETUP");
        if (by_name("LISETUPS", text, std::clamp(v.taken_len, 0, 80), ier) || iboki4(jsetup.data(), &setup, ier, 6))
            return host::kFailed;
        found = true;
    }
    return (!found && by_name("LISETUPS", "NONE", 4, ier)) || mark("LISETUPS", ier);
}

// The view's filter, and whether the model has filters the production can use.
int fill_filter_field(ParameterValues& v, int* ier) {
    int filter = 0;
    if (girflb(&kModel, &v.view, &filter, ier)) return host::kFailed;
    std::string text = "NONE";
    if (filter != 0) {
        char ident[80];
        int length = 0;
        if (giride(&kModel, &filter, &length, ident, ier, sizeof ident)) return host::kFailed;
        text.assign(ident, std::size_t(std::clamp(length, 0, kLongestShown)));
    }
    const host::Name8 jfilter("JFILTER");
    if (viewgen::look_up("FILTRES", ier)) return host::kFailed;
    const int id = a1sapi().id, position = 1, len = int(text.size());
    if (gmokch(&id, &position, &len, text.data(), ier, text.size()) ||
        iboki4(jfilter.data(), &filter, ier, 7))
        return host::kFailed;
    const host::Name8 all("ALL_LIST");
    if (g6adlfm(&kModel, all.data(), &v.filter_list, ier, all.size())) return host::kFailed;
    if (v.filter_list != 0) {
        int usable = 0;
        if (o6flfp(&kModel, &v.filter_list, &usable, ier)) return host::kFailed;
        if (usable != 0) {
            if (gusend(&v.filter_list, ier)) return host::kFailed;
            v.filter_list = usable;
        }
    }
    return viewgen::make_available("FILTRES", v.filter_list != 0 ? 1 : 0, ier) ||
           viewgen::highlight_object("FILTRES", ier);
}

// The ship part of the view's query: the third name of the last part it selects.
int fill_query_field(const ParameterValues& v, int* ier) {
    int query = 0;
    if (o6irqry(&kModel, &v.view, &query, ier)) return host::kFailed;
    if (query == 0) return by_name("V_QUERY", "NONE", 4, ier);
    int parts = 0, count = 0;
    if (gj2lrqr(&kModel, &query, &parts, &count, ier)) return host::kFailed;
    int size = 0, last = 0, quiet = 0;
    const int read = parts == 0 ? host::kOk : gusinf(&parts, &size, &count, ier) || (count > 0 && host::read_handle(parts, count, &last, ier));
    if (parts != 0) gusend(&parts, read ? &quiet : ier);
    if (read || *ier != 0) return host::kFailed;
    if (last == 0) return by_name("V_QUERY", "NONE", 4, ier);
    char names[3][72], text[80];
    if (gj0eri(&kModel, &last, names[0], text, ier, sizeof names[0], sizeof text)) return host::kFailed;
    return by_name("V_QUERY", std::string_view(names[2], 70), 70, ier);
}

int fill_production_fields(ParameterValues& v, int* ier) {
    const bool records = v.drxe == 2;
    if (v.locked) {
        if (viewgen::make_available("S_PROJGA", 1, ier) || parameter_choice("S_PROJGA", "H_GASETU", ier))
            return host::kFailed;
    } else {
        const bool known = !records || v.generated == 0 || v.generated == 1;
        if (viewgen::make_available("S_PROJGA", records ? 1 : 0, ier) ||
            (known && parameter_choice("S_PROJGA", !records || v.generated == 0 ? "H_GASAME" : "H_GASTAN", ier)) ||
            g6assu(&kModel, &v.setup_list, ier) ||
            (v.setup_list == 0 && viewgen::make_available("H_GASETU", 0, ier)))
            return host::kFailed;
    }
    // The filters' field is marked only once the ship part is shown.
    return fill_setup_field(v, ier) || fill_filter_field(v, ier) || fill_query_field(v, ier) ||
           viewgen::look_up("FILTRES", ier) || gmomdr(&a1sapi().id, ier);
}

int fill_parameter_fields(ParameterValues& v, int* ier) {
    const bool records = v.drxe == 2;
    const host::Name8 scale("PAN20_EC");
    if (parameter_check("PAN20_DT", v.detail, ier) || parameter_check("PAN20_TR", v.space, ier) ||
        parameter_real("PAN20_EC", v.scale, ier) || hmkcur(scale.data(), ier, scale.size()) ||
        parameter_real("PAN20_RO", v.angle, ier))
        return host::kFailed;
    static const char* const kHidden[] = {"PAN20H11", "PAN20H12"};
    static const char* const kProjection[] = {"PAN20H21", "PAN20H22"};
    static const char* const kIntensity[] = {"PAN20H31", "PAN20H32", "PAN20H33"};
    static const char* const kTexture[] = {"PAN20H41", "PAN20H42", "PAN20H43", "PAN20H44"};
    if (!records) {
        if (parameter_unavailable("PAN20_21", ier) || parameter_unavailable("PAN20_22", ier))
            return host::kFailed;
    } else if (viewgen::make_available("PAN20_21", v.locked ? 0 : 1, ier) ||
               (v.locked && production_shown("PAN20_21", false, ier)) ||
               (!v.locked && v.production && production_shown("PAN20_21", true, ier)) ||
               parameter_choice("PAN20_21", kHidden[v.codes[0]], ier) ||
               viewgen::make_available("PAN20_22", 1, ier) ||
               parameter_choice("PAN20_22", kProjection[v.codes[1]], ier)) {
        return host::kFailed;
    }
    if (!v.production && fill_fillet_fields(v, ier)) return host::kFailed;
    // Intensity needs hidden lines "choose"; texture follows a normal intensity, or a chosen one
    // under hidden lines "choose". A setup fixes all three.
    const bool intensity = !v.locked && records && v.codes[0] == 1;
    if (viewgen::make_available("PAN20_23", intensity ? 1 : 0, ier) ||
        ((v.locked || v.production) && production_shown("PAN20_23", !v.locked, ier)) ||
        (intensity && parameter_choice("PAN20_23", kIntensity[v.codes[2]], ier)))
        return host::kFailed;
    const bool texture = !v.locked && (v.codes[2] == 2 || (records && v.codes[0] == 1 && v.codes[2] == 1));
    if (viewgen::make_available("PAN20_24", texture ? 1 : 0, ier) ||
        ((v.locked || v.production) && production_shown("PAN20_24", !v.locked, ier)) ||
        (texture && parameter_choice("PAN20_24", kTexture[v.codes[3]], ier)))
        return host::kFailed;
    if (fill_pattern_field(v, ier) ||
        (!v.production && (fill_record_switch(v, "PAN20_31", v.generated, "PAN20_SA", "PAN20_ST", ier) ||
                           fill_record_switch(v, "PAN20_32", v.lock, "PAN20_UN", "PAN20_LK", ier))))
        return host::kFailed;
    if (!records) {
        if (parameter_unavailable("PAN20_33", ier)) return host::kFailed;
    } else if (viewgen::make_available("PAN20_33", 1, ier) ||
               parameter_choice("PAN20_33", v.layer == -1 ? "PAN20_L1" : "PAN20_L2", ier)) {
        return host::kFailed;
    }
    const bool layer = records && v.layer >= 0;
    const host::Name8 layer_field("PAN20_L3");
    const int shown = layer ? 1 : 0;
    if (viewgen::make_available("PAN20_L3", shown, ier) ||
        hmkobv(layer_field.data(), &shown, ier, layer_field.size()) ||
        (layer && parameter_integer("PAN20_L3", v.layer, ier)))
        return host::kFailed;
    if (viewgen::look_up("PAN20_41", ier)) return host::kFailed;
    const int date_id = a1sapi().id, position = 1, date_len = int(sizeof v.updated);
    if (gmokch(&date_id, &position, &date_len, v.updated, ier, sizeof v.updated) ||
        viewgen::highlight_object("PAN20_41", ier) || viewgen::make_available("PAN20_41", 0, ier) ||
        gmomdr(&date_id, ier))
        return host::kFailed;
    return v.production ? fill_production_fields(v, ier) : host::kOk;
}

int fill_parameters_panel(const int* production, int* ier) {
    ParameterValues& v = g_parameter_values;
    v = ParameterValues{};
    std::memset(v.updated, ' ', sizeof v.updated);
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    v.view = a1sapi().integer;
    if (viewgen::read_integer("VAR_DRXE", ier)) return host::kFailed;
    v.drxe = a1sapi().integer;
    int count = 0;
    if (gmiqva(production, &count, ier)) return host::kFailed;
    v.production = count != 0;
    if (v.production) {
        if (g6arsu(&kModel, &v.view, &v.setup, ier) || viewgen::has_value("S_PROJVA", ier)) return host::kFailed;
        if (a1sapi().integer > 0) {
            const int id = a1sapi().id;
            if (viewgen::read_text("S_PROJVA", ier)) return host::kFailed;
            const std::string_view chosen(a1sapi().text, std::size_t(std::clamp(a1sapi().text_len, 0, 80)));
            v.taken = host::rtrim(chosen) == "H_GASETU";
            v.taken_len = int(chosen.size());
            if (gmoraz(&id, ier)) return host::kFailed;
        }
        v.locked = v.setup != 0 || v.taken;
    }
    const int absolute = 0;
    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, detail[3] = {};
    double origin[2] = {}, window[4] = {};
    if (gicaxm(&kModel, &absolute, ier) ||
        girvie(&kModel, &v.view, &draft, &ws, &filter, &bplane, &set, &v.scale, &mirror, &v.angle,
               origin, window, &v.space, ier) ||
        girdtl(&kModel, &v.view, detail, ier))
        return host::kFailed;
    v.detail = detail[0];
    if (v.drxe == 2 && read_parameter_records(v, ier)) return host::kFailed;
    return fill_parameter_fields(v, ier);
}

}  // namespace

extern "C" {

int a1sivp(const int* production, int* ier) {
    *ier = 0;
    const int failed = fill_parameters_panel(production, ier);
    // The lists go in every case; a failure to end one does not hide the first error.
    ParameterValues& v = g_parameter_values;
    for (int* list : {&v.setup_list, &v.filter_list}) {
        int quiet = 0;
        if (*list != 0) gusend(list, failed ? &quiet : ier);
        *list = 0;
    }
    if (!failed && *ier == 0) return host::kOk;
    if (*ier != 0) gueror(ier);
    return host::kFailed;
}

// Each of the three reports its own failure.
int a1tivp(const int* production) {
    static int ier;
    ier = 0;
    const int one = 1;
    a1sivp(production, &ier);
    a1sg12(&one, &ier);
    return 0;
}

int a1tnvk() {
    static int ier;
    ier = 0;
    const int one = 1, two = 2;
    int count = 0;
    if (viewgen::look_up("C0M_LAEC", &ier) || gmiqva(&a1sapi().id, &count, &ier)) {
        gueror(&ier);
        return 0;
    }
    const int production = a1sapi().id;
    // The fill and the update-mode display report their own failures.
    if (a1sivp(&production, &ier) || a1sg12(&one, &ier)) return 0;
    if (a1sg07(&two, &ier) && ier != 0) gueror(&ier);
    return 0;
}

}  // extern "C"
