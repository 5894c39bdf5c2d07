/*
 * Exercises the store's per-entity side tables, whose fixed-size records are reached by the number
 * inside an entity handle, and the per-kind entity lists, whose links are kept in one such table.
 * Allocating an entity appends it to its kind's list, and freeing it unlinks it and clears its
 * records in the tables registered for its model. The tests therefore check return codes and also
 * read the structures directly: blocks, heads, tails, counts and cursors. A walk's position is
 * kept in the list itself, so it has to be set to the head before walking.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "store_fixture.h"

using AppData = StoreTest;

TEST_F(AppData, RecordsAreReachedByNumberAndBlocksComeOnFirstUse) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    MDA_APP_DATA* t = nullptr;
    ASSERT_EQ(mda_AllocateAppData2(MDA_APPDATA_ZERO, 8, model, &t), 0);
    // Starts nonzero so that the zero checked below must have come from the read.
    std::uint64_t v = 1;
    ASSERT_EQ(mda_ReadAppData(t, mda_MakePtr(model, 5), &v), 0);
    EXPECT_EQ(v, 0u);
    // Reading is enough to bring a block in; nothing has been written to the table yet.
    EXPECT_NE(t->blocks[0], nullptr);
    v = 0xABCD;
    ASSERT_EQ(mda_WriteAppData(t, mda_MakePtr(model, 2048), &v), 0);
    EXPECT_NE(t->blocks[1], nullptr);
    // With 2048 records to a block, 3000000 = 1464 * 2048 + 1728, so the record lies in block
    // 1464. The directory then has 2048 slots, enough for that index.
    ASSERT_EQ(mda_WriteAppData(t, mda_MakePtr(model, 3000000), &v), 0);
    EXPECT_NE(t->blocks[1464], nullptr);
    EXPECT_EQ(t->slots, 2048u);
    // The largest number a handle can carry, 16383 * 2048 + 2047 = 33554431, falls in block 16383.
    // That makes 16384, tried below, the first block index to be refused.
    ASSERT_EQ(mda_WriteAppData(t, mda_MakePtr(model, kMdaNumberMask), &v), 0);
    EXPECT_EQ(t->high_block, 16383u);
    std::uint64_t back = 0;
    // The directory has grown since this record was written, so the read also shows that growth
    // keeps the earlier blocks.
    ASSERT_EQ(mda_ReadAppData(t, mda_MakePtr(model, 2048), &back), 0);
    EXPECT_EQ(back, 0xABCDu);

    EXPECT_EQ(mda__ExpandAppData(t, 16384), MDA_NO_MORE_PTR);
    // The null handle is treated differently by the two calls: a write to it succeeds, while a
    // read from it is an error.
    EXPECT_EQ(mda_WriteAppData(t, MDA_NULL_PTR, &v), 0);
    EXPECT_EQ(mda_ReadAppData(t, MDA_NULL_PTR, &v), MDA_INVALID_PTR);
    EXPECT_EQ(mda_ReadAppData(t, mda_MakePtr(model + 1, 1), &v), MDA_INVALID_PTR);
    EXPECT_EQ(mda_ReadAppData(nullptr, mda_MakePtr(model, 1), &v), MDA_NULL_MEMPTR);
    EXPECT_EQ(mda_AllocateAppData2(0, 8, 40, &t), MDA_INVALID_MODEL);
    // Freeing succeeds only because the refused allocation above left t pointing at the first
    // table; a null t would give MDA_NULL_MEMPTR.
    EXPECT_EQ(mda_FreeAppData(t), 0);
}

TEST_F(AppData, DeletingAnEntityClearsItsRecordsInEveryTableOfItsModel) {
    const int model = NewModel();
    MDA_APP_DATA* t = nullptr;
    ASSERT_EQ(mda_AllocateAppData2(0, 4, model, &t), 0);
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model, tst::kPoint, &e, &p), 0);
    const std::uint32_t mark = 77;
    ASSERT_EQ(mda_WriteAppData(t, p, &mark), 0);
    ASSERT_EQ(mda__FreePtr(0, p), 0);
    std::uint32_t back = 1;
    // The handle's entity is gone, yet its record can still be read, since the table goes by
    // number and model and not by whether the entity lives.
    ASSERT_EQ(mda_ReadAppData(t, p, &back), 0);
    EXPECT_EQ(back, 0u);
    EXPECT_EQ(mda_FreeAppData(t), 0);
    EXPECT_EQ(mda_FreeAppData(nullptr), MDA_NULL_MEMPTR);
}

TEST_F(AppData, DeletingClearsTheTablesStillRegisteredAndNoOtherModels) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    const int other = NewModel(MDA_MEMORY_ONLY);
    MDA_APP_DATA* freed = nullptr;
    MDA_APP_DATA* kept = nullptr;
    MDA_APP_DATA* foreign = nullptr;
    ASSERT_EQ(mda_AllocateAppData2(MDA_APPDATA_ZERO, 4, model, &freed), 0);
    ASSERT_EQ(mda_AllocateAppData2(MDA_APPDATA_ZERO, 4, model, &kept), 0);
    ASSERT_EQ(mda_AllocateAppData2(MDA_APPDATA_ZERO, 4, other, &foreign), 0);
    // Freed before any entity is deleted, so the deletions below must no longer reach this table
    // while still clearing the one registered after it.
    ASSERT_EQ(mda_FreeAppData(freed), 0);
    for (int round = 0; round < 2; ++round) {
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model, tst::kPoint, &e, &p), 0);
        const std::uint32_t mark = 77;
        ASSERT_EQ(mda_WriteAppData(kept, p, &mark), 0);
        // The same number under the other model: a deletion that matched on number alone would
        // clear this record too.
        ASSERT_EQ(mda_WriteAppData(foreign, mda_MakePtr(other, mda_PtrNumber(p)), &mark), 0);
        ASSERT_EQ(mda__FreePtr(0, p), 0);
        std::uint32_t back = 1;
        ASSERT_EQ(mda_ReadAppData(kept, p, &back), 0);
        EXPECT_EQ(back, 0u) << "round " << round;
        ASSERT_EQ(mda_ReadAppData(foreign, mda_MakePtr(other, mda_PtrNumber(p)), &back), 0);
        EXPECT_EQ(back, mark) << "round " << round;
        // Second round: the model's own tables are all gone again, only its lists' remain.
        ASSERT_EQ(mda_FreeAppData(kept), 0);
        ASSERT_EQ(mda_AllocateAppData2(MDA_APPDATA_ZERO, 4, model, &kept), 0);
    }
    EXPECT_EQ(mda_FreeAppData(kept), 0);
    EXPECT_EQ(mda_FreeAppData(foreign), 0);
    // Model numbers past the model table name no tables at all.
    EXPECT_EQ(mda__ZeroAppData(0, mda_MakePtr(kMdaMaxModels + 1, 1)), 0);
    EXPECT_EQ(mda__ZeroAppData(0, mda_MakePtr(127, 1)), 0);
}

// A live entity outside its kind's list whose link record was written over: deleting it clears
// the record, so that its number serves a new entity.
TEST_F(AppData, DeletingAnUnlistedEntityClearsItsLinkRecord) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    MDA_ENTITY_LIST* lists = mda__Model[model].entity_lists;
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model, tst::kPoint, &e, &p), 0);
    ASSERT_EQ(mda_RemoveFromEntityList(lists, tst::kPointTfi, p), 0);
    const MDA_ENTLINK stale{mda_MakePtr(model, 9), mda_MakePtr(model, 8)};
    // The link table is an ordinary record table, so a link record can be overwritten without
    // touching heads, tails or counts.
    ASSERT_EQ(mda_WriteAppData(lists->links, p, &stale), 0);
    ASSERT_EQ(mda__FreePtr(0, p), 0);
    MDA_ENTLINK back{1, 1};
    ASSERT_EQ(mda_ReadAppData(lists->links, p, &back), 0);
    EXPECT_EQ(back.next, MDA_NULL_PTR);
    EXPECT_EQ(back.prev, MDA_NULL_PTR);
    MDA_PTR again = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model, tst::kPoint, &e, &again), 0);
    EXPECT_EQ(again, p);
    // The list was empty after the removal, so the new entity, appended on allocation, becomes its
    // head.
    EXPECT_EQ(lists->heads[tst::kPointTfi], p);
}

namespace {
class EntityLists : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        model_ = NewModel(MDA_MEMORY_ONLY);
        list_ = mda__Model[model_].entity_lists;
        // Three entities of one kind, allocated in order, so the list starts as ptr_[0], ptr_[1],
        // ptr_[2].
        for (MDA_PTR& p : ptr_) {
            void* e = nullptr;
            ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model_, tst::kPoint, &e, &p), 0);
        }
    }
    std::vector<MDA_PTR> Walk() {
        std::vector<MDA_PTR> seen;
        // The cursor stays where the last walk left it, so without this rewind a second call would
        // not start at the head. It also means that calling Walk disturbs any other walk of the
        // same kind in progress.
        list_->cursors[tst::kPointTfi] = list_->heads[tst::kPointTfi];
        MDA_PTR p = 0;
        while (mda_CycleEntityList(list_, tst::kPointTfi, &p) == 0) seen.push_back(p);
        EXPECT_EQ(p, MDA_NULL_PTR);
        return seen;
    }
    int model_ = 0;
    MDA_ENTITY_LIST* list_ = nullptr;
    MDA_PTR ptr_[3] = {};
};

TEST_F(EntityLists, RemovingKeepsTheLinksHeadTailAndBeforeTail) {
    const int k = tst::kPointTfi;
    EXPECT_EQ(Walk(), (std::vector<MDA_PTR>{ptr_[0], ptr_[1], ptr_[2]}));
    ASSERT_EQ(mda_RemoveFromEntityList(list_, k, ptr_[1]), 0);
    EXPECT_EQ(Walk(), (std::vector<MDA_PTR>{ptr_[0], ptr_[2]}));
    EXPECT_EQ(list_->heads[k], ptr_[0]);
    EXPECT_EQ(list_->tails[k], ptr_[2]);
    // With two members left, the head is also the one before the tail; once a single member
    // remains there is none, and the field goes null.
    EXPECT_EQ(list_->before_tails[k], ptr_[0]);
    EXPECT_EQ(list_->counts[k], 2);
    ASSERT_EQ(mda_RemoveFromEntityList(list_, k, ptr_[2]), 0);
    EXPECT_EQ(list_->heads[k], ptr_[0]);
    EXPECT_EQ(list_->tails[k], ptr_[0]);
    EXPECT_EQ(list_->before_tails[k], MDA_NULL_PTR);
    ASSERT_EQ(mda_RemoveFromEntityList(list_, k, ptr_[1]), 0);  // not a member: nothing
    EXPECT_EQ(list_->counts[k], 1);
}

TEST_F(EntityLists, AWalkThatDeletesAsItGoesVisitsEveryEntity) {
    list_->cursors[tst::kPointTfi] = list_->heads[tst::kPointTfi];
    std::vector<MDA_PTR> seen;
    MDA_PTR p = 0;
    while (mda_CycleEntityList(list_, tst::kPointTfi, &p) == 0) {
        seen.push_back(p);
        // Freeing unlinks the entity just returned, so the next step cannot depend on that
        // entity's own link record.
        ASSERT_EQ(mda__FreePtr(0, p), 0);
    }
    EXPECT_EQ(seen, (std::vector<MDA_PTR>{ptr_[0], ptr_[1], ptr_[2]}));
    EXPECT_EQ(list_->counts[tst::kPointTfi], 0);
    EXPECT_EQ(mda_CycleEntityList(list_, tst::kPointTfi, &p), KXX_STATUS_END_OF_LIST);
}

TEST_F(EntityLists, AppendingAMemberAgainChangesNothing) {
    EXPECT_EQ(mda_AddToEntityList(list_, tst::kPointTfi, ptr_[1]), MDA_DUPLICATE_ENTLIST_ENTRY);
    EXPECT_EQ(Walk(), (std::vector<MDA_PTR>{ptr_[0], ptr_[1], ptr_[2]}));
}

TEST_F(EntityLists, OriginalHandleIsReplacedOnlyWhileItIsTheEntitysOwn) {
    MDA_PTR orig = 0;
    ASSERT_EQ(mda_ReadOrigDbptr(0, ptr_[0], &orig), 0);
    EXPECT_EQ(orig, ptr_[0]);
    ASSERT_EQ(mda_WriteOrigDbptr(0, ptr_[0], ptr_[1]), 0);
    // The first argument is 0, so this call reports success but changes nothing: the original is
    // already ptr_[1] and no longer the entity's own handle. Passing 1, as below, replaces it
    // regardless.
    ASSERT_EQ(mda_WriteOrigDbptr(0, ptr_[0], ptr_[2]), 0);
    ASSERT_EQ(mda_ReadOrigDbptr(0, ptr_[0], &orig), 0);
    EXPECT_EQ(orig, ptr_[1]);
    ASSERT_EQ(mda_WriteOrigDbptr(1, ptr_[0], ptr_[2]), 0);
    ASSERT_EQ(mda_ReadOrigDbptr(0, ptr_[0], &orig), 0);
    EXPECT_EQ(orig, ptr_[2]);
}

// Members on both sides of a link-table block boundary: the second block comes with the first
// entity numbered past it, and the list runs across it both ways.
TEST_F(EntityLists, ListsRunAcrossLinkBlocks) {
    const int k = tst::kPointTfi;
    std::vector<MDA_PTR> made(ptr_, ptr_ + 3);
    // Runs two numbers past the boundary so that block 1 still has members after its first one is
    // deleted, leaving a link that crosses between blocks.
    while (mda_PtrNumber(made.back()) < kMdaDirBlock + 2) {
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_WRITE, model_, tst::kPoint, &e, &p), 0);
        made.push_back(p);
    }
    EXPECT_NE(list_->links->blocks[1], nullptr);
    EXPECT_EQ(Walk(), made);
    // Unlink the last member of block 0 and the first of block 1; their neighbours close up.
    const auto at = [&](std::uint32_t number) {
        return std::find_if(made.begin(), made.end(),
                            [&](MDA_PTR p) { return mda_PtrNumber(p) == number; });
    };
    for (std::uint32_t number : {kMdaDirBlock - 1u, std::uint32_t{kMdaDirBlock}}) {
        // Looked up afresh for each number, because erasing from the vector invalidates iterators
        // from the erased place on.
        const auto it = at(number);
        ASSERT_NE(it, made.end());
        ASSERT_EQ(mda__FreePtr(0, *it), 0);
        made.erase(it);
    }
    EXPECT_EQ(Walk(), made);
    EXPECT_EQ(list_->counts[k], static_cast<std::int32_t>(made.size()));
    EXPECT_EQ(list_->tails[k], made.back());
    EXPECT_EQ(list_->before_tails[k], made[made.size() - 2]);
}

}  // namespace
