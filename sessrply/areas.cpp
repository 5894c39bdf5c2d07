// The module's areas, the warning list and the trace lines.
#include "sessrply/areas.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/callconv.h"

namespace sessrply {

namespace {
struct Areas {
    Rdrco1 co1;
    Rdrco2 co2;
    Rdrco3 co3;
    Rdrco4 co4;
    Rdrdbg dbg;
    Areas() { reset(); }
    void reset() {
        std::memset(&co1, 0, sizeof co1);
        std::memset(&co2, 0, sizeof co2);
        std::memset(&co3, 0, sizeof co3);
        std::memset(&co4, 0, sizeof co4);
        std::memset(&dbg, 0, sizeof dbg);
        // The text fields before the warning lines and the project file text start blank.
        host::pad(co1.capture_dd, sizeof co1.capture_dd);
        host::pad(co1.capture_model_dd, sizeof co1.capture_model_dd);
        host::pad(co1.replay_model_dd, sizeof co1.replay_model_dd);
        host::pad(co1.record, sizeof co1.record);
        host::pad(co1.result_record, sizeof co1.result_record);
        host::pad(co1.capture_model, sizeof co1.capture_model);
        host::pad(co1.replay_model, sizeof co1.replay_model);
        host::pad(co1.second_record, sizeof co1.second_record);
        host::pad(co1.project_file, sizeof co1.project_file);
        for (const int w : {3, 5, 19, 21}) co2.words[w] = 1;
        host::pad(&co2.texts[0][0], sizeof co2.texts);
        host::pad(&co2.long_texts[0][0], sizeof co2.long_texts);
        host::copy_out("CHNDEF", co2.chain, sizeof co2.chain);
    }
};
Areas& areas() {
    static Areas a;
    return a;
}
}  // namespace

Rdrco1& rdrco1() { return areas().co1; }
Rdrco2& rdrco2() { return areas().co2; }
Rdrco3& rdrco3() { return areas().co3; }
Rdrco4& rdrco4() { return areas().co4; }
Rdrdbg& rdrdbg() { return areas().dbg; }
void reset_areas() { areas().reset(); }

bool tracing(int group) {
    const auto& on = rdrdbg().on;
    return on[4] != 0 || (group >= 1 && group <= 4 && on[group - 1] != 0);
}

void warn(std::string_view text) {
    char line[kLine];
    host::copy_out(text, line, sizeof line);
    const int op = 1, one = 1;
    int count = one;
    rdrwar(&op, line, &count, sizeof line);
}

std::string_view field_text(const char* field, std::size_t n) { return host::rtrim({field, n}); }

void trace_text(std::string_view text) {
    std::string line = "*** ";
    line.append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void trace_line(std::string_view routine, std::string_view text) {
    trace_text(std::string(routine) + ": " + std::string(text));
}

void trace_ier(std::string_view routine, int ier) {
    trace_line(routine, "IER = " + std::to_string(ier));
}

}  // namespace sessrply

extern "C" int rdrwar(const int* op, char* lines, int* count, std::size_t line_len) {
    auto& a = sessrply::rdrco1();
    switch (*op) {
    case 0: a.warning_count = 0; break;
    case 1:
        // Beyond 300 lines the rest are dropped without notice.
        for (int i = 0; i < *count && a.warning_count < sessrply::kMaxWarnings; ++i)
            host::copy_out(std::string_view(lines + std::size_t(i) * line_len, line_len),
                           a.warnings[a.warning_count++], sessrply::kLine);
        break;
    case 2: *count = a.warning_count; break;
    case 3:
        *count = a.warning_count;
        for (int i = 0; i < a.warning_count; ++i)
            host::copy_out(std::string_view(a.warnings[i], sessrply::kLine),
                           lines + std::size_t(i) * line_len, line_len);
        break;
    default: break;
    }
    return 0;
}
