// Rows written one per call into memory data streams: identification, table, descriptor and data
// records, the table's identifiers from the work area or the dictionary, the stream cut back to its
// trailer; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/host_session.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/own_routines.h"
#include "pdstream/tests/written_stream.h"
#include "host/dbdriver/dbca.h"

namespace {

using pdqtest::pad;

// Writes rows one per call into a memory stream through two entry points, one that looks up the
// table's identifiers and one that leaves them out, and then takes the resulting bytes apart.
// make_row builds the descriptor and data labels, write passes them to the chosen routine, and
// area and records turn the stream back into a list of records to compare. Cursor code 1 starts a
// stream and 2 appends to it. Labels, the work area, refused statements and storage faults are
// shared process state, so the fixture and the tests reset them between steps.
const host::Bound<decltype(::dmdswr)> dmdswr{"PDSTREAM", "DMDSWR"};
const host::Bound<decltype(::dmdswb)> dmdswb{"PDSTREAM", "DMDSWB"};
using pdstest::dmdati;
using pdstest::dmlbre;
auto* const dmlwdi = pdstest::routine<decltype(::dmlwdi)>("dmlwdi");
using pdstest::dmtkof;
const host::Bound<int()> dmtkin{"PDSTREAM", "DMTKIN"};
using pdstest::oclos;

const std::string kStreamDataStreamWrites = pad(":0DATAXXSTREAM", 19),
                  kData = pad(":0DATAXXROW", 19), kSqlda = pad(":0SQLDAXXROW", 19);
// The stream's header takes 42 bytes. Each tagged record then has a 13-byte prefix, an "A" and 12
// more bytes, ahead of its own tag and length.
constexpr std::size_t kHeaderDataStreamWrites = 42, kPrefixDataStreamWrites = 13;

// For a tagged record the body includes the 4-byte tag and 4-byte length, so its first field is at
// offset 8. For a data record it is the bare row.
struct Record {
    std::string tag, body;
};

// The database refuses every statement over the object dictionary.
void refuse_dictionary_data_stream_writes() {
    // Matching on the table name at the prepare step makes a dictionary lookup fail before it
    // fetches anything, while statements on other tables still run.
    qdb::drv::Refusal r;
    r.match = "$OBJECTS";
    r.step = qdb::drv::Step::Prepare;
    qdb::drv::refuse_statements(r);
}

// Holds one dictionary entry, PART_LIST with OBJ1 and CMP1, against which the tests compare the
// identifiers found in the stream.
class DataStreamWrites : public pdqtest::HostSession {
protected:
    void SetUp() override {
        // A refusal left set would hit the statements of open, which insert into the very table it
        // matches.
        qdb::drv::refuse_none();
        open("ALTER TABLE QLMSYS.$OBJECTS ADD COLUMN $COR_NAME CHAR(18);\n"
             "ALTER TABLE QLMSYS.$OBJECTS ADD COLUMN $EDBS_FLAG CHAR(1);\n"
             "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO, $COR_NAME, "
             "$EDBS_FLAG) VALUES ('&ENV', 'PART_LIST', 'OBJ1', 'CMP1', 'PART_LIST', NULL, 1, 'CO_COMPONENT', 'Y');\n");
        dmtkof();
        guerjo();
    }
    void TearDown() override {
        int written = 0;
        qdb::Dbca ca{};
        // A test may leave the stream open, and it is closed here before the toolkit ends.
        oclos(kStreamDataStreamWrites.data(), &written, &ca, 19);
        qdb::drv::refuse_none();
        dmtkof();
        guerjo();
        pdqtest::HostSession::TearDown();
    }
    std::string table() const { return pad(env_ + ".PART_LIST", 27); }
    // A row of $COID, $COMPID and a text holding a quote and wildcards.
    void make_row(const std::string& coid, const std::string& compid, const std::string& note = "it's 100% _x_") {
        // Names take 30 bytes and values 24, as passed at the end of dmdati. A note may therefore
        // have at most 24 characters; its real size goes into lengths, so the padding is not part
        // of the row.
        std::string names = pad("$COID", 30) + pad("$COMPID", 30) + pad("NOTE", 30);
        std::string values = pad(coid, 24) + pad(compid, 24) + pad(note, 24);
        int lengths[3] = {8, 8, int(note.size())}, ind[3] = {0, 0, 0}, types[3] = {452, 452, 452};
        const int n = 3;
        int ier = 0;
        pdstest::dmlbde(kData.data(), &ier, 19);
        pdstest::dmlbde(kSqlda.data(), &ier, 19);
        ASSERT_EQ(dmdati(&n, names.data(), values.data(), lengths, ind, types, kData.data(), kSqlda.data(), &ier, 30,
                         24, 19, 19),
                  0)
            << ier;
    }
    int write(bool dictionary, int cursor, int list,
              const std::string& stream = kStreamDataStreamWrites) {
        // Starts at -1 so that a call that succeeds without setting the code is noticed by the
        // check below, which wants a nonzero result exactly when the code is nonzero.
        int ier = -1;
        const std::string t = table();
        const auto& f = dictionary ? dmdswr : dmdswb;
        const int r = f(stream.data(), &cursor, &list, t.data(), kSqlda.data(), kData.data(), &ier, 19, 27, 19, 19);
        EXPECT_EQ(r != 0, ier != 0) << ier;
        return ier;
    }
    // Returns a copy, so a test can hold the bytes from before a write and compare them after the
    // label has moved or grown. A missing label gives a text with the code, "no label 16490".
    std::string area(const std::string& name = kStreamDataStreamWrites) {
        int len = 0, addr = 0, ier = 0;
        char kind[57];
        if (dmlbre(name.data(), &len, kind, &addr, &ier, 19, 57)) return "no label " + std::to_string(ier);
        return std::string(static_cast<const char*>(host::ptr(host::A32(addr))), std::size_t(len));
    }
    // The records after the header up to the trailer; data records get the tag "DATA".
    static std::vector<Record> records(const std::string& s) {
        std::vector<Record> out;
        for (std::size_t at = kHeaderDataStreamWrites; at + kPrefixDataStreamWrites <= s.size();) {
            // The first byte tells the two kinds apart. A data record starts with a big-endian
            // length, whose first byte would be "A" only for a row of over a billion bytes.
            if (s[at] == 'A') {
                const std::string tag = s.substr(at + kPrefixDataStreamWrites, 4);
                // The length counts the tag and itself, so a value under 8 is malformed and ends
                // the walk. A record of length 75 moves the position on by 13 + 75 = 88.
                const std::size_t l = host::load_be32(s.data() + at + kPrefixDataStreamWrites + 4);
                if (tag == "TRAI" || l < 8 || at + kPrefixDataStreamWrites + l > s.size()) break;
                if (tag != "APPE") out.push_back({tag, s.substr(at + kPrefixDataStreamWrites, l)});
                at += kPrefixDataStreamWrites + l;
            } else {
                // A data record has its length in front and the row at offset 9, so the next
                // record starts 9 + l further on. A row that would run past the area ends the
                // walk.
                const std::size_t l = host::load_be32(s.data() + at);
                if (at + 9 + l > s.size()) break;
                out.push_back({"DATA", s.substr(at + 9, l)});
                at += 9 + l;
            }
        }
        return out;
    }
    std::string data_row() {
        int len = 0, addr = 0, ier = 0;
        char kind[57];
        dmlbre(kData.data(), &len, kind, &addr, &ier, 19, 57);
        // The row's length is read from byte 12 of the kind field, not taken from the label's
        // size, which may differ.
        return std::string(static_cast<const char*>(host::ptr(host::A32(addr))), host::load_be32(kind + 12));
    }
};

// Checks the record layout by offset: object at 8, instance at 16, row at 24, table at 32, its
// component at 59 and a keyword at 67. Without the dictionary the object and component fields are
// zero bytes.
TEST_P(DataStreamWrites, RowsOfOneStreamWithAndWithoutTheDictionary) {
    struct Case {
        const char* what;
        bool dictionary;
        std::string cplx, tabcompid;
    };
    const Case cases[] = {{"dictionary", true, "OBJ1    ", "CMP1    "},
                          {"no dictionary", false, std::string(8, '\0'), std::string(8, '\0')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_row("INST0001", "ROW00001");
        ASSERT_EQ(write(c.dictionary, 1, 1), 0);
        make_row("INST0002", "ROW00002");
        ASSERT_EQ(write(c.dictionary, 2, 1), 0);
        // List code 2 writes a single identification record, so the stream holds 2 x 4 + 1 = 9
        // records.
        ASSERT_EQ(write(c.dictionary, 2, 2), 0);
        const std::string s = area();
        // Each call rewrote the trailer: the area ends with it, once.
        EXPECT_EQ(s.find("TRAI"), s.size() - 8);
        const std::vector<Record> r = records(s);
        ASSERT_EQ(r.size(), 9u);
        for (int row = 0; row < 2; ++row) {
            const std::string inst = row == 0 ? "INST0001" : "INST0002", id = row == 0 ? "ROW00001" : "ROW00002";
            const Record* w = &r[std::size_t(4 * row)];
            EXPECT_EQ(w[0].body.substr(8, 24), c.cplx + inst + "!0000000");
            EXPECT_EQ(w[0].body.substr(67, 8), "LOC_SELF");
            EXPECT_EQ(w[1].body.substr(8, 24), c.cplx + inst + id);
            EXPECT_EQ(w[1].body.substr(32, 35), table() + c.tabcompid);
            EXPECT_EQ(w[1].body.substr(67, 8), "APPLICAT");
            EXPECT_EQ(w[2].tag, "DBDA");
            EXPECT_EQ(w[3].tag, "DATA");
        }
        // Only the second row can be compared with the data label, because make_row replaced the
        // first one's label.
        EXPECT_EQ(r[7].body, data_row());
        // The list write: its identification record only, from the data label's row.
        EXPECT_EQ(r[8].tag, "DESC");
        EXPECT_EQ(r[8].body.substr(8, 24), c.cplx + "INST0002!0000000");
        // Ending the toolkit drops the labels, so the next case builds its stream from nothing.
        dmtkof();
    }
}

TEST_P(DataStreamWrites, ATableInTheWorkAreaIsNotAskedOfTheDictionary) {
    dmtkin();
    make_row("INST0001", "ROW00001");
    int ier = 0;
    ASSERT_EQ(dmlwdi(table().data(), "WORKCOID", "WORKCMPI", &ier, 27, 8, 8), 0) << ier;
    // The dictionary would fail if it were asked.
    refuse_dictionary_data_stream_writes();
    EXPECT_EQ(write(true, 1, 1), 0);
    // Lifting the refusal returns how many statements it stopped; 0 proves the dictionary was not
    // queried, and the 1 further down that it was queried once.
    EXPECT_EQ(qdb::drv::refuse_none(), 0);
    const std::vector<Record> r = records(area());
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].body.substr(8, 8), "WORKCOID");
    EXPECT_EQ(r[1].body.substr(59, 8), "WORKCMPI");
    // Not there, and the dictionary fails: its code (410, the database refused).
    dmtkof();
    dmtkin();
    make_row("INST0001", "ROW00001");
    refuse_dictionary_data_stream_writes();
    EXPECT_EQ(write(true, 1, 1), 410);
    EXPECT_EQ(qdb::drv::refuse_none(), 1);
}

