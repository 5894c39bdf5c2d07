// Assembly of curves that touch end to end, open chains and closed loops alike, into composite
// curves.

#include <algorithm>
#include <vector>

#include "host/callconv.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "hulgmt/curve_chains.h"
#include "hulgmt/hulgmt.h"
#include "hulgmt/conventions.h"

namespace {

namespace chains = hulgmt::chains;

constexpr const char* kAssemblyTrace = ">>>   sh2tmi sort en erreur :";
constexpr const char* kNeighbourTrace = ">>>   sh2rms sort en erreur :";

}  // namespace

extern "C" {

int sh2rms(const int* model, const int* stack, const int* curve, const double* tolerance, int* selector,
           int* neighbour, int* none, int* ier) {
    *ier = 0;
    if (chains::neighbour_within(model, *stack, *curve, *tolerance, selector, neighbour, none, ier)) {
        hulgmt::trace_failure(kNeighbourTrace, *ier);
        return host::kFailed;
    }
    return host::kOk;
}

int sh2tmi(const int* model, const int* stack, int* composites, int* ier) {
    *ier = 0;
    *composites = 0;
    int work = 0;
    // The composite curves made so far are no one's once the routine fails: they go with it.
    auto fail = [&] {
        hulgmt::trace_failure(kAssemblyTrace, *ier);
        int e = 0;
        std::vector<int> made;
        if (*composites != 0) {
            hulgmt::OwnedStack owned(*composites);
            owned.entries(made, &e);
        }
        for (int c : made) gieras(model, &c, &e);
        *composites = 0;
        if (work != 0) gusend(&work, &e);
        return host::kFailed;
    };
    double t[5] = {};
    const int four = 4, one = 1;
    // The composite curves given whose components went into a new one go once all is made; on
    // failure they stay, as the new ones go.
    hulgmt::OwnedStack disposal;
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier) || gusini(&four, disposal.out(), ier)) return fail();
    // The walk takes curves off a copy of the stack; an empty one when no stack is given.
    if (*stack != 0 ? egcpil(stack, &work, ier) : gusini(&four, &work, ier)) return fail();
    int size = 0, total = 0, first = 0;
    if (hulgmt::handle_stack_count(work, &total, ier) || (total > 0 && host::read_handle(work, one, &first, ier)))
        return fail();

    std::vector<int> chain{first};
    int current = first, selector = 1, consumed = 1;
    bool reversed = false;
    while (first != 0 && consumed <= total) {
        int next = 0, none = 0;
        if (sh2rms(model, &work, &current, &t[0], &selector, &next, &none, ier)) return fail();
        bool finished = false;
        if (next != 0 && next == first) {
            finished = true;  // the loop closed
        } else if (next == 0) {
            if (reversed) {
                finished = true;  // no neighbour at either end of the chain
            } else {
                // Walk on from the start point of the first curve.
                selector = -1;
                reversed = true;
                current = first;
            }
        } else if (std::find(chain.begin(), chain.end(), next) != chain.end()) {
            current = next;
            finished = true;
        } else {
            if (reversed)
                chain.insert(chain.begin(), next);
            else
                chain.push_back(next);
            current = next;
        }
        if (!finished) continue;
        int left = 0;
        if (chains::close_chain(model, chain, work, disposal.handle(), composites, ier) ||
            gusinf(&work, &size, &left, ier))
            return fail();
        consumed += static_cast<int>(chain.size());
        first = 0;
        if (left > 0 && host::read_handle(work, one, &first, ier)) return fail();
        chain.assign(1, first);
        current = first;
        selector = 1;
        reversed = false;
    }
    const int taken = work;
    work = 0;
    if (gusend(&taken, ier)) return fail();
    const int disposed = disposal.release();
    return sh2dpsw(model, &disposed, ier) ? fail() : host::kOk;
}

}  // extern "C"
