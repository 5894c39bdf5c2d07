// A host model of 100,000 elements (lines and points), on a SQLite file in the bench's folder:
//   - ours: the object API prepares the save (DMGGWM), the model write (DMGWEM) stores the model
//     file as the long field of its representation and runs the deferred statements, committed;
//   - host: the same model written as a model file by the host's own writer (write_file).
// The folder is on /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/dm/dm_session.h"
#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/dmhost.h"
#include "host/model/model.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "qdbfront/sql/driver/driver.h"

namespace {

constexpr int kElements = 100000;
constexpr int kHostModel = 1;
constexpr char kEnv[] = "MSBENCH";
constexpr std::size_t kName = 18, kText = 512, kPlace = 263;

const host::Bound<decltype(dmggwm)> dmggwm_{"PDQRYOBJ", "DMGGWM"};
const host::Bound<decltype(dmexec)> dmexec_{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(const int*, const int*, char*, char*, int*, std::size_t, std::size_t)> dmnick_{"PDMODSTO",
                                                                                                     "DMNICK"};
const host::Bound<int(int*, const int*, const int*, void*, int*)> dmgwem_{"PDMODSTO", "DMGWEM"};

const std::filesystem::path& dir() { return dmbench::folder("model_save_bench"); }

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
        const double x = double(i % 1000), y = double(i / 1000);
        const double p1[3] = {x, y, 0}, p2[3] = {x + 0.5, y + 0.5, 1};
        int e = 0;
        if (i % 2 ? host::model::make_point(*m, p1, &e) : host::model::make_line(*m, p1, 1, p2, 1, &e)) return {};
    }
    return m;
}

bool start(std::string& why) {
    host::dm::set_model_size(kHostModel, 8.0 * double(host::model::slot(kHostModel)->data.size()));
    std::string schema = std::string(qdb::drv::system_schema_script()) + std::string(qdb::drv::environment_schema_script());
    if (!dmbench::start(dir(), "ms.sqlite", kEnv, "[VLKQLMA]\nVLKQLMA.STORAGE.LF_METADATA LOGICAL .TRUE.\n", schema,
                        exec, why))
        return false;
    host::dmdict::set_environment("VELKA", kEnv);
    const std::string current = pad(std::string(kEnv) + ".", 27);
    const int replace = 0;
    int ier = 0;
    return dmccev(&replace, current.data(), &ier, 27) == 0 || (why = "environment", false);
}
void stop() { dmbench::stop(exec); }

bool ours_save(int serial) {
    std::string names, texts;
    for (const auto& [n, t] : {std::pair{"S_PART_NUMBER", std::string("'P-100'")},
                               std::pair{"S_TYPE_REP", std::string("'CATPART'")},
                               std::pair{"C_NICKNAME", std::string("'Bench'")}}) {
        names += pad(n, kName);
        texts += pad(t, kText);
    }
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
    char file[8] = {'D', 'A', 'T', 'A', 'B', 'A', 'S', 'E'}, title[80];
    std::memset(title, ' ', sizeof title);
    std::memcpy(title, "Bench", 5);
    const int remember = 3;
    dmnick_(&remember, &kHostModel, file, title, &ier, 8, 80);
    int m = kHostModel;
    const int keep = 0, option = 0;
    if (dmgwem_(&m, &keep, &option, &pair, &ier)) return std::fprintf(stderr, "DMGWEM failed: %d\n", ier), false;
    return exec("COMMIT WORK") == 0;
}

void Write_Ours(benchmark::State& state) {
    host::model::put(kHostModel, model());
    int serial = 0;
    dmbench::timed(state, start, stop, [&] { return ours_save(++serial); });
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

void Write_HostFile(benchmark::State& state) {
    const auto m = model();
    const std::string path = (dir() / "bench.vlm").string();
    for (auto _ : state) {
        const std::string why = host::model::write_file(*m, path);
        if (!why.empty()) return state.SkipWithError(why.c_str());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

}  // namespace

BENCHMARK(Write_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Write_HostFile)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return dmbench::run(argc, argv, dir()); }
