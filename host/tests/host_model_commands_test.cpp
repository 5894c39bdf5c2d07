// The command bracket, the colours of logical colours, element references and the data blocks
// they lead to in the data area.
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

TEST_F(ModelTest, CommandBracketOpensOnlyOnAModel) {
    const host::Name8 name("WG1WRI");
    int ier = -1;
    const int open = 0, done = 1, close = 2, bad = 3;
    ASSERT_EQ(giuace(&close, name.data(), &ier, name.size()), 0);  // whatever an earlier test left
    EXPECT_EQ(giuace(&open, name.data(), &ier, name.size()), 1);  // no model to change
    EXPECT_EQ(ier, err::kBadSlot);
    EXPECT_EQ(hm::command_bracket().routine, "");
    put(1, "dpoint 0 0\n");
    ASSERT_EQ(giuace(&open, name.data(), &ier, name.size()), 0);
    EXPECT_EQ(hm::command_bracket().routine, "WG1WRI");
    EXPECT_EQ(hm::command_bracket().code, 0);
    ASSERT_EQ(giuace(&done, name.data(), &ier, name.size()), 0);
    EXPECT_EQ(hm::command_bracket().code, 1);
    ASSERT_EQ(giuace(&close, name.data(), &ier, name.size()), 0);
    EXPECT_EQ(hm::command_bracket().routine, "");
    EXPECT_EQ(giuace(&bad, name.data(), &ier, name.size()), 1);
    EXPECT_EQ(ier, err::kBadValue);
    // A command left open by a failed export does not stop the next one.
    ASSERT_EQ(giuace(&open, name.data(), &ier, name.size()), 0);
    ASSERT_EQ(giuace(&open, name.data(), &ier, name.size()), 0);
    ASSERT_EQ(giuace(&close, name.data(), &ier, name.size()), 0);
}

TEST_F(ModelTest, LogicalColoursTakeTheColourTheirGroupAssigns) {
    put(1, "colourmode 2\n"
           "element 1006:1 i:200,7 i:2,45\n"    // logical 200 in group 7 under mode 2 is 45
           "element 1006:1 i:200,8 i:2,46\n");
    const int n = 1;
    int ier = -1, mode = -1;
    ASSERT_EQ(girmcm(&n, &mode, &ier), 0);
    EXPECT_EQ(mode, 2);
    struct Case {
        int colour, group, mode, want;
    };
    const Case cases[] = {{200, 7, 2, 45}, {200, 8, 2, 46}, {200, 9, 2, 200}, {200, 7, 1, 200}, {201, 7, 2, 201}};
    for (const Case& c : cases) {
        int colour = c.colour;
        ASSERT_EQ(girmco(&n, &c.group, &c.mode, &colour, &ier), 0);
        EXPECT_EQ(colour, c.want) << c.colour << " " << c.group << " " << c.mode;
    }
    EXPECT_NE(hm::print(*hm::slot(n)).find("\ncolourmode 2\n"), std::string::npos);
    EXPECT_NE(hm::print(*hm::slot(n)).find(" colour colour=1 "), std::string::npos);
    EXPECT_NE(hm::print(*hm::slot(n)).find("| logical 200 group 8 mode 2 colour 46\n"), std::string::npos);
    put(2, "dpoint 0 0\n");
    const int two = 2;
    ASSERT_EQ(girmcm(&two, &mode, &ier), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(hm::print(*hm::slot(two)).find("colourmode"), std::string::npos);
}

// The colours of logical colours follow the model as it changes between look-ups, and resolving
// those of every element of a large drawing takes about as long per element as for a small one.
TEST_F(ModelTest, LogicalColoursFollowTheModelAndStayQuick) {
    std::string text = "colourmode 2\nelement 1006:1 i:200,7 i:2,45\nbplane 0 0 0 1 0 0 0 1 0\n";
    for (int i = 0; i < 20000; ++i) text += "dpoint 1 1\n";
    put(1, text);
    const int n = 1, mode = 2, group = 7, other = 9;
    int ier = -1;
    const auto colour_of = [&](int logical, int g) {
        int colour = logical;
        EXPECT_EQ(girmco(&n, &g, &mode, &colour, &ier), 0);
        return colour;
    };
    EXPECT_EQ(colour_of(200, group), 45);
    // An assignment added after a look-up counts; an erased one no longer does.
    hm::Model& m = *hm::slot(n);
    std::array<hm::Word, 2> b{};
    hm::set32(b[0], 0, 201);
    hm::set32(b[0], 4, other);
    hm::set32(b[1], 0, mode);
    hm::set32(b[1], 4, 50);
    int added = 0;
    ASSERT_EQ(hm::add_element(m, hm::kind::kColourAssignment, 1, b, &added), 0);
    EXPECT_EQ(colour_of(201, other), 50);
    const int first = 2;
    ASSERT_TRUE(hm::is_kind(m, first, hm::kind::kColourAssignment));
    ASSERT_EQ(gieras(&n, &first, &ier), 0);
    EXPECT_EQ(colour_of(200, group), 200);
    // Look-ups of a colour that no assignment names take about as long on this drawing of 20000
    // elements as on one of 3: a walk of the model each time would take a thousand times as long.
    // Timed against the small drawing in the same run, so a loaded or instrumented build still
    // compares like with like.
    put(2, "colourmode 2\nelement 1006:1 i:200,7 i:2,45\ndpoint 1 1\n");
    const auto time_of = [&](int model) {
        int colour = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 20000; ++i) {
            colour = 126;
            girmco(&model, &group, &mode, &colour, &ier);
            if (colour != 126) return -1.0;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double small = time_of(2), large = time_of(n);
    ASSERT_GE(small, 0.0);
    ASSERT_GE(large, 0.0);
    EXPECT_LT(large, 50 * small + 0.05) << "small " << small << " s, large " << large << " s";
}

// A ditto's factors read from its data block where adres1 places it in the data area.
TEST_F(ModelTest, ElementReferenceLeadsToItsDataBlock) {
    put(1, "model 10000 1\n"
           "detail D\n"                                      // 2
           "master\n"
           "bplane 0 0 0 1 0 0 0 1 0\n"                      // 3
           "element 90:1 i:2,0 -1 0.5 1 0 0 1 0 0\n");       // 4
    int ier = -1, ref = 0, index = 0, size = 0;
    const int ditto = 4, block = kDataBlock, other = 36, gone = 99;
    ASSERT_EQ(giucnz(&ditto, &ref, &ier), 0);
    ASSERT_EQ(adres1(&ref, &block, &index, &size), 1);
    EXPECT_EQ(size, 9);
    const auto data = hm::data_area();
    ASSERT_GE(index, 1);
    ASSERT_LE(static_cast<std::size_t>(index) + 2, data.size());
    EXPECT_EQ(hm::get_real(data[static_cast<std::size_t>(index)]), -1);      // the second word
    EXPECT_EQ(hm::get_real(data[static_cast<std::size_t>(index) + 1]), 0.5);  // the third
    EXPECT_EQ(adres1(&ref, &other, &index, &size), 0);
    EXPECT_EQ(adres1(&gone, &block, &index, &size), 0);
    EXPECT_EQ(giucnz(&gone, &ref, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
    hm::clear_all();
    EXPECT_TRUE(hm::data_area().empty());
    EXPECT_EQ(adres1(&ref, &block, &index, &size), 0);
}

}  // namespace
