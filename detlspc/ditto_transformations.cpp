// MODIFY's frame on dittos, and ROTATE: a ditto turned about an axis given by a line, a point and
// a line, two lines or three lines, by a keyed or measured angle.
#include <cmath>
#include <vector>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "detlspc/transformations.h"
#include "host/capture/recorder.h"
#include "host/dmhost/model_saving.h"
#include "host/kernel/matrix_services.h"
#include "host/lists/lists.h"
#include "host/mmsession/session_roll.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"

namespace detlspc {

namespace {

// DITTO sets the same word, so a ditto just placed there is the one transformed here.
int current_ditto() { return word(tw::kCurrentDitto); }

// On failure it shows 30103 and returns false; the caller decides whether to ask for another
// ditto.
bool read_placement(Transformation& t) {
    int ier = 0;
    const int d = current_ditto();
    if (d3ttrd(&d, t.placement.data(), &ier) == 0) return true;
    numbered_message(0, 30103);
    return false;
}

// After 30101 or 30103: the change undone and the ditto asked for again (or read again).
void back_to_selection(Transformation& t) {
    refus();
    resvis();
    t.state = 1;
}

// Computed at each call, because a duplicate or its refusal changes the offset word. The offset is
// counted from 1.
const int* copy_table() {
    return static_cast<const int*>(host::table_anchor()) + word(tw::kCopyOffset) - 1;
}

// The placement of the pending copy, as COPY keeps it.
void keep_copy_placement(const Matrix& placement) {
    // The work area is addressed in bytes, eight for each real: the second value goes 8 bytes
    // after the first.
    for (std::size_t k = 0; k < placement.size(); ++k)
        host::detail_space::set_travai_real(tw::kCopyTransformation + 8 * k, placement[k]);
}

// The copy table a DUPLICAT of a copy replaced, taken back when the duplicate is refused and
// freed when it is accepted.
struct PreviousCopy {
    // Handle 0 means that no table is kept. Only one is held at a time, which is enough because
    // only the last duplicate can still be refused.
    int handle = 0, offset = 0;
};
PreviousCopy& previous_copy() {
    static PreviousCopy p;
    return p;
}

void free_previous_copy() {
    PreviousCopy& p = previous_copy();
    int ier = 0;
    // The reset that follows keeps a second call from freeing the same table again.
    if (p.handle) detes(&p.handle, &ier);
    p = PreviousCopy{};
}

// A duplicate of the pending copy refused: the copy before it is current again.
void take_back_previous_copy() {
    PreviousCopy& p = previous_copy();
    // Without a kept table there was no duplicate, and the current copy stays current.
    if (!p.handle) return;
    int ier = 0, handle = word(tw::kCopyTable);
    // The refused duplicate's own table is freed before the words are set back to the earlier one.
    if (handle) detes(&handle, &ier);
    set_word(tw::kCopyTable, p.handle);
    set_word(tw::kCopyOffset, p.offset);
    p = PreviousCopy{};
}

// DUPLICAT of the pending copy: a new copy of its detail placed where the matrix takes the
// current one; it becomes the current copy. False, after the message, when nothing was made.
bool duplicate_copy(const Matrix& moved, int copy_word) {
    static const int hidden = 0, plain = 0, standard = 255;
    // Must come before the words change, since copy_table() still gives the copy being duplicated.
    d3tvco(&hidden, &plain, copy_table(), &copy_word);
    // A table still kept belongs to an earlier duplicate that is now accepted, and its place is
    // needed below.
    free_previous_copy();
    const int detail = word(tw::kCopiedDetail);
    // Set to 36 beforehand so that there is a message to show if d3tcrc fails without giving a
    // number.
    int ier = 36, offset = 0, handle = 0;
    if (d3tcrc(&detail, &standard, static_cast<const int*>(host::table_anchor()), &offset, &handle, &ier)) {
        host_message(ier);
        return false;
    }
    // The current table is saved before its words are overwritten. From then on copy_table() gives
    // the duplicate.
    previous_copy() = {word(tw::kCopyTable), word(tw::kCopyOffset)};
    set_word(tw::kCopyTable, handle);
    set_word(tw::kCopyOffset, offset);
    // The new copy is built from the detail itself, so it needs the whole placement and not just
    // the last transformation, which is what REPLACE applies.
    if (d3trco(copy_table(), &copy_word, moved.data(), &ier)) {
        const int error = ier;
        resvis();
        refus();
        take_back_previous_copy();
        host_message(error);
        return false;
    }
    msgid();
    return true;
}

// The matrix applied to the pending copy's elements (REPLACE), or to a duplicate of them
// (DUPLICAT). False, after the message, when the copy stays as it was.
bool apply_to_copy(Transformation& t) {
    int ier = 0;
    static const int eight = 8, twelve = 12;
    kictr(t.matrix.data());
    Matrix moved{};
    // The new placement is computed before anything changes, so a failure here leaves the copy
    // untouched.
    if (traels(&eight, t.matrix.data(), &twelve, t.placement.data(), moved.data(), &ier)) {
        host_message(ier);
        return false;
    }
    const int copy_word = word(tw::kCopyWord);
    if (!t.replace) {
        if (!duplicate_copy(moved, copy_word)) return false;
        static const int shown = 1, mode = 1;
        d3tvco(&shown, &mode, copy_table(), &copy_word);
        t.placement = moved;
        return true;
    }
    // Paired with the rollin of the failure path below.
    rolout(&ier);
    visrol();
    if (d3trco(copy_table(), &copy_word, t.matrix.data(), &ier)) {
        // Kept aside because rollin writes into ier before the message is shown.
        const int error = ier;
        visuin();
        detrvp();
        rollin(&ier);
        resvis();
        refus();
        host_message(error);
        // The copy is still flagged as pending, so state 1 makes take_ditto show it and read its
        // placement again.
        t.state = 1;
        return false;
    }
    visnet();
    static const int shown = 1, mode = 2;
    d3tvco(&shown, &mode, copy_table(), &copy_word);
    // Kept in step with the elements, because the next transformation is combined with it.
    t.placement = moved;
    return true;
}

}  // namespace

// k is counted from 1: tolerance 3 is read two places after the first. Without a model the result
// is 1.
double tolerance(int k) {
    int ier = 0;
    const host::model::Model* m = host::model::current_model(&ier);
    return m ? m->gr(host::model::ges::kTolerances + std::size_t(k) - 1) : 1.0;
}

void wrong_answer() {
    // Message 27 answers a picked or named element of the wrong kind, 256 other keyed input.
    const bool named = interaction(ci::kClass) == cls::kPick || interaction(ci::kKeyedType) == 1;
    host_message(named ? 27 : 256);
}

// Takes only keyed answers of type 2. When it returns false, the value is left as it was.
bool keyed_number(double* value, bool exactly_one) {
    if (interaction(ci::kClass) != cls::kKeyed || interaction(ci::kKeyedType) != 2) return false;
    const int n = interaction(ci::kKeyedCount);
    if (exactly_one ? n != 1 : n > 1 || n < 1) return false;
    *value = host::detail_space::comint_real(ci::kKeyedValues);
    return true;
}

// Sets the state each transformation starts from: REPLACE, nothing to refuse, and a ditto still to
// be taken. The placement is not set here; take_ditto reads it.
void enter_transformation(Transformation& t) {
    t.matrix = kIdentity;
    t.refusable = t.accept_pending = false;
    t.replace = true;
    set_word(tw::kSub2, 1);
    // A symmetry keeps its own item in kSub2, so REPLACE or DUPLICAT is held in kSub3.
    if (t.symmetry) set_word(tw::kSub3, 1);
    t.new_ditto = 0;
    t.state = 1;
}

// Repeats the prompt until there is a usable answer and returns its class. The key is the
// command's prefix and the given part: "MODIFYRO." with "SELPT" gives "MODIFYRO.SELPT". The keyed
// form reads through selcle instead of selcla.
int ask(const Transformation& t, std::string_view key, std::string_view text, std::initializer_list<int> classes,
        bool keyed) {
    for (;;) {
        accepted_classes(classes);
        prompt3(std::string(t.prefix) + std::string(key), text);
        oper();
        if (keyed ? selcle() : selcla()) continue;
        if (interaction(ci::kKind) == 2) {
            host_message(306);
            continue;
        }
        return interaction(ci::kClass);
    }
}

int ask_main(const Transformation& t, std::string_view key, std::string_view text) {
    // Tells a later take_ditto that a ditto is already in hand, so that changing to another
    // transformation does not ask for it again.
    set_flag(tw::kTransformation, true);
    // NO is offered only while the last transformation can still be undone.
    if (t.refusable)
        return ask(t, key, text, {cls::kPick, cls::kOtherPick, cls::kKeyed, cls::kYes, cls::kNo, cls::kMenu, cls::kExit});
    return ask(t, key, text, {cls::kPick, cls::kOtherPick, cls::kKeyed, cls::kYes, cls::kMenu, cls::kExit});
}

// Tries three sources in order: the copy left pending, the ditto already in hand, then a
// selection. A source that fails clears its flags and falls through to the next. On success the
// placement is read and the state is 2.
Outcome take_ditto(Transformation& t) {
    if (flag(tw::kPendingCopy)) {
        // The copy left pending by COPY: shown and its placement read.
        static const int shown = 1, plain = 0;
        const int copy_word = word(tw::kCopyWord);
        d3tvco(&shown, &plain, copy_table(), &copy_word);
        int ier = 0;
        if (d3ttrc(t.placement.data(), &ier) == 0) {
            t.state = 2;
            return Outcome::kGoOn;
        }
        numbered_message(0, 30103);
        set_flag(tw::kPendingCopy, false);
        set_flag(tw::kTransformation, false);
    }
    if (flag(tw::kTransformation) || flag(tw::kPendingDitto)) {
        // The ditto already taken is read again.
        const int d = current_ditto();
        const int code = kDataBlock;
        int index = 0, size = 0;
        // The word may name an element that no longer serves as a ditto, so its data block is
        // looked up before its placement is read.
        if (adres1(&d, &code, &index, &size) != 1) {
            set_flag(tw::kPendingDitto, false);
            set_flag(tw::kTransformation, false);
            numbered_message(0, 30101);
        } else {
            set_flag(tw::kPendingDitto, true);
            if (read_placement(t)) {
                mbusel(&d);
                t.state = 2;
                return Outcome::kGoOn;
            }
            set_flag(tw::kPendingDitto, false);
            set_flag(tw::kTransformation, false);
        }
    }
    for (;;) {
        const int c = ask(t, "SELDITTO", "SEL DITTO ;", {cls::kPick, cls::kKeyed, cls::kMenu, cls::kExit});
        if (c == cls::kMenu) {
            const Outcome o = on_menu(t);
            if (o != Outcome::kGoOn) return o;
            if (t.state != 1) return Outcome::kGoOn;
            continue;
        }
        // A keyed answer must be of type 1, the type wrong_answer also treats as naming an
        // element.
        if (c == cls::kKeyed && interaction(ci::kKeyedType) != 1) continue;
        if (c != cls::kPick && c != cls::kKeyed) continue;
        int is_ditto = 0;
        decdit(&is_ditto);
        if (!is_ditto) {
            wrong_answer();
            continue;
        }
        const int d = interaction(ci::kPicked);
        set_word(tw::kCurrentDitto, d);
        // Only REPLACE changes the picked ditto itself, so only then are modpos and dpimov asked.
        // DUPLICAT leaves it in place.
        if (t.replace) {
            int code = 0;
            const host::Name8 op(t.operation);
            if (modpos(&d, op.data(), &code, op.size())) {
                host_message(code);
                resvis();
                continue;
            }
            if (dpimov(&d)) continue;
        }
        set_flag(tw::kPendingDitto, true);
        set_flag(tw::kPendingCopy, false);
        if (!read_placement(t)) {
            refus();
            resvis();
            continue;
        }
        mbusel(&d);
        t.state = 2;
        return Outcome::kGoOn;
    }
}

// To be called before the answer is interpreted: any answer but NO accepts the last
// transformation, even a pick that only starts the next one.
void accept_if_pending(Transformation& t, int c) {
    if (c == cls::kNo || !t.accept_pending) return;
    akkept();
    if (flag(tw::kPendingCopy)) {
        // Saved at acceptance, so the stored placement of the copy does not include a
        // transformation that may still be refused.
        keep_copy_placement(t.placement);
        free_previous_copy();
        t.refusable = t.accept_pending = false;
        return;
    }
    // An accepted duplicate becomes the current ditto, so duplicates follow one another: turning
    // by 30 degrees three times about the same axis gives dittos at 30, 60 and 90 degrees from the
    // first.
    if (!t.replace && t.new_ditto) set_word(tw::kCurrentDitto, t.new_ditto);
    const int d = current_ditto();
    mbusel(&d);
    read_placement(t);
    t.refusable = t.accept_pending = false;
}

void end_with_ditto(Transformation& t) {
    // With all three flags off, take_ditto asks for a new selection instead of reading the same
    // ditto again.
    set_flag(tw::kTransformation, false);
    set_flag(tw::kPendingDitto, false);
    set_flag(tw::kPendingCopy, false);
    resvis();
    t.state = 1;
}

// Expects t.matrix to be ready. On success the result is shown and left both refusable and waiting
// for acceptance. On failure of a ditto the change is undone and the state goes back to 1.
void apply(Transformation& t) {
    int ier = 0;
    const int d = current_ditto();
    if (flag(tw::kPendingCopy)) {
        // A failure has already been reported and has set the state it needs, so nothing is added
        // here.
        if (apply_to_copy(t)) {
            t.refusable = t.accept_pending = true;
            t.state = 2;
        }
        return;
    }
    if (!t.replace) {
        mbures(&d);
        int made = 0;
        if (d3ttdd(&d, t.matrix.data(), &made, &ier)) {
            numbered_message(0, 30101);
            back_to_selection(t);
            return;
        }
        // Kept apart from kCurrentDitto until it is accepted; a refusal can then go on with the
        // original, which is still the current one.
        t.new_ditto = made;
        visele(&made, &ier);
        mbusel(&made);
        // The placement now describes the duplicate, the ditto the next step starts from if this
        // one is accepted.
        if (d3ttrd(&made, t.placement.data(), &ier)) numbered_message(0, 30103);
        msgid();
    } else {
        if (d3ttdr(&d, t.matrix.data(), &ier)) {
            numbered_message(0, 30101);
            back_to_selection(t);
            return;
        }
        // A rotation calls recdim with the ditto alone, the other transformations pass their
        // matrix to recdi3. The comparison includes the two trailing blanks, so the name must be
        // given exactly as in d3trot.
        if (t.name == "D3TROT  ") {
            recdim(&d);
        } else {
            static const int twelve = 12;
            recdi3(&d, &twelve, t.matrix.data());
        }
        visreg();
        mbusel(&d);
        read_placement(t);
    }
    t.refusable = t.accept_pending = true;
    t.state = 2;
}

void refuse_last(Transformation& t) {
    if (flag(tw::kPendingCopy)) {
        // The host's refusal brings the copy back exactly where the last acceptance left it.
        int ier = 0;
        refus();
        // Has an effect only after DUPLICAT, because REPLACE leaves no earlier table behind.
        take_back_previous_copy();
        // The placement in memory still includes the refused transformation, so it is read again.
        if (d3ttrc(t.placement.data(), &ier)) numbered_message(0, 30103);
        t.refusable = t.accept_pending = false;
        t.state = 2;
        return;
    }
    refus();
    const int d = current_ditto();
    // Only REPLACE had altered this ditto; after DUPLICAT it was never changed.
    if (t.replace) recdim(&d);
    mbusel(&d);
    read_placement(t);
    if (!t.replace) msgid();
    t.new_ditto = 0;
    t.refusable = t.accept_pending = false;
    t.state = 2;
}

Outcome on_menu(Transformation& t) {
    // Must come first: it gives the menu that decides between staying in the command and leaving
    // it. kLeave0 is for another item of the transformation menu, kLeave1 for a pick elsewhere.
    const int menu = read_menu_pick();
    const int item = interaction(ci::kItem);
    switch (menu) {
        case 2: case 3: case 4: case 7: case 8: case 9: return Outcome::kGoOn;
        case 15:
            // Menu 15 belongs to symmetries. For another transformation it is treated as an
            // unrelated menu and ends the command.
            if (!t.symmetry) break;
            // No ditto has been taken yet, so items 2 to 4 have nothing to act on and only give a
            // message.
            if (t.state == 1) {
                if (item >= 2 && item <= 4) numbered_message(0, 30115);
                return Outcome::kGoOn;
            }
            set_word(tw::kSub2, item);
            if (item >= 2 && item <= 4) t.flip = item;
            return Outcome::kGoOn;
        case 5:
            // A transformation that can still be refused is accepted before t.replace changes,
            // because refuse_last and accept_if_pending rely on t.replace to know what was done.
            if (t.refusable && t.state == 2) akkept();
            if (t.refusable && t.state == 2 && flag(tw::kPendingCopy)) {
                keep_copy_placement(t.placement);
                free_previous_copy();
            }
            if (t.refusable && t.state == 2 && !t.replace && t.new_ditto) set_word(tw::kCurrentDitto, t.new_ditto);
            t.refusable = t.accept_pending = false;
            set_word(t.symmetry ? tw::kSub3 : tw::kSub2, item);
            highlight(5, item);
            // Item 2 is DUPLICAT; any other item counts as REPLACE.
            t.replace = item != 2;
            return Outcome::kGoOn;
        case 6:
            set_word(tw::kSub1, item);
            return Outcome::kLeave0;
        default:
            break;
    }
    // The item is stored for whoever handles the main menu after the command returns.
    set_word(tw::kMainItem, item);
    return Outcome::kLeave1;
}

int leave(Transformation& t, Outcome o) {
    resvis();
    // Leaving accepts what was still pending. The lines below then do the same bookkeeping as
    // accept_if_pending, for a copy or for a duplicate.
    akkept();
    if (flag(tw::kPendingCopy) && t.accept_pending) keep_copy_placement(t.placement);
    free_previous_copy();
    // The duplicate becomes current, so the next command goes on from it. After a refusal
    // new_ditto is 0 and the original stays current.
    if (!t.replace && t.accept_pending && t.new_ditto) set_word(tw::kCurrentDitto, t.new_ditto);
    return o == Outcome::kLeave0 ? 0 : 1;
}

// The comma makes the call run before its answer is tested. The six values are a direction
// followed by a point, the order in which d3trot builds its axes.
bool line_or_vector(std::array<double, 6>& line) {
    int answer = 0;
    if (decvec(&answer, line.data()), answer == 1) return true;
    return decln(&answer, line.data()), answer == 1;
}

}  // namespace detlspc

