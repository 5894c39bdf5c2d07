// Deep deletion, deep copy and saving of what entities reach, over long chains and cycles of
// references; removal of one parent from a long parent list.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kxelib/mda/mda_dbg.h"
#include "kxelib/mda/tests/store_fixture.h"

namespace {
using namespace tst;

constexpr int kChain = 10000;

class DeepWalkTest : public StoreTest {
  protected:
    // A saved model of points 1 → 2 → … → n, restored into a new model (back pointers built).
    int RestoredChain(int n) {
        const std::string path = tmp_ + "/chain.sav";
        {
            std::ofstream out(path);
            out << "BEGIN_MODEL 1 tst 3 1\n";
            for (int i = 1; i <= n; ++i) {
                out << '#' << i << " = tst_point(0.0,0.0,0.0," << i << ',';
                if (i < n) {
                    out << "1:" << i + 1;
                } else {
                    out << "NULL";
                }
                out << ");\n";
            }
            out << "END_MODEL 1\n";
        }
        const int model = NewModel(MDA_MEMORY_ONLY);
        EXPECT_EQ(mda_RestoreModel(0, path.c_str(), 1, &model), 0);
        EXPECT_EQ(mda__Model[model].entity_count, n);
        return model;
    }
    static MDA_PTR RefOf(MDA_PTR p) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        const MDA_PTR ref = e != nullptr ? static_cast<Point*>(e)->ref : 0;
        mda_UnlockEntity(0, p);
        return ref;
    }
    // A curve of the model whose two references are `a` and `b`, stored without back pointers.
    MDA_PTR CurveTo(int model, MDA_PTR* self, MDA_PTR a, MDA_PTR b) {
        void* e = nullptr;
        EXPECT_EQ(mda_AllocateEntity2(0, model, kCurve, &e, self), 0);
        auto* c = static_cast<Curve*>(e);
        c->ncoef = 2;
        mda_TraverseEntity(
            MDA_WALK_ALLOCATE, c,
            [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) -> KXX_CODE { return 0; });
        c->refs[0] = a;
        c->refs[1] = b;
        EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, *self), 0);
        return *self;
    }
    MDA_PTR NewPoint(int model) {
        void* e = nullptr;
        MDA_PTR p = 0;
        EXPECT_EQ(mda_AllocateEntity2(0, model, kPoint, &e, &p), 0);
        EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        return p;
    }
};

TEST_F(DeepWalkTest, LongChainIsDeepDeleted) {
    const int model = RestoredChain(kChain);
    ASSERT_EQ(mda_DeepDeleteEntity(0, mda_MakePtr(model, 1)), 0);
    EXPECT_EQ(mda__Model[model].entity_count, 0);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model), 0);
}

// The stack of open entities grows by doubling: deleting a chain takes time in proportion to its
// length, not the square of it that copying the stack at every step costs. The processor time of
// a chain four times as long is compared with that of the short one, so that the test holds on a
// slow machine and under the sanitizers: linear work gives about 4, the copying 16.
TEST_F(DeepWalkTest, DeletingAChainTakesTimeInProportionToItsLength) {
    const auto deleted = [&](int n) {
        const int model = RestoredChain(n);
        const std::clock_t start = std::clock();
        EXPECT_EQ(mda_DeepDeleteEntity(0, mda_MakePtr(model, 1)), 0);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        EXPECT_EQ(mda__Model[model].entity_count, 0) << n;
        return seconds;
    };
    deleted(kChain / 4);  // warms the allocator and the caches
    const double small = deleted(3 * kChain / 4), large = deleted(3 * kChain);
    EXPECT_LT(large, 8.0 * std::max(small, 1e-2)) << small << " s for 7,500 links, " << large << " s for 30,000";
}

TEST_F(DeepWalkTest, LongChainIsDeepCopiedLinkForLink) {
    const int model = RestoredChain(kChain);
    const int target = NewModel(MDA_MEMORY_ONLY, true);
    void* source = nullptr;
    const MDA_PTR head = mda_MakePtr(model, 1);
    ASSERT_EQ(mda_LockEntity(0, head, &source), 0);
    void* copy = nullptr;
    ASSERT_EQ(mda_CopyEntity2(MDA_COPY_ENTER, target, nullptr, source, &copy), 0);
    const MDA_PTR copied = static_cast<MDA_ENTITY_HEADER*>(copy)->db_ptr;
    ASSERT_EQ(mda_UnlockEntity(0, copied), 0);
    ASSERT_EQ(mda_UnlockEntity(0, head), 0);
    EXPECT_EQ(mda__Model[target].entity_count, kChain);
    EXPECT_EQ(mda_DbgGetLockedCount(0, target), 0);
    EXPECT_EQ(mda_DbgGetLockedCount(0, model), 0);
    // Link i of the copy is the copy of link i, with its back pointer.
    int links = 1;
    for (MDA_PTR p = copied, next; (next = RefOf(p)) != 0; p = next, ++links) {
        ASSERT_EQ(mda_PtrModel(next), target);
        ASSERT_EQ(Parents(next), std::vector<MDA_PTR>{p});
    }
    EXPECT_EQ(links, kChain);
}

