#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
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

namespace {
// Every block of an entity's chain, byte for byte.
std::vector<std::vector<unsigned char>> ChainBytes(void* entity) {
    std::vector<std::vector<unsigned char>> chain;
    for (const MDA_MBLOCK* b = mda__Block(entity); b != nullptr; b = b->next) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(b);
        chain.emplace_back(bytes, bytes + b->size);
    }
    return chain;
}

// A point is one block; a curve with a name is two, written through the chain's path.
struct Shape {
    const char* what;
    MDA_TF tf;
    std::size_t blocks;
};
constexpr Shape kShapes[] = {{"one block", tst::kPoint, 1}, {"two blocks", tst::kCurve, 2}};

void Change(void* e, const Shape& s, std::int32_t value) {
    if (s.tf == tst::kPoint) {
        static_cast<tst::Point*>(e)->tag = value;
        static_cast<tst::Point*>(e)->xyz[1] = value * 0.5;
        return;
    }
    auto* c = static_cast<tst::Curve*>(e);
    c->flags = static_cast<std::int16_t>(value);
    if (c->name == nullptr) {
        ASSERT_EQ(mda_Strdup(0, c, "label", &c->name), 0);
    }
}
// More words that are not zero, or a longer name: the image no longer fits its file block.
void Grow(void* e, const Shape& s) {
    if (s.tf == tst::kPoint) {
        auto* point = static_cast<tst::Point*>(e);
        point->xyz[0] = 1.25;
        point->xyz[2] = -3.5;
        point->orig = 17;
        point->ref = 19;
        return;
    }
    auto* c = static_cast<tst::Curve*>(e);
    ASSERT_EQ(mda_Free(0, c, c->name), 0);
    c->name = nullptr;
    ASSERT_EQ(mda_Strdup(0, c, std::string(300, 'g').c_str(), &c->name), 0);
}
// Whether a file block is on one of the paging file's free lists.
bool IsFree(DOF_HANDLE* file, std::int64_t offset) {
    for (const DOF_FREELIST& list : file->lists)
        for (std::int32_t slot = list.free_head; slot >= 0; slot = list.slots[slot].next)
            if (list.slots[slot].offset + kDofBlockHdr == offset) return true;
    return false;
}
std::int32_t ValueOf(const void* e, const Shape& s) {
    return s.tf == tst::kPoint ? static_cast<const tst::Point*>(e)->tag
                               : static_cast<const tst::Curve*>(e)->flags;
}
}  // namespace

