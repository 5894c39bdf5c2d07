// Records of a fixed meaning, generated identifiers, and the lines of record listings and dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/mmsession/mmsession.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace model = host::model;

namespace {

// Stores records in the model as stacks of 52-byte entries, has the module list, dump or name
// them, and compares the text line by line. Piles, listings and result handles all come from
// own(), so no test ends a stack itself; TearDown does it. The tests on the master workspace store
// a settings record or a counter there and read back what the module makes of it.
class RecordReports : public HostFixture {
protected:
    void TearDown() override {
        // The stacks end before the base fixture closes down. A handle that is still 0 was never
        // filled and is passed over.
        for (int& s : owned_) {
            int ier = 0;
            if (s) gusend(&s, &ier);
        }
        HostFixture::TearDown();
    }
    // The reference stays valid while more handles are added, because a deque does not move its
    // elements when it grows at the end; a vector would. With size 0 no stack is made: the handle
    // waits at 0 for a call to fill it, as j70xrua does with kinds and piles, and TearDown then
    // ends what it received.
    int& own(int size = 0) {
        int& h = owned_.emplace_back(0);
        if (size) {
            int ier = 0;
            gusini(&size, &h, &ier);
        }
        return h;
    }
    int made(int type, int form, const char* ident, int owner = 0) {
        int e = 0, ier = 0;
        const model::Word w{};
        EXPECT_EQ(model::add_element_in(*model::slot(kModel), type, form, {&w, 1}, 1, owner, &e), 0);
        // The length of the identifier is passed twice, by address as an argument of its own and
        // by value at the end, as the length that goes with the character argument.
        const int len = static_cast<int>(std::strlen(ident));
        gicide(&kModel, &e, &len, ident, &ier, std::strlen(ident));
        return e;
    }
    // The type letter decides which value pile() stores: 'A' the text, 'N' the integer, 'F' the
    // real. The other members are ignored, so {27, "", 0, 12.5, 'F'} stores 12.5 alone.
    struct F {
        int field;
        std::string text;
        int integer = 0;
        double real = 0;
        char type = 'A';
    };
    // Bytes 0 to 3 of an entry hold the field number, big-endian, and the value starts at byte 4:
    // 48 bytes of text, a 4-byte integer or an 8-byte real. Entries keep the order of the fields,
    // which matters where a position in the pile is expected. The returned handle belongs to
    // owned_.
    int& pile(const std::vector<F>& fields) {
        int& p = own(52);
        for (const F& f : fields) {
            unsigned char e[52] = {};
            host::store_be32(e, static_cast<std::uint32_t>(f.field));
            if (f.type == 'A') host::copy_out(f.text, reinterpret_cast<char*>(e + 4), 48);
            if (f.type == 'N') host::store_be32(e + 4, static_cast<std::uint32_t>(f.integer));
            if (f.type == 'F') host::store_be_f64(e + 4, f.real);
            int at = 0, ier = 0;
            guspus(&p, e, &at, &ier);
        }
        return p;
    }
    void write(int elem, int kind, int p) {
        int ier = 0;
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_EQ(j70xwu(&kModel, &elem, &kind, &p, &ier), 0);
    }
    static std::vector<std::string> lines_of(int lines) {
        std::vector<std::string> out;
        int ier = 0, size = 0, n = 0;
        gusinf(&lines, &size, &n, &ier);
        EXPECT_EQ(size, 80);
        // Stack entries count from 1. Trailing blanks are cut so that expected lines need no
        // padding to 80 columns.
        for (int i = 1; i <= n; ++i) {
            char line[80];
            gusrea(&lines, &i, line, &ier);
            out.emplace_back(host::rtrim({line, 80}));
        }
        return out;
    }
    std::deque<int> owned_;
};

TEST_F(RecordReports, ADumpListsTheElementThenItsRecords) {
    const int part = made(1003, 1, "PANEL-1");
    write(part, 34, pile({{1, "PANEL-1"}, {27, "", 0, 12.5, 'F'}, {32, "", 7, 0, 'N'}, {118, "", 1, 0, 'N'},
                          {206, "HIDDEN"}}));
    write(part, 29, pile({{45, "", 0, -3.25, 'F'}}));
    const int none = 0;
    int count = 0, ier = 0;
    int& kinds = own();
    int& piles = own();
    ASSERT_EQ(j70xrua(&kModel, &part, &none, &count, &kinds, &piles, &ier), 0);
    // Each entry of piles is itself a stack handle in four big-endian bytes. Handing it to own()
    // makes TearDown end the record's stack along with the two outer ones.
    for (int i = 1; i <= count; ++i) {
        unsigned char w[4];
        gusrea(&piles, &i, w, &ier);
        own() = static_cast<int>(host::load_be32(w));
    }
    int& lines = own(80);
    ASSERT_EQ(j70xd1p(&kModel, &part, &kinds, &piles, &lines, &ier), 0);
    const std::string sep(44, '-');
    // After the colon and one blank a real takes 18 columns with six decimals and an integer takes
    // 10: "-3.250000" has nine characters and so nine blanks of fill. The wet area comes twice,
    // once among the analysis values and once in the record set.
    const std::vector<std::string> want = {
        "",
        sep,
        "PART NAME IS PANEL-1",
        "PART TYPE DECK",
        " .......... OBSOLETE PART",
        ">> VLKKEEL MAIN PART",
        sep,
        "",
        "....ANALYSIS VALUES",
        "",
        "      WET AREA (M2)        :          -3.250000",
        // The record set: kind 29 first, then 34 with its name line; field 206 is not shown.
        "",
        "      WET AREA (M2)        :          -3.250000",
        "",
        " >> PRODUCTION NAME : PANEL-1",
        "",
        "      THICKNESS            :          12.500000",
        "      SECTION ORIENTATION  :          7",
        "      NO TITLE             :          1",
    };
    EXPECT_EQ(lines_of(lines), want);
}

TEST_F(RecordReports, ASubElementShowsItsKindAndItsMainPart) {
    const int part = made(1003, 9, "HULL-9");
    const int sub = made(130, 1, "SUB-1", part);
    write(sub, 44, pile({{73, "NESTED ONE"}}));
    int ier = 0;
    // Both stacks stay empty, so the type and main part lines expected below cannot come from
    // them.
    int& kinds = own(4);
    int& piles = own(4);
    int& lines = own(80);
    ASSERT_EQ(j70xd1p(&kModel, &sub, &kinds, &piles, &lines, &ier), 0);
    const auto got = lines_of(lines);
    // The lines are indexed below, so a shorter listing has to stop the test here.
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[3], "PART TYPE SUB PART PART NESTED");
    EXPECT_EQ(got[4], ">> SUB-ELEMENT OF A VLKKEEL MAIN PART HULL-9");
    // A part element of a subtype without a part type stops after its name line.
    const int odd = made(1003, 14, "ODD");
    int& more = own(80);
    EXPECT_EQ(j70xd1p(&kModel, &odd, &kinds, &piles, &more, &ier), 1);
    EXPECT_EQ(ier, 20003);
    // Three lines match the blank line, the rule and the name line that open the full dump above.
    EXPECT_EQ(lines_of(more).size(), 3u);
}

