// Host lists (HM001): fixed-size elements kept in host storage, read by position from 1.
#include "host/lists/lists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/storage.h"

namespace host {

namespace {

// Keeps lists of equal-sized elements in blocks of the host arena and finds them by integer handle
// in one table, shared by the C++ functions and the extern "C" routines. A new list has no block;
// appending or inserting obtains one through reserve_one, which may move the elements. Removing
// elements only lowers the count, while gusend gives back the block and the handle. Callers count
// positions from 1, element() from 0.
struct List {
    std::size_t elem = 0;
    std::size_t count = 0;
    std::size_t capacity = 0;
    A32 data = 0;
};

HandleTable<List>& lists() noexcept {
    static HandleTable<List> table;
    return table;
}

unsigned char* element(const List& l, std::size_t i) noexcept {
    // There is no bounds check here. An index equal to count is used on purpose to reach the next
    // free slot, once reserve_one has made room.
    return ptr_as<unsigned char>(l.data) + i * l.elem;
}

// Room for one more element; false when host storage is exhausted (the list is unchanged).
bool reserve_one(List& l) noexcept {
    if (l.count < l.capacity) return true;
    // The capacity goes 8, 16, 32 and so on, so repeated appends seldom copy the list.
    const std::size_t capacity = std::max<std::size_t>(8, 2 * l.capacity);
    // Dividing the arena size avoids the overflow that multiplying by a large element size could
    // cause. elem is never 0, as gusini refuses sizes below 1.
    if (capacity > kArenaSize / l.elem) return false;
    const A32 data = arena_alloc(capacity * l.elem);
    if (data == 0) return false;
    if (l.data != 0) {
        // The old block is freed only after its elements were copied. Any address taken earlier
        // with element() or egpilc is stale from here on.
        std::memcpy(ptr(data), ptr(l.data), l.count * l.elem);
        arena_free(l.data);
    }
    l.data = data;
    l.capacity = capacity;
    return true;
}

}  // namespace

std::size_t live_lists() noexcept {
    return lists().size();
}

int list_read(int handle, int position, void* record, std::size_t size, int* ier) noexcept {
    if (int e = host::journal::enter("GUSREA")) return host::fail(ier, e);
    List* l = lists().find(handle);
    if (!l) return refuse(ier, err::kNoSuchList, {handle});
    // The caller's record holds exactly size bytes, so the sizes must agree before elem bytes are
    // copied into it.
    if (l->elem != size) return refuse(ier, err::kBadLength, {static_cast<int>(l->elem), static_cast<int>(size)});
    if (position < 1 || static_cast<std::size_t>(position) > l->count)
        return host::refuse(ier, host::err::kListPosition, {position, handle, static_cast<int>(l->count)});
    std::memcpy(record, host::element(*l, static_cast<std::size_t>(position) - 1), l->elem);
    return host::succeed(ier);
}

int list_erase(int handle, int position, int* ier) noexcept {
    List* l = lists().find(handle);
    if (!l) return refuse(ier, err::kNoSuchList, {handle});
    if (position < 1 || static_cast<std::size_t>(position) > l->count)
        return refuse(ier, err::kListPosition, {position, handle, static_cast<int>(l->count)});
    unsigned char* at = element(*l, static_cast<std::size_t>(position) - 1);
    // Erasing position 2 of 5 moves the 3 elements behind it down by one. For the last position
    // nothing is moved.
    std::memmove(at, at + l->elem, (l->count - static_cast<std::size_t>(position)) * l->elem);
    --l->count;
    return succeed(ier);
}

int list_put(int handle, int position, const void* value, bool insert, int* ier) noexcept {
    List* l = lists().find(handle);
    if (!l) return refuse(ier, err::kNoSuchList, {handle});
    // An insertion may also go just behind the last element, which appends; a replacement needs an
    // existing position.
    const std::size_t last = l->count + (insert ? 1 : 0);
    if (position < 1 || static_cast<std::size_t>(position) > last)
        return refuse(ier, err::kListPosition, {position, handle, static_cast<int>(l->count)});
    if (insert && !reserve_one(*l)) return refuse(ier, err::kNoStorage);
    // The address is taken after reserve_one, because growing may have moved the block.
    unsigned char* at = element(*l, static_cast<std::size_t>(position) - 1);
    if (insert) {
        // Inserting at position 2 of 4 moves 4 - 2 + 1 = 3 elements up by one. The areas overlap,
        // hence memmove.
        std::memmove(at + l->elem, at, (l->count - static_cast<std::size_t>(position) + 1) * l->elem);
        ++l->count;
    }
    std::memcpy(at, value, l->elem);
    return succeed(ier);
}

int list_sort(int handle, bool pack, int* ier) noexcept {
    List* l = lists().find(handle);
    if (!l) return refuse(ier, err::kNoSuchList, {handle});
    if (l->elem != 4) return refuse(ier, err::kBadLength, {static_cast<int>(l->elem)});
    std::vector<std::int32_t> v(l->count);
    // The entries are decoded to signed integers first, so negative values sort before positive
    // ones; comparing the stored bytes would put them last.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = handle_of(element(*l, i));
    std::sort(v.begin(), v.end());
    // unique drops only neighbouring duplicates, so it has to follow the sort: 5, 2, 5 becomes 2,
    // 5.
    if (pack) v.erase(std::unique(v.begin(), v.end()), v.end());
    for (std::size_t i = 0; i < v.size(); ++i) std::memcpy(element(*l, i), handle_word(v[i]).data(), 4);
    // After packing, the list is shorter but keeps its block and capacity.
    l->count = v.size();
    return succeed(ier);
}

HostStorageCounts host_storage_counts() noexcept {
    return {live_lists(), live_areas(), live_tables()};
}

}  // namespace host

