// Services around the refresh of a part's trace and connections.
#include "host/ship/part_refresh.h"

#include <map>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/plate_services.h"

namespace host::ship {

namespace {

// Answers calls made around refreshing a part, some from declared values and some from the live
// model and its object links. One static RefreshState holds the centres, twisted traces and arc
// angles put in by the setters, and two logs that j70xtas and j70dcy append to, read back through
// space_decreases and cycle_checks. gj7ccog also changes the centres it reads, so the order of
// calls matters there. gj7dcnx removes objects, and sh2mtwt leaves new elements in the model for
// its caller.
struct Twisted {
    Centre direction{}, normal{};
    int support = 0;
    Centre start{}, end{};
};
struct RefreshState {
    std::map<std::pair<int, int>, std::vector<Centre>> centres;
    std::map<std::pair<int, int>, Twisted> twisted;
    std::map<std::pair<int, int>, double> angles;
    std::vector<std::pair<int, int>> decreases;
    std::vector<std::string> cycles;
};
RefreshState& refresh() {
    static RefreshState s;
    return s;
}

}  // namespace

void set_centres(int model, int object, std::vector<Centre> centres) {
    refresh().centres[{model, object}] = std::move(centres);
}
void set_twisted_trace(int model, int member, const Centre& direction, const Centre& normal, int support,
                       const Centre& start, const Centre& end) {
    refresh().twisted[{model, member}] = {direction, normal, support, start, end};
}
void set_arc_angle(int model, int curve, double degrees) { refresh().angles[{model, curve}] = degrees; }
void copy_arc_angle(int model, int curve, int copy) {
    auto& angles = refresh().angles;
    // Inserting into a std::map keeps other iterators valid, so the source angle can still be read
    // while the copy's entry is added. If the source has no angle, the copy's entry stays as it
    // was.
    if (auto it = angles.find({model, curve}); it != angles.end()) angles[{model, copy}] = it->second;
}
// Refers to the live log, which grows with later j70xtas calls and is emptied by
// reset_part_refresh.
const std::vector<std::pair<int, int>>& space_decreases() { return refresh().decreases; }
const std::vector<std::string>& cycle_checks() { return refresh().cycles; }
void reset_part_refresh() { refresh() = RefreshState{}; }

}  // namespace host::ship

namespace hs = host::ship;

