// Named memory environments: runs of 8-byte cells in the upper half of `ensor`, first fit.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"

namespace {

constexpr std::size_t kCell = 8;
// The lower half of ensor holds the modules' blocks and the host's flags.
constexpr int kFirstCell = int(host::kEnsorSize / 2 / kCell) + 1;
constexpr int kLastCell = int(host::kEnsorSize / kCell);

struct Env {
    int kind, size, pos;
};

std::map<std::string, Env>& envs() {
    static std::map<std::string, Env> e;
    return e;
}

std::string key(const char* name, std::size_t len) {
    return std::string(host::rtrim(std::string_view(name, std::min<std::size_t>(len, 8))));
}

// The first run of free cells that holds size, 0 when none does; the environment named except is
// taken as free.
int first_fit(int size, const std::string& except = {}) {
    std::map<int, int> used;  // pos -> size
    for (const auto& [n, e] : envs())
        if (n != except) used[e.pos] = e.size;
    int at = kFirstCell;
    for (const auto& [pos, n] : used) {
        if (pos - at >= size) return at;
        at = std::max(at, pos + n);
    }
    return kLastCell + 1 - at >= size ? at : 0;
}

}  // namespace

namespace host::dm {
void reset_memory_envs() { envs().clear(); }
}  // namespace host::dm

extern "C" {

int envget(const int* kind, const int* size, int* pos, const char* name, int* ier, std::size_t name_len) {
    const std::string k = key(name, name_len);
    if (int e = host::journal::enter("ENVGET", k)) return *ier = e, host::kFailed;
    *pos = 0;
    if (*size <= 0 || k.empty()) return *ier = 1, host::kFailed;
    if (auto it = envs().find(k); it != envs().end()) {
        Env& e = it->second;
        if (e.size != *size) {
            // Another size: the content stays, up to the smaller size, and may move.
            const int at = first_fit(*size, k);
            if (at == 0) return *ier = 1, host::kFailed;
            const std::size_t keep = std::size_t(std::min(e.size, *size)) * kCell;
            auto bytes = host::ensor().bytes();
            std::memmove(bytes.data() + std::size_t(at - 1) * kCell, bytes.data() + std::size_t(e.pos - 1) * kCell,
                         keep);
            if (*size > e.size)
                host::ensor().fill(std::size_t(at - 1) * kCell + keep, std::size_t(*size - e.size) * kCell, 0);
            e.size = *size;
            e.pos = at;
        }
        *pos = e.pos;
        return *ier = 0, host::kOk;
    }
    const int at = first_fit(*size);
    if (at == 0) return *ier = 1, host::kFailed;
    host::ensor().fill(std::size_t(at - 1) * kCell, std::size_t(*size) * kCell, 0);
    envs()[k] = Env{*kind, *size, at};
    *pos = at;
    return *ier = 0, host::kOk;
}

int envinq(const char* name, int* kind, int* size, int* pos, int* ier, std::size_t name_len) {
    const std::string k = key(name, name_len);
    if (int e = host::journal::enter("ENVINQ", k)) return *ier = e, host::kFailed;
    const auto it = envs().find(k);
    if (it == envs().end()) return *ier = 2, host::kFailed;
    *kind = it->second.kind;
    *size = it->second.size;
    *pos = it->second.pos;
    return *ier = 0, host::kOk;
}

int envfre(const char* name, int* ier, std::size_t name_len) {
    const std::string k = key(name, name_len);
    if (int e = host::journal::enter("ENVFRE", k)) return *ier = e, host::kFailed;
    return envs().erase(k) ? (*ier = 0, host::kOk) : (*ier = 2, host::kFailed);
}

}  // extern "C"
