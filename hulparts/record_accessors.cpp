// Records of a fixed meaning: the name of a record, the obsolete flag of a part, the model values
// and the identifier counter on the master workspace, and generated identifiers.
#include <array>
#include <cstdio>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::failed;

constexpr std::size_t kNameLen = 16;

struct NameField {
    int kind, field, title;
};
// Searched in this order; the first row of the kind whose field is there wins.
constexpr std::array<NameField, 6> kNameFields = {
    {{34, 1, 0}, {44, 73, 281}, {45, 73, 280}, {51, 182, 282}, {48, 197, 283}, {52, 197, 284}}};

// A pile read here goes on every return.
using OwnedPile = hulparts::OwnedStack;

int raise(int* ier, int code, const char* name) { return hulparts::raise_and_report(ier, code, name); }

// The master workspace's record of a kind (pile 0 when absent).
int master_record(const int* model, int kind, OwnedPile& pile, int* ier) {
    int master = 0;
    return j70xmas(model, &master, ier) || j70xru(model, &master, &kind, &pile.handle, ier);
}

}  // namespace

extern "C" {

int j70xrp0(const int* kind, const int* pile, char* name, int* position, int* title, int* ier, std::size_t name_len) {
    *ier = 0;
    *position = 0;
    *title = 0;
    host::CharOut(name, std::min(name_len, kNameLen)).clear();
    for (const NameField& row : kNameFields) {
        if (row.kind != *kind) continue;
        char value[hulparts::kValueLen];
        const int first = 1;
        int at = 0;
        if (j70xrn2(&row.field, &first, pile, &at, value, ier)) return failed(ier, "J70XRP0 ");
        if (at == 0) continue;
        host::CharOut(name, std::min(name_len, kNameLen)).assign({value, kNameLen});
        *position = at;
        *title = row.title;
        return host::kOk;
    }
    return host::kOk;
}

int j70xrpn(const int* kind, const int* pile, char* name, int* position, int* ier, std::size_t name_len) {
    int title = 0;
    if (j70xrp0(kind, pile, name, position, &title, ier, name_len)) return failed(ier, "J70XRPN ");
    return host::kOk;
}

int j70xrpe(const int* model, const int* element, double* box, int* ier) {
    *ier = 0;
    OwnedPile pile;
    const int kind = 28;
    if (j70xru(model, element, &kind, &pile.handle, ier)) return failed(ier, "J70XRPE ");
    if (!pile.handle) {
        // No record: the box computed from the part's graphics.
        double low[3], high[3];
        if (j70ienc(model, element, low, high, ier)) return failed(ier, "J70XRPE ");
        for (int k = 0; k < 3; ++k) {
            box[2 * k] = low[k];
            box[2 * k + 1] = high[k];
        }
        return host::kOk;
    }
    const int first = 1;
    for (int k = 0; k < 6; ++k) {
        const int field = 104 + k;
        int at = 0;
        if (j70xrn2(&field, &first, &pile.handle, &at, &box[k], ier)) return failed(ier, "J70XRPE ");
        if (at == 0) return raise(ier, hulparts::kErrBadRecord, "J70XRPE ");
    }
    return host::kOk;
}

int j70xobs(const int* model, const int* element, int* flag, int* ier) {
    *ier = 0;
    *flag = 0;
    OwnedPile pile;
    const int kind = 34, field = 118, first = 1;
    if (j70xru(model, element, &kind, &pile.handle, ier)) return host::kFailed;
    if (pile.handle && j70xrno(&field, &first, &pile.handle, flag, ier)) return host::kFailed;
    return host::kOk;
}

int j70xrs1(const int* model, const int* unused, int* present, int* v140, int* v141, int* ier) {
    (void)unused;
    *ier = 0;
    *present = 0;
    OwnedPile pile;
    if (master_record(model, 33, pile, ier)) return failed(ier, "J70XRS1 ");
    if (!pile.handle) return host::kOk;
    *present = 1;
    const int first = 1, f140 = 140, f141 = 141;
    int a = 0, b = 0;
    if (j70xrn2(&f140, &first, &pile.handle, &a, v140, ier) || j70xrn2(&f141, &first, &pile.handle, &b, v141, ier))
        return failed(ier, "J70XRS1 ");
    if (a == 0 || b == 0) return raise(ier, hulparts::kErrBadRecord, "J70XRS1 ");
    return host::kOk;
}

int j70xrlf(const int* model, int* counter, int* present, int* ier) {
    *ier = 0;
    *counter = 0;
    *present = 0;
    OwnedPile pile;
    if (master_record(model, 56, pile, ier)) return failed(ier, "J70XRLF ");
    if (!pile.handle) return host::kOk;
    const int first = 1, field = 205;
    int at = 0;
    if (j70xrn2(&field, &first, &pile.handle, &at, counter, ier)) return failed(ier, "J70XRLF ");
    if (at == 0) return raise(ier, hulparts::kErrBadRecord, "J70XRLF ");
    *present = 1;
    return host::kOk;
}

int j70xwlf(const int* model, const int* counter, int* ier) {
    *ier = 0;
    int master = 0;
    OwnedPile pile;
    if (j70xmas(model, &master, ier) || hulparts::new_stack(hulparts::kEntryLen, &pile.handle, ier))
        return failed(ier, "J70XWLF ");
    hulparts::Entry e;
    e.set_field(205);
    e.set_integer(*counter);
    const int kind = 56;
    if (hulparts::push_entry(pile.handle, e, ier) || j70xwu(model, &master, &kind, &pile.handle, ier))
        return failed(ier, "J70XWLF ");
    return host::kOk;
}

int j70xtpn(const int* mode, const int* length, char* name, int* ier, std::size_t name_len) {
    *ier = 0;
    const std::size_t n = std::min(name_len, static_cast<std::size_t>(std::max(*length, 0)));
    if (*mode == 1) {
        const int len = static_cast<int>(n);
        int first = 0, last = 0;
        if (gumchn(name, &len, &first, &last, ier, n)) return failed(ier, "J70XTPN ");
        for (int i = 0; i < last; ++i)
            if (name[i] == ' ') name[i] = '_';
        return host::kOk;
    }
    if (*mode == 2) {
        for (std::size_t i = 0; i < n; ++i)
            if (name[i] == '_') name[i] = ' ';
        return host::kOk;
    }
    return raise(ier, hulparts::kErrBadRequest, "J70XTPN ");
}

int j70xwfi(const int* counter, char* name, int* ier, std::size_t name_len) {
    *ier = 0;
    char digits[16];
    // (I8): right-aligned in eight columns, asterisks when the number does not fit.
    if (std::snprintf(digits, sizeof digits, "%8d", *counter) > 8) std::snprintf(digits, sizeof digits, "********");
    const std::string text = std::string("J70PUAEF") + digits;
    host::CharOut(name, std::min(name_len, kNameLen)).assign(text);
    const int mode = 1, len = static_cast<int>(std::min(name_len, kNameLen));
    if (j70xtpn(&mode, &len, name, ier, std::min(name_len, kNameLen))) return failed(ier, "J70XWFI ");
    return host::kOk;
}

int j70xnfi(const int* model, char* name, int* ier, std::size_t name_len) {
    *ier = 0;
    host::CharOut(name, std::min(name_len, kNameLen)).clear();
    int counter = 0, present = 0;
    if (j70xrlf(model, &counter, &present, ier)) return failed(ier, "J70XNFI ");
    if (!present) return raise(ier, hulparts::kErrBadRecord, "J70XNFI ");
    // The next number must fit the eight columns of the name: past them every name would be the
    // same, and the largest integer has no next one.
    if (counter < -10000000 || counter >= 99999999) return raise(ier, hulparts::kErrBadRecord, "J70XNFI ");
    ++counter;
    if (j70xwfi(&counter, name, ier, name_len) || j70xwlf(model, &counter, ier)) return failed(ier, "J70XNFI ");
    return host::kOk;
}

}  // extern "C"
