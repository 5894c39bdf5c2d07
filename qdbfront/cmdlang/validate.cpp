// Validation of a command: the effective value of each option of its procedure from the pools,
// checked against the option table into the options of the command, then the parameters that the
// procedure needs.
#include <algorithm>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/options.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace qdb::cmd {

namespace {

// Reads NAME from one pool into value; the pool's answer.
int read_pool(std::string_view pool, std::string_view name, std::string* value) {
    // The fixed lengths 27 and 64 go with the padded pool and name, while ln carries the
    // significant length of the name. value is changed only when the answer is 0.
    const std::string p = pool27(pool), n = fixed(name, 64);
    std::vector<char> buf(1024);
    const int ln = int(name.size()), lm = 1024;
    int lr = 0, rc = 0;
    dbswre(p.data(), n.data(), &ln, buf.data(), &lm, &lr, &rc, 27, 64, buf.size());
    if (rc == 0) value->assign(buf.data(), std::size_t(std::clamp(lr, 0, 1024)));
    return rc;
}

// Adds an option to the context; false when it is full.
bool add_option(std::string_view opt36, std::string_view val14) {
    Gsccxt& c = rec().cxt;
    // A fifteenth option is counted but not stored: gsvaco ignores the false returned here and
    // learns of the overflow from nopt above 14 at its end. After an overflow nopt no longer tells
    // how many entries are filled.
    if (c.nopt >= 14) {
        ++c.nopt;
        return false;
    }
    put_fixed(c.name[c.nopt], 36, opt36);
    put_fixed(c.value[c.nopt], 14, val14);
    ++c.nopt;
    return true;
}

// A required option of the context; false after error 2020.
bool need_option(std::string_view opt, std::string* value, int* ier) {
    char v[14];
    int e = 0;
    const std::string o = fixed(opt, 36);
    if (gsarco(o.data(), v, &e, 36, 14)) {
        report(service(), "GSVAAS", 2020, {opt});
        *ier = 3;
        return false;
    }
    *value = std::string(host::rtrim({v, 14}));
    return true;
}

bool has_option(std::string_view opt) {
    int slot = 0, e = 0;
    const std::string o = fixed(opt, 36);
    orspar(o.data(), &slot, &e, 36);
    return e == 0;
}

// A required parameter of pool $LOCAL; false after error 715.
bool need_parameter(std::string_view name, int* ier) {
    Varchar n(64, name), v(1024);
    int flag = 0, e = 0;
    if (dbparh(n.data(), v.data(), &flag, &e, n.size(), v.size())) {
        report(service(), "GSVAAS", 715, {name});
        *ier = 2;
        return false;
    }
    return true;
}

// A stream parameter is asked for only when its option already stands in the context, so gsvaco
// must have run before.
bool lists(int* ier) {
    if (has_option("GENERATE_LIST") && !need_parameter("$GENERATE_LIST_STREAM", ier)) return false;
    if (has_option("SUBTRACT_LIST") && !need_parameter("$SUBTRACT_LIST_STREAM", ier)) return false;
    return true;
}

bool extraction(int* ier) {
    std::string ext, v;
    if (!need_option("EXTRACT_COMPONENTS", &ext, ier)) return false;
    // YES needs the output stream, its cursor and the identification; SIMULATE needs the
    // identification alone; another value needs nothing more.
    if (ext == "YES" && (!need_parameter("$CUROUTSTREAM", ier) || !need_option("CUROUTSTREAM_CURSOR", &v, ier)))
        return false;
    if ((ext == "YES" || ext == "SIMULATE") && !need_option("IDENTIFICATION", &v, ier)) return false;
    return true;
}

}  // namespace

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;
using qdb::Varchar;

