#include "host/strings/names.h"

#include <algorithm>
#include <cstring>
#include <string>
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
    // Nothing after the point is the entry the dictionary holds for an environment made current
    // (its name and a point): a blank table. One point only: a second one would leave a table
    // that is no name.
    if (tab.size() > std::min<std::size_t>(table_len, 18) || tab.find_first_of(" .") != tab.npos)
        return *err = 3, 1;
    std::memcpy(environment, env.data(), env.size());
    std::memcpy(table, tab.data(), tab.size());
    *err = 0;
    return 0;
}

int dbc2vu(const char* table, const char* mode, char* view, int* view_len, int* ier, std::size_t table_len,
           std::size_t mode_len, std::size_t view_size) {
    host::pad(view, view_size);
    *view_len = 0;
    if (int e = host::journal::enter("DBC2VU")) return *ier = e, 1;
    const std::string_view tab = host::rtrim({table, std::min<std::size_t>(table_len, 18)});
    const auto name_char = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '_' ||
               c == '#' || c == '@';
    };
    if (tab.empty() || !std::all_of(tab.begin(), tab.end(), name_char) ||
        !host::rtrim({table + tab.size(), table_len - tab.size()}).empty())
        return *ier = 3, 1;
    const char m = mode_len > 0 ? mode[0] : ' ';
    if (!((m >= 'A' && m <= 'Z') || (m >= 'a' && m <= 'z'))) return *ier = 2, 1;
    const std::string ref = std::string("&$VIEW") + m + "_" + std::string(tab);
    if (ref.size() > view_size) return *ier = 7, 1;
    std::memcpy(view, ref.data(), ref.size());
    *view_len = int(ref.size());
    *ier = 0;
    return 0;
}

int dmowtb(const char* environment, const char* table, char* qualified, int* ier, std::size_t environment_len,
           std::size_t table_len, std::size_t qualified_len) {
    host::pad(qualified, qualified_len);
    if (int e = host::journal::enter("DMOWTB")) return *ier = e, 1;
    const std::string_view env = host::rtrim({environment, std::min<std::size_t>(environment_len, 8)}),
                           tab = host::rtrim({table, std::min<std::size_t>(table_len, 18)});
    if (env.empty() || env.find(' ') != env.npos) return *ier = 2, 1;
    if (tab.empty() || tab.find(' ') != tab.npos) return *ier = 3, 1;
    const std::string q = std::string(env) + "." + std::string(tab);
    if (q.size() > qualified_len) return *ier = 7, 1;
    std::memcpy(qualified, q.data(), q.size());
    *ier = 0;
    return 0;
}

int dbc2qo(const char* value, char* out, int* out_len, int* ier, std::size_t value_len, std::size_t out_size) {
    host::pad(out, out_size);
    *out_len = 0;
    if (int e = host::journal::enter("DBC2QO")) return *ier = e, 1;
    const std::string_view v = host::rtrim({value, value_len});
    if (v.empty()) return *ier = 1, 1;
    if (v.size() > out_size) return *ier = 7, 1;
    std::memcpy(out, v.data(), v.size());
    *out_len = int(v.size());
    *ier = 0;
    return 0;
}

}  // extern "C"
