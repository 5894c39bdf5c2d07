// Runtime declaration variables, kept for the process by root and key.
#include "host/decl/variables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {

using Key = std::pair<std::string, std::string>;

// Each variable is a stack of values; most have one.
std::map<Key, std::vector<std::string>>& store() {
    static std::map<Key, std::vector<std::string>> s;
    return s;
}

Key key_of(const char* root, std::size_t root_len, const char* key, std::size_t key_len) {
    return {std::string(host::rtrim(std::string_view(root, root_len))),
            std::string(host::rtrim(std::string_view(key, key_len)))};
}

}  // namespace

extern "C" {

int dclvwr(const char* root, const char* key, const void* value, const int* len, int* err, std::size_t root_len,
           std::size_t key_len) {
    if (*len < 0) return *err = 1, 0;
    auto& values = store()[key_of(root, root_len, key, key_len)];
    std::string v(static_cast<const char*>(value), std::size_t(*len));
    if (values.empty()) values.push_back(std::move(v));
    else values.back() = std::move(v);
    return *err = 0, 0;
}

int dclvpu(const char* root, const char* key, const void* value, const int* len, int* err, std::size_t root_len,
           std::size_t key_len) {
    if (*len < 0) return *err = 1, 0;
    store()[key_of(root, root_len, key, key_len)].emplace_back(static_cast<const char*>(value), std::size_t(*len));
    return *err = 0, 0;
}

int dclvre(const char* root, const char* key, void* value, const int* cap, int* len, int* err,
           std::size_t root_len, std::size_t key_len) {
    *len = 0;
    const auto it = store().find(key_of(root, root_len, key, key_len));
    if (it == store().end()) return *err = 1, 0;
    const std::string& top = it->second.back();
    const std::size_t n = std::min<std::size_t>(top.size(), std::size_t(std::max(*cap, 0)));
    if (n) std::memcpy(value, top.data(), n);
    *len = int(n);
    return *err = 0, 0;
}

int dclvde(const char* root, const char* key, int* err, std::size_t root_len, std::size_t key_len) {
    if (int e = host::journal::enter("DCLVDE")) return *err = e, 0;
    const auto it = store().find(key_of(root, root_len, key, key_len));
    if (it == store().end()) return *err = 1, 0;
    it->second.pop_back();
    if (it->second.empty()) store().erase(it);
    return *err = 0, 0;
}

int dclvar(const char* name, char* value, int* len, std::size_t name_len, std::size_t value_len) {
    std::string n(host::rtrim(std::string_view(name, name_len)));
    if (!n.empty() && n[0] == '$') n.erase(0, 1);
    const char* v = n.empty() ? nullptr : std::getenv(n.c_str());
    const std::string_view s = v ? std::string_view(v).substr(0, value_len) : std::string_view();
    host::CharOut(value, value_len).assign(s);
    *len = int(s.size());
    return 0;
}

}  // extern "C"
