// A session without a $REPOSITORY variable: DMREPO answers true with the code 0, and the
// long-field writers end there with true, so the session core's write GDWLOF goes no further and
// never takes the long field the session last made current, another object's committed file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/strings/strings.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/lf_site_table.h"

namespace {

using pdqtest::pad;

const host::Bound<int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)>
    dmbilf{"PDSQLCOR", "DMBILF"};
const host::Bound<int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t)> dmbiwf{
    "PDSQLCOR", "DMBIWF"};
const host::Bound<int(const int*, const int*, int*)> dmbwlf{"PDSQLCOR", "DMBWLF"};
const host::Bound<int(int*)> dmbplf{"PDSQLCOR", "DMBPLF"};
const host::Bound<int(const char*, const char*, const int*, const char*, const char*, const int*, const int*,
                      const int*, const int*, char*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                      std::size_t, std::size_t)>
    gdwlof{"PDSQLCOR", "GDWLOF"};
const host::Bound<int(const char*, const char*, const char*, const char*, const int*, const int*, const int*, int*,
                      int*, int*, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmrlof{"PDSQLCOR", "DMRLOF"};

class WriteWithoutRepository : public pdqtest::HostSession {
protected:
    void SetUp() override {
        pdtest::name_site_table();
        open("CREATE TABLE &ENV.OBJTAB ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n");
    }

    // text copied into host storage; its address.
    static int host_text(const std::string& s) {
        const host::A32 a = host::arena_alloc(s.size() + 1);
        std::memcpy(host::ptr(a), s.data(), s.size());
        return int(a);
    }
    // The one record of the long field of (coid, father), read back ("<ier N>" on failure).
    std::string read_back(const char* coid, const char* father) {
        const int room = 64, n = 1;
        const int address = host_text(std::string(room, '~'));
        int count = 0, overflow = 0, ier = -1;
        dmrlof(coid, father, env8_.data(), "OBJTAB            ", &n, &address, &room, &count, &overflow, &ier, 8, 8, 8,
               18);
        if (ier != 0) return "<ier " + std::to_string(ier) + ">";
        std::string s(host::ptr_as<char>(host::A32(address)), room);
        return s.substr(0, s.find('~'));
    }
};

TEST_P(WriteWithoutRepository, AWriteWithoutARepositoryLeavesAnotherObjectsStoredFileAlone) {
    // At the host (mode 0) a rollback keeps the files written; in batch (mode 5) it removes them.
    struct ModeBack {
        ~ModeBack() { host::set_execution_mode(0); }
    } mode_back;
    for (const int execution : {0, 5}) {
        SCOPED_TRACE("execution mode " + std::to_string(execution));
        // The front end takes the execution mode when the session connects: a session of its own.
        close_session();
        host::set_execution_mode(execution);
        pdtest::name_site_table();
        open("CREATE TABLE &ENV.OBJTAB ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n");
        ASSERT_FALSE(HasFatalFailure());
        const std::string b = "OBJECTB" + std::to_string(execution), a = "OBJECTA" + std::to_string(execution);
        // Object B's long field, stored and committed under a file of its own.
        const std::string qualified = pad(env_ + ".$EXT_LF", 27), data = "BIN PATH BFILE" + std::to_string(execution);
        const int len = int(data.size()), address = host_text("precious"), eight = 8;
        int ier = -1;
        ASSERT_EQ(dmbilf("DBLFAIX ", &len, data.data(), "FATHERB1", &ier, 8, data.size(), 8), 0) << ier;
        ASSERT_EQ(dmbiwf(b.data(), "LFIELDB1", qualified.data(), &ier, 8, 8, 27), 0) << ier;
        ASSERT_EQ(dmbwlf(&address, &eight, &ier), 0) << ier;
        ASSERT_EQ(dmbplf(&ier), 0) << ier;
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        ASSERT_EQ(read_back(b.data(), "FATHERB1"), "precious");

        // Object A written through the session core, the session having no $REPOSITORY.
        const std::string names = pad("$COID", 18) + pad("$COMPID", 18), values = pad(a, 512) + pad("DATAROWA", 512);
        const int two = 2, one = 1, mode = -1, record = host_text("intruder");
        char coid[8], compid[8];
        const int answered = gdwlof(env8_.data(), "OBJTAB            ", &two, names.data(), values.data(), &mode, &one,
                                    &record, &eight, coid, compid, &ier, 8, 18, names.size(), values.size(), 8, 8);
        // Whether the write answers success or failure, and whether the caller rolls it back or
        // commits it, B's committed long field keeps its bytes and no row of A names its file.
        for (const char* end : {"ROLLBACK WORK", "COMMIT WORK"}) {
            SCOPED_TRACE(end);
            exec(end);
            EXPECT_EQ(read_back(b.data(), "FATHERB1"), "precious") << "GDWLOF answered " << answered << ", ier " << ier;
            EXPECT_TRUE(rows("$EXT_LF", {"$CUR_ACC_MET_DATA"}, 16, a).empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WriteWithoutRepository, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
