// Batch-request fields: keywords, their values, and list keywords walked by position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/batch/batch.h"
#include "host/callconv.h"
#include "host/tests/host_fixture.h"

namespace {

class BatchTest : public HostTest {
  protected:
    // The variable goes before the reset, so that a later query does not read this case's file.
    void TearDown() override {
        unsetenv("VELKA_BATCH_REQUEST");
        host::batch::reset();
        HostTest::TearDown();
    }
    // Gives the field number of a keyword, or 0 when there is none. The caller checks ier, since
    // both outcomes are tested through this helper.
    int id(std::string_view key, int* ier) {
        const host::Name8 k(key);
        const int len = static_cast<int>(key.size());
        int out = -1;
        gmiqid(&len, k.data(), &out, ier, k.size());
        return out;
    }
    // A failed ASSERT leaves only this helper, not the calling case.
    void request(std::string_view text) {
        std::string why;
        ASSERT_TRUE(host::batch::load_text(text, &why)) << why;
    }
};

// Fields are numbered from 1 in the order of their keywords, and the comment line does not count:
// DXFDWG is 1, MEMBER 6, UNUSED 7. Quotes keep a blank inside one value.
constexpr std::string_view kRequest = R"(# an export of three members
DXFDWG   DXF
version  v13.0
CURVE    0.05
PICK     3
DXFILE   "/data/out dir"
MEMBER   plan1 "plan 2" PLAN3
UNUSED
)";

TEST_F(BatchTest, KeywordsAndTheirValues) {
    request(kRequest);
    int ier = -1;
    EXPECT_EQ(id("DXFDWG", &ier), 1);
    EXPECT_EQ(id("VERSION", &ier), 2);  // written in lower case in the request
    EXPECT_EQ(id("member", &ier), 6);
    struct Case {
        const char* key;
        int kind, ival;
        double rval;
        const char* text;
    };
    // Kind 1 is a whole number, 2 a number with a fraction and 3 text. The whole number 3 is given
    // as integer and as real, the fraction leaves the integer 0, and text leaves both 0. The
    // written text comes back for each of them.
    const Case cases[] = {
        {"DXFDWG", 3, 0, 0, "DXF"},   {"VERSION", 3, 0, 0, "v13.0"}, {"CURVE", 2, 0, 0.05, "0.05"},
        {"PICK", 1, 3, 3, "3"},       {"DXFILE", 3, 0, 0, "/data/out dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int field = id(c.key, &ier), first = 1;
        ASSERT_EQ(ier, 0);
        int kind = -1, ival = -1, len = -1;
        double rval = -1;
        char text[16];
        ASSERT_EQ(gmikey(&field, &first, &kind, &ival, &rval, &len, text, &ier, sizeof text), 0);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(ival, c.ival);
        EXPECT_EQ(rval, c.rval);
        // The value is checked twice, by its length and as a blank-padded field, since callers may
        // read it either way.
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(len)), c.text);
        EXPECT_EQ(host::rtrim({text, sizeof text}), c.text);
    }
    // A keyword the request lacks, and a value a keyword lacks.
    EXPECT_EQ(id("LAYER", &ier), 0);
    EXPECT_EQ(ier, host::batch::kNoField);
    // UNUSED is a known field without values and 99 is no field at all, so the two errors differ.
    const int unused = id("UNUSED", &ier), first = 1, none = 99;
    int kind = 0, ival = 0, len = 0;
    double rval = 0;
    char text[8];
    EXPECT_EQ(gmikey(&unused, &first, &kind, &ival, &rval, &len, text, &ier, sizeof text), 1);
    EXPECT_EQ(ier, host::batch::kNoValue);
    EXPECT_EQ(gmikey(&none, &first, &kind, &ival, &rval, &len, text, &ier, sizeof text), 1);
    EXPECT_EQ(ier, host::batch::kNoField);
}

