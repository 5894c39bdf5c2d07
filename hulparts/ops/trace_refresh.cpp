// A part's trace, direction and normal computed again from its record: the support and the end
// points the contour gives, the direction from the offset point (or the second named element's
// sweep), the normal of the support or of the construction plane, and the support turned to run
// from the start point before the part's representation is updated.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/element_dressing.h"
#include "host/drafting/services.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/local_frames.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/curve_reversal.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/part_positioning.h"
#include "host/ship/part_refresh.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "host/strings/strings.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ops/connection_recompute.h"
#include "hulparts/ops/plate_limits.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace hulparts::recompute {

namespace {

// refresh_trace first asks whether the part is twisted, then either takes support, ends, direction
// and normal from one host call or builds them step by step from a contour; both ways end in
// representation. The steps share one Recompute record and each reads what earlier ones left:
// contour items give the support, its crossings give the points, the points give the vectors. A
// step that fails returns non-zero with its code in ier, which stops the chain. Elements made on
// the way are noted in the record, where release_trace finds and erases what is left, however far
// the chain got.
constexpr int kLine = 2, kCircle = 3, kFrame = 4, kCurve = 24;
// kPlaneField is read under kPlaneKey; the other fields here and on the next line are read under
// kPartKey.
constexpr int kPlaneField = 11, kFirstNamed = 246, kSecondNamed = 247, kStiffening = 171;
constexpr int kNormalSign = 32, kDirectionCode = 245;
constexpr int kErrMissing = 4, kErrSteepArc = 101602;
constexpr double kSteepestArc = 85.0;

Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec negated(const Vec& a) { return {-a[0], -a[1], -a[2]}; }

int fail_with(int* ier, int code) {
    *ier = code;
    return host::kFailed;
}

int type_of(const Recompute& r, int element, int* type, int* ier) {
    int form = 0;
    return girtps(&r.model, &element, type, &form, ier);
}

// The host delivers the reals as big-endian 8-byte words, so real i starts at byte 8 * i: three
// reals fill 24 bytes and the last starts at byte 16. The caller's array must have room for n
// doubles.
int reals_of(const Recompute& r, int element, int n, double* out, int* ier) {
    std::vector<unsigned char> words(static_cast<std::size_t>(8 * n));
    if (girmat(&r.model, &element, &n, words.data(), ier)) return host::kFailed;
    for (int i = 0; i < n; ++i) out[i] = host::load_be_f64(words.data() + 8 * i);
    return host::kOk;
}

// The caller's buffer must hold kValueLen characters. It is blanked over its full width first, so
// positions the host does not fill read as blanks; contour() relies on this when it looks at one
// fixed position and writes the whole text back.
int read_text(const Recompute& r, int key, int field, char* text, int* length, int* ier) {
    std::memset(text, ' ', kValueLen);
    const int entry = 1, one = 1;
    int type = 0, integer = 0;
    double real = 0;
    return j70xrea(&r.pile, &r.stack, &entry, &key, &one, &field, &type, text, length, &real, &integer, ier,
                   kValueLen);
}

int read_integer(const Recompute& r, int field, int* value, int* ier) {
    char text[kValueLen];
    const int entry = 1, one = 1, key = kPartKey;
    int type = 0, length = 0;
    double real = 0;
    *value = 0;
    // The result comes through the integer slot. The zero set just before stands if the host
    // leaves the slot alone, and in normal() a zero reverses neither the normal nor the direction.
    return j70xrea(&r.pile, &r.stack, &entry, &key, &one, &field, &type, text, &length, &real, value, ier,
                   sizeof text);
}

int has_value(const Recompute& r, int field, bool* present, int* ier) {
    const int entry = 1, key = kPartKey;
    int count = 0;
    if (j70xnco(&r.pile, &r.stack, &entry, &key, &field, &count, ier)) return host::kFailed;
    *present = count != 0;
    return host::kOk;
}

// Joined with || in front of j70xctl and j70xin2, so a failure here keeps those calls from
// running.
int temporary(const Recompute& r, int* ier) { return gictem(&r.model, ier); }

// An element erased in the clean-up: a failure is rolled back and forgotten.
void erase_quietly(const Recompute& r, int& element) {
    // Zero stands for "no element" all through the record, so a second call on the same variable
    // does nothing.
    if (element == 0) return;
    int scratch = 0;
    const int zero = 0;
    if (geometry::sh2eras(&r.model, &element, &zero, &scratch)) gj0rjo();
    element = 0;
}

int erase(const Recompute& r, int& element, int* ier) {
    if (element == 0) return host::kOk;
    // On failure the identifier is kept, unlike in erase_quietly, so an element noted in the
    // record can still be tried again by release_trace.
    if (gieras(&r.model, &element, ier)) return host::kFailed;
    element = 0;
    return host::kOk;
}

// A straight line the curve stands for, when there is one, is erased and clears the support flag.
int straight_equivalent(Recompute& r, int curve, int* ier) {
    // Callers set support_flag to 1 before coming here; setting it afterwards would undo the
    // clearing below. With the flag at 0, representation passes only the two end points and no
    // support.
    int line = 0;
    if (temporary(r, ier) || j70xctl(&r.model, &curve, &line, ier)) return host::kFailed;
    if (line == 0) return host::kOk;
    r.support_flag = 0;
    return erase(r, line, ier);
}

// Stands in for the whole contour path: a single call fills direction, normal, support, twist and
// both ends. Only the start's coordinates are read back; r.end_at is left as it was.
int twisted_trace(Recompute& r, int* ier) {
    r.support_flag = 1;
    if (sh2mtwt(&r.model, &r.part, &r.pile, &r.stack, r.direction.data(), r.normal.data(), &r.support, &r.twist,
                &r.start, &r.end, ier))
        return host::kFailed;
    return reals_of(r, r.start, 3, r.start_at.data(), ier);
}

// No reference, or one that is not a frame, is no error: the function returns early and leaves
// direction and planes untouched.
int reference_plane(Recompute& r, int* ier) {
    if (j70xrp4(&r.model, &r.pile, &r.stack, r.reference_name.data(), &r.reference, ier, r.reference_name.size()))
        return host::kFailed;
    if (r.reference == 0) return host::kOk;
    int type = 0;
    if (type_of(r, r.reference, &type, ier)) return host::kFailed;
    if (type != kFrame) return host::kOk;
    double data[9];
    if (reals_of(r, r.reference, 9, data, ier)) return host::kFailed;
    // Read as three rows of three, the nine reals give their second column to a and their third to
    // b.
    const double a[3] = {data[1], data[4], data[7]}, b[3] = {data[2], data[5], data[8]};
    gumvec(a, b, r.direction.data());
    return j70xpd0(&r.model, r.reference_name.data(), &r.previous_plane, &r.new_plane, &r.view, ier,
                   r.reference_name.size());
}

// contour_status decides in contour() whether a second attempt is made. contour_state has to go
// through sh2cn2 before it is freed, which drop_contour and release_trace both do.
int compute_contour(Recompute& r, int* ier) {
    const int mode = r.compound != 0 ? 3 : 4, type = 0;
    return sh2cont(&r.model, &mode, &type, &r.pile, &r.stack, &r.contour_state, &r.contour_status, &r.contour,
                   &r.contour2, ier);
}

// items_read turns true only once the list is complete, so after a failure here release_trace
// knows that it must fetch the items itself before erasing them.
int read_items(Recompute& r, int* ier) {
    r.items_read = false;
    if (plates::handle_words(r.contour, r.contour_items, ier)) return host::kFailed;
    r.items_read = true;
    return host::kOk;
}

// Drops the contour state, and the lines of a contour computed again, before the next one.
int drop_contour(Recompute& r, int* ier) {
    if (r.contour_state != 0) {
        if (sh2cn2(&r.model, &r.contour_state, ier)) return host::kFailed;
        free_stack(&r.contour_state);
    }
    // Each erased item becomes 0 in the list. If the third of four fails, the first two are
    // already 0 and release_trace tries only the last two.
    for (int& l : r.contour_items)
        if (erase(r, l, ier)) return host::kFailed;
    r.contour_items.clear();
    r.items_read = false;
    free_stack(&r.contour);
    free_stack(&r.contour2);
    return host::kOk;
}

int contour(Recompute& r, int* ier) {
    int previous = 0;
    const int quiet = 0;
    // The setting in force is kept in previous while the first attempt runs with 0, and is put
    // back right after it, before any return can leave the function.
    gueact(&quiet, &previous);
    int first = 0;
    compute_contour(r, &first);
    gueact(&previous, &previous);
    // The first attempt's error stays in its own variable and is dropped here; contour_status
    // alone tells whether the result will do. A status of 4 is accepted, 3 leads to the second
    // attempt.
    if (first != 0) guerjo();
    if (read_items(r, ier)) return host::kFailed;
    if (r.contour_status >= 4) return host::kOk;
    // Too few sides: the other side of the construction plane is tried once.
    char text[kValueLen];
    int length = 0;
    if (read_text(r, kPlaneKey, kPlaneField, text, &length, ier)) return host::kFailed;
    // The 17th character carries the side: '-' becomes a blank, anything else becomes '-'. The
    // changed text is stored in the pile next, so later readers of this field see the new side
    // too.
    text[16] = text[16] != '-' ? '-' : ' ';
    const int entry = 1, key = kPlaneKey, one = 1, field = kPlaneField;
    if (j70xmaf(&r.pile, &r.stack, &entry, &key, &one, &field, text, ier)) return host::kFailed;
    if (drop_contour(r, ier)) return host::kFailed;
    // This attempt runs under the normal setting and reports into ier. Its status is not tested; a
    // contour that is still too short is stopped by the item count in support_kind.
    return compute_contour(r, ier) || read_items(r, ier);
}

int support_kind(Recompute& r, int* ier) {
    const std::vector<int>& items = r.contour_items;
    // The items are used by position: 1 is the support, 0 and 2 cross it at its start and end, and
    // 3 crosses 0 at the offset point. Hence at least four are needed.
    if (items.size() < 4) return fail_with(ier, kErrMissing);
    r.support = items[1];
    if (type_of(r, r.support, &r.support_type, ier)) return host::kFailed;
    switch (r.support_type) {
        case kCircle:
            r.support_flag = 1;
            return straight_equivalent(r, r.support, ier);
        case kCurve: {
            double centre[3], radius = 0, angle = 0;
            if (gsdicc(&r.model, &r.support, centre, &radius, &angle, ier)) return host::kFailed;
            // An angle of exactly 85.0 still passes; only a larger one is refused.
            if (angle > kSteepestArc) return fail_with(ier, kErrSteepArc);
            if (j70xapp(&r.model, &r.support, &r.approximation, ier)) return host::kFailed;
            r.support_flag = 1;
            // Without an approximation the curve itself stays the support and the flag stays 1.
            if (r.approximation == 0) return host::kOk;
            if (straight_equivalent(r, r.approximation, ier)) return host::kFailed;
            // The host may hand the support itself back as its approximation: that one stays.
            if (r.approximation == r.support) {
                // Clearing the field leaves the contour list as the only owner, so release_trace
                // does not try the same element twice.
                r.approximation = 0;
                return host::kOk;
            }
            return erase(r, r.approximation, ier);
        }
        case kLine:
            return host::kOk;
        default:
            return fail_with(ier, kErrMissing);
    }
}

int crossing(Recompute& r, int a, int b, int* point, int* ier) {
    int count = 0, second = 0;
    if (temporary(r, ier) || j70xin2(&r.model, &a, &b, &count, &second, point, ier)) return host::kFailed;
    // Exactly one crossing is accepted; none, or two, both end in the same error.
    if (count != 1) return fail_with(ier, kErrMissing);
    return host::kOk;
}

int points(Recompute& r, int* ier) {
    const std::vector<int> items = r.contour_items;
    // Start and offset both lie on item 0, so the vector between them taken in direction() joins
    // two points of that side.
    if (crossing(r, r.support, items[0], &r.start, ier) || crossing(r, r.support, items[2], &r.end, ier) ||
        crossing(r, items[3], items[0], &r.offset, ier))
        return host::kFailed;
    // This follows the crossings because they need the circle from the contour. Afterwards
    // r.support names the converted element, no longer a contour item, while support_type stays
    // kCircle, which representation uses to skip its copy. A circle that stood for a straight line
    // has its flag at 0 and is not converted.
    if (r.support_flag && r.support_type == kCircle) {
        if (geometry::sh2rlcv(&r.model, &r.support, &r.derived, ier)) return host::kFailed;
        const int option = 2;
        int converted = 0;
        if (gscsc1(&r.model, &r.derived, &option, &converted, ier)) return host::kFailed;
        r.support = converted;
        if (erase(r, r.derived, ier)) return host::kFailed;
    }
    return host::kOk;
}

int named_elements(Recompute& r, int* ier) {
    for (int i = 0; i < 2; ++i) {
        const int field = i == 0 ? kFirstNamed : kSecondNamed;
        bool present = false;
        if (has_value(r, field, &present, ier)) return host::kFailed;
        // An absent field is no error and leaves its place in r.named as it was; direction() takes
        // a zero in the second place as "no element named".
        if (!present) continue;
        char text[kValueLen];
        int length = 0, first = 0, last = 0;
        const int width = kValueLen, count = 1, code = 0;
        // The text is padded with blanks, so gumchn looks for its bounds first and girad1 is given
        // the last position as the length.
        if (read_text(r, kPartKey, field, text, &length, ier) || gumchn(text, &width, &first, &last, ier, sizeof text) ||
            girad1(&count, &code, &last, text, &r.named[i], ier, sizeof text))
            return host::kFailed;
    }
    return host::kOk;
}

int direction(Recompute& r, Vec& chord, Vec& offset_vector, int* ier) {
    if (reals_of(r, r.start, 3, r.start_at.data(), ier) || reals_of(r, r.end, 3, r.end_at.data(), ier) ||
        reals_of(r, r.offset, 3, r.offset_at.data(), ier))
        return host::kFailed;
    chord = minus(r.end_at, r.start_at);
    offset_vector = minus(r.offset_at, r.start_at);
    // With start (0, 0, 0) and offset (0, 0, 5) the direction becomes (0, 0, -5). It stands as it
    // is when no second element is named.
    r.direction = negated(offset_vector);
    if (r.named[1] == 0) return host::kOk;
    int index = 0;
    double parameter = 0;
    if (gslili(&r.model, &r.support, &index, ier) || gslisl(&r.model, &r.support, &index, &parameter, ier))
        return host::kFailed;
    const int swept_mode = 0, word = 1;
    int swept = 0;
    if (gcwswx(&r.model, &r.support, &swept_mode, &index, &parameter, &word, &r.support, &r.named[1], &swept, ier))
        return host::kFailed;
    double data[6];
    const int read = reals_of(r, swept, 6, data, ier);
    // swept is a local that release_trace cannot see, so it has to be erased before leaving. The
    // quiet form uses its own error variable and keeps the code from the failed read in ier.
    if (read) {
        erase_quietly(r, swept);
        return host::kFailed;
    }
    if (erase(r, swept, ier)) return host::kFailed;
    const Vec v{data[3], data[4], data[5]};
    r.direction = j70xsca(v.data(), r.direction.data()) >= 0 ? negated(v) : v;
    return host::kOk;
}

// The normal comes from one of two sources, chosen by face, and each has its own sign to apply. It
// runs after direction() because its last step may reverse the direction found there.
int normal(Recompute& r, const Vec& chord, const Vec& offset_vector, int* ier) {
    char text[kValueLen];
    int length = 0;
    if (read_text(r, kPartKey, kStiffening, text, &length, ier)) return host::kFailed;
    const host::Name8 stiffening(std::string_view(text, 8));
    int face = 0;
    if (gj7tfac(&r.model, &r.pile, &r.stack, &face, ier)) return host::kFailed;
    if (face) {
        int reference = 0, word = 0, sign = 0, kind = 0, element = 0, made = 0;
        host::Fixed<16> name = r.reference_name;
        // Each call feeds the next: the reference gives a name and a sign, the name gives an
        // element, and the element gives the normal. The order cannot be changed.
        if (gj7rprf(&r.model, &r.part, &reference, &word, ier) ||
            sh2orfa(&r.model, &reference, name.data(), &sign, ier, name.size()) ||
            j70rad0(&r.model, name.data(), &kind, &element, ier, name.size()) ||
            sh2nsup(&r.model, &element, &made, r.normal.data(), ier))
            return host::kFailed;
        // made is known only here, so it must be erased here if the call created one.
        if (made != 0 && erase(r, made, ier)) return host::kFailed;
        if (sign < 0) r.normal = negated(r.normal);
    } else {
        host::Fixed<16> name;
        double real = 0;
        int flag = 0;
        // Copies are handed to the host call, so the caller's chord and offset vector cannot
        // change.
        Vec further{}, c = chord, o = offset_vector;
        if (j70xrpc2(&r.pile, &r.stack, name.data(), &real, ier, name.size()) ||
            j70xrp9(&r.model, stiffening.data(), name.data(), &flag, further.data(), c.data(), o.data(),
                    r.normal.data(), ier, stiffening.size(), name.size()))
            return host::kFailed;
        int sign = 0;
        if (read_integer(r, kNormalSign, &sign, ier)) return host::kFailed;
        if (sign < 0) r.normal = negated(r.normal);
    }
    int code = 0;
    if (read_integer(r, kDirectionCode, &code, ier)) return host::kFailed;
    // Applies after either source of the normal, and also to a direction taken from the sweep.
    // Code 2 reverses it, for example, while 0 or 4 leaves it.
    if (code == 1 || code == 2 || code == 3 || code == 11 || code == 15) r.direction = negated(r.direction);
    return host::kOk;
}

// The parameter of a point on a curve: its piece and the fraction along it.
int parameter_on(const Recompute& r, const Vec& at, int curve, double* parameter, int* ier) {
    (void)r;
    double distance = 0, parameters[2] = {0, 0};
    int indices[2] = {0, 0};
    // Adding the piece number puts points in order across pieces: 0.25 along piece 2 gives 2.25,
    // which comes before 0.10 along piece 3 at 3.10.
    if (wsddow(at.data(), &curve, &distance, indices, parameters, ier)) return host::kFailed;
    *parameter = indices[0] + parameters[0];
    return host::kOk;
}

// Three forms are passed on: a twisted part gives support, twist and ends; a part with its flag at
// 0 gives only the ends; otherwise the support goes without end points, so its own sense must be
// right before the call.
int representation(Recompute& r, int* ier) {
    const int none = 0;
    if (r.twisted)
        return gj7upr(&r.model, &r.part, r.cls.data(), r.direction.data(), r.normal.data(), &r.support, &r.twist,
                      &none, &r.start, &r.end, ier, r.cls.size());
    if (!r.support_flag)
        return gj7upr(&r.model, &r.part, r.cls.data(), r.direction.data(), r.normal.data(), &none, &none, &none,
                      &r.start, &r.end, ier, r.cls.size());
    // A circle was already converted in points() and is measured directly. Other supports are
    // measured on a copy, noted in r.copy so that release_trace finds it if a later call fails.
    int copy = r.support;
    if (r.support_type != kCircle) {
        if (gsctmp(&r.model, &r.support, &r.copy, ier)) return host::kFailed;
        copy = r.copy;
    }
    double from = 0, to = 0;
    if (parameter_on(r, r.start_at, copy, &from, ier) || parameter_on(r, r.end_at, copy, &to, ier))
        return host::kFailed;
    // With the start at 2.25 and the end at 0.50 the support runs the wrong way and is reversed;
    // equal parameters leave it alone.
    if (from > to) {
        if (r.support_type == kCurve) {
            // The support is a contour item: erased here, it is not erased again at the end.
            const int item = r.support;
            if (erase(r, r.support, ier)) return host::kFailed;
            std::replace(r.contour_items.begin(), r.contour_items.end(), item, 0);
            // The copy takes over as support. Zeroing r.copy keeps the erase further down, and
            // release_trace, from removing it.
            r.support = r.copy;
            r.copy = 0;
        }
        int ref = 0;
        // The reversal works on a reference obtained from the identifier, so it must come after
        // the swap, when r.support names the element that stays.
        if (giucnz(&r.support, &ref, ier) || mnpinv(&ref, ier)) return host::kFailed;
    }
    // A copy that only served for measuring goes before the part is updated.
    if (r.copy != 0 && r.copy != r.support && erase(r, r.copy, ier)) return host::kFailed;
    return gj7upr(&r.model, &r.part, r.cls.data(), r.direction.data(), r.normal.data(), &r.support, &r.named[1], &none,
                  &none, &none, ier, r.cls.size());
}

}  // namespace

