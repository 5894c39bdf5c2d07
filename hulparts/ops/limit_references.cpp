// The location references of part-data records moved from one part's limits to another's: a
// location that names a limit of part B at some position names part A's limit at that position.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "host/callconv.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/part_limits.h"
#include "hulparts/hulparts.h"
#include "hulparts/value_pile.h"

namespace limit_references {

constexpr int kLocationFields[] = {62, 61};

// The 4-byte words of a host list; true when a read failed.
bool listed_words(int list, std::vector<int>& out) {
    int scratch = 0;
    return host::read_handles(list, out, &scratch) != host::kOk;
}

// The limit stacks of a part and the copies of their geometry, released on every path.
struct PartLimits {
    const int* model = nullptr;
    int limits = 0, geometry = 0;
    explicit PartLimits(const int* m) : model(m) {}
    PartLimits(const PartLimits&) = delete;
    PartLimits& operator=(const PartLimits&) = delete;
    ~PartLimits() {
        int scratch = 0;
        const int one = 1;
        hulparts::free_stack(&limits);
        // The copies are reachable from nowhere else: when the erasing of the list fails, each
        // is erased on its own.
        if (geometry && gisras(model, &geometry, &one, &scratch)) {
            std::vector<int> copies;
            if (listed_words(geometry, copies)) listed_words(geometry, copies);
            for (int c : copies)
                if (c > 0 && gieras(model, &c, &scratch)) gieras(model, &c, &scratch);
        }
        hulparts::free_stack(&geometry);
    }
    int count(int* n, int* ier) const {
        int size = 0;
        *n = 0;
        return limits ? gusinf(&limits, &size, n, ier) : host::kOk;
    }
};

// A location field of one group rewritten when it names a limit of B.
int rewrite(const int* model, const int* pile, const int* stack, int entry, int key, int field, const PartLimits& a,
            const PartLimits& b, int* ier) {
    int count = 0;
    if (j70xnco(pile, stack, &entry, &key, &field, &count, ier)) return host::kFailed;
    if (count <= 0) return host::kOk;
    const int one = 1;
    int type = 0, length = 0, integer = 0;
    double real = 0;
    char text[hulparts::kValueLen];
    std::memset(text, ' ', sizeof text);
    if (j70xrea(pile, stack, &entry, &key, &one, &field, &type, text, &length, &real, &integer, ier, sizeof text))
        return host::kFailed;
    int kind = 0, element = 0;
    if (j70rad0(model, text, &kind, &element, ier, 16)) return host::kFailed;
    if (kind != 4 && kind != 5) return host::kOk;
    int position = 0, found = 0;
    if (egrpil(&b.limits, &element, &position, &found, ier)) return host::kFailed;
    if (!found || position == 0) return host::kOk;
    int limit = 0;
    if (host::read_handle(a.limits, position, &limit, ier)) return host::kFailed;
    char name[72];
    int name_length = 0;
    if (gj0rid(model, &limit, name, &name_length, ier, sizeof name)) return host::kFailed;
    return j70xmaf(pile, stack, &entry, &key, &one, &field, name, ier);
}

int rewrite_record(const int* model, int pile, int stack, const PartLimits& a, const PartLimits& b, int* ier) {
    std::vector<int> keys;
    if (hulparts::read_words(pile, keys, ier)) return host::kFailed;
    std::map<int, int> seen;
    for (int key : keys) {
        const int entry = ++seen[key];
        for (int field : kLocationFields)
            if (rewrite(model, &pile, &stack, entry, key, field, a, b, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // namespace limit_references

extern "C" {

int gj7mcor(const int* model, const int* part_a, const int* part_b, const int* piles, const int* stacks, int* ier) {
    namespace lr = limit_references;
    *ier = 0;
    lr::PartLimits a(model), b(model);
    if (gj7rlim(model, part_a, &a.limits, &a.geometry, ier) || gj7rlim(model, part_b, &b.limits, &b.geometry, ier))
        return host::kFailed;
    int na = 0, nb = 0;
    if (a.count(&na, ier) || b.count(&nb, ier)) return host::kFailed;
    if (!a.limits || !b.limits || na != nb || na == 0) return host::kOk;
    std::vector<int> pile_list, stack_list;
    if (hulparts::read_words(*piles, pile_list, ier) || hulparts::read_words(*stacks, stack_list, ier))
        return host::kFailed;
    const std::size_t n = std::min(pile_list.size(), stack_list.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (pile_list[k] == 0 || stack_list[k] == 0) continue;
        if (lr::rewrite_record(model, pile_list[k], stack_list[k], a, b, ier)) return host::kFailed;
    }
    return host::kOk;
}

}  // extern "C"
