// Deleting a stored object for the host: the row alone, or with its structure for an object of
// the environment's master table; objects not there, refused names and failing host services,
// each leaving every other row as it was.
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "pdhostif/pdhostif.h"
#include "pdhostif/tests/stored_objects_fixture.h"

namespace {

using namespace pdhostif_test;

const host::Bound<decltype(gddobj)> dobj{"PDHOSTIF", "GDDOBJ"};
const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};
const host::Bound<int(const char*, const char*, const char*, int*, int*, std::size_t, std::size_t, std::size_t)>
    dmdese{"PDQRYOBJ", "DMDESE"};

class ObjectDeletion : public StoredObjects {
protected:
    int erase(const std::string& coid, const std::string& compid, const std::string& table,
              const std::string& env = {}) {
        int ier = -1;
        const std::string e = env.empty() ? env8_ : pad(env, 8);
        const int r = dobj(coid.data(), compid.data(), e.data(), pad(table, 18).data(), &ier, 8, 8, 8, 18);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    // The $COID values of the fixture's rows still in a table, in order.
    std::vector<std::string> rows(const std::string& table) {
        std::vector<std::string> out;
        const std::string view = pad(env_ + "." + table, 27);
        const struct {
            const char* coid;
            const char* model;
            const char* part;
        } ids[] = {{"MODEL001", "COMP0001", "PART0001"}, {"MODEL002", "COMP0002", "PART0002"},
                   {"MODEL003", "COMP0003", "PART0003"}};
        for (const auto& id : ids) {
            char coid[19], compid[19];
            dbchhx(id.coid, coid, 8, 19);
            dbchhx(table == "PART_LIST" ? id.part : id.model, compid, 8, 19);
            int found = -1, ier = -1;
            EXPECT_EQ(dmdese(view.data(), coid, compid, &found, &ier, 27, 19, 19), 0) << ier;
            if (found == 1) out.push_back(id.coid);
        }
        return out;
    }
};

TEST_P(ObjectDeletion, AnObjectOutsideTheMasterTableLosesOnlyItsRow) {
    EXPECT_EQ(erase("MODEL002", "COMP0002", "VELKA_MODEL"), 0);
    EXPECT_EQ(rows("VELKA_MODEL"), (std::vector<std::string>{"MODEL001", "MODEL003"}));
    EXPECT_EQ(rows("PART_LIST"), (std::vector<std::string>{"MODEL001", "MODEL002", "MODEL003"}));
}

TEST_P(ObjectDeletion, AnObjectThatIsNotThereDeletesNothing) {
    struct Case {
        const char* coid;
        const char* compid;
    } cases[] = {{"NOSUCH01", "COMP0001"}, {"MODEL001", "COMP0002"}};  // the pair must match
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coid + std::string(" ") + c.compid);
        EXPECT_EQ(erase(c.coid, c.compid, "VELKA_MODEL"), 16278);
        guerjo();
    }
    EXPECT_EQ(rows("VELKA_MODEL"), (std::vector<std::string>{"MODEL001", "MODEL002", "MODEL003"}));
}

TEST_P(ObjectDeletion, RefusedNamesAndFailingServicesDeleteNothing) {
    struct Case {
        const char* what;
        const char* table;
        const char* env;
        const char* fail;  // the host routine made to fail, if any
        const char* master;
        int ier;
    } cases[] = {
        {"table with a quote", "VELKA'MODEL", "", nullptr, nullptr, 16410},
        {"environment with a blank inside", "VELKA_MODEL", "A B", nullptr, nullptr, 16410},
        {"master table look-up", "VELKA_MODEL", "", "DMBQMS", nullptr, 9501},
        {"environment switch", "VELKA_MODEL", "", "DMCCEV", nullptr, 9501},
        {"master name refused", "VELKA_MODEL", "", nullptr, "BAD;NAME", 16410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fail) journal::fail(c.fail, 9501);
        if (c.master) host::dmdict::set_master_table(env_, c.master);
        EXPECT_EQ(erase("MODEL001", "COMP0001", c.table, c.env), c.ier);
        journal::reset();
        guerjo();
        host::dmdict::set_master_table(env_, "PART_LIST");
    }
    EXPECT_EQ(rows("VELKA_MODEL"), (std::vector<std::string>{"MODEL001", "MODEL002", "MODEL003"}));
}

TEST_P(ObjectDeletion, AnObjectOfTheMasterTableIsKeptWhenItsStructureCannotBeListed) {
    // PART_LIST is the master table, but no complex type declares it: the front end cannot list the
    // object's structure, and the row is not deleted without it.
    const int ier = erase("MODEL001", "PART0001", "PART_LIST");
    EXPECT_EQ(ier, 905);
    EXPECT_EQ(rows("PART_LIST"), (std::vector<std::string>{"MODEL001", "MODEL002", "MODEL003"}));
    EXPECT_EQ(rows("VELKA_MODEL"), (std::vector<std::string>{"MODEL001", "MODEL002", "MODEL003"}));
    // The list area and its labels were given back: a second try fails the same way.
    guerjo();
    EXPECT_EQ(erase("MODEL001", "PART0001", "PART_LIST"), 905);
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectDeletion,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