// A write that fails before the file is touched (the paging file's block cannot be sized) or in
// the transfer (the file may not grow): an entity of one block is left as one of a chain is, in
// memory and unchanged to the byte, its status as before but for the lock and MODIFIED, and is
// written whole by a later unlock.
TEST_F(LoneBlockWrite, AFailedWriteLeavesTheEntityAsAChainsWriteLeavesIt) {
    for (const Shape& s : kShapes) {
        for (const int options : {0, static_cast<int>(MDA_ALLOC_NOCACHE)}) {
            SCOPED_TRACE(testing::Message() << s.what << ", options " << options);
            const int model = NewModel();
            DOF_HANDLE* file = mda__Model[model].paging;
            void* e = nullptr;
            MDA_PTR p = 0;
            ASSERT_EQ(mda_AllocateEntity2(options, model, s.tf, &e, &p), 0);
            Change(e, s, 3);
            ASSERT_EQ(ChainBytes(e).size(), s.blocks);
            ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), 0);
            const std::int64_t place = Entry(p)->Dloc;

            // Read in and changed; then the file block's header is made unreadable, so that
            // its size cannot be had.
            ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
            Change(e, s, 4);
            DOF_BLOCKHDR sound{};
            ASSERT_EQ(dof_ReadWrite(0, file, kDofBlockHdr, place - kDofBlockHdr, &sound), 0);
            DOF_BLOCKHDR bad = sound;
            bad.capacity = -1;
            ASSERT_EQ(dof_ReadWrite(1, file, kDofBlockHdr, place - kDofBlockHdr, &bad), 0);
            const auto before = ChainBytes(e);
            const std::uint32_t status = Entry(p)->status;
            EXPECT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p), DOF_BAD_OFFSET);
            EXPECT_EQ(Entry(p)->Mloc, e);
            EXPECT_EQ(ChainBytes(e), before);
            EXPECT_EQ(Entry(p)->status, (status & ~(MDA_RWLOCK | MDA_LOCK_MASK)) | MDA_MODIFIED);
            EXPECT_EQ(Entry(p)->Dloc, place);
            ASSERT_EQ(dof_ReadWrite(1, file, kDofBlockHdr, place - kDofBlockHdr, &sound), 0);

            // Entities until a write fails in the transfer, the file being full.
            std::vector<MDA_PTR> written;
            {
                WriteLimit limit(8192);
                MDA_PTR failed = MDA_NULL_PTR;
                for (int i = 10; i <= 2000 && failed == MDA_NULL_PTR; ++i) {
                    MDA_PTR q = 0;
                    ASSERT_EQ(mda_AllocateEntity2(options, model, s.tf, &e, &q), 0);
                    Change(e, s, i);
                    const auto kept = ChainBytes(e);
                    const std::uint32_t was = Entry(q)->status;
                    const KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, q);
                    if (rc == 0) {
                        written.push_back(q);
                        continue;
                    }
                    EXPECT_EQ(rc, DOF_WRITE_ERR);
                    failed = q;
                    EXPECT_EQ(Entry(q)->Mloc, e);
                    EXPECT_EQ(ChainBytes(e), kept);
                    EXPECT_EQ(Entry(q)->status,
                              (was & ~(MDA_RWLOCK | MDA_LOCK_MASK | MDA_NEW)) | MDA_MODIFIED);
                    EXPECT_EQ(Entry(q)->Dloc, kMdaNotWritten);
                }
                ASSERT_NE(failed, MDA_NULL_PTR);
                // Written ones grown while the file stays full: one that fails has given up
                // its old block or kept it, and names only a block it holds.
                MDA_PTR grown = MDA_NULL_PTR;
                for (std::size_t i = 0; i < written.size() && grown == MDA_NULL_PTR; ++i) {
                    // A read that needs a page the full file cannot give up fails first.
                    if (mda_LockEntity(MDA_LOCK_WRITE, written[i], &e) != 0) continue;
                    Grow(e, s);
                    const auto kept = ChainBytes(e);
                    if (mda_UnlockEntity(MDA_UNLOCK_MODIFIED, written[i]) == 0) continue;
                    grown = written[i];
                    EXPECT_EQ(Entry(grown)->Mloc, e);
                    EXPECT_EQ(ChainBytes(e), kept);
                    EXPECT_NE(Entry(grown)->status & MDA_MODIFIED, 0u);
                    if (Entry(grown)->Dloc != kMdaNotWritten) {
                        EXPECT_FALSE(IsFree(file, Entry(grown)->Dloc));
                    }
                }
                EXPECT_NE(grown, MDA_NULL_PTR);
                written.push_back(failed);
            }
            // The next unlocks write both, and every entity reads back from the file.
            for (const MDA_PTR q : {p, written.back()}) {
                ASSERT_EQ(mda_LockEntity(0, q, &e), 0);
                ASSERT_EQ(mda_UnlockEntity(0, q), 0);
                EXPECT_EQ(Entry(q)->status & MDA_MODIFIED, 0u);
            }
            ASSERT_EQ(mda__FlushCache(model), 0);
            ASSERT_EQ(mda_LockEntity(0, p, &e), 0);
            EXPECT_EQ(ValueOf(e, s), 4);
            ASSERT_EQ(mda_UnlockEntity(0, p), 0);
            for (std::size_t i = 0; i < written.size(); ++i) {
                ASSERT_EQ(mda_LockEntity(0, written[i], &e), 0);
                EXPECT_EQ(ValueOf(e, s), static_cast<std::int32_t>(10 + i));
                ASSERT_EQ(mda_UnlockEntity(0, written[i]), 0);
            }
            ASSERT_EQ(mda_FreeModel(0, model), 0);
        }
    }
}
