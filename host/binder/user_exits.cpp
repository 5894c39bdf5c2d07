// The site's user exits, called by name.
#include "host/binder/user_exits.h"

#include <array>
#include <map>
#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace host {
namespace {

// A function-local static is built at its first use, so exits can be registered while other
// statics are still being initialised. std::less<> lets gulmcs look up a string_view without
// building a string.
std::map<std::string, UserExit, std::less<>>& exits() {
    static std::map<std::string, UserExit, std::less<>> e;
    return e;
}

std::array<std::string, 4>& process_values() {
    static std::array<std::string, 4> v{"VLKHOST", "BATCH", "VLK", ""};
    return v;
}

}  // namespace

void set_process_values(std::string_view v1, std::string_view v2, std::string_view v3, std::string_view v4) {
    process_values() = {std::string(v1), std::string(v2), std::string(v3), std::string(v4)};
}

void set_user_exit(std::string_view name, UserExit exit) {
    if (exit) exits()[std::string(name)] = std::move(exit);
    else exits().erase(std::string(name));
}
void reset_user_exits() { exits().clear(); }

}  // namespace host

extern "C" int gulmcs(const char* name, int* status, const int* count, void* const* args, std::size_t name_len) {
    const std::string_view n(name, name_len);
    // The caller learns the outcome from status, as the return value is 0 on this path too. The
    // journal gets the name without its trailing blanks.
    if (host::journal::enter("GULMCS", host::rtrim(n))) return *status = host::kExitNotCalled, 0;
    // The name is matched byte for byte, blanks included: an exit registered as "AB" is not found
    // by a 16-character field holding AB and 14 blanks.
    const auto it = host::exits().find(n);
    if (it == host::exits().end()) return *status = host::kNoExit, 0;
    *status = 0;
    it->second(*count, args);
    return 0;
}

extern "C" int girpro(char* v1, char* v2, char* v3, char* v4, int* ier, std::size_t l1, std::size_t l2,
                      std::size_t l3, std::size_t l4) {
    if (int e = host::journal::enter("GIRPRO")) return host::fail(ier, e);
    const auto& v = host::process_values();
    // Each value is cut or padded to the length the caller passes, so the field width comes from
    // l1 to l4.
    host::copy_out(v[0], v1, l1);
    host::copy_out(v[1], v2, l2);
    host::copy_out(v[2], v3, l3);
    host::copy_out(v[3], v4, l4);
    return host::succeed(ier);
}

extern "C" int ibzuip(const int* mode, int* status, const void*, const void*, int* second, int* ier) {
    if (int e = host::journal::enter("IBZUIP", *mode == 1 ? "1" : "2")) return host::fail(ier, e);
    *status = 0;
    if (*mode == 1) *second = 0;
    return host::succeed(ier);
}
