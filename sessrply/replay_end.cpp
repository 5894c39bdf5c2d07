// The end of a replay or a modify run, its process steps, and the result record it completes.
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/recorder.h"
#include "host/dmhost/dmhost.h"
#include "host/dmhost/model_saving.h"
#include "host/mmsession/session_roll.h"
#include "host/strings/strings.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"
#include "sessrply/steps.h"

namespace {

constexpr int kEndTrace = 2;

bool result_named() { return !sessrply::field_text(sessrply::rdrco1().result_record, 80).empty(); }

// A write into the result record: full is a warning; without a result record (blank name, 704)
// there is nothing to write, as at the replay's start.
int result_write(int rc, const int& e) {  // e read once the write has set it
    if (rc == 0) return 0;
    if (e == 7) {
        sessrply::warn("THE FT12 IS FULL");
        return 0;
    }
    if (e == 704 && !result_named()) return 0;
    return e;
}

// The resulting model written into the replay model file; failures are warnings.
void write_resulting_model() {
    auto& co1 = sessrply::rdrco1();
    const char* dd = co1.replay_model_dd;
    int e = 0;
    // Freed afterwards only when allocated here: not when it was before, nor when it could not be.
    const bool allocated = gifall("MODEL   ", dd, "3", &e, 8, 8, 1) == 0;
    if (!allocated && e != 228)
        sessrply::warn(e == 231 ? "DSNAME NOT FOUND" : "RESULTING MODEL FILE ALLOCATION PROBLEM");
    const int slot = host::model::current() > 0 ? host::model::current() : 1;
    const int zero = 0, word = 1;
    if (gidelt(&slot, &zero, &e) && e != 410) {
        co1.result_status = 2;
        sessrply::warn("RESULTING MODEL WRITE PROBLEM");
    }
    rolout(&e);
    if (gimwri(&slot, dd, co1.replay_model, &word, &co1.replay_options[3], &e, 8, 80))
        sessrply::warn(e == 201 ? "RESULTING MODEL WRITE : ACCESS NOT ALLOWED" : "RESULTING MODEL WRITE PROBLEM");
    rollin(&e);
    if (allocated && gifres(dd, &e, 8)) sessrply::warn("RESULTING MODEL FILE DEALLOCATION PROBLEM");
}

// Steps of the end of a replay (state 2 or 5): 0 or the code that ends it.
int complete_result_record() {
    auto& co1 = sessrply::rdrco1();
    auto& co3 = sessrply::rdrco3();
    const char* dd = co1.replay_dd;
    int e = 0;
    {
        char lines[2][80];
        int n = 0, status = 0;
        const int two = 2, three = 3;
        rdrpdb(&two, &lines[0][0], &n, &status, 80);
        const int ints[3] = {co1.state == 5 ? co3.replayed : co3.replayed - 1, co3.sum_second, co3.sum_first};
        if (result_write(rdmwpd(dd, co1.result_record, co1.record, &two, &n, &lines[0][0], &three, ints,
                                &co1.replay_options[0], &e, 8, 80, 80, 80), e))
            return 2;
    }
    if (co1.replay_options[2] == 1) write_resulting_model();
    if (co1.replay_options[0] == 1) {
        const int kind = 1;
        char refs[4][80];
        int count = 4;
        if (rdrexr(&kind, co1.record, &refs[0][0], &count, &e, 80, 80) ||
            rdmwex(dd, co1.result_record, &count, &refs[0][0], &e, 8, 80, 80))
            return 3;
    }
    const int op2 = 2, op3 = 3;
    int held = 0;
    rdrwar(&op2, nullptr, &held, 80);
    if (held > 0) {
        std::vector<char> lines(std::size_t(held) * 80);
        rdrwar(&op3, lines.data(), &held, 80);
        if (result_write(rdmwrr(dd, co1.record, co1.result_record, &held, lines.data(),
                                &co1.replay_options[0], &e, 8, 80, 80, 80), e))
            return 2;
    }
    if (co1.replay_options[0] == 1 && result_write(sessrply::write_final_parameters(&e), e)) return 3;
    const int ended = 1;
    if (result_write(rdmwri(dd, co1.result_record, &ended, &e, 8, 80), e))
        co1.result_status = co1.result_status == 2 ? 3 : 1;
    return 0;
}

// The modify record completed and the session record ended.
int complete_modify_record() {
    auto& co1 = sessrply::rdrco1();
    const char* dd = co1.replay_dd;
    int e = 0;
    char blank[56];
    host::pad(blank, sizeof blank);
    const int op = 1, status = 0;
    const int count = sessrply::rdrco3().replayed - 1;
    if (rdmwcd(dd, co1.second_record, &op, &count, blank, blank + 20, blank + 40, &co1.save_flag, &e, 8, 80,
               20, 20, 16, 1) ||
        rdmwri(dd, co1.second_record, &status, &e, 8, 80) || rdmwri(dd, co1.record, &status, &e, 8, 80))
        return 2;
    return 0;
}

}  // namespace

