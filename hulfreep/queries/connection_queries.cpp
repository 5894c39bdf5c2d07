// Connection queries on a part's part-data records and on connection type codes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/part_records.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using hulfreep::records::j70rad0;
using hulfreep::records::j70xnco;
using hulfreep::records::j70xnud;
using hulfreep::records::j70xrea;
using hulfreep::push_double;

constexpr int kNone = 0;

// The fields of a connection class's attributes in a record type: master, offset, angle, face.
struct Row {
    std::string_view cls;
    bool (*type_matches)(int);
    std::array<int, 4> fields;
};

bool type_1(int t) { return t == 1; }
bool type_13(int t) { return t == 13; }
bool type_36(int t) { return t == 36; }
bool type_40(int t) { return t == 40; }
bool type_35_37(int t) { return t == 35 || t == 37; }
bool any_type(int) { return true; }

constexpr Row kRows[] = {
    {"F2CXBOUN", type_1, {12, 228, kNone, 229}},  {"F2CXBOUS", type_1, {12, 228, kNone, 229}},
    {"F2CXATTD", type_1, {12, 179, kNone, 229}},  {"F2CXLOCR", type_40, {11, 228, kNone, kNone}},
    {"F2CXLOCR", type_35_37, {61, 228, 157, kNone}}, {"F2CXLOCO", type_35_37, {61, 228, 157, kNone}},
    {"F2CXLOCO", any_type, {11, 228, kNone, kNone}}, {"F2CXLOCS", type_40, {11, 237, 238, kNone}},
    {"F2CXLOCP", type_35_37, {62, 241, kNone, kNone}}, {"F2CXLOCH", type_35_37, {62, 241, 157, kNone}},
    {"F2CXLOSE", type_36, {119, kNone, kNone, kNone}}, {"F2CXCOVE", type_36, {65, kNone, kNone, kNone}},
    {"F2CXCOLL", type_36, {250, kNone, kNone, kNone}}, {"F2CXLRST", type_13, {71, kNone, kNone, kNone}},
};
constexpr std::string_view kAttributes[] = {"MAITRE  ", "OFFSET  ", "ANGLE   ", "NUMFACE "};

// The connection type codes whose objects are gathered, in their table's order.
constexpr int kGathered[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 49, 50, 27};

constexpr int kClassField = 235, kIdentifierField = 230;
constexpr int kCoverField = 65, kCollarField = 250;

// One field occurrence of the k-th record of the type, as text, real or integer.
struct FieldValue {
    int kind = 0, length = 0, integer = 0;
    double real = 0.0;
    std::array<char, 48> text{};
};
// An absent record or a field of another type is no failure: its pending error is dropped.
int read_field(const int* types, const int* values, int k, int type, int occurrence, int field, FieldValue& v,
               int* ier) {
    if (j70xrea(types, values, &k, &type, &occurrence, &field, &v.kind, v.text.data(), &v.length, &v.real,
                &v.integer, ier, v.text.size()))
        return host::kFailed;
    if (*ier != 0) hulfreep::forget_error(ier);
    return host::kOk;
}

int push_item(int list, const void* item, int* ier) {
    int at = 0;
    return guspus(&list, item, &at, ier);
}
int push_word(int list, int value, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    return push_item(list, w, ier);
}

// Frees a list this call made when nothing went into it: what holds entries is the caller's.
void release_if_empty(int* list) noexcept {
    int n = 0, e = 0;
    if (*list > 0 && hulfreep::list_count(*list, &n, &e) == host::kOk && n == 0) hulfreep::free_list(list);
}

}  // namespace

