// A memory stream written by the attribute-data writers read back: its tables, a table's
// descriptor and its data records in order, and a damaged stream refused.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/written_stream.h"
#include "host/dbdriver/dbca.h"

namespace {

using pdstest::dmlbal, pdstest::dmlbre, pdstest::dmlbde, pdstest::dmlwdi, pdstest::dmtkof,
    pdstest::fixed, pdstest::kStream, pdstest::kGot, pdstest::kGotSqlda, pdstest::Label,
    pdstest::StreamWriter;
const host::Bound<decltype(::dmrcmp)> dmrcmp{"PDSTREAM", "DMRCMP"};
const host::Bound<decltype(::dmrdsc)> dmrdsc{"PDSTREAM", "DMRDSC"};
const host::Bound<decltype(::dmrdat)> dmrdat{"PDSTREAM", "DMRDAT"};
const host::Bound<decltype(::dmdsrb)> dmdsrb{"PDSTREAM", "DMDSRB"};
const host::Bound<int()> readers_dmtkin{"PDSTREAM", "DMTKIN"};
const std::string kT1 = fixed("OWNER.PARTS", 27), kT2 = fixed("OWNER.MODELS", 27);

class StreamReaders : public ::testing::Test, public StreamWriter {
  protected:
    void SetUp() override {
        host::journal::reset();
        guerjo();
        dmtkof();
        // The toolkit started afresh: the identifiers of earlier tables leave the store room.
        readers_dmtkin();
    }
    void TearDown() override {
        close();
        dmtkof();
        guerjo();
        host::journal::reset();
    }
};

struct Tables {
    int result = -1, ier = -1, count = -1, complete = -1;
    std::vector<std::string> names;
};
Tables tables(int maximum) {
    Tables t;
    std::vector<char> names(std::size_t(maximum) * 27 + 1, '?');
    t.result =
        dmrcmp(kStream.data(), &maximum, &t.count, names.data(), &t.complete, &t.ier, 19, 27);
    for (int i = 0; i < maximum; ++i) t.names.emplace_back(names.data() + 27 * i, 27);
    return t;
}

TEST_F(StreamReaders, TheTablesOfTheComponentRowsOnceEach) {
    write_stream();
    for (int pass = 0; pass < 2; ++pass) {  // each call reads from the start
        const Tables t = tables(5);
        EXPECT_EQ(t.result, 0) << t.ier;
        EXPECT_EQ(t.count, 2);
        EXPECT_EQ(t.complete, 1);
        EXPECT_EQ(t.names[0], kT1);
        EXPECT_EQ(t.names[1], kT2);
        EXPECT_EQ(t.names[2], std::string(27, ' '));
    }
    // A list too short: the count stays the number of tables, the flag says it is cut.
    const Tables cut = tables(1);
    EXPECT_EQ(cut.result, 0);
    EXPECT_EQ(cut.count, 2);
    EXPECT_EQ(cut.complete, 0);
    EXPECT_EQ(cut.names[0], kT1);
}

TEST_F(StreamReaders, AnEmptyStreamHoldsNoTable) {
    int ier = 0, length = 2000;
    ASSERT_EQ(dmlbal(kStream.data(), &length, fixed("DSTREAM", 57).data(), &ier, 19, 57), 0);
    const int append = 0, write = 2;
    qdb::Dbca ca{};
    pdstest::oopen2(kStream.data(), &append, &write, &ca, 19);
    close();
    const Tables t = tables(3);
    EXPECT_EQ(t.result, 0) << t.ier;
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.complete, 1);
}

TEST_F(StreamReaders, TheDescriptorThenTheRowsOfOneTableByteForByte) {
    write_stream();
    int end = -1, ier = -1;
    ASSERT_EQ(dmrdsc(kStream.data(), kT1.data(), kGotSqlda.data(), &end, &ier, 19, 27, 19), 0)
        << ier;
    EXPECT_EQ(end, 0);
    const Label d = label(kGotSqlda);
    EXPECT_EQ(d.kind, fixed("SQLDA", 57));
    EXPECT_EQ(d.bytes, sqlda_[kT1]);
    // The rows of the table in the order written, the first right after the descriptor, the
    // other table's passed over.
    for (const std::size_t k : {0u, 2u}) {
        ASSERT_EQ(dmrdat(kStream.data(), kT1.data(), kGot.data(), &end, &ier, 19, 27, 19), 0)
            << ier;
        EXPECT_EQ(end, 0);
        const Label r = label(kGot);
        EXPECT_EQ(r.kind.substr(0, 8), "DATA    ");
        EXPECT_EQ(host::load_be32(r.kind.data() + 8), 1u);
        EXPECT_EQ(host::load_be32(r.kind.data() + 12), rows_[k].size());
        EXPECT_EQ(r.bytes, rows_[k]);
        dmlbde(kGot.data(), &ier, 19);
    }
    ASSERT_EQ(dmrdat(kStream.data(), kT1.data(), kGot.data(), &end, &ier, 19, 27, 19), 0) << ier;
    EXPECT_EQ(end, 1);
    EXPECT_EQ(label(kGot).result, 1);  // no label made at the end
}

