#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kxelib/dof/dof_int.h"
#include "kxelib/dof/tests/write_limit.h"
#include "store_fixture.h"

namespace {
// The image of an entity in its model's paging file, as many bytes as its file block holds.
std::vector<unsigned char> StoredImage(MDA_PTR p) {
    DOF_HANDLE* file = mda__Model[mda_PtrModel(p)].paging;
    std::int32_t size = 0;
    EXPECT_EQ(dof_GetBlockSize(file, mda__Entry(p)->Dloc, &size), 0);
    std::vector<unsigned char> image(static_cast<std::size_t>(size));
    EXPECT_EQ(dof_ReadWrite(0, file, size, mda__Entry(p)->Dloc, image.data()), 0);
    return image;
}

// The image a block of this content is stored as: its header says it is the last block (no
// slot holds it, no block follows), then its packed words.
std::vector<unsigned char> ExpectedImage(const MDA_MBLOCK* block) {
    std::vector<unsigned char> copy(block->size);
    std::memcpy(copy.data(), block, block->size);
    auto* head = reinterpret_cast<MDA_MBLOCK*>(copy.data());
    head->spare = UINT32_MAX;
    head->next = reinterpret_cast<MDA_MBLOCK*>(std::intptr_t{-1});
    std::vector<unsigned char> image(block->size + block->size / 64 + 16);
    const auto length =
        static_cast<std::size_t>(mda__PackBlock(head, image.data()) - image.data());
    image.resize(length);
    return image;
}
}  // namespace

using LoneBlockWrite = StoreTest;

// An entity of one block, written through the cache (the block stays) and without it (the
// block goes): the file holds the block marked as the last of its chain, and the block kept in
// memory is as it was before the write.
TEST_F(LoneBlockWrite, TheImageMarksTheOnlyBlockAsTheLast) {
    for (const int options : {0, static_cast<int>(MDA_ALLOC_NOCACHE)}) {
        SCOPED_TRACE(options);
        const int model = NewModel();
        void* e = nullptr;
        MDA_PTR p = 0;
        ASSERT_EQ(mda_AllocateEntity2(options, model, tst::kPoint, &e, &p), 0);
        static_cast<tst::Point*>(e)->tag = 41;
        const MDA_MBLOCK* block = mda__Block(e);
        ASSERT_EQ(block->next, nullptr);
        std::vector<unsigned char> before(block->size);
        std::memcpy(before.data(), block, block->size);
        const std::vector<unsigned char> expected = ExpectedImage(block);

        ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
        ASSERT_NE(Entry(p)->Dloc, kMdaNotWritten);
        EXPECT_EQ(Entry(p)->status & MDA_MODIFIED, 0u);
        EXPECT_EQ(StoredImage(p), expected);
        if (Entry(p)->status & MDA_INCACHE) {
            ASSERT_EQ(Entry(p)->Mloc, e);
            EXPECT_EQ(std::memcmp(mda__Block(e), before.data(), before.size()), 0);
        } else {
            EXPECT_EQ(options, MDA_ALLOC_NOCACHE);
            EXPECT_EQ(Entry(p)->Mloc, nullptr);
        }
        ASSERT_EQ(mda__FlushCache(model), 0);
        ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
        EXPECT_EQ(static_cast<tst::Point*>(e)->tag, 41);
        ASSERT_EQ(mda_UnlockEntity(0, p), 0);
        ASSERT_EQ(mda_FreeModel(0, model), 0);
    }
}

