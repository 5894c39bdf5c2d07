// The display of a clipping profile while its points are picked, whether a point lies across
// the end arrows of a section profile, and the emptying of a section's definition.
#include <cmath>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/profiles.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

// Draws and removes the temporary display of a profile, tests a point against the last two entries
// of a profile's stack, and clears the variables that define a section. The display elements are
// kept as handles on a stack whose own handle is stored in the variable PROF_PIL, so that separate
// calls find the same display. a1spro reads that stack, or the one in PILE_CUT when PROF_PIL holds
// none; a1sbvs empties and frees the PILE_CUT stack. Variables are reached through the record from
// a1sapi, whose fields are overwritten by later accesses.
constexpr int kProfileError = 21195;
constexpr int kAlsoProfileError = 5300;
constexpr int kDetailProfile = 3, kPolyline = 2;
constexpr int kTextElement = 100;
constexpr int kClosingTextKind = 2;

// The element of row i of a list of picked points.
int profile_point(const int* list, int i, int* elem, int* ier) {
    int second = 0;
    // Moves the list's own position to row i, since gmisel takes no row; the position stays there
    // afterwards.
    if (gmoptr(list, &i, ier)) return host::kFailed;
    return gmisel(list, elem, &second, ier);
}

// Deletes an element with the host's error reporting off; a failure is forgotten.
void drop_display_element(int elem) {
    viewgen::delete_quietly(elem);
}

// One display for the length of an a1sclp call. The stack handle is copied in from PROF_PIL, and
// an element that is not pushed on that stack is out of reach of remove.
struct ProfileDisplay {
    const int mode, kind;
    const int* list;
    int stack = 0;
    bool dropped = false;  // this round took a point off the list

    // Pops and deletes every entry; mode 1 then frees the stack and forgets it.
    int remove(int* ier) {
        int size = 0, n = 0;
        if (gusinf(&stack, &size, &n, ier)) return host::kFailed;
        // Only the top two entries of a polyline's stack are checked for texts: with n = 5, rows 5
        // and 4. They are erased here with errors passed on, while the loop below drops every
        // entry and forgets failures.
        if (kind == kPolyline && n > 2) {
            for (int i : {n, n - 1}) {
                int elem = 0, type = 0, form = 0;
                if (host::read_handle(stack, i, &elem, ier) || girtps(&kModel, &elem, &type, &form, ier)) return host::kFailed;
                if (type == kTextElement && gieras(&kModel, &elem, ier)) return host::kFailed;
            }
        }
        for (;;) {
            int elem = 0, empty = 0;
            if (host::pop_handle(stack, &elem, &empty, ier)) return host::kFailed;
            if (empty) break;
            drop_display_element(elem);
            *ier = 0;
        }
        // In mode 2 the emptied stack stays allocated and PROF_PIL keeps naming it, ready for the
        // next drawing.
        if (mode != 1) return host::kOk;
        if (gusend(&stack, ier)) return host::kFailed;
        // Both the field and the variable are cleared once the stack is freed, or a later call
        // would take the dead handle for a live stack.
        stack = 0;
        return viewgen::reset_variable("PROF_PIL", ier);
    }

    int push(int elem, int* ier) {
        int at = 0;
        return host::push_handle(stack, elem, ier, &at);
    }

    // One temporary segment between two picked points, with its text kind when the profile has
    // texts.
    int segment(int from, int to, int text_kind, int* ier) {
        const int one = 1;
        int line = 0;
        if (gictem(&kModel, ier) || gdlcoo(&kModel, &from, &to, &one, &one, &line, ier)) return host::kFailed;
        // A line that could not be pushed is deleted at once, because no later removal would find
        // it. The text comes after the push, so a failure there leaves the line on the stack for
        // the next round to remove.
        if (push(line, ier)) {
            drop_display_element(line);
            return host::kFailed;
        }
        if (kind == 1 || kind == kDetailProfile) return gictxt(&kModel, &line, &text_kind, ier);
        return host::kOk;
    }

    // Drops the last point of the list, after a profile error.
    int drop_last_point(int* ier) {
        int position = 0, count = 0, elem = 0, second = 0;
        if (gmiptr(list, &position, &count, ier)) return host::kFailed;
        if (gmoptr(list, &count, ier) || gmisel(list, &elem, &second, ier) || gmoraz(list, ier)) return host::kFailed;
        // Taken from the count before the removal, so an empty list leaves dropped false and
        // a1sclp can end its rounds.
        dropped = count > 0;
        if (gmiptr(list, &position, &count, ier)) return host::kFailed;
        return count == 1 ? gmomdr(list, ier) : host::kOk;
    }

