/*
 * Exercises the numbering, creation, locking and deletion of entities by calling the store and
 * then reading its handles, directory entries and per-model counters. Tests start from a new
 * model, where numbering begins at 1, and many expected values depend on that. The LifeCycle tests
 * run twice, for a paged and for a memory-only model, while the Entities tests choose their own
 * kind of model. Callbacks report into one shared list, which has to be emptied before the
 * sequence under test begins.
 */
#include <vector>

#include "store_fixture.h"

namespace {
std::vector<std::pair<int, MDA_PTR>> g_events;
KXX_CODE RecordEvent(int event, MDA_PTR* ptr) {
    g_events.emplace_back(event, *ptr);
    return 0;
}
void Register(int model, int event) {
    // The new node has no successor and takes the place of whatever the slot held, so an event
    // adds exactly one entry to g_events.
    mda__Model[model].entity_callbacks[event] = new MDA_CALLBACK_NODE{RecordEvent, nullptr};
}
MDA_PTR NewPoint(int model, int options = 0) {
    void* e = nullptr;
    MDA_PTR p = 0;
    EXPECT_EQ(mda_AllocateEntity2(options, model, tst::kPoint, &e, &p), 0);
    // Allocation hands the entity over locked. Without this unlock the later deletes and lock
    // counts would meet an entity still in use.
    EXPECT_EQ(mda_UnlockEntity(0, p), 0);
    return p;
}
}  // namespace

class LifeCycle : public StoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(LifeCycle, DeletedNumbersComeBackMostRecentFirst) {
    const int model = NewModel(GetParam());
    const MDA_PTR a = NewPoint(model), b = NewPoint(model), c = NewPoint(model);
    EXPECT_EQ(mda_PtrNumber(a), 1u);
    EXPECT_EQ(mda_PtrNumber(b), 2u);
    EXPECT_EQ(mda_PtrNumber(c), 3u);
    // Freed numbers are reused like a stack: 2 and then 3 are freed, so 3 comes back first, then
    // 2, and only then the unused 4. The count ends at 4 because numbers 1 to 4 are all live
    // again.
    EXPECT_EQ(mda__FreePtr(0, b), 0);
    EXPECT_EQ(mda__FreePtr(0, c), 0);
    EXPECT_EQ(mda_PtrNumber(NewPoint(model)), 3u);
    EXPECT_EQ(mda_PtrNumber(NewPoint(model)), 2u);
    EXPECT_EQ(mda_PtrNumber(NewPoint(model)), 4u);
    EXPECT_EQ(mda__Model[model].entity_count, 4);
}

