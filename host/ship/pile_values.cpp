// Field entries appended to and removed from the groups of a part-data record in memory.
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/ship/ship_services.h"

namespace {

constexpr int kMissingPileValue = 20002;
constexpr int kFieldEntryLen = 52;

// The stack of the entry-th group of a key (0 when the record has no such group).
int group_stack(const int* pile, const int* stack, int entry, int key, int* values, int* ier) {
    const int length = 4;
    int position = 0;
    *values = 0;
    if (j70ti3(pile, &key, &length, &entry, &position, ier)) return host::kFailed;
    if (position == 0) return host::kOk;
    unsigned char w[4];
    if (gusrea(stack, &position, w, ier)) return host::kFailed;
    *values = static_cast<int>(host::load_be32(w));
    return host::kOk;
}

}  // namespace

extern "C" {

int j70xajc(const int* pile, const int* stack, const int* entry, const int* key, const int* occurrence,
            const int* field, const void* value, int* ier) {
    (void)occurrence;
    if (int e = host::journal::enter("J70XAJC")) return host::fail(ier, e);
    int values = 0;
    if (group_stack(pile, stack, *entry, *key, &values, ier)) return host::kFailed;
    if (values == 0) return host::fail(ier, host::post_error(kMissingPileValue, {}, {*key, *entry}));
    unsigned char e[kFieldEntryLen];
    host::store_be32(e, static_cast<std::uint32_t>(*field));
    std::memcpy(e + 4, value, kFieldEntryLen - 4);
    int at = 0;
    if (guspus(&values, e, &at, ier)) return host::kFailed;
    return host::succeed(ier);
}

int j70xdec(const int* pile, const int* stack, const int* entry, const int* key, const int* occurrence,
            const int* field, int* ier) {
    if (int e = host::journal::enter("J70XDEC")) return host::fail(ier, e);
    int values = 0;
    if (group_stack(pile, stack, *entry, *key, &values, ier)) return host::kFailed;
    if (values == 0) return host::fail(ier, host::post_error(kMissingPileValue, {}, {*key, *entry}));
    int size = 0, n = 0;
    if (gusinf(&values, &size, &n, ier)) return host::kFailed;
    for (int i = 1, seen = 0; i <= n; ++i) {
        unsigned char e[kFieldEntryLen];
        if (gusrea(&values, &i, e, ier)) return host::kFailed;
        if (static_cast<int>(host::load_be32(e)) != *field || ++seen != *occurrence) continue;
        if (j70stde(&values, &i, ier)) return host::kFailed;
        return host::succeed(ier);
    }
    return host::fail(ier, host::post_error(kMissingPileValue, {}, {*field, *occurrence}));
}

}  // extern "C"
