// The welded length of a plate between its welded and its free edge, measured in the plane of its
// local connection, or the length a limiting plate carries for it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

constexpr int kWeldedEdge = 132, kFreeEdge = 133, kOffset = 228;
constexpr int kEdgeEntries = 4;
constexpr double kSmallestCosine = 0.05;
constexpr int kErrUnusableAngle = 110106;

// The last of the first four key-1 entries holding each of the welded-edge and free-edge fields.
int edge_entries(const int* pile, const int* stack, int* welded, int* free_edge, int* ier) {
    const int key = 1;
    int n = 0;
    *welded = *free_edge = 0;
    if (j70xnud(pile, stack, &key, &n, ier)) return host::kFailed;
    for (int e = 1; e <= std::min(n, kEdgeEntries); ++e)
        for (auto [field, entry] : {std::pair{kWeldedEdge, welded}, {kFreeEdge, free_edge}}) {
            int count = 0;
            if (j70xnco(pile, stack, &e, &key, &field, &count, ier)) return host::kFailed;
            if (count > 0) *entry = e;
        }
    return host::kOk;
}

// A real value of a key-1 entry (0 when absent).
int entry_real(const int* pile, const int* stack, int entry, int field, double* value, int* ier) {
    const int key = 1, occurrence = 1;
    int type = 0, length = 0, integer = 0;
    char text[hulparts::kValueLen];
    *value = 0;
    if (j70xrea(pile, stack, &entry, &key, &occurrence, &field, &type, text, &length, value, &integer, ier,
                sizeof text))
        return host::kFailed;
    if (type != 1) *value = 0;
    return host::kOk;
}

// A double attribute whose group and attribute share one name; exists false when absent.
int double_attribute(const int* model, const int* object, const char* cls, const char* name, double* value,
                     bool* exists, int* ier) {
    const int first = 1;
    int held = 0;
    char type[8];
    *exists = false;
    if (gj0ari(model, object, cls, name, &first, name, value, &held, type, ier, 8, 8, 8, sizeof type))
        return host::kFailed;
    *exists = held != 0;
    return host::kOk;
}

// The angle of the part's local connection (0 when it has none).
int local_angle(const int* model, const int* part, const char* cls, double* angle, int* ier) {
    hulparts::OwnedStack links;
    int none = -1;
    const int one = 1;
    *angle = 0;
    if (gj0rse1(model, part, cls, "BELONGS ", "LOG_LINK", &one, "F2CXLOCS", &links.handle, &none, ier, 8, 8, 8, 8))
        return host::kFailed;
    std::vector<int> found;
    if (links.handle > 0 && hulparts::read_words(links.handle, found, ier)) return host::kFailed;
    if (found.empty()) return host::kOk;
    bool exists = false;
    if (double_attribute(model, &found.front(), "F2CXLOCS", "F2LOREAG", angle, &exists, ier)) return host::kFailed;
    if (!exists) *angle = 0;
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2xwidl(const int* model, const int* part, const int* plate, const int* pile, const int* stack, double* welded,
             int* ier) {
    *ier = 0;
    int temporary = 0;
    auto erase_temporary = [&](int* err) {
        if (temporary == 0) return host::kOk;
        const int r = gieras(model, &temporary, err);
        temporary = 0;
        return r;
    };
    auto fail = [&] {
        int scratch = 0;
        erase_temporary(&scratch);
        return hulparts::failed(ier, "SH2XWIDL");
    };
    host::Name8 cls, second;
    if (gj0erx(model, part, cls.data(), second.data(), ier, 8, 8)) return fail();
    bool carried = false;
    if (*plate != 0) {
        host::Name8 plate_cls, plate_second;
        int values = 0;
        if (gj0erx(model, plate, plate_cls.data(), plate_second.data(), ier, 8, 8) ||
            gj0ati(model, plate, "F2LIBULG", &values, ier, 8))
            return fail();
        if (values > 0) {
            bool exists = false;
            double carried_length = 0;
            if (double_attribute(model, plate, plate_cls.data(), "F2LIBULG", &carried_length, &exists, ier))
                return fail();
            if (exists) *welded = carried_length;
            carried = exists;
        }
    }
    if (!carried) {
        int welded_entry = 0, free_entry = 0;
        if (edge_entries(pile, stack, &welded_entry, &free_entry, ier)) return fail();
        int support = 0, word = 0, extent_word = 0;
        double point[3], support_length = 0, angle = 0;
        if (gj7rprf(model, part, &support, &word, ier) ||
            gj7rextp(model, &support, &temporary, point, &extent_word, &support_length, ier) ||
            local_angle(model, part, cls.data(), &angle, ier))
            return fail();
        const double c = std::fabs(std::cos(angle));
        if (c < kSmallestCosine) {
            if (hulparts::set_code(ier, kErrUnusableAngle)) return fail();
        } else if (welded_entry == 0 || free_entry == 0) {
            // Without both edges there is nothing to measure between.
            if (hulparts::set_code(ier, hulparts::kErrNotFound)) return fail();
        } else {
            double ow = 0, of = 0;
            if (entry_real(pile, stack, welded_entry, kOffset, &ow, ier) ||
                entry_real(pile, stack, free_entry, kOffset, &of, ier))
                return fail();
            *welded = (of + ow + support_length) / c;
        }
    }
    if (*ier != 0 && gueror(ier)) return fail();
    *ier = 0;
    if (erase_temporary(ier)) return fail();
    return host::kOk;
}

}  // extern "C"
