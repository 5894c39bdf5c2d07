// Token lists: reading, writing and loading the token table, and the translation of the analysed
// statement for the driver into storage of its own.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;
using qdb::sql::sa;

// Holds the token list of the statement under analysis and gets the driver's translation of that
// statement into a block of storage. The token routines work on the one table in sa(), number
// tokens from 1 and report through ier; their return value is 0 even on failure. dbpupi and dbpopi
// keep a pile of at most three blocks and report through dbcod. translate reuses a kept result
// when text, mode, tokens and user match, and otherwise asks the driver for a length, takes a
// block and has it filled. Either way the token starts in the table become those of the
// translation, and the block stays on the pile until release_translation.
qdb::sql::TokenTable& table() { return sa().tokens; }

struct KindName {
    const char* name;
    int kind;
};
constexpr KindName kKindNames[] = {
    {"ORDINARY", 0},   {"CHARACTER", 2}, {"HEXA", 3},      {"CDATE", 801}, {"CTIME", 802},
    {"CSTAMP", 803},   {"?", 108},       {"CURRENT", 528}, {"TIMESTAMP", 647}, {"TIME", 646},
    {"DATE", 531},     {"LONG", 585},    {"VARCHAR", 658}, {"CREATE", 527}, {"TABLE", 644},
};

}  // namespace

extern "C" {

// Overwrites one entry in place; count and pos stay as they were, so this cannot lengthen the
// list.
int ortkmj(void*, const int* k, const int* start, const int* len, const int* kind, int* ier) {
    table().start[*k - 1] = *start;
    table().len[*k - 1] = *len;
    table().kind[*k - 1] = *kind;
    return *ier = 0, 0;
}

int dbtkqr(void*, const int* k, int* start, int* len, int* kind, int* ier) {
    *start = table().start[*k - 1];
    *len = table().len[*k - 1];
    *kind = table().kind[*k - 1];
    return *ier = 0, 0;
}

int dbtknm(void*, int* count, int* pos, int* ier) {
    *count = table().count;
    *pos = table().pos;
    return *ier = 0, 0;
}

// Gives two stretches of the statement, from token k1 and from token k2; a zero number leaves its
// start and length at 0. A length is the distance to a later token's start less one, which drops
// the character just before that token. With starts 1, 8, 15, 20, 25, 32, k1 = 2 and k2 = 5, the
// first is 8 for 6 (15 - 8 - 1) and the second 25 for 6 (32 - 25 - 1).
int ortkln(void*, const int* k1, const int* k2, int* start1, int* len1, int* start2, int* len2, int* ier) {
    *start1 = *len1 = *start2 = *len2 = 0;
    const auto& t = table();
    // The first stretch ends before token k2 - 2, or before the last token when there is no k2.
    // With k1 given, a nonzero k2 must therefore be at least 3.
    const int j = *k2 != 0 ? *k2 - 2 : t.count;
    if (*k1 != 0) {
        *start1 = t.start[*k1 - 1];
        *len1 = t.start[j - 1] - *start1 - 1;
    }
    if (*k2 != 0) {
        *start2 = t.start[*k2 - 1];
        *len2 = t.start[t.count - 1] - *start2 - 1;
    }
    return *ier = 0, 0;
}

int dbtkld(const int* n, const int* kinds, const int* lengths, const int* starts, int* ier) {
    // Refused before anything is stored, so the previous list survives a bad count.
    if (*n < 1 || *n > qdb::sql::kMaxTokens) return *ier = 1, 0;
    auto& t = table();
    for (int i = 0; i < *n; ++i) {
        t.kind[i] = kinds[i];
        t.len[i] = lengths[i];
        t.start[i] = starts[i];
    }
    t.count = *n;
    // Position of the last character of the last token: start 20 and length 4 give 23.
    t.pos = starts[*n - 1] + lengths[*n - 1] - 1;
    const auto& et = qdb::areas().dbctra;
    if (et.level >= 2) {
        const std::string sep = "DBTKLD  : ----------------------------------------------------";
        qdb::write_list(et.unit, "DBTKLD: NOMBRE = " + std::to_string(*n));
        qdb::write_list(et.unit, sep);
        for (int i = 0; i < *n; ++i)
            qdb::write_list(et.unit, "DBTKLD  : " + qdb::fmt_i(i + 1, 5) + "|" + qdb::fmt_i(starts[i], 6) +
                                         qdb::fmt_i(lengths[i], 6) + qdb::fmt_i(kinds[i], 6) + "|");
        qdb::write_list(et.unit, sep);
    }
    return *ier = 0, 0;
}

// Looks at no more than the first 10 characters, and case matters. An unknown name gives ier 1 and
// leaves kind untouched.
int dbtkid(const char* name, int* kind, int* ier, std::size_t name_len) {
    const std::string_view n = host::rtrim(std::string_view(name, std::min<std::size_t>(name_len, 10)));
    for (const auto& k : kKindNames)
        if (n == k.name) {
            *kind = k.kind;
            return *ier = 0, 0;
        }
    return *ier = 1, 0;
}

// Success or failure shows only in dbcod. When storage cannot be had, block is not written.
int dbpupi(const int* size, char** block, Dbca* dbca) {
    auto& s = sa();
    const auto& et = qdb::areas().dbctra;
    if (et.level > 2) qdb::write_list(et.unit, " DBPUPI: LALLOC =" + std::to_string(*size));
    void* p = nullptr;
    std::int32_t handle = 0;
    if (!qdb::sql::take_storage(*size, &p, &handle, dbca)) {
        if (et.level > 2) qdb::write_list(et.unit, " DBPUPI: DBALTE: " + std::to_string(dbca->dbcod));
        return 0;
    }
    *block = static_cast<char*>(p);
    if (s.pile_count >= 3) {
        // Not recorded: the block goes back at once.
        qdb::sql::give_storage(&handle, dbca);
        *block = nullptr;
        // Set after the block is given back, because that call is handed the same dbca.
        dbca->dbcod = 820;
        return 0;
    }
    ++s.pile_count;
    const int top = s.pile_count - 1;
    s.pile_handle[top] = handle;
    s.pile_size[top] = *size;
    // Character position of the block counted from 1 at base_word: a block 16 bytes past it gets
    // 17.
    s.pile_pos[top] = int(static_cast<char*>(p) - reinterpret_cast<char*>(&s.base_word)) + 1;
    if (et.level > 2)
        qdb::write_list(et.unit, "DBPUPI  : EMPILE : " + std::to_string(handle) + " " + std::to_string(*size) + " " +
                                     std::to_string(s.pile_pos[top]));
    return 0;
}

// Gives back the newest block, so blocks must be released in the reverse order of taking. An empty
// pile is put back to 0 and reported as 821.
int dbpopi(Dbca* dbca) {
    auto& s = sa();
    if (--s.pile_count < 0) {
        s.pile_count = 0;
        dbca->dbcod = 821;
        return 0;
    }
    std::int32_t h = s.pile_handle[std::min(s.pile_count, 2)];
    qdb::sql::give_storage(&h, dbca);
    if (dbca->dbcod != 0 && qdb::areas().dbctra.level >= 3)
        qdb::write_list(qdb::areas().dbctra.unit, " DBPOPI: DBDETE: " + std::to_string(dbca->dbcod));
    return 0;
}

}  // extern "C"

