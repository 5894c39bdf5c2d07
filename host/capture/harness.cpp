// The recorder harness over the capture and replay module's RD entries.
#include "host/capture/harness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dialogue/monitor.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/state.h"

namespace host::capture {

namespace {

// A script is held as one interaction per step, closed by an OUTCOME interaction and a RECORD one;
// replaying reads the steps back, plays them as one script and compares the outcomes. Cells are
// numbered from 1 and are 8 bytes long: the kind sits at byte 4, the command at byte 344 (cell
// 44), the text length at byte 352 (cell 45) and the text from byte 360. The building and reading
// functions share these numbers, so a change here alters both.
constexpr int kStepKind = 5, kRecordKind = 6;
constexpr int kCommandCell = 44, kTextCell = 45;
constexpr int kMaxCellsReplayed = 125000;  // what the module reads an interaction into

// Cuts or blank-pads to exactly n characters, the form the entries take: "AB" with n = 8 becomes
// "AB" and six blanks, and a longer value loses its tail without notice.
std::string fixed(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, std::min(s.size(), n)));
    out.resize(n, ' ');
    return out;
}

// An entry of the module, bound for this call.
template <class Sig, class... A>
int entry(const std::string& module, const char* routine, A... args) {
    // Sig is spelled out by each caller. Integers go by address, and the length of each character
    // argument follows by value at the end, in the order of those arguments; a length out of order
    // would describe the wrong text.
    const Bound<Sig> fn(module, routine);
    return fn(args...);
}

std::vector<char> interaction_of(int kind, std::string_view command, std::string_view text) {
    // Rounds the text up to whole cells: 10 characters need 45 + 2 = 47 cells, or 376 bytes, and
    // the last 6 stay zero. An empty text gives 45 cells.
    const std::size_t cells = std::size_t(kTextCell) + (text.size() + 7) / 8;
    std::vector<char> b(cells * 8, '\0');
    store_be32(b.data() + 4, std::uint32_t(kind));
    std::memcpy(b.data() + (kCommandCell - 1) * 8, fixed(command, 8).data(), 8);
    store_be32(b.data() + (kTextCell - 1) * 8, std::uint32_t(text.size()));
    if (!text.empty()) std::memcpy(b.data() + kTextCell * 8, text.data(), text.size());
    return b;
}

std::string command_of(std::span<const char> cells) {
    // Cell 44 must be held whole, so fewer than 352 bytes give an empty command. Dropping the
    // padding blanks lets callers compare with a plain word such as "OUTCOME".
    if (cells.size() < std::size_t(kCommandCell) * 8) return {};
    return std::string(rtrim({cells.data() + (kCommandCell - 1) * 8, 8}));
}

// The steps of a script: its lines that are neither blank nor comments.
std::vector<std::string> script_steps(std::string_view script) {
    std::vector<std::string> steps;
    while (!script.empty()) {
        const std::size_t nl = script.find('\n');
        std::string_view line = script.substr(0, nl);
        // With no newline left, the rest of the script is the last line and the view is emptied,
        // which ends the loop.
        script = nl == std::string_view::npos ? std::string_view{} : script.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view t = trim(line);
        // The test is on the trimmed line, so an indented # still marks a comment, and steps are
        // kept without their surrounding blanks.
        if (!t.empty() && t.front() != '#') steps.emplace_back(t);
    }
    return steps;
}

// The number comes first so that replay_script can read it back with atoi; the message after it
// takes part in the comparison too.
std::string outcome_text(int ier) {
    return ier == 0 ? std::string("0") : std::to_string(ier) + " " + error_message(ier);
}

}  // namespace

Recorder::Recorder(std::string module) : module_(std::move(module)) {}

int Recorder::start_capture(const CaptureStart& s) {
    // The padded copies are named locals because the entry gets pointers into them, which must
    // hold until the call returns.
    const std::string dd = fixed(s.dd, 8), rec = fixed(s.record, 80), mdd = fixed(s.model_dd, 8),
                      model = fixed(s.model, 80);
    int ier = 0;
    entry<int(const char*, const char*, const int*, const char*, const char*, int*, std::size_t,
              std::size_t, std::size_t, std::size_t)>(module_, "RDCAIN", dd.data(), rec.data(),
                                                      s.options.data(), mdd.data(), model.data(), &ier,
                                                      dd.size(), rec.size(), mdd.size(), model.size());
    return ier;
}

