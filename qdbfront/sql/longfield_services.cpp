// The long-field layer's services as far as the cursors and purge call them (least form: the
// relation builder has work only in the DDCS mode, which a connection of kind 1 never has).
#include <cstring>

#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {
// The long-field cursor area: eleven entries of a name, a short name, a text and a flag.
struct LfCursor {
    char name[18];
    char short_name[8];
    char text[254];
    char flag;
};
LfCursor lf_cursors[11];
}  // namespace

extern "C" {

int orpstr(const int*, const char*, const void*, const int*, const char*, const char*, const char*, int* result,
           int* status, std::size_t, std::size_t, std::size_t, std::size_t) {
    *result = 0;
    *status = 0;
    return 0;
}

int dblfpn(const int* n) {
    if (*n < 1 || *n > 11) return 0;
    std::memset(&lf_cursors[*n - 1], ' ', sizeof(LfCursor));
    return 0;
}

}  // extern "C"
