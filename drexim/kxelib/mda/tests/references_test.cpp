// References and back pointers; copying, replacing and deep deletion of entities.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/mda/tests/store_fixture.h"

namespace {
using namespace tst;

// The tests build small graphs in a model that keeps back pointers, then check both directions:
// the field inside the parent, through RefOf, and the recorded parents of the child, through Count
// and Parents. A test that needs a model without that table makes its own.
class ReferenceTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        model_ = NewModel(MDA_MEMORY_ONLY, true);
    }
    // A point, optionally referencing `to` through its ref field (recorded as a back pointer).
    MDA_PTR NewPoint(MDA_PTR to = 0, int model = 0) {
        void* e = nullptr;
        MDA_PTR p = 0;
        // Model 0 stands for the fixture's own model. The checks are EXPECT and not ASSERT because
        // the function returns a value, which a fatal assertion does not allow.
        EXPECT_EQ(mda_AllocateEntity2(0, model ? model : model_, kPoint, &e, &p), 0);
        if (to != 0) {
            EXPECT_EQ(mda_AddPtr(p, to, &static_cast<Point*>(e)->ref), 0);
        }
        EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        return p;
    }
    MDA_PTR RefOf(MDA_PTR p) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        const MDA_PTR ref = static_cast<Point*>(e)->ref;
        mda_UnlockEntity(0, p);
        return ref;
    }
    std::int32_t Count(MDA_PTR p) {
        // The return code is dropped, so the start value of -1 keeps a call that writes no count
        // from passing as zero parents.
        std::int32_t n = -1;
        mda_GetParentCount(0, p, &n);
        return n;
    }
    // A new (write-locked) curve or body whose first count is `n`, its arrays allocated.
    template <typename T>
    T* WithArrays(MDA_TF tf, MDA_COUNT n, MDA_PTR* ptr) {
        void* e = nullptr;
        EXPECT_EQ(mda_AllocateEntity2(0, model_, tf, &e, ptr), 0);
        // Writes the count by position, straight after the header, so one template serves Curve
        // (ncoef) and Body (nfaces). T must have an MDA_COUNT there and must match tf, which
        // nothing checks. The count has to be in place before the walk below, which takes the
        // array sizes from it.
        std::memcpy(static_cast<unsigned char*>(e) + sizeof(MDA_ENTITY_HEADER), &n, sizeof n);
        mda_TraverseEntity(
            MDA_WALK_ALLOCATE, e,
            [](void*, MDA_COUNT, int, void*, const DDF_FIELD*) -> KXX_CODE { return 0; });
        return static_cast<T*>(e);
    }
    int model_ = 0;
};

TEST_F(ReferenceTest, ModifyPtrMovesTheBackPointer) {
    const MDA_PTR c1 = NewPoint();
    const MDA_PTR c2 = NewPoint();
    const MDA_PTR p = NewPoint(c1);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    // Needs the address of the field inside the locked entity: the old child c1 is read from it, p
    // is taken off the parents of c1, and c2 is stored and gets p as a parent.
    EXPECT_EQ(mda_ModifyPtr(p, c2, &static_cast<Point*>(e)->ref), 0);
    EXPECT_EQ(static_cast<Point*>(e)->ref, c2);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
    EXPECT_EQ(Count(c1), 0);
    EXPECT_EQ(Parents(c2), std::vector<MDA_PTR>{p});
    // A null field only records the new child.
    MDA_PTR field = 0;
    EXPECT_EQ(mda_ModifyPtr(p, c1, &field), 0);
    EXPECT_EQ(Parents(c1), std::vector<MDA_PTR>{p});
}

