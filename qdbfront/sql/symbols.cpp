// The symbol dictionary: the symbols that access modules serve, hashed into 1000 entries.
#include <cstdlib>
#include <cstring>
#include <string>

#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::sql::SymbolDict;
using qdb::sql::kSymbols;

SymbolDict& dict() { return qdb::sql::sa().symbols; }

// First use: the symbols become blanks. Gives true when this was the first use.
bool first_use() {
    // Blanks the symbol column alone; load, entry and count keep what they held, since a blank
    // first byte of the symbol is what marks an entry as free.
    SymbolDict& d = dict();
    if (!d.first_use) return false;
    d.first_use = false;
    std::memset(d.sym, ' ', sizeof d.sym);
    return true;
}

std::int32_t word(const unsigned char* p) {
    return std::int32_t(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]);
}

// Probes from the hash, then from 1; gives the entry holding sym (found) or the first free one.
int probe(const char* sym, bool* found) {
    const int h = qdb::sql::symbol_hash(sym);
    SymbolDict& d = dict();
    *found = false;
    for (int pass = 0; pass < 2; ++pass) {
        const int from = pass == 0 ? h : 1, to = pass == 0 ? kSymbols : h - 1;
        for (int k = from; k <= to; ++k) {
            const char* e = d.sym[k - 1];
            // A free entry ends the search, because sym would have been stored here at the latest.
            // This holds as long as entries are not removed singly; dbesym blanks them all
            // together.
            if (e[0] == ' ') return k;
            if (std::memcmp(e, sym, 18) == 0) {
                *found = true;
                return k;
            }
        }
    }
    // All entries are in use and none holds sym.
    return 0;
}

}  // namespace

namespace qdb::sql {

// Adds bytes 1-4 and 9-12 as big-endian words, so symbols that differ elsewhere share a hash and
// are parted by probe. The sum is unsigned so that it may wrap, and the sign is dropped in 64 bits
// because -2147483648 has no positive 32-bit counterpart: it gives 2147483648 % 1000 + 1 = 649.
int symbol_hash(const char* sym) {
    const auto* p = reinterpret_cast<const unsigned char*>(sym);
    const std::uint32_t s = std::uint32_t(word(p)) + std::uint32_t(word(p + 8));
    const std::int64_t v = std::int32_t(s);
    return int((v < 0 ? -v : v) % 1000) + 1;
}

}  // namespace qdb::sql

extern "C" {

int dbpsym(const char* symbol, const char* load, const char* entry, std::size_t, std::size_t, std::size_t) {
    first_use();
    bool found = false;
    const int k = probe(symbol, &found);
    // A symbol already present keeps its load and entry; the caller gets the same 1 as for a full
    // dictionary.
    if (found || k == 0) return 1;
    SymbolDict& d = dict();
    std::memcpy(d.sym[k - 1], symbol, 18);
    std::memcpy(d.load[k - 1], load, 8);
    std::memcpy(d.entry[k - 1], entry, 8);
    ++d.count;
    return 0;
}

int dbgsym(const char* symbol, char* load, char* entry, std::size_t, std::size_t, std::size_t) {
    if (first_use()) return 1;
    bool found = false;
    const int k = probe(symbol, &found);
    if (!found) return 1;
    std::memcpy(load, dict().load[k - 1], 8);
    std::memcpy(entry, dict().entry[k - 1], 8);
    return 0;
}

int dbisym(const char* symbol, int* k, std::size_t) {
    // On the first use *k is not written; after a probe without success it is -1.
    if (first_use()) return 1;
    bool found = false;
    const int e = probe(symbol, &found);
    *k = found ? e : -1;
    return found ? 0 : 1;
}

int dbssym(const int* k, char* symbol, std::size_t) {
    if (first_use()) return 1;
    // A result of 0 means that the index is in range, not that the entry is in use: a free one
    // gives 18 blanks.
    if (*k < 1 || *k > kSymbols) return 1;
    std::memcpy(symbol, dict().sym[*k - 1], 18);
    return 0;
}

int dbqsym(const int* k, char* load, char* entry, std::size_t, std::size_t) {
    if (first_use()) return 1;
    if (*k < 1 || *k > kSymbols) return 1;
    std::memcpy(load, dict().load[*k - 1], 8);
    std::memcpy(entry, dict().entry[*k - 1], 8);
    return 0;
}

int dbesym() {
    dict().count = 0;
    std::memset(dict().sym, ' ', sizeof dict().sym);
    return 0;
}

int dbhdump() {
    first_use();
    const SymbolDict& d = dict();
    for (int k = 1; k <= kSymbols; ++k) {
        if (d.sym[k - 1][0] == ' ') continue;
        qdb::write_list(6, std::to_string(k) + " | " + std::string(d.sym[k - 1], 18) + " | " +
                               std::string(d.load[k - 1], 8) + " | " + std::string(d.entry[k - 1], 8));
    }
    return 0;
}

}  // extern "C"
