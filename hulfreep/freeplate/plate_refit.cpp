// An existing free plate: whether its geometry is newer than its recorded stamp, and its limits
// fitted to a new contour.
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/cutout_services.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/plate_services.h"
#include "host/drafting/element_dressing.h"
#include "host/strings/strings.h"
#include "hulfreep/freeplate/free_plate.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using host::Name8;
using hulfreep::OwnedList;

// Chooses between two ways of fitting limits by comparing the number of old limits with the number
// of contour curves: equal counts keep the limit objects and swap their curves, unequal counts
// make new limits and move the dependent objects over. Both ways use match, which fills the pairs
// in Refit from measured distances. sh2rlfp sets up the Refit, runs one way and cleans up on
// either exit, while sh2tufp compares time stamps on its own. The group mode and naming helpers
// also serve the conversion of a solid.
constexpr int kPlainLimit = 3;
constexpr int kCompositeLimit = 24;

// A whole number written in a stretch of a text (blanks around it allowed).
bool read_number(std::string_view field, int* value) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    if (field.empty()) return false;
    // The whole field must be one number: "12 3" and a value too large for an int both fail. After
    // "12x" the function returns false although value already holds 12, so a caller must not rely
    // on value after a false return.
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), *value);
    return ec == std::errc() && end == field.data() + field.size();
}

// State of one refit, where curves[i] and objects[i] describe the same old limit. The elements
// listed in elements and temporary are erased by finish in sh2rlfp, not by this struct.
struct Refit {
    Refit(const int* m, int p, int s, int c) : model(m), plate(p), solid(s), contour(c) {}
    const int* model;
    int plate, solid, contour;
    double t1 = 0, t3 = 0;
    Name8 cls;
    std::vector<int> curves, objects;  // the old limits: their curves and their objects
    std::vector<int> contour_curves;
    OwnedList referred, referring;
    int dependents = 0;
    int elements = 0;  // erased at the end
    int temporary = 0; // the temporary elements of composite curves, erased at the end
    // A limit position occurs at most once, since match runs once for each. A curve position may
    // recur, because nothing marks a contour curve as taken.
    std::vector<std::pair<int, int>> pairs;  // (limit position, curve position), from 1
};

// The distances of three points of a limit's curve to each contour curve, scored by the rule;
// the curve of the smallest score below t3 is the limit's match (the first of equal scores).
template <typename Rule>
int match(Refit& r, int position, Rule rule, int* ier) {
    int curve = r.curves[static_cast<std::size_t>(position - 1)];
    double points[3][3];
    for (int mode = 0; mode < 3; ++mode) {
        int code = mode, point = 0;
        if (hulfreep::conv_sh2pmil(r.model, &curve, &code, points[mode], &point, ier)) return host::kFailed;
    }
    // Starting from t3 makes it an exclusive bound: with t3 at 1.0 a score of 1.0 finds nothing,
    // while 0.6 is taken.
    double best = r.t3;
    int found = 0;
    for (std::size_t k = 0; k < r.contour_curves.size(); ++k) {
        int measured = r.contour_curves[k];
        int type = 0, form = 0;
        if (girtps(r.model, &measured, &type, &form, ier)) return host::kFailed;
        if (type == kCompositeLimit) {
            int single = 0;
            if (gsctmp(r.model, &measured, &single, ier)) return host::kFailed;
            int at = 0;
            // Once on the list, the single curve is erased by finish. If it cannot be listed it is
            // erased here, with an error variable of its own so that ier keeps the first error.
            if (host::push_handle(r.temporary, single, ier, &at)) {
                int e = 0;
                gieras(r.model, &single, &e);
                return host::kFailed;
            }
            measured = single;
        }
        double d[3];
        for (int p = 0; p < 3; ++p) {
            int indices[2] = {};
            double parameters[2] = {};
            if (wsddow(points[p], &measured, &d[p], indices, parameters, ier)) return host::kFailed;
        }
        double score = 0;
        if (!rule(d[0], d[1], d[2], &score)) continue;
        if (score < best) {
            best = score;
            found = static_cast<int>(k) + 1;
        }
    }
    if (found) r.pairs.emplace_back(position, found);
    return host::kOk;
}

