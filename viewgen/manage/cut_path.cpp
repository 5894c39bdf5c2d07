// The stepped cut path of a section cut and its display.
#include "viewgen/manage/cut_path.h"

#include <array>
#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/draft_elements.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "viewgen/create/modification.h"
#include "viewgen/viewgen.h"

namespace {

using P2 = std::array<double, 2>;

using viewgen::kModel;
// The vector and stack routines take their arguments by address, so even these fixed numbers need
// storage of their own.
const int kTwo = 2;
const int kEntry = 4;

// One numbered field of the current item of a list variable, through the access block.
int read_field(int id, int field, int* ier) {
    // The access block is shared and overwritten by the next read, so a caller copies its value
    // out at once. Integer and real are zeroed first, which keeps a value left by an earlier read
    // from passing for this one.
    viewgen::DialogueAccess& a = viewgen::a1sapi();
    a.id = id;
    a.position = field;
    a.integer = 0;
    a.real = 0;
    return gmikey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}
int integer_field(int id, int field, int* value, int* ier) {
    if (read_field(id, field, ier)) return host::kFailed;
    *value = viewgen::a1sapi().integer;
    return host::kOk;
}
int real_field(int id, int field, double* value, int* ier) {
    if (read_field(id, field, ier)) return host::kFailed;
    *value = viewgen::a1sapi().real;
    return host::kOk;
}

// Deletes a display element; its failure fails nothing.
void delete_quietly(int elem) {
    if (elem != 0) viewgen::delete_quietly(elem);
}

// Callers set the axis mode with gicaxm beforehand, so that the points of one path are read on the
// same terms.
int coordinates(int elem, P2* p, int* ier) { return viewgen::read_reals(&kModel, &elem, 2, p->data(), ier); }

// The count doubles as the index of the top entry, since entries are numbered from 1.
int stack_count(int handle, int* count, int* ier) {
    int size = 0;
    return gusinf(&handle, &size, count, ier);
}
int stack_at(int handle, int i, int* value, int* ier) { return host::read_handle(handle, i, value, ier); }
int push(int handle, int value, int* ier) {
    int position = 0;
    return host::push_handle(handle, value, ier, &position);
}
// A handle of 0 means no stack. Zeroing it after the release lets the exit code call this for
// stacks that were never made or are already gone.
void free_stack(int* handle) {
    if (*handle == 0) return;
    int ier = 0;
    gusend(handle, &ier);
    *handle = 0;
}
// Deletes every element of a stack of elements, quietly.
void delete_all(int handle) {
    // Only the elements go: their handles stay on the stack, so the caller must empty or free it
    // afterwards. An entry that cannot be read is skipped and the rest are still deleted.
    int count = 0, ier = 0;
    if (handle == 0 || stack_count(handle, &count, &ier)) return;
    for (int i = 1; i <= count; ++i) {
        int elem = 0;
        if (stack_at(handle, i, &elem, &ier) == 0) delete_quietly(elem);
    }
}

// Puts a display element on the pile of cuts; one the pile cannot take goes at once, as nothing
// else would ever delete it.
int shown(int pile, int elem, int* ier) {
    if (push(pile, elem, ier) == host::kOk) return host::kOk;
    delete_quietly(elem);
    return host::kFailed;
}

// The foot of p on the line through l along ref.
P2 foot(const P2& p, const P2& l, const P2& ref) {
    // The length of ref does not matter, but it must not be zero. With p (3,4), l (0,1) and ref
    // (1,0), l1 is (1,1), t is 3 and the foot is (3,1).
    const P2 l1{l[0] + ref[0], l[1] + ref[1]};
    double t = 0;
    ynjool(&kTwo, p.data(), l.data(), l1.data(), &t);
    return {(1.0 - t) * l[0] + t * l1[0], (1.0 - t) * l[1] + t * l1[1]};
}

bool both_zero(const P2& a, const P2& b) {
    const double pair[4] = {a[0], a[1], b[0], b[1]};
    double r[2];
    ynvvvv(&kTwo, pair, r);
    return r[0] == 0.0 && r[1] == 0.0;
}

// The path while it is built: point elements made and not yet pushed are pending, so that a
// failure part-way deletes them rather than leaving them in the drawing.
struct Path {
    // The stacks are not owned here, as the destructor deletes pending elements only. a1sgv1 makes
    // both, frees the flags and hands the points to its caller.
    int points = 0;
    int flags = 0;  // one per point: 1 when it starts a new step
    std::vector<int> pending;

