// The 2D point of a dialogue selection, made valid in the current view.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

// Turns a dialogue selection into a point usable in the current view. When the selection's word is
// 0, its element is handed back as it stands; otherwise two coordinates are read in the view where
// the element can be read, carried through draft coordinates into the current view and used to
// make a temporary point. Both entry points run the same routine and differ in when they search
// the draft's views and in how they treat a failed read in another view.
constexpr int kViewWord = 78;  // word 79 of the interaction area
constexpr int kNotInView = 14;

// Reads the point's coordinates with the host's error reporting switched off.
int read_quietly(const int* model, const int* elem, double* xy, int* ier) {
    int previous = 0;
    const int off = 0;
    // The earlier setting is saved here and put back below whether or not the read fails; the
    // error code still reaches the caller in ier.
    gueact(&off, &previous);
    const int failed = viewgen::read_reals(model, elem, 2, xy, ier);
    gueact(&previous, &previous);
    return failed;
}

// What both routines share; `searched` is the view search of A1SPTD over the draft's views.
int point_of_selection(const int* model, const int* selector, int* temporary, int* point, int* ier, bool searched) {
    *ier = 0;
    *temporary = 0;
    *point = 0;
    int current = 0;
    bool switched = false;
    auto fail = [&]() {
        if (!gueror(ier)) return host::kOk;
        // Going back uses an error word of its own, so that ier keeps the failure being returned.
        if (switched) {
            int again = 0;
            gicvie(model, &current, &again);
        }
        return host::kFailed;
    };
    int elem = 0, word = 0, type = 0, form = 0, third = 0;
    if (gmisel(selector, &elem, &word, ier) || girtp3(model, &elem, &type, &form, &third, ier)) return fail();
    if (word == 0) {
        *point = elem;
        *temporary = third == 1 ? 1 : 0;
        return host::kOk;
    }
    int point_view = 0;
    // With the word at 0, a1sptd leaves point_view at 0, which starts the search below; a1spt2
    // asks the host even then.
    if (comint[kViewWord] != 0 || !searched) {
        int graphic = 0;
        rekv2d(&comint[kViewWord], &graphic);
        if (giurec(&graphic, &point_view, ier)) return fail();
    }
    int cur[6] = {};
    if (gircur(model, &cur[0], &cur[1], &cur[2], &cur[3], &cur[4], &cur[5], ier)) return fail();
    current = cur[4];
    const int absolute = 0;
    if (gicaxm(model, &absolute, ier)) return fail();
    double xy[2] = {};
    bool read = false;
    if (point_view == 0) {
        point_view = current;
        if (read_quietly(model, &elem, xy, ier) == 0) {
            read = true;
        } else {
            guerjo();
            int draft = 0, end = 0, view = 0;
            const int any_plane = 0;
            if (gircdr(model, &draft, ier)) return fail();
            while (true) {
                int next = 0;
                if (gisvi1(model, &any_plane, &draft, &view, &next, &end, ier)) return fail();
                if (end == 1) break;
                view = next;
                if (gicvie(model, &view, ier)) return fail();
                switched = true;
                if (read_quietly(model, &elem, xy, ier) == 0) {
                    point_view = view;
                    read = true;
                    break;
                }
                guerjo();
            }
            // When no view could read the element, read stays false and the current view stands
            // in, so the last branch below reads once more without switching reporting off and the
            // error comes out.
            point_view = read ? point_view : current;
            if (switched && gicvie(model, &current, ier)) return fail();
            switched = false;
        }
    }
    if (point_view != current) {
        if (gicvie(model, &point_view, ier)) return fail();
        switched = true;
        // a1spt2 reads quietly because error 14 is not reported for it: the point's view is
        // selected in VUES instead.
        const int failed = searched ? viewgen::read_reals(model, &elem, 2, xy, ier) : read_quietly(model, &elem, xy, ier);
        if (failed) {
            if (!searched && *ier == kNotInView) {
                guerjo();
                viewgen::DialogueAccess& a = viewgen::a1sapi();
                if (viewgen::look_up("VUES", ier) || gmosel(&a.id, &point_view, ier)) return fail();
                *ier = 0;
                int again = 0;
                gicvie(model, &current, &again);
                // This exit fails with ier at 0, so the return value alone tells the caller that
                // there is no point.
                return host::kFailed;
            }
            return fail();
        }
        if (gicvie(model, &current, ier)) return fail();
        switched = false;
        // Both conversions work in place on xy, so their order matters: out of the point's view
        // into the draft, then from the draft into the current view.
        const int to_draft = 1, to_view = 2;
        if (a1scor(model, &to_draft, &point_view, xy, xy, ier) || a1scor(model, &to_view, &current, xy, xy, ier))
            return fail();
    } else if (!read && viewgen::read_reals(model, &elem, 2, xy, ier)) {
        return fail();
    }
    if (gictem(model, ier) || gidpt(model, xy, point, ier)) return fail();
    *temporary = 1;
    return host::kOk;
}

}  // namespace

extern "C" {

int a1sptd(const int* model, const int* selector, int* temporary, int* point, int* ier) {
    return point_of_selection(model, selector, temporary, point, ier, true);
}

int a1spt2(const int* model, const int* selector, int* temporary, int* point, int* ier) {
    return point_of_selection(model, selector, temporary, point, ier, false);
}

}  // extern "C"
