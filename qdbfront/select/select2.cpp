// SELECT2: the instances of the component types the command names, selected by traversing the
// relations of the stored structure and written into the command's output streams.
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/select.h"
#include "qdbfront/select/traversal.h"

namespace {
// Bound by module and routine name. The three trailing size_t parameters are the lengths of the
// three character arguments, which the host convention puts last.
const host::Bound<int(const char*, const char*, char*, qdb::Dbca*, size_t, size_t, size_t)> dbxstr{"HM070", "DBXSTR"};
}

using namespace qdb::sel;

extern "C" {

int gspse2(int* irc) {
    const bool traced = global_trace() > 0;
    if (traced) {
        trace_line("");
        banner("ENTREE GSPSE2");
    }
    const int level = routine_trace("GSPSE2");
    *irc = 0;
    clear_pending();
    // fist tells the state of both output streams: opening adds 2 for the generate list and 8 for
    // the output stream, closing takes off 1 and 4. With both opened it goes from 10 to 5, so a
    // closed stream still differs from one that was not opened.
    Gscrev& rev = rec().rev;
    rev.dbst = 1;
    rev.stst = rev.fist = rev.next = 0;
    int failed = 0, status = 0;
    int all = 0, lf_relations = 0, long_fields = 0, extract = 0, deny = 0, global = 0, subtract = 0;
    bool gen_open = false, out_open = false;
    int gen_close = 0, out_close = 0;

    // A failed step answers irc 2, and its message is copied from the service area to detail(),
    // where the caller looks for it.
    auto step_failure = [&]() {
        copy_area(detail(), service());
        *irc = 2;
        failed = 1;
    };
    // Common way out. Streams that were not opened are left alone, so it also serves errors found
    // before the opens. A failing close turns a good run into irc 2; after an earlier failure the
    // first irc and message stay.
    auto close_streams = [&]() {
        if (gen_open) {
            gsstrc("$GENERATE_LIST_STREAM", &gen_close, 21);
            if (gen_close == 0) rev.fist -= 1;
        }
        if (out_open) {
            gsstrc("$CUROUTSTREAM", &out_close, 13);
            if (out_close == 0) rev.fist -= 4;
        }
        if ((gen_close > 0 || out_close > 0) && !failed) step_failure();
        if (traced) banner(failed ? "SORTIE * GSPSE2" : "SORTIE GSPSE2");
        return failed;
    };
    auto reported = [&](int number, std::initializer_list<std::string_view> params) {
        report(detail(), "GSPSE2", number, params);
        *irc = 4;
        failed = 1;
        return close_streams();
    };

    struct Flag {
        const char* option;
        const char* value;
        std::size_t compared;
        int* flag;
    };
    // Only the first compared characters decide: ALLX would set all, while YE or an empty value
    // gives 0.
    const Flag flags[] = {
        {"PROCESS_COMPONENTS", "ALL", 3, &all},     {"PROCESS_LF_RELATIONS", "YES", 3, &lf_relations},
        {"PROCESS_LONG_FIELDS", "YES", 3, &long_fields}, {"EXTRACT_COMPONENTS", "YES", 3, &extract},
        {"DENY_BLANK_CONSTRAINT_IF_NOT_EXIST", "YES", 3, &deny},
    };
    // Each call announced with its step number.
    auto announce = [&](const char* label, const char* routine) {
        step("GSPSE2", level, label, std::string("APPEL ") + routine);
    };
    std::string value;
    for (const Flag& f : flags) {
        announce("001", "GSARCO");
        if (!option(f.option, &value)) return reported(2020, {fixed(f.option, 80)});
        *f.flag = value.compare(0, f.compared, f.value) == 0 ? 1 : 0;
        // SIMULATE counts as extraction too, so IDENTIFICATION is then required and the builders
        // get extract 1.
        if (f.flag == &extract && value.starts_with("SIMULATE")) extract = 1;
        step("GSPSE2", level, "001", std::string(f.option) + " " + value);
    }
    if (extract) {
        announce("001", "GSARCO");
        if (!option("IDENTIFICATION", &value)) return reported(2020, {fixed("IDENTIFICATION", 80)});
        global = value.starts_with("GLOBAL") ? 1 : 0;
    }
    // Checked before either stream is opened, so the direct return leaves nothing to close.
    if (!extract && long_fields) {
        step("GSPSE2", level, "007", "ERREUR ");
        report(detail(), "GSPSE2", 220, {"NO", "EXTRACT_COMPONENTS", "PROCESS_LONG_FIELD (YES)"});
        *irc = 1;
        if (traced) banner("SORTIE * GSPSE2");
        return 1;
    }
    // Long fields need their relation: its order then stays in the array and ORPLYE runs, even
    // with PROCESS_LF_RELATIONS set to NO.
    if (long_fields) lf_relations = 1;

    int code = 0;
    announce("008", "GSSTRO");
    if (gsstro("$GENERATE_LIST_STREAM", &code, 21)) {
        step_failure();
        return close_streams();
    }
    // Code 10 is not a failure: the run goes on without this stream, which must then not be closed
    // at the end.
    gen_open = code != 10;
    rev.fist = code == 10 ? 0 : 2;
    announce("009", "GSSTRO");
    if (gsstro("$CUROUTSTREAM", &code, 13)) {
        step_failure();
        return close_streams();
    }
    out_open = code != 10;
    if (code != 10) rev.fist += 8;
    else if (rev.fist < 0) rev.fist = 0;

    int slot = 0;
    const std::string sub = fixed("SUBTRACT_LIST", 30);
    announce("010", "ORSPAR");
    orspar(sub.data(), &slot, &code, 30);
    step("GSPSE2", level, "010", "SUBTRAC_LIST:" + fmt_i(code, 11) + fmt_i(slot, 11));
    if (code == 0 && slot > 0) {
        subtract = 1;
        announce("011", "GSEXCP");
        gsexcp(&slot, &code);
        if (code != 0) return reported(2070, {fmt_i(code, 4), "GSEXCP"});
    }
    if (extract && global) {
        char out[8];
        service()->dbcod = 0;
        announce("012", "DBXSTR");
        dbxstr("L_TO_G  ", lists().ilis.cxnmid, out, service(), 8, 8, 8);
        if (service()->dbcod != 0) {
            step_failure();
            return close_streams();
        }
    }
    // Each command drives from its own selection, not from the condition an earlier one left.
    orperf() = Orperf{};
    // The traversal steps go on whatever one of them answers; the executor starts afresh.
    if (!lf_relations) {
        announce("013", "ORPLNO");
        // Taken out before ORORST picks the driving order. The longest condition leads, so the
        // relation's order could otherwise drive a selection it has no part in.
        orplno(&status);
    }
    announce("014", "ORORST");
    ororst(&status);
    if (all) {
        announce("015", "ORTRAL");
        ortral(&extract, &status);
        announce("016", "ORPCAL");
        orpcal(&extract, &status);
    } else {
        int join = 0, len = 0, rc = 1;
        const int klen = 18, kind = 92;
        dclquv("VLKQLM", "VLKQLM.SELECT_JOIN", &klen, &kind, &join, &len, &rc, 6, 18, sizeof join);
        // A declaration that cannot be read (rc not 0) falls back to the EXISTS form.
        if (rc == 0 && join) {
            announce("017", "GSTRSJ");
            ortrsj(&extract, &status);
        } else {
            announce("018", "ORTRSE");
            ortrse(&extract, &status);
        }
    }
    if (lf_relations) {
        announce("019", "ORPLYE");
        // Comes after the other builders, because the relation's rows follow the driving selection
        // those have set up.
        orplye(&extract, &status);
    }
    if (level > 4) gsordp("GSPSE2", 6);
    announce("020", "ORTRDA");
    if (ortrda(&deny, &subtract, &long_fields, &extract, &global, &status)) step_failure();
    return close_streams();
}

}  // extern "C"
