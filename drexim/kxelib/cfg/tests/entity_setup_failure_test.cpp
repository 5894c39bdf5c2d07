// When the entities of a configuration model cannot all be made, the parse fails and none of them
// stays, unfilled, behind.
#include "kxelib/cfg/tests/config_fixture.h"

namespace {

using cfgt::Rec;
using tst::E;
using tst::End;

// Two kinds "a" and "b", each one int x (default 7). The kinds are listed out of order, so the
// store's look-up finds "a" but not "b": the entity of "b" cannot be made, as when memory runs
// out after the first entity.
constexpr const char* kNames[] = {"x"};
constexpr const char* kDescs[] = {""};
constexpr MDA_TF kTF[] = {ddf_MakeTF(2, 0), ddf_MakeTF(1, 0)};
constexpr std::int16_t kFirst[] = {0, 2};
constexpr std::int16_t kCounts[] = {2, 2};
constexpr const char* kKindNames[] = {"a", "b"};
constexpr std::uint8_t kInfo[] = {0, 0};
constexpr std::uint32_t kUattrs[] = {0, 0};
struct Tables {
    std::array<DDF_FIELD, 4> fields;
    std::array<std::uint16_t, 2> sizes;
};
constexpr Tables kTables = [] {
    Tables t{{{Rec(DDF_INT, 0, 0, 7), End(DDF_ENDENT), Rec(DDF_INT, 0, 0, 7), End(DDF_ENDENT)}},
             {}};
    t.sizes[0] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[0]));
    t.sizes[1] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[2]));
    return t;
}();
const DDF kDict =
    ddf_Describe("cfgu", 1, 0, 2, kTF, kNames, kDescs, kTables.fields.data(), kFirst, kCounts,
                 kKindNames, kKindNames, kUattrs, kTables.sizes.data(), kInfo);

TEST_F(ConfigTest, EntitiesThatCannotAllBeMadeFailTheParseAndLeaveNone) {
    KXX_CODE rc = 0;
    const int model = Parse("a: x = 3;\nb: x = 4;\n", nullptr, &kDict, &rc);
    EXPECT_EQ(rc, CFG_MALLOC_ERROR);
    EXPECT_TRUE(Reported("A Memory error occurred.")) << Reports();
    ExpectEmptyRegisteredModel(model, kTF[0]);
}

}  // namespace
