// Whether a part is of face type, from its part-data record: its type name (field 171) belongs
// to the face types, and its support connection (field 235), when it has one, is a local one. Or
// from an existing part: its type is a face type, no link of it is missing, and its support
// reference count answers the mode.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

constexpr char kFaceTypes[] = "J7FACTY0";
constexpr char kLocalSupport[] = "F2CXLOCS";
constexpr int kTypeField = 171;
constexpr int kSupportTypeField = 235;

// The text of value 1 of a field of entry 1 under a key: false when the entry holds none.
int first_text(const int* pile, const int* stack, int key, int field, bool* present, std::string* text, int* ier) {
    const int one = 1;
    int count = 0;
    *present = false;
    if (j70xnco(pile, stack, &one, &key, &field, &count, ier)) return host::kFailed;
    if (count <= 0) return host::kOk;
    char value[hulparts::kValueLen];
    int type = 0, length = 0, integer = 0;
    double real = 0;
    if (j70xrea(pile, stack, &one, &key, &one, &field, &type, value, &length, &real, &integer, ier, sizeof value))
        return host::kFailed;
    *present = true;
    const std::size_t n = std::clamp(length, 0, static_cast<int>(sizeof value));
    text->assign(value, n);
    return host::kOk;
}

int groups_of(const int* pile, const int* stack, int key, int* count, int* ier) {
    return j70xnud(pile, stack, &key, count, ier);
}

// The first 8 characters of a text, blank-padded.
std::string name8(std::string_view text) {
    std::string s(text.substr(0, std::min<std::size_t>(text.size(), 8)));
    s.resize(8, ' ');
    return s;
}

// Whether an 8-character type name is one of the face types; a "no" is no error.
bool face_type(const std::string& type) {
    host::SilentErrors quiet;
    const int one = 1;
    int position = 0, status = 0;
    const bool listed = !ibipvo(&one, kFaceTypes, type.data(), &position, &status, 8, 8) && position != 0;
    if (!listed) guerjo();
    return listed;
}

}  // namespace

extern "C" {

int gj7tfac(const int* context, const int* pile, const int* stack, int* is_face, int* ier) {
    (void)context;
    *is_face = 0;
    *ier = 0;
    auto fail = [&] {
        *is_face = 0;
        return hulparts::failed(ier, "GJ7TFAC ");
    };
    std::string text;
    bool present = false;
    int count = 0;
    if (groups_of(pile, stack, 34, &count, ier)) return fail();
    if (count > 0) {
        if (first_text(pile, stack, 34, kTypeField, &present, &text, ier)) return fail();
    } else {
        if (groups_of(pile, stack, 21, &count, ier)) return fail();
        if (count > 0) {
            if (first_text(pile, stack, 21, kTypeField, &present, &text, ier)) return fail();
            if (!present) return host::kOk;
        }
    }
    if (!face_type(name8(text))) return host::kOk;
    *is_face = 1;
    if (groups_of(pile, stack, 40, &count, ier)) return fail();
    if (count <= 0) return host::kOk;
    if (first_text(pile, stack, 40, kSupportTypeField, &present, &text, ier)) return fail();
    if (present && name8(text) != kLocalSupport) *is_face = 0;
    return host::kOk;
}

int gj7tfa1(const int* context, const int* part, const char* cls, const int* mode, int* is_face, int* ier,
            std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *is_face = 0;
    *ier = 0;
    host::Name8 type;
    if (gj7rptyp(context, part, type.data(), ier, 8)) return host::kFailed;
    if (!face_type(std::string(type.data(), 8))) return host::kOk;
    int missing = 0;
    if (sh2proct(context, part, &missing, ier)) return host::kFailed;
    if (missing) return host::kOk;
    int count = 0, word = 0;
    if (gj7rprf(context, part, &count, &word, ier)) return host::kFailed;
    switch (*mode) {
        case 0: *is_face = count != 0; break;
        case 1: *is_face = count == 0; break;
        case 2: *is_face = 1; break;
        default: break;
    }
    return host::kOk;
}

}  // extern "C"
