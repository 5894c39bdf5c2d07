// Contours of parts as named lines, and the intersection of two space lines.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_ends.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"

namespace {

// One named line of a contour; line is the element number handed to the caller.
struct Line {
    std::string name;
    int line;
};

// Contours registered beforehand: of_elements is keyed by model and element, built by the first
// argument of j70x3ct alone.
struct Contours {
    std::map<std::pair<int, int>, std::vector<Line>> of_elements;
    std::map<int, std::vector<Line>> built;
};

// The one store shared by the setters, the reset and the look-ups, made on first use.
Contours& contours() {
    static Contours c;
    return c;
}

// Copies each name into a string, so the store does not depend on the caller's text.
std::vector<Line> lines_of(std::initializer_list<host::ship::NamedLine> lines) {
    std::vector<Line> out;
    for (const auto& l : lines) out.push_back({std::string(l.name), l.line});
    return out;
}

// The two stacks of a contour; on failure none is handed out.
int hand_out(const std::vector<Line>* lines, int* names, int* elements, int* count, int* ier) {
    *names = *elements = *count = 0;
    const int name_len = static_cast<int>(host::ship::kLineNameLen), four = 4;
    if (gusini(&name_len, names, ier)) return host::kFailed;
    if (gusini(&four, elements, ier)) {
        // The clean-up reports into its own variable, so that ier keeps the error that caused it.
        int e = 0;
        gusend(names, &e);
        *names = 0;
        return host::kFailed;
    }
    // A null pointer, meaning no contour registered, gives two empty stacks, count 0 and success.
    // The stacks are then the caller's to end.
    for (const Line& l : lines ? *lines : std::vector<Line>{}) {
        std::array<char, host::ship::kLineNameLen> name{};
        host::CharOut(name.data(), name.size()).assign(l.name);
        unsigned char w[4];
        // The number goes onto the stack as four bytes, high byte first, whatever the machine: 258
        // becomes 0, 0, 1, 2.
        host::store_be32(w, static_cast<std::uint32_t>(l.line));
        int at = 0;
        if (guspus(names, name.data(), &at, ier) || guspus(elements, w, &at, ier)) {
            int e = 0;
            gusend(names, &e);
            gusend(elements, &e);
            *names = *elements = *count = 0;
            return host::kFailed;
        }
        ++*count;
    }
    return host::succeed(ier);
}

// A space line's origin and unit direction.
bool read_line(const int* model, int line, std::array<double, 3>& origin, std::array<double, 3>& direction,
               int* ier) {
    int type = 0, form = 0;
    if (girtps(model, &line, &type, &form, ier)) return false;
    if (type != host::model::kind::kLine) {
        host::fail(ier, host::post_error(host::model::err::kWrongKind, {}, {line, type}));
        return false;
    }
    // Room for exactly the eight 8-byte reals asked for. The direction is in reals 2 to 4 (bytes
    // 16 to 39) and the origin in 5 to 7 (bytes 40 to 63), counting from 0.
    unsigned char words[64];
    const int eight = 8;
    if (girmat(model, &line, &eight, words, ier)) return false;
    for (int i = 0; i < 3; ++i) {
        direction[static_cast<std::size_t>(i)] = host::load_be_f64(words + 8 * (2 + i));
        origin[static_cast<std::size_t>(i)] = host::load_be_f64(words + 8 * (5 + i));
    }
    // The intersection takes unit directions; a record without a usable one is refused.
    const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                    direction[2] * direction[2]);
    // Written as a negation so that a NaN length is refused along with zero.
    if (!(length > 0.0) || !std::isfinite(length)) {
        host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {line}));
        return false;
    }
    for (double& d : direction) d /= length;
    return true;
}

}  // namespace

namespace host::ship {

// Replaces any lines set earlier for the same element.
void set_contour_lines(int model, int element, std::initializer_list<NamedLine> lines) {
    contours().of_elements[{model, element}] = lines_of(lines);
}
void set_built_contour(int first_argument, std::initializer_list<NamedLine> lines) {
    contours().built[first_argument] = lines_of(lines);
}
void reset_contours() { contours() = Contours{}; }

}  // namespace host::ship

