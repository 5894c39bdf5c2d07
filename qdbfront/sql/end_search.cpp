// The end of a statement: its first semicolon outside quotes.
#include <cstring>

#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {

int statement_end(std::string_view text) {
    bool in_single = false, in_double = false;
    const std::size_t n = std::min<std::size_t>(text.size(), 8192);
    // The common statement: no quote in front of its first ";".
    const char* p = text.data();
    const void* semi = n ? std::memchr(p, ';', n) : nullptr;
    if (!semi) return -1;
    const std::size_t at = std::size_t(static_cast<const char*>(semi) - p);
    if (!std::memchr(p, '\'', at) && !std::memchr(p, '"', at)) return int(at);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == ';' && !in_single && !in_double) return int(i);
        if (c == '\'' && !in_double) in_single = !in_single;
        else if (c == '"' && !in_single) in_double = !in_double;
    }
    return -1;
}

}  // namespace qdb::sql

extern "C" {

int dbrepv(const char* text, int* len, int* ier, std::size_t text_len) {
    *ier = 0;
    *len = qdb::sql::statement_end(std::string_view(text, text_len));
    if (*len >= 0) return 0;
    *len = int(std::min<std::size_t>(text_len, 8192));
    qdb::sql::report(&qdb::sql::main_dbca(), "DBREPV", 302);
    *ier = 1;
    return 0;
}

}  // extern "C"
