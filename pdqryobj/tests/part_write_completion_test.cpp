// The end of a part write on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): the product-type updates queued after the writer's statements and run with them,
// other writes' contexts left alone, and failures that leave the queue as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/propmem/propmem.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/bound_routines.h"
#include "pdqryobj/tests/host_session.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdqryobj/tests/write_context_support.h"
#include "pdsqlcor/bindings.h"

namespace {

using pdqtest::pad;

using pdqtest::gwz;
const host::Bound<decltype(dmgwuo)> gwuo{"PDQRYOBJ", "DMGWUO"};
const host::Bound<decltype(dmgwap)> wap{"PDQRYOBJ", "DMGWAP"};
const host::Bound<decltype(dmggwz)> ggwz{"PDQRYOBJ", "DMGGWZ"};

using pdsql::dmgcvu;

using pdqrytest::attribute_writer, pdqrytest::ensor_at, pdqrytest::ensor_word;

pdqrytest::OpenContext area() { return pdqrytest::open_context(); }

class PartWriteCompletion : public pdqtest::HostSession {
protected:
    void SetUp() override {
        // The part list with the product-type column of the project properties.
        open("DROP TABLE &ENV.PART_LIST;\nCREATE TABLE &ENV.PART_LIST ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_PART_NUMBER "
             "VARCHAR(20), P_PRODUCT_TYPE VARCHAR(70));\n");
        if (HasFatalFailure() || IsSkipped()) return;
        host::propmem::reset();
        host::propmem::state().projects["PROJ_A"].code = "PA000001";
        char code[8];
        int loaded = 0;
        ASSERT_EQ(pmmwev(pad("PROJ_A", 80).data(), code, &loaded, &ier, 80, 8), 0);
        for (const char* m : {"S", "I"})
            ASSERT_EQ(dmgcvu(env8_.data(), pad("PART_LIST", 18).data(), m, &ier, 8, 18, 1), 0);
    }
    void TearDown() override {
        host::propmem::reset();
        int e = 0;
        envfre("DATMGT03", &e, 8);
        HostSession::TearDown();
    }
    void product_type(const std::string& value) {
        char code[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        const int state = value.empty() ? 0 : 1, count = 1;
        ASSERT_EQ(pmmwoa(&state, &count, pad("LABEL", 19).data(), pad(value, 70).data(), pad("LNK", 8).data(), code,
                         &ier, 19, 70, 8, 8),
                  0);
    }
    void write_part(const std::string& number, const std::string& mode = "WRTPART ") {
        const std::string names = pad("S_PART_NUMBER", 18), values = pad("'" + number + "'", 512);
        const int n1 = 1, n2 = 0, modes[2] = {1, 0}, flags2[7] = {};
        coid = std::string(8, ' ');
        compid = "SOMEROW1";
        ASSERT_EQ(attribute_writer()(pad(mode, 8).data(), &n1, &n2, names.data(), values.data(), env8_.data(),
                                     pad("PART_LIST", 18).data(), pad("", 18).data(), modes, flags2, coid.data(),
                                     compid.data(), &ier, 8, 18, 512, 8, 18, 18, 8, 8),
                  0)
            << ier;
    }
    int queue_type() {
        ier = -1;
        return gwuo(&ier);
    }
    int complete() {
        ier = -1;
        return gwz(pair_, &ier);
    }
    std::vector<std::vector<std::string>> parts() { return rows("PART_LIST", {"S_PART_NUMBER", "P_PRODUCT_TYPE"}, 70); }

    std::string coid, compid;
    int ier = -1;
};

TEST_P(PartWriteCompletion, ProductTypesRunAfterTheWritersStatements) {
    write_part("P-1");
    product_type("PUMP");
    ASSERT_EQ(queue_type(), 0) << ier;
    // Blanks removed, the apostrophe kept.
    product_type("  O'NEIL  VALVE ");
    ASSERT_EQ(queue_type(), 0) << ier;
    const pdqrytest::OpenContext a = area();
    ASSERT_EQ(a.queue.size(), 3u);
    const std::string id = pdqrytest::identifier_literal(coid);
    EXPECT_EQ(a.queue[2], "UPDATE &$VIEWU_PART_LIST          SET P_PRODUCT_TYPE='O''NEIL  VALVE' WHERE $COID = " +
                              id + " AND $COMPID = X'3030303030303030'");
    EXPECT_EQ(parts().size(), 0u);
    ASSERT_EQ(complete(), 0) << ier;
    EXPECT_FALSE(area().open);
    // The part's own row, whatever COMPID the writer was given; the last update queued wins.
    EXPECT_EQ(parts(), (std::vector<std::vector<std::string>>{{"00000000", "P-1", "O'NEIL  VALVE"}}));

    // No value: the empty string.
    write_part("P-2");
    product_type("");
    ASSERT_EQ(queue_type(), 0) << ier;
    ASSERT_EQ(complete(), 0) << ier;
    const auto got = parts();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0][2] == "" || got[1][2] == "");
}

