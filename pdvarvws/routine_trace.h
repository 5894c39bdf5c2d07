/*
 * Asks the trace level once, when a Trace is built, and tests that stored level before writing a
 * line. The exit methods also give the routine's result, ok 0 and fail 1, so a routine can end by
 * returning either one. ok clears *ier, while fail sets no code itself and hands ier to dmtfini.
 */
#pragma once
// A routine's trace: the level asked on entry, the entry line, and its exit lines.
#include <cstring>
#include <string_view>

#include "host/dmtrace/dmtrace.h"

namespace pdvarvws {

class Trace {
public:
    static constexpr int kDetail = 4;
    enum Entry { kPoolEntry, kRoutineEntry };

    explicit Trace(host::dmtrace::Block& b, Entry entry = kPoolEntry) : b_(b) {
        const int cls = host::dmtrace::kClass;
        dmtqry(&cls, &b_);
        if (b_.level > 0) entry == kPoolEntry ? dmtdeb2() : dmtdebu();
    }
    int level() const { return b_.level; }
    int ok(int* ier) {
        *ier = 0;
        if (b_.level > 0) dmtfok();
        return 0;
    }
    int fail(int* ier) {
        if (b_.level > 0) dmtfini(ier);
        return 1;
    }
    void line(const char* text, int from = kDetail) const {
        if (b_.level >= from) dmtwco(text, std::strlen(text));
    }
    // The two lengths at the end follow the order of the text arguments: first the value's, then
    // the label's.
    void value(const char* label, std::string_view v, int from = kDetail) const {
        if (b_.level < from) return;
        const int n = int(v.size());
        dmtwch(&n, v.data(), label, v.size(), std::strlen(label));
    }
    void number(const char* label, int v, int from = kDetail) const {
        if (b_.level >= from) dmtwi4(&v, label, std::strlen(label));
    }

private:
    host::dmtrace::Block& b_;
};

}  // namespace pdvarvws
