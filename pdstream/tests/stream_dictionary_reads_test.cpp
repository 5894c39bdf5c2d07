// Reading a stream with the dictionary's help: the component tables of its complex objects, the
// instances of a root table and the filtered rows of a table; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/host_session.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/object_dictionary.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;
using pdstest::kGot;
using pdstest::kGotSqlda;
using pdstest::kStream;

// Checks three calls that read a written stream while an object dictionary is present in the
// database. The fixture opens the session with that dictionary, derives the two padded table names
// from the session's environment and only then writes the stream, so each test starts from the
// same rows. The two listing calls go through one helper that turns their fixed-width output into
// sorted strings, while the filtered read is checked through the label it fills. Each test runs
// once per database dialect.
const host::Bound<decltype(::dmrcpl)> dmrcpl{"PDSTREAM", "DMRCPL"};
const host::Bound<decltype(::dmrcoi)> dmrcoi{"PDSTREAM", "DMRCOI"};
const host::Bound<decltype(::dmdsre)> dmdsre{"PDSTREAM", "DMDSRE"};
auto* const dmlqdi = pdstest::routine<decltype(::dmlqdi)>("dmlqdi");

class StreamDictionaryReads : public pdqtest::HostSession, public pdstest::StreamWriter {
  protected:
    void SetUp() override {
        open(pdstest::object_dictionary(
            "OBJ1", {{"PARTS", "CMP1"}, {"MODELS", "CMP2"}, {"PARTS", "CMP0", "ROOT"}}));
        // A skip or fatal failure inside open() returns only from open(), so without this check
        // the stream would be written with no session behind it.
        if (IsSkipped() || HasFatalFailure()) return;
        pdstest::dmtkof();
        t1_ = pad(env_ + ".PARTS", 27);
        t2_ = pad(env_ + ".MODELS", 27);
        write_stream();
    }
    void TearDown() override {
        close();
        pdstest::dmtkof();
        HostSession::TearDown();
    }
    struct List {
        int result = -1, ier = -1, count = -1, complete = -1;
        std::vector<std::string> items;
    };
    template <class Call>
    static List list(int maximum, std::size_t width, Call call) {
        List l;
        std::vector<char> out(std::size_t(maximum) * width + 1, '?');
        l.result = call(&maximum, &l.count, out.data(), &l.complete, &l.ier);
        // The count may exceed the room given: with maximum 1 and count 2 only one entry is read,
        // which keeps the loop inside the buffer.
        for (int i = 0; i < std::min(l.count, maximum); ++i)
            l.items.emplace_back(out.data() + width * std::size_t(i), width);
        // Sorting makes the comparison independent of the order in which entries are returned, so
        // expected lists must be in ascending order: MODELS before PARTS.
        std::sort(l.items.begin(), l.items.end());
        return l;
    }
};

TEST_P(StreamDictionaryReads, TheComponentTablesOfTheComplexObjects) {
    const auto tables = [&](int maximum) {
        return list(maximum, 27, [&](const int* max, int* n, char* out, int* complete, int* ier) {
            return dmrcpl(kStream.data(), max, n, out, complete, ier, 19, 27);
        });
    };
    // PARTS has two entries in the dictionary, CMP1 and CMP0, yet is expected once, so the count
    // is 2 and fits the room for 5.
    List l = tables(5);
    ASSERT_EQ(l.result, 0) << l.ier;
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(l.complete, 1);
    EXPECT_EQ(l.items, (std::vector<std::string>{t2_, t1_}));
    l = tables(1);
    EXPECT_EQ(l.result, 0) << l.ier;
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(l.complete, 0);
    EXPECT_EQ(l.items.size(), 1u);
}

TEST_P(StreamDictionaryReads, TheInstancesOfARootTable) {
    const auto instances = [&](const std::string& root) {
        return list(5, 8, [&](const int* max, int* n, char* out, int* complete, int* ier) {
            return dmrcoi(kStream.data(), root.data(), max, n, out, complete, ier, 19, 27);
        });
    };
    List l = instances(t1_);
    ASSERT_EQ(l.result, 0) << l.ier;
    EXPECT_EQ(l.items, (std::vector<std::string>{"INST0001", "INST0002"}));
    EXPECT_EQ(l.complete, 1);
    // MODELS is no root in the dictionary: the call still succeeds, with a count of zero rather
    // than an error.
    l = instances(t2_);
    EXPECT_EQ(l.result, 0) << l.ier;
    EXPECT_EQ(l.count, 0);
}

TEST_P(StreamDictionaryReads, TheFilteredRowsOfATableAndItsIdentifiersRecorded) {
    const std::string names = pad("C0", 30), values = pad("the model", 512);
    const int one = 1;
    int count = -1, ier = -1;
    ASSERT_EQ(dmdsre(kStream.data(), t2_.data(), kGotSqlda.data(), kGot.data(), &one, names.data(),
                     values.data(), &count, &ier, 19, 27, 19, 19, 30, 512),
              0)
        << ier;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(label(kGot).bytes, rows_[1]);
    // The writers find the table's identifiers without asking the dictionary.
    char coid[8], compid[8];
    // This must follow the filtered read, which is what leaves the identifiers to be found here.
    ASSERT_EQ(dmlqdi(t2_.data(), coid, compid, &ier, 27, 8, 8), 0);
    // The output fields are blank-padded without a terminator, hence the explicit length of 8.
    EXPECT_EQ(std::string(coid, 8), "OBJ1    ");
    EXPECT_EQ(std::string(compid, 8), "CMP2    ");
    // A table the dictionary does not know: its code passes through.
    const std::string unknown = pad(env_ + ".NOWHERE", 27);
    EXPECT_EQ(dmdsre(kStream.data(), unknown.data(), kGotSqlda.data(), kGot.data(), &one,
                     names.data(), values.data(), &count, &ier, 19, 27, 19, 19, 30, 512),
              1);
    EXPECT_EQ(ier, 16520);
}

INSTANTIATE_TEST_SUITE_P(Backends, StreamDictionaryReads,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
