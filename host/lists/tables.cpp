// Dynamic tables (HM015): host storage addressed by an index from the caller's base.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"

namespace host {

namespace {

struct Table {
    A32 block = 0;  // the arena block, a little larger than the table so it can be placed
    A32 first = 0;  // the first element
    std::size_t bytes = 0;
};

HandleTable<Table>& tables() noexcept {
    static HandleTable<Table> table;
    return table;
}

// A block for count elements of elem bytes, with the table placed in it so that its distance
// from base is a whole number of elements (as the host's addressing from a base needs).
Table place(A32 base, std::size_t elem, std::size_t count) noexcept {
    const std::size_t bytes = elem * count;
    const A32 block = arena_alloc(bytes + elem - 1);
    if (block == 0) return {};
    const std::size_t shift = (base % elem + elem - block % elem) % elem;
    return {block, static_cast<A32>(block + shift), bytes};
}

}  // namespace

std::size_t table_kind_size(int kind) noexcept {
    switch (kind) {
        case 0:
            return 1;
        case 2:
            return 4;
        case 3:
            return 8;
        default:
            return kind < 0 && kind != INT_MIN ? static_cast<std::size_t>(-kind) : 0;
    }
}

const void* table_anchor() noexcept {
    static const A32 anchor = arena_alloc(kArenaAlign);
    return ptr(anchor);
}

void* table_data(int handle) noexcept {
    const Table* t = tables().find(handle);
    return t ? ptr(t->first) : nullptr;
}

std::size_t live_tables() noexcept {
    return tables().size();
}

}  // namespace host

extern "C" {

int altes(const void* base, const int* kind, const int* count, int* index, int* handle, int* ier) {
    if (int e = host::journal::enter("ALTES")) return host::fail(ier, e);
    const std::size_t elem = host::table_kind_size(*kind);
    if (elem == 0) return host::refuse(ier, host::err::kBadTableKind, {*kind});
    if (*count <= 0) return host::refuse(ier, host::err::kBadLength, {*count});
    if (!host::in_arena(base)) return host::refuse(ier, host::err::kTableBase);
    host::Table* old = nullptr;
    if (*handle != 0 && !(old = host::tables().find(*handle)))
        return host::refuse(ier, host::err::kNoSuchTable, {*handle});
    const auto n = static_cast<std::size_t>(*count);
    if (n > host::kArenaSize / elem) return host::refuse(ier, host::err::kNoStorage);

    const host::A32 b = host::a32(base);
    const host::Table t = host::place(b, elem, n);
    if (t.block == 0) return host::refuse(ier, host::err::kNoStorage);  // the old table stays
    if (old) {
        std::memcpy(host::ptr(t.first), host::ptr(old->first), std::min(old->bytes, t.bytes));
        host::arena_free(old->block);
        *old = t;
    } else {
        *handle = host::tables().add(t);
    }
    const std::int64_t distance = std::int64_t{t.first} - std::int64_t{b};
    *index = static_cast<int>(distance / static_cast<std::int64_t>(elem) + 1);
    return host::succeed(ier);
}

int detes(const int* handle, int* ier) {
    const host::Table* t = host::tables().find(*handle);
    if (!t) return host::refuse(ier, host::err::kNoSuchTable, {*handle});
    host::arena_free(t->block);
    host::tables().erase(*handle);
    return host::succeed(ier);
}

int altver() {
    host::journal::enter("ALTVER");
    return 0;
}

}  // extern "C"
