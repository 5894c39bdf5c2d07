// The commands that play a module's program over a host model: dialogue scripts (dialogue,
// detail-space), captured and replayed scripts (script-capture, script-replay), the plant
// extraction (extract) and the skin surface (skin-surface).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/capture/capture.h"
#include "host/capture/harness.h"
#include "host/dialogue/detail_space.h"
#include "host/dialogue/monitor.h"
#include "host/dmhost/dmhost.h"
#include "host/drafting/view_parameters.h"
#include "host/errors/errors.h"
#include "host/errors/state.h"
#include "host/extract/extraction_player.h"
#include "host/extract/framework.h"
#include "host/extract/plant_model.h"
#include "host/files.h"
#include "host/kernel/patch_surfaces.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/space_updates.h"
#include "host/objects/objects.h"
#include "host/strings/strings.h"
#include "host/vlkhost/commands.h"

namespace vlkhost {

namespace {

bool parse_real(const char* s, double* out) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s, &end);
    if (end == s || *end || errno || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

}  // namespace

// The skin-surface computation of SKNSURFC on a model of a library, its results printed.
int skin_surface(int argc, char** argv) {
    const char* library = argv[0];
    const char* name = argv[1];
    int skin = 0, reference = 0;
    double tolerances[2] = {}, weights[2] = {};
    if (!parse_int(argv[2], &skin) || !parse_int(argv[3], &reference) || !parse_real(argv[4], &tolerances[0]) ||
        !parse_real(argv[5], &tolerances[1]) || (argc == 8 && (!parse_real(argv[6], &weights[0]) ||
                                                              !parse_real(argv[7], &weights[1])))) {
        std::fprintf(stderr, "vlkhost: skin-surface takes two element numbers, two tolerances and two weights\n");
        return 2;
    }
    // Deviations are measured in tolerances and a weight scales an energy: a tolerance of 0 or
    // below, or a negative weight, has no meaning.
    if (!(tolerances[0] > 0.0) || !(tolerances[1] > 0.0) || weights[0] < 0.0 || weights[1] < 0.0) {
        std::fprintf(stderr, "vlkhost: skin-surface takes tolerances above 0 and weights of 0 or above\n");
        return 2;
    }
    using Gcsska = int (*)(const int*, const int*, const int*, const int*, const double*, double*, const int*, int*,
                           double*, double*, double*, double*, int*, const double*, int*, double*, int*);
    int ier = 0;
    void* fn = host::binder::resolve("SKNSURFC", "GCSSKA", &ier);
    if (!fn) return report(ier);
    LibraryHold hold;
    host::Name8 ddn;
    if (!hold_library(library, hold) || !read_model(library, name, ddn)) return 1;
    // A mesh is asked for (word 1); the continuity of the fit is the first one (mode 0).
    const int start = 1, request[2] = {1, 0}, mode = 0;
    int new_element = 0, listed = 0, table = 0;
    double dev_b = 0, dev_i = 0, radius_p = 0, radius_n = 0, negative = 0;
    int r = 0;
    {
        host::binder::ModuleScope running(host::binder::block_of("SKNSURFC"));
        r = reinterpret_cast<Gcsska>(fn)(&start, &skin, request, &reference, tolerances, weights, &mode, &new_element,
                                         &dev_b, &dev_i, &radius_p, &radius_n, &listed,
                                         static_cast<const double*>(host::kernel::dynar()), &table, &negative, &ier);
    }
    std::printf("SKNSURFC.GCSSKA -> %s, ier %d\n", r ? "failed" : "ok", ier);
    if (r) {
        if (table) detes(&table, &ier);
        return report(ier);
    }
    std::printf("new element %d\nboundary deviation %.17g\ninternal deviation %.17g\n", new_element, dev_b, dev_i);
    std::printf("positive radius %.17g\nnegative radius %.17g\nnegative-side deviation %.17g\n", radius_p, radius_n,
                negative);
    std::printf("nodes beyond twice their tolerance %d\n", listed);
    const auto* nodes = table ? static_cast<const double*>(host::table_data(table)) : nullptr;
    for (int k = 0; nodes && k < listed; ++k)
        std::printf("  %.17g %.17g %.17g\n", nodes[3 * k], nodes[3 * k + 1], nodes[3 * k + 2]);
    if (table) {
        int e = 0;
        detes(&table, &e);
    }
    return write_back(ddn, library, name);
}

// The view's parameter that lists the disciplines extracted into it, one letter each.
constexpr const char* kExtractedParameter = "EXTRACT";

// Extracts the drawing of a plant model's current view through PLNTEXTR, one discipline after
// the other, as the framework plays them, and writes the model back when all of them played.
int extract(const char* library, const char* name, const char* disciplines) {
    // Each plant discipline once: a second play would draw the view's elements again.
    const std::string_view asked(disciplines);
    bool known = !asked.empty();
    for (std::size_t i = 0; i < asked.size() && known; ++i)
        known = std::string_view("URPHEC").find(asked[i]) != std::string_view::npos &&
                asked.find(asked[i]) == i;
    if (!known) {
        std::fprintf(stderr,
                     "vlkhost: disciplines \"%s\": the plant extraction plays each of U R P H E C at most "
                     "once, one at least\n",
                     disciplines);
        return 1;
    }
    // The library is held from the read to the write: a change another command makes meanwhile
    // is not written over.
    LibraryHold hold;
    host::Name8 ddn;
    if (!hold_library(library, hold) || !read_model(library, name, ddn)) return 1;
    const int n = 1, one = 1;
    std::string why;
    const int setup = host::extract::load_plant(n, &why);
    if (!why.empty()) {
        std::fprintf(stderr, "vlkhost: %s: %s; nothing extracted\n", name, why.c_str());
        return 1;
    }
    host::model::Model& m = *host::model::slot(n);
    const int view = static_cast<int>(m.g(host::model::ges::kView));
    if (!host::model::is_kind(m, view, host::model::kind::kView)) {
        std::fprintf(stderr, "vlkhost: %s has no current view to extract\n", name);
        return 1;
    }
    // The disciplines a view was extracted for are kept with it: a second play of one would draw
    // its elements over the drawing already there.
    std::string extracted;
    if (const int e = host::model::find_parameter(m, kExtractedParameter, view)) {
        const auto b = host::model::block(host::model::record(m, e));
        if (host::model::parameter_fits(b) && host::model::get32(b[1], 0) == 11) {
            extracted.resize(static_cast<std::size_t>(host::model::get32(b[1], 4)));
            host::model::read_parameter_values(b, 11, static_cast<int>(extracted.size()), extracted.data());
        }
    }
    for (const char d : asked)
        if (extracted.find(d) != std::string::npos) {
            std::fprintf(stderr, "vlkhost: view %d of %s holds the extraction of discipline %c already; nothing "
                         "extracted\n", view, name, d);
            return 1;
        }
    int ier = 0, given = 0;
    // The object that holds the disciplines is the view's drawing setup.
    if (setup != 0 && g6arsu(&n, &view, &given, &ier) == 0 && given == 0) {
        if (host::drafting::add_drawing_setup(m, setup) || g6aasu(&n, &view, &setup, &ier)) return report(ier);
    }
    const auto callbacks = host::extract::module_callbacks("PLNTEXTR");
    std::string done;
    bool failed = false;
    int count = 0;
    for (const char* d = disciplines; *d && !failed; ++d) {
        int entries = 0, width = 0, more = 0, own = 0;
        if (host::extract::plant_entries(n, *d, &entries, &ier)) return report(ier);
        gusinf(&entries, &width, &more, &ier);
        count += more;
        host::extract::PlayedView played;
        failed = host::extract::play_extraction(n, view, *d, view, entries, callbacks, &played, &ier) != 0;
        gusend(&entries, &own);
        if (played.out2d != 0) gusend(&played.out2d, &own);
        if (failed) {
            std::fprintf(stderr, "vlkhost: discipline %c: %s%s failed\n", *d, played.failed.empty() ? "" : "its step ",
                         played.failed.empty() ? "the play" : played.failed.c_str());
            break;
        }
        done += (done.empty() ? "" : ", ") + std::string(1, *d) + ": " + std::to_string(played.pieces.size()) +
                " drawn";
    }
    // What the callbacks reported and survived, as the framework's log shows it.
    for (const auto& r : host::extract::reports())
        std::fprintf(stderr, "vlkhost: %s reported error %d through %s\n", r.routine.c_str(), r.code,
                     r.service.c_str());
    if (failed) return report(ier);
    extracted += asked;
    if (const int e = host::model::set_parameter(m, kExtractedParameter, 11, static_cast<int>(extracted.size()),
                                                 extracted.data(), view))
        return report(host::post_error(e, {kExtractedParameter}));
    host::objects::checkpoint();
    const host::Fixed<host::kModelNameLen> model(name);
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size())) return report(ier);
    std::printf("view %d of %s extracted from %d element entries (%s); model saved\n", view, name, count,
                done.c_str());
    return 0;
}