    int draw(bool noted, int* ier) {
        const bool texts = kind == 1 || kind == kDetailProfile;
        int text_kind = 0;
        if (a10rst(&kModel, texts ? "IUCTXT  " : "IUSTXT  ", &text_kind, ier, 8, sizeof text_kind)) return host::kFailed;
        // A setting of -1 is drawn with text kind 1.
        if (text_kind == -1) text_kind = 1;
        if (noted && drop_last_point(ier)) return host::kFailed;
        int position = 0, m = 0;
        if (gmiptr(list, &position, &m, ier)) return host::kFailed;
        // A single point has no segment yet; that is a success with nothing drawn.
        if (m < 2) return host::kOk;
        int first = 0;
        if (profile_point(list, 1, &first, ier)) return host::kFailed;
        // Two points of a detail profile give a circle; from three points on it is drawn with
        // segments like the others.
        if (kind == kDetailProfile && m == 2) {
            int centre = 0, circle = 0;
            const double zero = 0.0;
            const int option = 1;
            if (profile_point(list, 2, &centre, ier) || gdoooo(&kModel, &first, &centre, &zero, &option, ier))
                return host::kFailed;
            // The centre is the host's, made for the circle only.
            if (gictem(&kModel, ier) || gcdci2(&kModel, &centre, &first, &circle, ier) || push(circle, ier)) {
                const int failed = *ier;
                drop_display_element(centre);
                if (circle) drop_display_element(circle);
                *ier = failed;
                return host::kFailed;
            }
            // Only the circle went on the stack, so the centre has to be erased here.
            return gieras(&kModel, &centre, ier);
        }
        int previous = first, last = first;
        for (int i = 2; i <= m; ++i) {
            if (profile_point(list, i, &last, ier) || segment(previous, last, text_kind, ier)) return host::kFailed;
            previous = last;
        }
        // With two points this would repeat the only segment. Three points give 1-2, 2-3 and then
        // 1-3.
        if (m >= 3 && segment(first, last, kClosingTextKind, ier)) return host::kFailed;
        return host::kOk;
    }
};

// The stack handle of a variable that holds one; 0 when it holds none.
int profile_stack_of(const char* key, int* handle, int* ier) {
    *handle = 0;
    if (viewgen::has_value(key, ier)) return host::kFailed;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    // has_value leaves its answer in a.integer, and read_integer then replaces it with the handle,
    // so the test has to come first.
    if (a.integer != 1) return host::kOk;
    if (viewgen::read_integer(key, ier)) return host::kFailed;
    *handle = a.integer;
    return host::kOk;
}

}  // namespace

extern "C" {

// Returns 0 in every case; errors go to the host's reporting at the end. The lambda lets each step
// stop early and still reach that reporting.
int a1sclp(const int* mode, const int* kind, const int* list, int* ier) {
    *ier = 0;
    ProfileDisplay d{*mode, *kind, list};
    bool noted = false;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    [&] {
        if (profile_stack_of("PROF_PIL", &d.stack, ier)) return;
        if (d.stack == 0) {
            const int size = 4;
            if (gusini(&size, &d.stack, ier)) return;
            a.position = 1;
            a.kind = host::dialogue::kInteger;
            a.integer = d.stack;
            if (viewgen::look_up("PROF_PIL", ier) ||
                gmokey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text)) {
                // No variable names the new stack when storing its handle fails, so it is freed
                // here, with the first error kept for the report.
                const int failed = *ier;
                int quiet = 0;
                gusend(&d.stack, &quiet);
                *ier = failed;
                return;
            }
        }
        if (*mode != 1 && *mode != 2) return;
        // Each profile error drops one point of the list; one that drops none ends the rounds, so
        // that they end even when the host keeps answering so.
        for (;;) {
            // Each round starts by clearing the display, which also takes away what a failed
            // drawing had already pushed.
            if (d.remove(ier) || *mode == 1) return;
            d.dropped = false;
            if (d.draw(noted, ier) == 0) return;
            // Only these two errors lead to another round. If point 4 of four coincides with point
            // 3, the first round fails on segment 3-4, the second drops point 4 and draws the
            // remaining three.
            if (*ier != host::drafting::kCoincident && *ier != kAlsoProfileError) return;
            if (noted && !d.dropped) {
                *ier = 0;
                return;
            }
            guerjo();
            *ier = kProfileError;
            const int none = 0;
            guepar(ier, &none, nullptr, &none, nullptr, &none, nullptr, "", 0);
            noted = true;
            *ier = 0;
        }
    }();
    // However many points were dropped, the profile error is reported once, after the drawing.
    // When gueror answers nonzero, an error left in ier is not reported as well.
    if (noted) {
        int error = kProfileError;
        if (gueror(&error)) return 0;
    }
    if (*ier > 0) gueror(ier);
    return 0;
}

