// The host services of the conversion of a solid into a free plate, as declared by a test or the
// site: geometry stamps, the dependents of a plate's limits, the limits made from a contour, the
// supports of extrusion profiles, the switching of a solid's operands and the frame of a plane.
#include "host/ship/free_plate_services.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "host/objects/objects.h"

namespace {

namespace ob = host::objects;
namespace hm = host::model;
namespace hk = host::kernel;

// Filled by set_limit_dependents and read by gj7rf. Entries of referred and referring belong
// together by position; elements is a separate list with its own length.
struct Dependents {
    std::vector<int> referred, referring, elements;
};

// Shared by the declaring functions and the host calls below. Stamps are keyed by identifier alone
// and handed holds (solid, object) without a model; the other members are keyed by model first.
// Declared_off and off stay apart because gbmpva changes only off, while gbrpva reads both: an
// operand declared off still reads 1 after gbmpva switches it on.
struct FreePlateState {
    std::map<int, std::array<int, 3>> stamps;
    std::map<std::pair<int, int>, Dependents> dependents;
    std::vector<std::pair<int, int>> handed;
    std::set<std::pair<int, int>> declared_off;
    std::map<std::pair<int, int>, std::set<int>> off;
};
// Built on first use, so declarations made during static initialization elsewhere find it ready.
FreePlateState& state() {
    static FreePlateState s;
    return s;
}


// The support an extrusion's profile rests on, as declared for the profile.
int declared_support(const char* routine, const int* model, const int* profile, int* support, int* ier) {
    *support = 0;
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    hk::Played p;
    // Two kinds of failure are kept apart: a nonzero return from play ends the call before the
    // answer is used, while p.code is the code the answer itself carries. The support stays 0 in
    // both cases.
    if (int e = hk::play(routine, hk::key_of({*profile}), *m, p, 1)) return host::fail(ier, e);
    hk::give_lists(p, {});
    if (p.code) return host::fail(ier, p.code);
    *support = p.ints[0];
    return host::succeed(ier);
}

}  // namespace

namespace host::ship {

void set_geometry_stamp(int identifier, const std::array<int, 3>& stamp) { state().stamps[identifier] = stamp; }
void set_limit_dependents(int model, int plate, std::vector<int> referred, std::vector<int> referring,
                          std::vector<int> elements) {
    // Replaces whatever was declared for the same plate before; nothing is merged.
    state().dependents[{model, plate}] = {std::move(referred), std::move(referring), std::move(elements)};
}
// A reference to the live list: later gj7fpdp calls, an undo or a reset change what the holder
// sees, so copy it to compare states.
const std::vector<std::pair<int, int>>& dependents_handed() { return state().handed; }
// Only reset_free_plate_services takes this declaration back.
void set_operand_off(int model, int operand) { state().declared_off.insert({model, operand}); }
std::vector<int> switched_off(int model, int solid) {
    // The copy comes out in ascending order without duplicates, because the parameters are kept in
    // a set. A solid gbmpva never touched gives an empty vector.
    const auto it = state().off.find({model, solid});
    return it == state().off.end() ? std::vector<int>{} : std::vector<int>(it->second.begin(), it->second.end());
}
void reset_free_plate_services() { state() = FreePlateState{}; }

int keep_copy(int model, int element, int* copy, int* ier) {
    *copy = 0;
    hm::Model* m = hm::model_arg(&model, ier);
    if (!m) return host::kFailed;
    const hm::Word* r = hm::element_arg(*m, element, ier);
    if (!r) return host::kFailed;
    // The data goes into a vector of its own first, so the source of the new element does not rest
    // on model storage while the model is being added to.
    const std::vector<hm::Word> block(hm::block(r).begin(), hm::block(r).end());
    if (int e = hm::add_element(*m, hm::header(r).type, hm::header(r).form, block, copy)) return hm::refuse(ier, e);
    return host::kOk;
}

}  // namespace host::ship

