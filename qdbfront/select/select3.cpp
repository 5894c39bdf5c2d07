// SELECT3: the stored components that the command's force list names, extracted into its output
// streams turn by turn, one complex-object instance per turn.
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/internal.h"
#include "qdbfront/select/select.h"

using namespace qdb::sel;

extern "C" {

int gspse3(int* rc) {
    const bool traced = global_trace() > 0;
    if (traced) {
        trace_line("");
        banner("ENTREE GSPSE3");
    }
    const int level = routine_trace("GSPSE3");
    *rc = 0;
    clear_pending();
    // A stream code of 0 makes close_streams close the stream; another value makes it skip it.
    // Both start at 10, so an exit before the opens closes neither.
    int failed = 0, more = 0, gen_code = 10, out_code = 10, code = 0;
    bool instance_mode = false, subtract = false, relation = false, long_fields = false, extract = false;
    bool selected = false;
    Gscrev& rev = rec().rev;
    auto call = [&](std::string_view what, auto&& fn) {
        step("GSPSE3", level, "", "APPEL " + std::string(what));
        const int r = fn();
        step("GSPSE3", level, "", "RC(" + std::string(what) + ")=" + fmt_i(code, 11));
        return r;
    };
    auto open = [&](const char* var, int* c) {
        return call(var, [&] { return gsstro(var, c, std::strlen(var)); });
    };
    auto exit = [&]() {
        if (traced) banner((failed ? "SORTIE * GSPSE3     " : "SORTIE GSPSE3       ") + fmt_i(*rc, 6));
        return failed;
    };
    auto stream_failure = [&]() {
        copy_area(detail(), service());
        *rc = 1;
        failed = 1;
        return exit();
    };
    // Closes the streams this run opened; false when a close failed.
    auto close_streams = [&]() {
        // A skipped stream gets code 0 as well, so the answer is false only when a close itself
        // left another code. With both streams opened and closed, fist goes from 10 to 5 (10 - 1 -
        // 4).
        if (gen_code == 0) {
            gsstrc("$GENERATE_LIST_STREAM", &gen_code, 21);
            if (gen_code == 0) rev.fist -= 1;
        } else {
            gen_code = 0;
        }
        if (out_code == 0) {
            gsstrc("$CUROUTSTREAM", &out_code, 13);
            if (out_code == 0) rev.fist -= 4;
        } else {
            out_code = 0;
        }
        if (level > 1) trace_line("GSPSE3  I4FIST=" + fmt_i(rev.fist, 11));
        const bool ok = gen_code == 0 && out_code == 0;
        int c = 0;
        // The force list is closed on a code of its own, which does not count in the answer.
        gsstrc("$FORCE_LIST_STREAM", &c, 18);
        return ok;
    };
    // A failed close outweighs the caller's reason: rc becomes 1 instead of code_out, and detail()
    // takes the message of the service area.
    auto early = [&](int code_out) {
        failed = 1;
        if (!close_streams()) return stream_failure();
        *rc = code_out;
        return exit();
    };
    auto missing = [&](std::string_view opt) {
        report(detail(), "GSPSE3", 2020, {fixed(opt, 80)});
        return early(3);
    };

    int force = 0;
    forget_force_record();
    // Opened first, since there is nothing to select without a force list. Both exits below leave
    // before another stream is opened, so they skip close_streams.
    if (open("$FORCE_LIST_STREAM", &force)) return stream_failure();
    if (force != 0) {
        report(detail(), "GSPSE3", 2020, {fixed("FORCE_LIST", 80)});
        *rc = 3;
        failed = 1;
        return exit();
    }
    int position = 0;
    const std::string sub = fixed("SUBTRACT_LIST", 30);
    orspar(sub.data(), &position, &code, 30);
    if (code == 0 && position > 0) {
        subtract = true;
        gsexcp(&position, &code);
        if (code != 0) {
            report(detail(), "GSPSE3", 2070, {fmt_i(code, 4), "GSEXCP", "CALLED BY GSPSE3"});
            return early(2);
        }
    }
    if (open("$GENERATE_LIST_STREAM", &gen_code)) {
        // The message is saved before the closes run, and code 10 keeps close_streams from closing
        // a stream whose open failed.
        copy_area(detail(), service());
        gen_code = 10;
        return early(1);
    }
    rev.fist = gen_code == 10 ? 0 : 2;
    if (open("$CUROUTSTREAM", &out_code)) {
        copy_area(detail(), service());
        out_code = 10;
        return early(1);
    }
    if (out_code != 10) rev.fist += 8;
    std::string value;
    for (const char* opt : {"FORCE_LIST", "PROCESS_LF_RELATIONS", "PROCESS_LONG_FIELDS", "EXTRACT_COMPONENTS"}) {
        if (!option(opt, &value)) return missing(opt);
        const std::string_view o(opt);
        // COI selects instance by instance; another value takes the component path through GSPSEK.
        if (o == "FORCE_LIST") instance_mode = value.starts_with("COI");
        else if (o == "PROCESS_LF_RELATIONS") relation = value.starts_with("YES");
        else if (o == "PROCESS_LONG_FIELDS") long_fields = value.starts_with("YES");
        else extract = value.starts_with("YES") || value.starts_with("SIMULATE");
    }

    auto step_failure = [&]() {
        copy_area(detail(), service());
        *rc = 5;
        failed = 1;
    };
    // A lambda run in place: a failing step returns out of the loop and still reaches
    // close_streams below. In a do-while, continue goes to the test of more, so passing over the
    // last turn ends the loop instead of starting another.
    [&] {
        if (instance_mode && gslisi(&code)) return step_failure();
        do {
            if (instance_mode) {
                char coid[8];
                if (call("GSPSAK", [&] { return gspsak(coid, &more, &code, 8); })) return step_failure();
                if (call("GSPSAC", [&] { return gspsac(coid, &code, 8); })) return step_failure();
                // Code 100 passes over the instance before selected is set. If that happens on
                // each turn, report 90 follows below.
                if (code == 100) continue;
                selected = true;
                if (call("GSPSEC", [&] { return gspsec(&code); })) return step_failure();
                // The instance already counts as selected here, so passing over it does not lead
                // to report 90.
                if (code != 0) continue;
            } else {
                selected = true;
                if (call("GSPSEK", [&] { return gspsek(&more, &code); })) return step_failure();
            }
            if (level > 2) gsxf1p("GSPSE3", 6);
            if (subtract) {
                if (call("GSPSES", [&] { return gspses(&code); })) return step_failure();
                if (level > 2) gsxf1p("GSPSE3", 6);
            }
            // Instance mode skips this step even when PROCESS_LF_RELATIONS is YES.
            if (!instance_mode && relation) {
                if (call("GSPSLF", [&] { return gspslf(&code); })) return step_failure();
                if (level > 2) gsxf1p("GSPSE3", 6);
            }
            // Asking for long fields alone is enough to skip GSPZLF, even with the relations off.
            if (!relation && !long_fields) {
                if (call("GSPZLF", [&] { return gspzlf(&code); })) return step_failure();
                if (level > 2) gsxf1p("GSPSE3", 6);
            }
            if (extract) {
                const int answer = call("GSPVVS", [&] { return gspvvs(&code); });
                // Answer 3 drops this turn without failing, 1 ends the run with rc 5, and other
                // answers go on to GSPSED.
                if (answer == 3) continue;
                if (answer == 1) return step_failure();
            }
            if (call("GSPSED", [&] { return gspsed(&code); })) return step_failure();
        } while (more != 0);
    }();
    if (!close_streams()) return stream_failure();
    // A run that passed over all its instances is told through rc, taken from detail(). failed is
    // left as it is, so this alone does not change the returned result.
    if (!selected) {
        report(detail(), "GSPSE3", 90);
        *rc = detail()->dbcod;
    }
    return exit();
}

}  // extern "C"