TEST_P(DataStreamWrites, RefusedCodesAndLabels) {
    make_row("INST0001", "ROW00001");
    struct Case {
        const char* what;
        int cursor, list, ier;
    };
    // One code below the range and one above it. Both are refused before a stream label exists,
    // and the error area names the stream.
    for (const Case& c : {Case{"cursor", 0, 1, 16450}, Case{"list", 1, 3, 16450}}) {
        SCOPED_TRACE(c.what);
        guerjo();
        EXPECT_EQ(write(true, c.cursor, c.list), c.ier);
        EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), kStreamDataStreamWrites);
        EXPECT_EQ(area(), "no label 16490");
    }
    dmtkof();
    // No descriptor or data label: nothing is made.
    EXPECT_EQ(write(false, 1, 1), 16490);
    EXPECT_EQ(area(), "no label 16490");
}

TEST_P(DataStreamWrites, AFailedWriteKeepsWhatTheStreamHeld) {
    make_row("INST0001", "ROW00001");
    ASSERT_EQ(write(false, 1, 1), 0);
    const std::string before = area();
    // The growth before appending cannot be had.
    host::journal::fail("ALTES", 36);
    EXPECT_EQ(write(false, 2, 1), 16480);
    // The fault is lifted before the area is read and the same row is written again.
    host::journal::reset();
    EXPECT_EQ(area(), before);
    ASSERT_EQ(write(false, 2, 1), 0);
    // Two rows of four records: the failed attempt left no extra record behind.
    EXPECT_EQ(records(area()).size(), 8u);
}

