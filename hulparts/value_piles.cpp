// Value piles as the part modules use them: typed reads by record kind and field, counts,
// replacement in place, the update list of a part, the hidden name field and the release of
// record sets with every pile in them.
#include <cstring>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/ship/ship_services.h"
#include "host/strings/strings.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::Entry;

constexpr int kNotReplaced = 12399;
constexpr int kZeroOccurrence = 100100;
constexpr int kHiddenNameValuePiles = 206;
constexpr int kRegenerate = 300;
constexpr int kKeyLen = 4;

using hulparts::failed;
using hulparts::report;

// Sets a code with no parameters, without failing (unless attaching them failed).
int note(int* ier, int code, const char* name) {
    if (hulparts::set_code(ier, code)) return name ? failed(ier, name) : host::kFailed;
    return host::kOk;
}

char type_of_value_piles(int field, int* ier) {
    char t = ' ';
    if (j70xft(&field, &t, ier, 1)) return 0;
    return t;
}

// The pile of the k-th record of a kind: position 0 when the record is absent; pile 0 when its
// place holds none.
int record_pile(const int* index, const int* piles, int k, int kind, int* position, int* pile, int* ier) {
    *pile = 0;
    if (j70ti3(index, &kind, &kKeyLen, &k, position, ier)) return host::kFailed;
    if (*position == 0) return host::kOk;
    return hulparts::read_word(*piles, *position, pile, ier);
}

// Finds the occurrence-th entry of a field; position 0 when the pile holds fewer.
int find_entry(int pile, int field, int occurrence, int* position, Entry& e, int* ier) {
    *position = 0;
    int size = 0, count = 0;
    if (hulparts::stack_info(pile, &size, &count, ier)) return host::kFailed;
    for (int i = 1, seen = 0; i <= count; ++i) {
        if (hulparts::read_entry(pile, i, e, ier)) return host::kFailed;
        if (e.field() == field && ++seen == occurrence) {
            *position = i;
            break;
        }
    }
    return host::kOk;
}

// Copies an entry's value into a caller's variable of the field's type: 48 characters, a 32-bit
// integer or a 64-bit real.
bool copy_value(const Entry& e, char type, void* value) {
    switch (type) {
        case 'A': std::memcpy(value, e.text().data(), hulparts::kValueLen); return true;
        case 'N': *static_cast<int*>(value) = e.integer(); return true;
        case 'F': *static_cast<double*>(value) = e.real(); return true;
        default: return false;
    }
}

int new_list(int* stack, int* ier) { return hulparts::new_stack(4, stack, ier); }

// Appends one line to the update list: the request code, the kind, the pile and two new stacks.
// Nothing is pushed on a stack whose handle is 0.
int append_line(const int* codes, const int* kinds, const int* piles, const int* st4, const int* st5, int kind,
                int pile, int* position, int* ier) {
    for (auto [stack, value] : {std::pair{codes, kRegenerate}, {kinds, kind}, {piles, pile}})
        if (*stack && hulparts::push_word(*stack, value, ier)) return host::kFailed;
    for (const int* stack : {st4, st5}) {
        if (!*stack) continue;
        int fresh = 0;
        if (new_list(&fresh, ier)) return host::kFailed;
        if (hulparts::push_word(*stack, fresh, ier)) {
            hulparts::free_stack(&fresh);
            return host::kFailed;
        }
    }
    ++*position;
    return host::kOk;
}

}  // namespace

