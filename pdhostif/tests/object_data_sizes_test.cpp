// The data of a stored object as the host asks for it, its size or the lines of a document: names
// refused, objects without a row, data rows without a long field or with a name that is none.
#include <string>

#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/stored_objects_fixture.h"

namespace {

using namespace pdhostif_test;

// Asks for the data size of a stored object through GDRDSI and GDRDSI2, and for its lines through
// GDRDOC, in ways that must fail. Two of the tests first change a model's row so that it points at
// data that cannot be read, which the call finds out only by following the row. Outputs are marked
// beforehand, so that one left untouched can be told from one that was cleared.
const host::Bound<decltype(gdrdsi)> rdsi{"PDHOSTIF", "GDRDSI"};
const host::Bound<decltype(gdrdsi2)> rdsi2{"PDHOSTIF", "GDRDSI2"};
const host::Bound<decltype(gdrdoc)> rdoc{"PDHOSTIF", "GDRDOC"};

class ObjectDataSizes : public StoredObjects {
protected:
    struct Size {
        int r = -1, ier = -1, steps = -9, greatest = -9, last = -9;
    };
    // With three set the call goes to GDRDSI2, which has the further output last; GDRDSI has none,
    // so last stays at -9. An empty env stands for the session's own environment.
    Size size(bool three, const std::string& coid, const std::string& compid, const std::string& table,
              const std::string& env = {}) {
        Size s;
        const std::string e = env.empty() ? env8_ : pad(env, 8), t = pad(table, 18);
        s.r = three ? rdsi2(coid.data(), compid.data(), e.data(), t.data(), &s.steps, &s.greatest, &s.last, &s.ier, 8,
                            8, 8, 18)
                    : rdsi(coid.data(), compid.data(), e.data(), t.data(), &s.steps, &s.greatest, &s.ier, 8, 8, 8, 18);
        // Checked on every call made through size(): a non-zero result and a non-zero ier come
        // together or not at all.
        EXPECT_EQ(s.r != 0, s.ier != 0);
        return s;
    }
};

TEST_P(ObjectDataSizes, NamesAreTestedBeforeTheEnvironmentIsMadeCurrent) {
    for (bool three : {false, true}) {
        journal::record(true);
        const Size s = size(three, "MODEL001", "COMP0001", "VELKA'MODEL");
        EXPECT_EQ(s.ier, 16410);
        EXPECT_EQ(parameter(18), pad("VELKA'MODEL", 18));
        EXPECT_EQ(journal::count("DMCCEV"), 0);
        EXPECT_EQ(s.last, -9);  // GDRDSI2's third output is not touched before the read
        journal::reset();
        guerjo();
    }
    // The table name is well formed here, so it is the environment that makes the call fail; any
    // error code will do.
    EXPECT_NE(size(false, "MODEL001", "COMP0001", "VELKA_MODEL", "NOTMINE").ier, 0);
}

TEST_P(ObjectDataSizes, AnObjectWithoutItsRowOrWithoutItsDataFails) {
    ASSERT_EQ(exec("UPDATE " + env_ + ".VELKA_MODEL SET C_COMPNAME_DATA = '$EXT_LF', C_COMPID_DATA = 'NOFIELD1' "
                   "WHERE $COID = 'MODEL001'"),
              0);
    // BAD;NAME is stored in the row, not passed in, yet it must give the same 16410 as a refused
    // argument: a table name read from the database is tested too.
    ASSERT_EQ(exec("UPDATE " + env_ + ".VELKA_MODEL SET C_COMPNAME_DATA = 'BAD;NAME', C_COMPID_DATA = 'NOFIELD2' "
                   "WHERE $COID = 'MODEL002'"),
              0);
    struct Case {
        const char* what;
        const char* coid;
        const char* compid;
        int ier;  // 0: any failure
    } cases[] = {
        {"no row", "NOSUCH01", "COMP0001", 0},
        {"no long field under the data row", "MODEL001", "COMP0001", 16554},
        {"a data table that is no name", "MODEL002", "COMP0002", 16410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Size s = size(true, c.coid, c.compid, "VELKA_MODEL");
        EXPECT_EQ(s.r, 1);
        if (c.ier) {
            EXPECT_EQ(s.ier, c.ier);
        } else {
            EXPECT_NE(s.ier, 0);
        }
        // The sizes are 0, not the starting -9: once the arguments have passed the name test, a
        // failure clears them. A refused argument also gives 16410 but leaves last at -9, while
        // BAD;NAME gives 16410 and 0.
        EXPECT_EQ(s.steps, 0);
        EXPECT_EQ(s.greatest, 0);
        EXPECT_EQ(s.last, 0);
        guerjo();
    }
}

TEST_P(ObjectDataSizes, ADocumentWithoutItsDataGivesNoLine) {
    ASSERT_EQ(exec("UPDATE " + env_ + ".VELKA_MODEL SET C_COMPNAME_DATA = '$EXT_LF', C_COMPID_DATA = 'NOFIELD1' "
                   "WHERE $COID = 'MODEL001'"),
              0);
    struct Case {
        const char* what;
        const char* coid;
        const char* table;
        int ier;  // 0: any failure
    } cases[] = {
        {"a table that is no name", "MODEL001", "VELKA'MODEL", 16410},
        {"no row", "NOSUCH01", "VELKA_MODEL", 0},
        {"no long field under the data row", "MODEL001", "VELKA_MODEL", 16554},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int first = 1, maximum = 4, width = 80;
        // Room for maximum lines of width characters, 4 * 80 = 320. Every mark must survive, so a
        // failing call may not even blank the lines.
        std::string lines(4 * 80, '#');
        int count = -9, ier = -1;
        EXPECT_EQ(rdoc(c.coid, "COMP0001", env8_.data(), pad(c.table, 18).data(), &first, &maximum, &width,
                       lines.data(), &count, &ier, 8, 8, 8, 18, lines.size()),
                  1);
        if (c.ier) {
            EXPECT_EQ(ier, c.ier);
        } else {
            EXPECT_NE(ier, 0);
        }
        EXPECT_EQ(lines, std::string(4 * 80, '#'));
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectDataSizes,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
