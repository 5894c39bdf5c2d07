/*
 * Copies a statement into the shared dmcord buffer and runs it there, so each call overwrites the
 * statement before it; text beyond kStatementLen is cut.
 */
#include "pdqryobj/statement_buffer.h"

#include <algorithm>
#include <cstring>

#include "pdqryobj/bindings.h"

namespace pdqry {

int run_in_buffer(std::string_view text, pdsql::ErrorPair& p) {
    char* buffer = pdsql::areas().dmcord;
    std::memset(buffer, ' ', pdsql::kStatementLen);
    std::memcpy(buffer, text.data(), std::min(text.size(), pdsql::kStatementLen));
    return dmexec(buffer, &p, pdsql::kStatementLen);
}

}  // namespace pdqry
