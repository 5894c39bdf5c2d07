// Replay and modify start: the session record opened, the record the run writes prepared, the
// environment of the capture compared with the present one, the capture model loaded.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/library.h"
#include "host/capture/recorder.h"
#include "host/dmhost/dmhost.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"
#include "sessrply/steps.h"

namespace sessrply {

// The array counts from 0 and the switches from 1, so indices 1, 2 and 4 are switches 2, 3 and 5,
// and `with_four` adds index 3, switch 4.
bool replay_trace_on(bool with_four) {
    const auto& on = rdrdbg().on;
    return on[1] || on[2] || on[4] || (with_four && on[3]);
}

}  // namespace sessrply

namespace {

constexpr int kReplayTrace = 2;

// The caller's array must hold at least `n` words: the entries below ask for 5, 2 and 4.
bool all_zero_or_one(const int* v, int n) {
    for (int i = 0; i < n; ++i)
        if (v[i] != 0 && v[i] != 1) return false;
    return true;
}

// The codes of the replay start; the modify run's where they differ.
struct StartCodes {
    // Taken from state 3 when the start begins, so the state must be set before replay_start runs.
    bool modify;
    int pick(int replay, int modify_code) const { return modify ? modify_code : replay; }
    // A record-manager code as the table gives it.
    int manager(int e) const {
        // Several manager codes share one answer, and only some answers depend on the run: 189
        // gives 19 in a replay and 16 in a modify run, while 16 gives 26 in both. A code not
        // listed becomes 2.
        switch (e) {
        case 703: return 1;
        case 1: case 704: case 3: return 2;
        case 702: case 406: return pick(18, 15);
        case 189: case 4: return pick(19, 16);
        case 16: return 26;
        default: return 2;
        }
    }
    // Reading the comment or writing the HWSW record.
    int comment(int e) const {
        // These codes are caught before manager() sees them, because here 704 and 406 mean 3.
        // Whatever is left keeps the general translation, so 16 still gives 26.
        if (e == 1 || e == 704 || e == 406) return 3;
        if (e == 2) return 4;
        return manager(e);
    }
    // The capture model read, made current or its version asked for.
    int model(int e) const {
        // 1994 gives 10 in a replay and 7 in a modify run, 203 and 204 give 11 and 8, and other
        // codes give 9 in both.
        if (e == 1994) return pick(10, 7);
        if (e == 203 || e == 204) return pick(11, 8);
        return 9;
    }
};

// A write into the file: full is a warning, no record name (no result record) is accepted.
int file_write(int rc, int e, bool blank_name_ok) {
    // The return value decides, not `e`: after a successful call `e` is not looked at. The result
    // is 0 when the start may go on, otherwise a raw manager code that the caller still has to
    // translate.
    if (rc == 0) return 0;
    if (e == 7) {
        sessrply::warn(" THE FT12 FILE IS FULL");
        return 0;
    }
    if (e == 704 && blank_name_ok) return 0;
    return e;
}

// The areas are fixed-width fields without a terminating null, so the length has to be given. The
// view does not own the text.
std::string_view text_of(const char* p, std::size_t n) { return {p, n}; }

// Starting and leaving the replay start: what was made is ended, deleted and closed.
struct StartState {
    // Each flag is raised only after its step has succeeded, so undo_start touches nothing that
    // this start did not open or make.
    bool file_open = false, record_open = false, made = false;
    // Points at the name inside the shared area, not at a copy. The area must keep that name until
    // undo_start has run.
    const char* made_name = nullptr;
};

// Works backwards through the start: the record made, then the record under replay, then the file
// that holds both. Failures are ignored, and the local `e` keeps them from replacing the code that
// caused the undo.
void undo_start(const StartState& s) {
    auto& co1 = sessrply::rdrco1();
    int e = 0;
    const int status = 0;
    // The record made is deleted only if it could be ended first.
    if (s.made && rdmwri(co1.replay_dd, s.made_name, &status, &e, 8, 80) == 0)
        gifdel(co1.replay_dd, s.made_name, &e, 8, 80);
    if (s.record_open) rdmwri(co1.replay_dd, co1.record, &status, &e, 8, 80);
    if (s.file_open) rdmclo(co1.replay_dd, &e, 8);
}

// rdcpar with the run of flag words that starts at NSTREP(5), or NSTMOD(2) in a modify run.
void hand_replay_parameters() {
    auto& co1 = sessrply::rdrco1();
    // The first word comes from the start's own options and the other four from the restart
    // options. The state, `nbrint` and the two times must therefore be stored before this is
    // called, which both callers do.
    int flags[5] = {co1.state == 3 ? co1.modify_options[1] : co1.replay_options[4],
                    co1.restart_options[0], co1.restart_options[1], co1.restart_options[2],
                    co1.restart_options[3]};
    const int n = 5;
    int status = 0;
    rdcpar(&co1.nbrint, &co1.meatim, &co1.stdevi, flags, &n, &status);
}

// Gives 0 or the code for the caller, and returns at the first failure without cleaning up. `st`
// is filled along the way so that rdrrin can undo exactly what was reached. The shared area must
// already hold the names, the options and state 2 or 3.
int replay_start(StartState& st) {
    auto& co1 = sessrply::rdrco1();
    const StartCodes codes{co1.state == 3};
    const bool modify = codes.modify;
    const char* dd = co1.replay_dd;
    const char* rec = co1.record;
    int e = 0;
    const int zero = 0, op1 = 1;

    if (rdmope(dd, &e, 8)) return codes.manager(e);
    st.file_open = true;
    const int three = 3;
    if (rdmrea(dd, rec, &three, &zero, &e, 8, 80)) return codes.manager(e);
    st.record_open = true;

    int roll = 0;
    mrcqrol(&roll);
    char comment[80];
    if (rdmcom(dd, &op1, rec, comment, &e, 8, 80, 80)) return codes.comment(e);
    // Characters 11 and 12 of the comment hold the roll value at capture. "05" is read as 0, then
    // 0 * 10 + 5 = 5; blanks leave 0, and characters that are not digits are passed over.
    const std::string_view captured_roll = host::trim({comment + 10, 2});
    int roll_number = 0;
    for (const char c : captured_roll) roll_number = c >= '0' && c <= '9' ? roll_number * 10 + (c - '0') : roll_number;
    // A different roll value only warns, and the start goes on. In recorder mode 4 it is not even
    // compared.
    if (co1.recorder_mode != 4 && roll_number != roll) {
        sessrply::warn(text_of(co1.record, 80));
        sessrply::warn("* RECORD HAS BEEN CAPTURED WITH A VISROL DIFFERENT VALUE, ");
        sessrply::warn("* IN REPLAY , ABEND U010 CAN OCCUR");
    }

    // The record the run writes.
    if (!modify && co1.replay_options[0] == 1) {
        // Result records are made in mode 4, or 5 with a roll value; the modify record below uses
        // 2 and 3 in the same way.
        const int mode = roll != 0 ? 5 : 4;
        const char* res = co1.result_record;
        if (rdmrea(dd, res, &mode, &zero, &e, 8, 80)) {
            if (e == 1) return 5;
            if (e == 16) return 26;
            // Code 2 means the name is taken. It alone leads on to the question whether the
            // existing record may be replaced.
            if (e != 2) return codes.manager(e);
            char other[80];
            if (rdmcom(dd, &op1, res, other, &e, 8, 80, 80)) return codes.comment(e);
            // Characters 3 to 8 of the comment tell the kind of record. A session record is
            // refused here before the replace option is looked at, so a replay cannot delete a
            // capture.
            if (std::string_view(other + 2, 6) == "RECORD") return 5;
            if (co1.replay_options[1] == 0) return 4;
            if (gifdel(dd, res, &e, 8, 80)) return 3;
            // After the deletion the file is opened again and the record asked for once more.
            // There is no third attempt: a failure now ends the start.
            if (rdmope(dd, &e, 8) || rdmrea(dd, res, &mode, &zero, &e, 8, 80)) return codes.manager(e);
        }
        // Set only once the record is this run's own. The refusals above leave it false, so a
        // record that already had the name survives the undo.
        st.made = true;
        st.made_name = res;
    } else if (modify) {
        const char* mod = co1.second_record;
        // Replaced, the record under replay would be gone before it is read.
        if (std::memcmp(mod, rec, 80) == 0) return 4;
        const int mode = roll != 0 ? 3 : 2;
        int made = sessrply::make_capture_record(dd, mod, mode);
        if (made == 2) {
            // Without the replace option a taken name ends the start with the old record
            // untouched.
            if (co1.modify_options[0] != 1) return 4;
            if (gifdel(dd, mod, &e, 8, 80)) return 3;
        }
        if (roll != 0) {
            char lines[3][80];
            host::copy_out(text_of(mod, 80), lines[0], 80);
            host::copy_out("* THIS MODIFY RECORD IS CAPTURED WITH A VISROL EQUAL TO YES.", lines[1], 80);
            host::copy_out("* IF YOU REPLAY UNDER GRAPHICS, ABEND U010 CAN OCCUR.", lines[2], 80);
            const int n = 3;
            if (rdmwrr(dd, rec, mod, &n, &lines[0][0], &zero, &e, 8, 80, 80, 80)) return codes.manager(e);
        }
        // The second attempt, made only after the old record was deleted. A name still taken, or a
        // refusal with code 1, gives 4.
        if (made == 2) made = sessrply::make_capture_record(dd, mod, mode);
        if (made == 2 || made == 1) return 4;
        if (made != 0) return codes.manager(made);
        st.made = true;
        st.made_name = mod;
    }

    // The captured configuration against the present one.
    int captured[3];
    char version[20], level[20], product[16];
    // Also sets `save_flag` in the shared area from the captured record, which later decides
    // whether the model library is copied.
    if (rdmr2f(dd, rec, captured, version, level, product, &co1.save_flag, &e, 8, 80, 20, 20, 16, 1))
        return codes.manager(e);
    // A capture that was never stopped holds no interaction count and cannot be replayed.
    if (captured[0] <= 0) return codes.pick(24, 21);
    // Replaces the provisional limit set by start_run. With 4 interactions captured, a request of
    // 0 becomes 4, a request of 2 stays 2, and a request of 5 is refused further down.
    co1.interaction_limit = captured[0];
    if (co1.nbrint == 0) co1.nbrint = captured[0];
    int present[3];
    char p_version[20], p_level[20], p_product[16];
    if (rdrcda(present, p_version, p_level, p_product, co1.project_file, &e, 20, 20, 16, 80))
        return codes.pick(19, 16);
    // Another version only warns, but another product or another size ends the start. The level
    // texts are read and not compared, and the first integer is left out because it is a count,
    // not a size.
    if (std::memcmp(version, p_version, 20) != 0)
        sessrply::warn(" DIFFERENT VELKA VERSION BETWEEN CAPTURE AND REPLAY");
    if (std::memcmp(product, p_product, 16) != 0 || captured[1] != present[1] || captured[2] != present[2])
        return codes.pick(13, 10);
    if (co1.nbrint > captured[0]) return codes.pick(24, 21);

    // Also true in a modify run, because rdmoin sets the replay options to zero.
    const bool no_result = co1.replay_options[0] != 1;
    {
        const int six = 6;
        const int ints[6] = {0, co1.replay_options[4], co1.meatim, 0, co1.stdevi, 0};
        // Called even when there is no result record. The name is then blank, the manager answers
        // 704, and file_write accepts that here.
        const int rc = rdmwfd(dd, co1.result_record, rec, &zero, p_version, p_level, p_product, &six, ints,
                              co1.project_file, &co1.save_flag, &e, 8, 80, 80, 20, 20, 16, 80, 1);
        if (const int w = file_write(rc, e, true)) return codes.manager(w);
    }
    if (modify) {
        // `present[0]` is 0, so the modify record starts without an interaction count. Its name is
        // never optional, hence no acceptance of 704.
        const int rc = rdmwcd(dd, co1.second_record, &zero, present, p_version, p_level, p_product,
                              &co1.save_flag, &e, 8, 80, 20, 20, 16, 1);
        if (const int w = file_write(rc, e, false)) return codes.manager(w);
    }

    // Hardware and software, line by line.
    // A record holding fewer lines compares blanks for the rest.
    char was[5][20], now[5][20];
    host::pad(&was[0][0], sizeof was);
    int count = 5;
    if (rdmh22(dd, rec, &count, &was[0][0], &e, 8, 80, 20)) return codes.manager(e);
    if (rdrhse(&now[0][0], &count, &e, 20)) return codes.pick(19, 16);
    // In mode 3 the console and micro-code lines are not compared. A changed console that brings
    // three warnings in mode 1 can so bring only the operating system one here.
    const bool batch = co1.recorder_mode == 3;
    // Holds pointers to string literals, which outlive the list. Four lines are compared; the
    // fifth is only carried into the new record.
    std::vector<const char*> differences;
    if (std::memcmp(was[0], now[0], 20) != 0 && !batch)
        differences.push_back(" DIFFERENT CONSOLE TYPE BETWEEN CAPTURE AND REPLAY");
    if (std::memcmp(was[1], now[1], 20) != 0)
        differences.push_back(" DIFFERENT SYSTEME TYPE BETWEEN CAPTURE AND REPLAY");
    if (std::memcmp(was[2], now[2], 20) != 0 && !batch)
        differences.push_back(" DIFFERENT MICRO CODE LEVEL BETWEEN CAPTURE AND REPLAY");
    if (std::memcmp(was[3], now[3], 20) != 0)
        differences.push_back(" DIFFERENT OPERATING SYSTEM LEVEL BETWEEN CAPTURE AND REPLAY");
    for (const char* d : differences) sessrply::warn(d);
    if (!modify && !no_result) {
        const int rc = rdmwhs(dd, co1.result_record, &zero, &count, &now[0][0], &e, 8, 80, 20);
        if (const int w = file_write(rc, e, false)) return codes.comment(w);
    } else if (modify) {
        const int rc = rdmwhs(dd, co1.second_record, &zero, &count, &now[0][0], &e, 8, 80, 20);
        if (const int w = file_write(rc, e, false)) return codes.comment(w);
    }

    // The model the capture started from, loaded and compared.
    char refs[4][80];
    count = 4;
    if (rdmref(dd, rec, &count, &refs[0][0], &e, 8, 80, 80)) return codes.manager(e);
    if (count < 4) return codes.pick(19, 16);  // a record whose references are not a model's
    int info = 0;
    if (gifddn("MODEL   ", refs[0], co1.capture_model_dd, &info, &e, 8, 44, 8)) {
        // On 233 the first 8 characters of the reference are taken as the library's ddname itself;
        // other failures end the start.
        if (e != 233) return codes.pick(8, 5);
        std::memcpy(co1.capture_model_dd, refs[0], 8);
    }
    std::memcpy(co1.capture_model, refs[1], 80);
    const char* mdd = co1.capture_model_dd;
    // Code 228 from the allocation is no failure: the library was allocated already. It is
    // remembered so that only an allocation made here is released.
    bool allocated_before = false;
    if (gifall("MODEL   ", mdd, "3", &e, 8, 8, 1)) {
        if (e != 228) return codes.pick(8, 5);
        allocated_before = true;
    }
    const int slot = 1;
    if (gimrea(&slot, mdd, co1.capture_model, &zero, &zero, &e, 8, 80) || gimtas(&slot, &e)) {
        // Translated before the release, which writes its own result into `e`.
        const int code = codes.model(e);
        if (!allocated_before) gifres(mdd, &e, 8);
        return code;
    }
    rdrvim();
    char counts[10];
    const host::model::Model* m = host::model::slot(host::model::current());
    // Builds the sizes in the layout of the captured line, two fields of 5 characters, so that
    // they can be compared as text. A used index of 121 is written as 120; with no current model
    // both are 0.
    sessrply::put_number(counts, 5, 5, m ? m->g(host::model::ges::kIndexUsed) - 1 : 0);
    sessrply::put_number(counts + 5, 5, 5, m ? m->g(host::model::ges::kDataUsed) - 1 : 0);
    if (!allocated_before && gifres(mdd, &e, 8)) return codes.pick(8, 5);

    char stamp[64];
    // Characters 26 to 30 of the record's comment mark a capture for which a failed version
    // request and different sizes are let through. A comment that cannot be read counts as
    // unmarked.
    const bool tolerant = [&] {
        char again[80];
        return rdmcom(dd, &op1, rec, again, &e, 8, 80, 80) == 0 && std::string_view(again + 25, 5) == "ITF++";
    }();
    if (gimver(mdd, co1.capture_model, stamp, stamp + 8, stamp + 16, stamp + 24, stamp + 44, &e, 8, 80, 8,
               8, 8, 20, 20)) {
        if (!tolerant) return codes.model(e);
        sessrply::warn(" DIFFERENT TIMESTAMP IN RATRAP CASE");
    } else if (std::memcmp(stamp, refs[2], 64) != 0 && sessrply::replay_trace_on(false)) {
        // A different stamp never stops the start, and is reported only while switch 2, 3 or 5 is
        // on.
        sessrply::warn(" DIFFERENT TIMESTAMP INFORMATION");
    }
    if (std::memcmp(counts, refs[2] + 64, 10) != 0) {
        // Blank sizes mean that the capture stored none, which is not a mismatch. Sizes that are
        // present and differ end the start unless the capture is marked.
        if (host::trim({refs[2] + 64, 10}).empty()) {
            if (sessrply::replay_trace_on(false)) sessrply::warn(" NO MODEL SIZE INFORMATION");
        } else if (!tolerant) {
            return codes.pick(12, 9);
        }
    }
    if (std::memcmp(co1.project_file, refs[3], 80) != 0)
        sessrply::warn(" DIFFERENT PRJ FILE NAME BETWEEN CAPTURE AND REPLAY");

    if (modify) {
        const int kind = 0;
        char lines[4][80];
        count = 4;
        // `count` gives the room and comes back as the number of lines filled. The modify record
        // needs these lines to be replayed later, since a record with fewer than 4 is refused
        // above.
        if (rdrexr(&kind, co1.capture_model, &lines[0][0], &count, &e, 80, 80)) return 16;
        const int rc = rdmwer(dd, co1.second_record, &zero, &count, &lines[0][0], &e, 8, 80, 80);
        if (file_write(rc, e, false)) return 16;
    }

    if (co1.save_flag == 'Y') {
        // The copy's results 1 to 3 are added to the base, giving 15 to 17 in a replay and 12 to
        // 14 in a modify run.
        if (const int c = sessrply::copy_model_library()) return codes.pick(14, 11) + c;
        rdcpon();
    }

    // The resulting model is written when the replay ends, so a name already in the library is
    // refused now, before anything is replayed.
    if (!modify && co1.replay_options[2] == 1) {
        const char* rdd = co1.replay_model_dd;
        bool before = false;
        if (gifall("MODEL   ", rdd, "3", &e, 8, 8, 1)) {
            if (e != 228) return 6;
            before = true;
        }
        int n = 0;
        bool taken = false;
        if (gimnum(rdd, &n, &e, 8) == 0 && n > 0) {
            std::vector<char> names(std::size_t(n) * 80);
            if (gimlis(rdd, names.data(), &n, &e, 8, 80) == 0)
                for (int i = 0; i < n && !taken; ++i)
                    taken = std::memcmp(&names[std::size_t(i) * 80], co1.replay_model, 80) == 0;
        }
        // Released before the answer about the name is given, so that code 7 does not leave the
        // library allocated.
        if (!before && gifres(rdd, &e, 8)) return 6;
        if (taken) return 7;
    }

    {
        char lines[2][80];
        int n = 0, status = 0;
        rdrpdb(&zero, &lines[0][0], &n, &status, 80);
        const int one = 1, nothing = 0;
        const int rc = rdmwpd(dd, co1.result_record, rec, &zero, &n, &lines[0][0], &one, &nothing,
                              &co1.replay_options[0], &e, 8, 80, 80, 80);
        if (const int w = file_write(rc, e, true)) return codes.manager(w);
    }

    // A modify run captures while it replays, so it makes this call in addition to the replay one
    // below.
    if (modify) rdcicm();
    auto& co3 = sessrply::rdrco3();
    // No step from here on can fail the start. The counters are cleared before the recorder is set
    // going.
    co3.captured = co3.replayed = co3.sum_first = co3.sum_second = 0;
    co1.interrupt = co1.replay_stop = co1.result_status = 0;
    // Has to come after `nbrint` was resolved, or a request for all interactions would be handed
    // over as 0.
    hand_replay_parameters();
    rdrtrc();
    if (co1.recorder_mode == 4) mrcv1ir();
    else rdcirm();
    return 0;
}

void trace_arguments(const char* routine, std::initializer_list<std::pair<const char*, std::string>> args) {
    sessrply::trace_line(routine, "ARGUMENTS D ENTREE");
    for (const auto& [name, value] : args) {
        std::string label = name;
        // Pads each name to 10 characters so that the equals signs line up; a longer name would be
        // cut.
        label.resize(10, ' ');
        sessrply::trace_line(routine, label + "= " + value);
    }
}

// The timing arguments: a negative mean time, a negative deviation, a deviation above the mean,
// a negative count give `first` and the three codes after it.
int timing_code(int meatim, int stdevi, int nbrint, int first) {
    // The first fault found decides. With `first` 21, a mean of 5 and a deviation of 6 give 23; a
    // deviation equal to the mean is accepted.
    if (meatim < 0) return first;
    if (stdevi < 0) return first + 1;
    if (stdevi > meatim) return first + 2;
    if (nbrint < 0) return first + 3;
    return 0;
}

// The run's timing kept, the warning list emptied and the common initialisation called: its code,
// or `started` with the run going on.
int start_run(int meatim, int stdevi, int nbrint, int started) {
    auto& co1 = sessrply::rdrco1();
    co1.meatim = meatim;
    co1.stdevi = stdevi;
    co1.nbrint = nbrint;
    // Provisional only: replay_start sets the captured count once it has read the record.
    co1.interaction_limit = nbrint;
    const int empty = 0;
    int none = 0;
    // The list is emptied before rdrrin, because the comparisons made there add warnings that
    // belong to this run.
    rdrwar(&empty, nullptr, &none, 80);
    int e = 0;
    if (rdrrin(&e) == 0) return started;
    // A failed start goes back to idle; otherwise the state set by the caller would make the next
    // start be refused.
    co1.state = 0;
    return e;
}

int finish_start(const char* routine, const char* what, int code, int started, bool trace, int* ier) {
    if (trace) {
        sessrply::trace_line(routine, std::string(what) + (code == started ? ": OK" : ": PB"));
        sessrply::trace_line(routine, "IER SORTIE = " + std::to_string(code));
    }
    // A run that has started also passes through here, so the caller finds 18 or 15 in `ier` and
    // must not take every nonzero code for an error.
    return host::fail(ier, code);
}

}  // namespace

