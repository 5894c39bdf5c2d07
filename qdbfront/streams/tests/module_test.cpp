// The stream entries as other modules reach them: bound by name in the loaded module.
#include "host/binder/binder.h"
#include "qdbfront/streams/tests/fixture.h"

TEST(StreamModule, EntriesAreBoundByName) {
    // These names are looked up at run time, so a missing entry would otherwise show only when a
    // caller first binds it.
    for (const char* e : {"OOPEN2", "OCLOS", "RXXXX", "WDESC", "WDBDA", "WDATA", "FOOPEN", "FOCLOS", "FOREAD",
                          "FOBACK", "DBFILO", "DBFILC", "DBFILR", "DBFILW", "DBFILB", "DBRDST", "DBCFDS",
                          "DBGTUN", "DBSTUN", "DBLFDM", "DBLFGM", "DBLFPM", "DBTRAD", "DBLFRN", "DBLFGD", "ORTCLF", "DBGFID", "ORUNIT", "DBLFIW", "DBLFOW", "DBLFWR", "DBLFCW", "DBLFPW", "DBLFIR", "DBLFOR", "DBLFRE", "DBLFCR", "DBLFPR", "DBLFDE", "ORREIF", "ORWRIF", "ORCRIF"})
        EXPECT_TRUE(host::binder::bindable("QDBFRONT", e)) << e;
    static const host::Bound<int(const char*, int*, qdb::Dbca*, std::size_t)> close{"QDBFRONT", "OCLOS"};
    qdb::Dbca d;
    int n = 5;
    // A call through the binding must reach the real entry: closing a stream that was never opened
    // gives 9980 and leaves the entry's name, padded to 8, in the Dbca.
    close("NOT.OPEN           ", &n, &d, 19);
    EXPECT_EQ(d.dbcod, 9980);
    EXPECT_EQ(std::string(d.dbrtn, 8), "OCLOS   ");
}
