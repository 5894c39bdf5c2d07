// The data streams of a command opened as its options ask and closed with their lengths published,
// the input stream advanced by instance, and the exception list read from the subtract-list stream.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/streams/tests/fixture.h"

namespace {

using qdb::cmd::hr;
using qdb::cmd::rec;

// A description record of instance `inst`: its own record, or component `comp`.
std::string desc_streams(char inst, char comp) {
    // The null character asks for the instance's own record; a digit such as '1' makes a component
    // record, and the character '0' would count as a component too.
    const bool self = comp == 0;
    // The four binary bytes hold 0x53 = 83, the length of the whole record: 4 + 4 + 8 + 8 + 8 + 27
    // + 8 + 8 + 8. They need the explicit count of 4 because the literal begins with null bytes.
    // The instance therefore starts at offset 16 and the component at 24, and the long-stream test
    // overwrites bytes 16 to 23 on that ground.
    std::string r = "DESC" + std::string("\0\0\0\x53", 4) + "TYPEAAAA" + std::string(8, inst) +
                    (self ? std::string("!0000000") : std::string(8, comp)) + std::string(27, ' ') +
                    std::string(8, self ? ' ' : comp) + (self ? "LOC_SELF" : "APPLICAT") + "RESERVED";
    return r;
}

class DataStreams : public streamtest::StreamDir {
protected:
    // The pool $GLOBAL has to exist before a test closes a slot, because the close publishes the
    // stream's length there. The context is reset last, so each test starts without options.
    void SetUp() override {
        StreamDir::SetUp();
        dbsvpi();
        int ier = 0, rc = 0;
        gspltc(&ier);
        const std::string g = qdb::fixed("$GLOBAL", 27);
        dbswcr(g.data(), &rc, 27);
        dbswdc("GL__", g.data(), &rc, 4, 27);
        gscxtz();
    }
    // The slots are closed first, while $GLOBAL can still take their lengths. A test may have
    // opened none of them: closing a slot that is not open is answered with 0, so the loop needs
    // no check.
    void TearDown() override {
        for (const char* v : {"$CUROUTSTREAM", "$GENERATE_LIST_STREAM", "$FORCE_LIST_STREAM", "$SUBTRACT_LIST_STREAM"}) {
            int ier = 0;
            gsstrc(v, &ier, std::strlen(v));
        }
        int ier = 0, rc = 0;
        gspltd(&ier);
        dbswdr(qdb::fixed("$GLOBAL", 27).data(), &rc, 27);
        gscxtz();
        gsclr1();
        StreamDir::TearDown();
    }
    // Appends at index nopt without looking for an earlier entry of that name. A test that wants
    // another value for the same option must call gscxtz first, or both entries stand in the
    // table.
    void option(const std::string& name, const std::string& value) {
        qdb::cmd::Gsccxt& c = rec().cxt;
        qdb::put_fixed(c.name[c.nopt], 36, name);
        qdb::put_fixed(c.value[c.nopt], 14, value);
        ++c.nopt;
    }
    // Each length is passed twice, by pointer as an argument of the routine and by value at the
    // end for the character arguments. A failed ASSERT here leaves this helper only; the calling
    // test goes on.
    void variable(const std::string& name, const std::string& value) {
        const std::string p = qdb::fixed("$LOCAL", 27);
        const int ln = int(name.size()), lv = int(value.size());
        int rc = 0;
        dbswwr(p.data(), name.data(), &ln, value.data(), &lv, &rc, 27, name.size(), value.size());
        ASSERT_EQ(rc, 0);
    }
    // The error code is zeroed first, so a code read after the call belongs to this open and not
    // to an earlier one.
    int open_slot(const char* var, int* ier) {
        hr().service.dbcod = 0;
        return gsstro(var, ier, std::strlen(var));
    }
    // Writes the records into a new stream file.
    void stream_of(const std::string& name, const std::vector<std::string>& records) {
        ASSERT_EQ(open(name, 2), 0);
        for (const std::string& r : records) {
            int n = 0;
            wdesc(N(name).data(), r.data(), &n, &d, 19, r.size());
            ASSERT_EQ(d.dbcod, 0);
        }
        ASSERT_EQ(close(name), 0);
    }
    // Gives the raw bytes of the variable, at most 16, or an empty string when the read fails. The
    // value may be binary, so callers check its size before they decode it.
    std::string global(const std::string& name) {
        char v[16];
        const int ln = int(name.size()), lm = 16;
        int lr = 0, rc = 0;
        dbswre(qdb::fixed("$GLOBAL", 27).data(), name.data(), &ln, v, &lm, &lr, &rc, 27, name.size(), sizeof v);
        return rc == 0 ? std::string(v, std::size_t(lr)) : "";
    }
};

TEST_F(DataStreams, OpenedAsTheOptionsAskAndClosedWithTheirLengths) {
    option("EXTRACT_COMPONENTS", "YES");
    option("CUROUTSTREAM_CURSOR", "NEW");
    option("GENERATE_LIST", "COMP");
    variable("$CUROUTSTREAM", "OUT.STR");
    variable("$GENERATE_LIST_STREAM", "GEN.STR");
    int ier = -1;
    ASSERT_EQ(open_slot("$CUROUTSTREAM", &ier), 0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(open_slot("$GENERATE_LIST_STREAM", &ier), 0);
    // Slot 1 is the generate list's: its open flag is set here and is back to 0 after the close of
    // $GENERATE_LIST_STREAM.
    EXPECT_EQ(rec().slots[1].open, 1);
    EXPECT_EQ(rec().slots[1].current, 2);
    // Not asked for: nothing is opened.
    EXPECT_EQ(open_slot("$FORCE_LIST_STREAM", &ier), 0);
    // A stream the options do not call for is no error: the result is 0 and only the 10 in ier
    // tells that nothing was opened.
    EXPECT_EQ(ier, 10);
    const std::string r = desc_streams('A', 0);
    int n = 0;
    wdesc(N("GEN.STR").data(), r.data(), &n, &d, 19, r.size());
    ASSERT_EQ(d.dbcod, 0);
    ASSERT_EQ(gsstrc("$GENERATE_LIST_STREAM", &ier, 21), 0);
    const std::string len = global("$GENERATE_LIST_LENGTH");
    ASSERT_EQ(len.size(), 4u);
    // The length the close of the same stream answers.
    ASSERT_EQ(open("SAME.STR", 2), 0);
    wdesc(N("SAME.STR").data(), r.data(), &n, &d, 19, r.size());
    int same = 0;
    ASSERT_EQ(close("SAME.STR", &same), 0);
    EXPECT_GT(same, 83);
    // The variable holds the length as four big-endian bytes, not as digits.
    EXPECT_EQ(host::load_be32(len.data()), std::uint32_t(same));
    EXPECT_EQ(rec().slots[1].open, 0);
    // Closing a slot that is not open publishes nothing.
    ASSERT_EQ(gsstrc("$GENERATE_LIST_STREAM", &ier, 21), 0);
    EXPECT_EQ(ier, 0);
}

TEST_F(DataStreams, RefusalsOfTheOpen) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> options;
        const char* var;
        int result;
        int ier;
        int error;
    };
    // No row sets a stream variable. An option that asks for the stream therefore gets as far as
    // the missing name and fails with 4 and 715, for the output and the force list alike. Without
    // EXTRACT_COMPONENTS the output stream fails earlier, with 3 and 2020, while SIMULATE opens
    // nothing and is no failure. The last two names tried without options are refused with 2 and
    // 2072.
    const Case cases[] = {
        {{{"EXTRACT_COMPONENTS", "SIMULATE"}}, "$CUROUTSTREAM", 0, 10, 0},
        {{}, "$CUROUTSTREAM", 1, 3, 2020},
        {{{"EXTRACT_COMPONENTS", "YES"}}, "$CUROUTSTREAM", 1, 4, 715},
        {{}, "$CURINSTREAM", 1, 2, 2072},
        {{}, "$COMMAND_STREAM", 1, 2, 2072},
        {{{"FORCE_LIST", "COI"}}, "$FORCE_LIST_STREAM", 1, 4, 715},
    };
    for (const Case& c : cases) {
        // Drops the options of the row before; otherwise the second row would still see
        // EXTRACT_COMPONENTS and not reach 2020.
        gscxtz();
        for (const auto& [o, v] : c.options) option(o, v);
        int ier = -1;
        EXPECT_EQ(open_slot(c.var, &ier), c.result) << c.var;
        EXPECT_EQ(ier, c.ier) << c.var;
        EXPECT_EQ(hr().service.dbcod, c.error) << c.var;
    }
}

