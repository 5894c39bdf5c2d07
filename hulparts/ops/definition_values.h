#pragma once
// The values a part creation reads from a decoded definition (value index 1 of the entry-th
// entry under a key), and the one it writes back.
#include "host/callconv.h"
#include "hulparts/hulparts.h"
#include "hulparts/value_pile.h"

namespace hulparts::definition {

using Text = host::Fixed<kValueLen>;

inline int count_of(const int* pile, const int* stack, int key, int entry, int field, int* count, int* ier) {
    return j70xnco(pile, stack, &entry, &key, &field, count, ier);
}

// A field's value as the pile holds it; a field that holds none reads as blank, 0 and 0.0.
struct Read {
    int type = 0, integer = 0, length = 0;
    double real = 0;
    Text text;
};
inline int read(const int* pile, const int* stack, int key, int entry, int field, Read& v, int* ier) {
    const int first = 1;
    v = Read{};
    Text text;
    if (j70xrea(pile, stack, &entry, &key, &first, &field, &v.type, text.data(), &v.length, &v.real, &v.integer, ier,
                text.size()))
        return host::kFailed;
    if (v.type == 3) v.text = text;
    return host::kOk;
}

// A 48-character value replacing the field's value, or appended when it holds none (entry 1).
inline int write_value(const int* pile, const int* stack, int key, int field, const Text& value, int* ier) {
    const int entry = 1, first = 1;
    int count = 0;
    if (count_of(pile, stack, key, entry, field, &count, ier)) return host::kFailed;
    if (count >= 1) return j70xmaf(pile, stack, &entry, &key, &first, &field, value.data(), ier);
    return j70xajc(pile, stack, &entry, &key, &first, &field, value.data(), ier);
}

}  // namespace hulparts::definition
