// The module as other modules reach it: loaded by the binder and called by name.
#include "host/binder/binder.h"
#include "qdbfront/runtime/tests/fixture.h"

TEST(Module, EntriesAreBoundByName) {
    static const host::Bound<int(const char*, char*, std::size_t, std::size_t)> hex{"QDBFRONT", "DBCHHX"};
    std::string lit(19, ' ');
    EXPECT_EQ(hex("\x01\x02\x03\x04\x05\x06\x07\x08", lit.data(), 8, 19), 0);
    EXPECT_EQ(lit, "X'0102030405060708'");
    static const host::Bound<int(qdb::Dbca*, const char*, std::size_t)> init{"QDBFRONT", "DBERIN"};
    qdb::Dbca d;
    init(&d, "FROM ANOTHER MODULE", 19);
    EXPECT_EQ(std::string(d.dbcaid, 4), "DBCA");
    EXPECT_EQ(d.dbor.len, 19);
    EXPECT_TRUE(host::binder::bindable("QDBFRONT", "DBSVWR"));
    EXPECT_FALSE(host::binder::bindable("QDBFRONT", "DBSUBS"));  // not an entry
}
