// The welded length of a plate between its welded and its free edge, measured in the plane of its
// local connection, or the length a limiting plate carries for it; and a requested length put on
// the limiting plate and in the record, or turned into the offsets of the two edges.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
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

constexpr int kLengthField = 47, kSideField = 230, kLimitName = 82, kFirstLimit = 12;
constexpr int kEdgeOffsetField = 237, kEdgeAngleField = 238;

// A key-1 entry's text value, its first 16 characters resolved to an element (0 when none).
int entry_element(const int* model, const int* pile, const int* stack, int entry, int field, int* element,
                  int* ier) {
    const int key = 1, occurrence = 1;
    int type = 0, length = 0, integer = 0;
    char text[hulparts::kValueLen];
    double real = 0;
    *element = 0;
    if (j70xrea(pile, stack, &entry, &key, &occurrence, &field, &type, text, &length, &real, &integer, ier,
                sizeof text))
        return host::kFailed;
    if (type != 3) return host::kOk;
    int kind = 0;
    return j70rad0(model, text, &kind, element, ier, 16);
}

// A value of entry 1 of a key as a real (0 when absent).
int first_real(const int* pile, const int* stack, int key, int field, double* value, int* ier) {
    const int one = 1;
    int type = 0, length = 0, integer = 0;
    char text[hulparts::kValueLen];
    if (j70xrea(pile, stack, &one, &key, &one, &field, &type, text, &length, value, &integer, ier, sizeof text))
        return host::kFailed;
    if (type != 1) *value = 0;
    return host::kOk;
}

// The offset stored in an edge entry and handed to the physical links of its limit that belong to
// the part.
int store_edge_offset(const int* model, const int* part, const char* cls, const int* pile, const int* stack,
                      int entry, double offset, int* ier) {
    const int key = 1, first = 1, field = kOffset;
    if (j70xmaf(pile, stack, &entry, &key, &first, &field, &offset, ier)) return host::kFailed;
    int limit = 0;
    if (entry_element(model, pile, stack, entry, kLimitName, &limit, ier)) return host::kFailed;
    if (limit == 0) return host::kOk;
    return hulparts::pass_offset_to_links(model, part, cls, &limit, offset, ier);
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

int sh2xwidf(const int* model, const int* part, const int* plate, const double* length, const int* pile,
             const int* stack, int* ier) {
    *ier = 0;
    int temporary = 0;
    auto fail = [&] {
        int scratch = 0;
        if (temporary) gieras(model, &temporary, &scratch);
        return hulparts::failed(ier, "SH2XWIDF");
    };
    const double l = *length;
    host::Name8 cls, second, plate_cls, plate_second;
    if (gj0erx(model, part, cls.data(), second.data(), ier, 8, 8) ||
        gj0erx(model, plate, plate_cls.data(), plate_second.data(), ier, 8, 8))
        return fail();
    const int key = 1;
    int n = 0, length_entry = 0, welded_entry = 0, free_entry = 0, plate_entry = 0, other_entry = 0;
    if (j70xnud(pile, stack, &key, &n, ier) || edge_entries(pile, stack, &welded_entry, &free_entry, ier))
        return fail();
    for (int e = 1; e <= n; ++e) {
        int count = 0, side = 0;
        const int length_field = kLengthField;
        double unused = 0;
        if (j70xnco(pile, stack, &e, &key, &length_field, &count, ier)) return fail();
        if (count > 0) length_entry = e;
        {
            const int occurrence = 1, field = kSideField;
            int type = 0, text_length = 0;
            char text[hulparts::kValueLen];
            if (j70xrea(pile, stack, &e, &key, &occurrence, &field, &type, text, &text_length, &unused, &side, ier,
                        sizeof text))
                return fail();
            if (type != 2) side = 0;
        }
        if (side == 2 || side == 4) continue;
        int limit = 0;
        if (entry_element(model, pile, stack, e, kLimitName, &limit, ier)) return fail();
        (limit == *plate ? plate_entry : other_entry) = e;
    }
    if (plate_entry != 0) {
        int values = 0;
        if (gj0ati(model, plate, "F2LIBULG", &values, ier, 8)) return fail();
        bool carried = false;
        double v = 0;
        if (values > 0 && double_attribute(model, plate, plate_cls.data(), "F2LIBULG", &v, &carried, ier)) return fail();
        const int first = 1, length_field = kLengthField;
        int occurrence = 1;
        if (carried) {
            if (other_entry != 0) {
                int other = 0;
                double w = 0;
                if (entry_element(model, pile, stack, other_entry, kLimitName, &other, ier) ||
                    sh2xwidl(model, part, &other, pile, stack, &w, ier))
                    return fail();
                if (w == l) {
                    // The length asked for is the one measured: nothing is kept for it.
                    if (j70xdec(pile, stack, &plate_entry, &key, &first, &length_field, ier) ||
                        gj0adi(model, plate, "F2LIBULG", &first, ier, 8))
                        return fail();
                } else if (v != l) {
                    if (j70xmaf(pile, stack, &plate_entry, &key, &first, &length_field, &l, ier) ||
                        gj0ami(model, plate, "F2LIBULG", &occurrence, "F2LIBULG", "REPLACE ", &l, ier, 8, 8, 8))
                        return fail();
                }
            }
        } else if (length_entry == 0) {
            unsigned char slot[hulparts::kValueLen] = {};
            host::store_be_f64(slot, l);
            if (gj0aii(model, plate, "F2LIBULG", &occurrence, ier, 8) ||
                gj0ami(model, plate, "F2LIBULG", &occurrence, "F2LIBULG", "REPLACE ", &l, ier, 8, 8, 8) ||
                j70xajc(pile, stack, &plate_entry, &key, &first, &length_field, slot, ier))
                return fail();
        } else {
            int limit = 0, word = 0;
            double point[3], g = 0, r = 0, a = 0;
            if (entry_element(model, pile, stack, welded_entry, kFirstLimit, &limit, ier) ||
                gj7rextp(model, &limit, &temporary, point, &word, &g, ier) ||
                first_real(pile, stack, 40, kEdgeOffsetField, &r, ier) ||
                first_real(pile, stack, 40, kEdgeAngleField, &a, ier))
                return fail();
            const double c = std::fabs(std::cos(a));
            if (c == 0) {
                if (hulparts::set_code(ier, kErrUnusableAngle)) return fail();
            } else {
                const double half = (l * c - g) * 0.5;
                if (store_edge_offset(model, part, cls.data(), pile, stack, welded_entry, half + r * c, ier) ||
                    store_edge_offset(model, part, cls.data(), pile, stack, free_entry, half - r * c, ier))
                    return fail();
            }
        }
    }
    if (*ier != 0 && gueror(ier)) return fail();
    *ier = 0;
    if (temporary) {
        const int made = temporary;
        temporary = 0;
        if (gieras(model, &made, ier)) return fail();
    }
    return host::kOk;
}

}  // extern "C"
