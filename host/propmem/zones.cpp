// Memory zones in the arena, each with a name of its own.
#include "host/propmem/zones.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "host/arena/arena.h"
#include "host/journal/journal.h"

namespace {

// Each zone is an arena block entered in one process-wide table under its address, which serves as
// the handle. dmzcop allocates the block, copies the buffer and enters it; dmzque and dmzdel
// accept only handles found in the table. All three return 0 or 1, with the code in ier.
constexpr int kNoStorage = 16609, kBadSize = 16621, kNoZone = 16622;

struct Zone {
    std::string name;
    int kind = 0, words = 0;
};

std::map<int, Zone>& zones() {
    static std::map<int, Zone> z;
    return z;
}

}  // namespace

extern "C" {

int dmzcop(int* handle, const int* kind, const int* words, const void* buffer, int* ier) {
    *handle = 0;
    if (int e = host::journal::enter("DMZCOP")) return *ier = e, 1;
    if (*words < 1) return *ier = kBadSize, 1;
    const host::A32 a = host::arena_alloc(std::size_t(*words) * 8);
    if (a == 0) return *ier = kNoStorage, 1;
    std::memcpy(host::ptr(a), buffer, std::size_t(*words) * 8);
    static unsigned serial = 0;
    char name[16];
    // One letter and seven digits fill exactly 8 characters. The modulo keeps that width, so names
    // repeat after ten million zones; lookups go by handle.
    std::snprintf(name, sizeof name, "Z%07u", ++serial % 10000000u);
    *handle = int(a);
    zones()[*handle] = {name, *kind, *words};
    *ier = 0;
    return 0;
}

int dmzque(const int* handle, char* name, int* kind, int* words, int* w3, int* w4, int* w5, int* ier,
           std::size_t name_len) {
    *kind = *words = *w3 = *w4 = *w5 = 0;
    // The name comes back blank-padded, without a terminating null.
    std::memset(name, ' ', name_len);
    if (int e = host::journal::enter("DMZQUE")) return *ier = e, 1;
    const auto it = zones().find(*handle);
    if (it == zones().end()) return *ier = kNoZone, 1;
    std::memcpy(name, it->second.name.data(), std::min(name_len, it->second.name.size()));
    *kind = it->second.kind;
    *words = it->second.words;
    *ier = 0;
    return 0;
}

int dmzdel(const int* handle, int* ier) {
    if (int e = host::journal::enter("DMZDEL")) return *ier = e, 1;
    // The lookup comes before the free, so a handle no longer in the table gives kNoZone and frees
    // nothing.
    const auto it = zones().find(*handle);
    if (it == zones().end()) return *ier = kNoZone, 1;
    host::arena_free(host::A32(*handle));
    zones().erase(it);
    *ier = 0;
    return 0;
}

}  // extern "C"
