// The DESC, DBDA and data records of a row written into memory streams, and the stream's label
// enlarged when it runs full.
#include <gtest/gtest.h>

#include <cstring>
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

using Wadc = int(const char*, const int*, int*, const char*, const char*, const char*, const char*, const char*,
                 const char*, const char*, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
                 std::size_t, std::size_t);
using Wada = int(const char*, const int*, int*, const char*, const int*, std::size_t, std::size_t);
using Wadd = int(const char*, const int*, int*, const char*, std::size_t, std::size_t);
using pdstest::dmdati;
using pdstest::fixed;
const host::Bound<Wadc> dmwadc{"PDSTREAM", "DMWADC"};
const host::Bound<Wada> dmwada{"PDSTREAM", "DMWADA"};
const host::Bound<Wadd> dmwadd{"PDSTREAM", "DMWADD"};
using pdstest::dmlbal;
using pdstest::dmlbre;
using pdstest::dmtkof;
using pdstest::oclos;

const std::string kStreamAttributeDataWrites = ":0MEMXXSTREAM      ",
                  kDataAttributeDataWrites = ":0DATAXXROW        ",
                  kSqldaAttributeDataWrites = ":0SQLDAXXROW       ";

class AttributeWrites : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        guerjo();
        dmtkof();
    }
    void TearDown() override {
        int ildstr = 0;
        qdb::Dbca ca{};
        oclos(kStreamAttributeDataWrites.data(), &ildstr, &ca, 19);
        dmtkof();
        guerjo();
        host::journal::reset();
    }
    void open_stream(int length) {
        int ier = 0;
        ASSERT_EQ(dmlbal(kStreamAttributeDataWrites.data(), &length, fixed("DSTREAM", 57).data(),
                         &ier, 19, 57),
                  0)
            << ier;
        const int append = 0, write = 2;
        qdb::Dbca ca{};
        pdstest::oopen2(kStreamAttributeDataWrites.data(), &append, &write, &ca, 19);
        ASSERT_EQ(ca.dbcod, 0);
    }
    // The stream closed, its bytes.
    std::string close_stream() {
        int ildstr = 0, len = 0, addr = 0, ier = 0;
        qdb::Dbca ca{};
        oclos(kStreamAttributeDataWrites.data(), &ildstr, &ca, 19);
        EXPECT_EQ(ca.dbcod, 0);
        char kind[57];
        EXPECT_EQ(dmlbre(kStreamAttributeDataWrites.data(), &len, kind, &addr, &ier, 19, 57), 0);
        return std::string(static_cast<const char*>(host::ptr(host::A32(addr))), std::size_t(ildstr));
    }
    int label_length(const std::string& name) {
        int len = 0, addr = 0, ier = 0;
        char kind[57];
        dmlbre(name.data(), &len, kind, &addr, &ier, 19, 57);
        return len;
    }
    // A row of one CHAR attribute per length given, in elements of n characters.
    void make_row(const std::vector<int>& lengths, std::size_t n = 64) {
        std::string names, values;
        std::vector<int> ind(lengths.size(), 0), types(lengths.size(), 452), lens = lengths;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            names += fixed("C" + std::to_string(i), 30);
            values += std::string(n, char('a' + i));
        }
        const int count = int(lengths.size());
        int ier = 0;
        ASSERT_EQ(dmdati(&count, names.data(), values.data(), lens.data(), ind.data(), types.data(),
                         kDataAttributeDataWrites.data(), kSqldaAttributeDataWrites.data(), &ier,
                         30, n, 19, 19),
                  0)
            << ier;
    }
    int desc(int kind, const std::string& table = "OWNER.TABLE", const std::string& v256 = "long value") {
        int ier = 0;
        const std::string t = fixed(table, 27), v = fixed(v256, 256);
        dmwadc(kStreamAttributeDataWrites.data(), &kind, &ier, "CPLXID01", "COIDXX01", "COMPID01",
               t.data(), "TABCMP01", "VALUE008", v.data(), 19, 8, 8, 8, 27, 8, 8, 256);
        return ier;
    }
    int dbda(int kind, int rowlength) {
        int ier = 0;
        dmwada(kStreamAttributeDataWrites.data(), &kind, &ier, kSqldaAttributeDataWrites.data(),
               &rowlength, 19, 19);
        return ier;
    }
    int data(int kind = 1) {
        int ier = 0;
        dmwadd(kStreamAttributeDataWrites.data(), &kind, &ier, kDataAttributeDataWrites.data(), 19,
               19);
        return ier;
    }
};

