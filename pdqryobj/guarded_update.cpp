// The host's update of a row's attributes: the columns the data-management system keeps for
// itself are refused, the rest handed to the table-row update.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/errors/errors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/field_widths.h"

namespace {

constexpr int kKeptColumn = 21127;
using pdsql::width::kName;

// The database folds the case of a name: c_maturity is C_MATURITY.
bool same_letters(std::string_view text, std::string_view upper) {
    return std::equal(upper.begin(), upper.end(), text.begin(),
                      [](char u, char c) { return u == (c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c); });
}

// In the plot table the nickname is the one catalogue column the host may set.
bool kept(std::string_view name, bool plot) {
    if (name[0] == '$') return true;
    if (!same_letters(name.substr(0, 2), "C_")) return false;
    return !(plot && same_letters(name.substr(2, 8), "NICKNAME"));
}

}  // namespace

extern "C" {

int dmgupt(const int* n, const char* names, const char* values, const char* env, const char* table, char* coid,
           char* compid, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    *ier = 0;
    const bool plot = std::string_view(table, kName) == "VELKA_PLOT        ";
    for (int i = 0; i < *n; ++i)
        if (kept({names + std::size_t(i) * kName, kName}, plot)) return *ier = host::post_error(kKeptColumn), 1;
    return dmggut(n, names, values, env, table, coid, compid, ier, kName, 512, 8, kName, 8, 8);
}

}  // extern "C"