TEST_P(LifeCycle, ValidityOfHandles) {
    const int model = NewModel(GetParam());
    const MDA_PTR live = NewPoint(model);
    const MDA_PTR gone = NewPoint(model);
    MDA_PTR reserved = 0;
    ASSERT_EQ(mda_ReserveEntity2(0, model, &reserved), 0);
    ASSERT_EQ(mda__FreePtr(0, gone), 0);
    // A reserved handle has a number but no entity yet, so it counts as invalid just like a
    // deleted or never issued one.
    const struct {
        MDA_PTR ptr;
        int valid;
    } cases[] = {
        {MDA_NULL_PTR, 0},
        {mda_MakePtr(0, 1), 0},
        {mda_MakePtr(65, 1), 0},
        {mda_MakePtr(model + 1, 1), 0},  // a free slot
        {mda_MakePtr(model, 99), 0},     // never issued
        {gone, 0},
        {reserved, 0},
        {live, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(mda_IsValidDbptr(c.ptr), c.valid) << std::hex << c.ptr;
    EXPECT_EQ(mda_IsDeleted(gone), 1);
    EXPECT_EQ(mda_IsDeleted(live), 0);
    // Deleting the same handle twice is reported as an error, so a number cannot enter the free
    // list two times.
    EXPECT_EQ(mda__FreePtr(0, gone), MDA_INVALID_PTR);
}

INSTANTIATE_TEST_SUITE_P(PagedAndMemoryOnly, LifeCycle, ::testing::Values(0, MDA_MEMORY_ONLY));

using Entities = StoreTest;

TEST_F(Entities, DirectoryGrowsByBlocksAndDoublesItsFirstLevel) {
    const int model = NewModel(MDA_MEMORY_ONLY);
    MDA_PTR p = 0;
    // Number 0 is not handed out, so this loop reserves 1 to 2047 and exactly uses up the first
    // directory block. The next number, 2048, brings in the second block and moves last_covered to
    // 4095.
    for (int n = 1; n < kMdaDirBlock; ++n) ASSERT_EQ(mda_ReserveEntity2(0, model, &p), 0);
    EXPECT_EQ(mda__Model[model].last_covered, kMdaDirBlock - 1);
    EXPECT_EQ(mda_PtrNumber(NewPoint(model)), 2048u);
    EXPECT_EQ(mda__Model[model].last_covered, 2 * kMdaDirBlock - 1);
    // 1 << 21 numbers are 1024 blocks of 2048. The first level still has its starting size when
    // they are used up, and the one reservation after the loop makes it double. Reserving instead
    // of creating avoids two million entities.
    while (mda__Model[model].next_number < (1 << 21))
        ASSERT_EQ(mda_ReserveEntity2(0, model, &p), 0);
    EXPECT_EQ(mda__Model[model].first_level_size, kMdaFirstLevelStart);
    ASSERT_EQ(mda_ReserveEntity2(0, model, &p), 0);
    EXPECT_EQ(mda_PtrNumber(p), 1u << 21);
    EXPECT_EQ(mda__Model[model].first_level_size, 2 * kMdaFirstLevelStart);
}

TEST_F(Entities, ReservedHandleIsCreatedOnce) {
    const int model = NewModel();
    MDA_PTR reserved = 0;
    ASSERT_EQ(mda_ReserveEntity2(0, model, &reserved), 0);
    // The first round turns the reservation into an entity that the store then holds. The second
    // is refused because the number is taken, and its entity still belongs to the caller, who has
    // to free it.
    for (int round = 0; round < 2; ++round) {
        void* e = nullptr;
        ASSERT_EQ(mda_MallocEntity2(0, model, tst::kPoint, &e), 0);
        MDA_PTR p = reserved;
        const KXX_CODE rc = mda_CreateEntity(MDA_USE_RESERVED, e, &p);
        if (round == 0) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(p, reserved);
            EXPECT_EQ(static_cast<tst::Point*>(e)->orig, reserved);
        } else {
            EXPECT_EQ(rc, MDA_PTR_ALREADY_CREATED);
            mda_FreeEntity(0, e);
        }
    }
    EXPECT_EQ(mda_IsValidDbptr(reserved), 1);
}

TEST_F(Entities, MallocWithDefaultsAndUnknownKind) {
    const int model = NewModel();
    void* e = nullptr;
    ASSERT_EQ(mda_MallocEntity2(MDA_DEFAULTS, model, tst::kBody, &e), 0);
    const auto* body = static_cast<tst::Body*>(e);
    EXPECT_EQ(body->tf, tst::kBody);
    EXPECT_EQ(body->tfi, static_cast<std::uint32_t>(tst::kBodyTfi));
    // An entity that is only allocated knows its model but has number 0, since a number is
    // assigned at creation.
    EXPECT_EQ(body->self, mda_MakePtr(model, 0));
    EXPECT_EQ(body->sub.b, 1.0);  // key 51
    EXPECT_EQ(body->c, 'A');
    EXPECT_EQ(body->f, static_cast<float>(3.14159265358979323846));
    EXPECT_EQ(body->shape.selector, 0);
    EXPECT_EQ(body->shape.i, 3);
    mda_FreeEntity(0, e);

    // The pointer starts with a recognisable value, its neighbour's address, to show that a failed
    // call leaves the output alone. The unchanged next_number shows that a failure uses up no
    // number either.
    void* untouched = &e;
    EXPECT_EQ(mda_MallocEntity2(0, model, tst::kMissing, &untouched), KXX_STATUS_NO_TF);
    EXPECT_EQ(untouched, &e);
    MDA_PTR p = 0;
    EXPECT_EQ(mda_AllocateEntity2(0, model, tst::kMissing, &e, &p), KXX_STATUS_NO_TF);
    EXPECT_EQ(mda__Model[model].next_number, 1);
}

TEST_F(Entities, TypeFormOfASubEntityKindAndOfNothing) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kSub, &e, &p), 0);
    int type = 0, form = 0;
    mda_ReadTypeForm(p, &type, &form);
    EXPECT_EQ(type, -16002);
    EXPECT_EQ(form, 0);
    // Both outputs still hold the values of the previous call here, so finding 16000 in them
    // proves that a null handle overwrites them.
    mda_ReadTypeForm(MDA_NULL_PTR, &type, &form);
    EXPECT_EQ(type, 16000);
    EXPECT_EQ(form, 16000);
}

