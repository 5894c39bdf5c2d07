// The daemon service (HM138): modules register under a daemon name, and a daemon call runs a
// callback once for each of them.
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"

namespace host::mmsession {
namespace {

std::map<std::string, std::vector<std::string>>& daemons() {
    static std::map<std::string, std::vector<std::string>> d;
    return d;
}

}  // namespace

void register_daemon(std::string_view name, std::string_view module) {
    auto& list = daemons()[host::upper(host::trim(name))];
    const std::string m = host::upper(host::trim(module));
    for (const auto& have : list)
        if (have == m) return;
    list.push_back(m);
}

std::vector<std::string> daemon_modules(std::string_view name) {
    const auto it = daemons().find(host::upper(host::trim(name)));
    return it == daemons().end() ? std::vector<std::string>{} : it->second;
}

void reset_daemons() { daemons().clear(); }

}  // namespace host::mmsession

extern "C" {

int demons(const char* name, const int*, DaemonCallback callback, const int* value, int* ier, std::size_t name_len) {
    const std::string_view daemon = host::trim(host::CharArg(name, name_len).raw());
    if (int e = host::journal::enter("DEMONS", daemon)) return host::fail(ier, e);
    // A copy: a callback may register further modules, which wait for the next call.
    for (const std::string& module : host::mmsession::daemon_modules(daemon)) {
        host::Name8 load(module);
        int reached = 0;
        *ier = 0;
        if (callback(load.data(), value, &reached, ier, load.size()) && *ier != 0) return host::kFailed;
    }
    return host::succeed(ier);
}

}  // extern "C"