// Same count: each limit keeps its object and takes the matched curve in its graphic group.
int replace_curves(Refit& r, int* ier) {
    const double t1 = r.t1;
    // All limits are matched before the first group is changed, so an error while measuring leaves
    // the limits as they were.
    for (std::size_t i = 1; i <= r.curves.size(); ++i)
        if (match(r, static_cast<int>(i),
                  [t1](double s, double e, double m, double* score) {
                      *score = s <= t1 && e <= t1 && m <= t1 ? 0.0 : s + m + e;
                      // No curve is ruled out here; the bound t3 alone decides. With t1 at 0.1,
                      // distances 0.05, 0.08 and 0.02 score 0, while 0.2, 0.3 and 0.1 score their
                      // sum, 0.6.
                      return true;
                  },
                  ier))
            return host::kFailed;
    std::vector<int> replaced;
    for (const auto& [limit, curve] : r.pairs) {
        int old_curve = r.curves[static_cast<std::size_t>(limit - 1)];
        int group = 0, element = r.contour_curves[static_cast<std::size_t>(curve - 1)];
        Name8 group_cls;
        if (gj0gro(r.model, &old_curve, &group, ier) || hulfreep::class_of(r.model, group, &group_cls, ier))
            return host::kFailed;
        hulfreep::GroupModes modes;
        const int zero = 0, one = 1;
        if (hulfreep::group_modes_off(&modes, ier) ||
            gj0gmg(r.model, &group, group_cls.data(), &zero, "REPLACE ", &one, &element, ier, 8, 8) ||
            hulfreep::group_modes_back(&modes, ier))
            return host::kFailed;
        replaced.push_back(old_curve);
    }
    // Only the curves given up go: a limit that found no curve keeps its own.
    for (int old_curve : replaced)
        if (gieras(r.model, &old_curve, ier)) return host::kFailed;
    return host::kOk;
}