TEST_F(ReferenceTest, ParentsInRecordOrderAndByKind) {
    const MDA_PTR child = NewPoint();
    const MDA_PTR a = NewPoint(child);
    void* e = nullptr;
    MDA_PTR curve = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model_, kCurve, &e, &curve), 0);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, curve);
    // A null field address records curve as a parent of child without storing a reference in the
    // curve. Recorded between a and c, it shows that parents of different kinds are not grouped.
    ASSERT_EQ(mda_AddPtr(curve, child, nullptr), 0);
    const MDA_PTR c = NewPoint(child);
    EXPECT_EQ(Parents(child), (std::vector<MDA_PTR>{a, curve, c}));
    std::int32_t n = 0;
    MDA_PTR* found = nullptr;
    ASSERT_EQ(mda_GetParentsByTF(0, child, kCurve, &n, &found), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(found[0], curve);
    std::free(found);
    ASSERT_EQ(mda_GetParentsByTF(0, child, kBody, &n, &found), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(Parents(0).empty());
    EXPECT_TRUE(Parents(a).empty());
}

TEST_F(ReferenceTest, ModifyParentsReportsAParentWithoutTheChild) {
    const MDA_PTR old_child = NewPoint();
    const MDA_PTR new_child = NewPoint();
    const MDA_PTR a = NewPoint(old_child);
    const MDA_PTR b = NewPoint();
    const MDA_PTR c = NewPoint(old_child);
    const MDA_PTR parents[] = {a, b, c};
    // b holds no reference to old_child and stands between two that do: the call reports it but
    // still goes on to c. An error code here therefore does not mean that nothing was changed.
    EXPECT_EQ(mda_ModifyParents(0, 3, parents, old_child, new_child), MDA_CHILD_NOT_FOUND);
    EXPECT_EQ(RefOf(a), new_child);
    EXPECT_EQ(RefOf(c), new_child);
    EXPECT_EQ(Count(old_child), 0);
    EXPECT_EQ(Parents(new_child), (std::vector<MDA_PTR>{a, c}));
}

TEST_F(ReferenceTest, SetBackPtrsRebuildsFromTheStoredReferences) {
    const int plain = NewModel(MDA_MEMORY_ONLY, false);
    const MDA_PTR child = NewPoint(0, plain);
    NewPoint(child, plain);
    NewPoint(child, plain);
    EXPECT_EQ(Count(child), 0);  // no table yet
    // The second round rebuilds over an existing table. The count stays 2 and does not become 4,
    // so a rebuild does not add to the entries already there.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(mda_SetBackPtrs(0, plain), 0);
        EXPECT_EQ(Count(child), 2);
    }
    EXPECT_EQ(mda__Model[plain].backptrs, 1);
    EXPECT_EQ(mda_SetBackPtrs(MDA_ALL_MODELS, 0), 0);
    EXPECT_EQ(Count(child), 2);
}

// Entities entered again record the references of their own fields and of their blocks, in the
// order of their fields, whether their blocks are there or not.
TEST_F(ReferenceTest, SetBackPtrsFindsReferencesInFieldsAndBlocks) {
    model_ = NewModel(MDA_MEMORY_ONLY, false);  // no table: every reference comes from the rebuild
    const MDA_PTR c1 = NewPoint();
    const MDA_PTR c2 = NewPoint();
    const MDA_PTR point = NewPoint(c1);
    MDA_PTR with_refs = 0, without_refs = 0, body = 0;
    auto* cv = WithArrays<Curve>(kCurve, 2, &with_refs);
    // Plain assignments instead of mda_AddPtr: they store the reference and record no parent,
    // which leaves the rebuild to find it.
    cv->refs[0] = c2;
    cv->refs[1] = c1;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, with_refs);
    WithArrays<Curve>(kCurve, 0, &without_refs);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, without_refs);
    auto* b = WithArrays<Body>(kBody, 2, &body);
    b->faces[1].surf = c2;
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, body);
    const MDA_PTR last = NewPoint(c2);
    EXPECT_EQ(Count(c1), 0);
    ASSERT_EQ(mda_SetBackPtrs(0, model_), 0);
    EXPECT_EQ(Parents(c1), (std::vector<MDA_PTR>{point, with_refs}));
    EXPECT_EQ(Parents(c2), (std::vector<MDA_PTR>{with_refs, body, last}));
    EXPECT_EQ(Count(without_refs), 0);
}

// A -> {B, C}, B -> C: the deep copy copies C once.
TEST_F(ReferenceTest, DeepCopyCopiesASharedChildOnce) {
    const int target = NewModel(MDA_MEMORY_ONLY, true);
    const MDA_PTR c = NewPoint();
    const MDA_PTR b = NewPoint(c);
    MDA_PTR a = 0;
    auto* cv = WithArrays<Curve>(kCurve, 2, &a);
    mda_AddPtr(a, b, &cv->refs[0]);
    mda_AddPtr(a, c, &cv->refs[1]);
    mda_Strdup(0, cv, "curve", &cv->name);

    void* copy = nullptr;
    ASSERT_EQ(mda_CopyEntity2(MDA_COPY_ENTER, target, nullptr, cv, &copy), 0);
    auto* cc = static_cast<Curve*>(copy);
    EXPECT_EQ(mda_PtrModel(cc->self), target);
    EXPECT_STREQ(cc->name, "curve");
    EXPECT_NE(cc->name, cv->name);
    const MDA_PTR b2 = cc->refs[0];
    const MDA_PTR c2 = cc->refs[1];
    EXPECT_EQ(mda_PtrModel(b2), target);
    EXPECT_EQ(RefOf(b2), c2);  // the same copy of C
    // Three entities: the copies of A, B and C. A copy of C for each reference to it would make
    // four.
    EXPECT_EQ(mda__Model[target].entity_count, 3);
    EXPECT_EQ(Parents(c2), (std::vector<MDA_PTR>{b2, cc->self}));
    mda_UnlockEntity(0, cc->self);
    mda_UnlockEntity(0, a);
}