namespace qdb::sql {

namespace {

// The driver's translation of a statement depends on nothing but its text, the mode, the token
// table, the user (USER becomes its value) and the connection's backend: a program that prepares
// the same few statements again and again finds what the driver wrote, and the token starts it
// moved, kept from the first time. A connection forgets them.
struct KeptTranslation {
    bool valid = false;
    // n is the length the driver announced, from which the block is sized; area holds what was
    // really written and may be shorter.
    int mode = 0, pos = 0, count = 0, n = 0;
    char user[8] = {};
    std::string text;                  // the statement's VARCHAR
    std::vector<std::int32_t> tokens;  // kinds, starts and lengths before
    std::string area;                  // the VARCHAR the driver wrote
    std::vector<std::int32_t> moved;   // the starts after
};
constexpr int kKeptTranslations = 8, kKeptTokens = 64;
KeptTranslation kept_translations[kKeptTranslations];
int next_translation = 0;

// Both lists must have the same count, since tokens holds three runs of that length: for 3 tokens,
// kinds at 0 to 2, starts at 3 to 5, lengths at 6 to 8.
bool same_tokens(const KeptTranslation& k, const qdb::sql::TokenTable& t) {
    const std::size_t n = std::size_t(t.count);
    const std::int32_t* v = k.tokens.data();
    return std::equal(t.kind, t.kind + n, v) && std::equal(t.start, t.start + n, v + n) &&
           std::equal(t.len, t.len + n, v + 2 * n);
}

KeptTranslation* kept_translation(int mode, const char* user, std::string_view text) {
    const auto& t = table();
    for (KeptTranslation& k : kept_translations) {
        // The count is compared ahead of same_tokens, which relies on it. The backend is not
        // compared, so entries must be forgotten when the connection changes.
        if (k.valid && k.mode == mode && k.pos == t.pos && k.count == t.count && k.text == text &&
            std::memcmp(k.user, user, 8) == 0 && same_tokens(k, t))
            return &k;
    }
    return nullptr;
}

// Finds the four letters anywhere, even inside a longer word or a literal. A false match costs
// only a call for the user's name.
bool names_user(std::string_view text) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    for (std::size_t i = 0; i + 4 <= text.size(); ++i)
        if (up(text[i]) == 'U' && up(text[i + 1]) == 'S' && up(text[i + 2]) == 'E' && up(text[i + 3]) == 'R')
            return true;
    return false;
}

}  // namespace

