// The project's function rules: which process functions a part of a mechanical function may
// serve at a size, per piping class and catalogue (PTBFTAB, PTBFUNC, PTBFUN1, PTBFUN2, PTBFUN3).
#include <algorithm>
#include <vector>

#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// Matches process functions with mechanical functions through a table of rules that may be limited
// to a range of sizes. A piping class names the table for a catalogue; the table's columns are
// read as parallel lists, where entry r of the four makes one rule. From there the routines go
// from mechanical to process functions, from a process to one mechanical function, or list the
// pairs valid at a size. In ptbfunc, ptbfun2 and ptbfun3 a missing table is ier 8 and an empty
// answer -1, both with a successful return, so callers must test both.
constexpr int kNoFunctionTable = 8;

// The rule columns of a function table, in the order PROCFUNC, SIZE1, SIZE2, MECHFUNC.
int read_rules(int table, std::vector<OwnedList>* columns, int* ier) {
    // Callers use the columns by position, 0 to 3 in this order, so a change of the order here has
    // to be made in ptbfunc, ptbfun2 and ptbfun3 too.
    return pipspc::read_columns(table, "PRJFRULS", {"PROCFUNC", "SIZE1", "SIZE2", "MECHFUNC"}, columns, ier);
}

// Whether rule r holds at the size code: no size, no range, or the size within the range.
int rule_holds(std::string_view standard, int size1, int size2, int r, const Code8& size, bool* holds, int* ier) {
    Code8 low, high;
    int count1 = 0, count2 = 0;
    if (pipspc::list_count(size1, &count1, ier) || pipspc::list_count(size2, &count2, ier)) return host::kFailed;
    // Rows count from 1. A size column shorter than r is not read, and that limit then counts as
    // blank.
    if ((r <= count1 && pipspc::read_entry(size1, r, low.data(), low.size(), ier)) ||
        (r <= count2 && pipspc::read_entry(size2, r, high.data(), high.size(), ier)))
        return host::kFailed;
    *holds = size.text().empty() || (low.text().empty() && high.text().empty());
    if (!*holds) {
        // Reached only with a size and at least one limit. A range open at one end is passed on
        // with its blank limit, and ptbprjs decides by the standard.
        const Code8 s(standard.substr(0, std::min<std::size_t>(8, standard.size())));
        *holds = ptbprjs(s.data(), low.data(), high.data(), size.data(), s.size(), low.size(), high.size(),
                         size.size()) != 0;
    }
    return host::kOk;
}

// Reads entry r, or gives a blank for a column that ends before r, so that columns of unequal
// length can be walked with one row number.
int text_at(int list, int r, Text40* value, int* ier) {
    *value = Text40();
    int count = 0;
    if (pipspc::list_count(list, &count, ier)) return host::kFailed;
    return r <= count ? pipspc::read_entry(list, r, value->data(), value->size(), ier) : host::kOk;
}

// The function table of the piping class for the catalogue, found (object, ier 0) or not (ier 8).
int function_table(std::string_view pspec, std::string_view catalogue, int* table, int* ier) {
    *table = 0;
    Text40 name;
    const Code8 s(pspec);
    const Text40 cat(catalogue);
    // Two lookups in turn: the piping class gives the name of the table, then the name and the
    // catalogue together give the object.
    if (ptbftab(s.data(), cat.data(), name.data(), ier, s.size(), cat.size(), name.size())) return host::kFailed;
    if (name.text().empty()) {
        *ier = kNoFunctionTable;
        return host::kOk;
    }
    const Code8 cls("FNCTABLE");
    if (ptbsnm2(cls.data(), cat.data(), name.data(), table, ier, cls.size(), cat.size(), name.size()))
        return host::kFailed;
    // A name whose object does not exist gives the same code as no name at all, so callers cannot
    // tell the two apart.
    if (*table == 0) *ier = kNoFunctionTable;
    return host::kOk;
}

}  // namespace

