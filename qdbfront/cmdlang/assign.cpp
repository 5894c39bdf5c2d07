// ASSIGN and COPY (a variable given a value while the command is analysed) and SET (an option of
// the command or of the stream).
#include <algorithm>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"

namespace qdb::cmd {

namespace {

constexpr short kAny = -1;
constexpr std::size_t kValueCap = 1024;

struct Copy {
    std::string ident, value, concat;
    bool concatenating = false;
    int repeat = 0;  // further copies of the next item
    int ier = 0;     // set by an action that failed (reported)
};

// Item steps after an item's value is in `value`.
bool item_steps(Copy& c) {
    if (c.repeat > 0) {
        const std::string one = c.value;
        // Stops at the first copy past the value's capacity: a factor cannot make the work grow.
        for (int k = 0; k < c.repeat && c.value.size() <= kValueCap; ++k) c.value += one;
        c.repeat = 0;
        if (c.value.size() > kValueCap) {
            string_failure(service(), "GSANCP", "DBC2AL", 1);
            c.ier = 5;
            return false;
        }
    }
    if (c.concatenating) {
        c.concat += c.value;
        if (c.concat.size() > kValueCap) {
            string_failure(service(), "GSANCP", "DBK2AE", 1);
            c.ier = 5;
            return false;
        }
    }
    return true;
}

bool copy_action(int action, int i, int*, void* ctx) {
    Copy& c = *static_cast<Copy*>(ctx);
    const std::string_view t = token(i);
    switch (action) {
        case 1:
        case 2: {
            const std::string_view name = action == 2 ? t.substr(1, t.size() - 2) : t;
            // The whole name is looked up: a longer one names no variable, never its first 64 characters.
            c.ident = std::string(name);
            Varchar n(std::max(64, int(c.ident.size())), c.ident), v{int(kValueCap)};
            int flag = 0, e = 0;
            if (dbparh(n.data(), v.data(), &flag, &e, n.size(), v.size())) {
                report(service(), "GSANCP", 710, {t});
                c.ier = 1;
                return false;
            }
            c.value = v.text();
            return item_steps(c);
        }
        case 3: {
            Varchar s(int(kValueCap), t.substr(1, t.size() - 2)), q{int(kValueCap)};
            int code = 0;
            if (t.size() - 2 > kValueCap || dbc2qt(q.data(), s.data(), &code, q.size(), s.size())) {
                string_failure(service(), "GSANCP", "DBC2QT", code ? code : 1);
                c.ier = 5;
                return false;
            }
            c.value = q.text();
            return item_steps(c);
        }
        case 4: {
            Varchar h(int(std::min<std::size_t>(t.size(), 8190)), t), out{int(kValueCap)};
            int code = 0;
            if (dbc2xc(h.data(), out.data(), &code, h.size(), out.size())) {
                string_failure(service(), "GSANCP", "DBC2XC", code ? code : 1);
                c.ier = 5;
                return false;
            }
            c.value = out.text();
            return item_steps(c);
        }
        case 5: {
            const std::string_view name = t.substr(1);
            if (name.size() > 18) {
                report(service(), "GSANCP", 327, {"18", t});
                c.ier = 6;
                return false;
            }
            const std::string label = fixed(name, 18);
            host::A32 addr = 0;
            int len = 0;
            dblabr(label.data(), &addr, &len, service(), 18);
            if (service()->dbcod != 0) {
                c.ier = -1;
                return false;
            }
            if (len > int(kValueCap)) {
                report(service(), "GSANCP", 2080, {"ASSIGN / COPY (LABEL TOO LARGE)"});
                c.ier = 7;
                return false;
            }
            const char* p = static_cast<const char*>(host::ptr(addr));
            c.value.assign(p, std::size_t(std::max(len, 0)));
            return item_steps(c);
        }
        case 6: {
            // The factor is read from the token's first 4 characters.
            const std::string digits(t.substr(0, 4));
            const int f = std::atoi(digits.c_str());
            c.repeat = f > 1 ? f - 1 : 0;
            return true;
        }
        case 7:
            if (c.concatenating) c.value = c.concat;
            return true;
        case 8:
            if (!c.concatenating) {
                c.concat += c.value;
                c.concatenating = true;
            }
            return true;
        // The target keeps its whole name, so that the pool refuses one too long for it.
        case 9: c.ident = std::string(t); return true;
        case 10: c.ident = std::string(t.substr(1, t.size() - 2)); return true;
        default: return true;
    }
}

const Grammar& copy_grammar() {
    static const Grammar g{
        {
            {{kAssign, 2, -1, 1}, {kCopy, 2, -1, 1}},
            {{kName, 3, 1, 1}, {kQuotedName, 3, 2, 1}, {kString, 3, 3, 1}, {kHex, 3, 4, 1}, {kLabel, 3, 5, 1},
             {kInteger, 5, 6, 1}},
            {{kSlash, 4, -1, 1}, {kTo, 9, 7, 1}},
            {{kSlash, 2, 8, 1}},
            {{kLParen, 6, -1, 1}},
            {{kName, 7, 1, 1}, {kQuotedName, 7, 2, 1}, {kString, 7, 3, 1}, {kHex, 7, 4, 1}, {kLabel, 7, 5, 1}},
            {{kRParen, 8, -1, 1}},
            {{kTo, 9, 7, 1}, {kSlash, 4, -1, 1}, {kAny, 2, -1, 0}},
            {{kName, 10, 9, 1}, {kQuotedName, 10, 10, 1}},
            {{kSemicolon, 11, -1, 1}},
        },
        11};
    return g;
}

struct SetRecord {
    int scope = 7;
    std::string name, value;
    int values = 0;
    int ier = 0;
};

bool set_action(int action, int i, int*, void* ctx) {
    SetRecord& s = *static_cast<SetRecord*>(ctx);
    std::string_view t = token(i);
    if (action == 1) {
        if (rec().lexi.kind[i - 1] == kQuotedName) t = t.substr(1, t.size() - 2);
        s.scope = 7;
        if (t.starts_with("LOCAL_")) {
            t.remove_prefix(6);
        } else if (t.starts_with("GLOBAL_")) {
            t.remove_prefix(7);
            s.scope = 6;
        }
        if (t.size() > 34) {
            string_failure(detail(), "GSANSC", "DBC2EL", 1);
            s.ier = 14;
            return false;
        }
        s.name = t;
    } else if (action == 2) {
        if (++s.values == 1) {
            if (t.size() > 14) {
                string_failure(detail(), "GSANSC", "DBK2AE", 1);
                s.ier = 14;
                return false;
            }
            s.value = t;
        }
    }
    return true;
}

SetRecord gscset;

}  // namespace

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;
using qdb::Varchar;

extern "C" {

int gsancp(char*, int* ier, size_t) {
    const int level = routine_trace("GSANCP");
    if (level >= 2) trace_line("GSANCP  -213- *** ANALYSE SYNTAXIQUE");
    *ier = 0;
    clear_pending();
    Copy c;
    int at = 0;
    const int r = walk(copy_grammar(), copy_action, &c, &at);
    if (c.ier != 0) {
        *ier = c.ier < 0 ? 0 : c.ier;
        return 1;
    }
    rec().lexi.err = r;
    if (r == 105) {
        const Gslexi& l = rec().lexi;
        std::string p(token(at));
        if (at >= 2) {
            const int n = std::min(80, l.len[at - 2] + l.len[at - 1]);
            p = std::string(subcommand().substr(std::size_t(l.pos[at - 2] - 1), std::size_t(n)));
        }
        report(service(), "GSANCP", 311, {p});
        return *ier = 3, 1;
    }
    if (r == 106) {
        report(service(), "GSANCP", 310);
        return *ier = 4, 1;
    }
    std::string pool = "$LOCAL";
    std::string_view name = c.ident;
    if (name.starts_with("GLOBAL_")) {
        pool = "$GLOBAL_TEMP";
        name.remove_prefix(7);
    } else if (name.starts_with("LOCAL_")) {
        name.remove_prefix(6);
    }
    std::string p27 = pool27(pool);
    const int ln = int(name.size()), lv = int(c.value.size());
    if (level >= 2) trace_line("GSANCP  -455- APPEL DBSVWR");
    if (level >= 3) trace_line(" CIDENT = " + std::string(name) + " CVALUE = " + c.value);
    dbsvwr(p27.data(), name.data(), &ln, c.value.data(), &lv, service(), 27, name.size(), c.value.size());
    if (service()->dbcod != 0) return *ier = 2, 1;
    return 0;
}

int gsansc(char*, int* ier, size_t) {
    *ier = 0;
    static const Grammar g{
        {
            {{kSet, 2, -1, 1}},
            {{kName, 3, 1, 1}, {kQuotedName, 3, 1, 1}},
            {{kLParen, 4, -1, 1}},
            {{kRParen, 6, -1, 1}, {-1, 5, 2, 1}},
            {{kRParen, 6, -1, 1}},
        },
        6};
    gscset = SetRecord{};
    int at = 0;
    const int r = walk(g, set_action, &gscset, &at);
    if (gscset.ier != 0) return *ier = gscset.ier, 1;
    if (r == 105) {
        report(service(), "GSANSC", 311, {token(at)});
        return *ier = 1, 1;
    }
    if (r == 106) {
        report(service(), "GSANSC", 310);
        return *ier = 1, 1;
    }
    return 0;
}

int gsanco(char* subcmd, int* ier, size_t subcmd_len) {
    *ier = 0;
    // The terminating ";" is not part of the walk.
    --rec().lexi.ntok;
    if (gsansc(subcmd, ier, subcmd_len)) return 1;
    const std::string pool = pool27(gscset.scope == 6 ? "$GLOBAL_DM_TEMP" : "$LOCAL_DM");
    // The pools keep no empty value: an empty option is one blank, which its readers trim.
    const std::string value = gscset.value.empty() ? " " : gscset.value;
    const int ln = int(gscset.name.size()), lv = int(value.size());
    int rc = 0;
    dbswwr(pool.data(), gscset.name.data(), &ln, value.data(), &lv, &rc, 27, gscset.name.size(), value.size());
    if (rc != 0) {
        Varchar n(34, gscset.name), v(14, gscset.value);
        report(service(), "GSANCO", 2999,
               {"PB DBSWWR", std::string_view(n.data(), n.size()), std::string_view(v.data(), v.size()), pool, i4(rc)});
        return *ier = 2, 1;
    }
    return 0;
}

}  // extern "C"
