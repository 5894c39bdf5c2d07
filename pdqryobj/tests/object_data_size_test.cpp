// The size of an object's data on a real database (SQLite, and PostgreSQL beside the private
// server of scripts/pg): the records of the long field its row names, counted and measured,
// and the dictionary of environments as the read found it on every path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmdict/dmdict.h"
#include "host/journal/journal.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/lf_site_table.h"

namespace {

using pdqtest::pad;
namespace journal = host::journal;

using pdqtest::ins;
const host::Bound<decltype(dmgrdt2)> grdt2{"PDQRYOBJ", "DMGRDT2"};
const host::Bound<decltype(dmgrdt)> grdt{"PDQRYOBJ", "DMGRDT"};
const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t,
                      std::size_t)>
    dmbilf{"PDSQLCOR", "DMBILF"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbiwf{
    "PDSQLCOR", "DMBIWF"};
const host::Bound<int(const int*, const int*, int*)> dmbwlf{"PDSQLCOR", "DMBWLF"};
using pdqtest::dmbplf;

struct Size {
    int result = -1, ier = -1, nstep = -1, maxlen = -1, lastlen = -1;
    bool operator==(const Size&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Size& s) {
    return o << "result " << s.result << " ier " << s.ier << " nstep " << s.nstep << " maxlen " << s.maxlen
             << " lastlen " << s.lastlen;
}

class ObjectDataSize : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("");
        if (IsSkipped() || HasFatalFailure()) return;
        pdtest::name_site_table();
    }

    // An object row of VELKA_MODEL naming its data row, and that row's long field.
    void object(const std::string& coid, const std::string& data_table, const std::string& data_compid,
                const std::vector<int>& records) {
        std::string o = coid, c = "COMP0001";
        const std::string names = pad("C_COMPNAME_DATA", 18) + pad("C_COMPID_DATA", 18);
        const std::string values = pad("'" + data_table + "'", 512) + pad("'" + data_compid + "'", 512);
        const int two = 2;
        int ier = -1;
        ASSERT_EQ(ins(env8_.data(), pad("VELKA_MODEL", 18).data(), &two, names.data(), values.data(), o.data(),
                      c.data(), &ier, 8, 18, 18, 512, 8, 8),
                  0)
            << ier;
        const std::string access = pad("BIN PATH " + coid, 256);
        const int len = int(9 + coid.size());
        ASSERT_EQ(dmbilf("DBLFAIX ", &len, access.data(), "COMP0001", &ier, 8, 256, 8), 0);
        const std::string q = pad(env_ + ".$EXT_LF", 27);
        ASSERT_EQ(dmbiwf(coid.data(), data_compid.data(), q.data(), &ier, 8, 8, 27), 0) << ier;
        const host::A32 bytes = host::arena_alloc(1 << 16);
        std::memset(host::ptr(bytes), 'r', 1 << 16);
        for (int n : records) {
            const int a = int(bytes);
            ASSERT_EQ(dmbwlf(&a, &n, &ier), 0) << ier;
        }
        host::arena_free(bytes);
        ASSERT_EQ(dmbplf(&ier), 0) << ier;
    }

    Size size(const std::string& coid, bool last = true, const std::string& compid = "COMP0001") {
        Size s;
        const std::string table = pad("VELKA_MODEL", 18);
        if (last) {
            s.result = grdt2(coid.data(), compid.data(), env8_.data(), table.data(), &s.nstep, &s.maxlen, &s.lastlen,
                             &s.ier, 8, 8, 8, 18);
        } else {
            s.result = grdt(coid.data(), compid.data(), env8_.data(), table.data(), &s.nstep, &s.maxlen, &s.ier, 8,
                            8, 8, 18);
        }
        return s;
    }
};