int Recorder::interaction(std::span<const char> cells) {
    // Only whole cells are counted, so up to 7 trailing bytes would be left out; interaction_of
    // builds whole cells.
    const int len = int(cells.size() / 8);
    int ier = 0;
    entry<int(const void*, const int*, int*)>(module_, "RDRCIN2", static_cast<const void*>(cells.data()),
                                               &len, &ier);
    return ier;
}

// keep is handed on as given: capture_script passes 0 after a failed play and 1 once the outcome
// has been written.
int Recorder::stop_capture(int keep) {
    int ier = 0;
    entry<int(const int*, int*)>(module_, "RDCAST", &keep, &ier);
    return ier;
}

int Recorder::start_replay(const ReplayStart& s) {
    const std::string dd = fixed(s.dd, 8), rec = fixed(s.record, 80), res = fixed(s.result, 80),
                      mdd = fixed(s.model_dd, 8), model = fixed(s.model, 80);
    int ier = 0;
    entry<int(const char*, const char*, const char*, const char*, const char*, const int*, const int*,
              const int*, const int*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
              std::size_t)>(module_, "RDREIN", dd.data(), rec.data(), res.data(), mdd.data(),
                            model.data(), s.options.data(), &s.meatim, &s.stdevi, &s.nbrint, &ier,
                            dd.size(), rec.size(), res.size(), mdd.size(), model.size());
    return ier;
}

int Recorder::start_modify(std::string_view dd, std::string_view record, std::string_view modified,
                           std::array<int, 2> options, int meatim, int stdevi, int nbrint) {
    const std::string d = fixed(dd, 8), rec = fixed(record, 80), mod = fixed(modified, 80);
    int ier = 0;
    entry<int(const char*, const char*, const char*, const int*, const int*, const int*, const int*,
              int*, std::size_t, std::size_t, std::size_t)>(module_, "RDMOIN", d.data(), rec.data(),
                                                             mod.data(), options.data(), &meatim,
                                                             &stdevi, &nbrint, &ier, d.size(),
                                                             rec.size(), mod.size());
    return ier;
}

int Recorder::restart_capture() {
    int ier = 0;
    entry<int(int*)>(module_, "RDCARE", &ier);
    return ier;
}

int Recorder::next(std::vector<char>& cells) {
    // The entry is not told how much room there is, so the buffer is brought to the full 1,000,000
    // bytes before each call, whatever size the last one left.
    cells.assign(std::size_t(kMaxCellsReplayed) * 8, '\0');
    int len = 0, len2 = 0, ier = 0;
    entry<int(void*, int*, int*, int*)>(module_, "RDRDAT", static_cast<void*>(cells.data()), &len, &len2,
                                        &ier);
    // Code 2 leaves no cells. Otherwise the buffer shrinks to the length returned, held between 0
    // and the room so that a bad length cannot enlarge it; the second length is not used.
    cells.resize(ier == 2 ? 0 : std::size_t(std::clamp(len, 0, kMaxCellsReplayed)) * 8);
    return ier;
}

// The answer is the entry's own return value, as there is no ier argument. Text beyond 80
// characters is cut for the entry only.
int Recorder::process_step(std::string_view text, int v1, int v2, int v3) {
    const std::string t = fixed(text, 80);
    return entry<int(const char*, const int*, const int*, const int*, std::size_t)>(
        module_, "RDRPRO", t.data(), &v1, &v2, &v3, t.size());
}

int Recorder::message(std::string_view text) {
    const std::string t = fixed(text, 80);
    return entry<int(const char*, std::size_t)>(module_, "RDRMSG", t.data(), t.size());
}

int Recorder::end_replay() {
    int ier = 0;
    entry<int(int*)>(module_, "RDRCLO", &ier);
    return ier;
}

int Recorder::stop_replay() {
    int ier = 0;
    entry<int(int*)>(module_, "RDREST", &ier);
    return ier;
}

int Recorder::abend(int kind, std::string_view code) {
    const std::string c = fixed(code, 6);
    return entry<int(const int*, const char*, std::size_t)>(module_, "RDRABN", &kind, c.data(), c.size());
}

