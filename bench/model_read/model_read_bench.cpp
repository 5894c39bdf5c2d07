// A host model of 100,000 elements (lines and points), stored once on a SQLite file in the bench's
// folder as the model file of a catalogued model:
//   - ours: the host's model read (DMGREM) reads the catalogue row by cursor and the model file
//     into a model area, and the catalogue write loads it into the current host model;
//   - host: the same model read from a model file by the host's own reader (read_file).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "bench/dm/dm_session.h"
#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmdict/dmdict.h"
#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/mmsession/models.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "pdsqlcor/areas.h"
#include "qdbfront/sql/driver/driver.h"

namespace {

namespace hm = host::model;

constexpr int kElements = 100000;
constexpr char kEnv[] = "MRBENCH";

const host::Bound<int(const char*, void*, std::size_t)> dmexec_{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t,
                      std::size_t)>
    dmbilf_{"PDSQLCOR", "DMBILF"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbiwf_{
    "PDSQLCOR", "DMBIWF"};
const host::Bound<int(const int*, const int*, int*)> dmbwlf_{"PDSQLCOR", "DMBWLF"};
const host::Bound<int(int*)> dmbplf_{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(const void*, const std::int64_t*, int*)> dmgrem_{"PDMODSTO", "DMGREM"};

const std::filesystem::path& dir() { return dmbench::folder("model_read_bench"); }

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

pdsql::ErrorPair pair{};
int exec(const std::string& s) { return dmexec_(s.data(), &pair, s.size()); }

// The model: half lines, half points, in the master workspace.
std::unique_ptr<hm::Model> model() {
    auto m = hm::make_model(100000.0, 1.0);
    for (int i = 0; i < kElements; ++i) {
        const double x = double(i % 1000), y = double(i / 1000);
        const double p1[3] = {x, y, 0}, p2[3] = {x + 0.5, y + 0.5, 1};
        int e = 0;
        if (i % 2 ? hm::make_point(*m, p1, &e) : hm::make_line(*m, p1, 1, p2, 1, &e)) return {};
    }
    return m;
}

std::string bytes_of(const std::vector<hm::Word>& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 8);
}

// The environment made current as the host interface makes it, without the project check of a
// session the host opened.
int current_environment(const char* env, int* ier, std::size_t len) {
    const std::string name = pad(std::string(host::rtrim({env, len})) + ".", 27);
    const int replace = 0;
    return dmccev(&replace, name.data(), ier, name.size());
}
const bool steered =
    (host::binder::register_routine("PDHOSTIF", "GDIENV", reinterpret_cast<void*>(&current_environment)), true);

// The catalogue row and the model file, committed.
bool store(const hm::Model& m, std::string& why) {
    std::string schema =
        std::string(qdb::drv::system_schema_script()) + std::string(qdb::drv::environment_schema_script());
    if (!dmbench::start(dir(), "mr.sqlite", kEnv, "", schema, exec, why)) return false;
    host::dmdict::set_environment("VELKA", kEnv);
    if (exec(std::string("INSERT INTO ") + kEnv + ".VELKA_MODEL ($COID, $COMPID, C_COMPNAME_DATA, C_COMPID_DATA, "
             "C_NICKNAME, C_LASTMOD) VALUES ('OBJECT01', 'MODEL001', '$EXT_LF', 'LFDATA01', 'Bench', "
             "S'2024-03-05-14.07.09.000000')"))
        return why = "catalogue row", false;
    const std::string access = pad("BIN PATH BENCH", 256), qualified = pad(std::string(kEnv) + ".$EXT_LF", 27);
    const int len = 14;
    int ier = 0;
    if (dmbilf_("DBLFAIX ", &len, access.data(), "MODEL001", &ier, 8, 256, 8) ||
        dmbiwf_("OBJECT01", "LFDATA01", qualified.data(), &ier, 8, 8, 27))
        return why = "long field", false;
    const std::string g = bytes_of(m.ges), i = bytes_of(m.indexe), d = bytes_of(m.data);
    std::string head(12, '\0');
    host::store_be32(head.data(), std::uint32_t(g.size()));
    host::store_be32(head.data() + 4, std::uint32_t(i.size()));
    host::store_be32(head.data() + 8, std::uint32_t(d.size()));
    for (const std::string* r : std::initializer_list<const std::string*>{&head, &g, &i, &d}) {
        const host::A32 b = host::arena_alloc(r->size());
        std::memcpy(host::ptr(b), r->data(), r->size());
        const int a = int(b), n = int(r->size());
        const int failed = dmbwlf_(&a, &n, &ier);
        host::arena_free(b);
        if (failed) return why = "long field record", false;
    }
    if (dmbplf_(&ier) || exec("COMMIT WORK")) return why = "long field close", false;
    return true;
}

void Read_Ours(benchmark::State& state) {
    const auto m = model();
    std::string why;
    if (!m || !store(*m, why)) return state.SkipWithError(why.c_str());
    // The cursor path: the assembly work area asks for representation mode 2.
    unsigned char mode[4];
    host::store_be32(mode, 2);
    const int four = 4;
    int ier = 0;
    giawri("ASMDATAS", &four, mode, &ier, 8);
    std::int64_t area = 0;
    mdabeg(&area, &ier);
    const int one = 1;
    for (auto [key, value, n] : {std::tuple{"COID", std::string("OBJECT01"), 8}, {"COMP", std::string("MODEL001"), 8},
                                 {"ENV ", std::string(kEnv), 8}, {"TAB ", std::string("VELKA_MODEL"), 18}}) {
        const std::string v = pad(value, std::size_t(n));
        mdacre(&area, key, "C", &one, &n, v.data(), &ier, 4, 1, v.size());
    }
    for (auto _ : state) {
        state.PauseTiming();
        hm::put(2, hm::make_model(100000.0, 1.0));
        state.ResumeTiming();
        if (dmgrem_(nullptr, &area, &ier)) {
            state.PauseTiming();
            std::fprintf(stderr, "DMGREM failed: %d\n", ier);
            return state.SkipWithError("DMGREM failed");
        }
    }
    if (hm::slot(2)->elements() != m->elements()) state.SkipWithError("the model read back differs");
    mdaend(&area, &ier);
    giadel("ASMDATAS", &ier, 8);
    dmbench::stop(exec);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

void Read_HostFile(benchmark::State& state) {
    const auto m = model();
    const std::string path = (dir() / "bench.vlm").string();
    std::filesystem::create_directories(dir());
    if (const std::string why = hm::write_file(*m, path); !why.empty()) return state.SkipWithError(why.c_str());
    for (auto _ : state) {
        std::string why;
        auto back = hm::read_file(path, &why);
        if (!back) return state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

}  // namespace

BENCHMARK(Read_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Read_HostFile)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return dmbench::run(argc, argv, dir()); }