// Registers a dialogue module's program and plays a script over it, on a host model read from a
// library when one is named. The model is written back only when the whole script ran and no step
// reported an error: a step that failed went on with the dialogue, but the script did not do what
// it says, and what the step left behind is not to replace the stored model.
int dialogue(const char* module, const char* script, const char* library, const char* name) {
    std::string text, why;
    if (!host::read_regular_file(script, text, &why, std::size_t(1) << 20)) {
        std::fprintf(stderr, "%s cannot be read (%s)\n", script, why.c_str());
        return 1;
    }
    int ier = 0;
    host::Name8 ddn;
    const int n = 1, zero = 0, one = 1;
    const host::Fixed<host::kModelNameLen> model(name ? name : "");
    LibraryHold hold;
    if (library) {
        if (!model_name_fits(name)) return 1;
        if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
        // Held from the read to the write: a change another command makes meanwhile is not
        // written over.
        if (!hold_library(library, hold)) return 1;
        if (gimrea(&n, ddn.data(), model.data(), &zero, &zero, &ier, ddn.size(), model.size())) return report(ier);
        // The model in work is the object layer's current model, whose objects the tools search.
        host::objects::select_model(n);
    }
    if (host::dialogue::register_module(module, &ier)) return report(ier);
    const std::size_t before = host::errors_reported().size();
    if (host::dialogue::play(module, text, script, &ier)) return report(ier);
    const std::vector<int>& reported = host::errors_reported();
    const auto failed = std::size_t(std::count_if(reported.begin() + std::ptrdiff_t(before), reported.end(),
                                                  [&](int code) { return !host::closing_message(module, code); }));
    std::size_t steps = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = host::trim(rest.substr(0, nl));
        if (!line.empty() && line.front() != '#') ++steps;
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    }
    if (failed) {
        std::printf("dialogue of %s played, steps %zu; its steps reported %zu error%s%s\n", module, steps, failed,
                    failed == 1 ? "" : "s", library ? "; model not saved" : "");
        return 1;
    }
    // The dialogue's object-layer changes are accepted with it, so that what they did to the model
    // (an object's element that goes with it) is in what is saved.
    if (library) host::objects::checkpoint();
    if (library && gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size()))
        return report(ier);
    std::printf("dialogue of %s played, steps %zu%s%s\n", module, steps, library ? "; model saved: " : "",
                library ? name : "");
    return 0;
}

