// The arrows of a section cut's definition: the directions from the first two indications, the
// arrow of the last indication drawn, turned and reversed, and the reversal of the cut's arrows.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/services.h"
#include "host/drafting/unit_vectors.h"
#include "host/drafting/vector_distance.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "viewgen/manage/cut_path.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// An arrow stands this many millimetres beside the start of its indication.
constexpr double kArrowOffset = 3.0;
// An arrow pick that is neither the cut's nor the indication's.
constexpr int kNotACutArrow = 21019;
constexpr int kInfoFields = 9;

// The item of an indication: element, kind, two flags, then x0, y0, dx, dy, t.
struct CutItem {
    int words[4] = {};
    double reals[5] = {};
};

int id_of_cut_variable(const char* key, int* id, int* ier) {
    if (viewgen::look_up(key, ier)) return host::kFailed;
    *id = viewgen::a1sapi().id;
    return host::kOk;
}

int rows_of(int id, int* count, int* ier) { return gmiqva(&id, count, ier); }

// Makes the last item of "INFO_ELT" current; count 0 when the list is empty.
int last_cut_item(int info, int* count, int* ier) {
    if (rows_of(info, count, ier)) return host::kFailed;
    return *count > 0 ? gmoptr(&info, count, ier) : host::kOk;
}

int read_cut_item(int info, CutItem* item, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    for (int k = 1; k <= kInfoFields; ++k) {
        if (viewgen::read_value(&info, k, ier)) return host::kFailed;
        if (k <= 4) item->words[k - 1] = a.integer;
        else item->reals[k - 5] = a.real;
    }
    return host::kOk;
}

