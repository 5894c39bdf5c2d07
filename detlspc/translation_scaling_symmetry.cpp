// TRANSLAT, SCALE and SYMMETRY of dittos, on MODIFY's frame.
#include <cmath>
#include <utility>

#include "detlspc/detlspc.h"
#include "detlspc/internal.h"
#include "detlspc/transformations.h"
#include "host/kernel/matrix_services.h"
#include "host/mmsession/objects.h"
#include "host/model/axis_systems.h"
#include "host/model/internal.h"
#include "host/model/skins.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"

using namespace detlspc;

// Lays out a placement as three axis vectors in values 0 to 8 and the origin in 9 to 11. A uniform
// scale s multiplies the determinant by s cubed, so axes of length 2 give 8 and the cube root
// gives 2. The absolute value makes a mirrored placement report a positive scale. Unequal axes
// give only a mean: lengths 1, 1 and 8 also yield 2.
double detlspc::placement_scale(const double* a) {
    const double det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                       a[2] * (a[3] * a[7] - a[4] * a[6]);
    return std::cbrt(std::fabs(det));
}

namespace {

using Line = std::array<double, 6>;

// The scaling by a factor about the origin of the current placement, as the matrix to apply.
void scaling_about_origin(Transformation& t, double factor) {
    // Indices 0, 4 and 8 are the diagonal, the only multiples of 4 below 9.
    for (std::size_t k = 0; k < 9; ++k) t.matrix[k] = k % 4 == 0 ? factor : 0.0;
    // This translation keeps the ditto's origin fixed: with factor 2 and an origin at x = 10 it is
    // -10, and 2 * 10 - 10 gives 10 again. t.placement must therefore be that of the ditto about
    // to be scaled.
    for (std::size_t k = 0; k < 3; ++k) t.matrix[9 + k] = -(factor - 1.0) * t.placement[9 + k];
}

// A keyed vector taken in the axes of the current axis element, when one is current.
void in_current_axes(double* v) {
    int ier = 0;
    const host::model::Model* m = host::model::current_model(&ier);
    const int n = host::model::current(), zero = 0;
    int axis = 0;
    // With no model, no current axis element or a block under 12 values, v is left as keyed, that
    // is in model axes. The caller is not told which case applied.
    if (!m || gircsa(&n, &axis, &ier) || axis == 0) return;
    const host::model::Word* r = host::model::record(*m, axis);
    if (!r || host::model::block(r).size() < 12) return;
    double a[12];
    for (std::size_t k = 0; k < 12; ++k) a[k] = host::model::get_real(host::model::block(r)[k]);
    double moved[3];
    fmat6(a, v, moved);
    // fmat6 treats v as a point and so adds the axis origin. Taking it off again leaves only the
    // change of direction, as a displacement has no position.
    for (int k = 0; k < 3; ++k) v[k] = moved[k] - a[9 + k];
    (void)zero;
}

// A ditto may be scaled when no chain of kind 124 hangs on it and its detail holds no element
// of type 18.
bool scalable(int ditto) {
    // A service that fails counts as "not scalable", so a ditto that cannot be examined is turned
    // down rather than scaled.
    static const int chain = 124, type = 18;
    int next = 0, ier = 0, detail = 0;
    if (recchn(&ditto, &chain, &next, &ier) || next != 0) return false;
    if (lecdpa(&ditto, &detail, &ier)) return false;
    return dtrcel(&detail, &type) == 0;
}

}  // namespace

