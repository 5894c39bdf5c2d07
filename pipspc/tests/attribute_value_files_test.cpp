// Tables of attribute values read from comma-separated files of the catalogue, element and
// process file areas.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pipspc/tests/project_fixture.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Reads comma-separated files into one list per column, through ptbatv for plain text columns and
// ptbatv2 for text, real and integer columns. The fixture makes three directories and registers
// them with the host under the kinds CAT, ELC and PRO; a test writes a file there, reads it and
// compares the lists. The tests also hold the readers to two rules on failure: no file stays open,
// and the columns keep equal lengths.
class AttributeValueFiles : public ProjectFixture {
  protected:
    // The directories must exist before a test writes into them, because an ofstream does not
    // create missing ones. The LENGTH unit of 25.4 is the factor by which reals with a unit kind
    // are multiplied when they are stored.
    void SetUp() override {
        ProjectFixture::SetUp();
        catalogue_ = dir_ + "/catalogue";
        element_ = dir_ + "/element";
        process_ = dir_ + "/process";
        for (const auto& d : {catalogue_, element_, process_}) fs::create_directories(d);
        host::piping::set_plant_name("PIP_CATG", "CATAREA");
        host::piping::set_file_area("CATAREA", catalogue_);
        host::piping::set_setup_directories("ARW", "TABLE", {{element_, "ELCAREA"}});
        host::piping::set_setup_directories("PRO", "TABLE", {{process_, "PROAREA"}});
        host::piping::set_user_unit("LENGTH", 25.4);
    }
    static void write_file(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // The width is the number of characters per entry. The handle goes through keep, so callers do
    // not free the list themselves.
    int text_list(int width = 80) {
        int h = 0, ier = 0;
        EXPECT_EQ(pipspc::new_list(width, &h, &ier), 0);
        return keep(h);
    }
    // Entries are counted from 1, so the loop runs up to and including n. An empty list gives an
    // empty vector.
    static std::vector<double> reals_of(int list) {
        std::vector<double> out;
        int n = 0, ier = 0;
        pipspc::list_count(list, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            double v = 0;
            pipspc::read_real(list, i, &v, &ier);
            out.push_back(v);
        }
        return out;
    }
    static std::vector<int> integers_of(int list) {
        std::vector<int> out;
        int n = 0, ier = 0;
        pipspc::list_count(list, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            int v = 0;
            pipspc::read_integer(list, i, &v, &ier);
            out.push_back(v);
        }
        return out;
    }
    static std::vector<std::string> texts_of(int list) {
        std::vector<std::string> out;
        int n = 0, ier = 0;
        pipspc::list_count(list, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            host::Fixed<80> t;
            pipspc::read_entry(list, i, t.data(), t.size(), &ier);
            out.emplace_back(t.text());
        }
        return out;
    }
    // PTBATV2 of a kind into a text, a real (length) and an integer column.
    int read2(const char* kind, const std::string& file, int* lists, int* ier, int units = 1) {
        // Widths differ by content: 40 characters for text, 8 for a real and 4 for an integer. New
        // lists are made on each call, so rows from an earlier read cannot mix in.
        lists[0] = text_list(40);
        lists[1] = text_list(8);
        lists[2] = text_list(4);
        // Kinds 4, 1 and 2 stand for text, real and integer. Just the real column has a unit kind,
        // and passing units as 0 turns its conversion off.
        const int kinds[3] = {4, 1, 2}, unit_kinds[3] = {0, units, 0}, count = 3;
        const host::Fixed<8> k(kind);
        return ptbatv2(k.data(), file.data(), kinds, unit_kinds, lists, &count, ier, k.size(), file.size());
    }

    std::string catalogue_, element_, process_;
};

TEST_F(AttributeValueFiles, PlainReaderTakesEveryRecordAndPadsMissingFields) {
    // Two lists are given for a three-field record, so the x is dropped. The plain reader does not
    // know comments: the second line is stored as data, and its missing second field becomes a
    // blank entry.
    write_file(catalogue_ + "/sizes.txt", "DN15,S015,x\n/* not a comment here */\nDN20\n");
    int lists[2] = {text_list(), text_list()};
    const int count = 2;
    int ier = -1;
    EXPECT_EQ(ptbatv("sizes.txt", lists, &count, &ier, 9), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(texts_of(lists[0]), (Texts{"DN15", "/* not a comment here */", "DN20"}));
    EXPECT_EQ(texts_of(lists[1]), (Texts{"S015", "", ""}));
    EXPECT_EQ(host::piping::open_file_count(), 0);
}

TEST_F(AttributeValueFiles, CommentBlocksAreSkippedWholeAndFieldsReadByKind) {
    // The first line opens and closes a comment by itself. The block drops B although that line
    // looks like a valid record, and a line starting with a stray close is dropped too, which
    // leaves A, C and D.
    write_file(element_ + "/rows.txt",
               "/*NAME,LEN,COUNT*/\n"
               "A,1.5,3\n"
               "/* a block\n"
               "B,2,2\n"
               "end of block */\n"
               "C,,7\n"
               "*/ stray close\n"
               "D\n");
    int lists[3], ier = -1;
    EXPECT_EQ(read2("ELC", "rows.txt", lists, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(texts_of(lists[0]), (Texts{"A", "C", "D"}));
    const auto r = reals_of(lists[1]);
    ASSERT_EQ(r.size(), 3u);
    // 1.5 in user units is stored as 1.5 * 25.4 = 38.1. The empty field of C and the missing one
    // of D both become 0, so the three lists stay in step.
    EXPECT_DOUBLE_EQ(r[0], 1.5 * 25.4);
    EXPECT_DOUBLE_EQ(r[1], 0.0);
    EXPECT_DOUBLE_EQ(r[2], 0.0);
    EXPECT_EQ(integers_of(lists[2]), (std::vector<int>{3, 7, 0}));
}

TEST_F(AttributeValueFiles, RealWithoutUnitKindIsStoredAsRead) {
    write_file(catalogue_ + "/len.txt", "P,25.4,1\n");
    int lists[3], ier = -1;
    EXPECT_EQ(read2("CAT", "len.txt", lists, &ier, 0), 0);
    EXPECT_EQ(reals_of(lists[1]), (std::vector<double>{25.4}));
}

TEST_F(AttributeValueFiles, ProcessFilesAreReadFromTheDirectoryPath) {
    write_file(process_ + "/proc.txt", "X,1,1\nY,2,2\n");
    int lists[3], ier = -1;
    EXPECT_EQ(read2("PRO", "proc.txt", lists, &ier), 0);
    EXPECT_EQ(texts_of(lists[0]), (Texts{"X", "Y"}));
    // A process file that is not there gives no rows and no error.
    int more[3];
    EXPECT_EQ(read2("PRO", "missing.txt", more, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(texts_of(more[0]).empty());
}

TEST_F(AttributeValueFiles, ProcessPathIsCutAt132Characters) {
    // The directory leaves room for part of the name only: the cut path is the file looked for.
    const std::size_t room = 132 - process_.size() - 1;
    // One character of the 132 is the slash. The name is 5 longer than the room left, so a cut
    // path loses exactly those 5 and meets the file written below.
    const std::string name(room + 5, 'n');
    write_file(process_ + "/" + name.substr(0, room), "CUT,1,1\n");
    int lists[3], ier = -1;
    EXPECT_EQ(read2("PRO", name, lists, &ier), 0);
    EXPECT_EQ(texts_of(lists[0]), (Texts{"CUT"}));
}

TEST_F(AttributeValueFiles, LongRecordIsCutAtItsLength) {
    // "A,1," takes 4 characters, so 252 nines at most remain for the integer field, far more than
    // an int can hold.
    write_file(element_ + "/long.txt", "A,1," + std::string(100000, '9') + "\nB,2,3\n");
    int lists[3], ier = -1;
    // The third field runs past the record's 256 characters: what is kept of it is too big.
    EXPECT_EQ(read2("ELC", "long.txt", lists, &ier), 1);
    EXPECT_EQ(ier, host::piping::kBadNumber);
    EXPECT_EQ(host::piping::open_file_count(), 0);
}

// The record that fails goes into no list: the columns keep one length, the records before it.
TEST_F(AttributeValueFiles, DamagedNumberIsRefusedAndTheFileClosed) {
    // The first record fails in its second field, the second in its third. In the latter the text
    // and the real are already good, so the row may be stored only once the whole record has been
    // read.
    for (const char* bad : {"B,1.x,2", "B,1,2x"}) {
        SCOPED_TRACE(bad);
        // The good record C after the damaged one shows that reading stops there instead of
        // skipping the bad line.
        write_file(element_ + "/bad.txt", std::string("A,1,2\n") + bad + "\nC,3,4\n");
        int lists[3], ier = -1;
        EXPECT_EQ(read2("ELC", "bad.txt", lists, &ier, 0), 1);
        EXPECT_EQ(ier, host::piping::kBadNumber);
        EXPECT_EQ(texts_of(lists[0]), (Texts{"A"}));
        EXPECT_EQ(reals_of(lists[1]), (std::vector<double>{1.0}));
        EXPECT_EQ(integers_of(lists[2]), (std::vector<int>{2}));
        EXPECT_EQ(host::piping::open_file_count(), 0);
    }
}

TEST_F(AttributeValueFiles, HostFailuresEndTheReadWithTheirCode) {
    write_file(element_ + "/rows.txt", "A,1,2\nB,3,4\n");
    // Serves the CAT case in the loop and the plain reader at the end, which both look in the
    // catalogue area.
    write_file(catalogue_ + "/rows.txt", "A,1\n");
    struct Case {
        const char* routine;
        int nth;
        const char* kind;
    };
    // The number picks which call of the routine fails. GUFSRD fails on its second call, when a
    // record has already been read, and GUSPUS on its third, when storing is under way.
    for (const Case& c : {Case{"GJ0FRA", 1, "ELC"}, Case{"GJ0FSD", 1, "PRO"}, Case{"PU3GNAM", 1, "CAT"},
                          Case{"GUFSOP", 1, "ELC"}, Case{"GUFSRD", 2, "ELC"}, Case{"GUSPUS", 3, "ELC"}}) {
        host::journal::reset();
        host::journal::fail(c.routine, 4711, c.nth);
        int lists[3], ier = 0;
        EXPECT_EQ(read2(c.kind, "rows.txt", lists, &ier), 1) << c.routine;
        EXPECT_EQ(ier, 4711) << c.routine;
        // A failure while rows are being stored must not leave one column longer than another; the
        // lengths are compared rather than fixed, as they depend on where the failure falls.
        if (std::string(c.kind) == "ELC") {
            EXPECT_EQ(texts_of(lists[0]).size(), reals_of(lists[1]).size()) << c.routine;
            EXPECT_EQ(texts_of(lists[0]).size(), integers_of(lists[2]).size()) << c.routine;
        }
        EXPECT_EQ(host::piping::open_file_count(), 0) << c.routine;
    }
    // Removes the last planned failure before the plain reader gets its own code, 4712.
    host::journal::reset();
    int lists[1] = {text_list()};
    const int count = 1;
    int ier = 0;
    host::journal::fail("GUFSRD", 4712);
    EXPECT_EQ(ptbatv("rows.txt", lists, &count, &ier, 8), 1);
    EXPECT_EQ(ier, 4712);
    EXPECT_EQ(host::piping::open_file_count(), 0);
}

TEST_F(AttributeValueFiles, FileNamesCannotLeaveTheirArea) {
    // The file really exists one level above the catalogue directory, so the refusal comes from
    // the name and not from a missing file.
    write_file(dir_ + "/outside.txt", "A\n");
    int lists[1] = {text_list()};
    const int count = 1;
    int ier = 0;
    EXPECT_EQ(ptbatv("../outside.txt", lists, &count, &ier, 14), 1);
    EXPECT_EQ(ier, host::piping::kBadFile);
    EXPECT_TRUE(texts_of(lists[0]).empty());
}

}  // namespace
