// Run: build/<dir>/bench/dxf/dxf_bench
// Both sides make 100,000 lines in a fresh model with back pointers, then lock and unlock each
// one, then free the model. The lines refer to nothing, so neither side records back pointers
// for them. Argument: the model options (2 memory-only, 0 paged).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "dxf/dxcr.h"
#include "dxf/dxfi.h"
#include "kxelib/ddf/ddf_layout.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mpm/mpm.h"

namespace {

// Both the size of the pointer vectors and the items counted per iteration come from this one
// number, so the two benchmarks stay comparable when it changes.
constexpr int kLines = 100000;

// The hand-made record: two points, a reference, and bytes to the size of a DXF line.
struct PlainLine {
    MDA_ENTITY_HEADER hdr;
    double start[3];
    double end[3];
    MDA_PTR ref;
    // The length is repeated as E(708) in the field table. If the size of dxf_line changes, both
    // numbers must change together, or one of the two size assertions stops the build.
    char pad[708];
};
static_assert(sizeof(PlainLine) == sizeof(dxf_line));

constexpr DDF_DIM E(int a) {
    return {static_cast<std::int16_t>(a), 0, DDF_OP_VALUE};
}
// Builds one field record at compile time. Since kPlain is constexpr, passing more dimensions than
// r.dims holds fails the build instead of writing past the array. The three -1 values stay as set
// here for every record; only key is changed later, on the end record.
constexpr DDF_FIELD Rec(int type, int name, int flags, std::initializer_list<DDF_DIM> dims) {
    DDF_FIELD r{};
    r.type = static_cast<std::int8_t>(type);
    r.name_index = static_cast<std::int16_t>(name);
    r.flags = static_cast<std::int16_t>(flags);
    r.ndims = static_cast<std::int8_t>(dims.size());
    int k = 0;
    for (const DDF_DIM& d : dims) r.dims[k++] = d;
    r.let_index = -1;
    r.ref_index = -1;
    r.count = -1;
    return r;
}
// Fields and sizes sit together because the size is worked out from the finished field records
// within the same constant evaluation.
struct PlainTables {
    std::array<DDF_FIELD, 5> fields;
    std::array<std::uint16_t, 1> sizes;
};
// Records follow the order of PlainLine's members after the header, which has no record of its
// own. The second argument indexes kPlainNames: 2 gives "start", 0 "end", 3 "zref" and 1 "pad".
// The DDF_ENDENT record closes the list and has no name, hence -1.
constexpr PlainTables kPlain = [] {
    PlainTables t{{{
                      Rec(DDF_DOUBLE, 2, DDF_ARRAY | DDF_FIXED, {E(3)}),
                      Rec(DDF_DOUBLE, 0, DDF_ARRAY | DDF_FIXED, {E(3)}),
                      Rec(DDF_PTR, 3, 0, {E(1)}),
                      Rec(DDF_FSTRING, 1, 0, {E(1), E(708)}),
                      Rec(DDF_ENDENT, -1, 0, {}),
                  }},
                  {}};
    t.fields[4].key = -1;
    t.sizes[0] = static_cast<std::uint16_t>(ddf_LayoutKind(t.fields.data()));
    return t;
}();
// Ties the described layout to the C++ struct: BM_PlainLines writes through a PlainLine pointer
// into storage of this typeform. It also catches a size too large for the 16-bit entry.
static_assert(kPlain.sizes[0] == sizeof(PlainLine));
constexpr MDA_TF kPlainTF = ddf_MakeTF(300, 0);
constexpr MDA_TF kPlainTypeforms[] = {kPlainTF};
// Positions matter: inserting or reordering a name shifts the name indexes used in kPlain.
constexpr const char* kPlainNames[] = {"end", "pad", "start", "zref"};
constexpr const char* kPlainDescs[] = {""};
constexpr std::int16_t kPlainFirst[] = {0};
// Five counts the DDF_ENDENT record along with the four real fields.
constexpr std::int16_t kPlainCounts[] = {5};
constexpr const char* kPlainEntNames[] = {"plain_line"};
constexpr const char* kPlainEntDescs[] = {"Hand-made line"};
constexpr std::uint32_t kPlainUattrs[] = {0};
constexpr std::uint8_t kPlainInfo[] = {DDF_INFO_HASPTRS};
const DDF kPlainDict =
    ddf_Describe("plain", 1, 0, 1, kPlainTypeforms, kPlainNames, kPlainDescs,
                 kPlain.fields.data(), kPlainFirst, kPlainCounts, kPlainEntNames, kPlainEntDescs,
                 kPlainUattrs, kPlain.sizes.data(), kPlainInfo);

// Each benchmark function holds one of these outside its timing loop, so start-up and shutdown are
// not timed. The benchmark library may call a function several times, so the pair can run more
// than once in a process.
struct Library {
    Library() {
        // Set before kxx_Initialize, and only when the caller has not chosen a folder.
        if (std::getenv("KXELIB_TMP") == nullptr) ::setenv("KXELIB_TMP", "/tmp", 1);
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
        gdx_Initialize();
        dxfi_Initialize();
        dxcr_Initialize(0);
    }
    ~Library() {
        dxfi_Terminate();
        kxx_Terminate();
    }
};

// Both kinds get the same defaults, back pointer setting and options, and differ only in how the
// info is completed: by dxfi, or with the hand-made dictionary. The caller must free the model.
int Model(int options, bool dxf) {
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    info.backptrs = 1;
    if (dxf) {
        dxfi_InitModelInfo(0, &info);
    } else {
        info.ddf = &kPlainDict;
    }
    int model = 0;
    if (mda_AllocateModel(options, &info, &model) != 0) std::abort();
    return model;
}

// Each entity is unlocked before the next is locked, so this loop holds one lock at a time.
// DoNotOptimize keeps the fetched address in use although nothing reads the entity.
void LockUnlockAll(const std::vector<MDA_PTR>& ptrs) {
    for (MDA_PTR p : ptrs) {
        void* e = nullptr;
        mda_LockEntity(0, p, &e);
        benchmark::DoNotOptimize(e);
        mda_UnlockEntity(0, p);
    }
}

void BM_DxfLines(benchmark::State& state) {
    Library lib;
    const double z[3] = {0, 0, 1};
    // Allocated once outside the loop and overwritten in each iteration. The pointers belong to
    // the current model, so the locking pass has to come before mda_FreeModel.
    std::vector<MDA_PTR> ptrs(kLines);
    for (auto _ : state) {
        const int model = Model(static_cast<int>(state.range(0)), true);
        for (int i = 0; i < kLines; ++i) {
            const double a[3] = {double(i), 0, 0}, b[3] = {double(i), 1, 0};
            if (dxcr_Line(0, 0, a, b, z, 0.0, model, &ptrs[i]) != 0) std::abort();
        }
        LockUnlockAll(ptrs);
        mda_FreeModel(0, model);
    }
    // A line counts once although it is created, locked and unlocked: 10 iterations report
    // 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DxfLines)->Arg(MDA_MEMORY_ONLY)->Arg(0)->Unit(benchmark::kMillisecond);

// The same through the store alone: allocate, fill, enter.
void BM_PlainLines(benchmark::State& state) {
    Library lib;
    std::vector<MDA_PTR> ptrs(kLines);
    for (auto _ : state) {
        const int model = Model(static_cast<int>(state.range(0)), false);
        for (int i = 0; i < kLines; ++i) {
            void* e = nullptr;
            if (mda_MallocEntity2(0, model, kPlainTF, &e) != 0) std::abort();
            auto* l = static_cast<PlainLine*>(e);
            l->start[0] = l->end[0] = i;
            l->end[1] = 1;
            // Entering the entity yields the pointer that the locking pass uses; e is not touched
            // after this call.
            if (mda_CreateEntity(0, e, &ptrs[i]) != 0) std::abort();
        }
        LockUnlockAll(ptrs);
        mda_FreeModel(0, model);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_PlainLines)->Arg(MDA_MEMORY_ONLY)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
