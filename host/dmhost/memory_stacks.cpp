// Stacks of numbered memory environments: the rows a query hands back, one element per value.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"

namespace {

constexpr std::size_t kName = 18, kElement = 512;

using StackKey = std::pair<int, std::string>;

std::map<StackKey, std::vector<std::string>>& stacks() {
    static std::map<StackKey, std::vector<std::string>> s;
    return s;
}

std::string name_of(const char* name, std::size_t len) {
    return std::string(host::rtrim(std::string_view(name, std::min(len, kName))));
}

}  // namespace

namespace host::dm {

void reset_stacks() { stacks().clear(); }

std::vector<std::string> stack(int env, std::string_view name) {
    const auto it = stacks().find({env, std::string(host::rtrim(name))});
    return it == stacks().end() ? std::vector<std::string>{} : it->second;
}

}  // namespace host::dm

extern "C" {

int dmwxta(const int* env, const char* name, const char* element, int* ier, std::size_t name_len,
           std::size_t element_len) {
    const std::string n = name_of(name, name_len);
    if (int e = host::journal::enter("DMWXTA", n)) return *ier = e, host::kFailed;
    std::string v(kElement, ' ');
    std::memcpy(v.data(), element, std::min(element_len, kElement));
    stacks()[{*env, n}].push_back(std::move(v));
    return *ier = 0, host::kOk;
}

}  // extern "C"
