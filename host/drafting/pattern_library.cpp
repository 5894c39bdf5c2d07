// The pattern library's search (see pattern_library.h).
#include "host/drafting/pattern_library.h"

#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

using namespace host::model;

namespace {

// Finds the current model's patterns by kind and name and hands them over as a table that altes
// allocates relative to the caller's base. Matches are gathered in a vector first, because the
// table's size must be known before it is allocated. The outputs start at zero and are set only
// once the table is filled, so a failed call reports no table.
constexpr std::size_t kPatternEntry = 68;
constexpr std::size_t kPatternName = 16;

struct FoundPattern {
    int element;
    int kind;
    std::string name;
};

}  // namespace

extern "C" {

int rempid(int* ier) {
    if (int e = host::journal::enter("REMPID")) return host::fail(ier, e);
    return host::succeed(ier);
}

int rempde(int* ier) {
    if (int e = host::journal::enter("REMPDE")) return host::fail(ier, e);
    return host::succeed(ier);
}

int pttst1(const int* mask, const char* name, const int* mode, int* count, const void* base, int* index, int* handle,
           int* ier, std::size_t name_len) {
    *count = 0;
    *index = 0;
    *handle = 0;
    if (int e = host::journal::enter("PTTST1")) return host::fail(ier, e);
    if (*mode != 3) return refuse(ier, err::kBadValue, {"PTTST1 mode"}, {*mode});
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    // Only the first 16 characters of the name count, so a longer request matches on those alone.
    const std::string_view wanted = host::rtrim(std::string_view(name, std::min(name_len, kPatternName)));
    std::vector<FoundPattern> found;
    for (int p = next_element(*m, 0, kind::kPattern); p != 0; p = next_element(*m, p, kind::kPattern)) {
        const auto b = block(record(*m, p));
        if (b.size() < 3) continue;
        const int k = get32(b[2], 0);
        // The range check comes first and keeps the shift between 0 and 5. A mask of 5 selects
        // kinds 1 and 3.
        if (k < 1 || k > 6 || !(*mask & (1 << (k - 1)))) continue;
        std::string n = get_text(b.subspan(0, 2), kPatternName);
        if (host::rtrim(n) == wanted) found.push_back({p, k, std::move(n)});
    }
    // At least one entry is asked for, so the caller has a table to free even when count is 0.
    const int kind = -int(kPatternEntry), capacity = std::max(int(found.size()), 1);
    int first = 0, table = 0;
    if (altes(base, &kind, &capacity, &first, &table, ier)) return host::kFailed;
    for (int i = 0; i < capacity; ++i) {
        unsigned char* entry = host::table_at(base, first + i, kPatternEntry);
        std::memset(entry, ' ', kPatternEntry);
        if (std::size_t(i) >= found.size()) continue;
        const FoundPattern& f = found[std::size_t(i)];
        // The entry holds the element in bytes 0 to 3, the name in 4 to 19 and the kind in 20 to
        // 23; the rest stays blank.
        std::memcpy(entry, &f.element, sizeof f.element);
        std::memcpy(entry + 4, f.name.data(), std::min(f.name.size(), kPatternName));
        std::memcpy(entry + 4 + kPatternName, &f.kind, sizeof f.kind);
    }
    *count = int(found.size());
    *index = first;
    *handle = table;
    return host::succeed(ier);
}

}  // extern "C"