// The || chain fixes the order and stops at the first failure. named_elements must precede
// direction(), which tests the second named element. Nothing is cleaned up here; leftovers remain
// in the record for release_trace.
int refresh_trace(Recompute& r, int* ier) {
    if (sh2twist(&r.model, &r.part, &r.twisted, ier)) return host::kFailed;
    if (r.twisted) {
        if (twisted_trace(r, ier)) return host::kFailed;
        return representation(r, ier);
    }
    const host::Name8 cycle("shhcom");
    if (reference_plane(r, ier) || j70dcy(cycle.data(), &r.pile, &r.stack, ier, cycle.size()) ||
        sh2ctri(&r.pile, &r.stack, ier) || contour(r, ier) || support_kind(r, ier) || points(r, ier) ||
        named_elements(r, ier))
        return host::kFailed;
    Vec chord{}, offset_vector{};
    if (direction(r, chord, offset_vector, ier) || normal(r, chord, offset_vector, ier)) return host::kFailed;
    return representation(r, ier);
}

// Clean-up goes on past failures, since each is rolled back on the spot. r.support is not erased
// by name: a support that is still a contour item goes with the list, while a converted circle or
// a copy that took its place remains.
void release_trace(Recompute& r, int* ier) {
    int scratch = 0;
    for (int* e : {&r.start, &r.end, &r.offset}) erase_quietly(r, *e);
    for (int* e : {&r.copy, &r.approximation, &r.derived}) erase_quietly(r, *e);
    free_stack(&r.contour2);
    // Items never read are read now, as far as the stack lets them be.
    if (!r.items_read && r.contour != 0) plates::handle_words(r.contour, r.contour_items, &scratch);
    for (int& l : r.contour_items) erase_quietly(r, l);
    r.contour_items.clear();
    r.items_read = false;
    // Freed only after the items have been read from it and erased; the other way round their
    // identifiers would be lost.
    free_stack(&r.contour);
    if (r.contour_state != 0) {
        if (sh2cn2(&r.model, &r.contour_state, &scratch)) gj0rjo();
        free_stack(&r.contour_state);
    }
    // Acts only if reference_plane replaced an earlier plane: that one is set again and the view
    // made along with the change is erased. Zeroing the three fields keeps a second call from
    // repeating it.
    if (r.new_plane != r.previous_plane && r.previous_plane != 0) {
        if (gicbpl(&r.model, &r.previous_plane, ier)) gj0rjo();
        if (r.view != 0 && givras(&r.model, &r.view, ier)) gj0rjo();
        *ier = 0;
        r.previous_plane = r.new_plane = r.view = 0;
    }
    erase_quietly(r, r.reference);
}

}  // namespace hulparts::recompute
