// Sizing the lists of a section being read: the count of its items ahead of the reader (the group 0
// tags up to ENDSEC, in every file form, taken without moving the reader or setting the kit error),
// and the mapping of the room taken for them.
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/drawing.h"
#include "kit/tags.h"
#include "kit_test_util.h"

using namespace kittest;

namespace {

// An ENTITIES section of four items (the layer "0" puts a lone 0 on a value line of a text
// file), then an OBJECTS section whose item is not counted.
std::string twoSections(bool binary, bool twoByteCodes) {
    kit::TagWriter w(binary, twoByteCodes, 6);
    w.text(0, "SECTION");
    w.text(2, "ENTITIES");
    w.text(0, "LINE");
    w.text(8, "0");
    w.point(10, {1, 2, 0});
    w.point(11, {3, 4, 0});
    w.text(0, "POLYLINE");
    w.text(8, "0");
    w.integer(66, 1);
    w.integer(70, 0);
    w.text(0, "VERTEX");
    w.text(8, "0");
    w.point(10, {0, 0, 0});
    w.text(0, "SEQEND");
    w.text(8, "0");
    w.text(0, "ENDSEC");
    w.text(0, "SECTION");
    w.text(2, "OBJECTS");
    w.text(0, "DICTIONARY");
    w.text(0, "ENDSEC");
    w.text(0, "EOF");
    return w.out();
}

std::string replaced_section_items(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
        s.replace(at, from.size(), to);
    return s;
}

class SectionItems : public KitTest {};

TEST_F(SectionItems, AreTheGroupZeroTagsUpToEndsecInEveryFileForm) {
    const std::string lf = twoSections(false, true);
    const struct {
        const char* form;
        std::string data;
        bool binary;
    } cases[] = {
        {"text, LF", lf, false},
        {"text, CR LF", replaced_section_items(lf, "\n", "\r\n"), false},
        {"text, LF CR", replaced_section_items(lf, "\n", "\n\r"), false},
        {"text, codes not padded", replaced_section_items(lf, "  0\n", "0\n"), false},
        {"binary, two-byte codes", twoSections(true, true), true},
        {"binary, one-byte codes", twoSections(true, false), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        kit::TagReader in(c.data, c.binary);
        kit::Tag t;
        ASSERT_TRUE(in.next(t) && in.next(t));
        ASSERT_EQ(t.s, "ENTITIES");
        EXPECT_EQ(in.itemsInSection(), 4u);
        // The reader goes on from where it stood, a tag it holds counted with the rest.
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(t.code, 0);
        EXPECT_EQ(t.s, "LINE");
        in.pushBack(t);
        EXPECT_EQ(in.itemsInSection(), 4u);
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(t.s, "LINE");
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(t.code, 8);
        EXPECT_EQ(in.itemsInSection(), 3u);
    }
}

TEST_F(SectionItems, ADamagedSectionIsCountedUpToTheDamageWithoutAKitError) {
    const std::string whole = twoSections(true, true);
    // Cut inside the first point; a section that never ends counts to the end of the file.
    const struct {
        const char* form;
        std::string data;
        bool binary;
        std::size_t items;
    } cases[] = {
        {"binary cut in a real", whole.substr(0, whole.find("LINE") + 12), true, 1},
        {"text without ENDSEC", replaced_section_items(twoSections(false, true), "ENDSEC", "SEQEND"), false, 9},
        // The last line of the file is a code 0 whose name never comes: it is no item.
        {"text cut after a code line",
         twoSections(false, true).substr(0, twoSections(false, true).find("SEQEND")), false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        kit::TagReader in(c.data, c.binary);
        kit::Tag t;
        ASSERT_TRUE(in.next(t) && in.next(t));
        EXPECT_EQ(in.itemsInSection(), c.items);
        EXPECT_EQ(adError(), 0);
        EXPECT_FALSE(in.failed());
    }
}

// The count as the lines give it, one pair at a time: split at LF, a CR at either end off.
std::size_t countedByPairs(std::string_view data) {
    auto line = [&](std::string_view& out) {
        if (data.empty()) return false;
        const std::size_t lf = data.find('\n');
        out = data.substr(0, lf);
        data.remove_prefix(lf == std::string_view::npos ? data.size() : lf + 1);
        if (!out.empty() && out.front() == '\r') out.remove_prefix(1);
        if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        return true;
    };
    std::size_t n = 0;
    std::string_view c, v;
    while (line(c) && line(v)) {
        while (!c.empty() && (c.front() == ' ' || c.front() == '\t')) c.remove_prefix(1);
        while (!c.empty() && (c.back() == ' ' || c.back() == '\t')) c.remove_suffix(1);
        if (c != "0") continue;
        if (v.substr(0, v.find('\0')) == "ENDSEC") break;
        ++n;
    }
    return n;
}

// Texts of lines of every length about the size of a word, codes 0 in their forms among other
// lines, ending with or without a line end: counted as the pairs of lines give it.
TEST_F(SectionItems, AreCountedAsThePairsOfLinesGiveThem) {
    const std::vector<std::string> pieces = {
        "0",      "  0",     "\t0 ",      "\r0",     "0\r",    "00",      "10",  "",
        "LINE",   "ENDSEC",  "ENDSEC\r",  " ENDSEC", "\x0b",   "\x0b" "0",    "\r",  std::string("ENDSEC\0x", 8),
        "1234567", "12345678", "123456789", "0123456789ABCDEF0",
        // Codes of three columns, as writers put them, and lines like them.
        " 10",    "100",     "010",       " 00",     "  5",    "\t 0",    " \t0", "5 0",
        "0  ",    " 0\r"};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string data = "  0\nSECTION\n  2\nENTITIES\n";
        const int lines = int(random() % 40);
        for (int k = 0; k < lines; ++k) {
            data += pieces[random() % pieces.size()];
            if (k + 1 < lines || random() % 2) data += '\n';
        }
        SCOPED_TRACE(testing::PrintToString(data));
        kit::TagReader in(data, false);
        kit::Tag t;
        ASSERT_TRUE(in.next(t) && in.next(t));
        EXPECT_EQ(in.itemsInSection(), countedByPairs(std::string_view(data).substr(25)));
    }
}

}  // namespace

namespace {

// Mapping a buffer's pages ahead of filling it leaves what it holds as it was, whatever the range's
// ends (a call that dropped the pages instead would give back zeros).
TEST(MapForWriting, KeepsWhatTheBufferHolds) {
    std::vector<unsigned char> buf(5 * 4096 + 123);
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(i * 7 + 1);
    const std::vector<unsigned char> before = buf;
    for (const auto& [from, bytes] : {std::pair<std::size_t, std::size_t>{0, buf.size()},
                                      {17, 3 * 4096 + 5},
                                      {4095, 2},
                                      {100, 0}}) {
        kit::mapForWriting(buf.data() + from, bytes);
        ASSERT_EQ(buf, before) << "from " << from << ", " << bytes << " bytes";
    }
}

}  // namespace
