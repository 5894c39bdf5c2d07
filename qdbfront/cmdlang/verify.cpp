// Names a command gives checked against the loaded component structure: the object of a table or
// view, the view of the command's object, the long-field relation and the table of all components;
// and the resolution of the tables a SELECT2 command names.
#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/cmdlang/structure.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace qdb::cmd {

namespace {

std::string f(std::string_view s, std::size_t n) { return fixed(s, n); }

// The value of a row's attribute, blank padded to n.
bool value(const char* att, int rank, std::size_t n, std::string* out, int* e) {
    // Code 10 from gsfval still counts as an answer, and out then holds what was left in the
    // blank-filled area. out is overwritten on a failure too.
    std::string v(n, ' ');
    const int failed = gsfval(att, v.data(), &rank, e, std::strlen(att), n);
    *out = v;
    return !failed || *e == 10;
}

bool find(const char* att, std::string_view val, int* rank, int* e) {
    // After a false result the callers look at e: 2 is taken as no matching row, another code as a
    // failed access.
    return !gsfira(att, val.data(), rank, e, std::strlen(att), val.size());
}

bool find2(const char* a1, std::string_view v1, const char* a2, std::string_view v2, int* rank, int* e) {
    return !gsfr2a(a1, v1.data(), a2, v2.data(), rank, e, std::strlen(a1), v1.size(), std::strlen(a2), v2.size());
}

}  // namespace

// The SELECT2 resolution of each order's table or view to its component object.
bool resolve_select_orders(int* ier) {
    int e = 0;
    gslisi(&e);
    rec().apio.cur = 1;
    for (int k = 1;; ++k) {
        // Each text area has two bytes for the length in front: 66 holds a name of up to 64
        // characters.
        char text[8194], objet[66], vue[66], flag = ' ';
        int a = 0, b = 0, c = 0, d = 0;
        gsordr(text, objet, vue, &a, &b, &c, &d, &flag, &e, sizeof text, sizeof objet, sizeof vue, 1);
        // Code 100 ends the loop only after at least one order was read. With two orders, passes 1
        // and 2 do the work and pass 3 returns true; a 100 on the first pass is reported as an
        // error with ier 5.
        if (e == 100 && k > 1) return true;
        if (e != 0) {
            report(service(), "GSVAAS", 2070, {i4(e), "GSORDR", "CALLED BY GSVAAS"});
            *ier = 5;
            return false;
        }
        char* type = lists().ilis.cxnmid;
        if (gstrid(vue, type, &e, sizeof vue, 8)) return false;
        int status = 0;
        // The structure for this order's type must be loaded before gsvuob, which looks the view
        // up in the loaded rows. Each order goes through the load again, as its type may differ.
        if (gstruc(type, &rec().rev.stst, &status, 8)) return false;
        if (status != 0) return *ier = status, false;
        if (gsvinf(type, vue, &e, 8, sizeof vue)) return false;
        char obj[29], sid[8];
        if (gsvuob(vue, obj, sid, &e, sizeof vue, sizeof obj, 8)) return false;
        const std::string name = "$VS_" + std::string(vc_view(obj));
        Varchar n(64, name), v(1024);
        int flagp = 0, pe = 0;
        // A parameter that already exists is kept, so the first order that names an object
        // decides. For an object T1 seen through view V1, $VS_T1 receives V1; a later order on T1
        // through V2 changes nothing.
        if (!dbparh(n.data(), v.data(), &flagp, &pe, n.size(), v.size())) continue;
        if (pe != 1) {
            report(service(), "GSVAAS", 2070, {i4(pe), "DBPARH", "CALLED BY GSVAAS"});
            *ier = 5;
            return false;
        }
        const std::string pool = pool27("$LOCAL");
        const std::string_view view = vc_view(vue);
        const int ln = int(name.size()), lv = int(view.size());
        int rc = 0;
        dbswwr(pool.data(), name.data(), &ln, view.data(), &lv, &rc, 27, name.size(), view.size());
        if (rc != 0) {
            report(service(), "GSVAAS", 2080, {"ASSIGN"});
            *ier = 4;
            return false;
        }
    }
}

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::Varchar;