extern "C" {

int j70xrn2(const int* field, const int* occurrence, const int* pile, int* position, void* value, int* ier) {
    *ier = 0;
    *position = 0;
    int size = 0, count = 0;
    if (hulparts::stack_info(*pile, &size, &count, ier)) return failed(ier, "J70XRN2 ");
    if (size != hulparts::kEntryLen || *occurrence < 1) return note(ier, hulparts::kErrBadRequest, "J70XRN2 ");
    Entry e;
    int at = 0;
    if (find_entry(*pile, *field, *occurrence, &at, e, ier)) return failed(ier, "J70XRN2 ");
    if (at == 0) return host::kOk;
    const char t = type_of_value_piles(*field, ier);
    if (!t) return failed(ier, "J70XRN2 ");
    if (!copy_value(e, t, value)) return note(ier, hulparts::kErrBadRecord, "J70XRN2 ");
    *position = at;
    return host::kOk;
}

int j70xrno(const int* field, const int* occurrence, const int* pile, void* value, int* ier) {
    *ier = 0;
    if (*occurrence == 0) return host::fail(ier, host::post_error(kZeroOccurrence));
    int position = 0;
    if (j70xrn2(field, occurrence, pile, &position, value, ier)) return host::kFailed;
    if (*ier == 0 && position == 0) note(ier, hulparts::kErrBadRequest, nullptr);
    return report(ier, nullptr);
}

int j70xrea(const int* index, const int* piles, const int* k, const int* kind, const int* occurrence,
            const int* field, int* type, char* text, int* text_length, double* real, int* integer, int* ier,
            std::size_t text_len) {
    *ier = 0;
    *type = 0;
    *text_length = 0;
    *integer = 0;
    *real = 0.0;
    host::CharOut(text, text_len).clear();
    int position = 0, pile = 0;
    if (record_pile(index, piles, *k, *kind, &position, &pile, ier)) return failed(ier, "J70XREA ");
    if (position == 0) return note(ier, hulparts::kErrNotFound, "J70XREA ");
    if (pile == 0) return host::kOk;
    char label[1], t = ' ', f[3], format[16];
    int length = 0;
    if (j70xff(field, label, &t, &length, &f[0], &f[1], &f[2], format, ier, 1, 1, 1, 1, 1, 16))
        return failed(ier, "J70XREA ");
    int at = 0;
    if (t == 'A') {
        char value[hulparts::kValueLen];
        std::memset(value, ' ', sizeof value);
        if (j70xrn2(field, occurrence, &pile, &at, value, ier)) return failed(ier, "J70XREA ");
        if (at == 0) return host::kOk;
        *type = 3;
        host::CharOut(text, text_len).assign({value, std::min(text_len, sizeof value)});
        const int n = static_cast<int>(sizeof value);
        int first = 0, last = 0;
        if (gumchn(value, &n, &first, &last, ier, sizeof value)) return failed(ier, "J70XREA ");
        *text_length = last;
    } else if (t == 'N') {
        if (j70xrn2(field, occurrence, &pile, &at, integer, ier)) return failed(ier, "J70XREA ");
        if (at) *type = 2;
    } else if (t == 'F') {
        if (j70xrn2(field, occurrence, &pile, &at, real, ier)) return failed(ier, "J70XREA ");
        if (at) *type = 1;
    } else {
        return note(ier, hulparts::kErrBadRecord, "J70XREA ");
    }
    return host::kOk;
}

int j70xnud(const int* index, const int* piles, const int* kind, int* count, int* ier) {
    (void)piles;
    *ier = 0;
    if (j70tin(index, kind, &kKeyLen, count, ier)) return failed(ier, "J70XNUD ");
    return host::kOk;
}

int j70xnco(const int* index, const int* piles, const int* k, const int* kind, const int* field, int* count,
            int* ier) {
    *ier = 0;
    *count = 0;
    int position = 0, pile = 0;
    if (record_pile(index, piles, *k, *kind, &position, &pile, ier)) return failed(ier, "J70XNCO ");
    if (position == 0 || pile == 0) return host::kOk;
    if (j70tin(&pile, field, &kKeyLen, count, ier)) return failed(ier, "J70XNCO ");
    return host::kOk;
}

int j70xmaf(const int* index, const int* piles, const int* k, const int* kind, const int* occurrence,
            const int* field, const void* value, int* ier) {
    *ier = 0;
    // Every absence and every host failure is the one error, with its detail in the context.
    auto refused = [ier] {
        guerjo();
        *ier = host::post_error(kNotReplaced);
        host::gmacer().set_int_at(host::gm::kSoftError, hulparts::kErrNotFound);
        return host::kFailed;
    };
    int position = 0, pile = 0, at = 0;
    if (record_pile(index, piles, *k, *kind, &position, &pile, ier) || position == 0 || pile == 0) return refused();
    if (j70ti3(&pile, field, &kKeyLen, occurrence, &at, ier) || at == 0) return refused();
    Entry e;
    const char t = type_of_value_piles(*field, ier);
    if (!t || hulparts::read_entry(pile, at, e, ier)) return refused();
    switch (t) {
        case 'A': e.set_text({static_cast<const char*>(value), hulparts::kValueLen}); break;
        case 'N': e.set_integer(*static_cast<const int*>(value)); break;
        case 'F': e.set_real(*static_cast<const double*>(value)); break;
        default: return refused();
    }
    // Removed and written back at its place. A failed write puts nothing in its place: the
    // entry as it was goes back.
    Entry before;
    if (hulparts::read_entry(pile, at, before, ier) || j70stde(&pile, &at, ier)) return refused();
    if (j70stwr(&pile, &at, e.bytes.data(), ier)) {
        int ignored = 0;
        j70stwr(&pile, &at, before.bytes.data(), &ignored);
        return refused();
    }
    return host::kOk;
}

int j70xrpu(const int* kind, const int* index, const int* piles, int* pile, int* ier) {
    *ier = 0;
    *pile = 0;
    const int position = j70xran(index, kind);
    if (position != 0 && hulparts::read_word(*piles, position, pile, ier)) return failed(ier, "J70XRPU ");
    return host::kOk;
}

int j70fbea(const int* code) { return *code == 16 || *code == 17 || *code == 18 ? 3 : *code; }

int j70rcol(const int* subtype, int* value, int* second, int* ier) {
    *second = -1;
    switch (*subtype) {
        case 1: *value = 3; break;
        case 2: case 7: *value = 4; break;
        case 4: *value = 5; break;
        case 6: *value = 95; break;
        case 8: *value = 2; break;
        default: *value = 1; break;
    }
    return report(ier, "J70RCOL ");
}

int j70xmo0(const int* model, const int* subtype, const int* index, const int* piles, const int* codes,
            const int* kinds, const int* pile_list, const int* st4, const int* st5, int* position, const int* unused1,
            const int* unused2, int* ier) {
    (void)model;
    (void)unused1;
    (void)unused2;
    *ier = 0;
    *position = 0;
    const int s = *subtype, folded = j70fbea(subtype);
    auto pile_of = [&](int kind, int* pile, bool* present) {
        *present = j70xran(index, &kind) != 0;
        return j70xrpu(&kind, index, piles, pile, ier);
    };
    auto append = [&](int kind, int pile) {
        return append_line(codes, kinds, pile_list, st4, st5, kind, pile, position, ier);
    };
    auto absent = [&] {
        note(ier, hulparts::kErrBadRequest, nullptr);
        return report(ier, "J70XMO0 ");
    };
    int pile = 0;
    bool present = false;
    if (pile_of(34, &pile, &present)) return failed(ier, "J70XMO0 ");
    if (!present) return absent();
    if (append(34, pile)) return failed(ier, "J70XMO0 ");
    if (pile_of(40, &pile, &present)) return failed(ier, "J70XMO0 ");
    if (present) {
        if (append(40, pile)) return failed(ier, "J70XMO0 ");
    } else if (s < 8 || s > 12) {
        return absent();
    }
    if (folded == 3 || s == 11) {
        if (pile_of(22, &pile, &present)) return failed(ier, "J70XMO0 ");
        if (!present && s == 11) return absent();
        if (append(22, pile)) return failed(ier, "J70XMO0 ");
    }
    if (s == 4 || s == 21 || folded == 3) {
        if (pile_of(21, &pile, &present)) return failed(ier, "J70XMO0 ");
        if (!present && s == 4) return absent();
        if (append(21, pile)) return failed(ier, "J70XMO0 ");
    }
    if (folded == 3) {
        if (pile_of(52, &pile, &present)) return failed(ier, "J70XMO0 ");
        if (present && append(52, pile)) return failed(ier, "J70XMO0 ");
    }
    return report(ier, "J70XMO0 ");
}

int j70xpui(const int* mode, const int* pile, char* name, const int* position, int* ier, std::size_t name_len) {
    (void)position;
    *ier = 0;
    if (*mode == 1) {
        Entry e;
        e.set_field(kHiddenNameValuePiles);
        e.set_text(host::CharArg(name, name_len).raw().substr(0, std::min<std::size_t>(name_len, 16)));
        if (hulparts::push_entry(*pile, e, ier)) return failed(ier, "J70XPUI ");
        return host::kOk;
    }
    if (*mode == 2) {
        host::CharOut(name, std::min<std::size_t>(name_len, 16)).clear();
        char value[hulparts::kValueLen];
        int at = 0;
        const int field = kHiddenNameValuePiles, first = 1;
        if (j70xrn2(&field, &first, pile, &at, value, ier)) return failed(ier, "J70XPUI ");
        if (at == 0) return host::kOk;
        host::CharOut(name, std::min<std::size_t>(name_len, 16)).assign({value, 16});
        if (j70stde(pile, &at, ier)) return failed(ier, "J70XPUI ");
        return host::kOk;
    }
    note(ier, hulparts::kErrBadRequest, nullptr);
    return report(ier, "J70XPUI ");
}

int j70xpu2(int* stack1, int* stack2, const int* scratch, int* piles1, int* piles2, const int* unused, int* ier) {
    (void)scratch;
    (void)unused;
    *ier = 0;
    // A stack or pile that cannot be freed does not keep the others: the first error is the one
    // given once all that can go has gone.
    int first = 0;
    auto keep = [&first](int e) {
        if (first == 0) first = e;
    };
    for (int* stack : {stack1, stack2}) {
        int e = 0;
        if (j70xijx(stack, &e)) keep(e);
    }
    for (int* piles : {piles1, piles2}) {
        if (*piles == 0) continue;
        std::vector<int> held;
        int e = 0;
        if (hulparts::read_words(*piles, held, &e)) keep(e);
        for (int pile : held) {
            e = 0;
            if (pile != 0 && gusend(&pile, &e)) keep(e);
        }
        e = 0;
        if (j70xijx(piles, &e)) keep(e);
    }
    if (first == 0) return host::kOk;
    *ier = first;
    return failed(ier, "J70XPU2 ");
}

double j70xsca(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // extern "C"
