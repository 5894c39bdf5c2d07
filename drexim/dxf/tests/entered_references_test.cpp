// Entering an entity records every reference its fields hold, for each kind of the DXF and the
// geometry model alike: the rebuild of the back pointers finds in each child exactly the
// references that a walk over the entity's fields meets, and dropping each parent's back pointers
// leaves every child without parents, passing over the children deleted before.
#include <map>
#include <vector>

#include "dxf/tests/dxf_model_fixture.h"

namespace {

std::vector<MDA_PTR>* g_children = nullptr;  // handed to the walk callbacks
std::size_t g_next = 0;
std::map<MDA_PTR, int>* g_seen_references = nullptr;
std::size_t g_repeat = 1;  // references in turn to each child

// Stores a child in every element of every reference field the walk meets, each child in
// `g_repeat` elements in turn.
KXX_CODE Fill(void*, MDA_COUNT count, int code, void* address, const DDF_FIELD*) {
    if (code != DDF_PTR || address == nullptr) return 0;
    auto* elements = static_cast<MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count && g_next / g_repeat < g_children->size(); ++i)
        elements[i] = (*g_children)[g_next++ / g_repeat];
    return 0;
}

KXX_CODE Collect(void*, MDA_COUNT count, int code, void* address, const DDF_FIELD*) {
    if (code != DDF_PTR || address == nullptr) return 0;
    const auto* elements = static_cast<const MDA_PTR*>(address);
    for (MDA_COUNT i = 0; i < count; ++i)
        if (elements[i] != MDA_NULL_PTR) ++(*g_seen_references)[elements[i]];
    return 0;
}

class EnteredReferencesTest : public DxfModelTest {
  protected:
    // For every kind with reference fields, one entity with a child in each of them, a distinct
    // one or each child in two references in turn, within one parent or across two; every child
    // counts as many parents after the rebuild as the walk met references to it.
    void CheckEveryKind(int model, std::size_t repeat = 1) {
        g_repeat = repeat;
        const DDF* dict = mda__Model[model].ddf;
        int plain = -1;
        for (int k = 0; k < dict->tf_count && plain < 0; ++k)
            if (!(dict->ent_info[k] & DDF_INFO_SUBENT)) plain = k;  // its own references stay null
        ASSERT_GE(plain, 0);
        std::vector<MDA_PTR> children(400);
        for (MDA_PTR& c : children) {
            void* e = nullptr;
            ASSERT_EQ(mda_AllocateEntity2(0, model, dict->typeforms[plain], &e, &c), 0);
            mda_UnlockEntity(MDA_UNLOCK_MODIFIED, c);
        }
        std::map<MDA_PTR, int> seen;
        std::vector<MDA_PTR> parents;
        g_children = &children;
        g_seen_references = &seen;
        int checked = 0;
        for (int k = 0; k < dict->tf_count; ++k) {
            if (!(dict->ent_info[k] & DDF_INFO_HASPTRS) || (dict->ent_info[k] & DDF_INFO_SUBENT))
                continue;
            void* e = nullptr;
            MDA_PTR p = 0;
            ASSERT_EQ(mda_AllocateEntity2(0, model, dict->typeforms[k], &e, &p), 0);
            const std::size_t first = g_next;
            mda_TraverseEntity(0, e, Fill);
            mda_TraverseEntity(0, e, Collect);
            mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
            parents.push_back(p);
            if (g_next > first) ++checked;
            if (g_next / g_repeat + 40 > children.size()) break;
        }
        EXPECT_GT(checked, 0);
        ASSERT_EQ(mda_SetBackPtrs(0, model), 0);
        for (MDA_PTR c : children) {
            SCOPED_TRACE(c);
            std::int32_t n = -1;
            ASSERT_EQ(mda_GetParentCount(0, c, &n), 0);
            EXPECT_EQ(n, seen.count(c) ? seen[c] : 0);
        }
        // Some children deleted first, parents and all: their parents' references to them are
        // passed over.
        for (std::size_t i = 0; i < children.size(); i += 7) {
            ASSERT_EQ(mda__FreePtr(2, children[i]), 0);
            ASSERT_TRUE(mda_IsDeleted(children[i]));
        }
        for (MDA_PTR p : parents) ASSERT_EQ(mda_DeleteBackPtrs(0, p), 0);
        for (MDA_PTR c : children) {
            if (mda_IsDeleted(c)) continue;
            SCOPED_TRACE(c);
            std::int32_t n = -1;
            ASSERT_EQ(mda_GetParentCount(0, c, &n), 0);
            EXPECT_EQ(n, 0);
        }
        g_children = nullptr;
        g_seen_references = nullptr;
        g_next = 0;
        g_repeat = 1;
    }
};

TEST_F(EnteredReferencesTest, EveryDxfKindRecordsTheReferencesOfItsFields) {
    CheckEveryKind(model_);
}

TEST_F(EnteredReferencesTest, EveryGeometryKindRecordsTheReferencesOfItsFields) {
    CheckEveryKind(NewGdxModel());
}

TEST_F(EnteredReferencesTest, EveryKindRecordsEachOfRepeatedReferencesToOneChild) {
    CheckEveryKind(model_, 2);
    CheckEveryKind(NewGdxModel(), 2);
}

}  // namespace
