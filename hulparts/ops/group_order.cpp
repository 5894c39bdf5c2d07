// Group ordering of a part-data record in memory: the key-1 groups (ends, limits, attachments)
// take the places their order numbers (field 230) name. Every group keeps its stack handle and
// receives new content, so that the handles held elsewhere stay valid.
#include <cstdint>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/value_pile.h"

namespace {

constexpr int kGroupKey = 1;
constexpr int kOrderField = 230;
constexpr int kKeyLenGroupOrder = 4;

// The order number of group i (0 when the field is absent).
int order_number(const int* pile, const int* stack, int i, int* number, int* ier) {
    const int key = kGroupKey, occurrence = 1, field = kOrderField;
    int type = 0, length = 0, integer = 0;
    char text[hulparts::kValueLen];
    double real = 0;
    *number = 0;
    if (j70xrea(pile, stack, &i, &key, &occurrence, &field, &type, text, &length, &real, &integer, ier,
                sizeof text))
        return host::kFailed;
    if (type == 2) *number = integer;
    return host::kOk;
}

// Group i's position in the pile (0 when not found).
int group_position(const int* pile, int i, int* position, int* ier) {
    const int key = kGroupKey;
    return j70ti3(pile, &key, &kKeyLenGroupOrder, &i, position, ier);
}

// The handle held at a position of a stack of 4-byte handles.
int handle_at(const int* stack, int position, int* handle, int* ier) {
    return hulparts::read_word(*stack, position, handle, ier);
}

// A new stack of item_size bytes with a copy of source's items.
int copy_of(int source, int item_size, int* copy, int* ier) {
    if (gusini(&item_size, copy, ier)) return host::kFailed;
    return j70xcop(&source, copy, ier);
}

// copy's content into the emptied target; the copy is ended.
int put_back(int target, int* copy, int* ier) {
    if (j70xcop(copy, &target, ier) || gusend(copy, ier)) return host::kFailed;
    *copy = 0;
    return host::kOk;
}

// The reordering of both forms: second is 0 for a record without a second companion stack.
int reorder(const int* pile, const int* stack, const int* second, int* ier, const char* trace) {
    *ier = 0;
    const bool pairs = second != nullptr;
    int array = 0, index = 0, n = 0;
    int* slots = nullptr;  // per group: one copy, or a pair of copies
    const int width = pairs ? 2 : 1;
    auto end_copies = [&] {
        int scratch = 0;
        if (!slots) return;
        for (int s = 0; s < n * width; ++s)
            if (slots[s]) gusend(&slots[s], &scratch);
    };
    auto fail = [&] {
        end_copies();
        int scratch = 0;
        if (array) giares(&array, &scratch);
        return hulparts::failed(ier, trace);
    };
    const int key = kGroupKey;
    if (j70xnud(pile, stack, &key, &n, ier)) return fail();
    if (n < 0) n = 0;
    const void* base = host::table_anchor();
    if (pairs) {
        const int count = n + 1;
        if (gialr8(base, &count, &array, &index, ier)) return fail();
        slots = host::table_at<int>(base, 2 * index + 1, 4);
    } else if (n > 0) {
        if (giali4(base, &n, &array, &index, ier)) return fail();
        slots = host::table_at<int>(base, index + 1, 4);
    }
    for (int s = 0; s < n * width; ++s) slots[s] = 0;

    // Everything is read before any group changes.
    for (int i = 1; i <= n; ++i) {
        int k = 0, position = 0;
        if (order_number(pile, stack, i, &k, ier) || group_position(pile, i, &position, ier)) return fail();
        if (position == 0 || k < 1 || k > n) continue;
        int* slot = &slots[(k - 1) * width];
        int values = 0;
        if (handle_at(stack, position, &values, ier)) return fail();
        int seconds = 0;
        if (pairs && handle_at(second, position, &seconds, ier)) return fail();
        // A repeated order number: the later group wins, the earlier copy is let go.
        int scratch = 0;
        for (int h = 0; h < width; ++h)
            if (slot[h]) gusend(&slot[h], &scratch), slot[h] = 0;
        if (copy_of(values, hulparts::kEntryLen, &slot[0], ier)) return fail();
        if (pairs && copy_of(seconds, 4, &slot[1], ier)) return fail();
    }
    for (int i = 1; i <= n; ++i) {
        int* slot = &slots[(i - 1) * width];
        if (!slot[0]) continue;
        int position = 0, values = 0, seconds = 0;
        if (group_position(pile, i, &position, ier) || handle_at(stack, position, &values, ier)) return fail();
        if (pairs && handle_at(second, position, &seconds, ier)) return fail();
        if (gusemp(&values, ier) || (pairs && gusemp(&seconds, ier))) return fail();
        if (put_back(values, &slot[0], ier)) return fail();
        if (pairs && put_back(seconds, &slot[1], ier)) return fail();
    }
    if (array) {
        const int held = array;
        array = 0;
        slots = nullptr;
        if (giares(&held, ier)) return hulparts::failed(ier, trace);
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2ctri(const int* pile, const int* stack, int* ier) { return reorder(pile, stack, nullptr, ier, "sh2ctri "); }

int sh2ctri2(const int* pile, const int* stack, const int* second, int* ier) {
    return reorder(pile, stack, second, ier, "sh2ctri2");
}

}  // extern "C"