void forget_translations() noexcept {
    for (KeptTranslation& k : kept_translations) k.valid = false;
}

char* translate(void* work, const char* stmt, std::size_t stmt_len, int* ier, Dbca* dbca) {
    *ier = 0;
    auto& t = table();
    const int kind = t.count > 0 ? t.kind[0] : -1;
    const int mode = kind == kwDeclare ? 5 : kind == kwPrepare ? 4 : 1;
    const int vl = stmt_len >= 2 ? std::int16_t(host::load_be16(stmt)) : -1;
    // The length prefix must fit the buffer and the list must have at most 64 tokens; other
    // statements go to the driver each time.
    bool keepable = vl >= 0 && std::size_t(vl) + 2 <= stmt_len && t.count >= 0 && t.count <= kKeptTokens;
    const std::string_view text(stmt, keepable ? std::size_t(vl) + 2 : 0);
    // Only a text that names USER can depend on who the user is.
    char user[8];
    std::memset(user, ' ', sizeof user);
    // If the user cannot be told, the statement is still translated but neither looked up nor
    // kept.
    if (keepable && names_user(text.substr(2))) keepable = drv::dbuser(user, sizeof user) == 0;
    // The block for the translation, of the size the driver announced.
    auto take = [&](int n) -> char* {
        const int size = n + 8;
        char* block = nullptr;
        dbpupi(&size, &block, dbca);
        if (dbca->dbcod != 0) *ier = dbca->dbcod;
        return dbca->dbcod != 0 ? nullptr : block;
    };
    if (KeptTranslation* k = keepable ? kept_translation(mode, user, text) : nullptr) {
        char* block = take(k->n);
        if (!block) return nullptr;
        std::memcpy(block, k->area.data(), k->area.size());
        std::copy(k->moved.begin(), k->moved.end(), t.start);
        return block;
    }
    // Copied before the driver runs, because drstid can move the starts and the next lookup
    // compares the untranslated list.
    KeptTranslation before;
    if (keepable) {
        before.text.assign(text);
        before.tokens.assign(t.kind, t.kind + t.count);
        before.tokens.insert(before.tokens.end(), t.start, t.start + t.count);
        before.tokens.insert(before.tokens.end(), t.len, t.len + t.count);
        before.pos = t.pos;
        before.count = t.count;
    }
    int n = 0;
    drv::drstln(work, &n, ier);
    if (*ier != 0) {
        dbca->dbcod = *ier;
        return nullptr;
    }
    char* block = take(n);
    if (!block) return nullptr;
    const int size = n + 8;
    int written = 0;
    drv::drstid(work, &mode, stmt, &written, block, ier, stmt_len, std::size_t(size));
    if (*ier != 0) {
        // The block is released into a spare area so that its outcome does not mix with the
        // refusal reported in dbca.
        Dbca spare;
        dbpopi(&spare);
        // The driver's SQLCA of the refusal, as every other refusal gives it.
        take_outcome(dbca);
        // Comes after take_outcome, which fills dbca, so that the caller finds the driver's code
        // here.
        dbca->dbcod = *ier;
        return nullptr;
    }
    // Keeps a result only if it has at least its two length bytes and lies within the block, as
    // the copy below reads that many bytes.
    if (keepable && written >= 2 && written <= size) {
        KeptTranslation& k = kept_translations[next_translation];
        next_translation = (next_translation + 1) % kKeptTranslations;
        // The moved entry arrives with valid false and is marked valid only once all its fields
        // are filled.
        k = std::move(before);
        k.mode = mode;
        k.n = n;
        std::memcpy(k.user, user, 8);
        k.area.assign(block, std::size_t(written));
        k.moved.assign(t.start, t.start + t.count);
        k.valid = true;
    }
    return block;
}

// Clears dbcod first so that the result tells of this release alone: 0 when the block went back, 1
// when not.
int release_translation(Dbca* dbca) {
    dbca->dbcod = 0;
    dbpopi(dbca);
    return dbca->dbcod != 0 ? 1 : 0;
}

}  // namespace qdb::sql