    int make(const P2& p, int* elem, int* ier) {
        const int symbol = 1;
        if (gcdtpt(&kModel, &symbol, &p[0], &p[1], elem, ier)) return host::kFailed;
        pending.push_back(*elem);
        return host::kOk;
    }
    int add(int elem, int flag, int* ier) {
        // A point and its flag share an index, so both stacks must grow together. The element
        // leaves the pending list only after both pushes, when the points stack has become its
        // record.
        if (push(points, elem, ier) || push(flags, flag, ier)) return host::kFailed;
        std::erase(pending, elem);
        return host::kOk;
    }
    int last(int* elem, int* ier) {
        // Needs at least one point on the stack; build_path has added two before it asks.
        int count = 0;
        if (stack_count(points, &count, ier)) return host::kFailed;
        return stack_at(points, count, elem, ier);
    }
    // Takes the last point off both stacks and deletes its element.
    int drop(int* ier) {
        // The point left the pending list when it was added, so nothing but this call would delete
        // its element once it is off the stack.
        int elem = 0, flag = 0, empty = 0;
        if (host::pop_handle(points, &elem, &empty, ier) || host::pop_handle(flags, &flag, &empty, ier)) return host::kFailed;
        delete_quietly(elem);
        *ier = 0;
        return host::kOk;
    }
    ~Path() {
        for (int e : pending) delete_quietly(e);
    }
};

// Joins the indications by segments along the reference and crossings at right angles to it. C is
// the previous indication, Q the current one, and state decides where a single corner between them
// goes: with 2 on C's line along the reference, with 1 on Q's. The current item of the list moves
// throughout, and a1sgv1 puts it back afterwards.
int build_path(int list, const double* ref_in, int exit, Path& path, int* ier) {
    const P2 ref{ref_in[0], ref_in[1]};
    int saved = 0, n = 0;
    if (gmiptr(&list, &saved, &n, ier)) return host::kFailed;
    // One indication gives no segment, so the error carries the number found.
    if (n < 2) return host::fail(ier, host::post_error(host::model::err::kBadValue, {"INFO_ELT"}, {n}));
    const int axis = 0;
    if (gicaxm(&kModel, &axis, ier)) return host::kFailed;

    P2 p1, p2;
    const int one = 1, two = 2;
    if (a1sgv0(&list, &one, p1.data(), ier) || a1sgv0(&list, &two, p2.data(), ier)) return host::kFailed;
    // The first segment is made parallel to the reference direction.
    int f4 = 0, state = 0;
    // The second a1sgv0 call has left item 2 current, so this reads the second indication's field.
    // Swapping the two calls above would silently read the first one's.
    if (integer_field(list, 4, &f4, ier)) return host::kFailed;
    // Field 4 decides which end gives way. With P1 (0,0), P2 (4,3) and reference (1,0), a value of
    // 1 moves P2 to (4,0); any other value moves P1 to (0,3).
    if (f4 == 1) {
        p2 = foot(p2, p1, ref);
        state = 1;
    } else {
        p1 = foot(p1, p2, ref);
        state = 2;
    }
    int e1 = 0, e2 = 0;
    if (path.make(p1, &e1, ier) || path.add(e1, 0, ier)) return host::kFailed;
    if (path.make(p2, &e2, ier) || path.add(e2, 0, ier)) return host::kFailed;
    P2 c = p2;
    int ec = e2;

    // With exit 1 the last indication is left out of the path: of five items, 3 and 4 are still to
    // be joined, against 3 to 5 otherwise. The first two items are used in either case.
    const int last_item = exit == 1 ? n - 1 : n;
    for (int j = 3; j <= last_item; ++j) {
        if (gmoptr(&list, &j, ier)) return host::kFailed;
        int step = 0;
        if (integer_field(list, 3, &step, ier)) return host::kFailed;
        P2 q;
        if (a1sgv0(&list, &j, q.data(), ier)) return host::kFailed;
        // The fields of the previous item, read on demand.
        auto previous_field = [&](int field, int* value) {
            // The list goes back to item j, so this can be called between reads of the current
            // item's fields.
            const int prev = j - 1;
            if (gmoptr(&list, &prev, ier)) return host::kFailed;
            if (integer_field(list, field, value, ier)) return host::kFailed;
            return gmoptr(&list, &j, ier);
        };
        auto push_previous_again = [&]() {
            int top = 0;
            if (path.last(&top, ier)) return host::kFailed;
            // A point already on top is not pushed again: a repeated element would give a segment
            // of no length and be deleted twice.
            return top != ec ? path.add(ec, 0, ier) : host::kOk;
        };
        int eq = 0;
        // A new step is joined to C directly, without a corner, and its flag of 1 is what later
        // turns the end arrow in a1svv1.
        if (step == 1) {
            if (push_previous_again()) return host::kFailed;
            if (path.make(q, &eq, ier) || path.add(eq, 1, ier)) return host::kFailed;
            state = 2;
        } else {
            const P2 d{q[0] - c[0], q[1] - c[1]};
            double s = 0;
            ynvpvv(&kTwo, d.data(), ref.data(), &s);
            if (both_zero(d, c)) {
                if (path.make(q, &eq, ier)) return host::kFailed;
                int count = 0, eb = 0, prev_step = 0;
                P2 b;
                if (stack_count(path.points, &count, ier) || stack_at(path.points, count - 1, &eb, ier) ||
                    coordinates(eb, &b, ier))
                    return host::kFailed;
                if (previous_field(3, &prev_step)) return host::kFailed;
                if (both_zero({q[0] - b[0], q[1] - b[1]}, ref) && prev_step == 0) {
                    // Q takes the place of the last point; the flag stack stays as it is.
                    int taken = 0, empty = 0;
                    if (host::pop_handle(path.points, &taken, &empty, ier)) return host::kFailed;
                    // Off the path, the point goes whether or not Q gets its place.
                    const int pushed = push(path.points, eq, ier);
                    delete_quietly(taken);
                    if (pushed) return host::kFailed;
                    // This push went round Path::add, so Q is taken off the pending list by hand;
                    // otherwise the destructor would delete a point that is on the path. If the
                    // push failed, Q is still pending and is deleted there.
                    std::erase(path.pending, eq);
                } else if (path.add(eq, 0, ier)) {
                    return host::kFailed;
                }
                state = 2;
            } else if (s == 0.0) {
                if (push_previous_again()) return host::kFailed;
                if (path.make(q, &eq, ier) || path.add(eq, 0, ier)) return host::kFailed;
                state = 2;
            } else {
                int f = 0, kind = 0, g = 0, prev_step = 0;
                if (integer_field(list, 4, &f, ier) || integer_field(list, 2, &kind, ier)) return host::kFailed;
                // An indication of kind 1 has a direction of its own in fields 7 and 8, and
                // comparing it with the reference can set f even where field 4 is not 1.
                if (kind == 1) {
                    P2 dir;
                    if (real_field(list, 7, &dir[0], ier) || real_field(list, 8, &dir[1], ier)) return host::kFailed;
                    const double tol = 1.0E-5;
                    if (ynvovv(&kTwo, ref.data(), dir.data(), &tol) != 0) f = 1;
                }
                if (f != 1 && previous_field(4, &g)) return host::kFailed;
                if (previous_field(3, &prev_step)) return host::kFailed;
                if (f == 1 && state == 2) {
                    // The corner lies on C's line, level with Q. With C (0,0), Q (10,4) and
                    // reference (1,0) it is (10,0), and the path then crosses to Q.
                    const P2 x = foot(q, c, ref);
                    int ex = 0;
                    if (path.make(q, &eq, ier) || path.make(x, &ex, ier)) return host::kFailed;
                    // The corner replaces C, because the segment that led to C now runs on to the
                    // corner. A C that starts a step stays. Dropping comes after both new points
                    // are made, so a failure to make them leaves the path whole.
                    if (prev_step == 0 && path.drop(ier)) return host::kFailed;
                    if (path.add(ex, 0, ier) || path.add(eq, 0, ier)) return host::kFailed;
                    state = 1;
                } else if (state == 1 && (f == 1 || g == 1)) {
                    // Here the corner lies on Q's line, level with C: C (4,0) and Q (10,4) with
                    // reference (1,0) give (4,4).
                    const P2 x = foot(c, q, ref);
                    int ex = 0;
                    if (path.make(q, &eq, ier) || path.make(x, &ex, ier)) return host::kFailed;
                    // At item 3, C is the end of the first segment and must stay. From (0,0) and
                    // (4,0) the path goes on to (4,4) and (10,4); without (4,0) its first segment
                    // would run aslant.
                    if (j > 3 && prev_step == 0 && path.drop(ier)) return host::kFailed;
                    if (path.add(ex, 0, ier) || path.add(eq, 0, ier)) return host::kFailed;
                    state = 2;
                } else {
                    // Halfway between C and Q the path crosses at right angles to the reference.
                    const P2 y = foot(c, q, ref);
                    // With C (0,0), Q (10,4) and reference (1,0), Y is (0,4), M is (5,4) and Z is
                    // (5,0). Z takes C's place, and the path runs (5,0), (5,4), (10,4).
                    const P2 m{0.5 * (y[0] + q[0]), 0.5 * (y[1] + q[1])};
                    const P2 z = foot(m, c, ref);
                    int em = 0, ez = 0;
                    if (path.make(q, &eq, ier) || path.make(m, &em, ier) || path.make(z, &ez, ier)) return host::kFailed;
                    if (prev_step == 0 && path.drop(ier)) return host::kFailed;
                    if (path.add(ez, 0, ier) || path.add(em, 0, ier) || path.add(eq, 0, ier)) return host::kFailed;
                    state = 2;
                }
            }
        }
        // C becomes the indicated point itself, not the corner made on the way to it, so the next
        // corner is measured from what was indicated.
        c = q;
        ec = eq;
    }
    return host::kOk;
}

int variable_id(const char* key, int* id, int* ier) {
    if (viewgen::look_up(key, ier)) return host::kFailed;
    *id = viewgen::a1sapi().id;
    return host::kOk;
}
int value_count(int id, int* count, int* ier) { return gmiqva(&id, count, ier); }

}  // namespace

