#pragma once
// A statement of the command language bound to a label, run through the session core: declared,
// fetched, executed and closed with one error pair.
#include <cstring>
#include <string_view>

#include "host/binder/binder.h"
#include "host/dmtrace/dmtrace.h"
#include "pdsqlcor/areas.h"

namespace pdstream {

using StatementStep = int(const char*, void*, std::size_t);
inline const host::Bound<StatementStep> dmxdec{"PDSQLCOR", "DMXDEC"};
inline const host::Bound<StatementStep> dmxfet{"PDSQLCOR", "DMXFET"};
inline const host::Bound<StatementStep> dmxexe{"PDSQLCOR", "DMXEXE"};
inline const host::Bound<StatementStep> dmxclo{"PDSQLCOR", "DMXCLO"};

// The module's error pair, kept in host storage between calls.
inline pdsql::ErrorPair& module_pair() {
    static pdsql::ErrorPair& p = pdsql::new_error_pair();
    return p;
}

// The code of a failed step as dmbver takes it: the detail's, else the summary's.
inline int pair_code(const pdsql::ErrorPair& p) { return p.detail.dbcod != 0 ? p.detail.dbcod : p.summary.dbcod; }

// Runs the statement of label; 1 on failure with the code in ier. On a failing execution
// exe_failed(code) decides: true to go on as after success. After a failed fetch or execution the
// statement is still closed, its own outcome not looked at.
template <class OnExecute>
int run_statement(std::string_view label, pdsql::ErrorPair& p, int* ier, OnExecute exe_failed) {
    const char* l = label.data();
    const std::size_t n = label.size();
    if (dmxdec(l, &p, n)) return dmbver(&p, ier), 1;
    const auto close_after = [&] {
        pdsql::ErrorPair scratch{};
        dmxclo(l, &scratch, n);
        return 1;
    };
    if (dmxfet(l, &p, n)) return dmbver(&p, ier), close_after();
    if (dmxexe(l, &p, n) && !exe_failed(pair_code(p))) {
        if (*ier == 0) dmbver(&p, ier);
        return close_after();
    }
    if (dmxclo(l, &p, n)) return dmbver(&p, ier), 1;
    return 0;
}

inline int run_statement(std::string_view label, pdsql::ErrorPair& p, int* ier) {
    return run_statement(label, p, ier, [](int) { return false; });
}

}  // namespace pdstream
