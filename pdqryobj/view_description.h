#pragma once
// The columns of a table learnt from a description of "SELECT * FROM" over its selection view,
// left in the module's column descriptor area.
#include <cstddef>
#include <string_view>

#include "host/dbdriver/sqlda.h"

namespace pdqry {

inline constexpr std::size_t kDescribedName = 27;

enum class ViewDescription { kDone, kTextFailed, kDescriptionFailed };

// env 8 and table 18 characters. kTextFailed: the view text could not be had (its code in ier,
// nothing reported); kDescriptionFailed: the description's own failure, reported and traced.
ViewDescription describe_selection_view(const char* env, const char* table, void* dbca, int* ier);

// The described name of an entry, blank-padded in name; false with err set when it cannot be
// copied.
bool described_name(const qdb::SqlVar& v, char (&name)[kDescribedName], int* err);

// The columns an attribute-list code admits (a code below 0 as 0). A name is tested over as many
// characters as it has.
inline bool list_admits(int code, std::string_view column, std::string_view table) {
    const bool s = column.starts_with("S_"), u = column.starts_with("U_"),
               repository = column.starts_with("C_LAST_REPOSITORY");
    switch (code > 0 ? code : 0) {
        case 0:
            return s || column.starts_with("C_NICKNAME") ||
                   (column.starts_with("C_PART_VERSION") && table == "PART_LIST") ||
                   (column.starts_with("C_REVISION") && table == "VELKA_MODEL");
        case 1: return s || u;
        case 2: return s || repository;
        case 3: return s || u || repository;
        default: return true;
    }
}

}  // namespace pdqry
