// What the piping modules read of a piping class: its standard, the names of one of its
// tables, the project standard for a panel, the function pairs its function table allows at a
// size and the mechanical function of a process function (PTBSTD, PTBSTAB, PTBPSTD, PTBPFTB,
// PTBPATY).
#include <algorithm>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/extract/standard_tables.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// Looks up a piping class by name and reads its standard, tables and functions inside an opened
// ProcessSetup. This lookup serves ptbstd and ptbstab, where object 0 means no such class and
// gives an empty answer, not an error. ptbpftb finds its class through gtbsui in the caller's
// context and answers with negative codes, and ptbpaty leaves the search to ptbftab and ptbfun2.
// ptbpstd needs no setup: it copies a project text into a dialogue value. Lists sit in OwnedList
// objects until they are released to the caller.
int piping_class(std::string_view name, int* object, int* ier) {
    return pipspc::object_by_name("PSPEC", name, object, ier);
}

}  // namespace

extern "C" {

// The return value is success on every path, so callers must test ier. The standard is blanked
// first, which leaves it blank on each early return and when the class or its STANDARD entry is
// not found.
int ptbstd(const char* pspec, char* standard, int* ier, std::size_t pspec_len, std::size_t standard_len) {
    host::CharOut(standard, standard_len).clear();
    *ier = 0;
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kOk;
    int object = 0;
    if (piping_class(host::CharArg(pspec, pspec_len).raw(), &object, ier)) return host::kOk;
    if (object != 0) {
        Text40 value;
        bool found = false;
        if (pipspc::first_text(object, "SPCDATA", "STANDARD", &value, &found, ier)) return host::kOk;
        if (found) host::CharOut(standard, standard_len).assign(value.raw());
    }
    // The close status reaches the caller only through ier, after the standard has already been
    // assigned.
    setup.close(ier);
    return host::kOk;
}

// On success the caller owns the list in names and must delete it. A class that is not found gives
// 0 there, with ier still 0.
int ptbstab(const char* pspec, const char* table, int* names, int* ier, std::size_t pspec_len, std::size_t table_len) {
    *names = 0;
    *ier = 0;
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    int object = 0;
    if (piping_class(host::CharArg(pspec, pspec_len).raw(), &object, ier)) return host::kFailed;
    if (object != 0) {
        const Code8 t(host::CharArg(table, table_len).raw()), column("NAME");
        const int one = 1;
        // The list is released only once the read has succeeded; until then leaving the block
        // disposes of it.
        OwnedList list;
        if (gtbrae(&one, &object, t.data(), column.data(), list.out(), ier, t.size(), column.size()))
            return host::kFailed;
        *names = list.release();
    }
    // By now the list belongs to the caller, so no owner object would remove it when the close
    // fails. It is deleted by hand with a scratch status, so that ier keeps the close error, and
    // the id is zeroed so that nobody uses it.
    if (setup.close(ier)) {
        int scratch = 0;
        gusend(names, &scratch);
        *names = 0;
        return host::kFailed;
    }
    return host::kOk;
}

int ptbpstd(const char* variable, int* ier, std::size_t variable_len) {
    *ier = 0;
    const int read = 2, item = 9;
    int unused = 0;
    host::Fixed<80> project;
    if (pladata(&read, &item, &unused, project.data(), ier, project.size())) return host::kFailed;
    // Only the first 8 of the 80 characters form the standard's name. If they are blank, the
    // dialogue value keeps what it had and the routine succeeds.
    const Code8 standard(project.raw().substr(0, 8));
    if (standard.text().empty()) return host::kOk;
    const Code8 name(host::CharArg(variable, variable_len).raw());
    // One constant serves as the length of both the variable name and the stored text.
    const int eight = 8;
    if (pu7pvt1(name.data(), &eight, standard.data(), &eight, ier, name.size(), standard.size())) return host::kFailed;
    return hmkhlt(name.data(), ier, name.size());
}

// Walks the function table row by row and keeps the rows that pass both the size test and the
// filters. The two result lists run in parallel: entry k of mechs belongs to entry k of processes.
// Code -1 means no class and -2 no function table, both with a successful return.
int ptbpftb(const int* context, const char* standard, const char* pspec, const char* size, const char* filters,
            const int* filter_count, int* processes, int* mechs, int* ier, std::size_t standard_len,
            std::size_t pspec_len, std::size_t size_len, std::size_t filters_len) {
    *ier = 0;
    *processes = *mechs = 0;
    OwnedList first, second;
    std::vector<OwnedList> columns;
    // The lists made so far go on every way out but success.
    const auto failed = [&] { return *ier > 0 ? host::kFailed : host::kOk; };
    pipspc::ProcessSetup setup;
    if (setup.open(ier, *context)) return failed();
    int object = 0;
    const Code8 cls("PSPEC"), s(host::CharArg(pspec, pspec_len).raw());
    int length = 0;
    if (pu6lch(s.data(), &length, ier, s.size()) ||
        gtbsui(context, cls.data(), &length, s.data(), &object, ier, cls.size(), s.size()))
        return failed();
    if (object == 0) {
        *ier = -1;
        return host::kOk;
    }
    Text40 name;
    bool found = false;
    if (pipspc::first_text(object, "RHPFNAMS", "NAME", &name, &found, ier)) return failed();
    int table = 0;
    if (found) {
        const Code8 tcls("RHPRFMTS");
        if (ptbsnam(tcls.data(), name.data(), &table, ier, tcls.size(), name.size())) return failed();
    }
    // The table id is 0 either because the class names no function table or because the name leads
    // to none; both end in -2.
    if (table == 0) {
        *ier = -2;
        return host::kOk;
    }
    // The order of these names fixes the column indexes used in the row loop: 0 process function,
    // 1 and 2 the two sizes, 3 mechanical function.
    if (pipspc::read_columns(table, "RHPJFTBR", {"PROCFUNC", "SIZE1", "SIZE2", "MECHFUNC"}, &columns, ier) ||
        pipspc::new_list(8, first.out(), ier) || pipspc::new_list(8, second.out(), ier))
        return failed();
    const Code8 std_name(host::CharArg(standard, standard_len).raw()), z(host::CharArg(size, size_len).raw());
    int rows = 0, kept = 0;
    if (pipspc::list_count(columns[0].get(), &rows, ier)) return failed();
    for (int r = 1; r <= rows; ++r) {
        Code8 low, high, f, g;
        // The rows are counted on the process function column. When another column is shorter, its
        // code keeps its initial value and no read past its end is tried.
        for (auto [list, out] : {std::pair{1, &low}, {2, &high}, {0, &f}, {3, &g}}) {
            int count = 0;
            if (pipspc::list_count(columns[std::size_t(list)].get(), &count, ier)) return failed();
            if (r <= count && pipspc::read_entry(columns[std::size_t(list)].get(), r, out->data(), out->size(), ier))
                return failed();
        }
        if (!ptbprjs(std_name.data(), low.data(), high.data(), z.data(), 8, 8, 8, 8)) continue;
        // Without filters every row of fitting size is taken. Otherwise a row needs just one
        // filter whose list contains its process function, and the first hit ends the search.
        bool take = *filter_count < 1;
        for (int k = 0; k < *filter_count && !take; ++k) {
            const Code8 filter(std::string_view(filters + std::size_t(k) * filters_len, filters_len));
            OwnedList values;
            int position = 0;
            // The filter's list is fetched anew for each row and freed at once, so a failing free
            // is noticed too.
            if (gj0pso(context, filter.data(), values.out(), ier, filter.size()) ||
                pu4fcsk(values.ptr(), f.data(), &position, ier, f.size()) || values.free(ier))
                return failed();
            take = position > 0;
        }
        if (!take) continue;
        if (pipspc::append_entry(first.get(), f.data(), f.size(), ier) ||
            pipspc::append_entry(second.get(), g.data(), g.size(), ier))
            return failed();
        ++kept;
    }
    // Closing and freeing come before the release, so a failure here still leaves the caller with
    // two zero ids and no lists to delete.
    if (setup.close(ier)) return failed();
    for (OwnedList& c : columns)
        if (c.free(ier)) return failed();
    // When no row was kept, the ids stay 0 instead of naming two empty lists.
    if (kept > 0) {
        *processes = first.release();
        *mechs = second.release();
    }
    return failed();
}

// Works in two steps: ptbftab finds the function table for the class and catalogue, then ptbfun2
// looks up the process function in it at the given size. Code 8 with a successful return means
// that there is no table.
int ptbpaty(const int* mode, const char* standard, const char* pspec, const char* catalogue, const char* size,
            const char* process, char* mech, int* ier, std::size_t standard_len, std::size_t pspec_len,
            std::size_t catalogue_len, std::size_t size_len, std::size_t process_len, std::size_t mech_len) {
    *ier = 0;
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    const Code8 s(host::CharArg(pspec, pspec_len).raw());
    const Text40 cat(host::CharArg(catalogue, catalogue_len).raw());
    Text40 table;
    if (ptbftab(s.data(), cat.data(), table.data(), ier, s.size(), cat.size(), table.size())) return host::kFailed;
    if (table.text().empty()) {
        *ier = 8;
        return host::kOk;
    }
    const Code8 st(host::CharArg(standard, standard_len).raw());
    const Text40 z(host::CharArg(size, size_len).raw()), p(host::CharArg(process, process_len).raw());
    const int result = ptbfun2(mode, st.data(), table.data(), cat.data(), p.data(), z.data(), mech, ier, st.size(),
                               table.size(), cat.size(), p.size(), z.size(), mech_len);
    // The close gets its own status. Its error is passed on only if the lookup succeeded;
    // otherwise the lookup's result and code stand.
    int scratch = 0;
    if (setup.close(&scratch) && !result) return host::fail(ier, scratch);
    return result;
}

}  // extern "C"