TEST_P(PartWriteCompletion, OnlyPartAndTableWritesAreCompleted) {
    EXPECT_EQ(complete(), 1);
    EXPECT_EQ(ier, 16128);
    guerjo();
    for (const char* kind : {"WRTMODEL", "WRTDOCUM"}) {
        SCOPED_TRACE(kind);
        write_part("M", kind);
        const pdqrytest::OpenContext before = area();
        EXPECT_EQ(complete(), 1);
        EXPECT_EQ(ier, 16268);
        guerjo();
        const pdqrytest::OpenContext after = area();
        EXPECT_TRUE(after.open);
        EXPECT_EQ(after.queue, before.queue);
        EXPECT_EQ(parts().size(), 0u);
    }
    // An empty queue: nothing runs, the context is freed.
    write_part("E", "WRTTABLE");
    host::store_be32(ensor_at(area().first + 102), 0);
    ASSERT_EQ(complete(), 0) << ier;
    EXPECT_FALSE(area().open);
    EXPECT_EQ(parts().size(), 0u);
}

TEST_P(PartWriteCompletion, GrowingTheContextMovesItWithItsQueue) {
    write_part("G");
    product_type("PUMP");
    // Fill the area up, with a neighbour right behind it so that growing moves it.
    const pdqrytest::OpenContext a = area();
    const int at = a.first + 103 + ensor_word(a.first + 103);
    const int free = a.first + 2 * a.size - at;
    const std::string head = "UPDATE &$VIEWU_PART_LIST SET S_PART_NUMBER='G' WHERE 1=0";
    const std::string filler = head + std::string(std::size_t(4 * (free - 2)) - head.size(), ' ') + "--";
    char* b = pdqrytest::areas().dmcord;
    std::memset(b, ' ', 4096);
    std::memcpy(b, filler.data(), filler.size());
    int pos2 = 0, next2 = 0, free2 = 0, size2 = 0;
    ASSERT_EQ(wap("DATMGT03", &a.pos, &at, &free, &a.size, &pos2, &next2, &free2, &size2, &ier, 8), 0) << ier;
    ASSERT_EQ(pos2, a.pos);
    host::store_be32(ensor_at(a.first + 102), 2);
    int npos = 0, e = 0;
    const int kind = 3, cells = 4;
    ASSERT_EQ(envget(&kind, &cells, &npos, "NEIGHBR ", &e, 8), 0);
    ASSERT_EQ(queue_type(), 0) << ier;
    const pdqrytest::OpenContext moved = area();
    EXPECT_NE(moved.pos, a.pos);
    ASSERT_EQ(moved.queue.size(), 3u);
    EXPECT_EQ(moved.queue[0], a.queue[0]);
    EXPECT_NE(moved.queue[2].find("SET P_PRODUCT_TYPE='PUMP'"), std::string::npos);
    envfre("NEIGHBR ", &e, 8);
}

TEST_P(PartWriteCompletion, APartFromThePartWriterGetsItsProductType) {
    // The writer stores the part at once; the update queued after it must still name the part.
    const std::string names = pad("S_PART_NUMBER", 18), values = pad("'P-9'", 512);
    const int nmas = 1, nobj = 0;
    int flags[4] = {};
    coid = compid = std::string(8, ' ');
    ASSERT_EQ(ggwz(&nmas, &nobj, names.data(), values.data(), env8_.data(), pad("PART_LIST", 18).data(),
                   pad("PART_ITEM", 18).data(), flags, coid.data(), compid.data(), pair_, &ier, 18, 512, 8, 18, 18, 8,
                   8),
              0)
        << ier;
    product_type("PUMP");
    ASSERT_EQ(queue_type(), 0) << ier;
    ASSERT_EQ(complete(), 0) << ier;
    EXPECT_EQ(parts(), (std::vector<std::vector<std::string>>{{"00000000", "P-9", "PUMP"}}));
}

TEST_P(PartWriteCompletion, FailuresLeaveTheQueueAsItWas) {
    EXPECT_EQ(queue_type(), 1);
    EXPECT_EQ(ier, 16128);
    guerjo();
    write_part("F");
    product_type("PUMP");
    const std::vector<std::string> before = area().queue;
    for (const char* routine : {"ENVINQ", "CRKCOP", "CRKSUP", "PMMQEV"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 7);
        EXPECT_EQ(queue_type(), 1);
        host::journal::reset();
        EXPECT_NE(ier, 0);
        EXPECT_EQ(area().queue, before);
        guerjo();
    }
    // Without a current project the properties cannot be read.
    host::propmem::reset();
    EXPECT_EQ(queue_type(), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(area().queue, before);
    guerjo();
}

INSTANTIATE_TEST_SUITE_P(Backends, PartWriteCompletion,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