using namespace detlspc;

namespace {

using Line = std::array<double, 6>;

// The axis and angle of a rotation, built and applied.
void rotate(Transformation& t, const Line& axis, double degrees) {
    const double radians = degrees * kDegree;
    // On failure the state does not change, so the same question is asked again.
    if (matrot(axis.data(), &radians, t.matrix.data())) {
        host_message(256);
        return;
    }
    apply(t);
}


}  // namespace

extern "C" {

// Runs as a state machine: 1 takes the ditto, 2 the first element, 3 a line or plane after a
// point, 4 a point after a plane, 5 the angle, 6 a second line or an angle after a first line, 7 a
// third line. NO goes back one question, and an outcome other than kGoOn ends the command through
// leave.
int d3trot() {
    Transformation t{"D3TROT  ", "MODIFYRO.", "ISOMETRI"};
    enter_transformation(t);
    std::array<double, 3> point{};
    Line axis{}, second{};
    // It is 0 when the line was keyed, as there is then no element to intersect.
    int first_line = 0;  // the element of a picked first line
    std::array<double, 9> plane{};
    bool from_plane = false;  // the axis of state 5 came from a plane (state 4), not a point
    // The axis normal to the plane through the point: state 5, or false for a degenerate plane.
    const auto normal_through = [&](const std::array<double, 3>& p) {
        double n[3];
        if (eqcarp(plane.data(), n)) return false;
        axis = {n[0], n[1], n[2], p[0], p[1], p[2]};
        t.state = 5;
        return true;
    };
    for (;;) {
        Outcome o = Outcome::kGoOn;
        int c = 0;
        switch (t.state) {
            case 1:
                o = take_ditto(t);
                break;
            case 2:
                c = ask_main(t, "SLPLPEND", "SEL PT/LN/PLN // YES:END;");
                // Accepts the previous rotation before this answer can start a new one.
                accept_if_pending(t, c);
                if (c == cls::kPick || c == cls::kOtherPick || c == cls::kKeyed) {
                    int answer = 0;
                    // The answer is tried as a point, then as a line or vector, then as a plane;
                    // the first that fits decides the next state.
                    if (decpt(&answer, point.data()), answer == 1) {
                        from_plane = false;
                        t.state = 3;
                    } else if (line_or_vector(axis)) {
                        first_line = c == cls::kKeyed ? 0 : interaction(ci::kPicked);
                        t.state = 6;
                    } else if (decpl(&answer, plane.data()), answer == 1) {
                        from_plane = true;
                        t.state = 4;
                    } else {
                        wrong_answer();
                    }
                } else if (c == cls::kYes) {
                    end_with_ditto(t);
                } else if (c == cls::kNo) {
                    refuse_last(t);
                } else if (c == cls::kMenu) {
                    o = on_menu(t);
                }
                break;
            case 3:
                c = ask(t, "SELLNPLN", "SEL LN/PLN;", {1, 2, 3, 5, 6, 8});
                if (c == cls::kNo) t.state = 2;
                else if (c == cls::kMenu) o = on_menu(t);
                else if (Line l{}; line_or_vector(l)) {
                    // Only the line's direction is used, and the axis passes through the point
                    // given before: direction (0,0,1) with point (5,0,0) gives a vertical axis at
                    // x = 5, wherever the line itself lies.
                    axis = {l[0], l[1], l[2], point[0], point[1], point[2]};
                    t.state = 5;
                } else if (int answer = 0; decpl(&answer, plane.data()), answer == 1) {
                    if (!normal_through(point)) host_message(256);
                } else wrong_answer();
                break;
            case 4: {
                c = ask(t, "SELPT", "SEL PT;", {1, 3, 5, 6, 8});
                int answer = 0;
                if (c == cls::kNo) t.state = 2;
                else if (c == cls::kMenu) o = on_menu(t);
                else if (decpt(&answer, point.data()), answer == 1) {
                    if (!normal_through(point)) host_message(256);
                } else wrong_answer();
                break;
            }
            case 5: {
                c = ask(t, "KEYANGLE", "KEY ANGLE;", {3, 5, 6, 8}, true);
                double angle = 0;
                if (c == cls::kNo) {
                    t.refusable = false;
                    // Goes back to the question that completed the axis: the point if a plane came
                    // first, otherwise the line or plane.
                    t.state = from_plane ? 4 : 3;
                } else if (c == cls::kMenu) {
                    o = on_menu(t);
                } else if (keyed_number(&angle, false)) {
                    rotate(t, axis, angle);
                } else {
                    host_message(256);
                }
                break;
            }
            case 6: {
                c = ask(t, "SLLNKEAN", "SEL LN // KEY ANGLE;", {1, 2, 3, 5, 6, 8});
                double angle = 0;
                Line l{};
                if (c == cls::kNo) {
                    t.refusable = false;
                    t.state = 2;
                } else if (c == cls::kMenu) {
                    o = on_menu(t);
                } else if (c == cls::kKeyed && interaction(ci::kKeyedType) != 1 && interaction(ci::kKeyedType) != 3 &&
                           interaction(ci::kKeyedCount) != 3) {
                    if (keyed_number(&angle, true)) rotate(t, axis, angle);
                    else host_message(256);
                } else if (line_or_vector(l)) {
                    second = l;
                    // Two picked lines that meet: the turn that brings the first onto the second.
                    const int second_line = interaction(ci::kPicked);
                    int status = 0;
                    std::array<double, 3> meet{};
                    // Needs two elements. After a keyed first line the status stays 0, and the
                    // angle is then taken from a third line.
                    if (first_line) xlnln(&first_line, &second_line, &status, meet.data());
                    if (status == 3) {
                        // The axis is normal to both lines through their meeting point.
                        const double* d1 = axis.data();
                        double d2[3] = {second[0], second[1], second[2]};
                        // The cross product, so the sign of the angle is relative to this normal:
                        // (1,0,0) and (0,1,0) give (0,0,1) and a turn of +90 degrees.
                        const double n[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
                                             d1[0] * d2[1] - d1[1] * d2[0]};
                        double dot = 0, degrees = 0;
                        if (prosca(d1, d2, &dot)) {
                            host_message(256);
                        } else {
                            // A line has no sense, so the smaller turn is taken. For (1,0,0) and
                            // (-1,1,0) the product is negative; the second is reversed to
                            // (1,-1,0), the angle is 45 and the turn is -45. The normal was
                            // computed before the reversal, which is why the sign changes.
                            if (dot < 0)
                                for (double& v : d2) v = -v;
                            if (anang1(d1, d2, &degrees)) host_message(256);
                            else rotate(t, {n[0], n[1], n[2], meet[0], meet[1], meet[2]}, dot < 0 ? -degrees : degrees);
                        }
                    } else {
                        // The first line remains the axis, and the angle will be the one between
                        // the second line and a third.
                        t.state = 7;
                    }
                } else {
                    wrong_answer();
                }
                break;
            }
            case 7: {
                c = ask(t, "SELLN", "SEL LN;", {1, 2, 3, 5, 6, 8});
                Line third{};
                if (c == cls::kNo) t.state = 6;
                else if (c == cls::kMenu) o = on_menu(t);
                else if (line_or_vector(third)) {
                    double degrees = 0;
                    // With a second line along (1,0,0) and a third along (0,1,0), the ditto turns
                    // 90 degrees about the first line.
                    if (anang1(second.data(), third.data(), &degrees)) host_message(256);
                    else rotate(t, axis, degrees);
                } else wrong_answer();
                break;
            }
            default:
                t.state = 2;
        }
        // Checked once after every state, so that each way out accepts what is pending and gives
        // the caller its 0 or 1.
        if (o != Outcome::kGoOn) return leave(t, o);
    }
}

}  // extern "C"