TEST_F(RecordReports, FieldsPrintInTheWidthsOfTheirTypes) {
    int& lines = own(80);
    const int kind = 29;
    int ier = 0;
    // The widest values that fit, and the first that do not.
    ASSERT_EQ(j70xtuc(&kind,
                      &pile({{32, "", -999999999, 0, 'N'}, {32, "", -2147483647 - 1, 0, 'N'},
                             {45, "", 0, 99999999999.5, 'F'}, {45, "", 0, 1e12, 'F'}}),
                      &lines, &ier),
              0);
    // The first line is the heading's; the four fields follow. -999999999 fills the 10 integer
    // columns exactly, while the smallest int needs 11 and turns into asterisks. 99999999999.5
    // with six decimals takes 18 characters and still fits; 1e12 would take 20.
    const auto got = lines_of(lines);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[1], "      SECTION ORIENTATION  : -999999999");
    EXPECT_EQ(got[2], "      SECTION ORIENTATION  : **********");
    EXPECT_EQ(got[3], "      WET AREA (M2)        : 99999999999.500000");
    EXPECT_EQ(got[4], "      WET AREA (M2)        : ******************");
    const int bad = 58;
    EXPECT_EQ(j70xtuc(&bad, &pile({}), &lines, &ier), 1);
    EXPECT_EQ(ier, 20003);
    guerjo();
    // A stack of lines wider than a line is refused, not read past.
    int& wide = own(120);
    EXPECT_EQ(j70xtuc(&kind, &pile({{32, "", 5, 0, 'N'}}), &wide, &ier), 1);
    EXPECT_EQ(ier, 20003);
    // The count starts at -1, so the 0 expected below must have been written by gusinf.
    int size = 0, n = -1;
    gusinf(&wide, &size, &n, &ier);
    EXPECT_EQ(n, 0);
}