TEST_F(DataStreams, ExceptionListIsSortedAndFreeOfDoubles) {
    // The instances come in the order C, B, A, 0x80, 0x7F, and component 1 of B comes twice. The
    // bytes 0x7F and 0x80 show whether the sort compares unsigned: with signed characters 0x80
    // would be negative and come before 'A'.
    stream_of("SUB.STR", {desc_streams('C', 0), desc_streams('C', '1'), desc_streams('B', 0), desc_streams('B', '2'), desc_streams('B', '1'), desc_streams('B', '1'),
                          desc_streams('A', 0), desc_streams('\x80', 0), desc_streams('\x7F', 0)});
    variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
    // Cuts the list into its entries of 24 bytes: type, instance and component, 8 bytes each. For
    // an instance the component part is null bytes, not the "!0000000" of its record.
    auto entries = [] {
        std::vector<std::string> out;
        const std::vector<char>& s = rec().comm.substr;
        for (std::size_t k = 0; k < s.size(); k += 24) out.emplace_back(s.data() + k, 24);
        return out;
    };
    option("SUBTRACT_LIST", "COI");
    int pos = 1, ier = -1;
    gsexcp(&pos, &ier);
    ASSERT_EQ(ier, 0);
    const std::string zeros(8, '\0');
    EXPECT_EQ(entries(), (std::vector<std::string>{"TYPEAAAA" + std::string(8, 'A') + zeros,
                                                   "TYPEAAAA" + std::string(8, 'B') + zeros,
                                                   "TYPEAAAA" + std::string(8, 'C') + zeros,
                                                   "TYPEAAAA" + std::string(8, '\x7F') + zeros,
                                                   "TYPEAAAA" + std::string(8, '\x80') + zeros}));
    // The same stream is read again for components. Own records are now skipped, and of the four
    // component records B2, B1, B1 and C1 three entries remain.
    gscxtz();
    option("SUBTRACT_LIST", "COMP");
    gsexcp(&pos, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(entries(), (std::vector<std::string>{"TYPEAAAA" + std::string(8, 'B') + std::string(8, '1'),
                                                   "TYPEAAAA" + std::string(8, 'B') + std::string(8, '2'),
                                                   "TYPEAAAA" + std::string(8, 'C') + std::string(8, '1')}));
    // Without the stream variable.
    int rc = 0;
    // Dropping and creating the pool again removes the variable while the option SUBTRACT_LIST
    // stays set. The failed call must also empty the list, which still held the three entries of
    // the run before.
    dbswdr(qdb::fixed("$LOCAL", 27).data(), &rc, 27);
    dbswcr(qdb::fixed("$LOCAL", 27).data(), &rc, 27);
    gsexcp(&pos, &ier);
    EXPECT_EQ(ier, 840);
    EXPECT_EQ(hr().detail.dbcod, 840);
    EXPECT_TRUE(entries().empty());
}

TEST_F(DataStreams, ExceptionListOfALongStreamIsReadInLinearTime) {
    // Distinct instances, every other one written a second time at the end.
    std::vector<std::string> records;
    const int n = 40000;
    for (int k = 0; k < n; ++k) {
        std::string r = desc_streams('A', 0);
        char id[16];
        // Eight digits with leading zeros fill the instance field exactly and make byte order
        // equal numeric order, so the first and last entries can be foretold.
        std::snprintf(id, sizeof id, "%08d", k);
        r.replace(16, 8, id, 8);
        records.push_back(r);
    }
    for (int k = 0; k < n; k += 2) records.push_back(records[std::size_t(k)]);
    stream_of("LONG.STR", records);
    variable("$SUBTRACT_LIST_STREAM", "LONG.STR");
    int pos = 1, ier = -1;
    // The context is reset and the option set before the clock starts, so the time covers gsexcp
    // alone.
    auto timed = [&](const char* value) {
        gscxtz();
        option("SUBTRACT_LIST", value);
        const auto t0 = std::chrono::steady_clock::now();
        gsexcp(&pos, &ier);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    // Components skip every record of this stream: the time of the reads alone.
    const double reads = timed("COMP");
    ASSERT_EQ(ier, 0);
    ASSERT_TRUE(rec().comm.substr.empty());
    const double list = timed("COI");
    ASSERT_EQ(ier, 0);
    const std::vector<char>& got = rec().comm.substr;
    // Of the 60000 records the 20000 repeated ones are dropped, which leaves 40000 * 24 = 960000
    // bytes. The last entry starts at 24 * 39999 = 959976.
    ASSERT_EQ(got.size(), std::size_t(n) * 24);
    EXPECT_EQ(std::string(got.data() + 8, 8), "00000000");
    EXPECT_EQ(std::string(got.data() + 24 * (n - 1) + 8, 8), "00039999");
    // Comparing each record with every entry before it took seconds (1.2e9 comparisons); the reads
    // alone take tens of milliseconds, so the slack is for a loaded machine, not for that.
    EXPECT_LT(list, 3 * reads + 1.0) << "reads " << reads;
}

TEST_F(DataStreams, InputAdvancesToTheNextInstance) {
    stream_of("IN.STR", {desc_streams('A', 0), desc_streams('A', '1'), desc_streams('A', '2'), desc_streams('B', 0), desc_streams('B', '1')});
    ASSERT_EQ(open("IN.STR", 1), 0);
    // Blanked so that the descriptions compared below can only have been put there by gsncoi.
    std::memset(rec().comm.cdescr, ' ', sizeof rec().comm.cdescr);
    int no = 0, rc = -1;
    gsncoi(N("IN.STR").data(), &no, &rc, 19);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::string(rec().comm.cdescr, 83), desc_streams('A', 0));
    const int a = no;
    // The components of A are passed over.
    gsncoi(N("IN.STR").data(), &no, &rc, 19);
    EXPECT_EQ(rc, 0);
    // A stands at record a and its two components at a + 1 and a + 2, so B is record a + 3.
    EXPECT_EQ(no, a + 3);
    EXPECT_EQ(std::string(rec().comm.cdescr, 83), desc_streams('B', 0));
    // Only a component of B is left, so the search runs into the end of the stream and answers
    // 610. The description of B must survive that.
    gsncoi(N("IN.STR").data(), &no, &rc, 19);
    EXPECT_EQ(rc, 610);
    EXPECT_EQ(std::string(rec().comm.cdescr, 83), desc_streams('B', 0));
    ASSERT_EQ(close("IN.STR"), 0);
}

}  // namespace