namespace {
using ProcessSig = int(int*, int*, int*, char*, char*, char*, char*, char*, char*, int*, int*, int*, char*,
                       char*, int*, char*, int*, int*, char*, int*, int*, int*, std::size_t, std::size_t,
                       std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                       std::size_t, std::size_t);
using RecallSig = int(int*, int*, int*, char*, char*, char*, char*, char*, char*, int*, int*, int*, char*,
                      char*, int*, char*, int*, int*, char*, int*, int*, int*, int*, int*, int*, int*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                      std::size_t, std::size_t, std::size_t, std::size_t);

// The process information as the 21 arguments of the entries take it.
struct ProcessArguments {
    // The entries take pointers into this one array, at offsets 0, 1, 8, 13, 15, 17, 18, 19, 21,
    // 23 and 24. Each starts a run reaching to the next, so the order of the 25 words must not
    // change.
    std::array<int, 25> w{};
    // These strings are also the buffers RDPIRE writes into, so their sizes must stay equal to the
    // literal lengths passed: 8 for t and chain, 80 for l, 3 for bytes.
    std::string t[4], l[4], chain, bytes;
    explicit ProcessArguments(const ProcessInformation& p) : w(p.words) {
        for (int i = 0; i < 4; ++i) {
            t[i] = fixed(p.texts[std::size_t(i)], 8);
            l[i] = fixed(p.long_texts[std::size_t(i)], 80);
        }
        chain = fixed(p.chain, 8);
        bytes = fixed(p.bytes, 3);
    }
    // Texts come back at full width with their padding, so a caller comparing them with shorter
    // values must allow for trailing blanks.
    ProcessInformation info() const {
        ProcessInformation p;
        p.words = w;
        for (int i = 0; i < 4; ++i) {
            p.texts[std::size_t(i)] = t[i];
            p.long_texts[std::size_t(i)] = l[i];
        }
        p.chain = chain;
        p.bytes = bytes;
        return p;
    }
};
}  // namespace

int Recorder::store_process_information(const ProcessInformation& info) {
    // Works on a copy, since the entry takes pointers it may write through while info is const.
    ProcessArguments a(info);
    int ier = 0;
    int* w = a.w.data();
    entry<ProcessSig>(module_, "RDPIST", w, w + 1, w + 8, a.t[0].data(), a.l[0].data(), a.t[1].data(),
                      a.l[1].data(), a.l[2].data(), a.l[3].data(), w + 13, w + 15, w + 17, a.t[2].data(),
                      a.chain.data(), w + 18, a.bytes.data(), w + 19, w + 21, a.t[3].data(), w + 23, w + 24,
                      &ier, std::size_t(8), std::size_t(80), std::size_t(8), std::size_t(80), std::size_t(80),
                      std::size_t(80), std::size_t(8), std::size_t(8), std::size_t(3), std::size_t(8));
    return ier;
}

int Recorder::restart(Restarted* out) {
    // Unloading comes before the entry is bound, so that the recall does not run in the copy of
    // the module already loaded.
    binder::unload(module_);
    ProcessArguments a(ProcessInformation{});
    int ier = 0;
    int* w = a.w.data();
    entry<RecallSig>(module_, "RDPIRE", w, w + 1, w + 8, a.t[0].data(), a.l[0].data(), a.t[1].data(),
                     a.l[1].data(), a.l[2].data(), a.l[3].data(), w + 13, w + 15, w + 17, a.t[2].data(),
                     a.chain.data(), w + 18, a.bytes.data(), w + 19, w + 21, a.t[3].data(), w + 23, w + 24,
                     &out->mode, &out->abend, &out->result, &out->state, &ier, std::size_t(8), std::size_t(80),
                     std::size_t(8), std::size_t(80), std::size_t(80), std::size_t(80), std::size_t(8),
                     std::size_t(8), std::size_t(3), std::size_t(8));
    // Filled whatever ier is; fields the entry did not write are then zero or blank, as set up
    // above.
    out->info = a.info();
    return ier;
}

int Recorder::end_session() {
    int ier = 0;
    entry<int(int*)>(module_, "RDENRE", &ier);
    return ier;
}