// A read of no room gives a record's length and leaves it to the read of one byte that follows:
// each record is one step.
TEST_P(ObjectDataSize, RecordsAreCountedAndMeasured) {
    struct Case {
        const char* what;
        std::vector<int> records;
        int nstep, maxlen, lastlen;
    };
    const std::vector<Case> cases = {
        {"records of several lengths", {10, 1, 300, 1, 50}, 5, 300, 50},
        {"the largest first", {300, 10, 20}, 3, 300, 20},
        {"one record", {5}, 1, 5, 5},
        {"empty records", {0, 0}, 2, 0, 0},
        {"an empty long field", {}, 0, 0, 0},
        {"a large record", {40000, 7}, 2, 40000, 7},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string coid = "OBJECT0" + std::to_string(++k);
        object(coid, "$EXT_LF", "LFDATA0" + std::to_string(k), c.records);
        const std::string before = host::dmdict::current();
        EXPECT_EQ(size(coid), (Size{0, 0, c.nstep, c.maxlen, c.lastlen}));
        // Without the last length: nothing is written in its place.
        EXPECT_EQ(size(coid, false), (Size{0, 0, c.nstep, c.maxlen, -1}));
        // Its environment current already: left as it was.
        EXPECT_EQ(host::dmdict::current(), before);
        EXPECT_EQ(host::dmdict::declarations(), 0);
    }
}

TEST_P(ObjectDataSize, TheDictionaryIsPutBackAsItWasFound) {
    object("OBJECT01", "$EXT_LF", "LFDATA01", {10, 1});
    // Another environment current, itself declared over one more.
    const int zero = 0, one = 1;
    int ier = 0;
    ASSERT_EQ(dmccev(&zero, pad("FIRSTENV.", 27).data(), &ier, 27), 0);
    ASSERT_EQ(dmccev(&one, pad("OTHERENV.", 27).data(), &ier, 27), 0);
    EXPECT_EQ(size("OBJECT01"), (Size{0, 0, 2, 10, 1}));
    EXPECT_EQ(host::dmdict::current(), "OTHERENV.");
    EXPECT_EQ(host::dmdict::declarations(), 1);
    // And on a failing path: an object without a row.
    EXPECT_EQ(size("NOSUCHOB").result, 1);
    EXPECT_EQ(host::dmdict::current(), "OTHERENV.");
    EXPECT_EQ(host::dmdict::declarations(), 1);
}

TEST_P(ObjectDataSize, FailuresAreReportedAndCloseTheRead) {
    object("OBJECT01", "$EXT_LF", "LFDATA01", {10, 1, 20, 1});
    // No row of the object; a data row without a long field; a stored table name that is none.
    object("OBJECT02", "$EXT_LF", "LFDATA02", {});
    ASSERT_EQ(exec("DELETE FROM " + env_ + ".$EXT_LF WHERE $COID = 'OBJECT02'"), 0);
    object("OBJECT03", "$EXT_LF X", "LFDATA03", {});
    for (const char* coid : {"NOSUCHOB", "OBJECT02", "OBJECT03"}) {
        SCOPED_TRACE(coid);
        const Size s = size(coid);
        EXPECT_EQ(s.result, 1);
        EXPECT_NE(s.ier, 0);
        // Nothing is left open: the next read is whole.
        EXPECT_EQ(size("OBJECT01"), (Size{0, 0, 4, 20, 1}));
    }
    // A second row of the object naming no data component, read after the first: not the first's
    // long field.
    {
        std::string o = "OBJECT01", c = "COMP0002";
        const std::string names = pad("C_COMPNAME_DATA", 18), values = pad("'$EXT_LF'", 512);
        const int one = 1;
        int ier = -1;
        ASSERT_EQ(ins(env8_.data(), pad("VELKA_MODEL", 18).data(), &one, names.data(), values.data(), o.data(),
                      c.data(), &ier, 8, 18, 18, 512, 8, 8),
                  0);
        ASSERT_EQ(size("OBJECT01").result, 0);
        EXPECT_EQ(size("OBJECT01", true, "COMP0002").result, 1);
    }
    // The host's services failing on the way.
    for (const char* routine : {"DMCCEV", "CRKCCT"}) {
        SCOPED_TRACE(routine);
        const int zero = 0;
        int ier = 0;
        if (std::string(routine) == "DMCCEV") dmccev(&zero, pad("OTHERENV.", 27).data(), &ier, 27);
        journal::fail(routine, 91);
        const Size s = size("OBJECT01");
        EXPECT_EQ(s.result, 1);
        EXPECT_EQ(s.ier, 91);
        journal::reset();
        dmccev(&zero, pad(env_ + ".", 27).data(), &ier, 27);
        EXPECT_EQ(size("OBJECT01").result, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectDataSize,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
