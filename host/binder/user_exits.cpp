// The site's user exits, called by name.
#include "host/binder/user_exits.h"

#include <map>
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace host {
namespace {

std::map<std::string, UserExit, std::less<>>& exits() {
    static std::map<std::string, UserExit, std::less<>> e;
    return e;
}

}  // namespace

void set_user_exit(std::string_view name, UserExit exit) {
    if (exit) exits()[std::string(name)] = std::move(exit);
    else exits().erase(std::string(name));
}
void reset_user_exits() { exits().clear(); }

}  // namespace host

extern "C" int gulmcs(const char* name, int* status, const int* count, void* const* args, std::size_t name_len) {
    const std::string_view n(name, name_len);
    if (host::journal::enter("GULMCS", host::rtrim(n))) return *status = host::kExitNotCalled, 0;
    const auto it = host::exits().find(n);
    if (it == host::exits().end()) return *status = host::kNoExit, 0;
    *status = 0;
    it->second(*count, args);
    return 0;
}