extern "C" {

int gimpla(const int* model, int* first, int* second, int* ier) {
    *first = *second = 0;
    if (int e = host::journal::enter("GIMPLA")) return host::fail(ier, e);
    host::model::Model* m = host::model::slot(*model);
    if (!m) return host::fail(ier, host::post_error(host::objects::err::kNoModel, {}, {*model}));
    // Handles run from 1 to elements(), and one without a record adds nothing: 5 handles, 2 of
    // them without a record, give 3.
    for (int e = 1; e <= m->elements(); ++e) *first += host::model::record(*m, e) != nullptr;
    *second = static_cast<int>(host::objects::objects_of(*model).size());
    return host::succeed(ier);
}

int j70xtas(const int* first, const int* second, int* ier) {
    if (int e = host::journal::enter("J70XTAS")) return host::fail(ier, e);
    hs::refresh().decreases.emplace_back(*first, *second);
    return host::succeed(ier);
}

int gj7ccog(const int* model, const int* objects, double* centre, int* ier) {
    for (int i = 0; i < 3; ++i) centre[i] = 0;
    if (int e = host::journal::enter("GJ7CCOG")) return host::fail(ier, e);
    int size = 0, n = 0;
    if (gusinf(objects, &size, &n, ier)) return host::kFailed;
    hs::Centre sum{};
    for (int i = 1; i <= n; ++i) {
        unsigned char w[4];
        if (gusrea(objects, &i, w, ier)) return host::kFailed;
        const int o = static_cast<int>(host::load_be32(w));
        auto it = hs::refresh().centres.find({*model, o});
        // A missing centre fails the call with centre still 0, but centres already used up for
        // earlier objects in the list are not put back.
        if (it == hs::refresh().centres.end() || it->second.empty())
            return host::fail(ier, host::post_error(hs::kNoCentre, {}, {o}));
        // Taken by value, because the erase below would invalidate a reference to the front. Each
        // read moves the object on to its next centre until one is left, which then repeats: with
        // x values 0 and 6 declared, successive reads give 0, 6, 6. An object listed twice takes
        // two turns in one call.
        const hs::Centre c = it->second.front();
        if (it->second.size() > 1) it->second.erase(it->second.begin());
        for (std::size_t k = 0; k < 3; ++k) sum[k] += c[k];
    }
    // The test avoids dividing by zero, so an empty list succeeds with the centre at 0. Objects
    // count equally: x values 2 and 4 give 3.
    if (n > 0)
        for (std::size_t k = 0; k < 3; ++k) centre[k] = sum[k] / n;
    return host::succeed(ier);
}

int ibawqm(const int* mode, int* ier) {
    (void)mode;
    if (int e = host::journal::enter("IBAWQM")) return host::fail(ier, e);
    return host::succeed(ier);
}

int f8wcslx(const int* model, const int* part, const int* end, int* object, int* ier) {
    *object = 0;
    if (int e = host::journal::enter("F8WCSLX", std::to_string(*end))) return host::fail(ier, e);
    const auto ends = host::objects::related({*model, *part}, "CONNECTR");
    // The end counts from 1, so end 2 reads ends[1]. The lower bound is needed because 0 would
    // pass the size test and index before the start. An end out of range succeeds with object 0.
    if (*end >= 1 && static_cast<std::size_t>(*end) <= ends.size())
        *object = ends[static_cast<std::size_t>(*end - 1)].object;
    return host::succeed(ier);
}

int gj7dcnx(const int* model, const int* element, const char* cls, const char* option, int* ier,
            std::size_t cls_len, std::size_t option_len) {
    (void)cls, (void)cls_len, (void)option, (void)option_len;
    if (int e = host::journal::enter("GJ7DCNX")) return host::fail(ier, e);
    // The handles are gathered first because removing an object can change the collection of links
    // being walked.
    std::vector<int> referring;
    for (const auto& l : host::objects::links())
        if (l.to == host::objects::Ref{*model, *element} && l.relation == "CONNECTR") referring.push_back(l.from.object);
    // An object can be gathered twice, through two links, so it is looked up again before removal.
    // If a removal fails, the ones before it are not restored.
    for (int c : referring)
        if (host::objects::find({*model, c}))
            if (int e = host::objects::remove({*model, c})) return host::fail(ier, e);
    return host::succeed(ier);
}

int j70dcy(const char* name, const int* pile, const int* stack, int* ier, std::size_t name_len) {
    (void)pile, (void)stack;
    if (int e = host::journal::enter("J70DCY")) return host::fail(ier, e);
    hs::refresh().cycles.emplace_back(host::CharArg(name, name_len).raw());
    return host::succeed(ier);
}

int sh2mtwt(const int* model, const int* member, const int* pile, const int* stack, double* direction,
            double* normal, int* support, int* twist, int* start, int* end, int* ier) {
    (void)pile, (void)stack;
    *support = *twist = *start = *end = 0;
    if (int e = host::journal::enter("SH2MTWT")) return host::fail(ier, e);
    const auto it = hs::refresh().twisted.find({*model, *member});
    if (it == hs::refresh().twisted.end()) return host::fail(ier, host::post_error(hs::kNoTwistedTrace, {}, {*member}));
    host::model::Model* m = host::model::slot(*model);
    if (!m) return host::fail(ier, host::post_error(host::objects::err::kNoModel, {}, {*model}));
    const hs::Twisted& t = it->second;
    int made[3] = {0, 0, 0};
    // A 0 in made marks an element not made yet. If the end point fails, for example, the first
    // two elements are erased and the error code is passed on.
    auto undo = [&](int e) {
        for (int x : made)
            if (x) host::model::erase_element(*m, x);
        return host::fail(ier, e);
    };
    if (j70xdup(model, &t.support, &made[0], ier)) return undo(*ier);
    if (int e = host::model::make_point(*m, t.start.data(), &made[1])) return undo(e);
    if (int e = host::model::make_point(*m, t.end.data(), &made[2])) return undo(e);
    // The vectors are written once all three elements exist, so a failure before this leaves
    // direction and normal as they were.
    for (int i = 0; i < 3; ++i) direction[i] = t.direction[static_cast<std::size_t>(i)];
    for (int i = 0; i < 3; ++i) normal[i] = t.normal[static_cast<std::size_t>(i)];
    *support = t.support;
    *twist = made[0];
    *start = made[1];
    *end = made[2];
    return host::succeed(ier);
}

int gscsc1(const int* model, const int* curve, const int* option, int* converted, int* ier) {
    (void)option;
    *converted = 0;
    if (int e = host::journal::enter("GSCSC1")) return host::fail(ier, e);
    if (j70xdup(model, curve, converted, ier)) return host::kFailed;
    return host::succeed(ier);
}

int gsdicc(const int* model, const int* curve, double* centre, double* radius, double* angle, int* ier) {
    for (int i = 0; i < 3; ++i) centre[i] = 0;
    *radius = *angle = 0;
    if (int e = host::journal::enter("GSDICC")) return host::fail(ier, e);
    // The angle is passed on in the degrees given to set_arc_angle, and stays 0 when none is set;
    // centre and radius come back 0 in either case.
    if (auto it = hs::refresh().angles.find({*model, *curve}); it != hs::refresh().angles.end()) *angle = it->second;
    return host::succeed(ier);
}

// Whatever the curve, the index is 1 once the journal lets the call through, and 0 if it is
// refused. gslisl in turn gives parameter 0 for any index.
int gslili(const int* model, const int* curve, int* index, int* ier) {
    (void)model, (void)curve;
    *index = 0;
    if (int e = host::journal::enter("GSLILI")) return host::fail(ier, e);
    *index = 1;
    return host::succeed(ier);
}

int gslisl(const int* model, const int* curve, const int* index, double* parameter, int* ier) {
    (void)model, (void)curve, (void)index;
    *parameter = 0;
    if (int e = host::journal::enter("GSLISL")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
