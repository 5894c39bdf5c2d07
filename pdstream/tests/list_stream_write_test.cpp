// List streams written into memory: the instance's record and its components' records, checked
// against the dictionary, the stream cut back to its trailer; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/host_session.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/written_stream.h"
#include "host/dbdriver/dbca.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(::dmlswr)> dmlswr{"PDSTREAM", "DMLSWR"};
using pdstest::dmlbre;
using pdstest::dmtkof;
using pdstest::oclos;

const std::string kStreamListStreamWrite = pad(":0LISTXXSTREAM", 19);
constexpr std::size_t kHeaderListStreamWrite = 42, kPrefixListStreamWrite = 13, kDesc = 83,
                      kTrailer = 21;

class ListStreamWrite : public pdqtest::HostSession {
protected:
    void SetUp() override {
        std::string schema =
            "ALTER TABLE QLMSYS.$OBJECTS ADD COLUMN $COR_NAME CHAR(18);\n"
            "ALTER TABLE QLMSYS.$OBJECTS ADD COLUMN $EDBS_FLAG CHAR(1);\n";
        struct Row {
            const char *obj, *coid, *compid;
        };
        for (const Row& r : {Row{"PART_LIST", "OBJ1", "CMP1"}, Row{"VELKA_MODEL", "OBJ1", "CMP2"},
                             Row{"OTHER_OBJ", "OBJ2", "CMP9"}})
            schema += std::string("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, "
                                  "$SEQNO, $COR_NAME, $EDBS_FLAG) VALUES ('&ENV', '") +
                      r.obj + "', '" + r.coid + "', '" + r.compid + "', '" + r.obj +
                      "', NULL, 1, 'CO_COMPONENT', 'Y');\n";
        open(schema);
        dmtkof();
        guerjo();
    }
    void TearDown() override {
        int written = 0;
        qdb::Dbca ca{};
        oclos(kStreamListStreamWrite.data(), &written, &ca, 19);
        dmtkof();
        guerjo();
        pdqtest::HostSession::TearDown();
    }
    std::string table(const std::string& t) const { return pad(env_ + "." + t, 27); }
    int write(int curout, int compswitch, const std::string& instance, const std::string& coid,
              const std::vector<std::string>& comps, const std::vector<std::string>& compids) {
        std::string tables, ids;
        for (const std::string& c : comps) tables += table(c);
        for (const std::string& c : compids) ids += pad(c, 8);
        tables.resize(std::max<std::size_t>(tables.size(), 27), ' ');
        ids.resize(std::max<std::size_t>(ids.size(), 8), ' ');
        const int n = int(comps.size());
        int ier = -1;
        const std::string inst = table(instance), id = pad(coid, 8);
        const int r = dmlswr(kStreamListStreamWrite.data(), &curout, &compswitch, inst.data(),
                             id.data(), &n, tables.data(), ids.data(), &ier, 19, 27, 8, 27, 8);
        EXPECT_EQ(r != 0, ier != 0) << ier;
        return ier;
    }
    // The label's whole area.
    std::string area() {
        int len = 0, addr = 0, ier = 0;
        char kind[57];
        if (dmlbre(kStreamListStreamWrite.data(), &len, kind, &addr, &ier, 19, 57))
            return "no label " + std::to_string(ier);
        return std::string(static_cast<const char*>(host::ptr(host::A32(addr))), std::size_t(len));
    }
    // The DESC records of the area in order, over the append marks, up to the trailer.
    static std::vector<std::string> descs(const std::string& s) {
        std::vector<std::string> out;
        for (std::size_t at = kHeaderListStreamWrite;
             at + kPrefixListStreamWrite + 8 <= s.size();) {
            const std::string tag = s.substr(at + kPrefixListStreamWrite, 4);
            const std::size_t l = host::load_be32(s.data() + at + kPrefixListStreamWrite + 4);
            if (tag == "TRAI" || l < 8 || at + kPrefixListStreamWrite + l > s.size()) break;
            if (tag == "DESC") out.push_back(s.substr(at + kPrefixListStreamWrite, l));
            at += kPrefixListStreamWrite + l;
        }
        return out;
    }
};

