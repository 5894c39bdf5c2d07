// The sizes a load gives a stored model: the growth rule and its declared cap, the stored sizes of
// a model file and the sizes a load of a catalogued model allocates, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/decl/variables.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "pdmodsto/pdmodsto.h"
#include "pdmodsto/tests/stored_model.h"

namespace {

using pdmtest::file_header;
using pdmtest::pad;

const host::Bound<decltype(dmgsvf)> gsvf{"PDMODSTO", "DMGSVF"};
const host::Bound<decltype(dmgsim)> gsim{"PDMODSTO", "DMGSIM"};
int gsiz(const int* i, const int* d, int* ni, int* nd) {
    static auto* f = pdmtest::own_routine<decltype(dmgsiz)>("dmgsiz");
    return f(i, d, ni, nd);
}

void declare(const char* root, const std::string& key, const std::string& value) {
    const int len = int(value.size());
    int e = 0;
    dclvwr(root, key.data(), value.data(), &len, &e, std::strlen(root), key.size());
}
void undeclare(const char* root, const std::string& key) {
    int e = 0;
    while (dclvde(root, key.data(), &e, std::strlen(root), key.size()), e == 0) {
    }
}
// A kilobyte key's value: text in front, the INTEGER in its last four bytes.
std::string kilobytes(int k) {
    std::string v = "KB  ";
    v.resize(8);
    host::store_be32(v.data() + 4, std::uint32_t(k));
    return v;
}

class Caps : public ::testing::Test {
protected:
    void TearDown() override {
        undeclare("VLKQLMA", "VLKQLMA.EXPORTVLKMFG");
        undeclare("VELKA", "VELKA.MODEL_KBYTES.MAX_ACTIVE_INDEX");
        undeclare("VELKA", "VELKA.MODEL_KBYTES.MAX_ACTIVE_DATA");
    }
};

std::pair<int, int> grown(int index, int data) {
    int ni = -1, nd = -1;
    EXPECT_EQ(gsiz(&index, &data, &ni, &nd), 0);
    return {ni, nd};
}

TEST_F(Caps, GrowthInSinglePrecision) {
    struct Case {
        int index, data, ni, nd;
    };
    for (const Case& c : {Case{1000, 1000, 1100, 7130}, Case{10, 0, 11, 6030}, Case{1, 1, 1, 6031},
                          Case{0, 0, 0, 6030}, Case{3, 7, 3, 6037},
                          // 16777217 is not a single-precision number: it becomes 16777216 first.
                          Case{16777217, 16777217, 18454938, 18460968},
                          Case{2000000000, 0, 2147483647, 6030}}) {
        SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.data));
        EXPECT_EQ(grown(c.index, c.data), std::make_pair(c.ni, c.nd));
    }
    // The outputs may be the inputs.
    int i = 1000, d = 1000;
    gsiz(&i, &d, &i, &d);
    EXPECT_EQ(std::make_pair(i, d), std::make_pair(1100, 7130));
}

TEST_F(Caps, TheDeclaredCapHoldsOnlyUnderItsSwitch) {
    const std::string idx = "VELKA.MODEL_KBYTES.MAX_ACTIVE_INDEX", dat = "VELKA.MODEL_KBYTES.MAX_ACTIVE_DATA";
    declare("VELKA", idx, kilobytes(64));
    declare("VELKA", dat, kilobytes(1));
    // Without the switch, or with another text, no cap.
    EXPECT_EQ(grown(10000, 10000), std::make_pair(11000, 17030));
    declare("VLKQLMA", "VLKQLMA.EXPORTVLKMFG", "EXPORTVLKMFX");
    EXPECT_EQ(grown(10000, 10000), std::make_pair(11000, 17030));
    declare("VLKQLMA", "VLKQLMA.EXPORTVLKMFG", "EXPORTVLKMFG");
    // 64 KB are 8192 words; a grown size below 1 is raised to the cap, one within it kept.
    EXPECT_EQ(grown(10000, 10000), std::make_pair(8192, 128));
    EXPECT_EQ(grown(0, 0), std::make_pair(8192, 128));
    EXPECT_EQ(grown(100, 0), std::make_pair(110, 128));
    // A key of fewer than four bytes, or none, leaves its size to the rule.
    declare("VELKA", dat, "KB");
    EXPECT_EQ(grown(10000, 10000), std::make_pair(8192, 17030));
    undeclare("VELKA", idx);
    EXPECT_EQ(grown(10000, 10000), std::make_pair(11000, 17030));
}

