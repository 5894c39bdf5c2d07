// The renaming of attribute entries by the panel's rename lists.
#include "host/panel/renaming.h"

#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/panel/panel.h"

namespace panel_renaming {

constexpr std::size_t kRenamedName = 18, kRecord = 80;

bool same(const char* a, std::size_t an, const char* b) {
    char x[kRenamedName], y[kRenamedName];
    std::memset(x, ' ', kRenamedName);
    std::memcpy(x, a, std::min(an, kRenamedName));
    std::memcpy(y, b, kRenamedName);
    return std::memcmp(x, y, kRenamedName) == 0;
}

}  // namespace panel_renaming

extern "C" {

int dqstre(const int*, const char* table, const int* count, char* names, int*, int*, int*, char*, const int* nrec,
           const char* records, int* ier, std::size_t table_len, std::size_t names_len, std::size_t, std::size_t records_len,
           std::size_t) {
    using namespace panel_renaming;
    if (int e = host::journal::enter("DQSTRE")) return host::fail(ier, e);
    if (*count < 0 || *nrec < 0 || names_len < kRenamedName || records_len < kRecord) {
        *ier = host::post_error(host::panel::kBadArgument, {}, {*count < 0 ? *count : *nrec});
        return host::kFailed;
    }
    for (int i = 0; i < *count; ++i) {
        char* name = names + std::size_t(i) * names_len;
        for (int k = 0; k < *nrec; ++k) {
            const char* r = records + std::size_t(k) * records_len;
            if (same(table, table_len, r) && same(name, kRenamedName, r + kRenamedName)) {
                std::memcpy(name, r + 2 * kRenamedName, kRenamedName);
                break;
            }
        }
    }
    return host::succeed(ier);
}

}  // extern "C"