// Different counts: new limits from the contour, the dependents moved onto them.
int rebuild_limits(Refit& r, int* limits, int* ier) {
    const double t1 = r.t1;
    // The pairs serve the dependents alone: without dependents they stay empty and the loop over
    // them below does nothing.
    if (r.dependents >= 1)
        for (std::size_t i = 1; i <= r.curves.size(); ++i)
            if (match(r, static_cast<int>(i),
                      [t1](double s, double e, double m, double* score) {
                          *score = s + m + e;
                          // Admits a curve that the third point lies on, or one at nearly the same
                          // distance from all three points, as a shifted parallel would be. With
                          // t1 at 0.1, distances 0.5, 0.55 and 0.45 differ by no more than 0.2 and
                          // pass with a score of 1.5, which must still be below t3.
                          return m <= t1 || (std::fabs(e - m) <= 2 * t1 && std::fabs(e - s) <= 2 * t1);
                      },
                      ier))
                return host::kFailed;
    if (hulfreep::class_of(r.model, r.plate, &r.cls, ier)) return host::kFailed;
    {
        const int zero = 0;
        int x1 = 0, x2 = 0;
        Name8 y;
        if (gj2sdp(r.model, &r.plate, r.cls.data(), &zero, &x1, &zero, &x2, &zero, &zero, &zero, y.data(), ier, 8, 8))
            return host::kFailed;
    }
    if (f2climp(r.model, &r.plate, r.cls.data(), &r.contour, limits, ier, 8)) return host::kFailed;
    std::vector<int> made;
    if (hulfreep::read_handles(*limits, made, ier) || hulfreep::name_objects(r.model, made, ier)) return host::kFailed;
    std::vector<int> referring;
    if (hulfreep::read_handles(r.referring.handle, referring, ier)) return host::kFailed;
    for (const auto& [limit, curve] : r.pairs) {
        const int old_limit = r.objects[static_cast<std::size_t>(limit - 1)];
        int position = 0, found = 0;
        // referred and referring run in parallel: the position of the old limit in the first is
        // the position of its dependent object in the second.
        if (r.referred.handle && egrpil(&r.referred.handle, &old_limit, &position, &found, ier)) return host::kFailed;
        const int object = found && position <= static_cast<int>(referring.size())
                               ? referring[static_cast<std::size_t>(position - 1)]
                               : 0;
        if (!object) continue;
        int number = 0;
        // The position of the matched contour curve is used as the position of the new limit:
        // curve 3 leads to made[2], provided at least three limits were made.
        const bool successor = curve <= static_cast<int>(made.size());
        if (successor) {
            int next = made[static_cast<std::size_t>(curve - 1)];
            char text[16];
            if (gj0erd(r.model, &next, "NUMBER  ", "NUMBER  ", text, ier, 8, 8, sizeof text)) return host::kFailed;
            // A failed read can leave leading digits in number, hence the reset to 0.
            if (!read_number(std::string_view(text, sizeof text), &number)) number = 0;
        }
        // Both outcomes first write 2, 0, 0; with a successor this is then replaced by 1, 1 and
        // the number of the new limit.
        if (hulfreep::write_limit_reference(r.model, object, 2, 0, 0, ier)) return host::kFailed;
        // A match beyond the new limits has no limit to take: the object goes to the host as one
        // whose limit has no successor.
        if (!successor) {
            if (gj7fpdp(r.model, &r.solid, &object, ier)) return host::kFailed;
            continue;
        }
        if (hulfreep::write_limit_reference(r.model, object, 1, 1, number, ier)) return host::kFailed;
    }
    std::vector<int> referred;
    if (hulfreep::read_handles(r.referred.handle, referred, ier)) return host::kFailed;
    // Takes the dependents whose old limit is in no pair, which the loop above does not visit. The
    // shorter of the two parallel lists sets the end.
    for (std::size_t i = 0; i < referred.size() && i < referring.size(); ++i) {
        bool paired = false;
        for (const auto& pair : r.pairs) paired = paired || r.objects[static_cast<std::size_t>(pair.first - 1)] == referred[i];
        if (paired) continue;
        int object = referring[i];
        if (gj7fpdp(r.model, &r.solid, &object, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

namespace hulfreep {

// gj0wmm sets a mode and returns its former value, which is stored for the way back. held rises
// after each success, so a failure at the second mode gives back the first alone.
int group_modes_off(GroupModes* modes, int* ier) {
    const int zero = 0;
    if (gj0wmm("REL_CARD", &zero, &modes->rel_card, ier, 8)) return host::kFailed;
    modes->held = 1;
    if (gj0wmm("NOCOMPUT", &zero, &modes->nocomput, ier, 8)) {
        group_modes_back_quietly(modes);
        return host::kFailed;
    }
    modes->held = 2;
    return host::kOk;
}

// Restores in the reverse order of switching. held falls as modes are given back, so after a
// failure it still counts those left and a further call resumes there.
int group_modes_back(GroupModes* modes, int* ier) {
    int was = 0;
    if (modes->held >= 2 && gj0wmm("NOCOMPUT", &modes->nocomput, &was, ier, 8)) return host::kFailed;
    if (modes->held >= 1) {
        modes->held = 1;
        if (gj0wmm("REL_CARD", &modes->rel_card, &was, ier, 8)) return host::kFailed;
    }
    modes->held = 0;
    return host::kOk;
}

// Meant for the way out of a failure: error codes go to a local variable, the second mode is tried
// even if the first is refused, and held ends at 0 in either case.
void group_modes_back_quietly(GroupModes* modes) noexcept {
    const host::KeptError kept;
    int e = 0;
    int was = 0;
    if (modes->held >= 2) gj0wmm("NOCOMPUT", &modes->nocomput, &was, &e, 8);
    if (modes->held >= 1) gj0wmm("REL_CARD", &modes->rel_card, &was, &e, 8);
    modes->held = 0;
}

// The returned names are dropped; the call is made for its effect on the object. A failure stops
// the loop with the earlier objects already named.
int name_objects(const int* model, const std::vector<int>& objects, int* ier) {
    const int one = 1;
    for (int object : objects) {
        host::Fixed<72> long_name;
        host::Fixed<16> short_name;
        if (gj0lgn(model, &object, &one, long_name.data(), short_name.data(), ier, 72, 16)) return host::kFailed;
    }
    return host::kOk;
}

// Nine words are written, the six after the number being 0, with a blank text. The 1 given to
// design_words selects writing, where sh2tufp gives 0 to read.
int write_limit_reference(const int* model, int object, int first, int second, int number, int* ier) {
    const int option = 2;
    int w[9] = {first, second, number, 0, 0, 0, 0, 0, 0};
    char text[8];
    host::pad(text, sizeof text);
    if (design_words(model, object, 9, 1, w, text, sizeof text, ier)) return host::kFailed;
    return gbmvpa(model, &object, &option, ier);
}

}  // namespace hulfreep

extern "C" {

// Answers 1 when the present stamp of the geometry is later than the recorded one. recorded is
// input as well as output: when the plate holds no stamp, the caller's two values enter the
// comparison, and sh2rssp passes zeros.
int sh2tufp(const int* model, const int* plate, int* answer, int* recorded, int* current, int* ier) {
    host::Bracket br("SH2TUFP", ier);
    *answer = 0;
    *ier = 0;
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2tufp sort en erreur :", *ier);
        return br.fail();
    };
    Name8 cls;
    int geometry = 0, identifier = 0;
    if (hulfreep::class_of(model, *plate, &cls, ier) || hulfreep::geometry_element(model, *plate, &geometry, ier) ||
        giucnz(&geometry, &identifier, ier))
        return failed();
    const int three = 3;
    if (acctms(&identifier, &three, current, ier)) {
        // A geometry without a readable stamp is taken as newer.
        hulfreep::forget_error(ier);
        *answer = 1;
        return br.ok();
    }
    int w[9] = {};
    char text[32];
    host::pad(text, sizeof text);
    if (hulfreep::design_words(model, *plate, 13, 0, w, text, sizeof text, ier)) return failed();
    // The first word says whether the text holds a stamp: its day, a blank and its time.
    if (w[0] == 1) {
        const std::string_view stamp(text, sizeof text);
        int day = 0, time = 0;
        // The day fills the first ten characters, the eleventh is skipped and the time takes the
        // next six; blanks may pad either field.
        if (!read_number(stamp.substr(0, 10), &day) || !read_number(stamp.substr(11, 6), &time)) {
            *ier = host::post_error(host::model::err::kBadValue, {"SH2TUFP", stamp});
            return failed();
        }
        // The day decides below and the time breaks a tie: recorded 100, 50 against current 100,
        // 51 answers 1, and equal stamps answer 0.
        recorded[0] = day;
        recorded[1] = time;
    }
    *answer = recorded[0] < current[0] || (recorded[0] == current[0] && recorded[1] < current[1]) ? 1 : 0;
    return br.ok();
}

// limits receives a new list, the caller's to free, when the counts differ, and stays untouched
// when they agree. A limit that is not plain sets status to 2 but does not stop the refit, so a
// caller who wants to stop must test the kinds beforehand, as update_plate does.
int sh2rlfp(const int* model, const int* plate, const int* solid, const int* contour, int* limits, const int* spare,
            int* status, int* ier) {
    (void)spare;
    host::Bracket br("SH2RLFP", ier);
    *ier = 0;
    Refit r(model, *plate, *solid, *contour);
    OwnedList curves, objects;
    int made_limits = 0;
    // The lists and arrays go, and the dependents' elements and the temporary elements are erased,
    // on both exits; a failure of that clean-up is not the routine's.
    auto finish = [&](int* e) {
        curves.reset();
        objects.reset();
        r.referred.reset();
        r.referring.reset();
        int result = host::kOk;
        // Each handle is cleared even when its erasing fails, so a second run from failed finds
        // nothing left to erase.
        for (int* list : {&r.elements, &r.temporary})
            if (*list) {
                if (hulfreep::conv_sh2dpsw(model, list, e)) result = host::kFailed;
                *list = 0;
            }
        return result;
    };
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2rlfp sort en erreur :", *ier);
        {
            const host::KeptError kept;
            int e = 0;
            if (finish(&e)) gj0rjo();
            if (made_limits) hulfreep::free_list(&made_limits);
        }
        return br.fail();
    };
    const int four = 4;
    if (gusini(&four, &r.temporary, ier)) return failed();
    double t[5];
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return failed();
    r.t1 = t[0];
    r.t3 = t[2];
    int count = 0;
    if (hulfreep::class_of(model, *plate, &r.cls, ier) ||
        gj7rc3(model, plate, r.cls.data(), &count, &curves.handle, &objects.handle, ier, 8) ||
        hulfreep::read_handles(curves.handle, r.curves, ier) || hulfreep::read_handles(objects.handle, r.objects, ier))
        return failed();
    for (int object : r.objects) {
        int kind = 0, number = 0;
        if (hulfreep::conv_sh2ltyp(model, &object, &kind, &number, ier)) return failed();
        if (kind != kPlainLimit) *status = 2;
    }
    // Read before either way changes the limits, because dependents are looked up by their old
    // limit. A plate without limits keeps dependents at 0.
    if (!r.objects.empty()) {
        int a = 0;
        if (gj7rf(model, plate, &r.dependents, &r.referred.handle, &r.referring.handle, &a, &r.elements, ier))
            return failed();
    }
    if (hulfreep::modeller_items(*contour, r.contour_curves, ier)) return failed();
    if (r.curves.size() == r.contour_curves.size()) {
        if (replace_curves(r, ier)) return failed();
    } else {
        if (rebuild_limits(r, &made_limits, ier)) return failed();
        *limits = made_limits;
        // The list is the caller's from here; clearing the local handle keeps failed from freeing
        // it when the clean-up goes wrong.
        made_limits = 0;
    }
    if (finish(ier)) {
        // The new limits stand; what could not be erased is the host's to report.
        return failed();
    }
    return br.ok();
}

}  // extern "C"