TEST_P(ListStreamWrite, InstanceAndComponentsThenAppended) {
    ASSERT_EQ(write(1, 1, "PART_LIST", "INST0001", {"PART_LIST", "VELKA_MODEL"}, {"ROW00001", "ROW00002"}), 0);
    std::string s = area();
    // The memory stream ends with its trailer.
    ASSERT_EQ(s.size(), kHeaderListStreamWrite + 3 * (kPrefixListStreamWrite + kDesc) + kTrailer);
    EXPECT_EQ(s.substr(s.size() - 8, 4), "TRAI");
    std::vector<std::string> d = descs(s);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].substr(8, 24), "OBJ1    INST0001!0000000");
    EXPECT_EQ(d[0].substr(67, 8), "LOC_SELF");
    const std::string comps[][2] = {{"PART_LIST", "CMP1    "}, {"VELKA_MODEL", "CMP2    "}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(d[k + 1].substr(8, 16), "OBJ1    INST0001");
        EXPECT_EQ(d[k + 1].substr(24, 8), k == 0 ? "ROW00001" : "ROW00002");
        EXPECT_EQ(d[k + 1].substr(32, 35), table(comps[k][0]) + comps[k][1]);
        EXPECT_EQ(d[k + 1].substr(67, 8), "APPLICAT");
    }
    // Another instance appended, without components whatever their count: one more record.
    ASSERT_EQ(write(2, 2, "VELKA_MODEL", "INST0002", {"PART_LIST"}, {"ROW00003"}), 0);
    s = area();
    ASSERT_EQ(s.substr(s.size() - 8, 4), "TRAI");
    EXPECT_EQ(s.find("TRAI"), s.size() - 8);
    d = descs(s);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[3].substr(8, 24), "OBJ1    INST0002!0000000");
}

TEST_P(ListStreamWrite, RefusedArgumentsAndComponents) {
    struct Case {
        const char* what;
        int curout, compswitch;
        std::string instance;
        std::vector<std::string> comps;
        int ier;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"stream code", 3, 1, "PART_LIST", {}, 16450, {kStreamListStreamWrite}},
        {"component switch", 1, 0, "PART_LIST", {}, 16450, {kStreamListStreamWrite}},
        {"component of another object",
         1,
         1,
         "PART_LIST",
         {"OTHER_OBJ"},
         16455,
         {pad(env_ + ".OTHER_OBJ", 80), pad(env_ + ".PART_LIST", 80)}},
        {"instance not in the dictionary", 1, 1, "NO_TABLE", {}, 16520, {}},
        {"component not in the dictionary", 1, 1, "PART_LIST", {"NO_TABLE"}, 16520, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guerjo();
        std::vector<std::string> ids(c.comps.size(), "ROW00001");
        EXPECT_EQ(write(c.curout, c.compswitch, c.instance, "INST0001", c.comps, ids), c.ier);
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(host::gmacer().text(host::gm::kTexts + 80 * i, c.texts[i].size()), c.texts[i]);
        int written = 0;
        qdb::Dbca ca{};
        oclos(kStreamListStreamWrite.data(), &written, &ca, 19);
    }
    // A bad code creates no stream.
    dmtkof();
    const int curout = 0;
    EXPECT_EQ(write(curout, 1, "PART_LIST", "INST0001", {}, {}), 16450);
    EXPECT_EQ(area(), "no label 16490");
}

TEST_P(ListStreamWrite, HostFailuresLeaveTheStreamAsItWas) {
    EXPECT_EQ(write(2, 1, "PART_LIST", "INST0001", {}, {}), 16490) << "appending to a stream never made";
    ASSERT_EQ(write(1, 1, "PART_LIST", "INST0001", {"VELKA_MODEL"}, {"ROW00001"}), 0);
    const std::string before = area();
    // The growth before appending cannot be had: the stream keeps what it held.
    host::journal::fail("ALTES", 36);
    EXPECT_EQ(write(2, 1, "PART_LIST", "INST0002", {}, {}), 16480);
    host::journal::reset();
    EXPECT_EQ(area(), before);
    ASSERT_EQ(write(2, 1, "PART_LIST", "INST0002", {}, {}), 0);
    EXPECT_EQ(descs(area()).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Backends, ListStreamWrite,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