extern "C" {

int a1sgv0(const int* list, const int* position, double* point, int* ier) {
    *ier = 0;
    // The item stays current after the return, and build_path relies on this when it reads further
    // fields.
    if (gmoptr(list, position, ier)) return host::kFailed;
    int kind = 0;
    if (integer_field(*list, 2, &kind, ier)) return host::kFailed;
    // For kind 2 the coordinates are read from the element at each call, so they follow the
    // element as it stands now, and the call fails if it can no longer be read.
    if (kind == 2) {
        int elem = 0;
        if (integer_field(*list, 1, &elem, ier)) return host::kFailed;
        const int axis = 0;
        P2 p;
        if (gicaxm(&kModel, &axis, ier) || coordinates(elem, &p, ier)) return host::kFailed;
        point[0] = p[0];
        point[1] = p[1];
        return host::kOk;
    }
    // Fields 5 to 9 are a start, a direction and a parameter along it. Start (10,5), direction
    // (0,1) and parameter 3 give the point (10,8).
    double v[5];
    for (int i = 0; i < 5; ++i)
        if (real_field(*list, 5 + i, &v[i], ier)) return host::kFailed;
    point[0] = v[0] + v[4] * v[2];
    point[1] = v[1] + v[4] * v[3];
    return host::kOk;
}

// Builds the path from "INFO_ELT" and returns it as two stacks that the caller must free, along
// with the point elements. That holds on failure too, when the points stack may already hold part
// of a path.
int a1sgv1(const double* ref, const int* exit, int* points, int* flags, int* ier) {
    *ier = 0;
    *points = *flags = 0;
    int list = 0, saved = 0, n = 0;
    if (variable_id("INFO_ELT", &list, ier) || gmiptr(&list, &saved, &n, ier)) return host::kFailed;
    Path path;
    if (gusini(&kEntry, points, ier) || gusini(&kEntry, &path.flags, ier) || gusini(&kEntry, flags, ier)) {
        // The stacks behind points and flags are left to the caller, which has their handles; only
        // the internal one would be lost.
        free_stack(&path.flags);
        return host::kFailed;
    }
    path.points = *points;
    int result = build_path(list, ref, *exit, path, ier);
    if (result == host::kOk) {
        // FLAGS: the flag of each point after the first, and 0 for the last point.
        int count = 0;
        // The flags move down one place, so that entry i speaks of the point after i. Flags 0, 0,
        // 0, 1 inside become 0, 0, 1, 0 outside.
        result = stack_count(path.flags, &count, ier);
        for (int i = 2; result == host::kOk && i <= count; ++i) {
            int f = 0;
            result = stack_at(path.flags, i, &f, ier) || push(*flags, f, ier);
        }
        if (result == host::kOk) result = push(*flags, 0, ier);
    }
    *points = path.points;
    free_stack(&path.flags);
    int ignored = 0;
    if (result != host::kOk) {
        // The list goes back to its former item without touching ier, which keeps the error that
        // ended the build.
        gmoptr(&list, &saved, &ignored);
        return host::kFailed;
    }
    return gmoptr(&list, &saved, ier);
}

// Draws the path afresh as highlighted lines with an arrow at each end, recorded on the pile held
// by "PILE_CUT". The return value is the same on every way out, so a failure shows only in ier.
int a1svv1(const int* sortie, const int* refernce, const int* arow_dir, int* ier) {
    *ier = 0;
    int points = 0, flags = 0, pile_id = 0, count = 0;
    auto finish = [&]() {
        // The path points only support the drawing: the lines are drawn from their coordinates,
        // but the arrows are attached to the first and last of them, so they can go only at the
        // end.
        delete_all(points);
        free_stack(&points);
        free_stack(&flags);
        const int off = 0;
        int ignored = 0;
        // The setting turned on for the drawing is turned off on every way out, with its own error
        // variable so that ier keeps the first failure.
        gictmm(&off, &ignored);
        return host::kOk;
    };
    if (variable_id("PILE_CUT", &pile_id, ier) || value_count(pile_id, &count, ier)) return finish();
    int pile = 0;
    if (count > 0) {
        if (integer_field(pile_id, 1, &pile, ier)) return finish();
        // The old display goes before the stack is emptied, because the stack is its only record.
        // The stack itself is used again, so the handle in "PILE_CUT" stays valid.
        delete_all(pile);
        *ier = 0;
        if (gusemp(&pile, ier)) return finish();
    } else {
        if (gusini(&kEntry, &pile, ier)) return finish();
        viewgen::DialogueAccess& a = viewgen::a1sapi();
        a.id = pile_id;
        a.position = 1;
        a.kind = host::dialogue::kInteger;
        a.integer = pile;
        if (gmokey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text)) {
            // The variable did not take the handle, so no later call could find this stack; it is
            // released here.
            int ignored = 0;
            gusend(&pile, &ignored);
            return finish();
        }
    }
    P2 ref, dir;
    int exits = 0;
    if (real_field(*refernce, 1, &ref[0], ier) || real_field(*refernce, 2, &ref[1], ier) ||
        value_count(*sortie, &exits, ier))
        return finish();
    // Any value in "SORTIE" means that the last indication is not part of the path.
    const int exit = exits > 0 ? 1 : 2;
    if (a1sgv1(ref.data(), &exit, &points, &flags, ier)) return finish();

    const int on = 1, axis = 0;
    if (gictmm(&on, ier) || gicaxm(&kModel, &axis, ier)) return finish();
    int n = 0, first = 0, last = 0;
    P2 previous, p;
    if (stack_count(points, &n, ier) || stack_at(points, 1, &first, ier) || coordinates(first, &previous, ier))
        return finish();
    P2 before_last = previous;
    for (int i = 2; i <= n; ++i) {
        int elem = 0, line = 0;
        const int ends = 1;
        if (stack_at(points, i, &elem, ier) || coordinates(elem, &p, ier) ||
            gcdln(&kModel, previous.data(), &ends, p.data(), &ends, &line, ier))
            return finish();
        // The line goes on the pile before it is highlighted, so that even after a failed
        // highlight the next redraw can delete it.
        if (shown(pile, line, ier) || giihlt(&kModel, &line, &on, ier)) return finish();
        // After the loop these two hold the ends of the last segment, which the end arrow may
        // need.
        before_last = previous;
        previous = p;
    }
    if (stack_at(points, n, &last, ier)) return finish();
    if (real_field(*arow_dir, 1, &dir[0], ier) || real_field(*arow_dir, 2, &dir[1], ier)) return finish();
    P2 end_dir = dir;
    int last_flag = 0;
    // Entry n - 1 describes point n, as a1sgv1 has moved the flags down one place.
    if (n >= 2 && stack_at(flags, n - 1, &last_flag, ier)) return finish();
    if (last_flag == 1) {
        // The last point starts a new step: its arrow stands across the last segment, on the side
        // that the reference and the arrow direction turn towards.
        const double dx = previous[0] - before_last[0], dy = previous[1] - before_last[1];
        const int three = 3;
        const double pair[6] = {ref[0], ref[1], 0.0, dir[0], dir[1], 0.0};
        double v[3];
        ynvvvv(&three, pair, v);
        // Both choices are quarter turns of the last segment. For a segment (0,-5) the first gives
        // (5,0) and the second (-5,0).
        end_dir = v[2] > 0.0 ? P2{-dy, dx} : P2{dy, -dx};
    }
    const int link = 0, head = 4;
    int arrow = 0;
    // The pile keeps each arrow, so one variable serves for both. The start arrow takes the arrow
    // direction unchanged.
    if (gcdtve(&kModel, &link, &head, &first, dir.data(), &arrow, ier) || shown(pile, arrow, ier)) return finish();
    if (gcdtve(&kModel, &link, &head, &last, end_dir.data(), &arrow, ier) || shown(pile, arrow, ier)) return finish();
    return finish();
}