std::vector<char> step_interaction(std::string_view step) {
    // The verb runs to the first blank, or is the whole step if there is none. "display x" gives
    // the command DISPLAY, while the text keeps the step as written.
    const std::string_view verb = step.substr(0, step.find(' '));
    return interaction_of(kStepKind, upper(verb), step);
}

std::vector<char> record_interaction() { return interaction_of(kRecordKind, "RECORD", {}); }

std::string interaction_step(std::span<const char> cells) {
    if (cells.size() < std::size_t(kTextCell) * 8) return {};
    const std::size_t n = load_be32(cells.data() + (kTextCell - 1) * 8);
    // The length comes from the data, so it is checked against the bytes after cell 45: 47 cells
    // leave 16, so 10 is accepted and 17 gives an empty step. The size test above keeps the
    // subtraction from wrapping.
    if (n > cells.size() - std::size_t(kTextCell) * 8) return {};
    return std::string(cells.data() + kTextCell * 8, n);
}

bool capture_script(Recorder& r, std::string_view module, std::string_view script,
                    const CaptureStart& start, ScriptCapture* out) {
    *out = ScriptCapture{};
    out->start = r.start_capture(start);
    if (out->start != 0 && out->start != 14) return false;
    const auto steps = script_steps(script);
    bool written = true;
    // The call stands before && so that later steps are still sent after one fails; written
    // remembers the failure.
    for (const auto& s : steps) written = r.interaction(step_interaction(s)) == 0 && written;
    out->steps = int(steps.size());
    int ier = 0;
    // Marks where this play's codes begin, so earlier ones are not counted as its failures. The
    // list must not shrink during the play.
    const std::size_t before = errors_reported().size();
    if (dialogue::register_module(module, &ier) == 0) dialogue::play(module, script, "captured script", &ier);
    out->played = ier;
    const std::vector<int>& reported = errors_reported();
    out->failed = int(std::count_if(reported.begin() + std::ptrdiff_t(before), reported.end(),
                                    [&](int code) { return !closing_message(module, code); }));
    // A play that failed is stopped with 0, before any OUTCOME is written.
    if (ier != 0 || out->failed != 0) {
        out->stop = r.stop_capture(0);
        return false;
    }
    written = r.interaction(interaction_of(kStepKind, "OUTCOME", outcome_text(ier))) == 0 && written;
    written = r.interaction(record_interaction()) == 0 && written;
    out->stop = r.stop_capture(1);
    return written && out->stop == 0;
}

bool replay_script(Recorder& r, std::string_view module, const ReplayStart& start, ScriptReplay* out) {
    *out = ScriptReplay{};
    out->start = r.start_replay(start);
    // Only 18 lets the replay go on; any other start code is left in out->start for the caller.
    if (out->start != 18) return false;
    std::string script, captured;
    std::vector<char> cells;
    bool outcome = false;
    for (int n = 1; !outcome; ++n) {
        const int ier = r.next(cells);
        if (ier == 2) return false;  // the record ended before its outcome
        const std::string step = interaction_step(cells);
        if (command_of(cells) == "OUTCOME") {
            captured = step;
            outcome = true;
            break;
        }
        // Steps are reported under their number, from 1, as they are read; the play itself waits
        // until the whole script is gathered.
        r.process_step(step, n, 0, 0);
        script += step + "\n";
        ++out->steps;
    }
    int ier = 0;
    if (dialogue::register_module(module, &ier) == 0) dialogue::play(module, script, "replayed script", &ier);
    out->replayed = ier;
    const std::string now = outcome_text(ier);
    // The whole text must match. With "0" captured and a replay ending in 8, same is false and
    // captured is 0.
    out->same = now == captured;
    out->captured = std::atoi(captured.c_str());
    out->comparison = out->same ? "SCRIPT REPLAYED AS CAPTURED: " + now
                                : "SCRIPT OUTCOME DIFFERS: CAPTURED " + captured + ", REPLAYED " + now;
    r.message(out->comparison);
    // The closing step carries the number of steps and 0 for the same outcome or 1 for a different
    // one; it is sent before the replay is ended.
    r.process_step("SCRIPT OUTCOME", out->steps, out->same ? 0 : 1, 0);
    out->end = r.end_replay();
    // True means the comparison was made, not that the outcomes agree; out->same tells that.
    return true;
}

}  // namespace host::capture
