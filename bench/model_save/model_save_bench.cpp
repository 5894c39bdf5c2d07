// A host model of 100,000 elements (lines and points), on a SQLite file in the bench's folder:
//   - ours: the object API prepares the save (DMGGWM), the model write (DMGWEM) stores the model
//     file as the long field of its representation and runs the deferred statements, committed;
//   - host: the same model written as a model file by the host's own writer (write_file);
// and read back: ours by the model read (DMGREM) into another host model, the host's by its
// model-file reader (read_file).
// The folder is on /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/dm/dm_session.h"
#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/dmhost/dmhost.h"
#include "host/mmsession/models.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "host/dbdriver/driver.h"

namespace {

constexpr int kElements = 100000;
// The slot that holds the model to be saved. Reading back goes to slot 2, so the source stays
// there to compare with.
constexpr int kHostModel = 1;
constexpr char kEnv[] = "MSBENCH";
// Widths of the blank-padded fields passed to dmggwm_. They are used both to pad the text and as
// the trailing length arguments, so the two cannot drift apart.
constexpr std::size_t kName = 18, kText = 512, kPlace = 263;

// With decltype the signature follows the declaration in the header. The PDMODSTO routines below
// are spelled out by hand and must be kept in step with the routines themselves.
const host::Bound<decltype(dmggwm)> dmggwm_{"PDQRYOBJ", "DMGGWM"};
const host::Bound<decltype(dmexec)> dmexec_{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(const int*, const int*, char*, char*, int*, std::size_t, std::size_t)> dmnick_{"PDMODSTO",
                                                                                                     "DMNICK"};
const host::Bound<int(int*, const int*, const int*, void*, int*)> dmgwem_{"PDMODSTO", "DMGWEM"};
const host::Bound<int(const void*, const std::int64_t*, int*)> dmgrem_{"PDMODSTO", "DMGREM"};

const std::filesystem::path& dir() { return dmbench::folder("model_save_bench"); }

// Cuts as well as pads: a text longer than n loses its end.
std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

pdsql::ErrorPair pair{};
int exec(const std::string& s) { return dmexec_(s.data(), &pair, s.size()); }

// The model: half lines, half points, in the master workspace.
std::unique_ptr<host::model::Model> model() {
    auto m = host::model::make_model(100000.0, 1.0);
    for (int i = 0; i < kElements; ++i) {
        // The remainder gives the column and the quotient the row: 1234 is even and becomes a line
        // from (234, 1, 0) to (234.5, 1.5, 1), while 1235 becomes a point at (235, 1, 0).
        const double x = double(i % 1000), y = double(i / 1000);
        const double p1[3] = {x, y, 0}, p2[3] = {x + 0.5, y + 0.5, 1};
        int e = 0;
        if (i % 2 ? host::model::make_point(*m, p1, &e) : host::model::make_line(*m, p1, 1, p2, 1, &e)) return {};
    }
    return m;
}

// The host interface's environment change, as the host makes it before it saves or asks for a model.
const host::Bound<int(const char*, int*, std::size_t)> gdienv_{"PDHOSTIF", "GDIENV"};

bool start(std::string& why) {
    // Needs a model in slot kHostModel already, as the pointer is used without a test; both
    // callers put it there first. The size is in bytes, eight for each word of the data area.
    host::dm::set_model_size(kHostModel, 8.0 * double(host::model::slot(kHostModel)->data.size()));
    std::string schema =
        std::string(qdb::drv::system_schema_script()) + std::string(qdb::drv::environment_schema_script());
    if (!dmbench::start(dir(), "ms.sqlite", kEnv, "[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n", schema,
                        exec, why, true) ||
        !dmbench::model_dictionary(kEnv, "MSDICT", exec, why))
        return false;
    const std::string env8 = pad(kEnv, 8);
    int ier = 0;
    // On failure the comma expression sets the reason and yields false; on success the right side
    // is not evaluated and why stays as it was.
    return gdienv_(env8.data(), &ier, 8) == 0 || (why = "environment " + host::error_message(ier), false);
}
void stop() { dmbench::stop(exec, true); }

// Plain eight-character fields without a terminator, so readers must give the length, as
// ours_read() does with std::string(s.coid, 8).
struct Saved {
    char coid[8], compid[8];
};

// The two calls must keep their order: dmggwm_ prepares the save and hands back the identifiers,
// dmgwem_ then writes the model. The commit is part of the result, so a save that cannot be
// committed counts as failed.
bool ours_save(int serial, Saved* saved = nullptr) {
    std::string names, texts;
    // Names and texts run in parallel, entry by entry. The values carry their own SQL quotes. By
    // nmas = 1 and nobj = 2 the first entry goes with the master PART_LIST and the next two with
    // the object VELKA_MODEL, so their order matters.
    for (const auto& [n, t] : {std::pair{"S_PART_NUMBER", std::string("'P-100'")},
                               std::pair{"S_TYPE_REP", std::string("'CATPART'")},
                               std::pair{"C_NICKNAME", std::string("'Bench'")}}) {
        names += pad(n, kName);
        texts += pad(t, kText);
    }
    // Three blank entries follow the three filled ones, which brings the arrays to 6 x 18 = 108
    // and 6 x 512 = 3072 bytes.
    names += std::string(3 * kName, ' ');
    texts += std::string(3 * kText, ' ');
    const std::string env8 = pad(kEnv, 8), master = pad("PART_LIST", kName), object = pad("VELKA_MODEL", kName),
                      store = pad("B", 8), place = pad("DBLFAIX.BIN PATH SAVE" + std::to_string(serial), kPlace);
    const int nmas = 1, nobj = 2;
    int flags[4] = {0, 0, 0, 0}, ier = 0;
    char coid[8], compid[8];
    std::memset(coid, ' ', 8);
    std::memset(compid, ' ', 8);
    if (dmggwm_(&kHostModel, &nmas, &nobj, names.data(), texts.data(), env8.data(), master.data(), object.data(),
                store.data(), place.data(), flags, coid, compid, &pair, &ier, kName, kText, 8, kName, kName, 8, kPlace,
                8, 8))
        return std::fprintf(stderr, "DMGGWM failed: %d\n", ier), false;
    // Exactly eight letters, so the array has no terminator; its length goes at the end of the
    // dmnick_ call.
    char file[8] = {'D', 'A', 'T', 'A', 'B', 'A', 'S', 'E'}, title[80];
    std::memset(title, ' ', sizeof title);
    std::memcpy(title, "Bench", 5);
    const int remember = 3;
    dmnick_(&remember, &kHostModel, file, title, &ier, 8, 80);
    // dmgwem_ takes this argument through a pointer that is not const, so it gets a copy of the
    // constant.
    int m = kHostModel;
    const int keep = 0, option = 0;
    if (dmgwem_(&m, &keep, &option, &pair, &ier)) return std::fprintf(stderr, "DMGWEM failed: %d\n", ier), false;
    if (saved) {
        std::memcpy(saved->coid, coid, 8);
        std::memcpy(saved->compid, compid, 8);
    }
    return exec("COMMIT WORK") == 0;
}

// The stored model read into the current model of slot 2.
bool ours_read(const Saved& s) {
    // An empty model takes the place of whatever slot 2 held, so elements left from an earlier
    // read cannot make the comparison below succeed.
    host::model::put(2, host::model::make_model(100000.0, 1.0, true));
    std::int64_t area = 0;
    int ier = 0, e = 0;
    if (mdabeg(&area, &ier)) return false;
    const int one = 1;
    // The length is a member because mdacre() wants its address. It must equal the size of the
    // padded value beside it: 8 for the identifiers and the environment, 18 for the table.
    const struct {
        const char* key;
        std::string value;
        int n;
    } attributes[] = {{"COID", std::string(s.coid, 8), 8}, {"COMP", std::string(s.compid, 8), 8},
                      {"ENV ", pad(kEnv, 8), 8}, {"TAB ", pad("VELKA_MODEL", 18), 18}};
    for (const auto& a : attributes)
        if (mdacre(&area, a.key, "C", &one, &a.n, a.value.data(), &ier, 4, 1, a.value.size())) return false;
    const int r = dmgrem_(nullptr, &area, &ier);
    // Ends the area whether or not the read worked. It reports into e, so the code from dmgrem_ is
    // still in ier for the message below.
    mdaend(&area, &e);
    if (r) return std::fprintf(stderr, "DMGREM failed: %d %s\n", ier, host::error_message(ier).c_str()), false;
    const host::model::Model* m = host::model::slot(2);
    // Comparing with the source model turns a read that reports success but brings back something
    // else into a failure.
    return m && m->elements() == host::model::slot(kHostModel)->elements();
}

void Write_Ours(benchmark::State& state) {
    // Has to come before timed(), as start() takes the model's size from this slot. The serial
    // number lives outside the lambda so that it goes on counting from one save to the next.
    host::model::put(kHostModel, model());
    int serial = 0;
    dmbench::timed(state, start, stop, [&] { return ours_save(++serial); });
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

void Read_Ours(benchmark::State& state) {
    host::model::put(kHostModel, model());
    int serial = 0;
    dmbench::timed(state, start, stop, [&] {
        Saved saved;
        state.PauseTiming();
        // Each iteration reads a model saved just before it, with the save outside the timing. A
        // failed save skips the read, so the identifiers in saved are used only when they have
        // been filled.
        const bool written = ours_save(++serial, &saved);
        // The previous ours_read() worked on slot 2, so this brings each timed part back to the
        // same starting state.
        host::model::make_current(kHostModel);
        state.ResumeTiming();
        return written && ours_read(saved);
    });
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

void Read_HostFile(benchmark::State& state) {
    const auto m = model();
    const std::string path = (dir() / "bench.vlm").string();
    if (const std::string why = host::model::write_file(*m, path); !why.empty()) return state.SkipWithError(why.c_str());
    for (auto _ : state) {
        std::string why;
        const auto back = host::model::read_file(path, &why);
        // The comparison is inside the timed loop here, as it is in ours_read(), so both readers
        // bear its cost.
        if (!back || back->elements() != m->elements()) return state.SkipWithError(why.c_str());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

void Write_HostFile(benchmark::State& state) {
    const auto m = model();
    const std::string path = (dir() / "bench.vlm").string();
    for (auto _ : state) {
        // Each pass writes over the same file, whereas ours_save() takes a new path each time.
        const std::string why = host::model::write_file(*m, path);
        if (!why.empty()) return state.SkipWithError(why.c_str());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

}  // namespace

// Five iterations are fixed for each benchmark, so the library does not choose a count of its own
// and each side handles the same number of models.
BENCHMARK(Write_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Write_HostFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Read_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Read_HostFile)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return dmbench::run(argc, argv, dir()); }
