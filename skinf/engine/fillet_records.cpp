// Reading the stacks of result, order and extrapolation records.
#include "skinf/engine/fillet_records.h"

#include <cstdint>

#include "host/endian.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "skinf/engine/engine.h"
#include "skinf/work_areas.h"

namespace skinf::engine {

int list_items(int list, std::vector<int>& out, int* ier) {
    out.clear();
    int n = 0;
    // List positions start at 1. A failure midway leaves in out the items read so far.
    if (count(list, n, ier)) return 1;
    for (int i = 1; i <= n; ++i) {
        int v = 0;
        if (host::read_handle(list, i, &v, ier)) return 1;
        out.push_back(v);
    }
    return 0;
}

int stack_records(int stack, int words, std::vector<std::vector<int>>& out, int* ier) {
    out.clear();
    int n = 0;
    if (count_records(stack, 4 * words, n, ier)) return 1;
    // One buffer serves all records, so words must match the stack's record size: kResultWords, 9,
    // gives 36 bytes.
    std::vector<unsigned char> rec(4 * std::size_t(words));
    for (int i = 1; i <= n; ++i) {
        if (gusrea(&stack, &i, rec.data(), ier)) return 1;
        std::vector<int> w(static_cast<std::size_t>(words));
        // Record words are stored big-endian; loading them byte by byte gives the same values on
        // any host.
        for (std::size_t k = 0; k < w.size(); ++k) w[k] = static_cast<int>(host::load_be32(&rec[4 * k]));
        out.push_back(std::move(w));
    }
    return 0;
}

int link_extrapolations(std::vector<int>& group, bool& skip, int* ier) {
    using namespace skinf::area;
    skip = false;
    std::int32_t hres = 0, hord = 0, hext = 0;
    if (read(kStacks, stacks::kResultStack, hres, ier) || read(kStacks, stacks::kOrderStack, hord, ier) ||
        read(kStacks, stacks::kExtrapDone, hext, ier))
        return 1;
    std::vector<std::vector<int>> results, orders, extraps;
    if (stack_records(hres, kResultWords, results, ier) || stack_records(hord, kOrderWords, orders, ier) ||
        stack_records(hext, kExtrapWords, extraps, ier))
        return 1;
    // Answers a position counted from 1, as the order and extrapolation records count, and 0 when
    // the element has no result record.
    const auto result_index = [&](int e) {
        for (std::size_t i = 0; i < results.size(); ++i)
            if (results[i][0] == e) return static_cast<int>(i) + 1;
        return 0;
    };
    bool linked = false;
    // The group grows inside this loop, so it is walked by index and its size read again: added
    // results have their own links followed, and push_back would invalidate an iterator. It ends
    // because no element is added twice.
    for (std::size_t g = 0; g < group.size(); ++g) {
        const int ri = result_index(group[g]);
        if (ri == 0) continue;
        for (std::size_t o = 0; o < orders.size(); ++o) {
            if (orders[o][0] != ri) continue;
            for (const auto& x : extraps) {
                // For example, a result at position 1 matches an order record whose word 0 is 1;
                // if that is the second order, an extrapolation {2, 3, ...} brings in the element
                // of result 3.
                if (x[0] != static_cast<int>(o) + 1) continue;
                if (x[1] < 1 || static_cast<std::size_t>(x[1]) > results.size()) continue;
                const int e = results[std::size_t(x[1]) - 1][0];
                // Set even when the element is already in the group, so a lone result linked to
                // itself is not skipped.
                linked = true;
                if (!in(group, e)) group.push_back(e);
            }
        }
    }
    if (group.size() == 1 && !linked) {
        const int ri = result_index(group[0]);
        // Without the test on ri, an element with no result record would match an extrapolation
        // whose word 1 is 0.
        for (const auto& x : extraps)
            if (ri != 0 && x[1] == ri) skip = true;
    }
    return 0;
}

}  // namespace skinf::engine
