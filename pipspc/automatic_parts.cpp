// The automatic-part rule: the function of the part to place between two joined parts (PTBAPRT).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/class_labels.h"
#include "host/objects/routines.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// Whether a row's function (or pattern) admits a part's function.
bool function_matches(const Text40& row, const Text40& part, const Text40& pipe, const Text40& gasket) {
    // A row entry is a literal function or one of three wildcards: with a gasket, "ALL" and
    // "NON-PIPE" match and "NON-GSK" does not. The part is compared with the labels of the pipe
    // and gasket classes, so it must be given as a label, not as a class code.
    return row == part || row == Text40("ALL") || (row == Text40("NON-PIPE") && part != pipe) ||
           (row == Text40("NON-GSK") && part != gasket);
}

}  // namespace

extern "C" {

// Ends with ier 0 and a function in result, or with result blank and ier -1 for no matching row, 5
// for a mode other than 1 or 2, or 12 without a current design. These outcomes are not failures of
// the call, so callers must look at ier as well as the return value.
int ptbaprt(const int* mode, const char* standard, const char* functions, const char* standards,
            const char* end_types, char* result, int* ier, std::size_t standard_len, std::size_t functions_len,
            std::size_t standards_len, std::size_t end_types_len, std::size_t result_len) {
    *ier = 0;
    const host::CharOut out(result, result_len);
    out.clear();
    // Two texts of an array, len the length of one.
    const auto pair = [](const char* p, std::size_t len) {
        // The two texts lie back to back without a separator, so the second starts len characters
        // after the first.
        return std::array<Text40, 2>{Text40(host::CharArg(p, len).raw()), Text40(host::CharArg(p + len, len).raw())};
    };
    const std::array<Text40, 2> fn = pair(functions, functions_len), st = pair(standards, standards_len),
                                given = pair(end_types, end_types_len);
    std::array<Text40, 2> ends;
    if (*mode == 1) {
        // Mode 1 takes the end types as codes already and keeps their first 8 characters, the
        // width of a code.
        for (std::size_t k = 0; k < 2; ++k) ends[k] = Text40(given[k].raw().substr(0, 8));
    } else if (*mode == 2) {
        const Code8 std_name(host::CharArg(standard, standard_len).raw());
        pipspc::ProcessSetup setup;
        if (setup.open(ier)) return host::kFailed;
        for (std::size_t k = 0; k < 2; ++k) {
            // A blank end type is not looked up; it stays blank and then matches only a row whose
            // end style is blank too.
            if (given[k].text().empty()) continue;
            Code8 code;
            if (pipspc::design_code(std_name, "PRJENDS", given[k], &code, ier)) return host::kFailed;
            if (*ier != 0) return setup.close_keeping(ier);
            ends[k] = Text40(code.raw());
        }
        if (setup.close(ier)) return host::kFailed;
    } else {
        *ier = 5;
        return host::kOk;
    }

    // The lists are declared before the table is read, so the returns below leave them to their
    // owners. The normal path frees them by hand to be able to report an error.
    OwnedList names, types;
    struct ValueLists {
        int handle = 0;
        // The handle is a list of lists, which ibapil takes as a whole. Its status goes to a
        // scratch variable so that cleaning up cannot overwrite the ier the caller is about to
        // see.
        ~ValueLists() {
            int scratch = 0;
            if (handle > 0) ibapil(&handle, &scratch);
        }
    } values;
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    int design = 0;
    if (pipspc::current_object("PIPEDES", &design, ier)) return host::kFailed;
    if (design == 0) {
        *ier = 12;
        return setup.close_keeping(ier);
    }
    const int one = 1;
    Code8 cls, kind;
    const Code8 att("PRJTAUTO");
    // The order matters: the first call yields the class and kind of the design, the second is
    // given both, and only then is the PRJTAUTO table read.
    if (gj0erx(&one, &design, cls.data(), kind.data(), ier, cls.size(), kind.size()) ||
        gj0pig(cls.data(), att.data(), kind.data(), ier, cls.size(), att.size(), kind.size()) ||
        gj0aoi(&one, &design, att.data(), names.out(), types.out(), &values.handle, ier, att.size()))
        return host::kFailed;
    // FNC1NAME, FNC2NAME, STANDRD1, STANDRD2, E1STYLE, E2STYLE, FNCNAME.
    std::vector<int> c;
    // The positions in c follow this list of names, so c[0] is FNC1NAME and c[6] is FNCNAME. A
    // change to the order here must be carried into the reads below.
    if (pipspc::pick_columns(names.get(), values.handle,
                             {"FNC1NAME", "FNC2NAME", "STANDRD1", "STANDRD2", "E1STYLE", "E2STYLE", "FNCNAME"}, &c,
                             ier))
        return host::kFailed;
    int rows = 0;
    // A 0 in c marks a column the table lacks. An incomplete table counts as having no rows and so
    // ends with ier -1, not with a failure.
    const bool complete = std::find(c.begin(), c.end(), 0) == c.end();
    if (complete && pipspc::list_count(c[6], &rows, ier)) return host::kFailed;
    bool found = false;
    if (rows > 0) {
        Text40 pipe, gasket;
        char name[72];
        const Code8 pipe_cls("PIPE"), gasket_cls("GSK");
        if (gj0puo(pipe_cls.data(), name, ier, pipe_cls.size(), sizeof name)) return host::kFailed;
        // The label buffer holds 72 characters, but table entries and functions are compared as
        // 40, so only the first 40 are kept.
        pipe = Text40(std::string_view(name, 40));
        if (gj0puo(gasket_cls.data(), name, ier, gasket_cls.size(), sizeof name)) return host::kFailed;
        gasket = Text40(std::string_view(name, 40));
        const auto read = [&](int list, int r, Text40* v) { return pipspc::read_entry(list, r, v->data(), v->size(), ier); };
        // Rows are numbered from 1 and the search stops at the first match, so the order of the
        // table decides between overlapping rows.
        for (int r = 1; r <= rows && !found; ++r) {
            Text40 f1, f2;
            if (read(c[0], r, &f1) || read(c[1], r, &f2)) return host::kFailed;
            // Both orders are tested because a row such as ALL and ALL fits the functions either
            // way, and only the standards and end styles can then tell which order holds.
            const bool direct = function_matches(f1, fn[0], pipe, gasket) && function_matches(f2, fn[1], pipe, gasket);
            const bool crosswise =
                function_matches(f1, fn[1], pipe, gasket) && function_matches(f2, fn[0], pipe, gasket);
            if (!direct && !crosswise) continue;
            Text40 s1, s2, e1, e2;
            if (read(c[2], r, &s1) || read(c[3], r, &s2) || read(c[4], r, &e1) || read(c[5], r, &e2))
                return host::kFailed;
            // Standards and ends must be swapped together with the functions. For parts A and B, a
            // row written as B then A matches crosswise only if its first standard and end style
            // are those of B.
            found = (direct && s1 == st[0] && s2 == st[1] && e1 == ends[0] && e2 == ends[1]) ||
                    (crosswise && s1 == st[1] && s2 == st[0] && e1 == ends[1] && e2 == ends[0]);
            if (found) {
                Text40 f;
                if (read(c[6], r, &f)) return host::kFailed;
                out.assign(f.raw());
            }
        }
    }
    if (setup.close(ier)) return host::kFailed;
    int own = 0;
    if (names.free(&own) || types.free(&own)) return host::fail(ier, own);
    // Set after the close and the frees, so that the close, which is given the same ier, cannot
    // replace it.
    if (!found) *ier = -1;
    return host::kOk;
}

}  // extern "C"
