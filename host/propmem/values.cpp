// The values of an object: packed into memory zones and back, and the current values set of a
// row, changed and checked in place.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/propmem/propmem.h"
#include "host/propmem/zones.h"

namespace {

namespace pm = host::propmem;

// Values of an object move here between flat records in an arena zone and the vector held for the
// loaded row. Packing builds the records in a buffer and hands it to dmzcop for a handle;
// unpacking goes from handle to bytes through zone_values, which accepts a count only after
// packed_count has bounded it. Routines that read or change the current set need a current project
// and a loaded set, and those that change it keep the count in the shared state equal to the
// vector's size.
constexpr int kBadCount = 16621, kNoValue = 16624, kTooLong = 16617, kBadZone = 16622;
// A record takes 18 + 255 + 16 = 289 bytes: name, text, then length, type, indicator and range.
// The header keeps the count in its first four bytes. Packing and unpacking share these offsets,
// so they must change together.
constexpr std::size_t kName = 18, kText = 255, kEntry = kName + kText + 4 * 4, kHeader = 8;

// High byte first whatever the host's order: 258 is stored as 00 00 01 02.
void put_int(unsigned char* p, int v) {
    const auto u = std::uint32_t(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * (3 - i)));
}
int get_int(const unsigned char* p) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u = (u << 8) | p[i];
    return int(u);
}
// A field of the caller's array element at width n, cut or blank-padded.
void field(const char* src, std::size_t src_len, unsigned char* dst, std::size_t n) {
    std::memset(dst, ' ', n);
    std::memcpy(dst, src, std::min(src_len, n));
}

pm::Project* current() {
    auto it = pm::state().projects.find(pm::state().project);
    return it == pm::state().projects.end() ? nullptr : &it->second;
}

// Returns from the calling routine, which must have a parameter named ier. The journal comes
// first, so an injected fault wins over a missing project; afterwards current() is not null, as
// current_set requires.
#define VALUES_ENTER(name)                                                 \
    do {                                                                   \
        if (int e = host::journal::enter(name)) return host::fail(ier, e); \
        if (!current()) return host::fail(ier, 16602);                     \
    } while (0)

// The values of the current set (the row pminvr loaded); null when none is loaded.
std::vector<pm::Value>* current_set() {
    pm::State& s = pm::state();
    if (s.values.state == 0) return nullptr;
    // The index creates an empty vector when the row has no entry yet, so a loaded row without
    // values gives an empty set, not null.
    return &current()->values[s.row];
}

// The number of values that words packed by pmicfz hold, bounded by their size: -1 when they
// hold no values or are damaged.
int packed_count(const unsigned char* p, std::size_t bytes) {
    if (bytes < kHeader) return -1;
    const int n = get_int(p);
    // Dividing the room instead of multiplying the count avoids overflow. With 38 words, (304 - 8)
    // / 289 allows one record, and a count of 2 is refused.
    if (n < 0 || std::size_t(n) > (bytes - kHeader) / kEntry) return -1;
    return n;
}

// The values a zone holds, bounded by the zone's own size: 0 when it is no zone or damaged.
const unsigned char* zone_values(int handle, int* count) {
    char name[8];
    int kind = 0, words = 0, w3 = 0, w4 = 0, w5 = 0, own = 0;
    *count = 0;
    // A failure of dmzque, an injected one included, ends as null and its own code is dropped;
    // callers report kBadZone.
    if (dmzque(&handle, name, &kind, &words, &w3, &w4, &w5, &own, sizeof name)) return nullptr;
    const auto* p = host::ptr_as<unsigned char>(host::A32(handle));
    const int n = packed_count(p, std::size_t(words) * 8);
    if (n < 0) return nullptr;
    *count = n;
    // Points into the arena, not at a copy, so it holds only until dmzdel frees the zone.
    return p + kHeader;
}

}  // namespace