extern "C" {

// Walks the PRJFNAMS rows of the piping class and returns the NAME beside the catalogue asked for.
// An unknown class or a catalogue without a row gives a blank name with ier 0, which
// function_table turns into its own code.
int ptbftab(const char* pspec, const char* catalogue, char* table, int* ier, std::size_t pspec_len,
            std::size_t catalogue_len, std::size_t table_len) {
    *ier = 0;
    // Cleared before the first way out, so the caller does not read an old name as the answer.
    host::CharOut(table, table_len).clear();
    int object = 0;
    if (pipspc::object_by_name("PSPEC", host::CharArg(pspec, pspec_len).raw(), &object, ier)) return host::kFailed;
    if (object == 0) return host::kOk;
    std::vector<OwnedList> columns;
    if (pipspc::read_columns(object, "PRJFNAMS", {"CATNAME", "NAME"}, &columns, ier)) return host::kFailed;
    const Text40 wanted(host::CharArg(catalogue, catalogue_len).raw());
    int count = 0;
    if (pipspc::list_count(columns[0].get(), &count, ier)) return host::kFailed;
    for (int r = 1; r <= count; ++r) {
        Text40 cat;
        if (pipspc::read_entry(columns[0].get(), r, cat.data(), cat.size(), ier)) return host::kFailed;
        // The comparison is of whole 40-character texts, and the first row that fits answers,
        // since the loop ends there.
        if (cat != wanted) continue;
        Text40 name;
        if (text_at(columns[1].get(), r, &name, ier)) return host::kFailed;
        host::CharOut(table, table_len).assign(name.raw());
        break;
    }
    // Freed by hand, so that a failure to free reaches the caller's ier.
    for (OwnedList& c : columns)
        if (c.free(ier)) return host::kFailed;
    return host::kOk;
}

// Works on columns the caller has already read, so one reading of the table serves several
// mechanical functions. With the functions A, B, A in MECHFUNC and A asked without a size, it
// returns the PROCFUNC entries of rows 1 and 3. The caller owns the list returned.
int ptbfun1(const int* /*table*/, const int* procfunc, const int* size1, const int* size2, const int* mechfunc,
            const char* standard, const char* mech, const char* size_code, int* result, int* ier,
            std::size_t standard_len, std::size_t mech_len, std::size_t size_code_len) {
    *ier = 0;
    *result = 0;
    OwnedList out;
    if (pipspc::new_list(int(pipspc::kTextLen), out.out(), ier)) return host::kFailed;
    const Text40 wanted(host::CharArg(mech, mech_len).raw());
    const Code8 size(host::CharArg(size_code, size_code_len).raw());
    const std::string_view std_name = host::CharArg(standard, standard_len).raw();
    int rows = 0;
    if (pipspc::list_count(*mechfunc, &rows, ier)) return host::kFailed;
    for (int r = 1; r <= rows; ++r) {
        Text40 m, p;
        bool holds = false;
        if (pipspc::read_entry(*mechfunc, r, m.data(), m.size(), ier)) return host::kFailed;
        // The name is compared first, which spares the size test for rows of other functions.
        if (m != wanted) continue;
        if (rule_holds(std_name, *size1, *size2, r, size, &holds, ier)) return host::kFailed;
        if (!holds) continue;
        // A rule without a PROCFUNC entry adds a blank, not an error.
        if (text_at(*procfunc, r, &p, ier) || pipspc::append_entry(out.get(), p.data(), p.size(), ier))
            return host::kFailed;
    }
    int kept = 0;
    if (pipspc::list_count(out.get(), &kept, ier)) return host::kFailed;
    // No match is told by a result of 0 with ier 0, not by an empty list or a code of its own;
    // ptbfunc relies on this when it adds up the answers.
    if (kept == 0) return out.free(ier);
    *result = out.release();
    return host::kOk;
}

// Gathers the process functions of *count mechanical functions at one size into a single list,
// which passes to the caller. The table and the size code are found once, then ptbfun1 runs per
// mechanical function. Mode is 1 or 2 and tells value_code how to take the size.
int ptbfunc(const int* mode, const char* standard, const char* pspec, const char* catalogue, const char* size,
            const int* count, const char* mechs, int* result, int* ier, std::size_t standard_len,
            std::size_t pspec_len, std::size_t catalogue_len, std::size_t size_len, std::size_t mechs_len) {
    *ier = 0;
    *result = 0;
    // Tested before the setup is opened, so there is nothing to close on this return.
    if ((*mode != 1 && *mode != 2) || *count < 1) {
        *ier = 5;
        return host::kOk;
    }
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    int table = 0;
    if (function_table(host::CharArg(pspec, pspec_len).raw(), host::CharArg(catalogue, catalogue_len).raw(), &table,
                       ier))
        return host::kFailed;
    if (*ier != 0) return host::kOk;
    const std::string_view std_name = host::CharArg(standard, standard_len).raw();
    Code8 code;
    if (pipspc::value_code(*mode, std_name, "PRJSIZE", host::CharArg(size, size_len).raw(), &code, ier))
        return host::kFailed;
    if (*ier != 0) return host::kOk;
    std::vector<OwnedList> columns;
    OwnedList out;
    if (read_rules(table, &columns, ier) || pipspc::new_list(int(pipspc::kTextLen), out.out(), ier))
        return host::kFailed;
    const Code8 s(std_name.substr(0, std::min<std::size_t>(8, std_name.size())));
    for (int i = 0; i < *count; ++i) {
        // The functions lie one after another, mechs_len characters apart: the third starts at 2 *
        // mechs_len.
        const Text40 m(std::string_view(mechs + std::size_t(i) * mechs_len, mechs_len));
        OwnedList one;
        if (ptbfun1(&table, columns[0].ptr(), columns[1].ptr(), columns[2].ptr(), columns[3].ptr(), s.data(), m.data(),
                    code.data(), one.out(), ier, s.size(), m.size(), code.size()))
            return host::kFailed;
        int to = out.get();
        // Functions without a rule gave 0 and are passed over, so the answer is empty only if none
        // of them has one.
        if (one.get() > 0 && egcpil(one.ptr(), &to, ier)) return host::kFailed;
    }
    int kept = 0;
    if (pipspc::list_count(out.get(), &kept, ier)) return host::kFailed;
    // The empty list is freed before -1 is set, as free is handed the same ier.
    if (kept == 0) {
        if (out.free(ier)) return host::kFailed;
        *ier = -1;
    } else {
        *result = out.release();
    }
    // Closing writes to a code of its own, so a -1 set above survives; only a failure to close
    // replaces it.
    int scratch = 0;
    if (setup.close(&scratch)) return host::fail(ier, scratch);
    return host::kOk;
}

// Goes the other way, from a process function to one mechanical function, in a table given by name
// instead of through a piping class. On entry mech holds the function the caller would prefer, on
// return the one found, or blank with ier -1.
int ptbfun2(const int* mode, const char* standard, const char* table_name, const char* catalogue, const char* process,
            const char* size, char* mech, int* ier, std::size_t standard_len, std::size_t table_name_len,
            std::size_t catalogue_len, std::size_t process_len, std::size_t size_len, std::size_t mech_len) {
    *ier = 0;
    // Has to be read before the next line clears mech, which is both input and output.
    const Text40 preferred(host::CharArg(mech, mech_len).raw());
    host::CharOut(mech, mech_len).clear();
    const Code8 cls("FNCTABLE");
    const Text40 cat(host::CharArg(catalogue, catalogue_len).raw()), name(host::CharArg(table_name, table_name_len).raw());
    int table = 0;
    if (ptbsnm2(cls.data(), cat.data(), name.data(), &table, ier, cls.size(), cat.size(), name.size()))
        return host::kFailed;
    if (table == 0) {
        *ier = kNoFunctionTable;
        return host::kOk;
    }
    const std::string_view std_name = host::CharArg(standard, standard_len).raw();
    const std::string_view sz = host::CharArg(size, size_len).raw();
    Code8 code;
    if (pipspc::value_code(*mode, std_name, "PRJSIZE", sz, &code, ier)) return host::kFailed;
    if (*ier != 0) return host::kOk;
    std::vector<OwnedList> columns;
    if (read_rules(table, &columns, ier)) return host::kFailed;
    const Text40 wanted(host::CharArg(process, process_len).raw());
    // Taken from the size as given, not from its code, and used below to accept a row without
    // looking at its range.
    const bool no_size = host::rtrim(sz).empty();
    int rows = 0;
    if (pipspc::list_count(columns[0].get(), &rows, ier)) return host::kFailed;
    Text40 answer;
    bool found = false;
    // The first pass looks for a rule without limits or for the preferred function, the second
    // takes the first rule that holds. With X in row 1 and Y in row 2, both limited and holding, a
    // preference for Y gives Y in the first pass; a preference for Z finds nothing there, and the
    // second pass gives X.
    for (int pass = 1; pass <= 2 && !found; ++pass) {
        for (int r = 1; r <= rows && !found; ++r) {
            Text40 p, m, low, high;
            if (pipspc::read_entry(columns[0].get(), r, p.data(), p.size(), ier)) return host::kFailed;
            if (p != wanted) continue;
            if (text_at(columns[1].get(), r, &low, ier) || text_at(columns[2].get(), r, &high, ier) ||
                text_at(columns[3].get(), r, &m, ier))
                return host::kFailed;
            // Such a row is taken even if its function is not the preferred one, so an unlimited
            // row standing before the preferred one wins.
            if (pass == 1 && (no_size || (low.text().empty() && high.text().empty()))) {
                answer = m;
                found = true;
                break;
            }
            bool holds = false;
            if (rule_holds(std_name, columns[1].get(), columns[2].get(), r, code, &holds, ier)) return host::kFailed;
            // The preference counts in the first pass only; in the second, any rule that holds at
            // the size will do.
            if (holds && (pass == 2 || m == preferred)) {
                answer = m;
                found = true;
            }
        }
    }
    host::CharOut(mech, mech_len).assign(answer.raw());
    if (!found && *ier == 0) *ier = -1;
    for (OwnedList& c : columns)
        if (c.free(found ? ier : &rows)) return host::kFailed;
    return host::kOk;
}

// Returns the process and mechanical functions of the rules that hold at the size as two lists,
// for the piping class's table of the catalogue. The setup is opened in the caller's context,
// unlike in ptbfunc. Both lists pass to the caller together, or neither does.
int ptbfun3(const int* mode, const int* context, const char* standard, const char* pspec, const char* catalogue,
            const char* size, int* processes, int* mechs, int* ier, std::size_t standard_len, std::size_t pspec_len,
            std::size_t catalogue_len, std::size_t size_len) {
    *ier = 0;
    *processes = *mechs = 0;
    pipspc::ProcessSetup setup;
    if (setup.open(ier, *context)) return host::kFailed;
    int table = 0;
    if (function_table(host::CharArg(pspec, pspec_len).raw(), host::CharArg(catalogue, catalogue_len).raw(), &table,
                       ier))
        return host::kFailed;
    if (*ier != 0) return host::kOk;
    const std::string_view std_name = host::CharArg(standard, standard_len).raw();
    Code8 code;
    if (pipspc::value_code(*mode, std_name, "PRJSIZE", host::CharArg(size, size_len).raw(), &code, ier))
        return host::kFailed;
    if (*ier != 0) return host::kOk;
    std::vector<OwnedList> columns;
    OwnedList first, second;
    if (read_rules(table, &columns, ier) || pipspc::new_list(int(pipspc::kTextLen), first.out(), ier) ||
        pipspc::new_list(int(pipspc::kTextLen), second.out(), ier))
        return host::kFailed;
    int rows = 0;
    if (pipspc::list_count(columns[0].get(), &rows, ier)) return host::kFailed;
    int kept = 0;
    for (int r = 1; r <= rows; ++r) {
        bool holds = false;
        // No function is asked for here, so the size alone decides. With a blank size code each
        // rule of the table is kept.
        if (rule_holds(std_name, columns[1].get(), columns[2].get(), r, code, &holds, ier)) return host::kFailed;
        if (!holds) continue;
        Text40 p, m;
        // Both lists get an entry for a kept rule, a blank if its column is too short, so entry k
        // of one always belongs to entry k of the other.
        if (text_at(columns[0].get(), r, &p, ier) || text_at(columns[3].get(), r, &m, ier) ||
            pipspc::append_entry(first.get(), p.data(), p.size(), ier) ||
            pipspc::append_entry(second.get(), m.data(), m.size(), ier))
            return host::kFailed;
        ++kept;
    }
    if (setup.close(ier)) return host::kFailed;
    for (OwnedList& c : columns)
        if (c.free(ier)) return host::kFailed;
    // No pair at the size: both lists go, and the answer is nothing found.
    if (kept == 0) {
        // Freed before -1 is set, since the frees report through the same ier.
        if (first.free(ier) || second.free(ier)) return host::kFailed;
        *ier = -1;
        return host::kOk;
    }
    *processes = first.release();
    *mechs = second.release();
    return host::kOk;
}

}  // extern "C"
