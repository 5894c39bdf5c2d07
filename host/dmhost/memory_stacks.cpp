// Stacks of numbered memory environments: the rows a query hands back, one element per value.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"

namespace {

// Keeps values under an environment number and a name in one process-wide map, which dmwxta writes
// and dmrxta reads. A name beginning PILE collects its writes and gives them back last in, first
// out, losing one at each read; another name holds a single value that reads leave in place. Both
// routines build the key through name_of, so trailing blanks and characters past the 18th do not
// tell names apart.
constexpr std::size_t kName = 18, kElement = 512;
constexpr int kNoElement = 1;
// Writing this entry empties the environment.
constexpr std::string_view kEmptyAll = "NETTOIE CONTEXTE";

// Stacks are the names beginning "PILE"; every other name is an entry that a write replaces.
bool is_stack(std::string_view name) { return name.starts_with("PILE"); }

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

// The values come oldest first, so the one dmrxta would hand back next is at the end.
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
    if (n == kEmptyAll) {
        // Only entries of this environment number go, and the element passed along is not read.
        std::erase_if(stacks(), [&](const auto& entry) { return entry.first.first == *env; });
        return *ier = 0, host::kOk;
    }
    // Stored values are exactly 512 characters, blank padded, so dmrxta can copy up to 512 without
    // asking for their length.
    std::string v(kElement, ' ');
    std::memcpy(v.data(), element, std::min(element_len, kElement));
    std::vector<std::string>& s = stacks()[{*env, n}];
    if (!is_stack(n)) s.clear();
    s.push_back(std::move(v));
    return *ier = 0, host::kOk;
}

int dmrxta(const int* env, const char* name, char* element, int* end, int* ier, std::size_t name_len,
           std::size_t element_len) {
    const std::string n = name_of(name, name_len);
    if (int e = host::journal::enter("DMRXTA", n)) return *ier = e, host::kFailed;
    const auto it = stacks().find({*env, n});
    if (it == stacks().end() || it->second.empty()) return *ier = kNoElement, host::kFailed;
    std::vector<std::string>& s = it->second;
    std::memset(element, ' ', element_len);
    std::memcpy(element, s.back().data(), std::min(element_len, kElement));
    // The pop comes before end is set, so end tells whether more remains: with two rows on a pile
    // the first read gives 0, the second 1.
    if (is_stack(n)) s.pop_back();
    *end = s.empty() || !is_stack(n) ? 1 : 0;
    // s refers into the map entry, so the erase has to be the last use of it.
    if (s.empty()) stacks().erase(it);
    return *ier = 0, host::kOk;
}

}  // extern "C"
