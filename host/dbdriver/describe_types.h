#pragma once
// DB2 type codes of result columns from the declared type of a column (as the translated CREATE
// TABLE wrote it) or, for an expression, from its function.
#include <string_view>

#include "host/dbdriver/backend.h"

namespace qdb::drv {

// Sets sqltype (nullable, odd) and sqllen of m from a declared type such as "CHAR(8)",
// "DECIMAL(10,2)" or "LONG VARCHAR"; without one, from the expression's text (COUNT → integer,
// MIN/MAX/SUM/AVG → float, anything else a VARCHAR of 254).
void describe_declared(std::string_view decl, std::string_view expr, ColMeta& m);

}  // namespace qdb::drv
