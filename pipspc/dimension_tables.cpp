// Dimension-value tables: how many size columns a table uses (PTBPDSZ), and the values and
// dimension names of the row of a rating and sizes (PTBPDIM).
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// Looks up a PDTABLE object by name and reads its value columns. One routine counts the size
// columns in use, the other finds the row for a rating and four sizes and returns its standard,
// three real values, dimension values and dimension names. Rows are found by narrowing a set of
// row numbers key by key, after which the whole table is read and single entries are picked from
// its columns. Both routines work inside a process setup, which the paths with an answer close
// before they return.
constexpr int kMaxDimensions = 32;
// Index 0 is SIZE1. The count of columns starts at index 1, and the row search uses index i - 1
// for key i, because key 0 is the rating.
constexpr std::array<const char*, 4> kSizeColumns{"SIZE1", "SIZE2", "SIZE3", "SIZE4"};

// Writes the number as three digits over the zeros, so 7 gives DMVAL007 and 32 gives DMVAL032.
// Numbers above 999 would not fit the three digits.
std::string dimension_column(int i) {
    std::string c = "DMVAL000";
    c[5] = char('0' + i / 100);
    c[6] = char('0' + i / 10 % 10);
    c[7] = char('0' + i % 10);
    return c;
}

// The list of value lists of a whole table, freed with the lists it holds.
struct TableLists {
    OwnedList names, types;
    int values = 0;
    // Covers the early returns: the outer list and its inner lists go through ibapil, with a
    // scratch code so that the caller's error code is not touched.
    ~TableLists() {
        int scratch = 0;
        if (values > 0) ibapil(&values, &scratch);
    }
};

}  // namespace

