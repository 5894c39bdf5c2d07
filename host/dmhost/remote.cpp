// A routine call shipped to a remote node: the routine's name and the arguments sent, packed in
// order behind it; the reply holds the arguments returned, in order.
#include <cstring>
#include <map>
#include <string>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"

namespace {

std::map<int, host::dm::Node>& nodes() {
    static std::map<int, host::dm::Node> n;
    return n;
}

// One pair of letters per argument: C, I or U (bytes), then E or S; false for anything else.
bool well_formed(std::string_view format, int nargs, const int* lengths) {
    if (nargs < 0 || format.size() < std::size_t(nargs) * 2) return false;
    for (int i = 0; i < nargs; ++i) {
        const char t = format[std::size_t(2 * i)], d = format[std::size_t(2 * i + 1)];
        if ((t != 'C' && t != 'I' && t != 'U') || (d != 'E' && d != 'S') || lengths[i] < 0) return false;
        if (t == 'I' && lengths[i] != 4) return false;
    }
    return true;
}

}  // namespace

namespace host::dm {
void set_node(int node, Node answer) {
    if (answer) nodes()[node] = std::move(answer);
    else nodes().erase(node);
}
void reset_remote() { nodes().clear(); }
}  // namespace host::dm

extern "C" {

int dbremb(const int*, const char* direction, const char* routine, const char* format, const int* nargs,
           const int* lengths, const host::A32* addresses, host::A32* buffer, int* buffer_len, int* ier,
           std::size_t, std::size_t routine_len, std::size_t format_len) {
    *buffer = 0;
    *buffer_len = 0;
    if (int e = host::journal::enter("DBREMB")) return host::fail(ier, e);
    const std::string_view f(format, format_len);
    if (!well_formed(f, *nargs, lengths)) return host::fail(ier, 1);
    std::string packed(host::rtrim(std::string_view(routine, routine_len)));
    packed.resize(8, ' ');
    for (int i = 0; i < *nargs; ++i)
        if (f[std::size_t(2 * i + 1)] == direction[0])
            packed.append(static_cast<const char*>(host::ptr(addresses[i])), std::size_t(lengths[i]));
    const host::A32 a = host::arena_alloc(packed.size());
    if (a == 0) return host::fail(ier, 2);
    std::memcpy(host::ptr(a), packed.data(), packed.size());
    *buffer = a;
    *buffer_len = int(packed.size());
    return host::succeed(ier);
}

int dbcopb(const int*, const char* direction, const char* format, const int* nargs, const int* lengths,
           const host::A32* addresses, const void* reply, const int* reply_len, int* ier, std::size_t,
           std::size_t format_len) {
    if (int e = host::journal::enter("DBCOPB")) return host::fail(ier, e);
    const std::string_view f(format, format_len);
    if (!well_formed(f, *nargs, lengths)) return host::fail(ier, 1);
    std::size_t at = 0, need = 0;
    for (int i = 0; i < *nargs; ++i)
        if (f[std::size_t(2 * i + 1)] == direction[0]) need += std::size_t(lengths[i]);
    if (*reply_len < 0 || std::size_t(*reply_len) < need) return host::fail(ier, 3);
    for (int i = 0; i < *nargs; ++i) {
        if (f[std::size_t(2 * i + 1)] != direction[0]) continue;
        std::memcpy(host::ptr(addresses[i]), static_cast<const char*>(reply) + at, std::size_t(lengths[i]));
        at += std::size_t(lengths[i]);
    }
    return host::succeed(ier);
}

int rlmreq(const int* node, const void* request, const int* request_len, void* reply, int* reply_len, int* ier) {
    const int room = *reply_len;
    *reply_len = 0;
    if (int e = host::journal::enter("RLMREQ")) return host::fail(ier, e);
    const auto it = nodes().find(*node);
    if (it == nodes().end() || *request_len < 0) return host::fail(ier, 1);
    const auto r = it->second(std::string_view(static_cast<const char*>(request), std::size_t(*request_len)));
    if (!r || r->size() > std::size_t(std::max(room, 0))) return host::fail(ier, 1);
    std::memcpy(reply, r->data(), r->size());
    *reply_len = int(r->size());
    return host::succeed(ier);
}

int dbremf(host::A32* buffer) {
    if (*buffer) host::arena_free(*buffer);
    *buffer = 0;
    return host::kOk;
}

}  // extern "C"
