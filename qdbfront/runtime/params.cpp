// Local and global parameters: symbolic variables named with an optional scope prefix.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/runtime.h"

namespace {

// One pool of a search and the read codes after which the search goes on.
struct Step {
    const char* pool;  // its 27-character name; null: the global pool, found when its turn comes
    std::span<const int> go_on;
};

// A code listed here lets the search move on to the next pool. The lists differ in 762, the code
// the pool listing gives for a pool it cannot find: under kOnMissing it ends the search with ier
// 5.
constexpr int kOnAny[] = {762, 768, 769};
constexpr int kOnMissing[] = {768, 769};

// Returns 0 when found, else 1 with the reason in ier: 1 for no such parameter or DBSWGP's 765, 2
// for an unreadable or empty name, 5 for other failures.
int lookup(const char* name, char* value, int* flag, int* ier, size_t name_len, size_t value_len,
           bool with_temp) {
    *ier = 0;
    *flag = 0;
    // The value is made empty before anything can fail, so a caller never finds an old text after
    // a refusal.
    qdb::vc_set_prefix(value, 0);
    int l = 0;
    if (dbc2rl(name, &l, name_len) || l <= 0) return *ier = 2, 1;
    const std::string_view n(qdb::vc_is_literal(name, name_len) ? name + 2 : qdb::vc_text(name),
                             static_cast<size_t>(l));
    // The steps keep bare pointers into these strings, which is sound because they are static and
    // never change.
    static const std::string local = qdb::pools::name27("$LOCAL"), temp = qdb::pools::name27("$GLOBAL_TEMP");
    std::string_view var = n;
    Step steps[3];
    std::size_t count = 0;
    // The length test asks for at least one character after the prefix. "LOCAL_X" reads X in
    // $LOCAL alone, while a bare "LOCAL_" is searched as an ordinary name.
    if (l > 6 && n.starts_with("LOCAL_")) {
        var = n.substr(6);
        steps[count++] = {local.data(), {}};
    } else if (l > 7 && n.starts_with("GLOBAL_")) {
        var = n.substr(7);
        if (with_temp) steps[count++] = {temp.data(), kOnMissing};
        steps[count++] = {nullptr, {}};
    } else {
        steps[count++] = {local.data(), kOnAny};
        if (with_temp) steps[count++] = {temp.data(), kOnAny};
        steps[count++] = {nullptr, {}};
    }
    char buf[1024];
    for (std::size_t i = 0; i < count; ++i) {
        const char* pool = steps[i].pool;
        char g[27];
        // The global pool's name is asked for only when the earlier pools had no answer, so a hit
        // there avoids the call.
        if (!pool) {
            int rc = 0;
            dbswgp("GL__", g, &rc, 4, sizeof g);
            if (rc == 765) return *ier = 1, 1;
            if (rc != 0) return *ier = 5, 1;
            pool = g;
        }
        const int lident = static_cast<int>(var.size()), lmvalu = sizeof buf;
        int lr = 0, rc = 0;
        dbswre(pool, var.data(), &lident, buf, &lmvalu, &lr, &rc, 27, var.size(), sizeof buf);
        if (rc == 0) {
            // A value longer than the caller's area is cut at its capacity.
            const int n_out = std::min(lr, qdb::vc_capacity(value_len));
            std::memcpy(qdb::vc_text(value), buf, static_cast<size_t>(n_out));
            qdb::vc_set_prefix(value, n_out);
            return 0;
        }
        const bool last = i + 1 == count;
        const auto& go = steps[i].go_on;
        if (!last && std::find(go.begin(), go.end(), rc) != go.end()) continue;
        // For a plain name in dbparh, 768 from $LOCAL and 762 from $GLOBAL_TEMP both move on; 769
        // from the global pool then gives ier 1. A 762 from that last pool gives 5.
        if ((last || go.empty()) && (rc == 768 || rc == 769)) return *ier = 1, 1;
        return *ier = 5, 1;
    }
    return *ier = 1, 1;
}

}  // namespace

extern "C" {

// This search includes $GLOBAL_TEMP, before the global pool; dbparg leaves it out.
int dbparh(const char* name, char* value, int* flag, int* ier, size_t name_len, size_t value_len) {
    return lookup(name, value, flag, ier, name_len, value_len, true);
}

int dbparg(const char* name, char* value, int* flag, int* ier, size_t name_len, size_t value_len) {
    return lookup(name, value, flag, ier, name_len, value_len, false);
}

}  // extern "C"