// The master workspace's record 33 gives fields 140 and 141; a record that lacks either is
// refused.
TEST_F(RecordReports, TheMastersSettingsRecordNeedsBothItsFields) {
    const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> j70xrs1{"HULPARTS", "J70XRS1"};
    const struct {
        const char* what;
        std::vector<F> fields;
        int result, present, v140, v141;
    } cases[] = {
        {"both", {{140, "", 7, 0, 'N'}, {141, "", 9, 0, 'N'}}, 0, 1, 7, 9},
        {"no 141", {{140, "", 7, 0, 'N'}}, 1, 1, 7, 0},
        {"no 140", {{141, "", 9, 0, 'N'}}, 1, 1, 0, 9},
    };
    int master = 0, ier = 0;
    ASSERT_EQ(j70xmas(&kModel, &master, &ier), 0);
    const int unused = 0;
    int present = -1, v140 = -1, v141 = -1;
    // With no record the call succeeds and reports present as 0. That differs from a record with a
    // field missing, which counts as present but fails.
    ASSERT_EQ(j70xrs1(&kModel, &unused, &present, &v140, &v141, &ier), 0) << "no record yet";
    EXPECT_EQ(present, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes record 33 on the same master. The second case can only fail if its
        // write replaces the first record, which had field 141, instead of adding to it.
        write(master, 33, pile(c.fields));
        // The values start at 0, and 0 is also what the cases expect for a missing field; the
        // field that is there is still delivered.
        present = v140 = v141 = 0;
        EXPECT_EQ(j70xrs1(&kModel, &unused, &present, &v140, &v141, &ier), c.result);
        EXPECT_EQ(ier, c.result ? 20004 : 0);
        EXPECT_EQ(present, c.present);
        EXPECT_EQ(v140, c.v140);
        EXPECT_EQ(v141, c.v141);
        guerjo();
    }
}

