// The message member named for the module's own errors.
#include "host/errors/members.h"

#include "host/callconv.h"
#include "host/journal/journal.h"

namespace {
std::string& named_member() {
    static std::string m;
    return m;
}
}  // namespace

namespace host {
std::string message_member() { return named_member(); }
}  // namespace host

extern "C" {

int gueuse(const char* member, int* ier, std::size_t member_len) {
    const host::CharArg name(member, member_len < 8 ? member_len : 8);
    if (int e = host::journal::enter("GUEUSE", name.str())) return host::fail(ier, e);
    if (name.text().empty()) return host::fail(ier, host::post_error(host::err::kBadKey, {name.raw()}, {0}));
    named_member() = name.str();
    return host::succeed(ier);
}

}  // extern "C"
