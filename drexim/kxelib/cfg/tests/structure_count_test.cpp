// A count member of a structure sizes the arrays that read its counter, like a count parameter:
// it may not ask for more elements than the text has characters.
#include "kxelib/cfg/tests/config_fixture.h"

namespace {

using cfgt::Rec;
using tst::E;
using tst::End;

// One kind "k": a structure s {count c; int v[c]}.
constexpr const char* kNamesStructureCount[] = {"s", "s.c", "s.v"};
constexpr const char* kDescsStructureCount[] = {""};
constexpr MDA_TF kTFStructureCount[] = {ddf_MakeTF(1, 0)};
constexpr std::int16_t kFirstStructureCount[] = {0};
// Counts the end markers too: the structure, its two members, the end of the structure and the end
// of the entity make 5, the length of the fields array below.
constexpr std::int16_t kCountsStructureCount[] = {5};
constexpr const char* kKindNamesStructureCount[] = {"k"};
constexpr std::uint8_t kInfoStructureCount[] = {0};
constexpr std::uint32_t kUattrsStructureCount[] = {0};
struct TablesStructureCount {
    std::array<DDF_FIELD, 5> fields;
    std::array<std::uint16_t, 1> sizes;
};
constexpr TablesStructureCount kTablesStructureCount = [] {
    TablesStructureCount t{{{
                 Rec(DDF_STRUCT, 0, 0, 0, 1, E(1), {}, 3),
                 Rec(DDF_COUNT, 1, 0, 0, 1, E(-1)),
                 Rec(DDF_INT, 2, DDF_ARRAY | DDF_PTRFIXED, 0, 1, E(-1)),
                 End(DDF_ENDSTRUCT),
                 End(DDF_ENDENT),
             }},
             {}};
    // Computed at compile time from the records above, so the size follows any change to them.
    t.sizes[0] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[0]));
    return t;
}();
const DDF kDictStructureCount =
    ddf_Describe("cfgs", 1, 0, 1, kTFStructureCount, kNamesStructureCount, kDescsStructureCount,
                 kTablesStructureCount.fields.data(), kFirstStructureCount, kCountsStructureCount,
                 kKindNamesStructureCount, kKindNamesStructureCount, kUattrsStructureCount,
                 kTablesStructureCount.sizes.data(), kInfoStructureCount);

// Written by hand to mirror the layout computed from the records. Order and types of the members
// must be changed together with them, because the test reads the entity's memory through a cast to
// this type.
struct Counted {
    MDA_ENTITY_HEADER h;
    struct {
        MDA_COUNT c;
        std::int32_t* v;
    } s;
};

TEST_F(ConfigTest, StructureCountsAreBoundedByTheText) {
    const struct {
        const char* text;
        MDA_COUNT c;
        std::vector<std::int32_t> v;
        bool refused;
    } cases[] = {
        {"k: s = {1, 5};", 1, {5}, false},
        {"k: s = {0, 5};", 0, {}, false},
        // 1000000 elements for a text of 20 characters: refused before the walk allocates them.
        {"k: s = {1000000, 5};", 0, {}, true},
        {"k: s = {2147483647};", 0, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_reports.clear();
        KXX_CODE rc = -1;
        const int model = Parse(c.text, nullptr, &kDictStructureCount, &rc);
        // A refused count does not fail the parse; the entity is still made, with the count at 0
        // and no elements.
        ASSERT_EQ(rc, 0) << Reports();
        MDA_PTR ptr = 0;
        ASSERT_EQ(cfg_GetConfigEntity(model, kTFStructureCount[0], &ptr), 0);
        const auto* e = static_cast<const Counted*>(cfg__EntityMemory(ptr));
        EXPECT_EQ(e->s.c, c.c);
        // The length is taken from the block itself, so an array allocated at the refused size
        // would show up even though the count reads 0.
        EXPECT_EQ(Elements(e->s.v, sizeof(std::int32_t)), c.v.size());
        std::vector<std::int32_t> got(e->s.v, e->s.v + (e->s.v ? c.v.size() : 0));
        EXPECT_EQ(got, c.v);
        // Compared in both directions: accepted counts, 0 included, must not bring this report. It
        // names the parameter s, not the member s.c.
        EXPECT_EQ(Reported("Line #1: Invalid count value: 's'"), c.refused) << Reports();
    }
}

}  // namespace