extern "C" {

int acctms(const int* identifier, const int* count, int* current, int* ier) {
    // Clears all count places, though a stamp fills at most three: with count 5 and stamp 7, 8, 9
    // the result is 7, 8, 9, 0, 0. On failure the caller finds zeros.
    for (int k = 0; k < *count; ++k) current[k] = 0;
    if (int e = host::journal::enter("ACCTMS")) return host::fail(ier, e);
    const auto it = state().stamps.find(*identifier);
    if (it == state().stamps.end()) return host::fail(ier, host::post_error(host::ship::kNoStamp, {}, {*identifier}));
    for (int k = 0; k < *count && k < 3; ++k) current[k] = it->second[static_cast<std::size_t>(k)];
    return host::succeed(ier);
}

int gj7rf(const int* model, const int* plate, int* count, int* referred, int* referring, int* a, int* elements,
          int* ier) {
    *count = *a = 0;
    *referred = *referring = *elements = 0;
    if (int e = host::journal::enter("GJ7RF")) return host::fail(ier, e);
    const auto it = state().dependents.find({*model, *plate});
    // A plate with nothing declared is no error: count and all three list handles stay 0.
    if (it == state().dependents.end()) return host::succeed(ier);
    const Dependents& d = it->second;
    // Frees the lists already made and zeroes their handles. The local e keeps gusend from
    // overwriting the error already in ier.
    auto undo = [&] {
        int e = 0;
        for (int* l : {referred, referring, elements})
            if (*l) gusend(l, &e), *l = 0;
        return host::kFailed;
    };
    // The chain stops at the first list that fails, leaving later handles at 0 for undo to skip.
    // On success the lists are handed over whole, but count is the shorter of the paired two: 3
    // referred and 2 referring give 2.
    if (host::new_handle_list(d.referred, referred, ier) || host::new_handle_list(d.referring, referring, ier) ||
        host::new_handle_list(d.elements, elements, ier))
        return undo();
    *count = static_cast<int>(std::min(d.referred.size(), d.referring.size()));
    return host::succeed(ier);
}

int gj7fpdp(const int* model, const int* solid, const int* object, int* ier) {
    if (int e = host::journal::enter("GJ7FPDP")) return host::fail(ier, e);
    // Only the object is checked for existence; the solid is recorded as given.
    if (!ob::find({*model, *object}))
        return host::fail(ier, host::post_error(ob::err::kNoSuchObject, {}, {*object, *model}));
    state().handed.emplace_back(*solid, *object);
    // Undoing the object layer's change removes the last entry, which is the right one as long as
    // changes are undone newest first.
    ob::record_change([] { state().handed.pop_back(); });
    return host::succeed(ier);
}

int f2climp(const int* model, const int* plate, const char* cls, const int* contour, int* limits, int* ier,
            std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *limits = 0;
    if (int e = host::journal::enter("F2CLIMP")) return host::fail(ier, e);
    if (!ob::find({*model, *plate}))
        return host::fail(ier, host::post_error(ob::err::kNoSuchObject, {}, {*plate, *model}));
    // All handles are read before any limit is created, so an unreadable contour leaves the plate
    // unchanged.
    std::vector<int> curves;
    int size = 0, n = 0;
    if (*contour && gusinf(contour, &size, &n, ier)) return host::kFailed;
    // A contour handle of 0, or a list whose items are not 4 bytes wide, yields no curves and thus
    // no limits.
    for (int i = 1; i <= n && size == 4; ++i) {
        int curve = 0;
        if (host::read_handle(*contour, i, &curve, ier)) return host::kFailed;
        curves.push_back(curve);
    }
    std::vector<int> made;
    // Numbering is left out when the attribute is not defined, instead of failing the whole call.
    const bool numbered = ob::attribute_def("NUMBER", "NUMBER") != nullptr;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const int limit = ob::create(*model, "F2PLIMIT", ier);
        if (!limit) return host::kFailed;
        made.push_back(limit);
        if (int e = ob::link({*model, *plate}, "HAS", "HAS_LIMT", {*model, limit})) return host::fail(ier, e);
        int kept = 0;
        if (host::ship::keep_copy(*model, curves[i], &kept, ier)) return host::kFailed;
        if (int e = ob::attach({*model, limit}, kept)) return host::fail(ier, e);
        if (numbered) {
            int occurrence = 0;
            // The group must exist first: its occurrence tells set_attribute where to write.
            // Numbers start at 1, so three curves give 1, 2, 3.
            if (int e = ob::add_group({*model, limit}, "NUMBER", &occurrence)) return host::fail(ier, e);
            if (int e = ob::set_attribute({*model, limit}, "NUMBER", occurrence, "NUMBER",
                                          static_cast<std::int64_t>(i + 1)))
                return host::fail(ier, e);
        }
    }
    return host::new_handle_list(made, limits, ier) ? host::kFailed : host::succeed(ier);
}