TEST_P(DataStreamWrites, ManyAppendsKeepEveryRowAndOneTrailer) {
    // Some appends fail on the label's storage; a failed one may leave part of its row behind,
    // but every row written before stays, and each good append ends the area at one trailer.
    std::vector<std::string> good;
    for (int i = 0; i < 40; ++i) {
        char id[9];
        std::snprintf(id, sizeof id, "INST%04d", i);
        make_row(id, "ROW00001");
        // This picks i = 3, 10, 17, 24, 31 and 38, six of the 40 writes, which leaves the 34 that
        // must succeed.
        const bool faulted = i % 7 == 3;
        if (faulted) host::journal::fail("ALTES", 36, 1 + i % 2);
        const int ier = write(false, i == 0 ? 1 : 2, 1);
        host::journal::reset();
        if (!faulted) {
            ASSERT_EQ(ier, 0) << i;
        }
        // A faulted write may still succeed, and then its row counts as good like the others.
        if (ier != 0) continue;
        good.push_back(id);
        const std::string s = area();
        // The first match is already at the last 8 bytes, the trailer's tag and length, so no
        // older trailer remains in front of it.
        ASSERT_EQ(s.find("TRAI"), s.size() - 8) << i;
        std::vector<std::string> ids;
        for (const Record& r : records(s))
            if (r.tag == "DESC" && r.body.substr(67, 8) == "LOC_SELF") ids.push_back(r.body.substr(16, 8));
        // Looks for the good rows in order and passes over leftovers. With good rows 0, 1, 2, 4
        // and instances 0, 1, 2, 3, 4 in the stream, 3 matches nothing and k still reaches 4.
        std::size_t k = 0;
        for (const std::string& w : ids)
            if (k < good.size() && w == good[k]) ++k;
        EXPECT_EQ(k, good.size()) << i;
    }
    EXPECT_GE(good.size(), 34u);
}

TEST_P(DataStreamWrites, ARowHoldingTheTrailerTextIsNotCutOff) {
    make_row("INST0001", "ROW00001");
    ASSERT_EQ(write(false, 1, 1), 0);
    // Builds the trailer's first 17 bytes from the header's own 12, short enough for the 24-byte
    // note. An append that searched for this text from the front would cut the stream inside the
    // row.
    const std::string trailer = "A" + area().substr(8, 12) + "TRAI";
    make_row("INST0002", "ROW00002", trailer);
    ASSERT_EQ(write(false, 2, 1), 0);
    const std::string s = area();
    // The row's text, then the stream's own trailer, which ends the area.
    EXPECT_EQ(s.find(trailer, s.find(trailer) + 1), s.size() - 21);
    const std::vector<Record> r = records(s);
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[7].body, data_row());
}

// Runs each test once per database, with the dialect in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, DataStreamWrites,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
