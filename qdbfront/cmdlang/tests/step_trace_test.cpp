// The trace lines the services of the language write at their steps when tracing is on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/tests/trace_lines.h"
#include "qdbfront/streams/tests/fixture.h"

namespace {

using qdb::cmd::rec;

// Runs two services of the command language, gsexcp and gsqlda, at trace level 1 or 2 and looks
// for the expected lines, in order, among those written. SetUp creates the local pools that
// variable() then writes to; TearDown drops them. The cases of the table share one fixture, so a
// variable or option set by one is still there for the next.
class StepTrace : public streamtest::StreamDir {
protected:
    void SetUp() override {
        StreamDir::SetUp();
        dbsvpi();
        int ier = 0;
        gspltc(&ier);
        gscxtz();
    }
    void TearDown() override {
        // The level is global state, so it goes back to zero here whatever a case left in it.
        qdb::areas().dbtrac.level = 0;
        int ier = 0;
        gspltd(&ier);
        gscxtz();
        gsclr1();
        StreamDir::TearDown();
    }
    void variable(const std::string& name, const std::string& value) {
        const std::string p = qdb::fixed("$LOCAL", 27);
        const int ln = int(name.size()), lv = int(value.size());
        int rc = 0;
        dbswwr(p.data(), name.data(), &ln, value.data(), &lv, &rc, 27, name.size(), value.size());
        // A fatal assertion ends only this helper; the caller goes on with the variable unset.
        ASSERT_EQ(rc, 0);
    }
};

// An SQL descriptor area with one column of each name given.
std::vector<char> area_step_trace(const std::vector<std::string>& names) {
    // 16 bytes of header and 256 entries of 44 make 11280, so at most 256 names fit.
    std::vector<char> a(11280, ' ');
    std::memcpy(a.data(), "SQLDA   ", 8);
    host::store_be16(a.data() + 14, std::uint16_t(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        char* e = a.data() + 16 + 44 * i;
        // In DB2's numbering, 453 is a nullable fixed-length character column. Entry 0 starts at
        // byte 16, entry 1 at byte 60; the name's length is at 12 within the entry and its text at
        // 14.
        host::store_be16(e, 453);
        host::store_be16(e + 12, std::uint16_t(names[i].size()));
        qdb::put_fixed(e + 14, 30, names[i]);
    }
    return a;
}

// The record built first is 83 bytes long, 4+4+8+8+8+27+8+8+8, and its second field says so as
// 0x53.
TEST_F(StepTrace, LinesOfTheSteps) {
    // A record of the exception list: instance "AAAAAAAA", its own record.
    const std::string self = "DESC" + std::string("\0\0\0\x53", 4) + "TYPEAAAA" + std::string(8, 'A') + "!0000000" +
                             std::string(27, ' ') + std::string(8, ' ') + "LOC_SELF" + "RESERVED";
    int pos = 0, ier = 0;
    struct Case {
        const char* what;
        int level;
        std::function<void()> action;
        // Lines expected in this order among those written; a line ending in '*' is a prefix.
        std::vector<std::string> lines;
    };
    // The order matters: the first case needs the stream variable undefined, the second defines
    // it, and the third replaces its value.
    const Case cases[] = {
        {"exception list without its variable", 1, [&] { gsexcp(&pos, &ier); },
         {" GSEXCP: DEBUT", " GSEXCP : 9770 DBPARG, IRETC  = *",
          " GSEXCP: FIN, IRETCO =         840 NBSUBS =           0"}},
        {"exception list on a stream that is not there", 1,
         [&] {
             variable("$SUBTRACT_LIST_STREAM", "NONE.STR");
             gsexcp(&pos, &ier);
         },
         {" GSEXCP: DEBUT", " GSEXCP : 6000 OOPEN , VSUBTR = -" + qdb::fixed("NONE.STR", 21) + " DBCOD  = *",
          " GSEXCP: FIN, IRETCO = *"}},
        {"exception list with its entries dumped", 2,
         [&] {
             ASSERT_EQ(open("SUB.STR", 2), 0);
             int n = 0;
             wdesc(N("SUB.STR").data(), self.data(), &n, &d, 19, self.size());
             ASSERT_EQ(close("SUB.STR"), 0);
             variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
             // Listed by instance: the option in the first place.
             qdb::cmd::Gsccxt& x = rec().cxt;
             qdb::put_fixed(x.name[0], 36, "SUBTRACT_LIST");
             qdb::put_fixed(x.value[0], 14, "COI");
             x.nopt = 1;
             // The position counts from one: 1 stands for name[0] and value[0]. The cases above
             // pass pos, which starts at 0.
             int first = 1;
             gsexcp(&first, &ier);
             ASSERT_EQ(ier, 0);
         },
         {" GSEXCP: DEBUT", " GSEXCP: FIN, IRETCO =           0 NBSUBS =           1", " * * * * SUBTR = "}},
        {"descriptor of the record's columns", 1,
         [&] {
             const std::vector<char> table = area_step_trace({"A"}), record = area_step_trace({"A"});
             std::vector<char> out(11280, ' ');
             gsqlda(table.data(), record.data(), out.data(), &ier);
         },
         {" GSQLDA: DEBUT", "                SQLD1 =          1", "                SQLD2 =          1",
          " GSQLDA: FIN, IRETCO =           0", " SQLDA3 = "}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> got = qdbtest::lines_written(c.level, c.action);
        // The search resumes after the last match and passes over other lines. With A, x, B
        // written and A, B wanted, A is found at 0 and B at 2. Once a line is missing, the ones
        // after it are reported too.
        std::size_t at = 0;
        for (const std::string& want : c.lines) {
            const bool prefix = want.back() == '*';
            const std::string w = prefix ? want.substr(0, want.size() - 1) : want;
            while (at < got.size() && !(prefix ? got[at].rfind(w, 0) == 0 : got[at] == w)) ++at;
            EXPECT_LT(at, got.size()) << c.what << ": no line \"" << want << "\"";
            if (at < got.size()) ++at;
        }
    }
}

}  // namespace
