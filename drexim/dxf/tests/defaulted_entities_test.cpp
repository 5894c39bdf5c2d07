// Defaulting an entity gives, for each kind of the DXF and the geometry model alike, the fields
// that the field walk with the default of each field gives, whatever the fields held before.
#include <cstring>
#include <string>
#include <vector>

#include "dxf/tests/dxf_model_fixture.h"

namespace {

unsigned char g_fill = 0;                   // the next byte the scribble writes
std::vector<std::string>* g_seen_defaulted = nullptr;  // what the record walk met

// Writes bytes of their own into every element of every field the walk meets, but counts and
// string addresses, which the store follows.
KXX_CODE Scribble(void*, MDA_COUNT count, int code, void* address, const DDF_FIELD* field) {
    if (address == nullptr || field == nullptr || count <= 0) return 0;
    if (code < DDF_SHORT || code > DDF_PTR || code == DDF_VSTRING) return 0;
    auto* bytes = static_cast<unsigned char*>(address);
    const std::size_t size = ddf__ElementSize(field) * static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(++g_fill | 1);
    return 0;
}

// The code, count and bytes of every element the walk meets.
KXX_CODE Record(void*, MDA_COUNT count, int code, void* address, const DDF_FIELD* field) {
    std::string seen = std::to_string(code) + ":" + std::to_string(count) + ":";
    if (address != nullptr && field != nullptr && count > 0 && code >= DDF_SHORT &&
        code <= MDA_WALK_COUNT && code != DDF_VSTRING) {
        seen.append(static_cast<const char*>(address),
                    ddf__ElementSize(field) * static_cast<std::size_t>(count));
    }
    g_seen_defaulted->push_back(seen);
    return 0;
}

class DefaultedEntitiesTest : public DxfModelTest {
  protected:
    // Two entities of each kind, scribbled alike: one defaulted, the other walked with the
    // default of each field. Both walk to the same fields, and an entity of one block holds the
    // same bytes in both.
    void CheckEveryKind(int model) {
        const DDF* dict = mda__Model[model].ddf;
        int checked = 0;
        for (int k = 0; k < dict->tf_count; ++k) {
            if (dict->ent_info[k] & DDF_INFO_SUBENT) continue;
            SCOPED_TRACE(k);
            void* e[2] = {};
            MDA_PTR p[2] = {};
            std::vector<std::string> seen[2];
            for (int n = 0; n < 2; ++n) {
                ASSERT_EQ(mda_AllocateEntity2(0, model, dict->typeforms[k], &e[n], &p[n]), 0);
                g_fill = 0;
                mda_TraverseEntity(0, e[n], Scribble);
                if (n == 0) {
                    EXPECT_EQ(mda_DefaultEntity(0, e[n]), 0);
                } else {
                    EXPECT_EQ(mda_TraverseEntity(MDA_WALK_ALLOCATE, e[n], mda__DefaultEntity), 0);
                }
                g_seen_defaulted = &seen[n];
                mda_TraverseEntity(0, e[n], Record);
                g_seen_defaulted = nullptr;
            }
            EXPECT_EQ(seen[0], seen[1]);
            const MDA_MBLOCK* b[2] = {mda__Block(e[0]), mda__Block(e[1])};
            if (b[0]->next == nullptr && b[1]->next == nullptr) {
                ASSERT_EQ(b[0]->size, b[1]->size);
                const std::size_t skip = kMBlockHdr + sizeof(MDA_ENTITY_HEADER);
                EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(b[0]) + skip,
                                      reinterpret_cast<const char*>(b[1]) + skip, b[0]->size - skip),
                          0);
                ++checked;
            }
            for (MDA_PTR q : p) mda_UnlockEntity(MDA_UNLOCK_MODIFIED | MDA_UNLOCK_DELETE, q);
        }
        EXPECT_GT(checked, 0);
    }
};

TEST_F(DefaultedEntitiesTest, EveryDxfKindIsDefaultedAsItsFieldsAreWalked) {
    CheckEveryKind(model_);
}

TEST_F(DefaultedEntitiesTest, EveryGeometryKindIsDefaultedAsItsFieldsAreWalked) {
    CheckEveryKind(NewGdxModel());
}

}  // namespace
