#pragma once
// The named areas SESSRPLY keeps from one entry call to the next, the warning list and the trace
// switches. Not re-entrant: one capture or replay at a time, as the recorder drives it.
#include <array>
#include <cstddef>
#include <string_view>

namespace sessrply {

inline constexpr std::size_t kLine = 80;
inline constexpr int kMaxWarnings = 300;

// Control area of the capture or replay under way.
struct Rdrco1 {
    char capture_dd[8], capture_model_dd[8], replay_model_dd[8];
    char record[80], result_record[80], capture_model[80], replay_model[80], second_record[80];
    char warnings[kMaxWarnings][kLine];
    char project_file[80];
    int capture_option1, capture_option2;
    int last_record_interaction;
    int replay_options[5];
    int restart_options[4];
    int modify_options[2];
    int meatim, stdevi, nbrint;
    int recorder_mode;   // 0 NONE, 1 MANUAL, 2 AUTO, 3 BATCH, 4 RATRAP
    int abend_status;
    int result_status;
    int state;           // 0 idle, 1 capturing, 2 replaying, 3 modify run, 4 capturing (option 3), 5 RATRAP capture
    int warning_count;
    int interrupt;
    int replay_stop;
    int interaction_limit;
    char save_flag;
    char replay_dd[8];
};

// Counters and texts of the replay's process steps.
struct Rdrco3 {
    char process_text[80];
    char message_text[80];
    int captured, replayed;
    int sum_first, sum_second;
    char trace_set_up, step_pending, message_pending;
};

// Trace switches: byte 5 for every routine; 1 capture, 2 replay, 3 abend, 4 the small services
// and the environment description.
struct Rdrdbg {
    unsigned char on[5];
};

// Process information: the host's, kept between RDPIST and RDPIRE and over an abend.
struct Rdrco2 {
    int words[25];
    char texts[4][8];
    char long_texts[4][80];
    char chain[8];  // "CHNDEF" at load
    char bytes[3];
};

// Abend information, left with the recorder over the restart of a session.
struct Rdrco4 {
    int abend_status;
    char capture_dd[8], capture_model_dd[8], replay_model_dd[8], replay_dd[8];
    char texts[4][8];
    char chain[8];
    char record[80], result_record[80], capture_model[80], replay_model[80], second_record[80],
        project_file[80];
    char long_texts[4][80];
    // rdrco1 from the first capture option to the recorder mode, then result status, state,
    // interrupt flag, replay stop flag and interaction limit.
    int controls[18];
    int result_status, state, interrupt, replay_stop, interaction_limit;
    int words[25];
    char save_flag;
    char bytes[3];
};

Rdrco1& rdrco1();
Rdrco2& rdrco2();
Rdrco3& rdrco3();
Rdrco4& rdrco4();
Rdrdbg& rdrdbg();
// The areas as at load.
void reset_areas();

// True when trace switch `group` (1 to 4) or byte 5 is on.
bool tracing(int group);
// Adds one warning line (the text, then blanks).
void warn(std::string_view text);
// The text of a fixed field without its trailing blanks.
std::string_view field_text(const char* field, std::size_t n);

// "*** <text>" on standard output.
void trace_text(std::string_view text);
// "*** <routine>: <text>".
void trace_line(std::string_view routine, std::string_view text);
// "*** <routine>: IER = <code>".
void trace_ier(std::string_view routine, int ier);

}  // namespace sessrply

extern "C" {
// The warning list: 0 empties it, 1 appends `count` lines, 2 gives the count, 3 the count and the
// lines held.
int rdrwar(const int* op, char* lines, int* count, std::size_t line_len);
}
