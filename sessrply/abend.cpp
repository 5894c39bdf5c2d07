// Abend handling: the records of the run completed, the abend report, and the abend and process
// information kept with the recorder over the restart of the session.
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/recorder.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"
#include "sessrply/steps.h"

namespace {

constexpr int kAbendTrace = 3;

void abend_trace(const char* routine, const char* text) {
    if (sessrply::tracing(kAbendTrace)) sessrply::trace_line(routine, text);
}

// The seven framed lines of the abend report.
void add_abend_report(const char* code, std::size_t code_len, const char* dsname) {
    const auto& co1 = sessrply::rdrco1();
    const char* frame = "*-------------------------------------------------------*";
    char line[80];
    sessrply::warn(frame);
    host::copy_out("*  ABEND :                                              *", line, sizeof line);
    host::copy_out({code, code_len}, line + 11, 6);
    sessrply::warn({line, sizeof line});
    host::copy_out("*  FILE  :                                              *", line, sizeof line);
    std::memcpy(line + 11, dsname, 44);
    sessrply::warn({line, sizeof line});
    sessrply::warn("*  MEMBER :                                             *");
    sessrply::warn({co1.record, 80});
    host::copy_out("*         INTERACTION(S) REPLAYED.                      *", line, sizeof line);
    sessrply::put_number(line + 3, 6, 4, sessrply::rdrco3().replayed);
    sessrply::warn({line, sizeof line});
    sessrply::warn(frame);
}

}  // namespace

namespace {

// Copies the fields that travel over an abend between the control areas and the abend area: into
// the area when storing, back when recalling.
void carry_abend_fields(bool store) {
    auto& co1 = sessrply::rdrco1();
    auto& co2 = sessrply::rdrco2();
    auto& a = sessrply::rdrco4();
    const auto carry = [store](void* area, void* control, std::size_t n) {
        if (store) std::memcpy(area, control, n);
        else std::memcpy(control, area, n);
    };
    carry(&a.abend_status, &co1.abend_status, sizeof(int));
    carry(a.capture_dd, co1.capture_dd, 8);
    carry(a.capture_model_dd, co1.capture_model_dd, 8);
    carry(a.replay_model_dd, co1.replay_model_dd, 8);
    carry(a.replay_dd, co1.replay_dd, 8);
    carry(a.texts, co2.texts, sizeof a.texts);
    carry(a.chain, co2.chain, 8);
    carry(a.record, co1.record, 80);
    carry(a.result_record, co1.result_record, 80);
    carry(a.capture_model, co1.capture_model, 80);
    carry(a.replay_model, co1.replay_model, 80);
    carry(a.second_record, co1.second_record, 80);
    carry(a.project_file, co1.project_file, 80);
    carry(a.long_texts, co2.long_texts, sizeof a.long_texts);
    carry(a.controls, &co1.capture_option1, sizeof a.controls);
    carry(&a.result_status, &co1.result_status, sizeof(int));
    carry(&a.state, &co1.state, sizeof(int));
    carry(&a.interrupt, &co1.interrupt, sizeof(int));
    carry(&a.replay_stop, &co1.replay_stop, sizeof(int));
    carry(&a.interaction_limit, &co1.interaction_limit, sizeof(int));
    carry(a.words, co2.words, sizeof a.words);
    carry(&a.save_flag, &co1.save_flag, 1);
    carry(a.bytes, co2.bytes, 3);
}

}  // namespace

