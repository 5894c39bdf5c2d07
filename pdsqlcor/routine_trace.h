/*
 * Writes a routine's trace through the dmt calls, gated by the block's level, which is queried
 * once on construction; ok and failed also supply the 0 or 1 that the routine returns.
 */
#pragma once
#include <algorithm>
#include <string_view>

#include "host/dmtrace/dmtrace.h"

namespace pdsql {

// The routine trace of one call: entry line, and the exit line it ends with.
class Trace {
public:
    explicit Trace(host::dmtrace::Block& b) : b_(b) {
        const int cls = host::dmtrace::kClass;
        dmtqry(&cls, &b_);
        if (b_.level > 0) dmtdebu();
    }
    int level() const { return b_.level; }
    int ok() {
        if (b_.level > 0) dmtfok();
        return 0;
    }
    int failed(int ier) {
        if (b_.level > 0) dmtfini(&ier);
        return 1;
    }
    void chars(int from, std::string_view label, const char* value, int n) const {
        if (b_.level < from) return;
        const int len = n;
        dmtwch(&len, value, label.data(), std::size_t(std::max(n, 0)), label.size());
    }
    void number(int from, std::string_view label, int value) const {
        if (b_.level >= from) dmtwi4(&value, label.data(), label.size());
    }

private:
    // Held by reference, so the block must outlive the trace; dmgmac keeps its block static.
    host::dmtrace::Block& b_;
};

}  // namespace pdsql