namespace sessrply {

int write_final_parameters(int* e) {
    auto& co1 = rdrco1();
    const int op = 1, six = 6;
    const int ints[6] = {rdrco3().replayed - 1, co1.replay_options[4], co1.meatim, 0, co1.stdevi, 0};
    int present[3];
    char version[20], level[20], product[16], project[80];
    rdrcda(present, version, level, product, project, e, 20, 20, 16, 80);
    return rdmwfd(co1.replay_dd, co1.result_record, co1.record, &op, version, level, product, &six, ints,
                  co1.project_file, &co1.save_flag, e, 8, 80, 80, 20, 20, 16, 80, 1);
}

int end_replay(bool stop, int* ier) {
    *ier = 0;
    auto& co1 = rdrco1();
    const char* routine = stop ? "RDREST" : "RDRCLO";
    int code = 0;
    if (co1.state != 2 && co1.state != 3 && co1.state != 5) {
        // Nothing to end: what is open belongs to another run and stays as it is.
        code = 1;
    } else {
        if (stop) co1.replay_stop = 1;
        const bool modify = co1.state == 3;
        if (modify) rdcscm();
        rdcsrm();
        if (co1.save_flag == 'Y' && co1.state == 2) rdcpof();
        code = modify ? complete_modify_record() : complete_result_record();
        rdrco3().step_pending = 0;  // the step under way when the replay ends is never written
        int e = 0;
        if (code == 0 && rdmclo(co1.replay_dd, &e, 8)) code = 2;
        if (code == 0 && (co1.result_status == 1 || co1.result_status == 3)) code = 3;
        if (code == 0 && co1.result_status == 2) code = 4;
        if (code) {
            const int status = 0;
            const char* made = modify ? co1.second_record : co1.result_record;
            if (rdmwri(co1.replay_dd, made, &status, &e, 8, 80) == 0) gifdel(co1.replay_dd, made, &e, 8, 80);
            rdmclo(co1.replay_dd, &e, 8);
        }
        co1.state = 0;
    }
    if (tracing(kEndTrace)) {
        trace_line(routine, code ? "REPLAY STOP: PB" : "REPLAY STOP: OK");
        if (code) trace_ier(routine, code);
    }
    return code ? host::fail(ier, code) : host::kOk;
}

void write_pending_step(int v1, int v2, int v3) {
    auto& co1 = rdrco1();
    auto& co3 = rdrco3();
    if (!co3.step_pending) return;
    int e = 0;
    const int one = 1, four = 4;
    const int ints[4] = {v1, v2, v3, co3.replayed - 2};
    const int rc = rdmwpd(co1.replay_dd, co1.result_record, co1.record, &one, &one, co3.process_text, &four,
                          ints, &co1.replay_options[0], &e, 8, 80, 80, 80);
    const int failed = result_write(rc, e);
    if (failed) warn("REPLAY PROCESS DATA WRITE PROBLEM");
    if (tracing(kEndTrace)) {
        trace_line("RDRPRO", failed ? "PROCESS DATA WRITE: PB" : "PROCESS DATA WRITE: OK");
        if (failed) trace_line("RDRPRO", "IER2 = " + std::to_string(e));
    }
    if (co3.message_pending)
        host::recorder::write_unit(12, "       MSG: " + std::string(co3.message_text, sizeof co3.message_text));
    co3.sum_first += v1;
    co3.sum_second += v2;
    co3.step_pending = 0;  // written once
}

}  // namespace sessrply

extern "C" {

int rdrclo(int* ier) { return sessrply::end_replay(false, ier); }
int rdrest(int* ier) { return sessrply::end_replay(true, ier); }

int rdrpro(const char* text, const int* v1, const int* v2, const int* v3, std::size_t text_len) {
    auto& co3 = sessrply::rdrco3();
    sessrply::write_pending_step(*v1, *v2, *v3);
    co3.message_pending = 0;
    co3.step_pending = 1;
    host::copy_out({text, text_len}, co3.process_text, sizeof co3.process_text);
    return host::kOk;
}

int rdrpdb(const int* op, char* lines, int* count, int* status, std::size_t line_len) {
    host::pad(lines, 2 * line_len);
    if (*op == 0 || *op == 2) {
        // Format 0 is "YYYYMMDD": characters 3 to 8 are the two-digit year, month and day.
        const int format = 0;
        char date[28], time[8];
        dater(date, time, &format, sizeof date, sizeof time);
        host::copy_out({date + 2, 6}, lines, line_len);
        host::copy_out({time, 8}, lines + line_len, line_len);
    }
    *count = 2;
    *status = 0;
    return host::kOk;
}

}  // extern "C"
