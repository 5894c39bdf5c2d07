// Column synonyms and insert selects as variables of the global pool, and both made from the
// project's property definitions: a synonym's quotes cannot end its format, a name that would
// change the insert select is refused, and the host tables of a large project are freed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/propmem/propmem.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/host_session.h"

namespace {

using pdqtest::pad;
namespace journal = host::journal;

const host::Bound<decltype(dmpcsy)> pcsy{"PDQRYOBJ", "DMPCSY"};
const host::Bound<decltype(dmpdsy)> pdsy{"PDQRYOBJ", "DMPDSY"};
const host::Bound<decltype(dmpcin)> pcin{"PDQRYOBJ", "DMPCIN"};
const host::Bound<decltype(dmpepm)> pepm{"PDQRYOBJ", "DMPEPM"};
const host::Bound<int(const int*, const char*, char*, int*, std::size_t, std::size_t)> dmparr{"PDVARVWS", "DMPARR"};

std::string joined(const std::vector<std::string>& items, std::size_t width) {
    std::string s;
    for (const std::string& i : items) s += pad(i, width);
    return s;
}

class ColumnSynonyms : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("");
        if (IsSkipped() || HasFatalFailure()) return;
        properties(0);
    }
    void TearDown() override {
        host::propmem::reset();
        HostSession::TearDown();
    }
    // The value of a variable of the global pool, "<none>" when it has none.
    static std::string global(const std::string& name) {
        std::string n(2, ' ');
        host::store_be16(n.data(), std::uint16_t(name.size()));
        n += name;
        std::string v(2 + 1024, ' ');
        const int two = 2;
        int ier = 0;
        if (dmparr(&two, n.data(), v.data(), &ier, n.size(), v.size())) {
            guerjo();
            return "<none>";
        }
        return v.substr(2, host::load_be16(v.data()));
    }
    int synonyms(const std::vector<std::string>& syns, const std::vector<std::string>& qtables,
                 const std::vector<std::string>& cols) {
        const int n = int(syns.size());
        const std::string s = joined(syns, 18), q = joined(qtables, 27), c = joined(cols, 18);
        int ier = -1;
        pcsy(&n, s.data(), q.data(), c.data(), &ier, 18, 27, 18);
        return ier;
    }
    int inserts(const std::string& qtable, const std::vector<std::string>& cols) {
        const int n = int(cols.size());
        const std::string q = pad(qtable, 27), c = joined(cols, 18);
        int ier = -1;
        pcin(&n, q.data(), c.data(), &ier, 27, 18);
        return ier;
    }
    // A current project whose property definitions of the environment are property i in column
    // C_<i> of the table T<i mod 3>; nothing of it loaded yet.
    void properties(int n) {
        host::propmem::reset();
        host::propmem::Project& p = host::propmem::state().projects["PROJ_A"];
        p.code = "PA000001";
        for (int i = 1; i <= n; ++i)
            p.ranges[env_].push_back({"PROP_" + std::to_string(i), 0, 9, "LNK1", env_ + ".T" + std::to_string(i % 3),
                                      "C_" + std::to_string(i)});
        char code[8];
        int loaded = 0, ier = 0;
        ASSERT_EQ(pmmwev(pad("PROJ_A", 80).data(), code, &loaded, &ier, 80, 8), 0);
    }
    int project(int* nprop, std::string& qtables) {
        qtables.assign(20 * 27, '?');
        const std::string pset = pad("BEARING_LOADS", 70);
        int ier = -1;
        pepm(env8_.data(), pset.data(), nprop, qtables.data(), &ier, 8, 70, 27);
        return ier;
    }
};