TEST_F(RecordReports, GeneratedIdentifiersCountOnTheMasterWorkspace) {
    char name[16];
    int ier = 0;
    // No counter has been stored yet, and without one no name is made.
    EXPECT_EQ(j70xnfi(&kModel, name, &ier, 16), 1);
    EXPECT_EQ(ier, 20004);
    guerjo();
    const int seven = 7;
    ASSERT_EQ(j70xwlf(&kModel, &seven, &ier), 0);
    ASSERT_EQ(j70xnfi(&kModel, name, &ier, 16), 0);
    // The counter is raised first and then named: 7 becomes 8, set to the right of eight columns
    // filled up with underscores, after an eight-character prefix. The raised value is also what
    // gets stored, as the read below shows.
    EXPECT_EQ(std::string(name, 16), "J70PUAEF_______8");
    int counter = 0, present = 0;
    ASSERT_EQ(j70xrlf(&kModel, &counter, &present, &ier), 0);
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(present, 1);
    char inner[16];
    std::memcpy(inner, "AB CD           ", 16);
    const int one = 1, two = 2, three = 3, sixteen = 16;
    // Mode 1 turns the blank inside the text into an underscore and leaves the trailing blanks
    // alone; mode 2 turns it back. Any fill after "CD" must therefore survive both calls.
    ASSERT_EQ(j70xtpn(&one, &sixteen, inner, &ier, 16), 0);
    EXPECT_EQ(std::string(inner, 16), "AB_CD           ");
    ASSERT_EQ(j70xtpn(&two, &sixteen, inner, &ier, 16), 0);
    EXPECT_EQ(std::string(inner, 16), "AB CD           ");
    EXPECT_EQ(j70xtpn(&three, &sixteen, inner, &ier, 16), 1);
}

// A stored counter at the end of what eight columns hold gives no name: every later name would be
// the same row of asterisks, and the largest integer would not advance at all.
TEST_F(RecordReports, ACounterThatCannotAdvanceGivesNoIdentifierAndStaysStored) {
    // The next value is what has to fit: 99999999 would become 100000000 with nine digits, and
    // -10000001 would become -10000000, eight digits and a sign. The largest int has no next
    // value, and the smallest needs eleven characters.
    for (const int stored : {99999999, std::numeric_limits<int>::max(), -10000001, std::numeric_limits<int>::min()}) {
        char name[16];
        int ier = 0;
        ASSERT_EQ(j70xwlf(&kModel, &stored, &ier), 0);
        EXPECT_EQ(j70xnfi(&kModel, name, &ier, 16), 1) << stored;
        EXPECT_EQ(ier, 20004) << stored;
        guerjo();
        int counter = 0, present = 0;
        ASSERT_EQ(j70xrlf(&kModel, &counter, &present, &ier), 0);
        EXPECT_EQ(counter, stored);
    }
    // One below the limit still works, since 99999999 fills the eight columns with no underscore
    // left.
    const int last = 99999998;
    char name[16];
    int ier = 0;
    ASSERT_EQ(j70xwlf(&kModel, &last, &ier), 0);
    ASSERT_EQ(j70xnfi(&kModel, name, &ier, 16), 0);
    EXPECT_EQ(std::string(name, 16), "J70PUAEF99999999");
}

TEST_F(RecordReports, RecordNamesComeFromTheNameFieldOfTheirKind) {
    // Kind 44 takes its name from field 73, the second entry here, cut to 16 characters; kind 34
    // takes it from field 1. Kind 29 has that same field 1 and kind 51 that same field 73, yet
    // neither gives a name. The field number alone is not enough.
    const struct {
        int kind;
        std::vector<F> fields;
        std::string name;
        int position, title;
    } cases[] = {
        {44, {{32, "", 1, 0, 'N'}, {73, "A SUB PART NAME LONGER"}}, "A SUB PART NAME ", 2, 281},
        {34, {{1, "PART"}}, "PART", 1, 0},
        {29, {{1, "PART"}}, "", 0, 0},
        {51, {{73, "WRONG FIELD"}}, "", 0, 0},
    };
    for (const auto& c : cases) {
        char name[16];
        int position = -1, title = -1, ier = 0;
        // A record without a name is no failure: the call returns 0 with a blank name and zeros
        // for position and title.
        ASSERT_EQ(j70xrp0(&c.kind, &pile(c.fields), name, &position, &title, &ier, 16), 0);
        EXPECT_EQ(std::string(name, 16), host::Fixed<16>(c.name).raw()) << c.kind;
        EXPECT_EQ(position, c.position) << c.kind;
        EXPECT_EQ(title, c.title) << c.kind;
    }
}

}  // namespace