extern "C" {

void rdrsto() {
    carry_abend_fields(true);
    auto& a = sessrply::rdrco4();
    const int len = int(sizeof a);
    rdcsto(&a, &len);
    abend_trace("RDRSTO", "ABEND INF. STORAGE: OK");
}

void rdrres() {
    auto& a = sessrply::rdrco4();
    // What the recorder does not hand back whole is no abend information.
    a.abend_status = 0;
    int len = int(sizeof a);
    rdcres(&a, &len);
    if (len != int(sizeof a) || a.abend_status == 0) {
        a.abend_status = 0;
        abend_trace("RDRRES", "ABEND INF. RECALL A BLANC: OK");
        return;
    }
    carry_abend_fields(false);
    // Recalled once: the recorder keeps a cleared status from now on.
    a.abend_status = 0;
    const int four = 4;
    rdcsto(&a, &four);
    abend_trace("RDRRES", "ABEND INF. RECALL COMPLET: OK");
}

void rdcqmo(char* name, std::size_t name_len) {
    int words[2] = {};
    mrcsts(words);
    const char* text = "";
    switch (words[1]) {
    case 0: text = "NONE"; break;
    case 1: text = "MANUAL"; break;
    case 2: text = "AUTO"; break;
    case 4: text = "BATCH"; break;
    case 128: text = "RATRAP"; break;
    default: break;
    }
    host::copy_out(text, name, name_len);
}

int rdrabn(const int* kind, const char* code, std::size_t code_len) {
    auto& co1 = sessrply::rdrco1();
    if (sessrply::field_text(co1.capture_dd, 8).empty()) std::memcpy(co1.capture_dd, co1.replay_dd, 8);
    const char* dd = co1.capture_dd;
    int e = 0;
    rdmope(dd, &e, 8);
    const bool capturing = co1.state == 1 || co1.state == 4;
    const bool modify = co1.state == 3;
    const bool replaying = co1.state == 2 || co1.state == 5;
    co1.abend_status = *kind == 0 ? 1 : 3;
    if (co1.state == 1) co1.abend_status = 5;
    rdcsrm();
    if (modify || capturing) rdcscm();
    if (co1.save_flag == 'Y') rdcpof();
    if (replaying) sessrply::write_pending_step(0, 0, 0);
    // A result record is under way only in a replay; the option may be left from an earlier one.
    const bool result_record = replaying && co1.replay_options[0] == 1;
    if (result_record) {
        const int refs_kind = 1;
        char refs[4][80];
        int count = 4;
        if (rdrexr(&refs_kind, co1.record, &refs[0][0], &count, &e, 80, 80) == 0)
            rdmwex(dd, co1.result_record, &count, &refs[0][0], &e, 8, 80, 80);
    }
    if (!capturing) {
        char dsname[44], disposition[6];
        host::pad(dsname, sizeof dsname);
        gifdsn("RECORD  ", co1.state == 5 ? co1.replay_dd : dd, dsname, disposition, &e, 8, 8, 44, 6);
        add_abend_report(code, code_len, dsname);
        const int op2 = 2, op3 = 3;
        int held = 0;
        rdrwar(&op2, nullptr, &held, 80);
        std::vector<char> lines(std::size_t(held) * 80);
        rdrwar(&op3, lines.data(), &held, 80);
        rdmwrr(dd, co1.record, co1.result_record, &held, lines.data(), &co1.replay_options[0], &e, 8, 80, 80,
               80);
    }
    char blank[56];
    host::pad(blank, sizeof blank);
    const int op1 = 1, status = 0, ended = 1;
    if (modify)
        rdmwcd(dd, co1.second_record, &op1, &co1.last_record_interaction, blank, blank + 20, blank + 40,
               &co1.save_flag, &e, 8, 80, 20, 20, 16, 1);
    if (result_record) sessrply::write_final_parameters(&e);
    if (capturing)
        rdmwcd(dd, co1.record, &op1, &co1.last_record_interaction, blank, blank + 20, blank + 40,
               &co1.save_flag, &e, 8, 80, 20, 20, 16, 1);
    if (result_record && rdmwri(dd, co1.result_record, &ended, &e, 8, 80)) co1.result_status = 1;
    if (modify) rdmwri(dd, co1.second_record, &status, &e, 8, 80);
    if (capturing || modify || replaying) rdmwri(dd, co1.record, &status, &e, 8, 80);
    rdmclo(dd, &e, 8);
    abend_trace("RDRABN", "MENAGE AVANT ABEND: OK");
    rdrsto();
    co1.state = 0;
    return host::kOk;
}

int rdpist(const int* w1, const int* w2, const int* w9, const char* t1, const char* l1,
           const char* t2, const char* l2, const char* l3, const char* l4, const int* w14,
           const int* w16, const int* w18, const char* t3, const char* chain, const int* w19,
           const char* bytes, const int* w20, const int* w22, const char* t4, const int* w24,
           const int* w25, int* ier, std::size_t t1_len, std::size_t l1_len, std::size_t t2_len,
           std::size_t l2_len, std::size_t l3_len, std::size_t l4_len, std::size_t t3_len,
           std::size_t chain_len, std::size_t bytes_len, std::size_t t4_len) {
    *ier = 0;
    auto& co2 = sessrply::rdrco2();
    int* w = co2.words;
    w[0] = *w1;
    std::memcpy(w + 1, w2, 7 * sizeof(int));
    std::memcpy(w + 8, w9, 5 * sizeof(int));
    std::memcpy(w + 13, w14, 2 * sizeof(int));
    std::memcpy(w + 15, w16, 2 * sizeof(int));
    w[17] = *w18;
    w[18] = *w19;
    std::memcpy(w + 19, w20, 2 * sizeof(int));
    std::memcpy(w + 21, w22, 2 * sizeof(int));
    w[23] = *w24;
    w[24] = *w25;
    host::copy_out({t1, t1_len}, co2.texts[0], 8);
    host::copy_out({t2, t2_len}, co2.texts[1], 8);
    host::copy_out({t3, t3_len}, co2.texts[2], 8);
    host::copy_out({t4, t4_len}, co2.texts[3], 8);
    host::copy_out({l1, l1_len}, co2.long_texts[0], 80);
    host::copy_out({l2, l2_len}, co2.long_texts[1], 80);
    host::copy_out({l3, l3_len}, co2.long_texts[2], 80);
    host::copy_out({l4, l4_len}, co2.long_texts[3], 80);
    host::copy_out({chain, chain_len}, co2.chain, 8);
    host::copy_out({bytes, bytes_len}, co2.bytes, 3);
    sessrply::rdrco1().abend_status = 0;
    abend_trace("RDPIST", "PROCESS INF. STORAGE: OK");
    return host::kOk;
}

int rdpire(int* w1, int* w2, int* w9, char* t1, char* l1, char* t2, char* l2, char* l3, char* l4,
           int* w14, int* w16, int* w18, char* t3, char* chain, int* w19, char* bytes, int* w20,
           int* w22, char* t4, int* w24, int* w25, int* mode, int* abend, int* result, int* state,
           int* ier, std::size_t t1_len, std::size_t l1_len, std::size_t t2_len,
           std::size_t l2_len, std::size_t l3_len, std::size_t l4_len, std::size_t t3_len,
           std::size_t chain_len, std::size_t bytes_len, std::size_t t4_len) {
    *ier = 0;
    rdrres();
    const auto& co2 = sessrply::rdrco2();
    const int* w = co2.words;
    *w1 = w[0];
    std::memcpy(w2, w + 1, 7 * sizeof(int));
    std::memcpy(w9, w + 8, 5 * sizeof(int));
    std::memcpy(w14, w + 13, 2 * sizeof(int));
    std::memcpy(w16, w + 15, 2 * sizeof(int));
    *w18 = w[17];
    *w19 = w[18];
    std::memcpy(w20, w + 19, 2 * sizeof(int));
    std::memcpy(w22, w + 21, 2 * sizeof(int));
    *w24 = w[23];
    *w25 = w[24];
    host::copy_out({co2.texts[0], 8}, t1, t1_len);
    host::copy_out({co2.texts[1], 8}, t2, t2_len);
    host::copy_out({co2.texts[2], 8}, t3, t3_len);
    host::copy_out({co2.texts[3], 8}, t4, t4_len);
    host::copy_out({co2.long_texts[0], 80}, l1, l1_len);
    host::copy_out({co2.long_texts[1], 80}, l2, l2_len);
    host::copy_out({co2.long_texts[2], 80}, l3, l3_len);
    host::copy_out({co2.long_texts[3], 80}, l4, l4_len);
    host::copy_out({co2.chain, 8}, chain, chain_len);
    std::memcpy(bytes, co2.bytes, std::min<std::size_t>(bytes_len, 3));
    auto& co1 = sessrply::rdrco1();
    co1.recorder_mode = 0;
    char name[8];
    rdcqmo(name, sizeof name);
    const std::string_view n = sessrply::field_text(name, 8);
    co1.recorder_mode = n == "MANUAL" ? 1 : n == "AUTO" ? 2 : n == "BATCH" ? 3 : n == "RATRAP" ? 4 : 0;
    *mode = co1.recorder_mode;
    *abend = co1.abend_status;
    *result = co1.result_status;
    *state = co1.state;
    abend_trace("RDPIRE", "PROCESS INF. RECALL: OK");
    return host::kOk;
}

int rdenre(int* ier) {
    *ier = 0;
    const int mode = sessrply::rdrco1().recorder_mode;
    const bool automatic = mode == 2 || mode == 3 || mode == 4;
    if (automatic) rdceos();
    if (sessrply::tracing(kAbendTrace)) {
        sessrply::trace_line("RDENRE", automatic ? "END OF AUTO/BATCH SESSION: OK" : "END OF AUTO/BATCH SESSION: PB");
        if (!automatic) sessrply::trace_ier("RDENRE", 2);
    }
    return automatic ? host::kOk : host::fail(ier, 2);
}

}  // extern "C"