constexpr std::size_t kHeaderAttributeDataWrites = 42, kPrefixAttributeDataWrites = 13;

TEST_F(AttributeWrites, TheThreeRecordsOfARow) {
    make_row({4, 6, 10});  // descriptor area of 148 bytes, row of 32
    open_stream(4000);
    ASSERT_EQ(desc(1), 0);
    ASSERT_EQ(dbda(1, 32), 0);
    ASSERT_EQ(data(), 0);
    const std::string s = close_stream();
    // The DESC record of the complex object's own row: no component, no table.
    std::size_t at = kHeaderAttributeDataWrites + kPrefixAttributeDataWrites;
    const std::string d = s.substr(at, 83);
    EXPECT_EQ(d.substr(0, 4), "DESC");
    EXPECT_EQ(host::load_be32(d.data() + 4), 83u);
    EXPECT_EQ(d.substr(8, 16), "CPLXID01COIDXX01");
    EXPECT_EQ(d.substr(24, 8), "!0000000");
    EXPECT_EQ(d.substr(32, 35), std::string(35, ' '));
    EXPECT_EQ(d.substr(67, 16), "LOC_SELFRESERVED");
    // The DBDA record: its head, then the descriptor area (SQLN at byte 28).
    at += 83 + kPrefixAttributeDataWrites;
    const std::string a = s.substr(at, 164);
    EXPECT_EQ(a.substr(0, 4), "DBDA");
    EXPECT_EQ(host::load_be32(a.data() + 4), 164u);
    EXPECT_EQ(host::load_be32(a.data() + 8), 32u);
    EXPECT_EQ(host::load_be32(a.data() + 12), 0u);
    EXPECT_EQ(a.substr(16, 8), "SQLDA   ");
    EXPECT_EQ(host::load_be16(a.data() + 28), 3);
    // The data record: the row as the data area holds it.
    at += 164;
    EXPECT_EQ(host::load_be32(s.data() + at), 32u);
    EXPECT_EQ(s.substr(at + 9, 4), "aaaa");
    EXPECT_EQ(s.substr(at + 9 + 8, 6), "bbbbbb");
}

TEST_F(AttributeWrites, DescriptionKindsAndTheLongFieldRecord) {
    struct Case {
        int kind;
        std::size_t length;
        const char* relation;
    } cases[] = {{2, 83, "APPLICAT"}, {3, 83, "LGFLDREL"}, {4, 348, "LNGFIELD"}};
    make_row({4});
    open_stream(4000);
    for (const Case& c : cases) ASSERT_EQ(desc(c.kind), 0) << c.kind;
    ASSERT_EQ(dbda(2, 0), 0);
    ASSERT_EQ(data(), 0);  // a stream may not end on a descriptor area
    const std::string s = close_stream();
    std::size_t at = kHeaderAttributeDataWrites;
    for (const Case& c : cases) {
        const std::string d = s.substr(at + kPrefixAttributeDataWrites, c.length);
        EXPECT_EQ(host::load_be32(d.data() + 4), c.length);
        EXPECT_EQ(d.substr(8, 24), "CPLXID01COIDXX01COMPID01");
        EXPECT_EQ(d.substr(32, 35), fixed("OWNER.TABLE", 27) + "TABCMP01");
        EXPECT_EQ(d.substr(67, 8), c.relation);
        if (c.kind == 4) {
            EXPECT_EQ(d.substr(83, 9), "*VALUE008");
            EXPECT_EQ(d.substr(92), fixed("long value", 256));
        }
        at += kPrefixAttributeDataWrites + c.length;
    }
    const std::string lf = s.substr(at + kPrefixAttributeDataWrites, 24);
    EXPECT_EQ(lf.substr(0, 4), "DBDA");
    EXPECT_EQ(host::load_be32(lf.data() + 4), 24u);
    EXPECT_EQ(lf.substr(8), "        LFDA    ");
}

