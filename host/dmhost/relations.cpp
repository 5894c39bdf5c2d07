// HM099: the relation writer. A link between two stored objects is one row of the first
// object's environment's `$EXT` table: the first object's COID, a new component identifier, the
// first object's component as father, the second object's COID and qualified table, the link
// kind and the text.
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(char*, std::size_t)> dmsysi{"PDSQLCOR", "DMSYSI"};

constexpr int kBadName = 16410;

bool is_name(std::string_view f) {
    const std::string_view t = host::rtrim(f);
    if (t.empty()) return false;
    for (char c : t)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
              c == '#'))
            return false;
    return true;
}

std::string hex(const char* id) {
    static const char digits[] = "0123456789ABCDEF";
    std::string h = "X'";
    for (int i = 0; i < 8; ++i) {
        const auto b = static_cast<unsigned char>(id[i]);
        h += digits[b >> 4];
        h += digits[b & 15];
    }
    return h + "'";
}

// A text as a literal: its quotes doubled, so that it cannot end early.
std::string literal_of(std::string_view t) {
    std::string q = "'";
    for (char c : t) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

}  // namespace

extern "C" {

int dmwrre(const char* env, const char* table, const char* coid, const char* compid, const char* env2,
           const char* table2, const char* coid2, const char*, const char* kind, const char* text,
           const char*, const char*, const char*, void* pair, int* ier, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t, std::size_t) {
    *ier = 0;
    if (int e = host::journal::enter("DMWRRE", host::rtrim({kind, 8}))) return host::fail(ier, e);
    for (const auto& [f, n] : {std::pair{env, 8}, std::pair{table, 18}, std::pair{env2, 8}, std::pair{table2, 18}})
        if (!is_name({f, std::size_t(n)})) return *ier = host::post_error(kBadName, {std::string_view(f, std::size_t(n))}), 1;
    const std::string e(host::rtrim({env, 8})), qualified = std::string(host::rtrim({env2, 8})) + "." +
                                                          std::string(host::rtrim({table2, 18}));
    // A blank length word: no text.
    const std::size_t length = text[0] == ' ' && text[1] == ' '
                                   ? 0
                                   : std::size_t(static_cast<unsigned char>(text[0]) << 8 |
                                                 static_cast<unsigned char>(text[1]));
    const std::string_view body = host::rtrim({text + 2, std::min<std::size_t>(length, 254)});
    char link[8];
    dmsysi(link, 8);
    const std::string s = "INSERT INTO " + e + ".$EXT ($COID, $COMPID, $COMPID_FATHER, $COID_REF, $CONAME, $TYPE, "
                          "$USER1) VALUES (" + hex(coid) + ", " + hex(link) + ", " + hex(compid) + ", " + hex(coid2) +
                          ", " + literal_of(qualified) + ", " + literal_of(host::rtrim({kind, 8})) + ", " +
                          (body.empty() ? std::string("NULL") : literal_of(body)) + ")";
    if (dmexec(s.data(), pair, s.size()) == 1) return dmbver(pair, ier), 1;
    return 0;
}

}  // extern "C"
