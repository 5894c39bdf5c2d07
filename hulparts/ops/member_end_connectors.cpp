// Which of a member's two end connectors lies at which end: the connectors are the first two
// objects the member lists under "CONNECTR", each located by its point.
#include <array>
#include <vector>

#include "host/callconv.h"
#include "host/extract/piping_tables.h"
#include "host/objects/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using Point = std::array<double, 3>;

// The objects a member lists under "CONNECTR", in order.
int connectors_of(const int* model, const int* member, std::vector<int>& out, int* ier) {
    hulparts::OwnedStack list;
    if (gj2sss(model, member, "        ", "CONNECTR", &list.handle, ier, 8, 8)) return host::kFailed;
    return hulparts::read_words(list.handle, out, ier);
}

int location(const int* model, int connector, Point& p, int* ier) {
    const int one = 1;
    int a = 0, b = 0, c = 0;
    host::Name8 word;
    return gj0irl(model, &connector, "        ", word.data(), &one, &a, p.data(), &b, &c, ier, 8, 8);
}

int extremities(const int* model, const int* member, Point& start, Point& end, int* ier) {
    const int one = 1, zero = 0;
    return gwrpts(model, member, &one, &zero, start.data(), end.data(), ier);
}

}  // namespace

extern "C" {

int gj7ptco(const int* model, const int* member, const double* point, int* connector, int* ier) {
    *connector = 0;
    *ier = 0;
    std::vector<int> connectors;
    if (connectors_of(model, member, connectors, ier)) return host::kFailed;
    if (connectors.empty()) return host::kOk;
    if (connectors.size() == 1) {
        *connector = connectors[0];
        return host::kOk;
    }
    Point first{}, second{};
    if (location(model, connectors[0], first, ier) || location(model, connectors[1], second, ier))
        return host::kFailed;
    *connector = dist2(first.data(), point) > dist2(second.data(), point) ? connectors[1] : connectors[0];
    return host::kOk;
}

int gj7exco(const int* model, const int* member, const int* end, int* connector, int* ier) {
    *connector = 0;
    *ier = 0;
    if (*end != 1 && *end != 2) return host::kOk;
    Point start{}, finish{};
    if (extremities(model, member, start, finish, ier)) return host::kFailed;
    return gj7ptco(model, member, (*end == 1 ? start : finish).data(), connector, ier);
}

int gj7copt(const int* model, const int* member, const int* position, int* end, int* ier) {
    *end = 0;
    *ier = 0;
    std::vector<int> connectors;
    if (connectors_of(model, member, connectors, ier)) return host::kFailed;
    if (*position < 1 || static_cast<std::size_t>(*position) > connectors.size())
        return host::fail(ier, hulparts::kErrBadRequest);
    Point at{}, start{}, finish{};
    if (location(model, connectors[static_cast<std::size_t>(*position) - 1], at, ier) ||
        extremities(model, member, start, finish, ier))
        return host::kFailed;
    *end = dist2(at.data(), start.data()) > dist2(at.data(), finish.data()) ? 2 : 1;
    return host::kOk;
}

}  // extern "C"
