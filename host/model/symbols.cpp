// Host routines on symbols: a symbol's description record and the table of its occurrences.
#include <algorithm>

#include "host/lists/lists.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"
#include "host/model/routines.h"

using namespace host::model;

namespace {

// The occurrences of a symbol, in element order.
std::vector<int> occurrences(const Model& m, int symbol) {
    std::vector<int> out = placements(m, symbol);
    std::erase_if(out, [&m](int e) { return !is_kind(m, e, kind::kSymbolOccurrence); });
    return out;
}

}  // namespace

extern "C" {

int sydnb(const int* n, const int* symbol, int* desc, int* ier) {
    const auto [m, s] = element_of_kind(n, *symbol, kind::kSymbol, 0, ier);
    if (!s) return host::kFailed;
    std::fill(desc, desc + kSymbolDescription, 0);
    const int detail = symbol_detail(block(s));
    desc[0] = detail;
    desc[1] = static_cast<int>(occurrences(*m, *symbol).size());
    if (detail)
        for (const int e : workspace_elements(*m, detail)) {
            const Header h = header(record(*m, e));
            if (!is_drafting(h.type)) continue;
            ++desc[2];
            if (h.type != kind::kAnnotation) continue;
            ++desc[h.form == 1 ? 18 : 19];
        }
    return host::succeed(ier);
}

int girdsy(const int* n, const int* occurrence, int* symbol, double* t, int* ier) {
    const auto [m, r] = element_of_kind(n, *occurrence, kind::kSymbolOccurrence, 0, ier);
    if (!r) return host::kFailed;
    const auto b = block(r);
    *symbol = get32(b[0], 0);
    for (std::size_t i = 0; i < 6; ++i) t[i] = get_real(b[1 + i]);
    return host::succeed(ier);
}

int sdoalo(const int* n, const int* symbol, const void* base, int* count, int* index, int* table, int* ier) {
    const auto [m, s] = element_of_kind(n, *symbol, kind::kSymbol, 0, ier);
    if (!s) return host::kFailed;
    const std::vector<int> found = occurrences(*m, *symbol);
    // A table of one element at least, so that the caller always has one to free.
    const int kind_int = 2, size = std::max<int>(static_cast<int>(found.size()), 1);
    int handle = 0, at = 0;
    if (altes(base, &kind_int, &size, &at, &handle, ier)) return host::kFailed;
    auto* first = host::table_at<std::int32_t>(base, at, sizeof(std::int32_t));
    std::copy(found.begin(), found.end(), first);
    *count = static_cast<int>(found.size());
    *index = at;
    *table = handle;
    return host::succeed(ier);
}

}  // extern "C"
