// The drawable entities of a write: an entity of a block is written with its block only, with or
// without a link routine; a model whose only such entities lie in blocks has no entity to write;
// one that cannot be read in stops the write before anything is written.
#include <fstream>
#include <iterator>
#include <string>

#include "dxf/dnff.h"
#include "dxf/tests/dxf_model_fixture.h"
#include "kxelib/dof/dof.h"
#include "kxelib/olm/olm.h"

namespace {

int g_linked = 0;
void CountLinked(MDA_PTR, void*) { ++g_linked; }

// The LINE entities of one section of a written file.
int LinesIn(const std::string& text, const char* section) {
    const std::size_t from = text.find(std::string("\n") + section + "\n");
    if (from == std::string::npos) return -1;
    const std::size_t to = text.find("\nENDSEC\n", from);
    int n = 0;
    for (std::size_t at = text.find("\nLINE\n", from); at < to; at = text.find("\nLINE\n", at + 1)) ++n;
    return n;
}

class WriterDrawableList : public DxfModelTest {
  protected:
    MDA_PTR Line(double x, bool in_block) {
        const double a[3] = {x, 0, 0}, b[3] = {x + 1, 1, 0}, z[3] = {0, 0, 1};
        MDA_PTR p = 0;
        EXPECT_EQ(dxcr_Line(0, 0, a, b, z, 0, model_, &p), 0);
        if (in_block) {
            void* e = nullptr;
            EXPECT_EQ(mda_LockEntity(MDA_LOCK_WRITE, p, &e), 0);
            dxfi__Entity(e)->dxfhdr.block_flag = 1;
            mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        }
        return p;
    }
};

// An entity that cannot be read in stops the making of the writer lists, before anything is
// written: the write ends with the walk's stop, and an entity ahead of it that the file's release
// cannot hold has posted nothing.
TEST_F(WriterDrawableList, AnEntityThatCannotBeReadStopsTheWriteBeforeAnythingIsWritten) {
    enum Fault { kHeldLocks, kDamagedImage };
    for (const Fault f : {kHeldLocks, kDamagedImage}) {
        SCOPED_TRACE(f == kHeldLocks ? "held locks" : "damaged image");
        model_ = NewDxfModel(12);
        const double c[3] = {0, 0, 0}, axis[3] = {2, 0, 0}, z[3] = {0, 0, 1};
        MDA_PTR ellipse = 0;
        ASSERT_EQ(dxcr_Ellipse(0, 0, c, axis, 0.5, 0, 1, z, model_, &ellipse), 0);
        const MDA_PTR bad = Line(0, false);
        void* e = nullptr;
        if (f == kHeldLocks) {
            for (std::uint32_t i = 0; i < kMdaMaxLocks; ++i) ASSERT_EQ(mda_LockEntity(0, bad, &e), 0);
        } else {
            // Written out and not cached: its next lock reads the paging file.
            ASSERT_EQ(mda_LockEntity(MDA_LOCK_WRITE, bad, &e), 0);
            ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, bad), 0);
            ASSERT_EQ(mda__Entry(bad)->Mloc, nullptr);
            const auto at = static_cast<std::int32_t>(mda__Entry(bad)->Dloc);
            std::int64_t junk = 0x4B4C4278;
            ASSERT_EQ(dof_ReadWrite(1, mda__Model[model_].paging, 8,
                                    at + static_cast<std::int32_t>(offsetof(MDA_MBLOCK, magic)), &junk),
                      0);
        }
        mpm_ClearStack(0);
        const std::string out = tmp_ + "/unread.dxf";
        EXPECT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model_, out.c_str(), nullptr), KXX_STATUS_STOP);
        EXPECT_TRUE(Posted(f == kHeldLocks ? MDA_TOO_MANY_LOCKS : MDA_BAD_MBLOCK));
        EXPECT_FALSE(Posted(DNFF_VERSION_13_ENTITY_FOUND));
        EXPECT_FALSE(std::filesystem::exists(out));
        if (f == kHeldLocks)
            for (std::uint32_t i = 0; i < kMdaMaxLocks; ++i) mda_UnlockEntity(0, bad);
    }
}

TEST_F(WriterDrawableList, AnEntityOfABlockIsWrittenWithItsBlockOnly) {
    struct Case {
        int outside;  // lines outside the block, before and after its line
        bool link;
    };
    for (const Case c : {Case{0, false}, Case{0, true}, Case{2, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << c.outside << " outside, link " << c.link);
        model_ = NewDxfModel();
        if (c.outside) Line(10, false);
        MDA_PTR inside = Line(0, true);
        if (c.outside) Line(20, false);
        MDA_PTR block = 0;
        char name[] = "B";
        const double base[3] = {0, 0, 0};
        ASSERT_EQ(dxcr_Block(0, 0, 0, name, nullptr, nullptr, base, nullptr, 1, 0, &inside, nullptr,
                             model_, &block),
                  0);
        mpm_ClearStack(0);
        g_linked = 0;
        const std::string out = tmp_ + "/drawable.dxf";
        ASSERT_EQ(dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model_, out.c_str(), c.link ? CountLinked : nullptr),
                  0);
        std::ifstream in(out, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(LinesIn(text, "ENTITIES"), c.outside);
        EXPECT_EQ(LinesIn(text, "BLOCKS"), 1);
        EXPECT_EQ(Posted(DNFF_NO_ENTITY_FOUND), c.outside == 0);
        if (c.link) {
            EXPECT_GE(g_linked, c.outside + 1);
        }
    }
}

}  // namespace
