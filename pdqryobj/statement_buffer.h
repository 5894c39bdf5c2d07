#pragma once
// Statements written from the first position of the module's statement buffer, blank-filled to
// its end, and run with its whole length.
#include <string_view>

#include "pdsqlcor/areas.h"

namespace pdqry {

// DMEXEC's answer: 0 done, 2 no (further) row, 1 failed.
int run_in_buffer(std::string_view text, pdsql::ErrorPair& p);

}  // namespace pdqry