// The filter is a plain function without a context argument, so its call count and its answer pass
// through these globals; a test has to set both before the copy.
int gFilterCalls = 0;
MDA_PTR gSubstitute = 0;
int Substitute(MDA_PTR, MDA_PTR* replacement) {
    ++gFilterCalls;
    *replacement = gSubstitute;
    return 0;
}

TEST_F(ReferenceTest, FilterSubstitutesAndTopCopyStaysUnentered) {
    const MDA_PTR child = NewPoint();
    const MDA_PTR top = NewPoint(child);
    gSubstitute = NewPoint();
    gFilterCalls = 0;
    void* src = nullptr;
    ASSERT_EQ(mda_LockEntity(0, top, &src), 0);
    void* copy = nullptr;
    // Without MDA_COPY_ENTER the top copy has no number in the model until mda_CreateEntity enters
    // it. The filter runs once, for child, and not for the top entity itself.
    ASSERT_EQ(mda_CopyEntity2(0, model_, Substitute, src, &copy), 0);
    mda_UnlockEntity(0, top);
    EXPECT_EQ(gFilterCalls, 1);
    auto* pc = static_cast<Point*>(copy);
    EXPECT_EQ(mda_PtrNumber(pc->self), 0u);  // not entered
    EXPECT_EQ(pc->ref, gSubstitute);
    EXPECT_EQ(Count(gSubstitute), 0);  // recorded only when the copy is entered
    MDA_PTR entered = 0;
    ASSERT_EQ(mda_CreateEntity(MDA_CREATE_BACKPTRS, copy, &entered), 0);
    EXPECT_EQ(Parents(gSubstitute), std::vector<MDA_PTR>{entered});
}

TEST_F(ReferenceTest, ReplaceDbptrPutsANewEntityInTheOldOnesPlace) {
    const MDA_PTR child = NewPoint();
    const MDA_PTR old_one = NewPoint();
    const MDA_PTR parent = NewPoint(old_one);
    const MDA_PTR fresh = NewPoint(child);
    // The options decide whether the number can be filled again: after this call old_one keeps its
    // recorded parent and is accepted as a target, while a number freed with options 0 is refused,
    // as ReplaceDbptrRefusals shows.
    ASSERT_EQ(mda__FreePtr(0x8000A, old_one), 0);
    ASSERT_EQ(mda_ReplaceDbptr(0, fresh, old_one), 0);
    EXPECT_TRUE(mda_IsValidDbptr(old_one));
    EXPECT_TRUE(mda_IsDeleted(fresh));
    EXPECT_EQ(RefOf(old_one), child);
    EXPECT_EQ(Parents(child), std::vector<MDA_PTR>{old_one});
    EXPECT_EQ(Parents(old_one), std::vector<MDA_PTR>{parent});
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, old_one, &e), 0);
    EXPECT_EQ(static_cast<Point*>(e)->self, old_one);
    mda_UnlockEntity(0, old_one);
    // In the new model fresh was number 4; the next point gets 4 again and not 5.
    EXPECT_EQ(NewPoint(), fresh);  // the moved number is issued next
}

TEST_F(ReferenceTest, ReplaceDbptrRefusals) {
    const int other = NewModel(MDA_MEMORY_ONLY, true);
    const MDA_PTR moved = NewPoint();
    const MDA_PTR deleted = NewPoint();
    const MDA_PTR reserved = NewPoint();
    ASSERT_EQ(mda__FreePtr(0, deleted), 0);
    ASSERT_EQ(mda__FreePtr(0x8000A, reserved), 0);
    EXPECT_EQ(mda_ReplaceDbptr(0, moved, deleted), MDA_ENTITY_NOT_DELETED);
    EXPECT_EQ(mda_ReplaceDbptr(0, NewPoint(0, other), reserved), MDA_MODELS_DIFFER);
    void* e = nullptr;
    mda_LockEntity(0, moved, &e);
    // Both pointers are in one model and reserved is a number that can be filled, so the refusal
    // comes from moved being locked.
    EXPECT_EQ(mda_ReplaceDbptr(0, moved, reserved), MDA_INVALID_PTR);
    mda_UnlockEntity(0, moved);
}

