// What the drawing of a profile's cutouts asks of the host: the model's standard values, the
// profile as the site profile_declared it, the elements that represent an object, the chord polygon of
// a contour, graphic lines, moving an element and the view effect of a drawn element.
#include "host/ship/profile_cutouts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/frame_transforms.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/ship/member_services.h"

namespace hk = host::kernel;
namespace hm = host::model;

namespace {

// The finest polygon a span is cut into, whatever the tolerance asks.
constexpr int kMostContourChords = 4096;
// Reported by girsgd for a model that gicsgd has not written to, in the order of the caller's
// values array.
constexpr std::array<int, 5> kModelStandardDefaults{1, 1, 1, 0, 1};

// State shared by the services below and the site's declarations. The pairs are (model, object). A
// missing entry means "not declared", which some services answer with a default and others refuse.
struct ProfileDeclared {
    std::map<std::pair<int, int>, host::ship::ProfileDeclaration> profiles;
    std::map<std::pair<int, int>, std::vector<int>> represented;
    std::map<int, std::array<int, 5>> standards;
    std::map<int, int> levels;
    std::vector<int> effected;
};
// Built on the first call, so a caller needs no set-up step. It hands out the live object, and
// what is written through the reference is seen by the next service called.
ProfileDeclared& profile_declared() {
    static ProfileDeclared d;
    return d;
}

// The pointer leads into the map: a later declaration of the same profile changes what it shows,
// and reset_profile_services ends its life.
const host::ship::ProfileDeclaration* declared_profile(int model, int profile) {
    const auto it = profile_declared().profiles.find({model, profile});
    return it == profile_declared().profiles.end() ? nullptr : &it->second;
}

// A new list of 4-byte big-endian handles; 0 for none.
int profile_handle_list(const std::vector<int>& handles, int* list, int* ier) {
    *list = 0;
    // An empty set makes no list at all, so callers test the handle for 0 before they read it.
    if (handles.empty()) return host::succeed(ier);
    const int size = 4;
    if (gusini(&size, list, ier)) return host::kFailed;
    for (int h : handles) {
        const host::be_i32 w = h;
        int at = 0;
        if (guspus(list, &w, &at, ier)) {
            // The half-filled list is freed with a status word of its own, so that ier still
            // carries the error of the failed push.
            int own = 0;
            gusend(list, &own);
            *list = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

// Chords of a span within tolerance: one for a straight piece, by the sagitta for an arc.
int contour_chords(const hk::Span& s, double tolerance) {
    if (s.kind == hk::Span::kStraight) return 1;
    // Two coefficients describe at most a linear piece, which one chord covers exactly. Higher
    // degrees get a fixed 16 chords whatever the tolerance.
    if (s.kind == hk::Span::kPolynomial) return s.coef.size() <= 2 ? 1 : 16;
    // Written as a negation so that a NaN radius also ends here, ahead of the division by the
    // radius.
    if (!(s.radius > 0)) return 1;
    const double ratio = tolerance / s.radius;
    // A chord over the angle a lies at most r(1 - cos(a/2)) from its arc, and solving that for a
    // gives the step. Radius 100 and tolerance 1 give 2 acos(0.99) = 0.283, so a quarter turn of
    // 1.571 needs 5.55, rounded up to 6 chords. From a ratio of 1 on, the step stays at half a
    // turn, which also keeps acos within its domain.
    const double step = ratio >= 1 ? M_PI : 2 * std::acos(1 - ratio);
    const double n = std::ceil(std::fabs(s.end - s.start) / step);
    // Clamped while still a double, because a very small step can give a count too large for an
    // int. The lower bound gives an arc of no sweep its one chord.
    return static_cast<int>(std::clamp(n, 1.0, double(kMostContourChords)));
}

}  // namespace

namespace host::ship {

// Works in two phases: all corners are gathered in memory first, and point elements are made
// afterwards. A list that cannot be read or a curve of the wrong kind therefore leaves the model
// without stray points. The routine name serves the journal alone.
int chord_corners(const char* routine, const int* model, const int* contour, const double* tolerance, int* points,
                  int* ier) {
    *points = 0;
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    // The negated comparison turns away NaN as well as zero and negative values; infinity needs
    // the second test.
    if (!(*tolerance > 0) || !std::isfinite(*tolerance)) return hm::refuse(ier, hm::err::kBadValue);
    int size = 0, count = 0;
    // Contour 0 counts as an empty contour: it succeeds with points left at 0, and the list is not
    // asked for its size.
    if (*contour == 0 || gusinf(contour, &size, &count, ier)) return *contour == 0 ? host::succeed(ier) : host::kFailed;
    // Two points no farther apart than this model tolerance count as one corner.
    const double same = m->gr(hm::ges::kTolerances + 1);
    std::vector<hk::Vec> corners;
    // The first curve keeps its own direction. From the second on, a curve is turned round when
    // its far end lies nearer to the last corner: after a corner at (10,0), a curve from (10,5) to
    // (10,0) is walked backwards.
    for (int i = 1; i <= count; ++i) {
        host::be_i32 w;
        if (gusrea(contour, &i, &w, ier)) return host::kFailed;
        const auto c = hk::curve_form(*m, w);
        // Both ends must be given because the sampling runs from the start of the first segment to
        // the end of the last. The error names the curve that failed.
        if (!c || !c->start_given || !c->end_given) return hm::refuse(ier, hm::err::kWrongKind, {}, {int(w)});
        std::vector<hk::Vec> along{c->point(1, 0.0)};
        // Segments are numbered from 1, while the spans vector counts from 0.
        for (int s = 1; s <= c->segments(); ++s) {
            const int n = contour_chords(c->spans[std::size_t(s - 1)], *tolerance);
            // Starts at k = 1 since the point at parameter 0 is already there as the end of the
            // piece before. With n = 4 the parameters are 0.25, 0.5, 0.75 and 1.
            for (int k = 1; k <= n; ++k) along.push_back(c->point(s, double(k) / n));
        }
        // Each curve goes on from the corner it meets.
        if (!corners.empty() &&
            hk::norm(hk::sub(corners.back(), along.back())) < hk::norm(hk::sub(corners.back(), along.front())))
            std::reverse(along.begin(), along.end());
        // Measured against the last corner kept, not the last point sampled, so a run of tiny
        // steps still yields a corner once it has gone far enough. This also drops the doubled
        // point where two curves meet.
        for (const hk::Vec& p : along)
            if (corners.empty() || hk::norm(hk::sub(corners.back(), p)) > same) corners.push_back(p);
    }
    // A closed square arrives here with five corners and leaves with four. The size test keeps a
    // single corner from being compared with itself and removed.
    if (corners.size() > 1 && hk::norm(hk::sub(corners.back(), corners.front())) <= same) corners.pop_back();
    // Remembers the elements made so that a failure can erase them: the caller gets all the points
    // or none.
    std::vector<int> made;
    for (const hk::Vec& p : corners) {
        int e = 0;
        if (int code = hm::make_point(*m, p.data(), &e)) {
            for (int q : made) hm::erase_element(*m, q);
            return hm::refuse(ier, code);
        }
        made.push_back(e);
    }
    // Without the list the caller could not reach the new points, so they are erased; ier already
    // holds the list error.
    if (profile_handle_list(made, points, ier)) {
        for (int q : made) hm::erase_element(*m, q);
        return host::kFailed;
    }
    return host::succeed(ier);
}

}  // namespace host::ship

extern "C" {

int girsgd(const int* model, int* values, int* ier) {
    if (int e = host::journal::enter("GIRSGD")) return host::fail(ier, e);
    if (!hm::model_arg(model, ier)) return host::kFailed;
    const auto it = profile_declared().standards.find(*model);
    // Looked up with find, since operator[] would store five zeros for a model that was merely
    // read and hide the defaults from then on.
    const auto& v = it == profile_declared().standards.end() ? kModelStandardDefaults : it->second;
    std::copy(v.begin(), v.end(), values);
    return host::succeed(ier);
}

int gicsgd(const int* model, const int* values, int* ier) {
    if (int e = host::journal::enter("GICSGD")) return host::fail(ier, e);
    if (!hm::model_arg(model, ier)) return host::kFailed;
    // The entry is created on first use and all five values are overwritten, so the caller must
    // supply five.
    std::copy(values, values + 5, profile_declared().standards[*model].begin());
    return host::succeed(ier);
}

int gj7gcpa(const int* model, const int* profile, int* cutouts, int* ier) {
    *cutouts = 0;
    if (int e = host::journal::enter("GJ7GCPA", std::to_string(*profile))) return host::fail(ier, e);
    // Checked in the object layer, not among the declared profiles: a profile can have cutouts
    // without any declaration.
    if (!host::objects::find({*model, *profile}))
        return hm::refuse(ier, host::objects::err::kNoSuchObject, {}, {*profile});
    std::vector<int> holes;
    for (const auto& r : host::objects::related({*model, *profile}, "HAS_HOLE")) holes.push_back(r.object);
    return profile_handle_list(holes, cutouts, ier);
}

// The axis is zeroed ahead of the checks, so a failed call leaves no old values in it. An
// undeclared profile is an error here, whereas gj7rtw, gj7xpski and f2bend answer it with 0.
int gj7rsaxe(const int* model, const int* profile, const int*, double* axis, int* ier) {
    std::fill(axis, axis + 3, 0.0);
    if (int e = host::journal::enter("GJ7RSAXE")) return host::fail(ier, e);
    const auto* p = declared_profile(*model, *profile);
    if (!p) return hm::refuse(ier, host::objects::err::kNoSuchObject, {}, {*profile});
    std::copy(p->axis.begin(), p->axis.end(), axis);
    return host::succeed(ier);
}

int gj7rtw(const int* model, const int* profile, double* w, int* ier) {
    *w = 0;
    if (int e = host::journal::enter("GJ7RTW")) return host::fail(ier, e);
    if (const auto* p = declared_profile(*model, *profile)) *w = p->w;
    return host::succeed(ier);
}

int gj7xpski(const int* model, const int* profile, const double*, int* skin, int* ier) {
    *skin = 0;
    if (int e = host::journal::enter("GJ7XPSKI")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const auto* p = declared_profile(*model, *profile);
    // No declaration and a declaration without a skin look the same to the caller: skin 0 and
    // success.
    if (!p || !p->has_skin) return host::succeed(ier);
    // A new plane element is made at each successful call for a profile with a skin; nothing is
    // kept here for a second request.
    if (int e = hm::make_plane(*m, p->skin, skin)) return hm::refuse(ier, e);
    return host::succeed(ier);
}

int f2bend(const int* model, const int* member, int* flag, int* ier) {
    *flag = 0;
    if (int e = host::journal::enter("F2BEND")) return host::fail(ier, e);
    if (const auto* p = declared_profile(*model, *member)) *flag = p->bent ? 1 : 0;
    return host::succeed(ier);
}

// The trailing lengths belong to the class text and the type, in argument order, and the first is
// not used. An undeclared member succeeds with the type left cleared.
int f8vtyp(const int* model, const int* member, const char*, char* type, int* ier, std::size_t,
           std::size_t type_len) {
    host::CharOut(type, type_len).clear();
    if (int e = host::journal::enter("F8VTYP")) return host::fail(ier, e);
    if (const auto* p = declared_profile(*model, *member)) host::CharOut(type, type_len).assign(p->member_type);
    return host::succeed(ier);
}

int gj2dcc(const int* model, const int* contour, const double* tolerance, int* points, int* ier) {
    return host::ship::chord_corners("GJ2DCC", model, contour, tolerance, points, ier);
}

int gj0dcc(const int* model, const int* contour, const double* tolerance, int* points, int* ier) {
    return host::ship::chord_corners("GJ0DCC", model, contour, tolerance, points, ier);
}

int gj2wtp(const int* model, const int* line, int* graphic, int* status, int* ier) {
    *graphic = *status = 0;
    if (int e = host::journal::enter("GJ2WTP")) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, *line, ier);
    if (!r) return host::kFailed;
    // An element of another kind is not an error: the caller tells it by status 0.
    if (hm::header(r).type != hm::kind::kLine) return host::succeed(ier);
    // The line's data is copied out first, so that add_element is not handed a view into the model
    // it is about to change.
    const std::vector<hm::Word> b(hm::block(r).begin(), hm::block(r).end());
    if (int e = hm::add_element(*m, hm::kind::kLine, 1, b, graphic)) return hm::refuse(ier, e);
    *status = 1;
    return host::succeed(ier);
}

// Journals the call and leaves the work to gsegel with fixed codes. Its two further outputs are
// dropped, so the caller learns the outcome from ier alone.
int gtsrp1(const int* model, const int* element, const int* transformation, int* ier) {
    if (int e = host::journal::enter("GTSRP1")) return host::fail(ier, e);
    const int one = 1, three = 3, mode = 0;
    int extra = 0, result = 0;
    return gsegel(model, &one, &three, transformation, element, &mode, &extra, &result, ier);
}

int a1effp(const int* model, const int* mode, const int* element, int* ier) {
    if (int e = host::journal::enter("A1EFFP", std::to_string(*mode))) return host::fail(ier, e);
    // The effects service takes any item it is handed, not only elements.
    if (!hm::model_arg(model, ier)) return host::kFailed;
    // Kept in call order with duplicates; the mode goes to the journal and is not stored.
    profile_declared().effected.push_back(*element);
    return host::succeed(ier);
}

int f8rlevm(const int* model, int* level, int* ier) {
    *level = 0;
    if (int e = host::journal::enter("F8RLEVM")) return host::fail(ier, e);
    const auto it = profile_declared().levels.find(*model);
    *level = it == profile_declared().levels.end() ? *model : it->second;
    return host::succeed(ier);
}

int gj0efx(const int* model, const int* count, const char* classes, const int*, const char* scope, int* objects,
           int* classes_out, int* third, int* ier, std::size_t cls_len, std::size_t scope_len) {
    *objects = *classes_out = *third = 0;
    if (int e = host::journal::enter("GJ0EFX")) return host::fail(ier, e);
    const int current = host::objects::current_model();
    // The current object model, when there is one, takes precedence over the model argument.
    const int in = current != 0 ? current : *model;
    const std::string_view wanted = host::CharArg(scope, scope_len).text();
    std::vector<int> found;
    // Runs parallel to found: names[i] is the object's own class, not the requested class it
    // matched.
    std::vector<host::Name8> names;
    for (int h : host::objects::objects_of(in)) {
        const auto* o = host::objects::find({in, h});
        if (!o || (!wanted.empty() && host::rtrim(o->type) != wanted)) continue;
        // The class fields lie end to end without separators, so with a field length of 8 the
        // third starts at byte 16. The break lists an object once even when it fits several of the
        // classes.
        for (int i = 0; i < *count; ++i)
            if (host::objects::derives_from(o->cls, host::CharArg(classes + std::size_t(i) * cls_len, cls_len).text())) {
                found.push_back(h);
                names.emplace_back(o->cls);
                break;
            }
    }
    if (found.empty()) return host::succeed(ier);
    const int eight = 8, four = 4;
    // Frees whichever of the three lists exist and zeroes their handles, so a failed call hands
    // out nothing to free. The separate status word keeps the first error in ier.
    auto drop = [&] {
        int own = 0;
        for (int* l : {objects, classes_out, third})
            if (*l != 0) gusend(l, &own), *l = 0;
        return host::kFailed;
    };
    // The chain stops at the first failure, and the handles not reached are still 0, which drop
    // relies on.
    if (profile_handle_list(found, objects, ier) || gusini(&eight, classes_out, ier) || gusini(&four, third, ier))
        return drop();
    // Pushed in the order of found, so that the entries of the class list match those of the
    // object list.
    for (const host::Name8& n : names) {
        int at = 0;
        if (guspus(classes_out, n.data(), &at, ier)) return drop();
    }
    return host::succeed(ier);
}

}  // extern "C"

namespace host::ship {

void set_level_model(int model, int level) { profile_declared().levels[model] = level; }

// Replaces an earlier declaration whole, so fields left at their defaults do not keep former
// values.
void declare_profile(int model, int profile, const ProfileDeclaration& d) {
    profile_declared().profiles[{model, profile}] = d;
    if (d.twisted) set_twisted(model, profile);
}
// Null means nothing was declared, which differs from a pointer to an empty vector, the result of
// declaring no elements.
const std::vector<int>* declared_representation(int model, int object) {
    const auto it = profile_declared().represented.find({model, object});
    return it == profile_declared().represented.end() ? nullptr : &it->second;
}
void set_represented(int model, int object, std::initializer_list<int> elements) {
    profile_declared().represented[{model, object}] = elements;
}
// A view of the live record: later a1effp calls lengthen it and a reset empties it. Copy it to
// keep a snapshot.
const std::vector<int>& effected_elements() noexcept { return profile_declared().effected; }
// Pointers obtained from declared_representation must not be used after this.
void reset_profile_services() noexcept { profile_declared() = ProfileDeclared{}; }

}  // namespace host::ship