extern "C" {

int sh2xrcxn(const int* type, const char* cls, const char* attribute, int* found, int* field, int* ier,
             std::size_t cls_len, std::size_t attribute_len) {
    hulfreep::QueryTrace trace("SH2XRCXN", ier);
    *found = 0;
    const host::Name8 c(host::CharArg(cls, cls_len).raw()), a(host::CharArg(attribute, attribute_len).raw());
    for (const Row& row : kRows) {
        if (c.raw() != row.cls || !row.type_matches(*type)) continue;
        for (std::size_t i = 0; i < 4; ++i)
            if (a.raw() == kAttributes[i] && row.fields[i] != kNone) {
                *found = 1;
                *field = row.fields[i];
            }
        break;
    }
    return trace.ok();
}

int sh2xrcx(const int* model, const int* type, const int* identifier, const int* types, const int* values,
            int* count, int* classes, int* masters, int* attributes, int* spare, int* faces, int* offsets,
            int* angles, int* ier) {
    hulfreep::QueryTrace trace("SH2XRCX", ier);
    *count = *classes = *masters = *faces = *offsets = 0;
    const bool names_wanted = *attributes != -1, spare_wanted = *spare != -1;
    bool names_made = false, spare_made = false;
    int shared = 0, master = 0;
    const auto failed = [&] {
        // A master list in hand is in no list of the caller's.
        hulfreep::free_list(&master);
        const int stands = trace.fail();
        if (!stands) return host::kOk;
        *ier = hulfreep::kQueryRefused;
        for (int* list : {classes, masters, faces, offsets, angles}) release_if_empty(list);
        if (names_made) {
            release_if_empty(attributes);
            // The shared name list is the caller's only through the attribute-name lists.
            if (*attributes == 0) hulfreep::free_list(&shared);
        }
        if (spare_made) release_if_empty(spare);
        return host::kFailed;
    };
    int k = 1;
    if (*type == 1) {
        int records = 0;
        if (j70xnud(types, values, type, &records, ier)) return failed();
        for (k = 1; k <= records; ++k) {
            FieldValue v;
            if (read_field(types, values, k, 1, 1, kIdentifierField, v, ier)) return failed();
            if (v.integer == *identifier) break;
        }
    }
    int n = 0;
    const int class_field = kClassField;
    if (j70xnco(types, values, &k, type, &class_field, &n, ier)) return failed();
    if (n == 0) return trace.ok();
    const int four = 4, eight = 8;
    if (gusini(&eight, classes, ier) || gusini(&four, masters, ier) || gusini(&eight, faces, ier) ||
        gusini(&eight, offsets, ier) || gusini(&eight, angles, ier))
        return failed();
    if (names_wanted) {
        *attributes = 0;
        names_made = true;
        if (gusini(&four, attributes, ier) || gusini(&eight, &shared, ier)) return failed();
    }
    if (spare_wanted) {
        *spare = 0;
        spare_made = true;
        if (gusini(&four, spare, ier)) return failed();
    }
    int face_occurrence = 0;
    for (int j = 1; j <= n; ++j) {
        FieldValue name;
        if (read_field(types, values, k, *type, j, kClassField, name, ier)) return failed();
        // A class name is of exactly eight characters.
        if (name.length != 8) {
            *ier = hulfreep::kQueryRefused;
            return failed();
        }
        const host::Name8 cls(std::string_view(name.text.data(), 8));
        if (push_item(*classes, cls.data(), ier)) return failed();
        int found = 0, field = 0, e = 0;
        const auto has = [&](const char* attribute) {
            found = 0;
            sh2xrcxn(type, cls.data(), attribute, &found, &field, &e, 8, 8);
            return found == 1;
        };
        if (has("MAITRE  ")) {
            FieldValue v;
            if (read_field(types, values, k, *type, 1, field, v, ier)) return failed();
            int object = -1;
            if (field != kCoverField && field != kCollarField) {
                host::Fixed<72> reference(std::string_view(v.text.data(), v.text.size()));
                int kind = 0;
                object = 0;
                if (j70rad0(model, reference.data(), &kind, &object, ier, reference.size())) return failed();
            }
            if (gusini(&four, &master, ier) || push_word(master, object, ier)) return failed();
            const host::Name8 word("MAITRE  ");
            if (names_wanted && push_item(shared, word.data(), ier)) return failed();
        }
        if (push_word(*masters, master, ier)) return failed();
        master = 0;
        if (names_wanted && push_word(*attributes, shared, ier)) return failed();
        host::Name8 face;
        if (has("NUMFACE ")) {
            FieldValue v;
            if (read_field(types, values, k, *type, ++face_occurrence, field, v, ier)) return failed();
            face = host::Name8(std::string_view(v.text.data(), 8));
        }
        if (push_item(*faces, face.data(), ier)) return failed();
        double offset = 0.0, angle = 0.0;
        if (has("OFFSET  ")) {
            FieldValue v;
            if (read_field(types, values, k, *type, 1, field, v, ier)) return failed();
            offset = v.real;
        }
        if (push_double(*offsets, offset, ier)) return failed();
        if (has("ANGLE   ")) {
            FieldValue v;
            if (read_field(types, values, k, *type, 1, field, v, ier)) return failed();
            angle = v.real;
        }
        if (push_double(*angles, angle, ier)) return failed();
        *count = j;
    }
    return trace.ok();
}

int sh2xrct(const int* model, const int* types, const int* object_lists, int* result, int* ier) {
    (void)model;
    hulfreep::QueryTrace trace("sh2xrct", ier);
    *result = 0;
    std::vector<int> codes, lists;
    int appended = 0;
    const auto failed = [&] {
        if (appended == 0) hulfreep::free_list(result);
        return trace.fail();
    };
    const int four = 4;
    if (gusini(&four, result, ier)) return failed();
    if (hulfreep::read_handles(*types, codes, ier) || hulfreep::read_handles(*object_lists, lists, ier))
        return failed();
    for (std::size_t i = 0; i < codes.size() && i < lists.size(); ++i) {
        if (std::find(std::begin(kGathered), std::end(kGathered), codes[i]) == std::end(kGathered)) continue;
        int n = 0;
        if (lists[i] == 0) continue;
        if (hulfreep::list_count(lists[i], &n, ier)) return failed();
        if (n > 0 && hulfreep::copy_entries(lists[i], *result, ier)) return failed();
        appended += n;
    }
    if (appended == 0) hulfreep::free_list(result);
    return trace.ok();
}

}  // extern "C"