TEST_P(ColumnSynonyms, SynonymsAndSelectsAreTheirVariables) {
    EXPECT_EQ(synonyms({"Force", "O\"Brien\"),WIDTH(99"}, {"ENVA.PARTS", "ENVB.OTHER_TABLE"}, {"C_FORCE", "C_NAME"}),
              0);
    EXPECT_EQ(global("$FORMAT_PARTS.C_FORCE"), "SYNONYM(\"Force\")");
    // Its own quotes doubled, the synonym stays one quoted text.
    EXPECT_EQ(global("$FORMAT_OTHER_TABLE.C_NAME"), "SYNONYM(\"O\"\"Brien\"\"),WIDTH(99\")");
    EXPECT_EQ(inserts("ENVA.PARTS", {"C_FORCE", "C_SPEED", "C_NAME"}), 0);
    EXPECT_EQ(global("$INSERTS_PARTS"), "SELECT C_FORCE,C_SPEED,C_NAME FROM PARTS");
    // Deleted.
    const std::string q = pad("ENVA.PARTS", 27), c = pad("C_FORCE", 18);
    int ier = -1;
    EXPECT_EQ(pdsy(q.data(), c.data(), &ier, 27, 18), 0) << ier;
    EXPECT_EQ(global("$FORMAT_PARTS.C_FORCE"), "<none>");
    // No entries write nothing.
    EXPECT_EQ(synonyms({}, {}, {}), 0);
    EXPECT_EQ(inserts("ENVA.EMPTY", {}), 0);
    EXPECT_EQ(global("$INSERTS_EMPTY"), "<none>");
}

TEST_P(ColumnSynonyms, RefusedNamesWriteNothing) {
    struct Case {
        std::string qtable;
        std::vector<std::string> cols;
    };
    const Case cases[] = {
        {"ENVA.PARTS", {"C_FORCE", "X FROM Y;"}},
        {"ENVA.PARTS", {"C'1"}},
        {"ENVA.A B", {"C_FORCE"}},
        {"NOPOINT", {"C_FORCE"}},
        {"ENVA.", {"C_FORCE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtable + " " + c.cols.back());
        EXPECT_EQ(inserts(c.qtable, c.cols), 16410);
    }
    EXPECT_EQ(global("$INSERTS_PARTS"), "<none>");
    EXPECT_EQ(synonyms({"S"}, {"NOPOINT"}, {"C"}), 16410);
    // The entries stop at the one refused; those before it stay.
    EXPECT_EQ(synonyms({"A", "B"}, {"E.T", "ET"}, {"C1", "C2"}), 16410);
    EXPECT_EQ(global("$FORMAT_T.C1"), "SYNONYM(\"A\")");
    EXPECT_EQ(global("$FORMAT_T.C2"), "<none>");
}

TEST_P(ColumnSynonyms, ProjectPropertiesGiveSynonymsAndTheFirstTablesSelect) {
    for (int n : {2, 20, 21}) {
        SCOPED_TRACE(n);
        properties(n);
        const std::size_t tables = host::host_storage_counts().tables;
        journal::record(true);
        int nprop = -1;
        std::string qtables;
        EXPECT_EQ(project(&nprop, qtables), 0);
        EXPECT_EQ(journal::count("ALTES"), n > 20 ? 6 : 0);
        journal::reset();
        EXPECT_EQ(host::host_storage_counts().tables, tables);
        EXPECT_EQ(nprop, n);
        // The select of the first property's table names every property's column.
        std::string cols;
        for (int i = 1; i <= n; ++i) cols += (i > 1 ? "," : "") + ("C_" + std::to_string(i));
        EXPECT_EQ(global("$INSERTS_T1"), "SELECT " + cols + " FROM T1");
        EXPECT_EQ(global("$FORMAT_T" + std::to_string(n % 3) + ".C_" + std::to_string(n)),
                  "SYNONYM(\"PROP_" + std::to_string(n) + "\")");
        if (n <= 20) {
            EXPECT_EQ(qtables.substr(27 * std::size_t(n - 1), 27), pad(env_ + ".T" + std::to_string(n % 3), 27));
            EXPECT_EQ(qtables.substr(27 * std::size_t(n)), std::string(27 * std::size_t(20 - n), '?'));
        } else {
            EXPECT_EQ(qtables, std::string(20 * 27, '?'));
        }
    }
    // No host table: the arrays taken so far are freed.
    properties(25);
    const std::size_t tables = host::host_storage_counts().tables;
    journal::fail("ALTES", 1, 3);
    int nprop = -1;
    std::string qtables;
    EXPECT_EQ(project(&nprop, qtables), 36);
    journal::reset();
    EXPECT_EQ(host::host_storage_counts().tables, tables);
    // No definitions: nothing written.
    properties(0);
    EXPECT_EQ(project(&nprop, qtables), 0);
    EXPECT_EQ(nprop, 0);
    // Without a current project the property service's code comes back.
    host::propmem::reset();
    EXPECT_EQ(project(&nprop, qtables), 16602);
}

INSTANTIATE_TEST_SUITE_P(Backends, ColumnSynonyms,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