extern "C" {

// An element with no contour set is not an error: the caller gets empty stacks and count 0.
int j70x3dt(const int* model, const int* element, int* names, int* lines, int* count, int* ier) {
    *names = *lines = *count = 0;
    if (int e = host::journal::enter("J70X3DT")) return host::fail(ier, e);
    const auto it = contours().of_elements.find({*model, *element});
    return hand_out(it == contours().of_elements.end() ? nullptr : &it->second, names, lines, count, ier);
}

int j70x3ct(const int* model, const int* a1, const int* a2, const int* a3, const int* a4, const int* a5, int* names,
            int* lines, int* count, int* ier) {
    (void)model, (void)a2, (void)a3, (void)a4, (void)a5;
    *names = *lines = *count = 0;
    if (int e = host::journal::enter("J70X3CT")) return host::fail(ier, e);
    // Only the first argument selects the contour; a2 to a5 and the model play no part.
    const auto it = contours().built.find(*a1);
    return hand_out(it == contours().built.end() ? nullptr : &it->second, names, lines, count, ier);
}

// Lines that do not meet are a success with point 0, so callers must test the outputs and not just
// the return value. second is zeroed and not written again here.
int j70xin2(const int* model, const int* line1, const int* line2, int* found, int* second, int* point, int* ier) {
    *found = *second = *point = 0;
    if (int e = host::journal::enter("J70XIN2")) return host::fail(ier, e);
    // No point made: a temporary mode for the next element, set for this point, ends here, or the
    // next lasting element of the model would be made temporary.
    const auto none = [&] {
        host::model::Model* m = host::model::slot(*model);
        // Only the "next element" mode is cleared; any other temporary mode stays in force.
        if (m && !m->ges.empty() && m->g(host::model::ges::kTempMode) == host::model::ges::kTemporaryNext)
            m->set_g(host::model::ges::kTempMode, 0);
        return host::succeed(ier);
    };
    int type1 = 0, type2 = 0, form = 0;
    if (girtps(model, line1, &type1, &form, ier) || girtps(model, line2, &type2, &form, ier)) return host::kFailed;
    const bool straight1 = type1 == host::model::kind::kLine, straight2 = type2 == host::model::kind::kLine;
    // Two curves do not enter this branch: they go on to read_line, which refuses the first with
    // kWrongKind.
    if (straight1 != straight2) {
        // A line and a curve (the support of a bent member): where the line meets the curve.
        if (gsoxlc(model, straight1 ? line1 : line2, straight1 ? line2 : line1, found, point, ier))
            return host::kFailed;
        // The point decides, not found: without one, the temporary mode still has to be ended.
        if (*point == 0) return none();
        return host::succeed(ier);
    }
    std::array<double, 3> o1{}, d1{}, o2{}, d2{};
    if (!read_line(model, *line1, o1, d1, ier) || !read_line(model, *line2, o2, d2, ier)) return host::kFailed;
    double curve = 0, tolerance = 0, infinity = 0, sag = 0, distance = 0;
    if (girtol(model, &curve, &tolerance, &infinity, &sag, &distance, ier)) return host::kFailed;
    // The nearest points o1 + s d1 and o2 + t d2 of the two lines (unit directions).
    const auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    const std::array<double, 3> w{o1[0] - o2[0], o1[1] - o2[1], o1[2] - o2[2]};
    // Setting the joining vector at right angles to both directions gives s and t. For o1 (0,0,0),
    // d1 (1,0,0), o2 (3,-2,0), d2 (0,1,0): w is (-3,2,0), b 0, d -3, e 2, so s is 3, t is 2, and
    // both points are (3,0,0). The 1 in the denominator holds only because read_line returns unit
    // directions.
    const double b = dot(d1, d2), d = dot(d1, w), e = dot(d2, w), denominator = 1.0 - b * b;
    // The denominator is the squared sine of the angle between the lines, so the limit is about a
    // millionth of a radian. Opposite directions and coinciding lines end here too, before the
    // division.
    if (denominator <= 1e-12) return none();  // parallel: they do not meet in a point
    const double s = (b * e - d) / denominator, t = (e - b * d) / denominator;
    std::array<double, 3> p1{}, p2{}, mid{};
    for (std::size_t i = 0; i < 3; ++i) {
        p1[i] = o1[i] + s * d1[i];
        p2[i] = o2[i] + t * d2[i];
        mid[i] = 0.5 * (p1[i] + p2[i]);
    }
    const double gap = std::sqrt((p1[0] - p2[0]) * (p1[0] - p2[0]) + (p1[1] - p2[1]) * (p1[1] - p2[1]) +
                                 (p1[2] - p2[2]) * (p1[2] - p2[2]));
    // Skew lines count as meeting when their gap is at most the model's tolerance. The point made
    // is the midpoint, at most half the tolerance from either line.
    if (gap > tolerance) return none();
    // found is set only after the point exists, so a failure here leaves it 0.
    if (giwpt(model, mid.data(), point, ier)) return host::kFailed;
    *found = 1;
    return host::succeed(ier);
}

}  // extern "C"