extern "C" {

int ptbpdsz(const char* table, int* number, int* ier, std::size_t table_len) {
    *ier = 0;
    *number = 1;
    const Text40 name(host::CharArg(table, table_len).raw());
    OwnedList values;
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;
    const Code8 cls("PDTABLE");
    int object = 0;
    if (ptbsnam(cls.data(), name.data(), &object, ier, cls.size(), name.size())) return host::kFailed;
    // The count stays at 1 for an unknown table, so the caller must look at ier to tell this from
    // a table with one size.
    if (object == 0) {
        *ier = -11;
        return setup.close_keeping(ier);
    }
    const int one = 1;
    const Code8 att("PRJDVALS");
    // SIZE1 is not looked at, since the count already starts at 1 for it.
    for (std::size_t c = 1; c < kSizeColumns.size(); ++c) {
        const Code8 col(kSizeColumns[c]);
        if (gtbrae(&one, &object, att.data(), col.data(), values.out(), ier, att.size(), col.size()))
            return host::kFailed;
        // A column without a list is passed over and the later ones are still tried, whereas a
        // column that has a list but no filled entry ends the count below.
        if (values.get() <= 0) continue;
        int count = 0;
        if (pipspc::list_count(values.get(), &count, ier)) return host::kFailed;
        bool used = false;
        for (int i = 1; i <= count && !used; ++i) {
            Text40 v;
            if (pipspc::read_entry(values.get(), i, v.data(), v.size(), ier)) return host::kFailed;
            used = !v.text().empty();
        }
        // Columns count up to the first blank one. With entries in SIZE2 and blanks throughout
        // SIZE3 the answer is 2, and SIZE4 is not read.
        if (!used) break;
        ++*number;
    }
    if (setup.close(ier)) return host::kFailed;
    return values.free(ier);
}

// Mode 1 takes the rating and sizes as codes, mode 2 as texts to be translated to codes through
// the standard. The outputs are cleared first, so whatever is not reached stays zero or blank. The
// two lists pass to the caller at the end and must be freed there.
int ptbpdim(const int* mode, const char* standard, const char* table, const char* rating, const char* sizes,
            char* row_standard, double* badjl, double* drywt, double* wetwt, int* dimensions, int* names, int* ier,
            std::size_t standard_len, std::size_t table_len, std::size_t rating_len, std::size_t sizes_len,
            std::size_t row_standard_len) {
    *ier = 0;
    *dimensions = *names = 0;
    const host::CharOut out_standard(row_standard, row_standard_len);
    out_standard.clear();
    *badjl = *drywt = *wetwt = 0.0;
    OwnedList values_out, names_out, column;
    TableLists whole;
    pipspc::ProcessSetup setup;
    if (setup.open(ier)) return host::kFailed;

    const Code8 std_name(host::CharArg(standard, standard_len).raw());
    const Text40 name(host::CharArg(table, table_len).raw());
    // The rating, then the four sizes (an array: sizes_len is the length of one), as 40-character keys.
    std::array<Text40, 5> keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Key 1 reads the sizes from offset 0 and key 4 from offset 3 * sizes_len, so the array
        // must hold four sizes of equal length.
        const Text40 given(i == 0 ? host::CharArg(rating, rating_len).raw()
                                  : host::CharArg(sizes + (i - 1) * sizes_len, sizes_len).raw());
        // In mode 2 a blank size stays blank and is matched as a blank, while a blank rating is
        // still sent for translation.
        if (*mode == 1 || (*mode == 2 && i > 0 && given.text().empty())) {
            keys[i] = Text40(given.raw().substr(0, 8));
        } else if (*mode == 2) {
            Code8 code;
            if (pipspc::design_code(std_name, i == 0 ? "PRJRATNG" : "PRJSIZE", given, &code, ier))
                return host::kFailed;
            if (*ier != 0) return setup.close_keeping(ier);
            keys[i] = Text40(code.raw());
        } else {
            *ier = 5;
            return setup.close_keeping(ier);
        }
    }
    const Code8 cls("PDTABLE");
    int object = 0;
    if (ptbsnam(cls.data(), name.data(), &object, ier, cls.size(), name.size())) return host::kFailed;
    // The code is positive here, where the count of size columns answers -11 for the same case.
    if (object == 0) {
        *ier = 11;
        return setup.close_keeping(ier);
    }
    const int one = 1;
    int numdims = 0, count = 0;
    {
        const Code8 att("PRJNDIMS"), col("NUMDIMS");
        if (gtbrae(&one, &object, att.data(), col.data(), column.out(), ier, att.size(), col.size()) ||
            pipspc::list_count(column.get(), &count, ier) ||
            (count > 0 && pipspc::read_integer(column.get(), 1, &numdims, ier)) || column.free(ier))
            return host::kFailed;
    }
    // More than the 32 dimension columns a table can have are not read.
    const int wanted = std::min(numdims >= 10 ? numdims - 9 : 0, kMaxDimensions);

    std::vector<int> rows;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The rating starts the set of rows and the sizes then narrow it, so the rating has to
        // come first.
        if (pipspc::narrow_rows(object, "PRJDVALS", i == 0 ? "RATG" : kSizeColumns[i - 1], keys[i], i == 0, &rows,
                                ier))
            return host::kFailed;
        // An empty set cannot grow again. The break leads past the reading to the common clean-up,
        // where ier becomes -1.
        if (rows.empty()) break;
    }
    if (!rows.empty()) {
        // When several rows fit the keys, the first one answers.
        const int row = rows.front();
        Code8 tcls, application;
        const Code8 att("PRJDVALS");
        if (gj0erx(&one, &object, tcls.data(), application.data(), ier, tcls.size(), application.size()) ||
            gj0pig(tcls.data(), att.data(), application.data(), ier, tcls.size(), att.size(), application.size()) ||
            gj0aoi(&one, &object, att.data(), whole.names.out(), whole.types.out(), &whole.values, ier, att.size()))
            return host::kFailed;
        // The order fixes the indices used below: 0 is the standard, 1 to 3 the real values, and
        // dimension d is at 3 + d, so DMVAL001 is at 4.
        std::vector<std::string> wanted_columns{"STANDARD", "BADJL", "DRYWT", "WETWT"};
        for (int d = 1; d <= wanted; ++d) wanted_columns.push_back(dimension_column(d));
        std::vector<int> lists;
        if (pipspc::pick_columns(whole.names.get(), whole.values, wanted_columns, &lists, ier)) return host::kFailed;
        // From here a missing column stops the reading without an error, and what was read before
        // it is kept. Without DRYWT, for example, the standard and BADJL are returned, the two
        // weights stay 0 and no lists are made.
        bool complete = lists[0] > 0;
        if (complete) {
            Code8 s;
            if (pipspc::read_entry(lists[0], row, s.data(), s.size(), ier)) return host::kFailed;
            out_standard.assign(s.raw());
        }
        double* fixed[3] = {badjl, drywt, wetwt};
        for (int f = 0; f < 3 && complete; ++f) {
            complete = lists[std::size_t(f + 1)] > 0;
            if (complete && pipspc::read_real(lists[std::size_t(f + 1)], row, fixed[f], ier)) return host::kFailed;
        }
        if (complete) {
            if (pipspc::new_list(8, values_out.out(), ier)) return host::kFailed;
            for (int d = 1; d <= wanted && complete; ++d) {
                const int list = lists[std::size_t(3 + d)];
                complete = list > 0;
                // The values gathered before the missing column still go out in *dimensions, but
                // the names are then not read.
                if (!complete) break;
                char word[8];
                if (pipspc::read_entry(list, row, word, sizeof word, ier) ||
                    pipspc::append_entry(values_out.get(), word, sizeof word, ier))
                    return host::kFailed;
            }
        }
        if (complete) {
            const Code8 natt("PRJDNAMS"), ncol("DIMNAMES");
            int n = 0;
            if (gtbrae(&one, &object, natt.data(), ncol.data(), column.out(), ier, natt.size(), ncol.size()) ||
                pipspc::list_count(column.get(), &n, ier))
                return host::kFailed;
            // Names are given only if the name column has at least as many entries as NUMDIMS
            // says.
            if (column.get() > 0 && n >= numdims) {
                if (pipspc::new_list(16, names_out.out(), ier)) return host::kFailed;
                // Entry 10 names the first value column, matching the nine left out of the value
                // count: with 13 entries, 10 to 13 give four names.
                for (int r = 10; r <= n; ++r) {
                    char text[16];
                    if (pipspc::read_entry(column.get(), r, text, sizeof text, ier) ||
                        pipspc::append_entry(names_out.get(), text, sizeof text, ier))
                        return host::kFailed;
                }
            }
            if (column.free(ier)) return host::kFailed;
        }
    }
    if (setup.close(ier)) return host::kFailed;
    if (whole.names.free(ier) || whole.types.free(ier)) return host::kFailed;
    if (whole.values > 0) {
        const int held = whole.values;
        // Cleared before the call, so that the destructor does not free the same lists a second
        // time, even when this call fails.
        whole.values = 0;
        if (ibapil(&held, ier)) return host::kFailed;
    }
    *dimensions = values_out.release();
    *names = names_out.release();
    // Only a row search without result gets -1, and a positive code already in ier is kept.
    if (rows.empty() && *ier <= 0) *ier = -1;
    return host::kOk;
}

}  // extern "C"