TEST_F(AttributeWrites, KindsOutOfRangeAndMissingLabels) {
    open_stream(4000);
    EXPECT_EQ(desc(0), pdstream::kBadRecordKind);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), kStreamAttributeDataWrites);
    EXPECT_EQ(desc(5), pdstream::kBadRecordKind);
    EXPECT_EQ(dbda(3, 0), pdstream::kBadRecordKind);
    EXPECT_EQ(data(0), pdstream::kBadRecordKind);
    EXPECT_EQ(data(2), 0);                      // writes nothing
    EXPECT_EQ(dbda(1, 8), pdstream::kNoLabel);  // no descriptor label
    EXPECT_EQ(data(1), pdstream::kNoLabel);
    guerjo();
    // A stream that is not open: the front end's code, the stream named.
    int ildstr = 0;
    qdb::Dbca ca{};
    oclos(kStreamAttributeDataWrites.data(), &ildstr, &ca, 19);
    EXPECT_EQ(desc(1), 9980);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), kStreamAttributeDataWrites);
}

TEST_F(AttributeWrites, AFullMemoryStreamGrowsAndTakesTheRecord) {
    make_row({24000}, 24000);
    open_stream(20000);
    ASSERT_EQ(desc(1), 0);
    ASSERT_EQ(dbda(1, 24004), 0);
    ASSERT_EQ(data(), 0);
    EXPECT_EQ(label_length(kStreamAttributeDataWrites), 40000);
    const std::string s = close_stream();
    // What was written before the growth is kept in front of the row.
    EXPECT_EQ(s.substr(kHeaderAttributeDataWrites + kPrefixAttributeDataWrites, 4), "DESC");
    const std::size_t row = s.size() - 21 - 24004;
    EXPECT_EQ(host::load_be32(s.data() + row - 9), 24004u);
    EXPECT_EQ(s.substr(row, 24000), std::string(24000, 'a'));
}

TEST_F(AttributeWrites, GrowthStopsBeforeFiveMillionBytes) {
    make_row({24000}, 24000);
    open_stream(4970000);
    ASSERT_EQ(desc(1), 0);
    ASSERT_EQ(dbda(1, 24004), 0);
    int ier = 0, rows = 0;
    while ((ier = data()) == 0) ++rows;
    EXPECT_EQ(ier, pdstream::kStreamTooLarge);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), kStreamAttributeDataWrites);
    EXPECT_EQ(label_length(kStreamAttributeDataWrites), 4990000);
    EXPECT_EQ(rows, int((4990000 - kHeaderAttributeDataWrites - 2 * kPrefixAttributeDataWrites -
                         83 - 164 - 30) /
                        (24004 + 9)));
}

TEST_F(AttributeWrites, HostFailuresEndTheWrite) {
    // Header, description and descriptor area take 227 of 300 bytes: the row of 104 does not fit.
    make_row({100}, 128);
    open_stream(300);
    ASSERT_EQ(desc(1), 0);
    ASSERT_EQ(dbda(1, 104), 0);
    int len = 0, addr = 0, ier = 0;
    char kind[57];
    dmlbre(kStreamAttributeDataWrites.data(), &len, kind, &addr, &ier, 19, 57);
    const std::string before(static_cast<const char*>(host::ptr(host::A32(addr))), 300);
    // The work buffer cannot be taken.
    host::journal::reset();
    host::journal::fail("ALTES", 36);
    EXPECT_EQ(data(), 36);
    // The stream's label cannot be enlarged: it stays as it was.
    host::journal::reset();
    host::journal::fail("ALTES", 36, 2);  // the first is the work buffer
    EXPECT_EQ(data(), pdstream::kNoStorage);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), kStreamAttributeDataWrites);
    dmlbre(kStreamAttributeDataWrites.data(), &len, kind, &addr, &ier, 19, 57);
    EXPECT_EQ(len, 300);
    EXPECT_EQ(std::string(static_cast<const char*>(host::ptr(host::A32(addr))), 300), before);
    // With storage again the row goes in.
    host::journal::reset();
    EXPECT_EQ(data(), 0);
    EXPECT_EQ(label_length(kStreamAttributeDataWrites), 20300);
    // A descriptor area whose length runs past its label.
    dmlbre(kSqldaAttributeDataWrites.data(), &len, kind, &addr, &ier, 19, 57);
    host::store_be32(static_cast<char*>(host::ptr(host::A32(addr))) + 8, std::uint32_t(len + 1));
    EXPECT_EQ(dbda(1, 8), host::err::kAreaRange);
}

}  // namespace
