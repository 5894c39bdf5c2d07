#pragma once
// The recorder harness: the host's session recorder as it drives the capture and replay module,
// calling the module's RD entries, bound by name, in the recorder's order: capture start, each
// interaction, stop; replay start, each interaction replayed, the process steps, the end of the
// replay; an abend, and the restart of the session, which hands the abend information back.
//
// Dialogue scripts are captured and replayed through it: each step of a script becomes one
// interaction (its verb as the command name), the script's outcome one more, and a "RECORD"
// command marks the end; the replay reads the steps back, plays them again over the same
// dialogue module, compares the outcome with the captured one and reports the comparison with
// the replay's last process step.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host::capture {

struct CaptureStart {
    std::string dd = "FT12F001", record, model_dd, model;
    std::array<int, 3> options{0, 0, 0};
};

struct ReplayStart {
    std::string dd = "FT12F001", record, result, model_dd, model;
    std::array<int, 5> options{1, 1, 0, 0, 0};
    int meatim = 0, stdevi = 0, nbrint = 0;
};

// The host's process information that the recorder stores at a session's start and gets back
// after a restart.
struct ProcessInformation {
    std::array<int, 25> words{};
    std::array<std::string, 4> texts{"", "", "", ""};
    std::array<std::string, 4> long_texts{"", "", "", ""};
    std::string chain = "CHNDEF";
    std::string bytes = "   ";
};

struct Restarted {
    int mode = 0, abend = 0, result = 0, state = 0;
    ProcessInformation info;
};

class Recorder {
public:
    explicit Recorder(std::string module = "SESSRPLY");

    // Each gives the entry's ier.
    int start_capture(const CaptureStart& s);
    int interaction(std::span<const char> cells);
    int stop_capture(int keep);
    int start_replay(const ReplayStart& s);                   // 18: the replay runs
    int start_modify(std::string_view dd, std::string_view record, std::string_view modified,
                     std::array<int, 2> options, int meatim, int stdevi, int nbrint);  // 15: it runs
    int restart_capture();
    // The next interaction replayed into `cells`: 0, 1 (or 3) the last one, 2 the replay ended.
    int next(std::vector<char>& cells);
    int process_step(std::string_view text, int v1, int v2, int v3);
    int message(std::string_view text);
    int end_replay();
    int stop_replay();
    int abend(int kind, std::string_view code);
    int store_process_information(const ProcessInformation& info);
    // The session ends and a new one starts: the module is loaded afresh, then asked for the
    // process and abend information.
    int restart(Restarted* out);
    int end_session();

private:
    std::string module_;
};

// Interactions of dialogue script steps.
inline constexpr int kInteractionCells = 44 + 16;  // the recorder's cells, then 128 text bytes
std::vector<char> step_interaction(std::string_view step);
std::vector<char> record_interaction();
// The step an interaction holds; empty for one that holds none.
std::string interaction_step(std::span<const char> cells);

struct ScriptCapture {
    int start = 0, stop = 0;  // the entries' codes
    int played = 0;           // the play's ier
    int failed = 0;           // the errors its steps reported
    int steps = 0;
};
// Plays a script over a registered dialogue module while capturing it; false when the capture
// could not start or stop, or a step could not be written. A play that failed, or whose steps
// reported errors, is not kept: the record is taken away and the result is false.
bool capture_script(Recorder& r, std::string_view module, std::string_view script,
                    const CaptureStart& start, ScriptCapture* out);

struct ScriptReplay {
    int start = 0, end = 0;
    int captured = 0, replayed = 0;  // the two plays' ier
    int steps = 0;
    bool same = false;
    std::string comparison;          // the line written with the last process step
};
// Replays a captured script over the dialogue module and compares its outcome; false when the
// replay could not start or its reading failed.
bool replay_script(Recorder& r, std::string_view module, const ReplayStart& start, ScriptReplay* out);

}  // namespace host::capture
