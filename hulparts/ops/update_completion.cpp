// What surrounds a part's update: the side mark of a plate's construction plane brought in line
// with the side its present structure gives, and the clean-up of stacks of temporary elements.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/value_pile.h"

namespace update_completion {

constexpr int kLimitKey = 1, kPlaneKey = 40;
constexpr int kOrderField = 230, kEndWordField = 229, kPlaneField = 11;
constexpr std::size_t kPlaneTextLen = 17;

// A record read for the call: a pile and its companion stack of field stacks.
struct FreshRecord {
    int pile = 0, stack = 0;
    FreshRecord() = default;
    FreshRecord(const FreshRecord&) = delete;
    FreshRecord& operator=(const FreshRecord&) = delete;
    ~FreshRecord() {
        hulparts::free_stack(&pile);
        hulparts::free_stack_of_stacks(&stack);
    }
};

int read_text(const int* pile, const int* stack, int entry, int key, int field, char* out, std::size_t len,
              int* ier) {
    std::memset(out, ' ', len);
    const int one = 1;
    int type = 0, length = 0, integer = 0;
    double real = 0;
    return j70xrea(pile, stack, &entry, &key, &one, &field, &type, out, &length, &real, &integer, ier, len);
}

// The end words of the entries under key 1 numbered 1 and 2 (the later of two with one number).
int end_words(const int* pile, const int* stack, host::Name8& first, host::Name8& second, int* ier) {
    first = host::Name8();
    second = host::Name8();
    int count = 0;
    if (j70xnud(pile, stack, &kLimitKey, &count, ier)) return host::kFailed;
    for (int e = 1; e <= count; ++e) {
        const int one = 1;
        int type = 0, length = 0, order = 0;
        double real = 0;
        char text[hulparts::kValueLen];
        if (j70xrea(pile, stack, &e, &kLimitKey, &one, &kOrderField, &type, text, &length, &real, &order, ier,
                    sizeof text))
            return host::kFailed;
        if (order != 1 && order != 2) continue;
        if (read_text(pile, stack, e, kLimitKey, kEndWordField, text, sizeof text, ier)) return host::kFailed;
        (order == 1 ? first : second) = host::Name8(std::string_view(text, 8));
    }
    return host::kOk;
}

int side_code(const char* plane_text, const host::Name8& first, const host::Name8& second, int* code, int* ier) {
    return sh2covc(plane_text, first.data(), second.data(), code, ier, kPlaneTextLen, 8, 8);
}

int complete_side(const int* model, const int* plate, const int* pile, const int* stack, int* changed, int* ier) {
    host::Name8 cls, type;
    int plate_kind = 0;
    if (gj0erx(model, plate, cls.data(), type.data(), ier, 8, 8) ||
        gj0pto("F2BPLATE", cls.data(), &plate_kind, ier, 8, cls.size()))
        return host::kFailed;
    if (!plate_kind) return host::kOk;
    int w[9] = {};
    char words_text[8];
    const int mode = 2, read = 0;
    if (sh2wrds(model, plate, &mode, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                words_text, ier, sizeof words_text))
        return host::kFailed;
    if (w[6] == 0) return host::kOk;

    // The plane as the structure gives it now. Its element is the model's own plane or support,
    // never one made for this call: it stays.
    char name[16];
    int connection = 0, element = 0;
    if (j70xrp6(model, plate, name, &connection, &element, ier, sizeof name)) return host::kFailed;
    char present[kPlaneTextLen];
    std::memcpy(present, name, sizeof name);
    present[16] = w[1] == 1 ? '-' : ' ';

    FreshRecord fresh;
    if (hulparts::new_stack(4, &fresh.pile, ier) || hulparts::new_stack(4, &fresh.stack, ier)) return host::kFailed;
    const int request = 300, none = 0;
    int result = 0;
    if (j70xruu(model, plate, &request, &kLimitKey, &none, &fresh.pile, &fresh.stack, &none, &none, &result, ier))
        return host::kFailed;
    host::Name8 first, second;
    int present_code = 0, stored_code = 0;
    if (end_words(&fresh.pile, &fresh.stack, first, second, ier) ||
        side_code(present, first, second, &present_code, ier))
        return host::kFailed;

    char stored[hulparts::kValueLen];
    const int one = 1;
    if (end_words(pile, stack, first, second, ier) ||
        read_text(pile, stack, one, kPlaneKey, kPlaneField, stored, sizeof stored, ier) ||
        side_code(stored, first, second, &stored_code, ier))
        return host::kFailed;
    if (present_code == stored_code) return host::kOk;

    *changed = 1;
    stored[16] = stored[16] == '-' ? ' ' : '-';
    std::memset(stored + kPlaneTextLen, ' ', sizeof stored - kPlaneTextLen);
    return j70xmaf(pile, stack, &one, &kPlaneKey, &one, &kPlaneField, stored, ier);
}

}  // namespace update_completion

extern "C" {

int sh2ferm(const int* model, const int* plate, const int* pile, const int* stack, int* changed, int* ier) {
    *ier = 0;
    *changed = 0;
    if (!update_completion::complete_side(model, plate, pile, stack, changed, ier)) return host::kOk;
    if (f2tdbg()) std::printf(">>>   sh2ferm sort en erreur :%d\n", *ier);
    return host::kFailed;
}

int j70ppend(const int* model, const int* stacks, int* ier) {
    *ier = 0;
    if (*stacks <= 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(stacks, &size, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int h = 0;
        if (hulparts::read_word(*stacks, i, &h, ier)) return host::kFailed;
        if (h <= 0) continue;
        int n = 0;
        if (gusinf(&h, &size, &n, ier)) return host::kFailed;
        for (int j = 1; j <= n; ++j) {
            int e = 0;
            if (hulparts::read_word(h, j, &e, ier)) return host::kFailed;
            if (e > 0 && gieras(model, &e, ier)) return host::kFailed;
        }
        if (gusend(&h, ier)) return host::kFailed;
    }
    return gusend(stacks, ier);
}

}  // extern "C"