extern "C" {

int pmicfz(const int* n, const char* names, const char* texts, const int* lengths, const int* types,
           const int* indicators, const int* ranges, int* zone, int* ier, std::size_t names_len,
           std::size_t texts_len) {
    *zone = 0;
    if (int e = host::journal::enter("PMICFZ")) return host::fail(ier, e);
    if (*n < 0) return host::fail(ier, kBadCount);
    const std::size_t bytes = kHeader + std::size_t(*n) * kEntry;
    // Rounded up to whole 8-byte words, the unit dmzcop counts in: two values need 586 bytes, so
    // 592, or 74 words.
    std::vector<unsigned char> b((bytes + 7) / 8 * 8, 0);
    put_int(b.data(), *n);
    for (std::size_t i = 0; i < std::size_t(*n); ++i) {
        unsigned char* e = b.data() + kHeader + i * kEntry;
        field(names + i * names_len, names_len, e, kName);
        field(texts + i * texts_len, texts_len, e + kName, kText);
        put_int(e + kName + kText, lengths[i]);
        put_int(e + kName + kText + 4, types[i]);
        put_int(e + kName + kText + 8, indicators[i]);
        put_int(e + kName + kText + 12, ranges[i]);
    }
    const int kind = 0, words = int(b.size() / 8);
    return dmzcop(zone, &kind, &words, b.data(), ier);
}

// A zone of 5 values with room for 3 gives the first 3 and still succeeds; a negative room counts
// as 0.
int pmilfz(const int* zone, int* n, char* names, char* texts, int* lengths, int* types, int* indicators, int* ier,
           std::size_t names_len, std::size_t texts_len) {
    if (int e = host::journal::enter("PMILFZ")) return host::fail(ier, e);
    int count = 0;
    const unsigned char* p = zone_values(*zone, &count);
    if (!p) return host::fail(ier, kBadZone);
    *n = std::min(count, std::max(*n, 0));
    for (std::size_t i = 0; i < std::size_t(*n); ++i) {
        const unsigned char* e = p + i * kEntry;
        host::copy_out(std::string_view(reinterpret_cast<const char*>(e), kName), names + i * names_len, names_len);
        host::copy_out(std::string_view(reinterpret_cast<const char*>(e + kName), kText), texts + i * texts_len,
                       texts_len);
        lengths[i] = get_int(e + kName + kText);
        types[i] = get_int(e + kName + kText + 4);
        indicators[i] = get_int(e + kName + kText + 8);
    }
    return host::succeed(ier);
}

int pminfz(const int* zone, char* attribute, char* link, int*, int* count, int* present, int*, int*, int*,
           int* ier, std::size_t attribute_len, std::size_t link_len) {
    *count = *present = 0;
    if (int e = host::journal::enter("PMINFZ")) return host::fail(ier, e);
    int n = 0;
    const unsigned char* p = zone_values(*zone, &n);
    if (!p) return host::fail(ier, kBadZone);
    // The zone records hold neither attribute nor link, so these describe the instance current at
    // this call, not at packing.
    host::copy_out(pm::state().attribute, attribute, attribute_len);
    host::copy_out(pm::state().link, link, link_len);
    *count = n;
    // A negative indicator marks a null value: indicators 0, -1 and 4 give 2 present.
    for (int i = 0; i < n; ++i)
        if (get_int(p + std::size_t(i) * kEntry + kName + kText + 8) >= 0) ++*present;
    return host::succeed(ier);
}

int pmiivr(const char* name, const char* text, int* number, int* ier, std::size_t name_len, std::size_t text_len) {
    *number = 0;
    VALUES_ENTER("PMIIVR");
    auto* set = current_set();
    if (!set) return host::fail(ier, pm::kNothingLoaded);
    // Cut to 255 characters before trimming, so the stored length leaves out trailing blanks.
    const std::string t(host::rtrim(std::string_view(text, std::min(text_len, kText))));
    // No search for the name is made; of two equal names pmilvr finds the earlier.
    set->push_back({std::string(host::rtrim(std::string_view(name, std::min(name_len, kName)))), t,
                    int(t.size()), 0, 0, 0});
    *number = int(set->size());
    pm::state().values.count = *number;
    return host::succeed(ier);
}

int pmidvr(const int* n, const int* list, int* ier) {
    VALUES_ENTER("PMIDVR");
    auto* set = current_set();
    if (!set) return host::fail(ier, pm::kNothingLoaded);
    // Positions are marked first and removed afterwards, so a bad one leaves the set untouched, a
    // repeated one does no harm, and all refer to the numbering before the call: 1 and 3 out of A,
    // B, C leave B, now position 1.
    std::vector<bool> gone(set->size(), false);
    for (int i = 0; i < std::max(*n, 0); ++i) {
        if (list[i] < 1 || std::size_t(list[i]) > set->size()) return host::fail(ier, kNoValue);
        gone[std::size_t(list[i]) - 1] = true;
    }
    std::vector<pm::Value> kept;
    for (std::size_t i = 0; i < set->size(); ++i)
        if (!gone[i]) kept.push_back(std::move((*set)[i]));
    *set = std::move(kept);
    pm::state().values.count = int(set->size());
    return host::succeed(ier);
}

int pmilvr(const int* n, const char* names, const char* row, const char*, char* texts, int* types, int* lengths,
           int* indicators, int* ranges, int* ier, std::size_t names_len, std::size_t row_len, std::size_t,
           std::size_t texts_len) {
    VALUES_ENTER("PMILVR");
    auto* set = current_set();
    if (!set || pm::state().row != std::string(row, row_len)) return host::fail(ier, pm::kNothingLoaded);
    for (std::size_t i = 0; i < std::size_t(std::max(*n, 0)); ++i) {
        const std::string_view name = host::rtrim(std::string_view(names + i * names_len, names_len));
        // Only the requested name is trimmed, so a stored name must carry no trailing blanks to
        // match. A name not found is no error: it gives empty text, zeros and indicator -1.
        const auto v = std::find_if(set->begin(), set->end(), [&](const pm::Value& x) { return x.name == name; });
        host::copy_out(v == set->end() ? "" : v->text, texts + i * texts_len, texts_len);
        types[i] = v == set->end() ? 0 : v->type;
        lengths[i] = v == set->end() ? 0 : v->length;
        indicators[i] = v == set->end() ? -1 : v->indicator;
        ranges[i] = v == set->end() ? 0 : v->range;
    }
    return host::succeed(ier);
}

int pmicvv(const char*, const int* n, const char*, const char* texts, const int* lengths, const int*,
           const int* flags, const int*, int* ier, std::size_t, std::size_t, std::size_t texts_len) {
    VALUES_ENTER("PMICVV");
    // Trailing blanks do not count: AB followed by blanks passes with length 2 and fails with 1. A
    // negative length counts as 0, so only blank text passes.
    for (std::size_t i = 0; i < std::size_t(std::max(*n, 0)); ++i)
        if (flags[i] == 0 &&
            host::rtrim(std::string_view(texts + i * texts_len, texts_len)).size() > std::size_t(std::max(lengths[i], 0)))
            return host::fail(ier, kTooLong);
    return host::succeed(ier);
}

}  // extern "C"

namespace host::propmem {

std::size_t packed_words(std::span<const unsigned char> bytes) {
    const int n = packed_count(bytes.data(), bytes.size());
    // A count of 0 still gives 1 word, the header; one record gives (8 + 289 + 7) / 8 = 38.
    return n < 0 ? 0 : (kHeader + std::size_t(n) * kEntry + 7) / 8;
}

}  // namespace host::propmem
