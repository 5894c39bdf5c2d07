// The writer's index of names answers as the walk over the entries does, for names a byte, a
// length or a case away from each other, bytes past 127 and names the size of the field.
#include <cstddef>
#include <string>
#include <vector>

#include "dxf/dnff.h"
#include "dxf/tests/dxf_model_fixture.h"

namespace {

using IndexedNames = DxfModelTest;

TEST_F(IndexedNames, EveryNameAndItsNeighboursFoundAsTheWalkFindsThem) {
    std::vector<std::string> names;
    for (int k = 0; k < 300; ++k) names.push_back("L" + std::to_string(k));
    const std::string longest(255, 'W');
    for (const std::string& n :
         {std::string("A"), std::string("a"), std::string("AB"), std::string("BA"),
          std::string("\xC3\xA9"), std::string("\xC3\xA8"), std::string("\xFF"),
          std::string("\x7F"), std::string(" "), std::string("A "), longest,
          longest.substr(0, 254) + "X", std::string("L7"), std::string("l7")}) {
        names.push_back(n);
    }
    std::vector<std::pair<const char*, int>> layers;
    for (std::size_t i = 0; i < names.size(); ++i)
        layers.emplace_back(names[i].c_str(), static_cast<int>(i % 200) + 1);
    const auto entries = AddLayers(model_, layers);
    mda_SetCurModel(model_);
    MDA_ENTITY_LIST* lists = mda__Model[model_].entity_lists;
    constexpr int tfi = DXF_LAYER_TABLE_DATA_TFI;
    const std::size_t at = offsetof(dxf_layer_table_data, entry_name);

    // Each name, and the names one byte, one length or one case away, none of them entered.
    std::vector<std::string> asked = names;
    for (const std::string& n : names) {
        asked.push_back(n + "0");
        asked.push_back(n.substr(0, n.size() - 1));
        std::string other = n;
        other.back() = static_cast<char>(other.back() ^ 0x20);
        asked.push_back(other);
        other.back() = static_cast<char>(other.back() ^ 0x80);
        asked.push_back(other);
    }
    asked.push_back("");
    int found_entered = 0;
    for (const std::string& name : asked) {
        SCOPED_TRACE("'" + name + "'");
        dnff__IndexNames(false);
        MDA_PTR walked = 7;
        lists->cursors[tfi] = entries[5];
        ASSERT_EQ(dnff__FindExact(tfi, at, name.c_str(), &walked), 0);
        const MDA_PTR walked_cursor = lists->cursors[tfi];
        dnff__IndexNames(true);
        MDA_PTR indexed = 7;
        lists->cursors[tfi] = entries[5];
        ASSERT_EQ(dnff__FindExact(tfi, at, name.c_str(), &indexed), 0);
        EXPECT_EQ(indexed, walked);
        EXPECT_EQ(lists->cursors[tfi], walked_cursor);
        found_entered += walked != 0;
    }
    dnff__IndexNames(false);
    // The walk found every entered name (the duplicate "L7" as its first), so the check is not
    // one of two empty answers.
    EXPECT_GE(found_entered, static_cast<int>(names.size()));
    for (MDA_PTR p : entries) EXPECT_EQ(mda_LockCount(mda__Entry(p)->status), 0u);
}

}  // namespace