using host::List;

namespace {

// The list of a handle, or the failure for a handle that is 0 or unknown.
List* find_list(const int* handle, int* ier) noexcept {
    List* l = host::lists().find(*handle);
    if (!l) host::refuse(ier, host::err::kNoSuchList, {*handle});
    return l;
}

}  // namespace

extern "C" {

int gusini(const int* size, int* handle, int* ier) {
    if (int e = host::journal::enter("GUSINI")) return host::fail(ier, e);
    // A positive size is a condition for everything else, as reserve_one divides by it. No storage
    // is taken until the first element arrives.
    if (*size <= 0) return host::refuse(ier, host::err::kBadLength, {*size});
    *handle = host::lists().add(List{.elem = static_cast<std::size_t>(*size)});
    return host::succeed(ier);
}

int guspus(const int* handle, const void* element, int* position, int* ier) {
    if (int e = host::journal::enter("GUSPUS")) return host::fail(ier, e);
    List* l = find_list(handle, ier);
    if (!l) return host::kFailed;
    // Room must be made before the slot address is computed, since the block may move.
    if (!host::reserve_one(*l)) return host::refuse(ier, host::err::kNoStorage);
    // The new element goes to index count, and count rises only afterwards; its new value is also
    // the 1-based position returned. The fifth element is written at index 4 and reported as 5.
    std::memcpy(host::element(*l, l->count), element, l->elem);
    *position = static_cast<int>(++l->count);
    return host::succeed(ier);
}

int gusrea(const int* handle, const int* i, void* element, int* ier) {
    if (int e = host::journal::enter("GUSREA")) return host::fail(ier, e);
    List* l = find_list(handle, ier);
    if (!l) return host::kFailed;
    if (*i < 1 || static_cast<std::size_t>(*i) > l->count)
        return host::refuse(ier, host::err::kListPosition,
                            {*i, *handle, static_cast<int>(l->count)});
    std::memcpy(element, host::element(*l, static_cast<std::size_t>(*i) - 1), l->elem);
    return host::succeed(ier);
}

int gusinf(const int* handle, int* size, int* count, int* ier) {
    List* l = find_list(handle, ier);
    if (!l) return host::kFailed;
    *size = static_cast<int>(l->elem);
    *count = static_cast<int>(l->count);
    return host::succeed(ier);
}

int guspop(const int* handle, void* element, int* empty, int* ier) {
    List* l = find_list(handle, ier);
    if (!l) return host::kFailed;
    *empty = l->count == 0 ? 1 : 0;
    // Lowering the count first gives the index of the last element. On an empty list the caller's
    // buffer is left as it was.
    if (l->count > 0) std::memcpy(element, host::element(*l, --l->count), l->elem);
    return host::succeed(ier);
}

int egxpil(const int* handle, int* count, int* ier) {
    if (int e = host::journal::enter("EGXPIL")) return host::fail(ier, e);
    List* l = find_list(handle, ier);
    if (!l) return host::kFailed;
    // Each element is kept once, at its first place; the list closes up behind it.
    std::unordered_set<std::string> seen;
    // kept is both the number of distinct elements so far and the index where the next one goes.
    // The sequence A, B, A, C closes up to A, B, C with a count of 3.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < l->count; ++i) {
        const unsigned char* e = element(*l, i);
        // Elements are compared as raw bytes; the explicit length keeps zero bytes from cutting
        // the key short.
        if (!seen.emplace(reinterpret_cast<const char*>(e), l->elem).second) continue;
        // kept never exceeds i, so a move only overwrites a slot that was already examined.
        if (kept != i) std::memmove(element(*l, kept), e, l->elem);
        ++kept;
    }
    l->count = kept;
    *count = static_cast<int>(kept);
    return host::succeed(ier);
}

int egpilc(const int* handle, int* count, int* address, int* ier) {
    *count = 0;
    *address = 0;
    if (int e = host::journal::enter("EGPILC")) return host::fail(ier, e);
    // The address given out below stays usable only until the list grows into a new block or is
    // ended, so callers should ask again after adding elements.
    List* l = find_list(handle, ier);
    if (!l) return host::kFailed;
    *count = static_cast<int>(l->count);
    // An empty list has no storage to point at: 0, so that no caller reads through it.
    *address = l->count ? static_cast<int>(l->data) : 0;
    return host::succeed(ier);
}

int gusemp(const int* handle, int* ier) {
    List* l = find_list(handle, ier);
    if (!l) return host::kFailed;
    // The block and its capacity stay, so refilling up to that capacity allocates nothing.
    l->count = 0;
    return host::succeed(ier);
}

int gusend(const int* handle, int* ier) {
    List* l = find_list(handle, ier);
    if (!l) return host::kFailed;
    // The block has to be freed while the entry still exists, because erasing the handle loses its
    // address. A list that never received an element has no block.
    if (l->data != 0) host::arena_free(l->data);
    host::lists().erase(*handle);
    return host::succeed(ier);
}

}  // extern "C"