extern "C" {

int gscxtz() {
    Gsccxt& c = rec().cxt;
    c.nopt = 0;
    std::memset(c.name, ' ', sizeof c.name);
    std::memset(c.value, ' ', sizeof c.value);
    return 0;
}

// The first pool that holds the name decides, in the order $LOCAL_DM, $GLOBAL_DM_TEMP, the pool
// dbswgp names for GLDM, $DEFAULT_DM. ier is 0 when found, 1 when no pool has it, 2 for an
// unusable or empty name, 3 for a value longer than the caller's area and 5 for another pool
// answer.
int gspdmr(const char* name, char* value, int* ier, size_t name_len, size_t value_len) {
    qdb::vc_set_prefix(value, 0);
    int l = 0;
    if (dbc2rl(name, &l, name_len) || l <= 0) return *ier = 2, 1;
    const std::string_view n(name + 2, std::size_t(l));
    std::string v;
    // Trailing blanks go before the capacity test, so "YES" followed by 20 blanks fits an area of
    // 14. An all-blank value counts as found, with length zero.
    auto found = [&]() {
        while (!v.empty() && v.back() == ' ') v.pop_back();
        if (int(v.size()) > qdb::vc_capacity(value_len)) return *ier = 3, 1;
        vc_put(value, value_len, v);
        return *ier = 0, 0;
    };
    for (const char* pool : {"$LOCAL_DM", "$GLOBAL_DM_TEMP"}) {
        const int rc = read_pool(pool, n, &v);
        if (rc == 0) return found();
        // Only these codes pass the search on to the next pool. Going on after another answer
        // could return a later pool's value although an earlier pool has its own.
        if (rc != 768 && rc != 769 && rc != 762) return *ier = 5, 1;
    }
    char g[27];
    int rc = 0;
    dbswgp("GLDM", g, &rc, 4, sizeof g);
    if (rc == 0) {
        rc = read_pool({g, 27}, n, &v);
        if (rc == 0) return found();
        if (rc != 768 && rc != 769) return *ier = 5, 1;
    } else if (rc != 765) {
        return *ier = 5, 1;
    }
    rc = read_pool("$DEFAULT_DM", n, &v);
    if (rc == 0) return found();
    if (rc == 768 || rc == 769 || rc == 762) return *ier = 1, 1;
    return *ier = 5, 1;
}

// The return is 0 on every path, so a caller must test ier: 11 when no pool has the option, 12 for
// another failure. proc serves only the message; the value found does not depend on it.
int gspacr(const char* proc, const char* opt, char* val, int* ier, size_t proc_len, size_t opt_len, size_t val_len) {
    const std::string_view o = host::rtrim({opt, std::min<std::size_t>(opt_len, 36)});
    Varchar n(36, o), v(14);
    int e = 0;
    gspdmr(n.data(), v.data(), &e, n.size(), v.size());
    host::CharOut out(val, val_len);
    if (e == 0) {
        out.assign(v.text());
        return *ier = 0, 0;
    }
    if (e == 1) {
        report(service(), "GSPACR", 240, {o, host::rtrim({proc, proc_len})});
        return *ier = 11, 0;
    }
    report(service(), "GSPACR", 2999,
           {"PB GSPDMR", std::string_view(n.data(), n.size()), std::string_view(v.data(), v.size()), i6(e)});
    return *ier = 12, 0;
}

int gsvaco(const char* proc, int* ier, size_t proc_len) {
    *ier = 0;
    gscxtz();
    const std::string p = fixed({proc, proc_len}, 8);
    const OptionTable& t = option_table();
    // A result of 1 ends the validation with ier set. A list option without a value (11) and an
    // option that gsvlic answers with 21 are passed over and stay out of the context; 25 is a
    // failure; after another gsvlic code the option is stored.
    auto check = [&](const std::string& opt, bool list) {
        char v[14];
        int e = 0;
        // The option is passed with length 36, so the names in the table must be held at their
        // full padded length.
        gspacr(p.data(), opt.data(), v, &e, 8, 36, 14);
        if (list && e == 11) return 0;
        if (e != 0) return *ier = e, 1;
        gsvlic(p.data(), opt.data(), v, &e, 8, 36, 14);
        if (e == 25) return *ier = 25, 1;
        if (e == 21) return 0;
        add_option(opt, {v, 14});
        return 0;
    };
    for (const auto& [ap, ao] : t.applicable)
        if (ap == p && check(ao, false)) return 1;
    for (const std::string& l : t.lists)
        if (check(l, true)) return 1;
    if (rec().cxt.nopt > 14) {
        report(service(), "GSVACO", 2999);
        return *ier = 8, 1;
    }
    return 0;
}

int gsvaas(const char* proc, int* ier, size_t proc_len) {
    const bool traced = global_trace() > 0;
    if (traced) {
        trace_line("");
        banner("ENTREE GSVAAS");
    }
    *ier = 0;
    clear_pending();
    const std::string p(host::rtrim({proc, proc_len}));
    bool ok = true;
    std::string v;
    // In each chain the first check that fails ends it, so ier and the report are those of that
    // check.
    if (p == "SELECT2") {
        ok = extraction(ier) && resolve_select_orders(ier) && lists(ier);
    } else if (p == "SELECT3") {
        ok = need_option("FORCE_LIST", &v, ier) && need_parameter("$FORCE_LIST_STREAM", ier) && extraction(ier) &&
             lists(ier);
    } else if (p == "INSERT" || p == "UPDATE") {
        ok = need_parameter("$CURINSTREAM", ier) && lists(ier);
    } else if (p == "DELETE") {
        ok = need_option("FORCE_LIST", &v, ier) && need_parameter("$FORCE_LIST_STREAM", ier) && lists(ier);
    } else if (p == "IMPORTLF") {
        ok = need_parameter("$SOURCE_ACCESS_METHOD", ier) && need_parameter("$SOURCE_ACCESS_METHOD_DATA", ier) &&
             need_parameter("$TARGET_ACCESS_METHOD", ier) && need_parameter("$TARGET_ACCESS_METHOD_DATA", ier);
    } else if (p == "EXPORTLF") {
        ok = need_parameter("$SOURCE_ACCESS_METHOD", ier) && need_parameter("$SOURCE_ACCESS_METHOD_DATA", ier);
    } else if (p == "DELETELF") {
        ok = need_parameter("$CURRENT_ACCESS_METHOD", ier) && need_parameter("$CURRENT_ACCESS_METHOD_DATA", ier);
    } else if (!p.empty() && p != "TRANSLA1" && p != "TRANSLA2" && p != "API/SQL") {
        report(service(), "GSVAAS", 2090, {p});
        *ier = 1;
        ok = false;
    }
    if (traced) banner(ok ? "SORTIE GSVAAS" : "SORTIE * GSVAAS");
    return ok ? 0 : 1;
}

int gsvali(int* ier) {
    const bool traced = global_trace() > 0;
    if (traced) {
        trace_line("");
        banner("ENTREE GSVALI");
    }
    *ier = 0;
    clear_pending();
    rec().apio.cur = 1;
    const std::string p(rec().apio.proc, 8);
    bool ok = true;
    // gsvaco fills the context that gsvaas then searches, so their order is fixed. A blank
    // procedure skips both and is accepted below through the empty entry of the list.
    if (host::rtrim(p) != "") ok = !gsvaco(p.data(), ier, 8) && !gsvaas(p.data(), ier, 8);
    if (ok) {
        const std::string_view n = host::rtrim(p);
        // A procedure name must stand both here and in the chain of gsvaas to be accepted.
        static constexpr const char* kKnown[] = {"SELECT2", "SELECT3", "INSERT",   "DELETE",   "UPDATE",  "TRANSLA1",
                                                 "TRANSLA2", "API/SQL", "IMPORTLF", "EXPORTLF", "DELETELF", ""};
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return n == k; }) ==
            std::end(kKnown)) {
            report(service(), "GSVALI", 2090, {p});
            *ier = 1;
            ok = false;
        } else if (n == "SELECT2" || n == "SELECT3") {
            // The list look-ups may leave their 240 pending.
            clear_pending();
            *ier = 0;
        }
    }
    if (traced) banner(ok ? "SORTIE GSVALI" : "SORTIE * GSVALI");
    return ok ? 0 : 1;
}

}  // extern "C"