TEST_F(StreamReaders, ATableTheStreamDoesNotHoldEndsIt) {
    write_stream();
    int end = -1, ier = -1;
    ASSERT_EQ(dmlwdi(kT2.data(), "OBJ9    ", "CMP2    ", &ier, 27, 8, 8), 0);
    ASSERT_EQ(dmrdsc(kStream.data(), kT2.data(), kGotSqlda.data(), &end, &ier, 19, 27, 19), 0)
        << ier;
    EXPECT_EQ(end, 1);
    EXPECT_EQ(label(kGotSqlda).result, 1);
}

TEST_F(StreamReaders, MissingLabelsAndIdentifiers) {
    int end = -1, ier = -1;
    const Tables t = tables(2);
    EXPECT_EQ(t.result, 1);
    EXPECT_EQ(t.ier, pdstream::kNoLabel);
    EXPECT_EQ(dmrdat(kStream.data(), kT1.data(), kGot.data(), &end, &ier, 19, 27, 19), 1);
    EXPECT_EQ(ier, pdstream::kNoLabel);
    write_stream();
    guerjo();
    // A table never recorded in the identifier store.
    const std::string other = fixed("OWNER.NEVER", 27);
    EXPECT_EQ(dmrdsc(kStream.data(), other.data(), kGotSqlda.data(), &end, &ier, 19, 27, 19), 1);
    EXPECT_EQ(ier, 16999);
}

// The stream's bytes damaged in its label: the front end's code reaches ier with the stream
// named, and the stream is closed so that the next call can open it again.
TEST_F(StreamReaders, ADamagedStreamIsRefused) {
    struct Case {
        const char* what;
        int cut;         // bytes kept of the stream, 0 for all
        std::size_t at;  // a byte overwritten, 0 for none
    } cases[] = {
        {"cut short inside a record", 200, 0},
        {"a record of an unknown kind", 0, 42 + 13 + 83 + 13},  // the first DESC's successor
        {"a record length past the stream", 0, 42 + 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dmtkof();
        guerjo();
        sqlda_.clear();
        rows_.clear();
        write_stream();
        Label s = label(kStream);
        ASSERT_EQ(s.result, 0);
        int addr = 0, ier = 0, len = 0;
        char kind[57];
        dmlbre(kStream.data(), &len, kind, &addr, &ier, 19, 57);
        char* bytes = static_cast<char*>(host::ptr(host::A32(addr)));
        if (c.at == 42 + 17)
            host::store_be32(bytes + c.at, 0x7fff0000u);
        else if (c.at != 0)
            bytes[c.at] = 'Z';
        if (c.cut != 0) {
            const int n = c.cut;
            ASSERT_EQ(dmlbal(kStream.data(), &n, kind, &ier, 19, 57), 0);
        }
        const Tables t = tables(5);
        EXPECT_EQ(t.result, 1);
        EXPECT_NE(t.ier, 0);
        EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), kStream);
        guerjo();
        int end = -1;
        EXPECT_EQ(dmrdsc(kStream.data(), kT1.data(), kGotSqlda.data(), &end, &ier, 19, 27, 19), 1);
        EXPECT_NE(ier, 0);
        guerjo();
    }
}

// Rows of a table that is no object of the dictionary: their identifiers are zero bytes.
class StreamReading : public StreamReaders {
  protected:
    void SetUp() override {
        StreamReaders::SetUp();
        coid_.assign(8, '\0');
        write_stream(std::string(8, '\0'));
    }
    struct Read {
        int result = -1, ier = -1, count = -1;
    };
    Read read(const std::vector<std::string>& filter, const std::string& table = kT1) {
        std::string names, values;
        for (std::size_t i = 0; i + 1 < filter.size(); i += 2) {
            names += fixed(filter[i], 30);
            values += fixed(filter[i + 1], 512);
        }
        const int n = int(filter.size() / 2);
        Read r;
        r.result = dmdsrb(kStream.data(), table.data(), kGotSqlda.data(), kGot.data(), &n,
                          names.data(), values.data(), &r.count, &r.ier, 19, 27, 19, 19, 30, 512);
        return r;
    }
};

TEST_F(StreamReading, TheMatchingRowsBackToBack) {
    struct Case {
        std::vector<std::string> filter;
        std::vector<std::size_t> rows;
    } cases[] = {
        {{}, {0, 2}},
        {{"C0", "other part"}, {2}},
        {{"C0", "first part"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.empty() ? "no filter" : c.filter[1]);
        int ier = 0;
        dmlbde(kGot.data(), &ier, 19);
        dmlbde(kGotSqlda.data(), &ier, 19);
        guerjo();
        const Read r = read(c.filter);
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.count, int(c.rows.size()));
        const Label d = label(kGot);
        std::string want;
        for (const std::size_t k : c.rows) want += rows_[k];
        EXPECT_EQ(d.bytes, want);
        EXPECT_EQ(d.kind.substr(0, 8), "DATA    ");
        EXPECT_EQ(host::load_be32(d.kind.data() + 8), c.rows.size());
        EXPECT_EQ(host::load_be32(d.kind.data() + 12), rows_[0].size());
        EXPECT_EQ(label(kGotSqlda).bytes, sqlda_[kT1]);
        EXPECT_EQ(label(":0DATAXXROW        ").result, 0);
        EXPECT_EQ(label("$$$TLKQLM1$$$      ").result, 1);  // the row label is dropped
    }
}

