// Around a plate's support: the exchange of the start and end groups' order numbers of a record,
// and the normal of a part's support.
#include <array>
#include <cstddef>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ops/plate_limits.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace hulparts::supports {
namespace {

constexpr int kLimitKey = 1, kStartField = 134, kEndField = 135, kOrderField = 230, kEndGroups = 4;
constexpr int kIntegerType = 2;
constexpr int kBadSupportKind = 55555;
constexpr int kGridPlane = 2, kSplitPlaneKind = 3, kGeometric = 9, kSurface = 40, kSurfaceSupport = 41;
constexpr std::size_t kNameLen = 16, kIdentLen = 80, kClassLen = 8;

// Whether group e under key 1 holds the field.
int holds(const int* pile, const int* stack, int e, int field, bool* present, int* ier) {
    int count = 0;
    if (j70xnco(pile, stack, &e, &kLimitKey, &field, &count, ier)) return host::kFailed;
    *present = count > 0;
    return host::kOk;
}

int order_of(const int* pile, const int* stack, int e, int* number, int* ier) {
    const int v = 1;
    int type = 0, length = 0;
    char text[hulparts::kValueLen];
    double real = 0;
    *number = 0;
    if (j70xrea(pile, stack, &e, &kLimitKey, &v, &kOrderField, &type, text, &length, &real, number, ier,
                sizeof text))
        return host::kFailed;
    if (type != kIntegerType) *number = 0;
    return host::kOk;
}

int write_order(const int* pile, const int* stack, int e, int number, int* ier) {
    const int v = 1;
    return j70xmaf(pile, stack, &e, &kLimitKey, &v, &kOrderField, &number, ier);
}

}  // namespace
}  // namespace hulparts::supports

extern "C" {

int sh2ref(const int* pile, const int* stack, int* ier) {
    using namespace hulparts::supports;
    *ier = 0;
    int start = 0, end = 0;
    for (int e = 1; e <= kEndGroups; ++e) {
        bool s = false, t = false;
        if (holds(pile, stack, e, kStartField, &s, ier) || holds(pile, stack, e, kEndField, &t, ier))
            return host::kFailed;
        if (s) start = e;
        if (t) end = e;
    }
    if (start == 0 || end == 0) return hulparts::set_code(ier, hulparts::plates::kErrMissing), host::kFailed;
    int first = 0, last = 0;
    if (order_of(pile, stack, start, &first, ier) || order_of(pile, stack, end, &last, ier)) return host::kFailed;
    if (write_order(pile, stack, start, last, ier)) return host::kFailed;
    if (write_order(pile, stack, end, first, ier)) {
        // Half exchanged is worse than not at all: the start group takes its number back.
        int scratch = 0;
        write_order(pile, stack, start, first, &scratch);
        return host::kFailed;
    }
    return host::kOk;
}

int sh2nsup(const int* model, int* support, int* point, double* normal, int* ier) {
    using namespace hulparts::supports;
    *ier = 0;
    std::array<char, kNameLen> name{};
    int length = 0, kind = 0;
    const int given = *support;
    if (j70ride(model, support, name.data(), &length, ier, name.size()) ||
        j70rad0(model, name.data(), &kind, support, ier, name.size()))
        return host::kFailed;
    int surface = 0;
    switch (kind) {
        case kGeometric:
        case kSurface: surface = *support; break;
        case kSurfaceSupport:
        case kGridPlane:
        case kSplitPlaneKind: {
            std::array<char, kClassLen> cls{}, type{};
            if (gj0erx(model, support, cls.data(), type.data(), ier, cls.size(), type.size()) ||
                f2rsgr(model, support, cls.data(), &surface, ier, cls.size()))
                return host::kFailed;
            break;
        }
        default: {
            std::array<char, kIdentLen> ident{};
            // A support whose name resolves to nothing is named by the element given.
            const int named = *support != 0 ? *support : given;
            int n = 0;
            if (giride(model, &named, &n, ident.data(), ier, ident.size())) return host::kFailed;
            if (n < 0 || n > static_cast<int>(kIdentLen)) n = static_cast<int>(kIdentLen);
            *ier = kBadSupportKind;
            const int zero = 0, one = 1;
            guepar(ier, &zero, nullptr, &zero, nullptr, &one, &n, ident.data(), ident.size());
            return host::kFailed;
        }
    }
    return hulparts::geometry::sh2nbp(model, &surface, point, normal, ier);
}

int sh2msup(const int* model, const int* part, const int* support, const double* offset, const int* option,
            int* ier) {
    (void)model, (void)part, (void)support, (void)offset, (void)option;
    *ier = host::err::kRoutineNotFound;
    return hulparts::failed(ier, "SH2MSUP ");
}

}  // extern "C"
