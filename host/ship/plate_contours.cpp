// What the host answers while a plate's trace, end points, connection words and contour are
// rebuilt: the crossings of the trace with its limits, the words of the connections and their
// directions, the construction plane's axes and family, and the contour of the plate's type.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/declared.h"
#include "host/kernel/surface_crossings.h"
#include "host/kernel/planar_intersections.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/ship/part_links.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/plate_state.h"

namespace hm = host::model;
namespace hk = host::kernel;
namespace plates = host::ship::plates;

namespace {

// Scaled by the length of the trace in gsoxlp, so the test for parallel does not depend on how
// long the trace is: for a trace of length 1000 the bound is 1e-9.
constexpr double kPlateParallel = 1e-12;
// Entry size of the word list that sh2cdi makes, and the most characters of a word that sh2cor and
// the table lookup in sh2iod look at. The table's longest words, PORTSIDE and STARBOAR, fill it
// exactly.
constexpr std::size_t kPlateWordLen = 8;

// A declared plate_crossing: its status (first integer, 0 when none is given) and the points made.
int plate_crossing(const int* model, std::string_view routine, int key, int* status, int* count, int* point, int* ier) {
    hk::Played p;
    // The declared answer is found by routine name and key alone, so callers choose the key: the
    // crossings here pass the handle of the surface, plane or other curve, not that of the trace.
    if (plates::play(model, routine, std::to_string(key), p, ier)) return host::kFailed;
    // Callers without a status or a count output pass null for it, as gsoxcc does for the status
    // and gsoxll for the count.
    if (status) *status = p.ints.empty() ? 0 : p.ints.front();
    // The count covers each element made, while the caller gets only the first handle: with three
    // made, count is 3 and point is the first of them.
    if (count) *count = static_cast<int>(p.made.size());
    *point = p.made.empty() ? 0 : p.made.front();
    // The whole list goes on, since the handles after the first reach the caller by no output of
    // this function.
    hk::hold_results(p.made);
    // A crossing declared with its surface position (u, v) leaves it for gucsur.
    if (p.reals.size() >= 2)
        if (const hm::Model* m = hm::slot(*model)) hk::hold_surface_position(m->serial, p.reals[0], p.reals[1]);
    return host::succeed(ier);
}

// One row of the word table. A direction of three zeros stands for a word that has an opposite but
// no axis, as with HULT and HULB; sh2cor then answers the same as for an unknown word.
struct PlateWord {
    const char* word;
    const char* opposite;
    hk::Vec direction;
};
// The connection words with a direction, each with its opposite.
constexpr PlateWord kPlateWords[] = {
    {"TOP", "BOTTOM", {0, 0, 1}},   {"BOTTOM", "TOP", {0, 0, -1}},  {"PORTSIDE", "STARBOAR", {0, 1, 0}},
    {"STARBOAR", "PORTSIDE", {0, -1, 0}}, {"FRONT", "AFT", {1, 0, 0}}, {"AFT", "FRONT", {-1, 0, 0}},
    {"HULT", "HULB", {0, 0, 0}},    {"HULB", "HULT", {0, 0, 0}},
};
// Searches the table from the top and gives a pointer into it, or null for an unknown word. Null
// is a normal result: sh2cor then leaves zeros and sh2iod gives the word back.
const PlateWord* plate_word(std::string_view w) {
    for (const auto& p : kPlateWords)
        if (host::equal(w, p.word)) return &p;
    return nullptr;
}

// Makes a list with entries of four bytes, the size of one handle. The size goes by address, hence
// the local variable.
int plate_empty_stack(int* stack, int* ier) {
    const int four = 4;
    return gusini(&four, stack, ier);
}

// A contour of a type with none declared: new lines between the declared points, in order.
int contour_lines(const int* model, int* objects, int* sides, int* contour, int* further, int* ier) {
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    // Keeps the handles of the lines made so far, so that undo can erase them whether or not they
    // have reached the contour list.
    std::vector<int> lines;
    // Takes back a half-made answer. Errors go to scratch, so the failure already reported in ier
    // stands. The three list handles must be zero before the first list is made, since a nonzero
    // value is taken for a list to end; sh2cont clears them first.
    auto undo = [&] {
        int scratch = 0;
        for (int& l : lines) gieras(model, &l, &scratch);
        for (int* s : {objects, contour, further})
            if (*s) gusend(s, &scratch), *s = 0;
        return host::kFailed;
    };
    // Each declared pair gives one line from its first point to its second, and the order of the
    // pairs becomes the order of the sides. Two pairs give two lines and sides = 2.
    for (const auto& [a, b] : plates::state().lines) {
        int line = 0;
        // The comma runs fail first, which reports the code, and then undo, whose kFailed is the
        // value returned.
        if (int e = hm::make_line(*m, a.data(), 1, b.data(), 1, &line)) return host::fail(ier, e), undo();
        lines.push_back(line);
    }
    // The chain stops at the first failure, so later handles are still zero when undo looks at
    // them. The objects and further lists are handed out empty; only the contour list is filled.
    if (plate_empty_stack(objects, ier) || host::new_handle_list(lines, contour, ier) ||
        plate_empty_stack(further, ier))
        return undo();
    *sides = static_cast<int>(lines.size());
    return host::succeed(ier);
}

}  // namespace

