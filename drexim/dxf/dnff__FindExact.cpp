#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dxf/dnff.h"
#include "kxelib/mda/mda_int.h"

namespace {

// Within a write the model is only read: the names of a kind are looked up in an index made by
// one walk of its list, where each entity layer and line type walked the table entries anew. The
// index is made again when the list has gained or lost entries. Each name keeps the first entity
// holding it and where the walk's cursor stood after it.
struct Found {
    MDA_PTR ptr;
    MDA_PTR next;
};
// Names are looked up as they stand in the entities, without a string made for each: a name
// asked for is measured and hashed in one pass over it. The hash only places names in the
// index; what is found is decided by comparing the names.
constexpr std::uint64_t kFnvBasis = 14695981039346656037ull, kFnvPrime = 1099511628211ull;
struct Probe {
    std::string_view name;
    std::size_t hash;
    explicit Probe(const char* text) {
        std::uint64_t h = kFnvBasis;
        std::size_t n = 0;
        for (; text[n] != '\0'; ++n) h = (h ^ static_cast<unsigned char>(text[n])) * kFnvPrime;
        name = std::string_view(text, n);
        hash = static_cast<std::size_t>(h);
    }
};
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        std::uint64_t h = kFnvBasis;
        for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
        return static_cast<std::size_t>(h);
    }
    std::size_t operator()(const Probe& p) const noexcept { return p.hash; }
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
    bool operator()(const Probe& p, std::string_view b) const noexcept { return p.name == b; }
    bool operator()(std::string_view a, const Probe& p) const noexcept { return a == p.name; }
};
struct NameIndex {
    MDA_ENTITY_LIST* lists = nullptr;
    int model = -1;
    int tfi = -1;
    std::size_t offset = 0;
    MDA_PTR head = 0, tail = 0;
    std::int32_t count = -1;
    std::unordered_map<std::string, Found, NameHash, NameEqual> names;
};
std::array<NameIndex, 4> g_indexes;
std::size_t g_next_index = 0;
bool g_indexing = false;

KXX_CODE Walk(MDA_ENTITY_LIST* lists, int tfi, std::size_t offset, const char* name, MDA_PTR* found) {
    lists->cursors[tfi] = lists->heads[tfi];
    MDA_PTR ptr = 0;
    while (mda_CycleEntityList(lists, tfi, &ptr) == 0) {
        void* e = nullptr;
        if (KXX_CODE rc = mda_LockEntity(0, ptr, &e); rc != 0) return rc;
        const bool match = std::strcmp(static_cast<const char*>(e) + offset, name) == 0;
        if (KXX_CODE rc = mda_UnlockEntity(0, ptr); rc != 0) return rc;
        if (match) {
            *found = ptr;
            return 0;
        }
    }
    return 0;
}

bool Current(const NameIndex& x, MDA_ENTITY_LIST* lists, int tfi, std::size_t offset) {
    return x.lists == lists && x.model == mda__CurModelNum && x.tfi == tfi && x.offset == offset &&
           x.head == lists->heads[tfi] && x.tail == lists->tails[tfi] && x.count == lists->counts[tfi];
}

// The index of a kind's names, made by one walk; null when the walk failed (`rc` set).
NameIndex* IndexOf(MDA_ENTITY_LIST* lists, int tfi, std::size_t offset, KXX_CODE& rc) {
    for (NameIndex& x : g_indexes)
        if (Current(x, lists, tfi, offset)) return &x;
    NameIndex& x = g_indexes[g_next_index];
    g_next_index = (g_next_index + 1) % g_indexes.size();
    x = NameIndex{};
    MDA_PTR ptr = 0;
    lists->cursors[tfi] = lists->heads[tfi];
    while (mda_CycleEntityList(lists, tfi, &ptr) == 0) {
        void* e = nullptr;
        if ((rc = mda_LockEntity(0, ptr, &e)) != 0) return nullptr;
        x.names.try_emplace(static_cast<const char*>(e) + offset, Found{ptr, lists->cursors[tfi]});
        if ((rc = mda_UnlockEntity(0, ptr)) != 0) {
            x.names.clear();
            return nullptr;
        }
    }
    x.lists = lists;
    x.model = mda__CurModelNum;
    x.tfi = tfi;
    x.offset = offset;
    x.head = lists->heads[tfi];
    x.tail = lists->tails[tfi];
    x.count = lists->counts[tfi];
    return &x;
}

}  // namespace

void dnff__IndexNames(bool on) {
    g_indexing = on;
    for (NameIndex& x : g_indexes) x = NameIndex{};
    g_next_index = 0;
}

KXX_CODE dnff__FindExact(int tfi, std::size_t offset, const char* name, MDA_PTR* found) {
    *found = 0;
    MDA_ENTITY_LIST* lists = mda__CurModel->entity_lists;
    if (lists == nullptr || lists->counts[tfi] <= 0) return 0;
    if (!g_indexing) return Walk(lists, tfi, offset, name, found);
    KXX_CODE rc = 0;
    const NameIndex* x = IndexOf(lists, tfi, offset, rc);
    if (x == nullptr) return rc;
    const auto it = x->names.find(Probe(name));
    lists->cursors[tfi] = it != x->names.end() ? it->second.next : MDA_NULL_PTR;
    if (it != x->names.end()) *found = it->second.ptr;
    return 0;
}