int a1spro(const double* point, int* flag, int* ier) {
    *flag = 0;
    *ier = 0;
    int stack = 0;
    // The display being picked takes precedence over the stored section stack; with neither, flag
    // stays 0 and the call succeeds.
    if (profile_stack_of("PROF_PIL", &stack, ier)) return host::kFailed;
    if (stack == 0 && profile_stack_of("PILE_CUT", &stack, ier)) return host::kFailed;
    if (stack == 0) return host::kOk;
    int size = 0, n = 0;
    if (gusinf(&stack, &size, &n, ier)) return host::kFailed;
    // Two arrows end a section profile; a stack without them crosses nothing.
    if (n < 2) return host::kOk;
    double arrow[2][3] = {};
    for (int k = 0; k < 2; ++k) {
        // The arrows are the top two entries: with n = 5, rows 4 and 5. Each gives x, y and an
        // angle in radians.
        int i = n - 1 + k, elem = 0;
        if (host::read_handle(stack, i, &elem, ier) || viewgen::read_reals(&kModel, &elem, 3, arrow[k], ier))
            return host::kFailed;
    }
    const double* pa = arrow[0];
    const double* pb = arrow[1];
    // Arrows with different angles share no direction to test along, so flag stays 0. The
    // comparison is exact.
    if (pa[2] != pb[2]) return host::kOk;
    int between = 0, at = 0, through = 0, list = 0, count = 0, crossing = 0;
    // Cleaning keeps its own error word, so that the step's stays.
    auto clean = [&] {
        int quiet = 0, previous = 0;
        const int off = 0;
        gueact(&off, &previous);
        for (int e : {at, between, through, crossing})
            if (e) gieras(&kModel, &e, &quiet);
        // A crossing not read yet is found on its list.
        int size = 0, made = 0;
        // The rows are read before the list is freed, since the handles of the crossings are held
        // there.
        if (list && crossing == 0 && gusinf(&list, &size, &made, &quiet) == 0)
            for (int i = 1; i <= made; ++i) {
                int e = 0;
                if (host::read_handle(list, i, &e, &quiet) == 0) gieras(&kModel, &e, &quiet);
            }
        if (list) gusend(&list, &quiet);
        gueact(&previous, &previous);
        guerjo();
    };
    const int one = 1, symbol = 2;
    // gdlsan is given degrees, so an arrow angle of pi/2 becomes 90. The line drawn through the
    // point at that angle is then intersected with the line joining the arrows.
    const double degrees = pa[2] * 180.0 / M_PI;
    if (gictem(&kModel, ier) || gcdln(&kModel, pa, &one, pb, &one, &between, ier) ||
        gcdtpt(&kModel, &symbol, &point[0], &point[1], &at, ier) || gictem(&kModel, ier) ||
        gdlsan(&kModel, &at, &degrees, &through, ier) || gsoxm2(&kModel, &between, &through, &count, &list, ier)) {
        const int failed = *ier;
        clean();
        *ier = failed;
        return host::kFailed;
    }
    // Without exactly one crossing, as with parallel lines, flag stays 0.
    if (count == 1) {
        double x[2] = {};
        const int first = 1;
        if (host::read_handle(list, first, &crossing, ier) || viewgen::read_reals(&kModel, &crossing, 2, x, ier)) {
            const int failed = *ier;
            clean();
            *ier = failed;
            return host::kFailed;
        }
        // The product is negative when the crossing lies between the arrows. For arrows at (0,0)
        // and (10,0), a crossing at (4,0) gives -4 * 6 = -24 and flag 1, one at (12,0) gives -12 *
        // -2 = 24 and flag 0; a crossing on an arrow gives 0 and counts as between.
        const double dot = (pa[0] - x[0]) * (pb[0] - x[0]) + (pa[1] - x[1]) * (pb[1] - x[1]);
        *flag = dot <= 0.0 ? 1 : 0;
    }
    clean();
    return host::kOk;
}

// Returns 0 even on failure, so ier has to be tested. A failure stops at its variable and leaves
// the later ones as they were.
int a1sbvs(const int* mode, int* ier) {
    *ier = 0;
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    for (const char* key : {"NIVEAUX0", "REFERNCE", "AROW_DIR", "SORTIE", "PILE_CUT", "INFO_ELT", "ARROW_DR", "LIST_IND",
                            "LIST_PTD", "LIST_LND"}) {
        const std::string_view k(key);
        if (*mode == 2 && k == "SORTIE") continue;
        if (viewgen::has_value(key, ier)) return 0;
        if (a.integer < 1) continue;
        // Copied because read_integer below goes through the same record and may change its id.
        const int id = a.id;
        if (k == "INFO_ELT" || k == "LIST_IND" || k == "LIST_PTD" || k == "LIST_LND") {
            if (gmoral(&id, ier) || gmomdr(&id, ier)) return 0;
            continue;
        }
        // These two variables own display elements: PILE_CUT holds a stack of them, ARROW_DR a
        // single one. They are deleted before the variable is emptied, because its value is the
        // handle needed to reach them.
        if (k == "PILE_CUT" || k == "ARROW_DR") {
            if (viewgen::read_integer(key, ier)) return 0;
            int held = a.integer;
            if (k == "ARROW_DR") {
                drop_display_element(held);
            } else {
                for (;;) {
                    int elem = 0, empty = 0;
                    if (host::pop_handle(held, &elem, &empty, ier)) return 0;
                    if (empty) break;
                    drop_display_element(elem);
                }
                if (gusend(&held, ier)) return 0;
            }
            *ier = 0;
        }
        if (gmoraz(&id, ier)) return 0;
    }
    return 0;
}

}  // extern "C"