class StoredSizes : public pdmtest::StoredModels {
protected:
    struct Result {
        int result = -1, ier = -1, index = -1, data = -1;
        bool operator==(const Result&) const = default;
    };
    Result svf(const std::string& coid, const std::string& datacomp) {
        Result r;
        r.result = gsvf(nullptr, coid.data(), "COMPID00", datacomp.data(), qualified_.data(), &r.index, &r.data,
                        pair_, &r.ier, 8, 8, 8, 27);
        return r;
    }
    Result sim(const std::string& coid, const std::string& compid, int index, int data,
               const std::string& table = "VELKA_MODEL") {
        Result r{-1, -1, index, data};
        r.result = gsim(nullptr, coid.data(), compid.data(), env8_.data(), pad(table, 18).data(), &r.index, &r.data,
                        pair_, &r.ier, 8, 8, 8, 18);
        return r;
    }
};

TEST_P(StoredSizes, StoredSizesComeFromTheFileHeader) {
    struct Case {
        const char* what;
        std::vector<std::string> records;
        Result want;
    };
    std::string negative = file_header("", "", "");
    host::store_be32(negative.data() + 4, std::uint32_t(-8));
    const std::vector<Case> cases = {
        {"whole words", {file_header(std::string(24, 'g'), std::string(80, 'i'), std::string(160, 'd'))},
         {0, 0, 10, 20}},
        {"bytes beyond the last word", {file_header("", std::string(15, 'i'), std::string(17, 'd'))}, {0, 0, 1, 2}},
        {"a short header", {std::string(8, '\0')}, {1, 16160, -1, -1}},
        {"a longer first record", {file_header("", "", "") + "x"}, {1, 16160, -1, -1}},
        {"an empty long field", {}, {1, 16160, -1, -1}},
        {"a negative length", {negative}, {1, 16160, -1, -1}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string coid = "OBJECT0" + std::to_string(++k), data = "LFDATA0" + std::to_string(k);
        long_field(coid, data, c.records);
        EXPECT_EQ(svf(coid, data), c.want);
        // Nothing stays open: the next read of the same file finds it again.
        if (c.want.result == 0) {
            EXPECT_EQ(svf(coid, data), c.want);
        }
    }
    // No access row.
    const Result none = svf("NOOBJECT", "NOLFDATA");
    EXPECT_EQ(none.result, 1);
    EXPECT_EQ(none.ier, 16554);
}

TEST_P(StoredSizes, ALoadAllocatesTheGrownStoredSizes) {
    stored("OBJECT01", "MODEL001", "LFDATA01", std::string(24, 'g'), std::string(8000, 'i'), std::string(8000, 'd'));
    EXPECT_EQ(sim("OBJECT01", "MODEL001", 5, 5), (Result{0, 0, 1100, 7130}));
    // A model in a local file: the proposed sizes grown, no long field read.
    catalogue("OBJECT02", "MODEL002", "LOC_VELKA_FILE", "NOLFDATA");
    EXPECT_EQ(sim("OBJECT02", "MODEL002", 10, 0), (Result{0, 0, 11, 6030}));
    // A component table that is no name is refused before anything is read.
    catalogue("OBJECT03", "MODEL003", "NO;NAME", "LFDATA03");
    const Result bad = sim("OBJECT03", "MODEL003", 1, 1);
    EXPECT_EQ(bad.result, 1);
    EXPECT_EQ(bad.ier, 16410);
    // The catalogue row missing: the row read's error.
    const Result missing = sim("OBJECT09", "MODEL009", 1, 1);
    EXPECT_EQ(missing.result, 1);
    EXPECT_NE(missing.ier, 0);
    // The table name is checked.
    EXPECT_EQ(sim("OBJECT01", "MODEL001", 1, 1, "VELKA MODEL").ier, 16410);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredSizes, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
