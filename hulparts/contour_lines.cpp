// The four named contour lines of a part, and the end points of its welded edge.
#include <array>
#include <utility>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/drafting/services.h"
#include "host/errors/errors.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/field_tables.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

// The fields whose labels name the contour lines.
constexpr int kWeldedEdge = 132, kFreeEdge = 133, kStart = 134, kEnd = 135;
constexpr int kCannotDelete = 410;

// The position of a field's label among the line names (0 when absent). The label is compared
// over the whole width of a name, so that "END" is not taken for a longer name.
int line_position(int field, const int* names, int* position, int* ier) {
    *position = 0;
    std::array<char, hulparts::kLabelLen> label{};
    char type[1], flag1[1], flag2[1], flag3[1], format[16];
    int length = 0, size = 0, count = 0;
    if (j70xff(&field, label.data(), type, &length, flag1, flag2, flag3, format, ier, label.size(), 1, 1, 1, 1,
               sizeof format) ||
        hulparts::stack_info(*names, &size, &count, ier))
        return host::kFailed;
    // A label longer than a name of the stack cannot be among its names; cut short, it would
    // match another.
    const std::string_view text = host::rtrim({label.data(), label.size()});
    if (size < 0 || text.size() > static_cast<std::size_t>(size)) return host::kOk;
    std::string key(static_cast<std::size_t>(size), ' ');
    host::CharOut(key.data(), key.size()).assign(text);
    return j70tii(names, key.data(), &size, position, ier, key.size());
}

// Deletes a point; one the host will not delete is erased after the layer's changes are dropped.
// Another failure of the delete is the caller's, with the point erased all the same.
int remove_point(const int* model, int* point, int* ier) {
    if (*point == 0) return host::kOk;
    int failure = host::kOk;
    if (gidelt(model, point, ier)) {
        int e = 0;
        if (*ier == kCannotDelete) {
            guerjo();
            gj0rjo();
            *ier = 0;
        } else {
            failure = host::kFailed;
        }
        gieras(model, point, &e);
    }
    *point = 0;
    return failure;
}

}  // namespace

extern "C" {

int j70xpts(const int* model, const double* direction, const int* lines, const int* names, int* point1,
            int* point2, int* ier) {
    *ier = 0;
    *point1 = *point2 = 0;
    int point3 = 0;
    auto fail = [&] {
        for (int* p : {point1, point2}) {
            int e = 0;
            if (*p) gieras(model, p, &e);
            *p = 0;
        }
        int e = 0;
        remove_point(model, &point3, &e);
        return failed(ier, "J70XPTS ");
    };
    double curve = 0, point = 0, infinity = 0, sag = 0, distance = 0;
    if (girtol(model, &curve, &point, &infinity, &sag, &distance, ier)) return fail();
    int line[4] = {};
    const int fields[4] = {kWeldedEdge, kFreeEdge, kStart, kEnd};
    for (int i = 0; i < 4; ++i) {
        int position = 0;
        if (line_position(fields[i], names, &position, ier)) return fail();
        if (position == 0) {
            hulparts::set_code(ier, hulparts::kErrNotFound);
            return fail();
        }
        if (hulparts::read_word(*lines, position, &line[i], ier)) return fail();
    }
    const int &welded = line[0], &free = line[1], &start = line[2], &end = line[3];
    auto meet = [&](int a, int b, int* p) {
        int found = 0, second = 0;
        if (j70xin2(model, &a, &b, &found, &second, p, ier)) return host::kFailed;
        if (found) return host::kOk;
        hulparts::set_code(ier, hulparts::kErrNotFound);
        return host::kFailed;
    };
    // The third point is only for the direction: the host makes it temporary.
    if (meet(welded, start, point1) || meet(welded, end, point2) || gictem(model, ier) ||
        meet(free, start, &point3))
        return fail();
    std::array<std::array<double, 3>, 3> p{};
    for (int i = 0; i < 3; ++i) {
        unsigned char words[24];
        const int three = 3, e = i == 0 ? *point1 : i == 1 ? *point2 : point3;
        if (girmat(model, &e, &three, words, ier)) return fail();
        for (int k = 0; k < 3; ++k)
            p[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = host::load_be_f64(words + 8 * k);
    }
    const double d1[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double d2[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    double n[3];
    gumvec(d1, d2, n);
    if (j70xsca(n, direction) < curve) std::swap(*point1, *point2);
    if (remove_point(model, &point3, ier)) return fail();
    return host::kOk;
}

int j70xpr0(const int* model, const int* element, const int* a1, const int* a2, const int* a3, const int* a4,
            const int* a5, int* welded, int* free, int* start, int* end, int* ier) {
    *ier = 0;
    hulparts::OwnedStack names, lines;
    int count = 0;
    if (*element != 0 ? j70x3dt(model, element, &names.handle, &lines.handle, &count, ier)
                      : j70x3ct(model, a1, a2, a3, a4, a5, &names.handle, &lines.handle, &count, ier))
        return failed(ier, "J70XPR0 ");
    if (count != 4) {
        if (hulparts::set_code(ier, hulparts::kErrBadRequest)) return failed(ier, "J70XPR0 ");
        return host::kOk;
    }
    const int fields[4] = {kWeldedEdge, kStart, kEnd, kFreeEdge};
    int found[4] = {};
    for (int i = 0; i < 4; ++i) {
        int position = 0;
        if (line_position(fields[i], &names.handle, &position, ier)) return failed(ier, "J70XPR0 ");
        if (position == 0) {
            if (hulparts::set_code(ier, hulparts::kErrBadRecord)) return failed(ier, "J70XPR0 ");
            return host::kOk;
        }
        if (hulparts::read_word(lines.handle, position, &found[i], ier)) return failed(ier, "J70XPR0 ");
    }
    *welded = found[0];
    *start = found[1];
    *end = found[2];
    *free = found[3];
    return host::kOk;
}

}  // extern "C"
