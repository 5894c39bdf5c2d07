// Run: build/<dir>/bench/store/store_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"

namespace {
KXX_CODE NoOp(void*, MDA_COUNT, int, void*, const DDF_FIELD*) {
    return 0;
}

struct Library {
    Library() {
        if (std::getenv("KXELIB_TMP") == nullptr) ::setenv("KXELIB_TMP", "/tmp", 1);
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    }
    ~Library() { kxx_Terminate(); }
    int Model(int options) {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        info.ddf = &tst::kDict;
        int model = 0;
        if (mda_AllocateModel(options, &info, &model) != 0) std::abort();
        return model;
    }
};

// The block the store allocates for a point, header included: the size both sides use.
std::size_t PointBlockBytes() {
    return static_cast<std::size_t>(mda__BlockSize(tst::kDict.ent_sizes[tst::kPointTfi]));
}
// What a live point costs the store: its block, its directory entry and its link record in
// its kind's list.
double StoredPointBytes() {
    return static_cast<double>(PointBlockBytes() + sizeof(MDA_DIR_ENTRY) + sizeof(MDA_ENTLINK));
}

// One plain allocation and free of the store's point block, written to once like an entity.
void BM_MallocFree(benchmark::State& state) {
    const std::size_t bytes = PointBlockBytes();
    for (auto _ : state) {
        auto* p = static_cast<unsigned char*>(std::malloc(bytes));
        benchmark::DoNotOptimize(p);
        p[kMBlockHdr] = 3;
        benchmark::ClobberMemory();
        std::free(p);
    }
    state.counters["entity_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MallocFree);

// Create (returned write-locked), change, unlock, lock, change, unlock, delete. Argument: the
// model options (2 memory-only; 0 paged, the default: each unlock then writes the point to the
// paging file and the lock reads it back from the page buffers).
void BM_EntityCycle(benchmark::State& state) {
    Library lib;
    const int model = lib.Model(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        void* e = nullptr;
        MDA_PTR p = 0;
        mda_AllocateEntity2(0, model, tst::kPoint, &e, &p);
        static_cast<tst::Point*>(e)->tag = 1;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        mda_LockEntity(0, p, &e);
        static_cast<tst::Point*>(e)->tag = 2;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        mda__FreePtr(0, p);
    }
    state.counters["entity_bytes"] = StoredPointBytes();
}
BENCHMARK(BM_EntityCycle)->Arg(MDA_MEMORY_ONLY)->Arg(0);

// Create (returned write-locked), change, unlock and delete: the store's counterpart of one
// allocation and free. Argument: the model options (2 memory-only, 0 paged: the unlock then
// writes the entity to the paging file).
void BM_CreateUnlockDelete(benchmark::State& state) {
    Library lib;
    const int model = lib.Model(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        void* e = nullptr;
        MDA_PTR p = 0;
        mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tst::kPoint, &e, &p);
        static_cast<tst::Point*>(e)->tag = 1;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        mda__FreePtr(0, p);
    }
    state.counters["entity_bytes"] = StoredPointBytes();
}
BENCHMARK(BM_CreateUnlockDelete)->Arg(MDA_MEMORY_ONLY)->Arg(0);

// A curve of several blocks, far more of them than the cache and page buffers hold: every
// write lock reads the entity from the paging file and its unlock writes it back.
void BM_PagedEntityReadWrite(benchmark::State& state) {
    Library lib;
    const int model = lib.Model(0);
    constexpr int kEntities = 4096;
    std::vector<MDA_PTR> ptrs;
    std::size_t bytes = 0;
    for (int i = 0; i < kEntities; ++i) {
        void* e = nullptr;
        MDA_PTR p = 0;
        mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tst::kCurve, &e, &p);
        auto* c = static_cast<tst::Curve*>(e);
        c->ncoef = 4;
        mda_TraverseEntity(MDA_WALK_ALLOCATE, c, NoOp);
        if (i == 0)
            for (MDA_MBLOCK* b = mda__Block(c); b != nullptr; b = b->next) bytes += b->size;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        ptrs.push_back(p);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const MDA_PTR p = ptrs[i++ % ptrs.size()];
        void* e = nullptr;
        mda_LockEntity(MDA_LOCK_WRITE, p, &e);
        static_cast<tst::Curve*>(e)->coefs[0] += 1.0;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes * 2));
    state.counters["entity_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PagedEntityReadWrite);

// The same bytes read and written at the same spread of offsets straight through the kernel.
void BM_DirectFileReadWrite(benchmark::State& state) {
    const std::string name =
        std::string(std::getenv("KXELIB_TMP") ? std::getenv("KXELIB_TMP") : "/tmp") +
        "/store_bench_direct";
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ::unlink(name.c_str());
    const std::size_t bytes = static_cast<std::size_t>(state.range(0));
    constexpr int kEntities = 4096;
    std::vector<char> buf(bytes, 'x');
    for (int i = 0; i < kEntities; ++i)
        if (::pwrite(fd, buf.data(), bytes, static_cast<off_t>(i * bytes)) < 0) std::abort();
    std::size_t i = 0;
    for (auto _ : state) {
        const off_t at = static_cast<off_t>((i++ % kEntities) * bytes);
        if (::pread(fd, buf.data(), bytes, at) < 0) std::abort();
        buf[0]++;
        if (::pwrite(fd, buf.data(), bytes, at) < 0) std::abort();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes * 2));
    ::close(fd);
}
BENCHMARK(BM_DirectFileReadWrite)->Arg(576);
}  // namespace

BENCHMARK_MAIN();