// A lone block rewritten in place keeps its place; one whose write fails stays in memory
// unchanged, still marked as differing from the file, and is written whole once the file can
// grow.
TEST_F(LoneBlockWrite, ARewriteStaysInPlaceAndAFailedWriteLeavesTheBlockAsItWas) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tst::kPoint, &e, &p), 0);
    static_cast<tst::Point*>(e)->tag = 5;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    const std::int64_t place = Entry(p)->Dloc;
    ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
    static_cast<tst::Point*>(e)->tag = 6;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    EXPECT_EQ(Entry(p)->Dloc, place);

    // New entities until one cannot be written.
    WriteLimit limit(4096);
    MDA_PTR failed = MDA_NULL_PTR;
    std::int32_t failed_tag = 0;
    std::vector<unsigned char> before;
    for (int i = 1; i <= 1000 && failed == MDA_NULL_PTR; ++i) {
        MDA_PTR q = 0;
        ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tst::kPoint, &e, &q), 0);
        static_cast<tst::Point*>(e)->tag = 100 + i;
        const MDA_MBLOCK* block = mda__Block(e);
        before.assign(reinterpret_cast<const unsigned char*>(block),
                      reinterpret_cast<const unsigned char*>(block) + block->size);
        const KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, q);
        if (rc != 0) {
            EXPECT_EQ(rc, DOF_WRITE_ERR);
            failed = q;
            failed_tag = 100 + i;
        }
    }
    ASSERT_NE(failed, MDA_NULL_PTR);
    ASSERT_NE(Entry(failed)->Mloc, nullptr);
    EXPECT_NE(Entry(failed)->status & MDA_MODIFIED, 0u);
    EXPECT_EQ(Entry(failed)->Dloc, kMdaNotWritten);
    EXPECT_EQ(std::memcmp(mda__Block(Entry(failed)->Mloc), before.data(), before.size()), 0);

    limit.Lift();
    ASSERT_EQ(mda_LockEntity(0, failed, &e), 0);
    ASSERT_EQ(mda_UnlockEntity(0, failed), 0);
    EXPECT_EQ(Entry(failed)->Mloc, nullptr);
    ASSERT_EQ(mda_LockEntity(0, failed, &e), 0);
    const std::vector<unsigned char> expected = ExpectedImage(mda__Block(e));
    EXPECT_EQ(static_cast<tst::Point*>(e)->tag, failed_tag);
    ASSERT_EQ(mda_UnlockEntity(0, failed), 0);
    EXPECT_EQ(StoredImage(failed), expected);
    ASSERT_EQ(mda_FreeModel(0, model), 0);
}

// A lone block's image damaged in its header, in each way the chain's reading refuses: the
// entity is refused, stays paged out and unlocked, and reads back once the image is sound.
TEST_F(LoneBlockWrite, ADamagedLoneImageIsRefusedAsAChainsIs) {
    const int model = NewModel();
    void* e = nullptr;
    MDA_PTR p = 0;
    ASSERT_EQ(mda_AllocateEntity2(MDA_ALLOC_NOCACHE, model, tst::kPoint, &e, &p), 0);
    static_cast<tst::Point*>(e)->tag = 77;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
    DOF_HANDLE* file = mda__Model[model].paging;
    const std::int64_t at = Entry(p)->Dloc;
    const std::vector<unsigned char> sound = StoredImage(p);
    MDA_MBLOCK head{};
    std::memcpy(&head, sound.data(), kMBlockHdr);

    const std::size_t words = (head.size - kMBlockHdr) / 8;
    ASSERT_NE(words % 8, 0u) << "the last map byte has no unused bits";
    struct Damage {
        const char* what;
        std::size_t where;
        std::size_t bytes;
        std::uint32_t value;
    };
    const Damage cases[] = {
        {"magic", offsetof(MDA_MBLOCK, magic), 4, 0x4B4C4278},
        {"an array", offsetof(MDA_MBLOCK, type), 1, MDA_MBLOCK_ARRAY},
        {"an unknown kind", offsetof(MDA_MBLOCK, type), 1, 7},
        {"a size below the header", offsetof(MDA_MBLOCK, size), 4, 31},
        {"a size past the image", offsetof(MDA_MBLOCK, size), 4, head.size + 64 * 8},
        {"a map bit past the last word", kMBlockHdr + words / 8, 1, 0xff},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        std::vector<unsigned char> bad = sound;
        std::memcpy(bad.data() + d.where, &d.value, d.bytes);
        ASSERT_EQ(dof_ReadWrite(1, file, static_cast<std::int32_t>(bad.size()), at, bad.data()), 0);
        EXPECT_EQ(mda_LockEntity(0, p, &e), MDA_BAD_MBLOCK);
        EXPECT_EQ(e, nullptr);
        EXPECT_EQ(Locks(p), 0u);
        EXPECT_EQ(Entry(p)->Mloc, nullptr);
    }
    ASSERT_EQ(dof_ReadWrite(1, file, static_cast<std::int32_t>(sound.size()), at,
                            const_cast<unsigned char*>(sound.data())),
              0);
    ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
    EXPECT_EQ(static_cast<tst::Point*>(e)->tag, 77);
    const MDA_MBLOCK* block = mda__Block(e);
    EXPECT_EQ(block->next, nullptr);
    EXPECT_EQ(block->link, nullptr);
    EXPECT_EQ(block->spare, 0u);
    ASSERT_EQ(mda_UnlockEntity(0, p), 0);
}
