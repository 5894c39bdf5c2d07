// The end of a statement: its first semicolon outside quotes.
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

extern "C" {

int dbrepv(const char* text, int* len, int* ier, std::size_t text_len) {
    *len = 0;
    *ier = 0;
    bool in_single = false, in_double = false;
    const std::size_t n = std::min<std::size_t>(text_len, 8192);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == ';') {
            if (in_single || in_double) continue;
            *len = int(i);
            return 0;
        }
        if (c == '\'' && !in_double) in_single = !in_single;
        else if (c == '"' && !in_single) in_double = !in_double;
    }
    *len = int(n);
    qdb::sql::report(&qdb::sql::main_dbca(), "DBREPV", 302);
    *ier = 1;
    return 0;
}

}  // extern "C"