// Runs the detail space over a script of interactions on a host model of a library, which is
// written back when the script has run.
int detail_space(const char* script, const char* library, const char* name) {
    std::string text, why;
    if (!host::read_regular_file(script, text, &why, std::size_t(1) << 20)) {
        std::fprintf(stderr, "%s cannot be read (%s)\n", script, why.c_str());
        return 1;
    }
    if (!model_name_fits(name)) return 1;
    int ier = 0;
    host::Name8 ddn;
    const int n = 1, zero = 0, one = 1;
    const host::Fixed<host::kModelNameLen> model(name);
    if (!library_ddn(library, ddn, &ier)) return ier ? report(ier) : 1;
    // Held from the read to the write: a change another command makes meanwhile is not written
    // over.
    LibraryHold hold;
    if (!hold_library(library, hold)) return 1;
    if (gimrea(&n, ddn.data(), model.data(), &zero, &zero, &ier, ddn.size(), model.size())) return report(ier);
    // The library reader changes what some menus offer: bound only when asked for.
    if (const char* reader = std::getenv("VLK_LIBRARY_READER"); reader && std::string_view(reader) == "YES")
        host::binder::register_routine("HM223", "LB01RE", reinterpret_cast<void*>(&lbfrea));
    const host::binder::Module* m = host::binder::load("DETLSPC", &ier);
    if (!m) return report(ier);
    void* fn = host::binder::start_routine("DETLSPC", &ier);
    if (!fn) return report(ier);
    {
        host::binder::ModuleScope running(m->block);
        if (host::detail_space::run(reinterpret_cast<void (*)()>(fn), text, script, &ier)) return report(ier);
    }
    for (const auto& line : host::detail_space::output()) std::printf("%s\n", line.c_str());
    host::objects::checkpoint();
    if (gimwri(&n, ddn.data(), model.data(), &one, &one, &ier, ddn.size(), model.size())) return report(ier);
    std::printf("detail space ended; model saved: %s\n", name);
    return 0;
}