TEST_F(StreamReading, NoMatchLeavesAnAbsentLabelAbsentAndHeldRowsAreOverwritten) {
    Read r = read({"C0", "no such part"});
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(label(kGot).result, 1);
    // Rows held before the call are overwritten from row 1.
    int ier = 0, big = 500;
    ASSERT_EQ(dmlbal(kGot.data(), &big, fixed("DATA", 57).data(), &ier, 19, 57), 0);
    r = read({"C0", "other part"});
    ASSERT_EQ(r.result, 0) << r.ier;
    EXPECT_EQ(label(kGot).bytes, rows_[2]);
}

// A row's value equals the caller's only in full: a longer value or a different one past the
// row's length does not match.
TEST_F(StreamReading, AValueLongerThanTheRowsDoesNotMatch) {
    for (const char* value : {"first part and more", "first partX", "first"}) {
        SCOPED_TRACE(value);
        int ier = 0;
        dmlbde(kGot.data(), &ier, 19);
        guerjo();
        const Read r = read({"C0", value});
        ASSERT_EQ(r.result, 0) << r.ier;
        EXPECT_EQ(r.count, 0);
        EXPECT_EQ(label(kGot).result, 1);
    }
}

// Tables outside the dictionary share their zero identifiers: the row after one table's
// descriptor is not another table's next row.
TEST_F(StreamReading, TheRowAfterOneTablesDescriptorIsNotAnothersRow) {
    int end = -1, ier = -1;
    const std::string zero(8, '\0'), other = fixed("OWNER.ABSENT", 27);
    ASSERT_EQ(dmlwdi(other.data(), zero.data(), zero.data(), &ier, 27, 8, 8), 0);
    ASSERT_EQ(dmrdsc(kStream.data(), kT1.data(), kGotSqlda.data(), &end, &ier, 19, 27, 19), 0)
        << ier;
    ASSERT_EQ(dmrdat(kStream.data(), other.data(), kGot.data(), &end, &ier, 19, 27, 19), 0) << ier;
    EXPECT_EQ(end, 1);
    EXPECT_EQ(label(kGot).result, 1);
}

TEST_F(StreamReading, RefusedCalls) {
    // A table the stream holds no descriptor of: both named. Rows of other tables with zero
    // identifiers are not taken for it.
    Read r = read({}, fixed("OWNER.ABSENT", 27));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, 16454);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 27), fixed("OWNER.ABSENT", 27));
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts + 80, 19), kStream);
    guerjo();
    // More attributes than the work arrays hold.
    std::vector<std::string> many;
    for (int i = 0; i < 257; ++i) many.insert(many.end(), {"C0", "x"});
    r = read(many);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, pdstream::kTooManyAsked);
    guerjo();
    // An attribute the descriptor does not hold.
    r = read({"NOT_THERE", "x"});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, pdstream::kNoAttribute);
    guerjo();
    // The data label cannot be re-sized: the rows gathered before stay.
    host::journal::reset();
    host::journal::fail("ALTES", 36, 3);  // the descriptor, the first row, then the data label
    r = read({});
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.ier, pdstream::kNoStorage);
    host::journal::reset();
}

}  // namespace

namespace {

// Each host call of a filtered read failing in turn: the read fails, and a read after it, with the
// host whole again, finds what the stream holds.
TEST_F(StreamReading, EachHostCallFailingEndsTheRead) {
    host::journal::reset();
    host::journal::record(true);
    ASSERT_EQ(read({"C0", "other part"}).result, 0);
    std::vector<std::pair<std::string, int>> calls;
    for (const host::journal::Call& c : host::journal::calls()) {
        int nth = 1;
        for (const auto& [name, n] : calls) nth += name == c.routine;
        calls.emplace_back(c.routine, nth);
    }
    host::journal::reset();
    ASSERT_FALSE(calls.empty());
    for (const auto& [name, nth] : calls) {
        SCOPED_TRACE(name + " call " + std::to_string(nth));
        host::journal::fail(name, 36, nth);
        const Read r = read({"C0", "other part"});
        host::journal::reset();
        guerjo();
        EXPECT_EQ(r.result, 1);
        EXPECT_NE(r.ier, 0);
        const Read again = read({"C0", "other part"});
        EXPECT_EQ(again.result, 0) << again.ier;
        EXPECT_EQ(again.count, 1);
        guerjo();
    }
}

}  // namespace
