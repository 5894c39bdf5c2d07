#pragma once
// The routine trace of the toolkit's entry routines: the level asked at entry, items written from
// their thresholds, the outcome at the exit.
#include <string_view>

#include "host/dmtrace/dmtrace.h"

namespace pdstream {

class Traced {
public:
    explicit Traced(host::dmtrace::Block& b) : b_(b) {
        const int cls = host::dmtrace::kClass;
        dmtqry(&cls, &b_);
        if (b_.level > 0) dmtdebu();
    }
    int level() const { return b_.level; }
    bool items() const { return b_.level >= 2; }
    void text(std::string_view label, const char* value, std::size_t n) const {
        const int len = int(n);
        dmtwch(&len, value, label.data(), n, label.size());
    }
    void text(std::string_view label, std::string_view value) const { text(label, value.data(), value.size()); }
    void value(std::string_view label, int v) const { dmtwi4(&v, label.data(), label.size()); }
    void comment(std::string_view line) const { dmtwco(line.data(), line.size()); }
    int exit(int r, const int* ier) const {
        if (b_.level > 0) r ? dmtfini(ier) : dmtfok();
        return r;
    }

private:
    host::dmtrace::Block& b_;
};

}  // namespace pdstream
