// Mapping tables from hostile files and hostile look-up keys.
#include <string>

#include "axtx/axtx_map.h"
#include "kxelib/cfg/tests/config_fixture.h"

namespace {

// Gives axtx__BuildAttributeTable broken table texts and paths that are not regular files, and
// expects a non-zero return with the table pointer still null.
class HostileMappingTest : public ConfigTest {
  protected:
    void SetUp() override {
        ConfigTest::SetUp();
        kxx__Register(axtx);
    }
    void TearDown() override {
        axtx__DeleteAttributeTable(&tree_);
        ConfigTest::TearDown();
    }
    OTM_TREE* tree_ = nullptr;
};

TEST_F(HostileMappingTest, BadTableFilesAreRefused) {
    // In order: an empty file, a row cut off in the middle, a letter in place of a number, two
    // rows with one value instead of two, and a number of 20 digits, too large even for 64 bits.
    const struct {
        const char* text;
        MDA_TF kind;
    } cases[] = {
        {"", AXTX_TF_COLOR},
        {"vlkatt_color_map:\n table = {1, 7}, {2", AXTX_TF_COLOR},
        {"vlkatt_color_map:\n table = {x, 7};\n", AXTX_TF_COLOR},
        {"vlkatt_line_type_map:\n table = {1};\n", AXTX_TF_LINE_TYPE},
        {"vlkatt_character_font_map:\n table = {\"A\"};\n", AXTX_TF_CHARACTER_FONT},
        {"vlkatt_color_map:\n table = {99999999999999999999, 7};\n", AXTX_TF_COLOR},
    };
    for (const auto& c : cases) {
        const std::string file = WriteFile("bad.tab", c.text);
        OTM_TREE* t = nullptr;
        const KXX_CODE rc = axtx__BuildAttributeTable(0, file.c_str(), c.kind, &t);
        EXPECT_NE(rc, 0) << c.text;
        // Frees a table that was built against expectation, so a failing case does not leak.
        if (rc == 0) axtx__DeleteAttributeTable(&t);
        EXPECT_EQ(t, nullptr) << c.text;
    }
}

// A setting may name a device or a folder in place of a table: refused, not read without end.
TEST_F(HostileMappingTest, TablesThatAreNotFilesAreRefused) {
    // /dev/zero delivers bytes without end and /tmp is a directory, so reading up to the end of
    // the file would hang on the first and fail on the second.
    for (const char* file : {"/dev/zero", "/tmp"}) {
        OTM_TREE* t = nullptr;
        EXPECT_NE(axtx__BuildAttributeTable(0, file, AXTX_TF_COLOR, &t), 0) << file;
        EXPECT_EQ(t, nullptr) << file;
    }
}

}  // namespace