TEST_F(ReferenceTest, DeepDeleteRemovesExactlyTheUnsharedChildren) {
    const MDA_PTR shared = NewPoint();
    const MDA_PTR only = NewPoint();
    const MDA_PTR grandchild = NewPoint();
    const MDA_PTR keeper = NewPoint(shared);
    MDA_PTR body = 0;
    auto* bd = WithArrays<Body>(kBody, 3, &body);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, body);
    void* e = nullptr;
    mda_LockEntity(0, body, &e);
    bd = static_cast<Body*>(e);
    mda_AddPtr(body, shared, &bd->faces[0].surf);
    mda_AddPtr(body, only, &bd->faces[1].surf);
    mda_AddPtr(body, only, &bd->faces[2].surf);  // twice from the same entity
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, body);
    mda_LockEntity(0, only, &e);
    mda_AddPtr(only, grandchild, &static_cast<Point*>(e)->ref);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, only);

    // only has two recorded parents, but both are body, so nothing else holds it and it goes,
    // taking grandchild with it. shared also has keeper as a parent; it survives and loses just
    // the entry for body.
    ASSERT_EQ(mda_DeepDeleteEntity(0, body), 0);
    EXPECT_TRUE(mda_IsDeleted(body));
    EXPECT_TRUE(mda_IsDeleted(only));
    EXPECT_TRUE(mda_IsDeleted(grandchild));
    EXPECT_TRUE(mda_IsValidDbptr(shared));
    EXPECT_EQ(Parents(shared), std::vector<MDA_PTR>{keeper});
}

TEST_F(ReferenceTest, DeepDeleteOfASharedEntity) {
    const MDA_PTR child = NewPoint();
    const MDA_PTR a = NewPoint(child);
    const MDA_PTR b = NewPoint(child);
    // With two parents left and no MDA_DELETE_SHARED, the call deletes nothing and still returns
    // 0, so the code alone does not tell whether the entity is gone.
    EXPECT_EQ(mda_DeepDeleteEntity(0, child), 0);
    EXPECT_TRUE(mda_IsValidDbptr(child));
    EXPECT_EQ(mda_DeepDeleteEntity(MDA_DELETE_SHARED, child), 0);
    EXPECT_TRUE(mda_IsDeleted(child));
    EXPECT_EQ(RefOf(a), 0u);
    EXPECT_EQ(RefOf(b), 0u);
    EXPECT_EQ(mda_DeepDeleteEntity(0, 0), 0);
}

TEST_F(ReferenceTest, CopyFromOListFillsTheArrayAndRecordsItsReferences) {
    const MDA_PTR c1 = NewPoint();
    const MDA_PTR c2 = NewPoint();
    void* e = nullptr;
    MDA_PTR bag = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model_, kBag, &e, &bag), 0);
    auto* bg = static_cast<Bag*>(e);
    OLM_LIST* list = olm_CreateList(0, sizeof(MDA_PTR), 5, nullptr);
    olm_AddObject(0, list, OLM_LAST, &c1);
    olm_AddObject(0, list, OLM_LAST, &c2);
    std::int32_t n = 0;
    // Allocates links, fills it from the list and, through MDA_OLIST_BACKPTRS, records bag as a
    // parent at once, while bag is still locked. The list keeps its two objects and remains the
    // caller's to delete.
    ASSERT_EQ(mda_CopyFromOList(MDA_OLIST_BACKPTRS, bg, list, &n, &bg->links), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(bg->links[0], c1);
    EXPECT_EQ(bg->links[1], c2);
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(Parents(c2), std::vector<MDA_PTR>{bag});
    olm_DeleteList(0, list);
    // A null list counts as an empty one: the call returns 0, n goes from 2 to 0 and the array is
    // null.
    ASSERT_EQ(mda_CopyFromOList(0, bg, nullptr, &n, &bg->vals), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(bg->vals, nullptr);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, bag);
}
}  // namespace