namespace {

// Record names are 80 characters in the capture file: a longer one would name another record.
bool record_names_fit(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (std::strlen(name) <= host::capture::kRecordNameLen) continue;
        std::fprintf(stderr, "vlkhost: record name longer than %zu characters: %s\n",
                     host::capture::kRecordNameLen, name);
        return false;
    }
    return true;
}

// The session recorder's files: the capture file and the library of the session's model, which
// is also the project file the environment names.
bool recorder_files(const char* file, const char* library, host::Name8& ddn) {
    int ier = 0;
    if (!library_ddn(library, ddn, &ier)) {
        if (ier) report(ier);
        return false;
    }
    const std::string dd(host::rtrim(std::string_view(ddn.data(), ddn.size())));
    const std::string dir = host::model::library_dir(dd);
    host::capture::assign("FT12F001", file, host::capture::kDefaultMaxBytes, file);
    host::capture::assign(dd, dir, host::capture::kDefaultMaxBytes, library);
    host::capture::assign("PRJ", dir, host::capture::kDefaultMaxBytes, library);
    host::dm::set_library(dd, "MODEL", library, dir);
    return true;
}

}  // namespace

int script_capture(const char* module, const char* script, const char* file, const char* record,
                   const char* library, const char* model) {
    std::string text, why;
    if (!host::read_regular_file(script, text, &why, std::size_t(1) << 20)) {
        std::fprintf(stderr, "%s cannot be read (%s)\n", script, why.c_str());
        return 1;
    }
    host::Name8 ddn;
    LibraryHold hold;
    if (!model_name_fits(model) || !record_names_fit({record}) || !recorder_files(file, library, ddn) ||
        !hold_library(library, hold))
        return 1;
    host::capture::CaptureStart start;
    start.record = record;
    start.model_dd = std::string(ddn.data(), ddn.size());
    start.model = model;
    host::capture::Recorder recorder;
    host::capture::ScriptCapture done;
    const bool ok = host::capture::capture_script(recorder, module, text, start, &done);
    if (done.start != 0 && done.start != 14) {
        // The capture did not start (a record of that name that is no replay's is kept): nothing played.
        std::printf("script of %s not captured into %s of %s: capture start %d\n", module, record, file, done.start);
        return 1;
    }
    if (done.played != 0 || done.failed != 0) {
        // What did not play as the script says is no capture to replay.
        std::printf("script of %s not captured into %s of %s: steps %d, played %d; its steps reported %d error%s\n",
                    module, record, file, done.steps, done.played, done.failed, done.failed == 1 ? "" : "s");
        return done.played != 0 ? report(done.played) : 1;
    }
    std::printf("script of %s captured into %s of %s: steps %d, capture start %d, stop %d, played %d\n", module,
                record, file, done.steps, done.start, done.stop, done.played);
    return ok ? 0 : 1;
}

int script_replay(const char* module, const char* file, const char* record, const char* result,
                  const char* library) {
    // A replay reads a capture file: one that cannot be read is refused before any is made.
    std::string why;
    if (const int fd = host::open_regular_file(file, &why); fd < 0) {
        std::fprintf(stderr, "vlkhost: capture file %s cannot be read (%s)\n", file, why.c_str());
        return 1;
    } else {
        ::close(fd);
    }
    host::Name8 ddn;
    // The replay writes its resulting model into the library: held from the read to the write.
    LibraryHold hold;
    if (!recorder_files(file, library, ddn) || !hold_library(library, hold)) return 1;
    if (!record_names_fit({record, result})) return 1;
    host::capture::ReplayStart start;
    start.record = record;
    start.result = result;
    host::capture::Recorder recorder;
    host::capture::ScriptReplay done;
    const bool ok = host::capture::replay_script(recorder, module, start, &done);
    std::printf("script %s of %s replayed: steps %d, replay start %d, end %d; %s\n", record, file, done.steps,
                done.start, done.end, done.comparison.c_str());
    for (const auto& line : host::capture::report_lines("FT12F001", result))
        std::printf("  %s\n", std::string(host::rtrim(line)).c_str());
    return ok && done.same && done.end == 0 ? 0 : 1;
}

}  // namespace vlkhost
