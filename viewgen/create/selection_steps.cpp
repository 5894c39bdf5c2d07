// Selection steps that turn what the user picked into the values the creation steps take: the
// section profile of the picked elements (also drawn with its reference and arrow), the arrow
// direction reversed, and the filter or setup
// chosen copied into its choice variable, and the setup chosen given to the view of the plane.
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/filter_services.h"
#include "host/drafting/record_tables.h"
#include "host/drafting/unit_vectors.h"
#include "host/drafting/view_parameters.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/mmsession/element_models.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

// Copies the integer of a chosen variable into its choice variable, when it holds one.
int copy_chosen_integer(const char* chosen, const char* choice, int* ier) {
    if (viewgen::has_value(chosen, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0) return host::kOk;
    if (viewgen::read_integer(chosen, ier)) return host::kFailed;
    return viewgen::write_integer(choice, viewgen::a1sapi().integer, ier);
}

// The name of the element chosen (or "NONE" for none) shown in a panel list, highlighted and
// marked modified.
int show_chosen_name(const char* key, int element, int* ier) {
    char name[80];
    int len = 4;
    std::memcpy(name, "NONE", 4);
    if (element != 0 && giride(&viewgen::kModel, &element, &len, name, ier, sizeof name)) return host::kFailed;
    if (viewgen::write_text(key, std::string_view(name, std::size_t(len < 0 ? 0 : len > 72 ? 72 : len)),
                            host::dialogue::kText, ier))
        return host::kFailed;
    const int shown = viewgen::a1sapi().id;
    const host::Name8 list(key);
    return hmkhlt(list.data(), ier, list.size()) || gmomdr(&shown, ier) ? host::kFailed : host::kOk;
}

constexpr int kFilterCopied = 20364;

// The filter picked in "JFILTER" given to the first view of the current plane: copied into the
// model first when it is shown from another one, its name shown in "FILTRES" and itself chosen in
// "JFILTERC"; the plane's views drawn again when "REFRAME" asks for it.
int apply_chosen_filter(bool* taken, int* last_count, int* ier) {
    int bplane = 0, view = 0, end = 0;
    const int previous = 0, any_draft = 0;
    if (girbpl(&viewgen::kModel, &bplane, ier) ||
        gisvi1(&viewgen::kModel, &bplane, &any_draft, &previous, &view, &end, ier) ||
        viewgen::has_value("JFILTER", ier))
        return host::kFailed;
    *taken = true;
    *last_count = viewgen::a1sapi().integer;
    int filter = 0;
    if (*last_count > 0) {
        if (viewgen::read_integer("JFILTER", ier)) return host::kFailed;
        filter = viewgen::a1sapi().integer;
        if (filter != 0 && jelovl(&filter) > 0) {
            int copy = 0;
            if (b3mmcop(&filter, &copy, ier)) return host::kFailed;
            filter = copy;
            // A notice in the filter application's member, the module's own set back after it.
            const host::Name8 notice("O601MSG"), own("VGNERRS");
            int note = 0;
            if (gueuse(notice.data(), ier, notice.size())) return host::kFailed;
            note = kFilterCopied;
            gueror(&note);
            if (gueuse(own.data(), ier, own.size())) return host::kFailed;
        }
        if (show_chosen_name("FILTRES", filter, ier) || viewgen::write_integer("JFILTERC", filter, ier))
            return host::kFailed;
    }
    // Without a pick the view keeps its filter.
    if (*last_count <= 0 || end != 0 || view == 0) return host::kOk;
    int current = 0;
    if (gircf1(&viewgen::kModel, &view, &current, ier)) return host::kFailed;
    if (current == filter) return host::kOk;
    const int apply = 1;
    if (gicfil(&viewgen::kModel, &filter, &apply, &view, ier) || viewgen::has_value("REFRAME", ier))
        return host::kFailed;
    *last_count = viewgen::a1sapi().integer;
    return *last_count > 0 && o6samd(&viewgen::kModel, &bplane, ier) ? host::kFailed : host::kOk;
}

// The setup picked in "JSETUP": its name shown in "LISETUPS", itself chosen in "JSETUPC", and the
// first view of the current plane given it; "JSETUP" emptied once taken.
int apply_chosen_setup(int* ier) {
    int bplane = 0, view = 0, end = 0;
    const int previous = 0, any_draft = 0;
    if (girbpl(&viewgen::kModel, &bplane, ier) ||
        gisvi1(&viewgen::kModel, &bplane, &any_draft, &previous, &view, &end, ier))
        return host::kFailed;
    if (viewgen::has_value("JSETUP", ier)) return host::kFailed;
    if (viewgen::a1sapi().integer == 0) return host::kOk;
    const int chosen = viewgen::a1sapi().id;
    if (viewgen::read_integer("JSETUP", ier)) return host::kFailed;
    const int setup = viewgen::a1sapi().integer;
    if (show_chosen_name("LISETUPS", setup, ier) || viewgen::look_up("JSETUPC", ier)) return host::kFailed;
    const int choice = viewgen::a1sapi().id;
    if (gmosel(&choice, &setup, ier) || (end == 0 && g6aasu(&viewgen::kModel, &view, &setup, ier))) return host::kFailed;
    return gmoraz(&chosen, ier);
}

}  // namespace

extern "C" {

int a1tsv0() {
    static int ier;
    ier = 0;
    int table = 0;
    if (!viewgen::look_up("LIST_ELT", &ier)) {
        const int list = viewgen::a1sapi().id;
        a1sse0(&list, &table, &ier);
    }
    if (table != 0) {
        int own = 0;
        yutend(&table, &own);
    }
    return ier != 0 && gueror(&ier) ? 1 : 0;
}

int a1tse0() {
    static int ier;
    ier = 0;
    double reference[2], direction[2], unit[2];
    const int two = 2;
    if (!viewgen::look_up("LIST_ELT", &ier) &&
        !viewgen::redraw_section_profile(viewgen::a1sapi().id, reference, direction, &ier)) {
        ynvuvv(&two, direction, unit);
        if (!viewgen::write_reals("REFERNCE", reference, 2, &ier)) viewgen::write_reals("AROW_DIR", unit, 2, &ier);
    }
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1tsia() {
    static int ier;
    ier = 0;
    double arrow[2] = {0.0, 1.0};
    int found = 0;
    if (viewgen::read_reals("AROW_DIR", 2, arrow, &found, &ier) == 0) {
        const double reversed[2] = {-arrow[0], -arrow[1]};
        viewgen::write_reals("AROW_DIR", reversed, 2, &ier);
    }
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1ts8u() {
    static int ier;
    ier = 0;
    bool taken = false;
    int last_count = 0;
    const int failed = apply_chosen_filter(&taken, &last_count, &ier);
    if (taken && (failed || last_count > 0)) {
        int own = 0;
        viewgen::reset_variable("JFILTER", failed ? &own : &ier);
    }
    if (ier != 0) gueror(&ier);
    return 0;
}

int a1tl8u() {
    static int ier;
    ier = 0;
    if (copy_chosen_integer("JFILTER", "JFILTERC", &ier)) gueror(&ier);
    return 0;
}

int a1ts7u() {
    static int ier;
    ier = 0;
    if (apply_chosen_setup(&ier) && ier != 0) gueror(&ier);
    return 0;
}

int a1tl7u() {
    static int ier;
    ier = 0;
    if (copy_chosen_integer("JSETUP", "JSETUPC", &ier)) gueror(&ier);
    return 0;
}

}  // extern "C"
