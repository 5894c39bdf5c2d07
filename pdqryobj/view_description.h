#pragma once
// The columns of a table learnt from a description of "SELECT * FROM" over its selection view,
// left in the module's column descriptor area.
#include <cstddef>

#include "qdbfront/sql/driver/sqlda.h"

namespace pdqry {

inline constexpr std::size_t kDescribedName = 27;

enum class ViewDescription { kDone, kTextFailed, kDescriptionFailed };

// env 8 and table 18 characters. kTextFailed: the view text could not be had (its code in ier,
// nothing reported); kDescriptionFailed: the description's own failure, reported and traced.
ViewDescription describe_selection_view(const char* env, const char* table, void* dbca, int* ier);

// The described name of an entry, blank-padded in name; false with err set when it cannot be
// copied.
bool described_name(const qdb::SqlVar& v, char (&name)[kDescribedName], int* err);

}  // namespace pdqry
