// The host's check before an object write: it refuses the tables a test names.
#include <set>
#include <string>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"

namespace host::dm {

namespace {
std::set<std::string, std::less<>>& refused() {
    static std::set<std::string, std::less<>> r;
    return r;
}
}  // namespace

void refuse_writes(std::string_view table) { refused().emplace(host::rtrim(table)); }
void reset_write_check() { refused().clear(); }

}  // namespace host::dm

extern "C" {

int dmckr2(const char* env, const char* table, const char* coid, const char* compid, std::size_t, std::size_t table_len,
           std::size_t, std::size_t) {
    (void)env, (void)coid, (void)compid;
    const std::string_view t = host::rtrim({table, table_len});
    if (host::journal::enter("DMCKR2", t)) return host::kFailed;
    return host::dm::refused().contains(t) ? host::kFailed : host::kOk;
}

}  // extern "C"