// Writes the direction and parameter of the current item (fields 7 to 9).
int write_item_direction(int info, const double* d, double t, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    const double values[3] = {d[0], d[1], t};
    for (int k = 0; k < 3; ++k) {
        a.position = 7 + k;
        a.kind = host::dialogue::kReal;
        a.real = values[k];
        if (gmokey(&info, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
    }
    return host::kOk;
}

int write_cut_integer(int id, int value, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kInteger;
    a.integer = value;
    return gmokey(&id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}

int write_cut_reals(int id, const double* pair, int* ier) {
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    for (int k = 0; k < 2; ++k) {
        a.position = k + 1;
        a.kind = host::dialogue::kReal;
        a.real = pair[k];
        if (gmokey(&id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
    }
    return host::kOk;
}

// The base of the arrow of an indication starting at (x0, y0) along d: beside the start, on
// the right of the direction.
int arrow_base(double x0, double y0, const double* d, double* base, int* ier) {
    double unit = 0;
    if (giruni(&kModel, &unit, ier)) return host::kFailed;
    if (!(unit > 0.0)) unit = 1.0;
    base[0] = x0 + d[1] * kArrowOffset / unit;
    base[1] = y0 - d[0] * kArrowOffset / unit;
    return host::kOk;
}

// An arrow at base along d; its base point is made for it and deleted again.
int draw_cut_arrow(const double* base, const double* d, int* arrow, int* ier) {
    *arrow = 0;
    int point = 0;
    if (gidpt(&kModel, base, &point, ier)) return host::kFailed;
    const int link = 0, head = 4;
    const int r = gcdtve(&kModel, &link, &head, &point, d, arrow, ier);
    viewgen::delete_quietly(point);
    return r;
}

// Replaces the arrow of "ARROW_DR" by one at base along d: the new one stands before the old one
// goes, so a failure leaves the old arrow and the variable as they were.
int redraw_indication_arrow(int arrow_dr, int old_arrow, const double* base, const double* d, int* ier) {
    int arrow = 0;
    if (draw_cut_arrow(base, d, &arrow, ier)) return host::kFailed;
    if (write_cut_integer(arrow_dr, arrow, ier)) {
        viewgen::delete_quietly(arrow);
        return host::kFailed;
    }
    if (old_arrow != 0) viewgen::delete_quietly(old_arrow);
    return host::kOk;
}

// Reverses the direction of the last indication and draws its arrow again at base, the item put
// back as it was when the arrow cannot be drawn.
int reverse_last_indication(int info, int arrow_dr, int old_arrow, const CutItem& item, const double* base,
                            double t, int* ier) {
    const double reversed[2] = {-item.reals[2], -item.reals[3]};
    if (write_item_direction(info, reversed, t, ier)) {
        int quiet = 0;
        write_item_direction(info, &item.reals[2], item.reals[4], &quiet);
        return host::kFailed;
    }
    if (redraw_indication_arrow(arrow_dr, old_arrow, base, reversed, ier)) {
        int quiet = 0;
        write_item_direction(info, &item.reals[2], item.reals[4], &quiet);
        return host::kFailed;
    }
    return host::kOk;
}

int element_of_cut_variable(int id, int* elem, int* ier) {
    int count = 0;
    *elem = 0;
    if (rows_of(id, &count, ier) || count == 0) return *ier ? host::kFailed : host::kOk;
    if (viewgen::read_value(&id, 1, ier)) return host::kFailed;
    *elem = viewgen::a1sapi().integer;
    return host::kOk;
}

// Snaps an angle (degrees) to the nearest axis within this tolerance.
constexpr double kSnapDegrees = 7.0;

// The reference direction of the first two indications when both are points: U snapped to an
// axis near it; turn set when the arrow goes to the right of the reference.
void snap_reference(const double* u, double* r, bool* turn) {
    const double a = std::atan2(u[1], u[0]) * 90.0 / (std::numbers::pi / 2.0);
    *turn = false;
    if (std::fabs(a) < kSnapDegrees) {
        r[0] = 1.0, r[1] = 0.0;
        *turn = a < 0;
    } else if (180.0 - std::fabs(a) < kSnapDegrees) {
        r[0] = -1.0, r[1] = 0.0;
        *turn = a > 0;
    } else if (std::fabs(std::fabs(a) - 90.0) < kSnapDegrees) {
        if (a < 0) {
            r[0] = 0.0, r[1] = -1.0;
            *turn = a < -90.0;
        } else {
            r[0] = 0.0, r[1] = 1.0;
            *turn = a < 90.0;
        }
    } else {
        r[0] = u[0], r[1] = u[1];
    }
}

// The unit vector from the foot of p on the line through l along dir to l.
int unit_from_foot(const double* p, const double* l, const double* dir, double* u) {
    const int two = 2;
    const double l1[2] = {l[0] + dir[0], l[1] + dir[1]};
    double t = 0;
    ynjool(&two, p, l, l1, &t);
    const double q[2] = {(1.0 - t) * l[0] + t * l1[0], (1.0 - t) * l[1] + t * l1[1]};
    const double v[2] = {l[0] - q[0], l[1] - q[1]};
    return ynvuvv(&two, v, u);
}

int first_two_directions(int levels, int reference, int arrow_dir, int* ier) {
    int held = 0;
    if (rows_of(reference, &held, ier)) return host::kFailed;
    int n = 0;
    if (rows_of(levels, &n, ier) || n == 0) return *ier ? host::kFailed : host::kOk;
    if (viewgen::read_value(&levels, 1, ier)) return host::kFailed;
    if (viewgen::a1sapi().integer != 2) return host::kOk;

    int info = 0, count = 0;
    CutItem first, second;
    if (id_of_cut_variable("INFO_ELT", &info, ier) || last_cut_item(info, &count, ier)) return host::kFailed;
    if (count < 2) return host::kOk;
    if (read_cut_item(info, &second, ier)) return host::kFailed;
    int before = count - 1;
    if (gmoptr(&info, &before, ier) || read_cut_item(info, &first, ier)) return host::kFailed;
    double d1[2] = {};
    {
        int previous = 0;
        const int off = 0;
        gueact(&off, &previous);
        const int r = viewgen::read_reals(&kModel, &first.words[0], 2, d1, ier);
        gueact(&previous, &previous);
        // The earlier indication is gone from the drawing: the list starts again from the last.
        if (r && *ier == host::model::err::kNoSuchElement) {
            guerjo();
            *ier = 0;
            if (gmoraz(&info, ier)) return host::kFailed;
            return write_cut_integer(levels, 1, ier);
        }
        if (r) return host::kFailed;
    }
    double p1[2] = {}, p2[2] = {};
    int one = 1, two = 2;
    double r[2] = {};
    bool turn = false;
    if (!held && second.words[1] == 2) {
        if (a1sgv0(&info, &one, p1, ier) || a1sgv0(&info, &two, p2, ier)) return host::kFailed;
        const double v[2] = {p2[0] - p1[0], p2[1] - p1[1]};
        double u[2] = {};
        const int dim = 2;
        if (ynvuvv(&dim, v, u)) return host::kFailed;
        snap_reference(u, r, &turn);
    } else if (!held) {
        double d2[2] = {};
        if (viewgen::read_reals(&kModel, &second.words[0], 2, d2, ier)) return host::kFailed;
        const double r0[2] = {d2[1], -d2[0]};
        if (a1sgv0(&info, &one, p1, ier) || a1sgv0(&info, &two, p2, ier)) return host::kFailed;
        if (unit_from_foot(p1, p2, r0, r)) return host::kFailed;
    } else {
        int found = 0;
        if (a1sgv0(&info, &one, p1, ier) || a1sgv0(&info, &two, p2, ier) ||
            viewgen::read_reals_by_id(&reference, 2, r, &found, ier))
            return host::kFailed;
        double u[2] = {}, s = 0;
        if (unit_from_foot(p1, p2, r, u)) return host::kFailed;
        // Indications side by side across the reference give it no way to run: it stays.
        if (u[0] == 0.0 && u[1] == 0.0) return host::kOk;
        const int dim = 2;
        ynvrvv(&dim, u, r, &s);
        if (!(s > 1.0E-5)) return host::kOk;
        r[0] = -r[0], r[1] = -r[1];
    }
    const double a[2] = {turn ? r[1] : -r[1], turn ? -r[0] : r[0]};
    return write_cut_reals(reference, r, ier) || write_cut_reals(arrow_dir, a, ier) ? host::kFailed : host::kOk;
}

}  // namespace

namespace viewgen {

int drop_indication_arrow(int arrow_dr, int* ier) {
    int arrow = 0;
    if (element_of_cut_variable(arrow_dr, &arrow, ier)) return host::kFailed;
    int count = 0;
    if (rows_of(arrow_dr, &count, ier)) return host::kFailed;
    if (count == 0) return host::kOk;
    if (arrow != 0) delete_quietly(arrow);
    return gmoraz(&arrow_dr, ier);
}

}  // namespace viewgen

extern "C" {

int a1tg50(const int* levels, const int* reference, const int* arrow_dir) {
    static int ier;
    ier = 0;
    if (first_two_directions(*levels, *reference, *arrow_dir, &ier)) guerjo();
    return 0;
}

int a1tg54(const int* arrow_dr, const int* info) {
    static int ier;
    ier = 0;
    [&] {
        int count = 0;
        CutItem item;
        if (last_cut_item(*info, &count, &ier) || count == 0 || read_cut_item(*info, &item, &ier)) return;
        double base[2] = {};
        int old = 0;
        if (element_of_cut_variable(*arrow_dr, &old, &ier) ||
            arrow_base(item.reals[0], item.reals[1], &item.reals[2], base, &ier))
            return;
        // An arrow drawn before for this indication is replaced, not left behind.
        redraw_indication_arrow(*arrow_dr, old, base, &item.reals[2], &ier);
    }();
    if (ier) guerjo();
    return 0;
}

int a1tg52(const int* distance, const int* arrow_dr) {
    static int ier;
    ier = 0;
    [&] {
        int found = 0, info = 0, count = 0, old = 0;
        double r = 0;
        CutItem item;
        if (viewgen::read_reals_by_id(distance, 1, &r, &found, &ier) || !found ||
            element_of_cut_variable(*arrow_dr, &old, &ier) || id_of_cut_variable("INFO_ELT", &info, &ier) ||
            last_cut_item(info, &count, &ier) || count == 0 || read_cut_item(info, &item, &ier))
            return;
        if (r < 0) {
            const double reversed[2] = {-item.reals[2], -item.reals[3]};
            double base[2] = {};
            if (arrow_base(item.reals[0], item.reals[1], reversed, base, &ier)) return;
            reverse_last_indication(info, *arrow_dr, old, item, base, -r, &ier);
        } else {
            write_item_direction(info, &item.reals[2], r, &ier);
        }
    }();
    if (ier) guerjo();
    return 0;
}

int a1tg51(const int* arrow_pick, const int* pile_cut, const int* arrow_dir, const int* arrow_dr) {
    static int ier;
    ier = 0;
    [&] {
        int picked = 0, second = 0, pile = 0;
        if (gmisel(arrow_pick, &picked, &second, &ier) || element_of_cut_variable(*pile_cut, &pile, &ier)) return;
        if (picked != 0 && pile != 0) {
            int size = 0, count = 0;
            if (gusinf(&pile, &size, &count, &ier)) return;
            for (int i = std::max(1, count - 1); i <= count; ++i) {
                int elem = 0;
                if (host::read_handle(pile, i, &elem, &ier)) return;
                if (elem != picked) continue;
                double d[2] = {};
                int held = 0;
                if (viewgen::read_reals_by_id(arrow_dir, 2, d, &held, &ier) || !held) return;
                const double reversed[2] = {-d[0], -d[1]};
                if (write_cut_reals(*arrow_dir, reversed, &ier)) {
                    int quiet = 0;
                    write_cut_reals(*arrow_dir, d, &quiet);
                }
                return;
            }
        }
        int old = 0, info = 0, count = 0;
        CutItem item;
        if (element_of_cut_variable(*arrow_dr, &old, &ier)) return;
        if (old == 0 || picked != old) {
            ier = kNotACutArrow;
            return;
        }
        if (id_of_cut_variable("INFO_ELT", &info, &ier) || last_cut_item(info, &count, &ier) || count == 0 ||
            read_cut_item(info, &item, &ier))
            return;
        // The arrow keeps its place and turns about: its base is the old arrow's.
        double base[2] = {};
        if (arrow_base(item.reals[0], item.reals[1], &item.reals[2], base, &ier)) return;
        reverse_last_indication(info, *arrow_dr, old, item, base, item.reals[4], &ier);
    }();
    if (ier && ier != kNotACutArrow) guerjo();
    return 0;
}

int a1tg53(const int* arrow_dr) {
    static int ier;
    ier = 0;
    if (viewgen::drop_indication_arrow(*arrow_dr, &ier)) guerjo();
    return 0;
}

}  // extern "C"