int gssgsk(const int* model, const int* profile, const int* transformation, int* support, int* ier) {
    (void)transformation;
    // The three support calls differ only in the routine name, under which the answer for the
    // profile is looked up.
    return declared_support("GSSGSK", model, profile, support, ier);
}
int gssgsf(const int* model, const int* profile, const int* transformation, int* support, int* ier) {
    (void)transformation;
    return declared_support("GSSGSF", model, profile, support, ier);
}
int gsfgfa(const int* model, const int* profile, const int* transformation, int* support, int* ier) {
    (void)transformation;
    return declared_support("GSFGFA", model, profile, support, ier);
}

int girspb(const int* triples, const int* count, const int* operand, const int* item, int* parameter, int* ier) {
    (void)item;
    if (int e = host::journal::enter("GIRSPB")) return host::fail(ier, e);
    // The triples lie flat, and a match in any of the three places counts. With 10, 11, 12, 20,
    // 21, 22 and operand 21, i = 1 matches at index 4 and parameter becomes 21. Without a match
    // parameter is left as it was.
    for (int i = 0; i < *count; ++i)
        if (triples[3 * i] == *operand || triples[3 * i + 1] == *operand || triples[3 * i + 2] == *operand) {
            *parameter = *operand;
            return host::succeed(ier);
        }
    return host::fail(ier, host::post_error(hm::err::kBadValue, {"GIRSPB"}, {*operand}));
}

int gbmpva(const int* model, const int* solid, const int* parameter, const int* state_value, int* ier) {
    if (int e = host::journal::enter("GBMPVA")) return host::fail(ier, e);
    const auto* s = hk::solids::find(*model, *solid);
    if (!s) return host::fail(ier, host::post_error(hm::err::kBadValue, {"GBMPVA"}, {*solid}));
    // Checked before anything changes, so a refused parameter leaves both the solid and its
    // switches alone.
    if (!hk::solids::component_of(*model, *solid, *parameter))
        return host::fail(ier, host::post_error(hk::solids::kNoComponent, {}, {*solid, *parameter}));
    // Cleared on every accepted call, even when the switch already had the requested state.
    const_cast<hk::solids::Solid*>(s)->evaluated = false;
    auto& off = state().off[{*model, *solid}];
    // Any value other than 1 switches on, and erasing a parameter that was not off does nothing.
    if (*state_value == 1)
        off.insert(*parameter);
    else
        off.erase(*parameter);
    return host::succeed(ier);
}

int gbrpva(const int* model, const int* operand, int* state_value, int* ier) {
    *state_value = 0;
    if (int e = host::journal::enter("GBRPVA")) return host::fail(ier, e);
    if (state().declared_off.count({*model, *operand})) *state_value = 1;
    // The call names no solid, so every solid of the model is searched: an operand switched off in
    // one of them reads 1.
    for (const auto& [key, faces] : state().off)
        if (key.first == *model && faces.count(*operand)) *state_value = 1;
    return host::succeed(ier);
}

int gsdiel(const int* model, const int* solid, int* a, double* values, int* b, int* ier) {
    *a = *b = 0;
    for (int k = 0; k < 4; ++k) values[k] = 0;
    if (int e = host::journal::enter("GSDIEL")) return host::fail(ier, e);
    std::array<double, 3> lower{}, upper{};
    if (!hk::solids::box(*model, *solid, &lower, &upper))
        return host::fail(ier, host::post_error(hm::err::kBadValue, {"GSDIEL"}, {*solid}));
    values[0] = 3;
    // The middle of each axis: a box from 2 to 10 along x gives 6 in values[1].
    for (std::size_t k = 0; k < 3; ++k) values[k + 1] = (lower[k] + upper[k]) / 2;
    return host::succeed(ier);
}

int eparmp(const double* a, const double* b, const double* c, const double* d, double* frame) {
    for (int k = 0; k < 9; ++k) frame[k] = 0;
    // There is no ier here, so the return value alone tells of failure, and a journal refusal
    // looks the same as a plane without a normal.
    if (host::journal::enter("EPARMP")) return host::kFailed;
    const double plane[4] = {*a, *b, *c, *d};
    // Only a, b and c count: 0, 0, 0 with d = 5 is refused. The normal need not have unit length
    // to pass.
    if (std::sqrt(*a * *a + *b * *b + *c * *c) == 0) return host::kFailed;
    const std::array<double, 9> f = hk::solids::plane_data(plane, {0, 0, 0}, {1, 0, 0});
    std::copy(f.begin(), f.end(), frame);
    return host::kOk;
}

}  // extern "C"