extern "C" {

// Runs as a loop over t.state: 1 takes the ditto, 2 asks for the displacement, 3 asks for a length
// along the line kept in direction. A vector or a point is applied straight from state 2. The loop
// ends only when an outcome other than kGoOn reaches leave.
int d3ttra() {
    Transformation t{"D3TTRA  ", "MODIFYTR.", "TRANSLAT"};
    enter_transformation(t);
    Line direction{};
    const double length_factor = 1.0;  // keyed lengths are in model units here
    for (;;) {
        Outcome o = Outcome::kGoOn;
        if (t.state == 1) {
            o = take_ditto(t);
        } else if (t.state == 2) {
            const int c = ask_main(t, "KEYSLEND", "KEY DX,DY,DZ //SEL PT/LN // YES:END;");
            accept_if_pending(t, c);
            int answer = 0;
            std::array<double, 3> p{};
            if (c == cls::kPick || c == cls::kOtherPick || c == cls::kKeyed) {
                // Each decoder is called first and its answer tested after the comma, so the order
                // of the tests decides how an answer is read: line, then vector, then point. A
                // line moves nothing yet, it only opens the length step.
                if (decln(&answer, direction.data()), answer == 1) {
                    t.state = 3;
                } else if (decvec(&answer, direction.data()), answer == 1) {
                    double v[3] = {direction[0] * length_factor, direction[1] * length_factor,
                                   direction[2] * length_factor};
                    const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                    // The length is checked before the change of axes. The lower bound turns down
                    // a null or negligible displacement, the upper one a displacement beyond the
                    // model's range.
                    if (norm > tolerance(3) || norm < tolerance(2)) {
                        host_message(256);
                        msgnet();
                    } else {
                        in_current_axes(v);
                        t.matrix = kIdentity;
                        for (int k = 0; k < 3; ++k) t.matrix[9 + std::size_t(k)] = v[k];
                        apply(t);
                    }
                } else if (decpt(&answer, p.data()), answer == 1) {
                    t.matrix = kIdentity;
                    bool far = false;
                    for (int k = 0; k < 3; ++k) {
                        // The ditto's origin is brought onto the point, so the translation is the
                        // difference: origin x = 10 and point x = 25 give 15. It relies on
                        // t.placement being up to date after the previous application.
                        t.matrix[9 + std::size_t(k)] = p[std::size_t(k)] - t.placement[9 + std::size_t(k)];
                        far = far || t.matrix[9 + std::size_t(k)] > tolerance(3);
                    }
                    if (far) {
                        msgnet();
                        numbered_message(0, 30100);
                    } else {
                        apply(t);
                    }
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
        } else {
            const int c = ask(t, "KEYLENGT", "KEY LENGTH;", {3, 5, 6, 8}, true);
            double length = 0;
            if (c == cls::kNo) {
                t.refusable = t.accept_pending = false;
                t.state = 2;
            } else if (c == cls::kMenu) {
                // The state stays 3 after a length is applied, so further lengths can be keyed
                // along the same direction until NO goes back to the main step or a menu pick
                // leaves.
                o = on_menu(t);
            } else if (keyed_number(&length, false)) {
                length *= length_factor;
                t.matrix = kIdentity;
                for (std::size_t k = 0; k < 3; ++k) t.matrix[9 + k] = direction[k] * length;
                apply(t);
            } else {
                host_message(256);
            }
        }
        if (o != Outcome::kGoOn) return leave(t, o);
    }
}

// Keyed values are absolute scales, while the services want a ratio, so scale must follow the
// current ditto: it is recomputed after each acceptance, refusal and application. A pending copy
// goes through the shared apply and refuse_last; an ordinary ditto is scaled by d3tsdr or d3tsdd
// and its refusal is done here.
int d3tsca() {
    Transformation t{"D3TSCA  ", "MODIFYSC.", "SIMILITU"};
    enter_transformation(t);
    // The two limits are reciprocals: tolerances of 0.01 and 1000, for example, would allow scales
    // from 0.00001 to 100000.
    const double largest = tolerance(3) / tolerance(2), smallest = tolerance(2) / tolerance(3);
    double scale = 1.0;
    int source = 0;  // the ditto the last DUPLICAT was made from
    for (;;) {
        Outcome o = Outcome::kGoOn;
        if (t.state == 1) {
            o = take_ditto(t);
            // A pending copy skips this test because state 2 checks it by its detail instead, on
            // every pass.
            if (o == Outcome::kGoOn && t.state == 2 && !flag(tw::kPendingCopy) && !scalable(word(tw::kCurrentDitto))) {
                numbered_message(0, 30101);
                refus();
                resvis();
                set_flag(tw::kPendingDitto, false);
                set_flag(tw::kTransformation, false);
                t.state = 1;
                continue;
            }
            scale = placement_scale(t.placement.data());
        } else {
            const bool copy = flag(tw::kPendingCopy);
            if (copy) {
                // The pending copy must be one the host lets be scaled.
                const int detail = word(tw::kCopiedDetail);
                int status = 0, ier = 90;
                if (pipvdt(&detail, &status, &ier)) {
                    host_message(ier);
                    resvis();
                    t.state = 1;
                    continue;
                }
                if (status != 2) {
                    set_flag(tw::kPendingCopy, false);
                    set_flag(tw::kTransformation, false);
                    numbered_message(0, 30102);
                    refus();
                    resvis();
                    t.state = 1;
                    continue;
                }
            }
            static const int zero = 0, one = 1, none = 0, sixteen = 16;
            const int message = copy ? 30110 : 30111;
            // Sent again on each pass because it carries the current scale; every continue below
            // that stays in state 2 comes back through here.
            nlserf(kMember.data(), &zero, &message, &none, nullptr, &one, &scale, &none, &sixteen, "",
                   kMember.size(), 0);
            const host::Fixed<32> key2("MODIFYSC.SELSMSCL");
            const host::Fixed<80> text2("SEL DITTO WITH SAME NEW SCALE;");
            nlsl2(kMember.data(), key2.data(), text2.data(), text2.data(), kMember.size(), key2.size(), text2.size(),
                  text2.size());
            const char* key = copy ? "KESCCEND" : "KESCDEND";
            const char* text = copy ? "KEY NEW COPY SCALE // YES:END;" : "KEY NEW DITTO SCALE // YES:END;";
            // NO is among the accepted classes only while a scaling awaits acceptance, so the
            // refusal branches below have something to undo.
            const int c = t.accept_pending ? ask(t, key, text, {1, 3, 4, 5, 6, 8}) : ask(t, key, text, {1, 3, 4, 6, 8});
            if (c != cls::kNo && t.accept_pending) {
                accept_if_pending(t, c);
                // Must come before the factor is worked out, since the factor divides by this
                // scale.
                scale = placement_scale(t.placement.data());
            }
            double factor = 0, value = 0;
            if (c == cls::kKeyed && interaction(ci::kKeyedType) == 2) {
                if (!keyed_number(&value, false)) continue;
                // Written as a negated range so that a NaN is turned down along with values
                // outside the limits.
                if (!(value >= smallest && value <= largest)) {
                    host_message(256);
                    continue;
                }
                // With a current scale of 2, keying 3 gives the factor 1.5.
                factor = value / scale;
            } else if (c == cls::kPick || (c == cls::kKeyed && interaction(ci::kKeyedType) == 1)) {
                int is_ditto = 0, ier = 0;
                decdit(&is_ditto);
                std::array<double, 12> other{};
                const int picked = interaction(ci::kPicked);
                if (!is_ditto || d3ttrd(&picked, other.data(), &ier)) {
                    host_message(27);
                    continue;
                }
                // The picked ditto serves only as a model for the scale: if it has 6 and the
                // current one 2, the factor is 3. Its position and orientation play no part.
                factor = placement_scale(other.data()) / scale;
            } else if (c == cls::kYes) {
                end_with_ditto(t);
                continue;
            } else if (c == cls::kNo && flag(tw::kPendingCopy)) {
                refuse_last(t);
                scale = placement_scale(t.placement.data());
                continue;
            } else if (c == cls::kNo) {
                refus();
                // After a DUPLICAT the current ditto is the duplicate being refused, so the one it
                // was made from must become current again before the placement is read.
                if (!t.replace && source) set_word(tw::kCurrentDitto, source);
                const int d = word(tw::kCurrentDitto);
                mbusel(&d);
                int ier = 0;
                if (d3ttrd(&d, t.placement.data(), &ier)) numbered_message(0, 30103);
                if (!t.replace) msgid();
                t.refusable = t.accept_pending = false;
                t.new_ditto = 0;
                scale = placement_scale(t.placement.data());
                continue;
            } else if (c == cls::kMenu) {
                o = on_menu(t);
                if (o == Outcome::kGoOn) continue;
                return leave(t, o);
            } else {
                continue;
            }
            // Asking for the scale the ditto already has changes nothing, and in DUPLICAT mode
            // makes no duplicate.
            if (factor == 1.0) continue;
            if (flag(tw::kPendingCopy)) {
                // The copy COPY left pending, scaled about its origin.
                scaling_about_origin(t, factor);
                apply(t);
                scale = placement_scale(t.placement.data());
                continue;
            }
            int ier = 0;
            const int d = word(tw::kCurrentDitto);
            if (t.replace) {
                // A nonzero return means the scaling was turned down: the step is refused, the
                // ditto let go and a new pick asked for in state 1.
                if (d3tsdr(&d, &factor, &ier)) {
                    numbered_message(0, 30101);
                    refus();
                    resvis();
                    set_flag(tw::kPendingDitto, false);
                    set_flag(tw::kTransformation, false);
                    t.state = 1;
                    continue;
                }
                static const int twelve = 12;
                // d3tsdr takes just the factor, so the matrix is built afterwards for recdi3, from
                // the placement read before the scaling.
                scaling_about_origin(t, factor);
                recdi3(&d, &twelve, t.matrix.data());
                visreg();
                mbusel(&d);
            } else {
                mbures(&d);
                int made = 0;
                if (d3tsdd(&d, &factor, &made, &ier)) {
                    numbered_message(0, 30101);
                    refus();
                    resvis();
                    set_flag(tw::kPendingDitto, false);
                    set_flag(tw::kTransformation, false);
                    t.state = 1;
                    continue;
                }
                visele(&made, &ier);
                mbusel(&made);
                msgid();
                // Kept before the current ditto is switched, as NO needs it to go back.
                source = d;
                t.new_ditto = 0;  // current at once: nothing left for the acceptance to switch
                set_word(tw::kCurrentDitto, made);
            }
            const int now = word(tw::kCurrentDitto);
            // Read from whichever ditto is now current, the scaled one or the duplicate, so that
            // the next factor starts from the new scale.
            if (d3ttrd(&now, t.placement.data(), &ier)) numbered_message(0, 30103);
            scale = placement_scale(t.placement.data());
            t.refusable = t.accept_pending = true;
        }
        if (o != Outcome::kGoOn) return leave(t, o);
    }
}

// Points, lines and planes each yield a matrix that the shared apply uses. Flips from the menu are
// applied after the state's own step, and a kLeave0 outcome is handled here instead of by leave.
int d3tsym() {
    Transformation t{"D3TSYM  ", "MODIFYSY.", "SCALSYME", true};
    enter_transformation(t);
    // Has to follow enter_transformation, which sets REPLACE and would overwrite the mode read
    // from the menu word.
    t.replace = word(tw::kSub3) != 2;
    // The ratio given to all three matrix services: a distance d from the point, line or plane
    // becomes -d, so with a centre at x = 10 a point at 13 goes to 7.
    static const double kMirror = -1.0;
    for (;;) {
        Outcome o = Outcome::kGoOn;
        if (t.state == 1) {
            o = take_ditto(t);
        } else {
            const int c = ask_main(t, "SLPLPEND", "SEL PT/LN/PLN // YES:END;");
            accept_if_pending(t, c);
            int answer = 0;
            std::array<double, 3> p{};
            Line l{};
            if (c == cls::kPick || c == cls::kOtherPick || c == cls::kKeyed) {
                if (decpt(&answer, p.data()), answer == 1) {
                    // A nonzero return leaves no usable matrix, so message 256 is given and
                    // nothing is applied. The same holds for lines and planes below.
                    if (mathom(p.data(), &kMirror, t.matrix.data())) host_message(256);
                    else apply(t);
                } else if (line_or_vector(l)) {
                    if (matafd(l.data(), &kMirror, t.matrix.data())) host_message(256);
                    else apply(t);
                } else if (std::array<double, 9> plane{}; decpl(&answer, plane.data()), answer == 1) {
                    if (matafp(plane.data(), &kMirror, t.matrix.data())) host_message(256);
                    else apply(t);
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
        }
        if (t.flip) {
            // A flip in the ditto's own planes through its origin: XY, YZ or XZ.
            const int item = std::exchange(t.flip, 0);
            const Matrix& a = t.placement;
            // Offsets of the two axis vectors that span the plane: item 2 gives 0 and 3 (X, Y),
            // item 3 gives 3 and 6 (Y, Z), item 4 gives 0 and 6 (X, Z).
            const std::size_t first = item == 3 ? 3 : 0, second = item == 2 ? 3 : 6;
            double u[3], v[3];
            for (std::size_t k = 0; k < 3; ++k) {
                u[k] = a[first + k];
                v[k] = a[second + k];
            }
            // The axes carry the ditto's scale, so at scale 2 they have length 2 and are divided
            // by it to give unit directions.
            const double nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            const double nv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            double plane[9];
            for (std::size_t k = 0; k < 3; ++k) {
                // The plane is stored by coordinate, not by vector: origin, first and second
                // direction for x, then the same for y and z. The origin used is the ditto's own,
                // so the flip leaves it in place.
                plane[3 * k] = a[9 + k];
                plane[3 * k + 1] = u[k] / nu;
                plane[3 * k + 2] = v[k] / nv;
            }
            if (matafp(plane, &kMirror, t.matrix.data()) == 0) apply(t);
        }
        if (o == Outcome::kLeave0) {
            // Another transformation of menu 6; SYMMETRY again starts over.
            resvis();
            akkept();
            // Picking SYMMETRY again stays in this loop with a fresh start at state 1; any other
            // pick redraws menu 5, removes menu 15 and returns 0 without going through leave.
            if (word(tw::kSub1) == 4) {
                enter_transformation(t);
                continue;
            }
            erase_menu(5);
            erase_menu(15);
            show_menu(5);
            set_word(tw::kSub2, 1);
            return 0;
        }
        if (o != Outcome::kGoOn) return leave(t, o);
    }
}

}  // extern "C"
