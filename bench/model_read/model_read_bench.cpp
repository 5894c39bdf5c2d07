// A host model of 100,000 elements (lines and points), stored once on a SQLite file in the bench's
// folder as the model file of a catalogued model:
//   - ours: the host's model read (DMGREM) reads the catalogue row through a data stream and the
//     model file into a model area, and the catalogue write loads it into the current host model;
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
#include "host/dmhost/code_pages.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/models.h"
#include "host/mmsession/update_state.h"
#include "host/model/model.h"
#include "pdsqlcor/areas.h"
#include "host/dbdriver/driver.h"

namespace {

namespace hm = host::model;

// model() lays the elements out 1000 to a row, so this count fills 100 rows. It is also the item
// count behind the reported rate.
constexpr int kElements = 100000;
// Used in two forms: as it stands, as the qualifier in the SQL text, and padded to eight
// characters as a routine argument.
constexpr char kEnv[] = "MRBENCH";

// A bound routine is found by module and name, so the signature written here is the caller's word
// and must agree with the routine. The std::size_t parameters at the end take the lengths of the
// character arguments, in order.
const host::Bound<int(const char*, void*, std::size_t)> dmexec_{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t,
                      std::size_t)>
    dmbilf_{"PDSQLCOR", "DMBILF"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbiwf_{
    "PDSQLCOR", "DMBIWF"};
const host::Bound<int(const int*, const int*, int*)> dmbwlf_{"PDSQLCOR", "DMBWLF"};
const host::Bound<int(int*)> dmbplf_{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmrvlf_{"PDSQLCOR",
                                                                                                   "DMRVLF"};
const host::Bound<int(const char*, const char*, const int*, const int*, const char*, const int*, const int*, const int*,
                      const char*, qdb::Dbca*, std::size_t, std::size_t, std::size_t, std::size_t)>
    orwrif_{"QDBFRONT", "ORWRIF"};
const host::Bound<int(const void*, const std::int64_t*, int*)> dmgrem_{"PDMODSTO", "DMGREM"};

const std::filesystem::path& dir() { return dmbench::folder("model_read_bench"); }

// Fills with blanks up to n, but also cuts a longer text to n without notice.
std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

pdsql::ErrorPair pair{};
// A nonzero result means failure, which is why callers can chain it in an if. The details go to
// the shared pair and are replaced by a later call.
int exec(const std::string& s) { return dmexec_(s.data(), &pair, s.size()); }

// The model: half lines, half points, in the master workspace.
std::unique_ptr<hm::Model> model() {
    auto m = hm::make_model(100000.0, 1.0);
    for (int i = 0; i < kElements; ++i) {
        // Even numbers become lines and odd ones points: 2500 is a line from (500, 2, 0) to
        // (500.5, 2.5, 1), 2501 a point at (501, 2, 0). Any failure gives an empty pointer, which
        // the benchmark has to test.
        const double x = double(i % 1000), y = double(i / 1000);
        const double p1[3] = {x, y, 0}, p2[3] = {x + 0.5, y + 0.5, 1};
        int e = 0;
        if (i % 2 ? hm::make_point(*m, p1, &e) : hm::make_line(*m, p1, 1, p2, 1, &e)) return {};
    }
    return m;
}

// This is the memory image of the words, eight bytes each in the machine's own byte order. That is
// why store() records the machine's format codes beside the data.
std::string bytes_of(const std::vector<hm::Word>& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 8);
}

// The host interface's environment change, as the host makes it before it asks for a model.
const host::Bound<int(const char*, int*, std::size_t)> gdienv_{"PDHOSTIF", "GDIENV"};

// The catalogue row and the model file, committed.
bool store(const hm::Model& m, std::string& why) {
    std::string schema =
        std::string(qdb::drv::system_schema_script()) + std::string(qdb::drv::environment_schema_script());
    if (!dmbench::start(dir(), "mr.sqlite", kEnv, "[VLKQLMA]\n", schema, exec, why, true) ||
        !dmbench::model_dictionary(kEnv, "MRDICT", exec, why))
        return false;
    const std::string env8 = pad(kEnv, 8);
    int ier = 0;
    if (gdienv_(env8.data(), &ier, 8)) return why = "environment", false;
    // The part row and the model row share OBJECT01. The model row names its long field through
    // LFDATA01, the identifier given to dmbiwf_ below, so the three places must change together.
    if (exec(std::string("INSERT INTO ") + kEnv + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES ('OBJECT01', "
             "'PART0001', 'BENCH')"))
        return why = "part row", false;
    if (exec(std::string("INSERT INTO ") + kEnv + ".VELKA_MODEL ($COID, $COMPID, C_COMPNAME_DATA, C_COMPID_DATA, "
             "C_NICKNAME, C_LASTMOD) VALUES ('OBJECT01', 'MODEL001', '$EXT_LF', 'LFDATA01', 'Bench', "
             "S'2024-03-05-14.07.09.000000')"))
        return why = "catalogue row", false;
    const std::string access = pad("BIN PATH BENCH", 256), qualified = pad(std::string(kEnv) + ".$EXT_LF", 27);
    // The length of "BIN PATH BENCH" without the blanks that pad it to 256: 3 + 1 + 4 + 1 + 5 =
    // 14. A different path name needs a new count.
    const int len = 14;
    if (dmbilf_("DBLFAIX ", &len, access.data(), "MODEL001", &ier, 8, 256, 8) ||
        dmbiwf_("OBJECT01", "LFDATA01", qualified.data(), &ier, 8, 8, 27))
        return why = "long field", false;
    // The long field gets four records: a 12-byte head with the byte lengths of the three areas,
    // then the areas in the same order. The head is big-endian on any machine, unlike the areas.
    const std::string g = bytes_of(m.ges), i = bytes_of(m.indexe), d = bytes_of(m.data);
    std::string head(12, '\0');
    host::store_be32(head.data(), std::uint32_t(g.size()));
    host::store_be32(head.data() + 4, std::uint32_t(i.size()));
    host::store_be32(head.data() + 8, std::uint32_t(d.size()));
    for (const std::string* r : std::initializer_list<const std::string*>{&head, &g, &i, &d}) {
        // dmbwlf_ takes the record's address as a 32-bit int, so the bytes must first be copied
        // into the arena, where addresses fit. The block is freed before the result is tested, so
        // a failed write does not leave it behind.
        const host::A32 b = host::arena_alloc(r->size());
        std::memcpy(host::ptr(b), r->data(), r->size());
        const int a = int(b), n = int(r->size());
        const int failed = dmbwlf_(&a, &n, &ier);
        host::arena_free(b);
        if (failed) return why = "long field record", false;
    }
    // The data-format codes of this machine in the long field's information row, as a save writes them.
    char method[8], data[254], father[8];
    int data_len = 0;
    // Asked for before dmbplf_ closes the long field; the method and data returned here tell
    // orwrif_ below which long field the codes belong to.
    dmrvlf_(&data_len, method, data, father, &ier, 8, sizeof data, 8);
    if (dmbplf_(&ier)) return why = "long field close", false;
    int page = 0, fl = 0, order = 0;
    orrcdp(&page, &fl, &order, &ier);
    // Three names in slots of 30 bytes, with their true lengths 9, 10 and 12 passed apart, and
    // three values of four bytes each. A further code needs another slot in both buffers, another
    // entry in both length arrays and a higher count.
    char names[90], values[12];
    std::memset(names, ' ', sizeof names);
    std::memcpy(names, "PAGE_CODE", 9);
    std::memcpy(names + 30, "FLOAT_CODE", 10);
    std::memcpy(names + 60, "ENDIANS_CODE", 12);
    host::store_be32(values, std::uint32_t(page));
    host::store_be32(values + 4, std::uint32_t(fl));
    host::store_be32(values + 8, std::uint32_t(order));
    const int count = 3, lengths[3] = {9, 10, 12}, value_lengths[3] = {4, 4, 4}, most = 4;
    qdb::Dbca ca{};
    orwrif_(method, data, &data_len, &count, names, lengths, value_lengths, &most, values, &ca, 8, sizeof data, 30, 12);
    if (ca.dbcod || exec("COMMIT WORK")) return why = "long field codes", false;
    return true;
}

void Read_Ours(benchmark::State& state) {
    // The model is built and stored once, before the loop, so the iterations time nothing but
    // reading. It stays in memory for the comparison at the end.
    const auto m = model();
    std::string why;
    if (!m || !store(*m, why)) return state.SkipWithError(why.c_str());
    // The model path: no assembly work area asks for another representation mode.
    int ier = 0;
    std::int64_t area = 0;
    // The area must be begun before attributes can be added and is ended after the loop: the same
    // four attributes serve each read.
    mdabeg(&area, &ier);
    const int one = 1;
    for (auto [key, value, n] : {std::tuple{"COID", std::string("OBJECT01"), 8}, {"COMP", std::string("MODEL001"), 8},
                                 {"ENV ", std::string(kEnv), 8}, {"TAB ", std::string("VELKA_MODEL"), 18}}) {
        // The value is padded to the length announced for it, so "VELKA_MODEL" grows from 11
        // characters to 18. The keys are four characters wide, hence the blank in "ENV ".
        const std::string v = pad(value, std::size_t(n));
        mdacre(&area, key, "C", &one, &n, v.data(), &ier, 4, 1, v.size());
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each read starts from a fresh empty model in slot 2. Replacing the one filled by the
        // previous read is left out of the timing.
        hm::put(2, hm::make_model(100000.0, 1.0));
        state.ResumeTiming();
        if (dmgrem_(nullptr, &area, &ier)) {
            state.PauseTiming();
            std::fprintf(stderr, "DMGREM failed: %d %s\n", ier, host::error_message(ier).c_str());
            return state.SkipWithError("DMGREM failed");
        }
    }
    // Checked once, after the loop, on the model left by the last read, so that the comparison
    // costs no measured time.
    if (hm::slot(2)->elements() != m->elements()) state.SkipWithError("the model read back differs");
    mdaend(&area, &ier);
    dmbench::stop(exec, true);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

void Read_HostFile(benchmark::State& state) {
    const auto m = model();
    const std::string path = (dir() / "bench.vlm").string();
    // Made here because this benchmark does not call store() and may be the only one selected on
    // the command line.
    std::filesystem::create_directories(dir());
    // write_file() answers with an error text, and an empty one means success. The write happens
    // once, outside the timing.
    if (const std::string why = hm::write_file(*m, path); !why.empty()) return state.SkipWithError(why.c_str());
    for (auto _ : state) {
        std::string why;
        auto back = hm::read_file(path, &why);
        if (!back) return state.SkipWithError(why.c_str());
        // Keeps the compiler from dropping a result nobody uses. The model is destroyed at the end
        // of each pass, so the timing includes freeing it.
        benchmark::DoNotOptimize(back);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kElements);
}

}  // namespace

BENCHMARK(Read_Ours)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Read_HostFile)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return dmbench::run(argc, argv, dir()); }