// Takes back an indication: its rows go, the level falls by one, and the display is redrawn or
// cleared to match what is left.
int a1snv7(const int* list, int* ier) {
    *ier = 0;
    int pos = 0, count = 0, info = 0;
    if (gmiptr(list, &pos, &count, ier) || gmoptr(list, &pos, ier) || gmoraz(list, ier) || gmomdr(list, ier))
        return host::kFailed;
    if (variable_id("INFO_ELT", &info, ier) || gmiptr(&info, &pos, &count, ier) || gmoptr(&info, &pos, ier) ||
        gmoraz(&info, ier))
        return host::kFailed;

    int levels = 0, n = 0, left = 0;
    if (variable_id("NIVEAUX0", &levels, ier) || value_count(levels, &n, ier)) return host::kFailed;
    if (n > 0) {
        int l = 0;
        if (integer_field(levels, 1, &l, ier)) return host::kFailed;
        // Level 1 is cleared rather than written as 0, so an empty "NIVEAUX0" means that nothing
        // is indicated. Level 3 becomes 2 and the path is redrawn; level 2 becomes 1 and the path
        // is cleared.
        if (l == 1) {
            if (gmoraz(&levels, ier)) return host::kFailed;
        } else {
            viewgen::DialogueAccess& a = viewgen::a1sapi();
            a.id = levels;
            a.position = 1;
            a.kind = host::dialogue::kInteger;
            a.integer = l - 1;
            if (gmokey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
                return host::kFailed;
        }
        left = l - 1;
    }
    int arrow_id = 0;
    // This arrow belongs to an indication and is not on the pile of cuts, so neither way on from
    // here would remove it.
    if (variable_id("ARROW_DR", &arrow_id, ier) || viewgen::drop_indication_arrow(arrow_id, ier))
        return host::kFailed;
    int sortie = 0, refernce = 0, arow_dir = 0;
    if (variable_id("SORTIE", &sortie, ier) || variable_id("REFERNCE", &refernce, ier) ||
        variable_id("AROW_DIR", &arow_dir, ier))
        return host::kFailed;
    if (left >= 2) {
        // The indication is already taken back, so a redraw that fails does not turn the result
        // into a failure; its error stays in ier.
        a1svv1(&sortie, &refernce, &arow_dir, ier);
        return host::kOk;
    }
    // Below two indications the directions must go: first_two_directions works out a new reference
    // only when none is held, and otherwise at most reverses the old one.
    for (int id : {refernce, arow_dir}) {
        if (value_count(id, &n, ier)) return host::kFailed;
        if (n > 0 && gmoraz(&id, ier)) return host::kFailed;
    }
    int pile_id = 0;
    if (variable_id("PILE_CUT", &pile_id, ier) || value_count(pile_id, &n, ier)) return host::kFailed;
    if (n > 0) {
        int pile = 0;
        if (integer_field(pile_id, 1, &pile, ier)) return host::kFailed;
        delete_all(pile);
        *ier = 0;
        // The variable is cleared along with the stack, so that the next a1svv1 makes a new one
        // instead of using a freed handle.
        if (gusend(&pile, ier) || gmoraz(&pile_id, ier)) return host::kFailed;
        const host::Name8 panel("PANEL14 ");
        const int hide = 0;
        if (hmkobv(panel.data(), &hide, ier, panel.size())) return host::kFailed;
    }
    return host::kOk;
}

// Tells on which side of the path's end the last indication lies, by building the path without it
// and comparing the vector between them with the reference. Side is 1 whenever the call fails.
int a1stv0(const int* list, const int* mode, int* side, int* ier) {
    (void)mode;
    *ier = 0;
    *side = 1;
    int saved = 0, count = 0;
    if (gmiptr(list, &saved, &count, ier)) return host::kFailed;
    int points = 0, flags = 0;
    auto failed = [&]() {
        delete_all(points);
        free_stack(&points);
        free_stack(&flags);
        int ignored = 0;
        // Reading the last indication moved the list, so its former item is made current again.
        gmoptr(list, &saved, &ignored);
        return host::kFailed;
    };
    P2 p, ref, c;
    int refernce = 0;
    if (a1sgv0(list, &count, p.data(), ier) || variable_id("REFERNCE", &refernce, ier) ||
        real_field(refernce, 1, &ref[0], ier) || real_field(refernce, 2, &ref[1], ier))
        return failed();
    const int exit = 1, axis = 0;
    if (a1sgv1(ref.data(), &exit, &points, &flags, ier)) return failed();
    int n = 0, last = 0;
    if (gicaxm(&kModel, &axis, ier) || stack_count(points, &n, ier) || stack_at(points, n, &last, ier) ||
        coordinates(last, &c, ier))
        return failed();
    // Only the end's coordinates were wanted, and they are copied, so the trial path leaves
    // nothing in the drawing.
    delete_all(points);
    free_stack(&points);
    free_stack(&flags);
    *ier = 0;
    const P2 d{p[0] - c[0], p[1] - c[1]};
    // A value of exactly 0 counts as side 2.
    double s = 0;
    ynvpvv(&kTwo, ref.data(), d.data(), &s);
    *side = s >= 0.0 ? 2 : 1;
    return host::kOk;
}

// Draws two crossing lines through the view's origin and records them in "DROITEPP", after
// removing an earlier pair unless mode is 3.
int a1svv2(const int* mode, int* ier) {
    *ier = 0;
    int lines = 0, count = 0;
    if (variable_id("DROITEPP", &lines, ier) || value_count(lines, &count, ier)) return host::kFailed;
    if (count > 0 && *mode != 3) {
        // Display elements: one already gone must not keep the others for ever.
        for (int field : {1, 2}) {
            int elem = 0;
            if (integer_field(lines, field, &elem, ier)) return host::kFailed;
            viewgen::erase_quietly(elem);
        }
        // Cleared before the drawing starts, so that a later failure does not leave the variable
        // naming erased lines.
        if (gmoraz(&lines, ier)) return host::kFailed;
    }
    // Mode 2 ends here, with the earlier lines gone and none drawn.
    if (*mode == 2) return host::kOk;
    if (viewgen::read_integer("VAR_VIEW", ier)) return host::kFailed;
    const int view = viewgen::a1sapi().integer, absolute = 0;
    viewgen::ViewDefinition d;
    if (gicaxm(&kModel, &absolute, ier) || viewgen::read_view(view, d, ier)) return host::kFailed;
    // A view without an axis element has its plane's origin.
    P2 origin{0, 0};
    if (d.axis != 0) {
        double data[6];
        // The last two of the six reals are the reference point, as in the direction line of an
        // auxiliary view.
        if (viewgen::read_reals(&kModel, &d.axis, 6, data, ier)) return host::kFailed;
        origin = {data[4], data[5]};
    }
    // The arc sine of 1 is a quarter turn in radians, so this is radians per degree.
    const double to_radians = std::asin(1.0) / 90.0;
    int made[2] = {0, 0};
    // Lines that "DROITEPP" will not name go again when the drawing fails.
    auto failed = [&]() {
        for (int e : made) viewgen::erase_quietly(e);
        return host::kFailed;
    };
    // The view's angle is taken off, and the second line stands square to the first: a view at 30
    // degrees gives 15 and 105. A negative result, such as -55 for a view at 100, is the same
    // direction to the sine and cosine.
    const double angles[2] = {std::fmod(45.0 - d.angle, 360.0), std::fmod(45.0 - d.angle + 90.0, 360.0)};
    for (int i = 0; i < 2; ++i) {
        const double a = angles[i] * to_radians;
        // One unit from the origin is enough, as this point only sets the direction of a line that
        // runs on past it.
        const P2 through{origin[0] + std::cos(a), origin[1] + std::sin(a)};
        const int runs_on = 0, line_type = 4, on = 1;
        if (gcdln(&kModel, origin.data(), &runs_on, through.data(), &runs_on, &made[i], ier) ||
            gictxt(&kModel, &made[i], &line_type, ier) || giihlt(&kModel, &made[i], &on, ier))
            return failed();
    }
    viewgen::DialogueAccess& acc = viewgen::a1sapi();
    acc.id = lines;
    acc.kind = host::dialogue::kInteger;
    for (int field : {1, 2}) {
        acc.position = field;
        acc.integer = made[field - 1];
        if (gmokey(&acc.id, &acc.position, &acc.kind, &acc.integer, &acc.real, &acc.text_len, acc.text, ier,
                   sizeof acc.text)) {
            // The first field may already be written when the second fails, so the row is cleared
            // before both lines are erased.
            int ignored = 0;
            gmoraz(&lines, &ignored);
            return failed();
        }
    }
    return host::kOk;
}

}  // extern "C"