extern "C" {

int rdrrin(int* ier) {
    *ier = 0;
    StartState st;
    const int code = replay_start(st);
    // The code is kept apart from what the undo meets, so the caller learns the first failure.
    if (code) undo_start(st);
    if (sessrply::tracing(kReplayTrace)) {
        sessrply::trace_line("RDRRIN", code ? "REPLAY INITIALIZATION INTERNE: PB"
                                            : "REPLAY INITIALIZATION INTERNE: OK");
        if (code) sessrply::trace_ier("RDRRIN", code);
    }
    return code ? host::fail(ier, code) : host::kOk;
}

int rdrein(const char* ddname, const char* recnam, const char* repnam, const char* ddnmdl,
           const char* mdlnam, const int* nstrep, const int* meatim, const int* stdevi,
           const int* nbrint, int* ier, std::size_t ddname_len, std::size_t recnam_len,
           std::size_t repnam_len, std::size_t ddnmdl_len, std::size_t mdlnam_len) {
    *ier = 0;
    auto& co1 = sessrply::rdrco1();
    const bool trace = sessrply::tracing(kReplayTrace);
    if (trace)
        trace_arguments("RDREIN", {{"DDNAME", std::string(ddname, ddname_len)},
                                   {"RECNAM", std::string(recnam, recnam_len)},
                                   {"REPNAM", std::string(repnam, repnam_len)},
                                   {"DDNMDL", std::string(ddnmdl, ddnmdl_len)},
                                   {"MDLNAM", std::string(mdlnam, mdlnam_len)},
                                   {"NSTREP(1)", std::to_string(nstrep[0])},
                                   {"NSTREP(2)", std::to_string(nstrep[1])},
                                   {"NSTREP(3)", std::to_string(nstrep[2])},
                                   {"NSTREP(4)", std::to_string(nstrep[3])},
                                   {"NSTREP(5)", std::to_string(nstrep[4])},
                                   {"MEATIM", std::to_string(*meatim)},
                                   {"STDEVI", std::to_string(*stdevi)},
                                   {"NBRINT", std::to_string(*nbrint)}});
    co1.modify_options[0] = co1.modify_options[1] = 0;
    int code = 0;
    // A replay may start from idle or from state 4, the state of a capture begun with the mark
    // option. The state is checked before the arguments, so 25 hides any fault in them.
    if (co1.state != 0 && co1.state != 4) code = 25;
    else if (!all_zero_or_one(nstrep, 5)) code = 20;
    else code = timing_code(*meatim, *stdevi, *nbrint, 21);
    if (code == 0) {
        // Set before start_run, because replay_start reads the state to choose its branches and
        // codes.
        co1.state = 2;
        co1.abend_status = co1.interrupt = co1.result_status = co1.replay_stop = 0;
        co1.last_record_interaction = 0;
        host::copy_out({ddname, ddname_len}, co1.replay_dd, 8);
        host::copy_out({recnam, recnam_len}, co1.record, 80);
        // Without option 1 the given name is dropped and the field left blank, which later writes
        // recognise as no result record. The replay model name is treated likewise under option 3.
        host::copy_out(nstrep[0] == 1 ? std::string_view(repnam, repnam_len) : std::string_view(),
                       co1.result_record, 80);
        host::copy_out({ddnmdl, ddnmdl_len}, co1.replay_model_dd, 8);
        host::copy_out(nstrep[2] == 1 ? std::string_view(mdlnam, mdlnam_len) : std::string_view(),
                       co1.replay_model, 80);
        std::memcpy(co1.replay_options, nstrep, sizeof co1.replay_options);
        // Started, the replay goes on in state 2, so that its reading and its end find it.
        code = start_run(*meatim, *stdevi, *nbrint, 18);
    }
    return finish_start("RDREIN", "REPLAY INITIALIZATION", code, 18, trace, ier);
}

int rdmoin(const char* ddname, const char* recnam, const char* modnam, const int* nstmod,
           const int* meatim, const int* stdevi, const int* nbrint, int* ier,
           std::size_t ddname_len, std::size_t recnam_len, std::size_t modnam_len) {
    *ier = 0;
    auto& co1 = sessrply::rdrco1();
    const bool trace = sessrply::tracing(kReplayTrace);
    if (trace)
        trace_arguments("RDMOIN", {{"DDNAME", std::string(ddname, ddname_len)},
                                   {"RECNAM", std::string(recnam, recnam_len)},
                                   {"MODNAM", std::string(modnam, modnam_len)},
                                   {"NSTMOD(1)", std::to_string(nstmod[0])},
                                   {"NSTMOD(2)", std::to_string(nstmod[1])},
                                   {"MEATIM", std::to_string(*meatim)},
                                   {"STDEVI", std::to_string(*stdevi)},
                                   {"NBRINT", std::to_string(*nbrint)}});
    std::memset(co1.replay_options, 0, sizeof co1.replay_options);
    int code = 0;
    // Stricter than the replay start: only idle will do, as the modify run needs the capture side
    // for itself.
    if (co1.state != 0) code = 22;
    else if (!all_zero_or_one(nstmod, 2)) code = 17;
    else code = timing_code(*meatim, *stdevi, *nbrint, 18);
    if (code == 0) {
        co1.state = 3;
        host::copy_out({ddname, ddname_len}, co1.replay_dd, 8);
        // The modify record goes into the same file as the record it replays, so one name serves
        // both sides.
        host::copy_out({ddname, ddname_len}, co1.capture_dd, 8);
        host::copy_out({recnam, recnam_len}, co1.record, 80);
        host::copy_out({modnam, modnam_len}, co1.second_record, 80);
        // Blank, so that the writes to a result record shared with the replay start are accepted
        // without effect.
        host::pad(co1.result_record, sizeof co1.result_record);
        co1.modify_options[0] = nstmod[0];
        co1.modify_options[1] = nstmod[1];
        code = start_run(*meatim, *stdevi, *nbrint, 15);
    }
    return finish_start("RDMOIN", "MODIFY INITIALIZATION", code, 15, trace, ier);
}

int rdrere(const int* nstrep, const int* meatim, const int* stdevi, const int* nbrint, int* ier) {
    *ier = 0;
    auto& co1 = sessrply::rdrco1();
    int code = 0;
    // Only a replay or modify run in progress can be restarted. A refused call leaves the stored
    // times, options and count as they were.
    if (co1.state != 2 && co1.state != 3) code = 4;
    else if (!all_zero_or_one(nstrep, 4)) code = 5;
    else code = timing_code(*meatim, *stdevi, *nbrint, 6);
    if (code == 0) {
        // Computed in 64 bits because the limit can be the largest `int`, and the addition of 1
        // below would then overflow.
        const std::int64_t left = std::int64_t(co1.interaction_limit) - sessrply::rdrco3().replayed;
        // With a limit of 4 and 1 replayed, 3 are left: a request of 2 stays 2, while 5 is turned
        // into 0 and so treated as a request for the rest.
        int n = *nbrint > left ? 0 : *nbrint;
        co1.meatim = *meatim;
        co1.stdevi = *stdevi;
        // A first word of 0 keeps the restart options already stored; otherwise all of them are
        // replaced together.
        if (nstrep[0] != 0) std::memcpy(co1.restart_options, nstrep, sizeof co1.restart_options);
        // The rest is handed over as one more than what is left, 3 + 1 = 4 in that case, and cut
        // to the largest `int`.
        if (n == 0) n = int(std::min<std::int64_t>(left + 1, INT_MAX));
        co1.nbrint = n;
        hand_replay_parameters();
    }
    if (sessrply::tracing(kReplayTrace)) {
        sessrply::trace_line("RDRERE", code ? "REPLAY RESTART: PB" : "REPLAY RESTART: OK");
        if (code) sessrply::trace_ier("RDRERE", code);
    }
    // Unlike the two starts, a successful restart leaves 0 in `ier`.
    return code ? host::fail(ier, code) : host::kOk;
}

}  // extern "C"