// The members of a list keyword, read as the batch entries do: count, rewind, position, read.
TEST_F(BatchTest, ListKeywordWalkedByPosition) {
    request(kRequest);
    int ier = -1, position = -1, count = -1;
    const int member = id("MEMBER", &ier), zero = 0, one = 1;
    ASSERT_EQ(gmiptr(&member, &position, &count, &ier), 0);
    EXPECT_EQ(position, 0);
    ASSERT_EQ(count, 3);
    // Position 0 stands before the first value, so a read there fails until gmopto moves to 1.
    ASSERT_EQ(gmoptr(&member, &zero, &ier), 0);
    char text[8];
    int len = 0;
    EXPECT_EQ(gmikch(&member, &one, &len, text, &ier, sizeof text), 1);  // not on a value yet
    EXPECT_EQ(ier, host::batch::kNoValue);
    std::vector<std::string> read;
    for (int i = 1; i <= count; ++i) {
        ASSERT_EQ(gmopto(&member, &i, &ier), 0);
        ASSERT_EQ(gmikch(&member, &one, &len, text, &ier, sizeof text), 0);
        read.emplace_back(text, static_cast<std::size_t>(len));
    }
    EXPECT_EQ(read, (std::vector<std::string>{"plan1", "plan 2", "PLAN3"}));
    // Reading does not move the position; it stays where the last gmopto put it, on 3.
    ASSERT_EQ(gmiptr(&member, &position, &count, &ier), 0);
    EXPECT_EQ(position, 3);
    const int four = 4;
    EXPECT_EQ(gmopto(&member, &four, &ier), 1);
    EXPECT_EQ(ier, host::batch::kNoValue);
    // gmopto takes 1 to the count, so 0 is refused here although gmoptr accepts it for the rewind.
    EXPECT_EQ(gmopto(&member, &zero, &ier), 1);
    ASSERT_EQ(gmiptr(&member, &position, &count, &ier), 0);
    EXPECT_EQ(position, 3);  // a refused position leaves it
}

TEST_F(BatchTest, RequestReadFromTheSettingsFile) {
    const std::string file = std::filesystem::temp_directory_path() / "vlk-batch-request-test.req";
    {
        std::ofstream out(file);
        out << "DXFDWG DWG\n";
    }
    setenv("VELKA_BATCH_REQUEST", file.c_str(), 1);
    // Setting the variable is not enough: the reset makes the next query read the file it names.
    host::batch::reset();
    int ier = -1;
    EXPECT_EQ(id("DXFDWG", &ier), 1);
    {
        std::ofstream out(file);
        out << "DXFILE \"unterminated\n";
    }
    host::batch::reset();
    // A malformed request is refused whole, and each query says where it is wrong.
    EXPECT_EQ(id("DXFILE", &ier), 0);
    EXPECT_EQ(ier, host::batch::kBadRequest);
    EXPECT_EQ(host::error_message(ier), "Batch request " + file + ": line 1: unterminated text");
    const int first = 1;
    int position = 0, count = 0;
    EXPECT_EQ(gmiptr(&first, &position, &count, &ier), 1);
    EXPECT_EQ(ier, host::batch::kBadRequest);
    // So is a request that cannot be read: a missing file or a directory.
    std::filesystem::remove(file);
    // The file was removed just above, and the folder exists but has no text to read; both give
    // the same error.
    for (const std::string& unreadable : {file, std::filesystem::temp_directory_path().string()}) {
        setenv("VELKA_BATCH_REQUEST", unreadable.c_str(), 1);
        host::batch::reset();
        EXPECT_EQ(id("DXFDWG", &ier), 0);
        EXPECT_EQ(ier, host::batch::kBadRequest);
        EXPECT_EQ(host::error_message(ier), "Batch request " + unreadable + ": cannot be read");
    }
    std::string why;
    EXPECT_FALSE(host::batch::load_text("A 1\nTOOLONGKEY 2\n", &why));
    EXPECT_EQ(why, "line 2: keyword of 1 to 8 characters expected");
    EXPECT_FALSE(host::batch::load_text("MEMBER a b\nPICK y\nmember c\n", &why));
    EXPECT_EQ(why, "line 3: keyword MEMBER given twice");
    // A stood on a correct line, yet it is not kept from the refused text.
    EXPECT_EQ(id("A", &ier), 0);
}

}  // namespace
