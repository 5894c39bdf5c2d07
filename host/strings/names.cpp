#include "host/strings/names.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/journal/journal.h"

extern "C" {

int dbc2ex(const char* qualified, char* environment, char* table, int* err, std::size_t qualified_len,
           std::size_t environment_len, std::size_t table_len) {
    host::pad(environment, environment_len);
    host::pad(table, table_len);
    if (int e = host::journal::enter("DBC2EX")) return *err = e, 1;
    const std::string_view q = host::rtrim({qualified, qualified_len});
    const std::size_t dot = q.find('.');
    if (dot == q.npos) return *err = 1, 1;
    const std::string_view env = host::trim(q.substr(0, dot)), tab = q.substr(dot + 1);
    if (env.empty() || env.size() > std::min<std::size_t>(environment_len, 8)) return *err = 2, 1;
    // One point only: a second one would leave a table that is no name.
    if (tab.empty() || tab.size() > std::min<std::size_t>(table_len, 18) || tab.find_first_of(" .") != tab.npos)
        return *err = 3, 1;
    std::memcpy(environment, env.data(), env.size());
    std::memcpy(table, tab.data(), tab.size());
    *err = 0;
    return 0;
}

}  // extern "C"