TEST_F(Entities, DeletingAsReservedKeepsTheNumberOutOfCirculation) {
    const int model = NewModel();
    const MDA_PTR a = NewPoint(model);
    ASSERT_EQ(mda__FreePtr(MDA_USE_RESERVED, a), 0);
    EXPECT_EQ(Entry(a)->status, MDA_RESERVED);
    // With option 0 the number 1 would be reused at once, as in the test of reused numbers.
    // Deleted as reserved, it stays occupied and the next point gets 2.
    EXPECT_EQ(mda_PtrNumber(NewPoint(model)), 2u);
}

TEST_F(Entities, CreatedCallbackRunsAtCreationAndFirstCompleteUnlock) {
    const int model = NewModel();
    Register(model, MDA_EVENT_CREATED);
    Register(model, MDA_EVENT_MODIFIED);
    Register(model, MDA_EVENT_DELETED);
    g_events.clear();
    void* e = nullptr;
    ASSERT_EQ(mda_MallocEntity2(0, model, tst::kPoint, &e), 0);
    MDA_PTR p = 0;
    ASSERT_EQ(mda_CreateEntity(MDA_CREATE_LOCKED, e, &p), 0);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    // Locking for writing is enough to mark the entity as modified: the following unlock passes no
    // option and still raises the event. The unlock before it raises the second "created" event,
    // being the first complete one.
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
    ASSERT_EQ(mda__FreePtr(0, p), 0);
    const std::vector<std::pair<int, MDA_PTR>> expect = {{MDA_EVENT_CREATED, p},
                                                         {MDA_EVENT_CREATED, p},
                                                         {MDA_EVENT_MODIFIED, p},
                                                         {MDA_EVENT_DELETED, p}};
    EXPECT_EQ(g_events, expect);
}

TEST_F(Entities, ReferencedEntityIsKeptUnlessForced) {
    const int model = NewModel(0, true);
    const MDA_PTR child = NewPoint(model);
    void* e = nullptr;
    MDA_PTR parent = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kPoint, &e, &parent), 0);
    ASSERT_EQ(mda_AddPtr(parent, child, &static_cast<tst::Point*>(e)->ref), 0);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, parent), 0);
    std::int32_t count = 0;
    mda_GetParentCount(0, child, &count);
    EXPECT_EQ(count, 1);

    EXPECT_EQ(mda__FreePtr(0, child), MDA_HAS_PARENTS);
    EXPECT_EQ(mda_IsValidDbptr(child), 1);
    // Option 2 deletes despite the parent. The parent is not touched by this, and its reference
    // goes on naming the deleted child.
    EXPECT_EQ(mda__FreePtr(2, child), 0);
    ASSERT_EQ(mda_LockEntity(0, parent, &e), 0);
    EXPECT_EQ(static_cast<tst::Point*>(e)->ref, child);
    ASSERT_EQ(mda_UnlockEntity(0, parent), 0);
    // Deleting the parent drops it from its children's records.
    const MDA_PTR other = NewPoint(model);
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, parent, &e), 0);
    ASSERT_EQ(mda_AddPtr(parent, other, &static_cast<tst::Point*>(e)->ref), 0);
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_DELETE, parent), 0);
    mda_GetParentCount(0, other, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(Entities, ChangingTheKindMovesTheEntityBetweenLists) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(0, model, tst::kPoint, &e, &p), 0);
    MDA_ENTITY_LIST* lists = mda__Model[model].entity_lists;
    // An unknown kind is refused before anything changes. A valid change has to reach four places
    // together: the entity's own tf, the list it leaves, the list it joins and the directory
    // entry.
    EXPECT_EQ(mda_SetTF(e, tst::kMissing), KXX_STATUS_NO_TF);
    EXPECT_EQ(static_cast<tst::Point*>(e)->tf, tst::kPoint);
    ASSERT_EQ(mda_SetTF(e, tst::kSub), 0);
    EXPECT_EQ(lists->counts[tst::kPointTfi], 0);
    EXPECT_EQ(lists->heads[tst::kSubTfi], p);
    EXPECT_EQ(Entry(p)->TF, tst::kSub);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}