extern "C" {

// The curve parameter is unnamed and plays no part: for a given surface the declared answer is
// looked up the same way whichever curve is passed.
int gsoxls(const int* model, const int*, const int* surface, int* status, int* count, int* point, int* ier) {
    *status = *count = *point = 0;
    return plate_crossing(model, "GSOXLS", *surface, status, count, point, ier);
}

// Works as gsoxls does but under its own routine name, so the two can have different answers
// declared for one surface.
int gsoxcs(const int* model, const int*, const int* surface, int* status, int* count, int* point, int* ier) {
    *status = *count = *point = 0;
    return plate_crossing(model, "GSOXCS", *surface, status, count, point, ier);
}

// Crosses a straight trace with a plane. A declared answer for the plane comes first; otherwise
// the point is computed from the geometry and made as a new element.
int gsoxlp(const int* model, const int* trace, const int* plane, int* point, int* status, int* ier) {
    *point = *status = 0;
    if (hk::is_declared("GSOXLP", std::to_string(*plane)))
        return plate_crossing(model, "GSOXLP", *plane, status, nullptr, point, ier);
    if (int e = host::journal::enter("GSOXLP", std::to_string(*plane))) return host::fail(ier, e);
    hm::Model* m = hm::model_arg(model, ier);
    if (!m) return host::kFailed;
    const auto line = hk::curve_form(*m, *trace);
    // The computation needs one start and one direction, so a trace of several segments, or of one
    // that is not straight, is refused with kWrongKind and its handle.
    if (!line || line->segments() != 1 || line->spans[0].kind != hk::Span::kStraight)
        return hm::refuse(ier, hm::err::kWrongKind, {}, {*trace});
    const auto p = hk::plane_form(*m, *plane);
    if (!p) return hm::refuse(ier, hm::err::kWrongKind, {}, {*plane});
    // The direction d keeps the full length of the trace and is not normalised; the tolerance
    // below and the division by along both allow for that.
    const hk::Vec a = line->spans[0].a, d = hk::sub(line->spans[0].b, a), n = p->normal();
    const double along = hk::dot(n, d);
    // Status 2 with point 0 tells the caller there is no single crossing, also when the trace lies
    // in the plane. A trace of zero length ends here too, as 0 <= 0 holds, which keeps the
    // division below from dividing by zero.
    if (std::fabs(along) <= kPlateParallel * hk::norm(d)) {
        *status = 2;
        return host::succeed(ier);
    }
    // Example: a trace from (0,0,0) to (0,0,10) and a plane through (0,0,5) with normal (0,0,1)
    // give along = 10 and a factor of 5 / 10, so the point is (0,0,5). The factor is not held to
    // 0..1: the crossing may lie beyond the ends of the trace. The length of the normal cancels
    // out.
    const hk::Vec at = hk::add(a, hk::scale(d, hk::dot(n, hk::sub(p->o, a)) / along));
    if (giwpt(model, at.data(), point, ier)) return host::kFailed;
    return host::succeed(ier);
}

// Keyed by the other line, the third argument; no count goes out, so null stands in its place.
int gsoxll(const int* model, const int*, const int* other, int* point, int* status, int* ier) {
    *point = *status = 0;
    return plate_crossing(model, "GSOXLL", *other, status, nullptr, point, ier);
}

// Has no status output, so a caller can tell that nothing was found only by count and point being
// 0.
int gsoxcc(const int* model, const int*, const int* other, int* count, int* point, int* ier) {
    *count = *point = 0;
    return plate_crossing(model, "GSOXCC", *other, nullptr, count, point, ier);
}

// Same scheme as gsoxcc, keyed by the second element under its own routine name.
int gj7ielex(const int* model, const int*, const int* second, int* count, int* point, int* ier) {
    *count = *point = 0;
    return plate_crossing(model, "GJ7IELEX", *second, nullptr, count, point, ier);
}

int gj7free(const int* model, const int* part, int* edge, int* ier) {
    *edge = 0;
    // Geometry set for the part wins over a declared answer; zero means none is set.
    if (const int set = host::ship::free_geometry(*model, *part)) {
        if (int e = host::journal::enter("GJ7FREE", std::to_string(*part))) return host::fail(ier, e);
        *edge = set;
        return host::succeed(ier);
    }
    // A part with nothing declared is no error here: the call is journaled and succeeds with edge
    // 0, so callers must test the edge and not only the return value.
    if (!hk::is_declared("GJ7FREE", std::to_string(*part))) {
        if (int e = host::journal::enter("GJ7FREE", std::to_string(*part))) return host::fail(ier, e);
        return host::succeed(ier);
    }
    hk::Played p;
    if (plates::play(model, "GJ7FREE", std::to_string(*part), p, ier)) return host::kFailed;
    *edge = plates::first_made(p);
    return host::succeed(ier);
}

// Hands out up to four elements for a part. The three unnamed inputs have no influence on the
// answer.
int gj7slf(const int* model, const int* part, const int*, const int*, const int*, int* e1, int* e2, int* e3, int* e4,
           int* ier) {
    *e1 = *e2 = *e3 = *e4 = 0;
    hk::Played p;
    if (plates::play(model, "GJ7SLF", std::to_string(*part), p, ier)) return host::kFailed;
    int* out[] = {e1, e2, e3, e4};
    // Bounded on both sides: with two elements made, e3 and e4 keep their zeros; with six, the
    // last two go to no output.
    for (std::size_t i = 0; i < 4 && i < p.made.size(); ++i) *out[i] = p.made[i];
    return host::succeed(ier);
}

// Gives the distance itself, root taken, not its square: (0,0,0) and (3,4,0) give 5. Both
// arguments must hold three values. There is no ier, so the result of the journal call is dropped.
double dist2(const double* a, const double* b) {
    host::journal::enter("DIST2");
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Looks up the connection word declared for a limit's name, appends it to the connections list and
// returns it in word. The other inputs are not used.
int sh2cdi(const char*, const double*, int* connections, const int*, const char* limit_name, const double*,
           char* word, int* ier, std::size_t, std::size_t limit_name_len, std::size_t word_len) {
    host::CharOut(word, word_len).clear();
    const std::string name = plates::name_key(host::CharArg(limit_name, limit_name_len).text());
    if (int e = host::journal::enter("SH2CDI", name)) return host::fail(ier, e);
    // A list is made only when the caller passes 0. Passing the same handle again adds to that
    // list, so one list can gather the words of several limits.
    if (*connections == 0) {
        const int size = static_cast<int>(kPlateWordLen);
        if (gusini(&size, connections, ier)) return host::kFailed;
    }
    const auto it = plates::state().words.find(name);
    // A limit without a word is not an error: word stays blank and nothing is appended, though a
    // list made just above stays with the caller.
    if (it == plates::state().words.end()) return host::succeed(ier);
    // The word is put in a field of the list's entry size, because guspus gets a bare pointer and
    // no length.
    const host::Fixed<kPlateWordLen> w(it->second);
    int at = 0;
    if (guspus(connections, w.data(), &at, ier)) return host::kFailed;
    host::CharOut(word, word_len).assign(it->second);
    return host::succeed(ier);
}

int sh2cor(const char* word, double* direction, int* ier, std::size_t word_len) {
    // Zeros are set before the journal call and the lookup, so a failure or an unknown word leaves
    // a zero vector rather than old values.
    std::fill(direction, direction + 3, 0.0);
    if (int e = host::journal::enter("SH2COR")) return host::fail(ier, e);
    // Only the first eight characters count: STARBOARD is read as STARBOAR and gives (0,-1,0).
    if (const PlateWord* p = plate_word(host::CharArg(word, std::min(word_len, kPlateWordLen)).text()))
        std::copy(p->direction.begin(), p->direction.end(), direction);
    return host::succeed(ier);
}

int sh2iod(const char* word, char* opposite, int* ier, std::size_t word_len, std::size_t opposite_len) {
    const std::string w(host::CharArg(word, std::min(word_len, kPlateWordLen)).text());
    host::CharOut(opposite, opposite_len).clear();
    if (int e = host::journal::enter("SH2IOD")) return host::fail(ier, e);
    const auto& conversions = plates::state().conversions;
    // Declared conversions come before the table and are looked up by the whole word, not by its
    // first eight characters, so a longer word can have a conversion of its own.
    if (auto it = conversions.find(std::string(host::CharArg(word, word_len).text())); it != conversions.end()) {
        host::CharOut(opposite, opposite_len).assign(it->second);
        return host::succeed(ier);
    }
    const PlateWord* p = plate_word(w);
    // An unknown word comes back as its own opposite, cut to eight characters, and the call still
    // succeeds.
    host::CharOut(opposite, opposite_len).assign(p ? std::string_view(p->opposite) : std::string_view(w));
    return host::succeed(ier);
}

int sh2covc(const char* name, const char* start_word, const char* support_word, int* flag, int* ier,
            std::size_t name_len, std::size_t start_len, std::size_t support_len) {
    *flag = 0;
    if (int e = host::journal::enter("SH2COVC")) return host::fail(ier, e);
    // The three parts must be joined in the order name, start word, support word, with a bar
    // between them, just as the declared turns are keyed. Only the name goes through name_key.
    const std::string key = plates::name_key(host::CharArg(name, name_len).text()) + "|" +
                            std::string(host::CharArg(start_word, start_len).text()) + "|" +
                            std::string(host::CharArg(support_word, support_len).text());
    *flag = plates::state().side_turns.count(key) ? 1 : 0;
    return host::succeed(ier);
}

int j70xpd1(const char* name, double* first, double* second, int* ier, std::size_t name_len) {
    std::fill(first, first + 3, 0.0);
    std::fill(second, second + 3, 0.0);
    const std::string n = plates::name_key(host::CharArg(name, name_len).text());
    if (int e = host::journal::enter("J70XPD1", n)) return host::fail(ier, e);
    const plates::NamedPlane* p = plates::named_plane(n);
    // An undeclared plane is an error here, while j70xpdd accepts one and leaves the family blank.
    if (!p) return plates::not_declared(ier, "J70XPD1", n);
    // The definition holds the origin in values 0 to 2, the first axis in 3 to 5 and the second
    // from 6 on. The second copy runs to the end, so it relies on a definition of nine values to
    // fit the caller's three.
    std::copy(p->definition.begin() + 3, p->definition.begin() + 6, first);
    std::copy(p->definition.begin() + 6, p->definition.end(), second);
    return host::succeed(ier);
}

int j70xpdd(const char* text, char* family, double* first, double* second, int* ier, std::size_t text_len,
            std::size_t family_len) {
    host::CharOut(family, family_len).clear();
    std::fill(first, first + 3, 0.0);
    std::fill(second, second + 3, 0.0);
    // The raw text is taken because the plane's name is found by position, in the first 16
    // characters; the text as a whole is the key for the decoded axes.
    const std::string_view t = host::CharArg(text, text_len).raw();
    const std::string n = plates::name_key(t.substr(0, std::min<std::size_t>(t.size(), 16)));
    if (int e = host::journal::enter("J70XPDD", n)) return host::fail(ier, e);
    const std::string whole(host::CharArg(text, text_len).text());
    // Checked before the lookups below, so a text marked undecodable fails even if its name or
    // axes are also declared.
    if (plates::state().undecodable.count(whole))
        return host::fail(ier, host::post_error(host::ship::kUndecodableName, {whole}));
    // Family and axes are found independently, one by name and the other by the whole text. Either
    // may be missing: the output then stays blank or zero and the call succeeds.
    if (const plates::NamedPlane* p = plates::named_plane(n)) host::CharOut(family, family_len).assign(p->family);
    if (auto it = plates::state().decoded.find(whole); it != plates::state().decoded.end()) {
        std::copy(it->second.first.begin(), it->second.first.end(), first);
        std::copy(it->second.second.begin(), it->second.second.end(), second);
    }
    return host::succeed(ier);
}

int j70xpd0(const int* model, const char* name, int* previous, int* plane, int* view, int* ier,
            std::size_t name_len) {
    *previous = *plane = *view = 0;
    const std::string n = plates::name_key(host::CharArg(name, name_len).text());
    if (hk::is_declared("J70XPD0", n)) {
        hk::Played p;
        if (plates::play(model, "J70XPD0", n, p, ier)) return host::kFailed;
        int* out[] = {previous, plane, view};
        // The integers go out in the order previous, plane, view; when fewer are declared, the
        // rest stay 0.
        for (std::size_t i = 0; i < 3 && i < p.ints.size(); ++i) *out[i] = p.ints[i];
        return host::succeed(ier);
    }
    // Nothing declared gives three zeros and success.
    if (int e = host::journal::enter("J70XPD0", n)) return host::fail(ier, e);
    return host::succeed(ier);
}

int sh2ptcv(const char* type, int* code, int* ier, std::size_t type_len) {
    *code = 0;
    const std::string t = plates::name_key(host::CharArg(type, type_len).text());
    if (int e = host::journal::enter("SH2PTCV", t)) return host::fail(ier, e);
    // The structure types this host knows, in the order of their codes.
    static constexpr std::string_view kKnownTypes[] = {"J7FACTY0", "J7SHETY0", "J7PILLA0",
                                                       "J7DOUBL0", "J7CUPTY0", "J7LONGI"};
    // A declared code, even 0, overrides the built-in one for the same type.
    const auto it = plates::state().type_codes.find(t);
    if (it != plates::state().type_codes.end()) {
        *code = it->second;
    } else {
        // The code is the place in the array plus one, so reordering the array changes codes:
        // J7DOUBL0 at index 3 gives 4. A type found nowhere keeps 0.
        for (std::size_t i = 0; i < std::size(kKnownTypes); ++i)
            if (t == kKnownTypes[i]) *code = static_cast<int>(i) + 1;
    }
    return host::succeed(ier);
}

int sh2cont(const int* model, const int*, const int* type, const int*, const int*, int* objects, int* sides,
            int* contour, int* further, int* ier) {
    *objects = *sides = *contour = *further = 0;
    if (int e = host::journal::enter("SH2CONT", std::to_string(*type))) return host::fail(ier, e);
    const auto it = plates::state().contours.find(*type);
    // The four outputs have just been zeroed, which the undo step of contour_lines depends on.
    if (it == plates::state().contours.end()) return contour_lines(model, objects, sides, contour, further, ier);
    // Holds the objects, contour and further lists in that order. The caller's outputs are written
    // only once everything has succeeded, so a failure leaves them at zero.
    int made[3] = {0, 0, 0};
    auto undo = [&] {
        int scratch = 0;
        for (int* s : {&made[0], &made[2]})
            if (*s) gusend(s, &scratch);
        // The copies are known only through the contour list, so they must be erased before that
        // list is ended. Positions count from 1, and an entry that cannot be read is skipped so
        // that the others are still erased.
        if (made[1]) {
            int size = 0, n = 0;
            gusinf(&made[1], &size, &n, &scratch);
            for (int i = 1; i <= n; ++i) {
                int e = 0;
                if (!host::read_handle(made[1], i, &e, &scratch)) gieras(model, &e, &scratch);
            }
            gusend(&made[1], &scratch);
        }
        return host::kFailed;
    };
    if (plate_empty_stack(&made[0], ier) || plate_empty_stack(&made[1], ier) || plate_empty_stack(&made[2], ier)) return undo();
    // The caller gets duplicates, so the declared lines remain for the next call, and erasing the
    // contour does not touch them.
    for (int line : it->second) {
        int copy = 0, at = 0;
        if (j70xdup(model, &line, &copy, ier)) return undo();
        // A copy that did not get onto the list is out of reach of undo, so it is erased here
        // first.
        if (host::push_handle(made[1], copy, ier, &at)) {
            int scratch = 0;
            gieras(model, &copy, &scratch);
            return undo();
        }
    }
    *objects = made[0];
    *contour = made[1];
    *further = made[2];
    *sides = static_cast<int>(it->second.size());
    return host::succeed(ier);
}

// Does nothing but journal the call under the handle of the objects list; the list is neither read
// nor changed.
int sh2cn2(const int*, const int* objects, int* ier) {
    if (int e = host::journal::enter("SH2CN2", std::to_string(*objects))) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
