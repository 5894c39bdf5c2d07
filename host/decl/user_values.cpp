// Host user values, by group and name, for the life of the process.
#include "host/decl/user_values.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

using Key = std::pair<std::string, std::string>;
std::map<Key, std::string>& user_store() {
    static std::map<Key, std::string> s;
    return s;
}
Key user_key(const char* group, std::size_t group_len, const char* name, std::size_t name_len) {
    return {std::string(host::rtrim(std::string_view(group, std::min<std::size_t>(group_len, 8)))),
            std::string(host::rtrim(std::string_view(name, std::min<std::size_t>(name_len, 8))))};
}

}  // namespace

namespace host::user_values {
void reset() noexcept { user_store().clear(); }
}  // namespace host::user_values

extern "C" {

int vexget(const char* group, const char* name, const int* length, void* value, int* ier,
           std::size_t group_len, std::size_t name_len) {
    const Key k = user_key(group, group_len, name, name_len);
    if (int e = host::journal::enter("VEXGET", k.first + "." + k.second)) return host::fail(ier, e);
    if (*length < 0) return host::fail(ier, host::post_error(host::user_values::kNoUserValue, {k.first, k.second}));
    const auto it = user_store().find(k);
    // An absent value is an answer the callers expect, not an error to report.
    if (it == user_store().end()) return host::fail(ier, host::user_values::kNoUserValue);
    std::memcpy(value, it->second.data(), std::min<std::size_t>(it->second.size(), std::size_t(*length)));
    return host::succeed(ier);
}

int vexput(const char* group, const char* name, const int* length, const void* value, int* ier,
           std::size_t group_len, std::size_t name_len) {
    const Key k = user_key(group, group_len, name, name_len);
    if (int e = host::journal::enter("VEXPUT", k.first + "." + k.second)) return host::fail(ier, e);
    if (*length < 0) return host::fail(ier, host::post_error(host::user_values::kNoUserValue, {k.first, k.second}));
    user_store()[k].assign(static_cast<const char*>(value), std::size_t(*length));
    return host::succeed(ier);
}

}  // extern "C"
