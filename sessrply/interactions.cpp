// Interactions written while capturing and read back while replaying.
#include <cstdint>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/endian.h"
#include "host/model/axis_systems.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"
#include "sessrply/steps.h"

namespace {

constexpr int kInteractionTrace = 2;

// Word `word` (1 or 2) of cell `cell` (from 1) of an interaction buffer.
int cell_word(const void* buffer, int cell, int word) {
    return std::int32_t(host::load_be32(static_cast<const char*>(buffer) + (cell - 1) * 8 + (word - 1) * 4));
}

// True when a counter stands `by` past the interaction limit; a record's count may be the largest
// integer.
bool past_limit(int counter, int by) {
    return std::int64_t(counter) == std::int64_t(sessrply::rdrco1().interaction_limit) + by;
}

std::string_view command_name(const void* buffer) {
    return {static_cast<const char*>(buffer) + (sessrply::kCommandCell - 1) * 8, 8};
}

// The command name with only its letters kept, as "RECORD" is recognised.
bool names_record(const void* buffer) {
    std::string letters;
    for (const char c : command_name(buffer))
        if (c >= 'A' && c <= 'Z') letters += c;
    return letters == "RECORD";
}

void trace_interaction(const char* routine, std::string_view what, int counter) {
    if (!sessrply::tracing(kInteractionTrace)) return;
    sessrply::trace_line(routine, what);
    sessrply::trace_line(routine, "NUMERO D INTERACTION = " + std::to_string(counter));
}

// The replay's reading ends: the replay is ended with it.
int end_of_reading(const char* routine, int* ier) {
    int e = 0;
    rdrclo(&e);
    sessrply::rdrco1().state = 0;
    if (sessrply::tracing(kInteractionTrace)) sessrply::trace_line(routine, "REPLAY PROCESS STOP");
    *ier = 2;
    return host::kFailed;
}

}  // namespace

extern "C" {

void rdrcui(const void* buffer, int* address) {
    *address = 0;
    const auto& co1 = sessrply::rdrco1();
    if (co1.state == 0) return;
    if (co1.state == 1 || co1.state == 3 || co1.recorder_mode == 4) {
        if (names_record(buffer)) sessrply::rdrco1().last_record_interaction = sessrply::rdrco3().captured;
    }
    if (co1.state != 2 && co1.state != 3) return;
    if (cell_word(buffer, 43, 2) == 1) *address = cell_word(buffer, 25, 1);
    if (sessrply::tracing(kInteractionTrace))
        sessrply::trace_line("RDRCUI", "IGRA LU = " + std::to_string(*address));
}

int rdrcin2(const void* buffer, const int* len, int* ier) {
    *ier = 0;
    auto& co1 = sessrply::rdrco1();
    auto& co3 = sessrply::rdrco3();
    // Cells past the interaction's length are not its own.
    const int kind = *len >= 1 ? cell_word(buffer, 1, 2) : 0;
    if (kind == 5) ++co3.captured;
    if (kind == 6 && *len >= sessrply::kCommandCell) {
        int address = 0;
        rdrcui(buffer, &address);
    }
    const char* rec = co1.state == 3 ? co1.second_record : co1.record;
    int e = 0;
    if (rdmwid2(co1.capture_dd, rec, len, buffer, &e, 8, 80)) {
        co1.last_record_interaction = 0;
        trace_interaction("RDRCIN2", "CAPTURE INTERACTION   : PB", co3.captured);
        *ier = 1;
        return host::kFailed;
    }
    if (co1.recorder_mode == 4) co1.state = co3.captured == co1.interaction_limit ? 2 : 5;
    if (co1.state == 3 && past_limit(co3.captured, 1)) {
        // The modify run's capture is complete.
        if (co1.save_flag == 'Y') rdcpof();
        co1.state = 0;
        char blank[56];
        host::pad(blank, sizeof blank);
        const int op = 1, status = 0;
        rdmwcd(co1.capture_dd, co1.second_record, &op, &co1.last_record_interaction, blank, blank + 20,
               blank + 40, &co1.save_flag, &e, 8, 80, 20, 20, 16, 1);
        rdmwri(co1.capture_dd, co1.second_record, &status, &e, 8, 80);
        rdmclo(co1.capture_dd, &e, 8);
    }
    trace_interaction("RDRCIN2", "CAPTURE INTERACTION   : OK", co3.captured);
    return host::kOk;
}

int rdrdat(void* buffer, int* len, int* len2, int* ier) {
    *ier = 0;
    auto& co1 = sessrply::rdrco1();
    auto& co3 = sessrply::rdrco3();
    ++co3.replayed;
    if (past_limit(co3.replayed, 1) || co1.replay_stop == 1 || co1.replay_stop == 3)
        return end_of_reading("RDRDAT", ier);
    int e = 0;
    const int max = sessrply::kMaxInteraction;
    if (rdmrid(co1.replay_dd, co1.record, &max, len, len2, buffer, &e, 8, 80)) {
        sessrply::warn("RECORD INTERNAL READ PROBLEM");
        return end_of_reading("RDRDAT", ier);
    }
    const bool whole = *len >= sessrply::kCommandCell;
    int address = 0;
    if (whole) rdrcui(buffer, &address);
    int element = 0;
    if (address != 0 && giurec(&address, &element, &e) && sessrply::replay_trace_on(true)) {
        co1.abend_status = 2;
        char line[80];
        host::copy_out("INVALID MODEL ADRESS : IGRA =         AT INTER :      ", line, sizeof line);
        sessrply::put_number(line + 30, 7, 4, address);
        sessrply::put_number(line + 49, 5, 4, co3.replayed);
        sessrply::warn({line, sizeof line});
    }
    if (co3.replayed == co1.interaction_limit)
        *ier = whole && command_name(buffer) == "RECORD  " ? (co1.state == 3 ? 3 : 1) : 0;
    if (sessrply::tracing(kInteractionTrace)) {
        sessrply::trace_line("RDRDAT", "REPLAY DATA READ: OK");
        sessrply::trace_line("RDRDAT", "NUMERO D INTERACTION = " + std::to_string(co3.replayed));
        sessrply::trace_ier("RDRDAT", *ier);
    }
    return *ier ? host::kFailed : host::kOk;
}

int rdrdat2(void* buffer, int* len, int* ier) {
    *ier = 0;
    auto& co1 = sessrply::rdrco1();
    auto& co3 = sessrply::rdrco3();
    if (co1.replay_stop == 1 || co1.replay_stop == 3) return end_of_reading("RDRDAT2", ier);
    int e = 0;
    const int max = sessrply::kMaxInteraction;
    if (rdmrid2(co1.replay_dd, co1.record, &max, len, buffer, &e, 8, 80)) {
        sessrply::warn("RECORD INTERNAL READ PROBLEM");
        return end_of_reading("RDRDAT2", ier);
    }
    if (*len >= 1 && cell_word(buffer, 1, 2) == 5) ++co3.replayed;
    if (past_limit(co3.replayed, 2)) return end_of_reading("RDRDAT2", ier);
    if (past_limit(co3.replayed, 1)) *ier = co1.state == 3 ? 3 : 1;
    if (sessrply::tracing(kInteractionTrace)) {
        sessrply::trace_line("RDRDAT2", "REPLAY DATA READ: OK");
        sessrply::trace_line("RDRDAT2", "NUMERO D INTERACTION = " + std::to_string(co3.replayed));
        sessrply::trace_ier("RDRDAT2", *ier);
    }
    return *ier ? host::kFailed : host::kOk;
}

}  // extern "C"
