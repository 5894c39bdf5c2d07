// Execution of the current command: its pools created, its sub-commands analysed, its procedure
// validated and run (or the function a RUN named), its temporary global pools promoted, its local
// pools dropped and its arrays freed.
#include <algorithm>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/queries.h"
#include "qdbfront/sql/sql.h"

namespace qdb::cmd {

namespace {

int pool_failure(std::string_view routine, int answer, std::string_view label, int* ier, int code) {
    report(service(), routine, 2070, {i4(answer), label, "CALLED BY " + std::string(routine)});
    *ier = code;
    return 1;
}

bool is_language(const char* proces) {
    const std::string_view p(proces, 18);
    return p == fixed("QLM", 18) || p == fixed("QLML", 18);
}

void step_trace(std::string_view routine, int level, std::string_view label, std::string_view what) {
    if (level > 1) trace_line(fixed(routine, 8) + "-" + std::string(label) + "- " + std::string(what));
}

// The road of one execution shared by both entries; `direct` runs a function with the caller's
// areas (DBXEYE) instead of the language's own (DBXEXE).
void execute(std::string_view routine, const char* cmdstr, std::size_t len, Dbca* diaglo, Dbca* dialoc,
             bool direct) {
    int level = 0;
    if (global_trace() > 0) {
        Dbca a, b;
        dbxdes(cmdstr, &a, &b, len);
    }
    std::memset(static_cast<void*>(diaglo), 0, sizeof(Dbca));
    std::memset(static_cast<void*>(dialoc), 0, sizeof(Dbca));
    const bool go = entry::prologue(routine, "EXECUTE_CURRENT_COMMAND", cmdstr, len, &level);
    Gscrev& r = rec().rev;
    r = Gscrev{};
    int ier = 0;
    auto step = [&](int (*fn)(int*), std::string_view name, std::string_view before, std::string_view after) {
        step_trace(routine, level, before, "APPEL " + std::string(name));
        const int f = fn(&ier);
        step_trace(routine, level, after, "RC(" + std::string(name) + ")=" + i11(ier));
        return f;
    };
    auto step_failure = [&]() {
        keep_first(dialoc, service());
        int e = 0;
        if (gspltd(&e)) keep_first(dialoc, service());
    };
    auto command_failure = [&]() {
        keep_first(dialoc, detail());
        int e = 0;
        if (gspltd(&e)) keep_first(dialoc, service());
    };
    if (!go) {
        keep_first(dialoc, detail());
    } else {
        const std::string name = entry::name19(cmdstr, len);
        if (level > 1) print_command_slots();
        const int s = find_command_slot(name);
        Gscurc& c = hr().gscurc;
        if (s < 0) {
            report(dialoc, routine, 982, {name});
        } else if (rec().slots[s].current != 1) {
            report(dialoc, routine, 985, {name});
        } else if (c.nbsub > 0) {
            c.isub = c.ipos = 1;
            if (step(gsordi, "GSORDI", "218", "221") || step(gsorda, "GSORDA", "224", "227") ||
                step(gspltc, "GSPLTC", "233", "236") || step(gsacmd, "GSACMD", "243", "246")) {
                step_failure();
            } else if (is_language(c.proces)) {
                if (step(gsvali, "GSVALI", "262", "265") || step(gspltr, "GSPLTR", "271", "274")) {
                    step_failure();
                } else if (step(gsproc, "GSPROC", "280", "283") || ier != 0) {
                    command_failure();
                } else {
                    int e = 0;
                    if (step(gspltd, "GSPLTD", "324", "327")) keep_first(dialoc, service());
                    (void)e;
                }
            } else if (step(gspltr, "GSPLTR", "296", "299")) {
                step_failure();
            } else {
                const std::string fonc(c.proces, 18);
                bool failed = false;
                if (direct) {
                    char letter = ' ';
                    dbgtyp(fonc.data(), &letter, dialoc, 18, 1);
                    if (dialoc->dbcod != 0) letter = 'M';
                    if (letter == 'M') {
                        int rc = 0;
                        dbgidf(fonc.data(), dialoc, 18);
                        dbexfc(fonc.data(), &rc, diaglo, dialoc, 18);
                    } else {
                        const std::string t = fixed("EXECUTE FUNCTION " + fonc, 80);
                        dberin(dialoc, t.data(), 80);
                        report(dialoc, "DBVXFC", 81, {std::string(1, letter), fonc});
                    }
                } else {
                    step_trace(routine, level, "305", "APPEL DBVXFC:");
                    dbvxfc(fonc.data(), summary(), detail(), 18);
                    step_trace(routine, level, "309", "RC(DBVXFC)=" + i11(detail()->dbcod));
                    failed = summary()->dbcod != 0 || detail()->dbcod != 0;
                }
                if (failed) {
                    command_failure();
                } else if (step(gspltd, "GSPLTD", "324", "327")) {
                    keep_first(dialoc, service());
                }
            }
        }
    }
    const int first = dialoc->dbcod;
    int number = first == 0 ? 0 : first >= 2000 ? 15 : 10, none = 0;
    if (direct) {
        const std::string op = fixed("EXECUTE_CURRENT_COMMAND", 80);
        dberin(diaglo, op.data(), 80);
    }
    const std::string r8 = fixed(routine, 8);
    char params[80];
    std::memset(params, ' ', sizeof params);
    dberd2(diaglo, r8.data(), &number, &none, params, 8, 80);
    gsclr1();
    const char* end_label = direct ? "-512- RC(" : "-517- RC(";
    if (level > 0) trace_line(r8 + end_label + std::string(routine) + ")=" + i11(diaglo->dbcod) + i11(first));
    entry::exit_line(routine, diaglo, dialoc);
}

}  // namespace

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;
using qdb::Varchar;

extern "C" {

int gspltc(int* ier) {
    *ier = 0;
    clear_pending();
    int rc = 0;
    for (const char* p : {"$LOCAL", "$LOCAL_DM", "$GLOBAL_TEMP", "$GLOBAL_DM_TEMP"}) {
        const std::string n = pool27(p);
        dbswcr(n.data(), &rc, 27);
        if (rc != 0 && rc != 761) return pool_failure("GSPLTC", rc, "DBSWCR (ENTRY OF DBSVCR)", ier, 1);
    }
    const std::string log = pool27("$EDBS_ERROR_LOG");
    dbswdr(log.data(), &rc, 27);
    if (rc != 0 && rc != 762) return pool_failure("GSPLTC", rc, "DBSWDR (ENTRY OF DBSVDR)", ier, 1);
    dbswcr(log.data(), &rc, 27);
    if (rc != 0 && rc != 761) return pool_failure("GSPLTC", rc, "DBSWCR (ENTRY OF DBSVCR)", ier, 1);
    dbsvoi(&rc);
    if (rc != 0) return pool_failure("GSPLTC", rc, "DBSVOI", ier, 1);
    return 0;
}

int gspltr(int* ier) {
    *ier = 0;
    clear_pending();
    for (auto [temp, type] : {std::pair{"$GLOBAL_TEMP", "GL__"}, std::pair{"$GLOBAL_DM_TEMP", "GLDM"}}) {
        const std::string t = pool27(temp);
        int rc = 0;
        dbswbk(t.data(), &rc, 27);
        if (rc != 0 && rc != 768) return pool_failure("GSPLTR", rc, "DBSWBK (ENTRY OF DBSVBK)", ier, rc);
        if (rc == 0) {
            char target[27];
            dbswgp(type, target, &rc, 4, sizeof target);
            if (rc != 0) return pool_failure("GSPLTR", rc, "DBSWGP (ENTRY OF DBSVGP)", ier, rc);
            std::vector<char> name(64), value(1024);
            for (;;) {
                int ln = 0, lv = 0;
                const int lm = 1024;
                dbswfe(t.data(), name.data(), &ln, value.data(), &lm, &lv, &rc, 27, name.size(), value.size());
                if (rc == 768 || rc == 774) break;
                if (rc != 0) return pool_failure("GSPLTR", rc, "DBSWFE (ENTRY OF DBSVFE)", ier, rc);
                dbswwr(target, name.data(), &ln, value.data(), &lv, &rc, 27, name.size(), value.size());
                if (rc != 0) return pool_failure("GSPLTR", rc, "DBSWWR (ENTRY OF DBSVWR)", ier, rc);
            }
        }
        dbswdr(t.data(), &rc, 27);
        if (rc != 0) return pool_failure("GSPLTR", rc, "DBSWDR (ENTRY OF DBSVDR)", ier, rc);
    }
    return 0;
}

int gspltd(int* ier) {
    *ier = 0;
    clear_pending();
    const int level = routine_trace("GSPLTD");
    static constexpr std::pair<const char*, std::pair<const char*, const char*>> kDrops[] = {
        {"$LOCAL", {"130", "133"}}, {"$LOCAL_DM", {"142", "145"}}};
    for (const auto& [p, labels] : kDrops) {
        const std::string n = pool27(p);
        int rc = 0;
        step_trace("GSPLTD", level, labels.first, "APPEL DBSWDR:" + n);
        dbswdr(n.data(), &rc, 27);
        step_trace("GSPLTD", level, labels.second, "RCDBSWDR)=" + i11(rc));
        if (rc != 0 && rc != 762) return pool_failure("GSPLTD", rc, "DBSWDR (ENTRY OF DBSVDR)", ier, rc);
    }
    return 0;
}


int gsproc(int* ier) {
    *ier = 0;
    clear_pending();
    const bool traced = global_trace() > 0;
    if (traced) banner("ENTREE GSPROC");
    // How each procedure tells failure: by its result, by IER, or by either.
    enum How { Result, Ier, Either };
    struct P {
        const char* name;
        int (*fn)(int*);
        How how;
    };
    static constexpr P kProcs[] = {
        {"SELECT2 ", gspse2, Result}, {"SELECT3 ", gspse3, Result}, {"DELETE  ", gspdel, Either},
        {"INSERT  ", gspins, Ier},    {"UPDATE  ", gspupd, Ier},    {"API/SQL ", gspexi, Result},
        {"IMPORTLF", gsplfi, Result}, {"EXPORTLF", gsplfe, Result}, {"DELETELF", gsplfd, Result},
    };
    const std::string_view proc(rec().apio.proc, 8);
    bool failed = false;
    if (proc != "        ") {
        const P* p = std::find_if(std::begin(kProcs), std::end(kProcs), [&](const P& k) { return proc == k.name; });
        if (p == std::end(kProcs)) {
            report(detail(), "GSPROC", 2090, {proc});
            failed = true;
        } else {
            int e = 0;
            const int r = p->fn(&e);
            failed = p->how == Result ? r != 0 : p->how == Ier ? e != 0 : (r != 0 || e != 0);
        }
    }
    *ier = detail()->dbcod;
    if (traced) banner((failed ? "SORTIE * GSPROC " : "SORTIE GSPROC ") + i11(*ier));
    return failed ? 1 : 0;
}

int gspexi(int* ier) {
    std::memset(hr().gstrav, ' ', kWorkLen);
    *ier = 0;
    clear_pending();
    rec().apio.cur = 1;
    char* text = hr().gstrav;
    char objet[66], vue[66], flag = 'N';
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    gsordr(text, objet, vue, &a, &b, &c, &d, &flag, &e, kSubLen, sizeof objet, sizeof vue, 1);
    if (e != 0) {
        report(service(), "GSPEXI", 2070, {i4(e), "GSORDR", "CALLED BY GSPEXI"});
        *ier = 1;
        copy_area(detail(), service());
        return 1;
    }
    Varchar mode(64, "$FORCE_EXEC_MODE"), value(1024);
    int f = 0, pe = 0;
    const bool internal = !dbparg(mode.data(), value.data(), &f, &pe, mode.size(), value.size()) &&
                          value.text().starts_with("DBEXC");
    const std::string stmt(vc_view(text));
    if (internal) dbexc(stmt.data(), statement(), service(), stmt.size());
    else dbexec(stmt.data(), statement(), service(), stmt.size());
    if (statement()->dbcod == 0) return 0;
    copy_area(detail(), service());
    return 1;
}

int gsclr1() {
    int e = 0;
    gscdai(&e);
    lists().ilis = TripleList{};
    lists().ixf1 = RefList{};
    Records& r = rec();
    r.comm.substr.clear();
    r.comm.substr_held = false;
    r.comm.structure.clear();
    r.comm.structure_held = false;
    gsordi(&e);
    return 0;
}

int dbvxfc(const char* fonc, qdb::Dbca* a, qdb::Dbca* b, size_t fonc_len) {
    const std::string f = fixed({fonc, fonc_len}, 18);
    const int level = routine_trace("DBVXFC");
    if (level > 0) trace_line("DBVXFC  -113- FONCTION =" + f);
    char letter = ' ';
    if (level > 0) trace_line("DBVXFC  -121- APPEL DBGTYP");
    dbgtyp(f.data(), &letter, b, 18, 1);
    if (level > 0) trace_line("DBVXFC  -124- RC(DBGTYP)=" + i11(b->dbcod));
    if (b->dbcod != 0) letter = 'M';
    if (level > 2) trace_line("DBVXFC  -126- TYPE FONCTION =" + std::string(1, letter));
    if (letter == 'M') {
        if (level > 0) trace_line("DBVXFC  -164- APPEL DBGIDF");
        dbgidf(f.data(), b, 18);
        if (level > 0) trace_line("DBVXFC  -166- FONC=" + f);
        int rc = 0;
        if (level > 0) trace_line("DBVXFC  -185- APPEL DBEXFC :");
        dbexfc(f.data(), &rc, a, b, 18);
        if (level > 0)
            trace_line("DBVXFC  -RC(DBEXFC)=" + i11(rc) + i11(a->dbcod) + i11(b->dbcod));
    } else {
        const std::string t = fixed("EXECUTE FUNCTION " + f, 80);
        dberin(b, t.data(), 80);
        report(b, "DBVXFC", 81, {std::string(1, letter), f});
    }
    if (level > 0) trace_line("DBVXFC  -196- SORTIE DBVXFC =");
    return 0;
}

int dbxexe(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len) {
    execute("DBXEXE", cmdstr, cmdstr_len, diaglo, dialoc, false);
    return 0;
}

int dbxeye(const char* cmdstr, qdb::Dbca* diaglo, qdb::Dbca* dialoc, size_t cmdstr_len) {
    execute("DBXEYE", cmdstr, cmdstr_len, diaglo, dialoc, true);
    return 0;
}

}  // extern "C"
