// Run: build/<dir>/bench/references/references_bench
// Each benchmark reports the fitted growth over its input size (BigO): all are linear.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

namespace {
// Keeps the library initialised for as long as the object lives, so each benchmark declares it
// before making a model. The environment variable is set before kxx_Initialize, and a value
// already present is kept.
struct Library {
    Library() {
        if (std::getenv("KXELIB_TMP") == nullptr) ::setenv("KXELIB_TMP", "/tmp", 1);
        kxx_Initialize();
        mpm__Option |= MPM_NOCONSOLE | MPM_NOLOG;
    }
    ~Library() { kxx_Terminate(); }
    // The defaults are filled in first, because the fields set afterwards would otherwise be
    // overwritten.
    static int Model() {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        info.ddf = &tst::kDict;
        info.backptrs = 1;
        int model = 0;
        if (mda_AllocateModel(MDA_MEMORY_ONLY, &info, &model) != 0) std::abort();
        return model;
    }
};

// Returns a new point, already unlocked; a zero `to` leaves it without a reference. The reference
// is recorded before the unlock, while e may still be used.
MDA_PTR NewPoint(int model, MDA_PTR to) {
    void* e = nullptr;
    MDA_PTR p = 0;
    if (mda_AllocateEntity2(0, model, tst::kPoint, &e, &p) != 0) std::abort();
    if (to != 0 && mda_AddPtr(p, to, &static_cast<tst::Point*>(e)->ref) != 0) std::abort();
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
    return p;
}

// A chain of n points, each referencing the next; the head is returned.
MDA_PTR Chain(int model, int n) {
    MDA_PTR next = 0;
    // Built from the tail: with n = 3 the first point made refers to nothing and the third is the
    // head. For n = 0 the result is 0.
    for (int i = 0; i < n; ++i) next = NewPoint(model, next);
    return next;
}

// A child with n parents; the last recorded is removed and recorded again, so each removal
// passes over the whole list once.
void BM_DeletePtrLastOfParents(benchmark::State& state) {
    Library lib;
    const int model = Library::Model();
    const MDA_PTR child = NewPoint(model, 0);
    MDA_PTR last = 0;
    for (int64_t i = 0; i < state.range(0); ++i) last = NewPoint(model, child);
    for (auto _ : state) {
        // Removing and adding again leaves the number of parents as it was, so each iteration
        // meets a list of the same length.
        if (mda_DeletePtr(last, child) != 0 || mda_AddPtr(last, child, nullptr) != 0) std::abort();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeletePtrLastOfParents)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void BM_DeepDeleteChain(benchmark::State& state) {
    Library lib;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The deletion uses up the chain, so every iteration needs a new one; building it and
        // freeing the model stay outside the measured time.
        state.PauseTiming();
        const int model = Library::Model();
        const MDA_PTR head = Chain(model, n);
        state.ResumeTiming();
        if (mda_DeepDeleteEntity(0, head) != 0) std::abort();
        state.PauseTiming();
        mda_FreeModel(0, model);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeepDeleteChain)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

void BM_DeepCopyChain(benchmark::State& state) {
    Library lib;
    const int model = Library::Model();
    const MDA_PTR head = Chain(model, static_cast<int>(state.range(0)));
    void* source = nullptr;
    // The lock is held across all iterations because each copy reads through `source`.
    mda_LockEntity(0, head, &source);
    for (auto _ : state) {
        state.PauseTiming();
        // A new target each time keeps earlier copies from piling up in the model being measured.
        const int target = Library::Model();
        state.ResumeTiming();
        void* copy = nullptr;
        if (mda_CopyEntity2(MDA_COPY_ENTER, target, nullptr, source, &copy) != 0) std::abort();
        state.PauseTiming();
        mda_FreeModel(0, target);
        state.ResumeTiming();
    }
    mda_UnlockEntity(0, head);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeepCopyChain)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();
}  // namespace

BENCHMARK_MAIN();