TEST_F(DeepWalkTest, LongChainIsSavedWhole) {
    const int model = RestoredChain(kChain);
    const MDA_PTR head = mda_MakePtr(model, 1);
    const std::string path = tmp_ + "/head.sav";
    ASSERT_EQ(mda_SaveEntities(0, path.c_str(), 1, &head), 0);
    const int back = NewModel(MDA_MEMORY_ONLY);
    ASSERT_EQ(mda_RestoreModel(0, path.c_str(), 1, &back), 0);
    EXPECT_EQ(mda__Model[back].entity_count, kChain);
}

// Curve A refers to B and C, B to A and D: every entity goes, once, with or without back
// pointers kept by the model.
TEST_F(DeepWalkTest, CycleOfReferencesIsDeletedOnce) {
    for (const bool backptrs : {false, true}) {
        const int model = NewModel(MDA_MEMORY_ONLY, backptrs);
        const MDA_PTR c = NewPoint(model), d = NewPoint(model);
        MDA_PTR a = 0, b = 0;
        // A's number is known before it exists: it is the next one issued after B.
        const MDA_PTR a_to_be = mda_MakePtr(model, mda_PtrNumber(d) + 2);
        CurveTo(model, &b, a_to_be, d);
        CurveTo(model, &a, b, c);
        ASSERT_EQ(a, a_to_be);
        if (backptrs) {
            ASSERT_EQ(mda_SetBackPtrs(0, model), 0);
        }
        std::vector<MDA_PTR> deleted;
        static std::vector<MDA_PTR>* sink = nullptr;
        sink = &deleted;
        mda__Model[model].entity_callbacks[MDA_EVENT_DELETED] = new MDA_CALLBACK_NODE{
            [](int, MDA_PTR* ptr) -> KXX_CODE {
                sink->push_back(*ptr);
                return 0;
            }, nullptr};

        EXPECT_EQ(mda_DeepDeleteEntity(0, a), 0) << "back pointers " << backptrs;
        EXPECT_EQ(mda__Model[model].entity_count, 0) << "back pointers " << backptrs;
        EXPECT_EQ(deleted.size(), 4u) << "back pointers " << backptrs;
        EXPECT_EQ(mda_DbgGetLockedCount(0, model), 0);
        mda_FreeModel(0, model);
    }
}

// One parent of thousands is found by one pass from the list's start: clearing half the
// references of n parents, last recorded first, takes time in proportion to n squared, not to its
// cube (minutes at 8,000). The processor time at 8,000 parents is compared with that at 2,000:
// a pass per removal gives about 16, a pass per step of the search 64.
TEST_F(DeepWalkTest, RemovingParentsFromALongListIsLinearPerRemoval) {
    const auto removed = [&](int n, std::vector<MDA_PTR>& parents) {
        const int model = NewModel(MDA_MEMORY_ONLY, true);
        const MDA_PTR child = NewPoint(model);
        parents.clear();
        for (int i = 0; i < n; ++i) {
            parents.push_back(NewPoint(model));
            EXPECT_EQ(mda_AddPtr(parents.back(), child, nullptr), 0);
        }
        const std::clock_t start = std::clock();
        for (int i = n - 1; i >= 0; i -= 2) EXPECT_EQ(mda_DeletePtr(parents[i], child), 0);
        return std::pair(double(std::clock() - start) / CLOCKS_PER_SEC, child);
    };
    constexpr int kParents = 8000;
    std::vector<MDA_PTR> parents;
    removed(kParents / 8, parents);  // warms the allocator and the caches
    const double small = removed(kParents / 4, parents).first;
    const auto [large, child] = removed(kParents, parents);
    EXPECT_LT(large, 32.0 * std::max(small, 1e-2)) << small << " s for 2,000 parents, " << large << " s for 8,000";
    const std::vector<MDA_PTR> left = Parents(child);
    ASSERT_EQ(left.size(), static_cast<std::size_t>(kParents / 2));
    for (int i = 0; i < kParents / 2; ++i) EXPECT_EQ(left[i], parents[2 * i]);
    // A parent that is not (or no longer) recorded changes nothing.
    EXPECT_EQ(mda_DeletePtr(parents[1], child), MDA_PAR_NOT_FOUND);
    EXPECT_EQ(Parents(child).size(), static_cast<std::size_t>(kParents / 2));
}
}  // namespace