extern "C" {

int gsvuob(const char* vuenom, char* objnom, char* objsid, int* ier, size_t vuenom_len, size_t objnom_len,
           size_t objsid_len) {
    const int level = routine_trace("GSVUOB");
    *ier = 0;
    std::memset(objsid, ' ', objsid_len);
    // Every failure shows the command context it was met in.
    auto failed = [&]() {
        if (level > 2) {
            trace_line("GSVUOB  -371- DUMP STRUCTURE OBJET COMPLEXE");
            const int all = 0;
            gsprco(&all);
        }
        return 1;
    };
    // The length is checked before a character is read: a negative one, one beyond the caller's
    // area or one above 27 ends with ier 4.
    const int len = qdb::vc_prefix(vuenom);
    if (len < 0 || len > qdb::vc_capacity(vuenom_len) || len > 27) {
        string_failure(service(), "GSVUOB", "DBC2FV", 1);
        *ier = 4;
        return failed();
    }
    const std::string name = f({vuenom + 2, std::size_t(len)}, 27);
    int rank = 0, e = 0;
    auto accessor = [&]() {
        report(service(), "GSVUOB", 2070, {i6(e), "GSFIRA, GSFR2A OR GSFVAL", "CALLED BY GSVUOB"});
        *ier = 1;
        return failed();
    };
    if (level > 2) trace_line("GSVUOB  -187- APPEL GSFIRA");
    if (!find("$NOMTAB", name, &rank, &e)) {
        if (e != 2) return accessor();
        report(service(), "GSVUOB", 910, {name});
        *ier = 2;
        return failed();
    }
    std::string role, obj = name;
    if (!value("$COR_NAME", rank, 18, &role, &e)) return accessor();
    // A row that is itself the component gives its own name. For another role $PARM names the
    // object, and the second look-up moves rank to the component's row, so that the $COMPID read
    // below is the component's and not the view's. Both sides are padded to 18 for the comparison.
    if (role != f("CO_COMPONENT", 18)) {
        std::string parm;
        if (!value("$PARM", rank, 256, &parm, &e)) return accessor();
        obj = f(host::rtrim(parm), 27);
        if (!find2("$NOMTAB", obj, "$COR_NAME", f("CO_COMPONENT", 18), &rank, &e)) {
            if (e != 2) return accessor();
            report(service(), "GSVUOB", 919, {name, obj});
            *ier = 2;
            return failed();
        }
    }
    std::string sid;
    if (!value("$COMPID", rank, 8, &sid, &e)) return accessor();
    std::memcpy(objsid, sid.data(), std::min<size_t>(8, objsid_len));
    vc_put(objnom, objnom_len, host::rtrim(obj));
    return 0;
}

// The return is 0 on every path; the outcome is in ier alone. A descriptor marked LNGFIELD is
// accepted without a look-up.
int gsveri(const char* prefix, int* ier, size_t prefix_len) {
    *ier = 0;
    const Gscomm& c = rec().comm;
    if (std::string_view(c.cdescr + 67, 8) == "LNGFIELD") return 0;
    const std::string_view compid(c.cdescr + 59, 8), type(c.cdescr + 8, 8);
    int r1 = 0, e = 0;
    auto soft = [&](const char* what) {
        report(service(), "GSVERI", 2999, {what});
        *ier = 14;
        return 0;
    };
    if (!find("$COMPID", compid, &r1, &e)) {
        if (e != 2) return soft("PB SOFT GSFIRA");
        char hex[19];
        dbchhx(type.data(), hex, 8, 19);
        report(service(), "GSVERI", 915, {compid, type, std::string_view(hex, 19)});
        *ier = 915;
        return 0;
    }
    // Every component is verified: the texts are made in storage kept from one call to the next.
    char table[27];
    std::memset(table, ' ', sizeof table);
    if (gsfval("$NOMTAB", table, &r1, &e, 7, sizeof table) && e != 10) return soft("PB SOFT GSFVAL");
    static std::string param;
    param.assign(host::rtrim({prefix, prefix_len})).append(host::rtrim({table, sizeof table}));
    // The value area is blank again where the last look-up wrote its value, as when it was made.
    static Varchar n(64), v(1024);
    // It starts at the whole size, so the first call blanks the entire area. Later calls blank
    // only the length prefix and the last text: after a value of 10 characters, 12 bytes. This
    // holds as long as dbparg writes nothing beyond the length it sets.
    static std::size_t v_written = v.size();
    std::memset(n.data(), ' ', n.size());
    std::memset(v.data(), ' ', v_written);
    n.assign(param);
    // Blanking has also overwritten the length prefix, so it must be set again before the area is
    // used.
    v.set_length(0);
    int flag = 0, pe = 0;
    const int missing = dbparg(n.data(), v.data(), &flag, &pe, n.size(), v.size());
    v_written = std::min<std::size_t>(v.size(), 2 + std::size_t(std::max(v.length(), 0)));
    if (missing) {
        if (pe != 1) return soft("PB SOFT DBPARG");
        report(service(), "GSVERI", 715, {param});
        *ier = 6;
        return 0;
    }
    char view_text[27];
    qdb::put_fixed(view_text, sizeof view_text, v.text().substr(0, std::min<std::size_t>(27, v.text().size())));
    const std::string_view view(view_text, sizeof view_text);
    int r2 = 0;
    // A view found in the loaded structure needs no further check. Otherwise gsvinf is asked: 1 is
    // reported as an unknown view, 2 or more hands on the code in the service area, and 0 lets the
    // view through.
    if (!find("$NOMTAB", view, &r2, &e)) {
        Varchar vv(27, host::rtrim(view));
        int ie = 0;
        gsvinf(type.data(), vv.data(), &ie, 8, vv.size());
        if (ie == 1) {
            report(service(), "GSVERI", 910, {view});
            *ier = 6;
            return 0;
        }
        if (ie >= 2) {
            *ier = service()->dbcod;
            return 0;
        }
    }
    // The name goes into the component's row r1; r2 only showed that the view exists.
    if (gswval("$VIEWNOM", view.data(), &r1, &e, 8, view.size()) && e != 10) return soft("PB SOFT GSWVAL");
    return 0;
}

int gsvtrl(char* objnom, char* alltab, char* objsid, int* ier, size_t objnom_len, size_t alltab_len,
           size_t objsid_len) {
    *ier = 0;
    clear_pending();
    std::memset(objnom, ' ', objnom_len);
    std::memset(alltab, ' ', alltab_len);
    std::memset(objsid, ' ', objsid_len);
    int r1 = 0, e = 0;
    auto accessor = [&]() {
        report(service(), "GSVTRL", 2070, {i6(e), "GSFIRA, GSFVAL OR GSFR2A", "CALLED BY GSVTRL"});
        *ier = 1;
        return 1;
    };
    if (!find("$COR_NAME", f("LF_RELATION", 18), &r1, &e)) {
        if (e != 2) return accessor();
        // A structure without a long-field relation gives ier 2 with return 0, so a caller has to
        // test ier as well; the failures below return 1.
        return *ier = 2, 0;
    }
    std::string t, p;
    if (!value("$NOMTAB", r1, 27, &t, &e) || !value("$PARM", r1, 256, &p, &e)) return accessor();
    int r2 = 0;
    // The two rows are joined by $PARM: the wanted view is the one with the same $PARM as the
    // relation and the role VCO_ALL_COMPONENTS.
    if (!find2("$PARM", p, "$COR_NAME", f("VCO_ALL_COMPONENTS", 18), &r2, &e)) {
        if (e != 2) return accessor();
        report(service(), "GSVTRL", 919, {t, host::rtrim(p)});
        return *ier = 1, 1;
    }
    std::string all;
    if (!value("$NOMTAB", r2, 27, &all, &e)) return accessor();
    host::CharOut(alltab, alltab_len).assign(host::rtrim(all));
    Varchar v(27, host::rtrim(all));
    char obj[29];
    // alltab is already filled here, so a failure of gsvuob leaves it set while objnom and objsid
    // are blank.
    if (gsvuob(v.data(), obj, objsid, &e, v.size(), sizeof obj, objsid_len)) return *ier = 1, 1;
    host::CharOut(objnom, objnom_len).assign(vc_view(obj));
    return 0;
}

int gsvcoa(const char* name, char* result, int* ier, size_t name_len, size_t result_len) {
    *ier = 0;
    std::memset(result, ' ', result_len);
    std::string w = f({name, name_len}, 27);
    const std::string all = f("VCO_ALL_COMPONENTS", 18), one = f("VCO_COMPONENT", 18);
    int rank = 0, e = 0;
    auto soft = [&](const char* what) {
        report(service(), "GSVCOA", 2999, {what});
        *ier = 14;
        return 0;
    };
    if (find2("$NOMTAB", w, "$COR_NAME", all, &rank, &e)) {
        host::CharOut(result, result_len).assign(host::rtrim(w));
        return 0;
    }
    if (e != 2) return soft("PB SOFT GSFR2A");
    // The first pass takes w as the object behind a VCO_ALL_COMPONENTS view. If none matches and w
    // is a VCO_COMPONENT view, its $PARM replaces w for one more pass: for V1 with $PARM T1, the
    // second pass looks for the view whose $PARM is T1.
    for (int step = 0; step < 2; ++step) {
        if (find2("$PARM", w, "$COR_NAME", all, &rank, &e)) {
            std::string t;
            if (!value("$NOMTAB", rank, 27, &t, &e)) return soft("PB SOFT GSFVAL");
            host::CharOut(result, result_len).assign(host::rtrim(t));
            return 0;
        }
        if (e != 2) return soft("PB SOFT GSFR2A");
        if (step == 1 || !find2("$NOMTAB", w, "$COR_NAME", one, &rank, &e)) break;
        std::string parm;
        if (!value("$PARM", rank, 256, &parm, &e)) return soft("PB SOFT GSFVAL");
        w = f(host::rtrim(parm), 27);
    }
    // The message gives the caller's name, since w may have been replaced by then.
    report(service(), "GSVCOA", 916, {std::string_view(rec().comm.cdescr + 8, 8), host::rtrim({name, name_len})});
    *ier = 6;
    return 0;
}

}  // extern "C"
