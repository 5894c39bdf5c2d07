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
constexpr const char* kNamesSetupFailure[] = {"x"};
constexpr const char* kDescsSetupFailure[] = {""};
constexpr MDA_TF kTFSetupFailure[] = {ddf_MakeTF(2, 0), ddf_MakeTF(1, 0)};
constexpr std::int16_t kFirstSetupFailure[] = {0, 2};
constexpr std::int16_t kCountsSetupFailure[] = {2, 2};
constexpr const char* kKindNamesSetupFailure[] = {"a", "b"};
constexpr std::uint8_t kInfoSetupFailure[] = {0, 0};
constexpr std::uint32_t kUattrsSetupFailure[] = {0, 0};
struct TablesSetupFailure {
    std::array<DDF_FIELD, 4> fields;
    std::array<std::uint16_t, 2> sizes;
};
constexpr TablesSetupFailure kTablesSetupFailure = [] {
    TablesSetupFailure t{
        {{Rec(DDF_INT, 0, 0, 7), End(DDF_ENDENT), Rec(DDF_INT, 0, 0, 7), End(DDF_ENDENT)}}, {}};
    t.sizes[0] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[0]));
    t.sizes[1] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[2]));
    return t;
}();
const DDF kDictSetupFailure =
    ddf_Describe("cfgu", 1, 0, 2, kTFSetupFailure, kNamesSetupFailure, kDescsSetupFailure,
                 kTablesSetupFailure.fields.data(), kFirstSetupFailure, kCountsSetupFailure,
                 kKindNamesSetupFailure, kKindNamesSetupFailure, kUattrsSetupFailure,
                 kTablesSetupFailure.sizes.data(), kInfoSetupFailure);

TEST_F(ConfigTest, EntitiesThatCannotAllBeMadeFailTheParseAndLeaveNone) {
    KXX_CODE rc = 0;
    const int model = Parse("a: x = 3;\nb: x = 4;\n", nullptr, &kDictSetupFailure, &rc);
    EXPECT_EQ(rc, CFG_MALLOC_ERROR);
    EXPECT_TRUE(Reported("A Memory error occurred.")) << Reports();
    ExpectEmptyRegisteredModel(model, kTFSetupFailure[0]);
}

}  // namespace
