// Property values of rows: written as the row's long field on a real database (SQLite, and
// PostgreSQL beside the private server of scripts/pg) and read back byte for byte, in the three
// text modes, described, deleted, counted, listed and checked against the row's attribute
// instance; refused names and host routines failing on demand.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/lists/storage.h"
#include "host/dmdict/dmdict.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/propmem/propmem.h"
#include "host/propmem/zones.h"
#include "host/dmhost/dmhost.h"
#include "pdhostif/tests/property_test_support.h"
#include "pdhostif/tests/session_test_support.h"
#include "pdsqlcor/tests/global_pool.h"
#include "pdsqlcor/tests/lf_site_table.h"

namespace {

using namespace pdhostif_test;

using Wvv = int(const char*, const int*, const char*, const char*, const int*, const int*, const int*, const int*,
                int*, std::size_t, std::size_t, std::size_t);
using Rvv = int(const char*, int*, const int*, char*, char*, int*, int*, int*, int*, std::size_t, std::size_t,
                std::size_t);
using Pvv = int(const char*, char*, char*, int*, int*, int*, std::size_t, std::size_t, std::size_t);
using Dvv = int(const char*, int*, int*, std::size_t);
using Nvr = int(const char*, const char*, char*, int*, int*, int*, std::size_t, std::size_t, std::size_t);
using Dvr = int(const char*, const char*, const int*, const int*, int*, std::size_t, std::size_t);
using Cvv = int(const char*, const int*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t);
const host::Bound<Wvv> gpiwvv{"PDHOSTIF", "GPIWVV"};
const host::Bound<Rvv> gpirvv{"PDHOSTIF", "GPIRVV"};
const host::Bound<Pvv> gpipvv{"PDHOSTIF", "GPIPVV"};
const host::Bound<Dvv> gpidvv{"PDHOSTIF", "GPIDVV"};
const host::Bound<Nvr> gpinvr{"PDHOSTIF", "GPINVR"};
const host::Bound<Dvr> gpidvr{"PDHOSTIF", "GPIDVR"};
const host::Bound<Cvv> gpicvv{"PDHOSTIF", "GPICVV"};

// A value list as the writer takes it and the reader gives it.
struct ValuesPropertyValues {
    std::string names, texts;  // 18 and 255 (or 512 when read) per value
    std::vector<int> lengths, types, indicators, ranges;
    explicit ValuesPropertyValues(int n, std::size_t text_width = 255)
        : names(std::size_t(n) * 18, '?'),
          texts(std::size_t(n) * text_width, '?'),
          lengths(std::size_t(n), -9),
          types(std::size_t(n), -9),
          indicators(std::size_t(n), -9),
          ranges(std::size_t(n), 0) {}
};

ValuesPropertyValues sample(int n) {
    ValuesPropertyValues v(n);
    for (int i = 0; i < n; ++i) {
        const std::string t = i == 0 ? std::string("O'K \x01\xff", 6) : "VALUE-" + std::to_string(i);
        v.names.replace(std::size_t(i) * 18, 18, fixed("ATTR" + std::to_string(i), 18));
        v.texts.replace(std::size_t(i) * 255, 255, fixed(t, 255));
        v.lengths[std::size_t(i)] = int(t.size());
        v.types[std::size_t(i)] = 16;  // text of 6
        v.indicators[std::size_t(i)] = i % 3 == 2 ? -1 : 0;
    }
    return v;
}

const host::Bound<int(const char*, void*, std::size_t)> values_exec{"PDSQLCOR", "DMEXEC"};
using PlfValues = int(const char*, int*, int*, std::size_t);
using RlfValues = int(const char*, const int*, void*, int*, std::size_t);
const host::Bound<PlfValues> field_words{"PDSQLCOR", "DMVPLF"};
const host::Bound<RlfValues> field_read{"PDSQLCOR", "DMVRLF"};

// The values of rows of the environment's part list, over a property memory where the
// environment has properties.
class PropertyValues : public PropertiesOn<HostSession> {
protected:
    void SetUp() override {
        host::dm::reset();
        host::dmdict::reset();
        interactive(true);
        qdbtest::ConnectedSession::open_session(
            "PV", "pv", "CREATE TABLE &ENV.CONAME ($COID CHAR(8) NOT NULL, S_CONAME CHAR(27));\n", "[VLKQLMA]\n");
        if (IsSkipped() || HasFatalFailure()) return;
        std::memcpy(pair_, "DBCA", 4);
        std::memcpy(pair_ + 720, "DBCA", 4);
        host::dmdict::set_environment("VELKA", env_);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".CONAME ($COID, S_CONAME) VALUES ('PRJ00001', '" + env_ + ".')"), 0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        pdtest::name_site_table();
        // The site keeps long fields as files of the store.
        pool_.set("$REPOSITORY", "DBLFAIX.BIN PATH VALUES");
        PropertiesOn::SetUp();
        host::propmem::state().projects["PROJ_A"].environment_types[env_] = 1;
        current("PROJ_A");
        ASSERT_EQ(load_instance("BEARING_LOADS", "LNK1"), 0);
    }
    void TearDown() override {
        PropertiesOn::TearDown();
        pool_.clear();
        for (const char* table : {"PART_LIST", "$EXT_LF"})
            for (const char* m : {"S", "U", "I", "D"}) pdtest::GlobalPool::forget(std::string("$VIEW") + m + "_" + table);
        qdbtest::ConnectedSession::close_session();
        interactive(false);
        host::dmdict::reset();
        host::dm::reset();
    }
    int exec(const std::string& s) { return values_exec(s.data(), pair_, s.size()); }
    // The identifier of a part row of the environment, stored on first use.
    std::string row(const std::string& coid) {
        const std::string c = fixed(coid, 8);
        if (rows_.insert(c).second) {
            EXPECT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID) VALUES ('" + c + "', 'COMPID01')"), 0);
        }
        return fixed(c + "COMPID01" + fixed(env_, 8) + "PART_LIST", 42);
    }
    std::set<std::string> rows_;
    pdtest::GlobalPool pool_;
    // The long field the row's values are stored in, as words; empty when it has none.
    static std::string stored_words(const std::string& r) {
        int words = 0, ier = 0;
        if (field_words(r.data(), &words, &ier, 42) || words <= 0) {
            guerjo();
            return "";
        }
        std::string out(std::size_t(words) * 8, '\0');
        const host::A32 buffer = host::arena_alloc(out.size());
        EXPECT_EQ(field_read(r.data(), &words, host::ptr(buffer), &ier, 42), 0) << ier;
        std::memcpy(out.data(), host::ptr(buffer), out.size());
        host::arena_free(buffer);
        return out;
    }
    char pair_[1440] = {};
    static int write(const std::string& r, ValuesPropertyValues& v) {
        const int n = int(v.lengths.size());
        int ier = -1;
        gpiwvv(r.data(), &n, v.names.data(), v.texts.data(), v.lengths.data(), v.types.data(), v.indicators.data(),
               v.ranges.data(), &ier, 42, 18, 255);
        return ier;
    }
    static int read(const std::string& r, int* mode, ValuesPropertyValues& out) {
        const int n = int(out.lengths.size());
        int ier = -1;
        gpirvv(r.data(), mode, &n, out.names.data(), out.texts.data(), out.lengths.data(), out.types.data(),
               out.indicators.data(), &ier, 42, 18, 512);
        return ier;
    }
};

// The stored texts come back unchanged in any mode but 1 and 2; a positive mode other than those
// is left 0 in the caller's variable. Past 100 values the work tables are the host's, and freed.
TEST_P(PropertyValues, WrittenAndReadBackAsStored) {
    struct Case {
        int n, mode, mode_after, tables;
    };
    // A field of more than 500 words is read into a table of its own.
    for (const Case k : {Case{3, 0, 0, 0}, Case{3, 5, 0, 0}, Case{3, -4, -4, 0}, Case{100, 0, 0, 1},
                         Case{101, 0, 0, 4}}) {
        SCOPED_TRACE(testing::Message() << "n " << k.n << " mode " << k.mode);
        const std::string r = row("OBJ" + std::to_string(k.n) + std::string(5, '0'));
        ValuesPropertyValues v = sample(k.n);
        ASSERT_EQ(write(r, v), 0) << text_param();
        host::journal::record(true);
        const std::size_t tables = host::live_tables();
        ValuesPropertyValues back(k.n, 512);
        int mode = k.mode;
        ASSERT_EQ(read(r, &mode, back), 0);
        EXPECT_EQ(mode, k.mode_after);
        EXPECT_EQ(host::journal::count("ALTES"), k.tables);
        EXPECT_EQ(host::live_tables(), tables);  // and freed
        EXPECT_EQ(host::journal::count("DMZDEL"), 1);  // the zone read is released
        host::journal::reset();
        EXPECT_EQ(back.names, v.names);
        for (int i = 0; i < k.n; ++i)
            ASSERT_EQ(back.texts.substr(std::size_t(i) * 512, 512),
                      v.texts.substr(std::size_t(i) * 255, 255) + std::string(257, ' '))
                << "value " << i;
        EXPECT_EQ(back.lengths, v.lengths);
        EXPECT_EQ(back.types, v.types);
        EXPECT_EQ(back.indicators, v.indicators);
    }
}

// A room too large for the host to count its work tables in is refused, not wrapped to a small
// table the values would overrun.
TEST_P(PropertyValues, WorkTablesPastTheHostsCountRefused) {
    const std::string r = row("OBJBIG01");
    ValuesPropertyValues v = sample(1);
    ASSERT_EQ(write(r, v), 0);
    ValuesPropertyValues back(1, 512);
    const int n = 16843010;  // 255 * n wraps to 254 in 32 bits
    int mode = 0, ier = -1;
    gpirvv(r.data(), &mode, &n, back.names.data(), back.texts.data(), back.lengths.data(), back.types.data(),
           back.indicators.data(), &ier, 42, 18, 512);
    EXPECT_EQ(ier, 16609);
}

// A second write replaces the values; the reader sees the new ones.
TEST_P(PropertyValues, ReadAfterRewriteSeesTheNewValues) {
    const std::string r = row("OBJREW01");
    ValuesPropertyValues a = sample(2), b = sample(1);
    b.texts.replace(0, 255, fixed("NEW", 255));
    ASSERT_EQ(write(r, a), 0);
    ASSERT_EQ(write(r, b), 0);
    ValuesPropertyValues back(2, 512);
    int mode = 0;
    ASSERT_EQ(read(r, &mode, back), 0);
    EXPECT_EQ(back.texts.substr(0, 4), "NEW ");
    EXPECT_EQ(back.names.substr(18), std::string(18, '?'));  // only one value given back
}

TEST_P(PropertyValues, LiteralModeFormatsTheValues) {
    const std::string r = row("OBJLIT01");
    ValuesPropertyValues v = sample(1);
    v.texts.replace(0, 255, fixed("O'K", 255));
    v.lengths[0] = 3;
    v.types[0] = 13;  // text of 3
    ASSERT_EQ(write(r, v), 0);
    ValuesPropertyValues back(1, 512);
    int mode = 2;
    ASSERT_EQ(read(r, &mode, back), 0);
    EXPECT_EQ(trimmed(back.texts), "'O''K'");
    EXPECT_EQ(back.lengths[0], 6);
}

TEST_P(PropertyValues, DescribedAndDeleted) {
    const std::string r = row("OBJDES01");
    ValuesPropertyValues v = sample(3);  // the third is null
    ASSERT_EQ(write(r, v), 0);
    char attribute[70], link[8];
    int count = -1, second = -1, ier = -1;
    ASSERT_EQ(gpipvv(r.data(), attribute, link, &count, &second, &ier, 42, 70, 8), 0);
    EXPECT_EQ(trimmed(std::string(attribute, 70)), "BEARING_LOADS");
    EXPECT_EQ(std::string(link, 8), "LNK1    ");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(second, 2);
    int found = -1;
    ASSERT_EQ(gpidvv(r.data(), &found, &ier, 42), 0);
    EXPECT_EQ(found, 1);
    ASSERT_EQ(gpidvv(r.data(), &found, &ier, 42), 0);
    EXPECT_EQ(found, 0);
    // Gone: the readers name the row.
    ValuesPropertyValues back(3, 512);
    int mode = 0;
    EXPECT_EQ(read(r, &mode, back), 16607);
    EXPECT_EQ(text_param().substr(0, 42), r);
    EXPECT_EQ(gpipvv(r.data(), attribute, link, &count, &second, &ier, 42, 70, 8), 1);
    EXPECT_EQ(ier, 16607);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(std::string(attribute, 70), std::string(70, ' '));
}

// Failures on the way: the error of the routine that failed, the zone released, the values stored
// before still there.
TEST_P(PropertyValues, FailuresLoseNothingStoredBefore) {
    const std::string r = row("OBJFAI01");
    ValuesPropertyValues v = sample(2);
    ASSERT_EQ(write(r, v), 0);
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const std::string before = stored_words(r);
    ASSERT_FALSE(before.empty());
    struct Case {
        const char* routine;
        bool on_write;
        int code, ier, zones_released;
    };
    // A long field's record that does not reach the disk fails with the layer's code; the zone of
    // the field read that cannot be made with the host's.
    for (const Case k : {Case{"PMICFZ", true, 16609, 16609, 0}, Case{"DBLEWR", true, 1, 410, 1},
                         Case{"DMZCOP", false, 16410, 16410, 0}, Case{"PMILFZ", false, 16622, 16622, 1},
                         Case{"ALTES", false, 16609, 16609, 1}}) {
        SCOPED_TRACE(k.routine);
        ValuesPropertyValues w = sample(k.on_write ? 3 : 101);
        host::journal::record(true);
        host::journal::fail(k.routine, k.code);
        int ier = 0;
        if (k.on_write) {
            ier = write(r, w);
        } else {
            ValuesPropertyValues back(101, 512);
            int mode = 0;
            ier = read(r, &mode, back);
        }
        const int deletes = host::journal::count("DMZDEL");
        host::journal::reset();
        EXPECT_EQ(ier, k.ier);
        EXPECT_EQ(deletes, k.zones_released);  // every zone made was released
        guerjo();
        // What failed before the field was rewritten left it as it was; a rewrite cut short is
        // the transaction's, and the caller's rollback gives the field back.
        if (std::string(k.routine) != "DBLEWR") {
            EXPECT_EQ(stored_words(r), before) << "before the rollback";
        }
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        EXPECT_EQ(stored_words(r), before);
    }
}

TEST_P(PropertyValues, NoCurrentProject) {
    host::propmem::state().project.clear();
    const std::string r = row("OBJNOP01");
    ValuesPropertyValues v = sample(1);
    EXPECT_EQ(write(r, v), 16602);
    int mode = 0, found = -1, ier = 0;
    EXPECT_EQ(read(r, &mode, v), 16602);
    EXPECT_EQ(gpidvv(r.data(), &found, &ier, 42), 1);
    EXPECT_EQ(ier, 16602);
    EXPECT_EQ(stored_words(r), "");
}

}  // namespace

namespace {

// The current values set of a row: counted, all or some deleted; a row with none refuses.
TEST_P(PropertyValues, CountedAndDeleted) {
    namespace pm = host::propmem;
    const std::string r = fixed("OBJROW01COMPID01ENVIRON1PARTS", 42), link = fixed("LNK1", 8);
    pm::state().projects["PROJ_A"].objects[r] = {"BEARING_LOADS", "LNK1", 2, 0};
    pm::state().projects["PROJ_A"].values[r] = {{"A", "1", 1, 4, 0, 0}, {"B", "2", 1, 4, 0, 0}, {"C", "3", 1, 4, 0, 0}};
    char attribute[70];
    int count = -1, values = -1, ier = -1;
    ASSERT_EQ(gpinvr(r.data(), link.data(), attribute, &count, &values, &ier, 42, 8, 70), 0);
    EXPECT_EQ(trimmed(std::string(attribute, 70)), "BEARING_LOADS");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(values, 3);
    const int two[] = {2}, n1 = 1;
    ASSERT_EQ(gpidvr(r.data(), link.data(), &n1, two, &ier, 42, 8), 0);
    const auto& left = pm::state().projects["PROJ_A"].values[r];
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].name + left[1].name, "AC");
    const int all = -1;
    ASSERT_EQ(gpidvr(r.data(), link.data(), &all, nullptr, &ier, 42, 8), 0);
    EXPECT_TRUE(pm::state().projects["PROJ_A"].values[r].empty());
    EXPECT_EQ(gpidvr(r.data(), link.data(), &all, nullptr, &ier, 42, 8), 1);
    EXPECT_EQ(ier, 16625);
    // A refused link name or table part of the row: crkgeo's error, nothing counted.
    const std::string bad = fixed("LNK 1", 8), bad_row = fixed("OBJROW01COMPID01", 16) + fixed("ENV'A", 26);
    EXPECT_EQ(gpinvr(r.data(), bad.data(), attribute, &count, &values, &ier, 42, 8, 70), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(gpinvr(bad_row.data(), link.data(), attribute, &count, &values, &ier, 42, 8, 70), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(values, 0);
}

// Values checked against the attribute instance of the row (FORCE and SPEED under LNK1).
TEST_P(PropertyValues, CheckedAgainstTheAttributeInstance) {
    open_session();
    const std::string r = fixed("ROW-1", 42);
    struct Case {
        const char* what;
        std::vector<std::string> names, texts;
        int ier;
    };
    const std::vector<Case> cases = {
        {"both attributes", {"FORCE", "SPEED"}, {"12", "300"}, 0},
        {"one name not an attribute", {"FORCE", "WEIGHT"}, {"12", "3"}, 16616},
        {"the same name twice", {"SPEED", "SPEED"}, {"1", "2"}, 0},
        {"more values than attributes", {"FORCE", "SPEED", "FORCE"}, {"1", "2", "3"}, 16623},
        {"none", {}, {}, 16621},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string names, texts;
        for (std::size_t i = 0; i < k.names.size(); ++i) names += fixed(k.names[i], 18), texts += fixed(k.texts[i], 512);
        const int n = int(k.names.size());
        int ier = -1;
        host::journal::record(true);
        gpicvv(r.data(), &n, names.data(), texts.data(), &ier, 42, 18, 512);
        EXPECT_EQ(ier, k.ier);
        if (n == 0) {
            EXPECT_EQ(host::journal::count("PMIQPP"), 0);
        }
        host::journal::reset();
    }
    // A row without attribute instance names its environment.
    const std::string other = fixed("OBJNONE1COMPID01ENVB    PARTS", 42);
    const int one = 1;
    int ier = -1;
    const std::string name = fixed("FORCE", 18), text = fixed("1", 512);
    EXPECT_EQ(gpicvv(other.data(), &one, name.data(), text.data(), &ier, 42, 18, 512), 1);
    EXPECT_EQ(ier, 16639);
    EXPECT_EQ(text_param().substr(0, 8), "ENVB    ");
    close_session();
}

}  // namespace

namespace {

// Values listed by name from the current set, stored texts unchanged; under trace each value is
// reported with its number, text and range.
TEST_P(PropertyValues, ListedByNameAndTraced) {
    namespace pm = host::propmem;
    using Lvr = int(int*, const int*, const char*, const char*, const char*, char*, int*, int*, std::size_t,
                    std::size_t, std::size_t, std::size_t);
    const host::Bound<Lvr> gpilvr{"PDHOSTIF", "GPILVR"};
    const std::string r = fixed("OBJROW01COMPID01ENVIRON1PARTS", 42), link = fixed("LNK1", 8);
    pm::state().projects["PROJ_A"].objects[r] = {"BEARING_LOADS", "LNK1", 2, 0};
    pm::state().projects["PROJ_A"].values[r] = {{"A", "O'K %", 5, 16, 0, 7}, {"B", "2", 1, 4, 0, 9}};
    char attribute[70];
    int count = -1, values = -1, ier = -1;
    ASSERT_EQ(gpinvr(r.data(), link.data(), attribute, &count, &values, &ier, 42, 8, 70), 0);
    const std::string names = fixed("B", 18) + fixed("A", 18);
    std::string texts(2 * 512, '?');
    int ranges[2] = {-1, -1}, mode = 5;
    const int n = 2;
    std::vector<std::string> lines;
    host::dmtrace::set_level(3);
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    const int rc = gpilvr(&mode, &n, names.data(), r.data(), link.data(), texts.data(), ranges, &ier, 18, 42, 8, 512);
    host::dmtrace::set_sink(old);
    host::dmtrace::set_level(0);
    ASSERT_EQ(rc, 0) << ier;
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(texts, fixed("2", 512) + fixed("O'K %", 512));
    EXPECT_EQ(ranges[0], 9);
    EXPECT_EQ(ranges[1], 7);
    const std::vector<std::string> want = {"DMT    <== GPILVR OUT I  ==2/2", "DMT    <==            VAL==O'K %==",
                                           "DMT    <==            RAN==7=="};
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end() - 1), want);
}

}  // namespace

namespace {

using Rvd = int(const int*, const int*, const int*, char*, char*, int*, int*, int*, int*, std::size_t, std::size_t);
using Pvd = int(const int*, char*, char*, int*, int*, int*, std::size_t, std::size_t);
const host::Bound<Rvd> gpirvd{"PDHOSTIF", "GPIRVD"};
const host::Bound<Pvd> gpipvd{"PDHOSTIF", "GPIPVD"};

namespace hm = host::model;

// Elements of the current model, of the given types, each but the last with a property block of
// the values as the value writer packs them into a zone.
class ElementPropertyValues : public Properties {
protected:
    void SetUp() override {
        Properties::SetUp();
        current("PROJ_A");
        ASSERT_EQ(load_instance("BEARING_LOADS", "LNK1"), 0);
        auto m = hm::make_model(10000, 1, true);
        const hm::Word w{};
        ValuesPropertyValues v = sample(3);
        const int n = 3;
        int zone = 0, ier = -1;
        ASSERT_EQ(pmicfz(&n, v.names.data(), v.texts.data(), v.lengths.data(), v.types.data(), v.indicators.data(),
                         v.ranges.data(), &zone, &ier, 18, 255),
                  0);
        char name[8];
        int kind = 0, words = 0, w3 = 0;
        ASSERT_EQ(dmzque(&zone, name, &kind, &words, &w3, &w3, &w3, &ier, 8), 0);
        const auto* z = host::ptr_as<hm::Word>(host::A32(zone));
        for (const int type : {94, 78, 79, 1000, 80, 94}) {
            int e = 0;
            ASSERT_EQ(hm::add_element(*m, type, 2, std::span(&w, 1), &e), 0);
            elems.push_back(e);
        }
        for (std::size_t i = 0; i + 1 < elems.size(); ++i)
            hm::set_property_block(*m, elems[i], std::span(z, std::size_t(words)));
        dmzdel(&zone, &ier);
        stored = v;
        hm::put(1, std::move(m));
        ASSERT_TRUE(hm::make_current(1));
    }
    void TearDown() override {
        hm::clear_all();
        Properties::TearDown();
    }
    int read_element(int elem, int mode, ValuesPropertyValues& out) {
        const int n = int(out.lengths.size());
        int ier = -1;
        gpirvd(&elem, &mode, &n, out.names.data(), out.texts.data(), out.lengths.data(), out.types.data(),
               out.indicators.data(), &ier, 18, 512);
        return ier;
    }
    std::vector<int> elems;  // of types 94, 78, 79, 1000, 80 (with a block), 94 (without)
    ValuesPropertyValues stored{0};
};

// Each carrying type read back as stored (a mode above 2 as mode 0) and described; the zones made
// to read the blocks are gone afterwards.
TEST_F(ElementPropertyValues, ReadAndDescribedForEachCarryingType) {
    for (std::size_t i = 0; i < 4; ++i) {
        for (const int mode : {0, 5}) {
            SCOPED_TRACE(testing::Message() << "element " << elems[i] << " mode " << mode);
            host::journal::record(true);
            ValuesPropertyValues back(3, 512);
            ASSERT_EQ(read_element(elems[i], mode, back), 0);
            EXPECT_EQ(host::journal::count("DMZCOP"), host::journal::count("DMZDEL"));
            host::journal::reset();
            EXPECT_EQ(back.names, stored.names);
            for (std::size_t k = 0; k < 3; ++k)
                EXPECT_EQ(back.texts.substr(k * 512, 512), stored.texts.substr(k * 255, 255) + std::string(257, ' '));
            EXPECT_EQ(back.lengths, stored.lengths);
            EXPECT_EQ(back.indicators, stored.indicators);
        }
        char attribute[70], link[8];
        int count = -1, present = -1, ier = -1;
        ASSERT_EQ(gpipvd(&elems[i], attribute, link, &count, &present, &ier, 70, 8), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(present, 2);  // the third value is null
    }
}

// The mode is the caller's to keep, unlike the row read; mode 2 formats literals.
TEST_F(ElementPropertyValues, ModeLeftAsGiven) {
    const int mode = 7, n = 3;
    ValuesPropertyValues back(3, 512);
    int ier = -1;
    gpirvd(&elems[0], &mode, &n, back.names.data(), back.texts.data(), back.lengths.data(), back.types.data(),
           back.indicators.data(), &ier, 18, 512);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(mode, 7);
    ValuesPropertyValues literal(3, 512);
    ASSERT_EQ(read_element(elems[1], 2, literal), 0);
    EXPECT_EQ(literal.texts.substr(0, 4), "'O''");  // the quote doubled inside the literal
}

TEST_F(ElementPropertyValues, Refusals) {
    struct Case {
        const char* what;
        std::size_t elem;
        bool describe;
        int ier;
        std::vector<int> ints;
    };
    const std::vector<Case> cases = {
        {"type 80 carries no values", 4, true, 27, {0, 80, 2}},
        {"no block, described", 5, true, 1726, {158}},
        {"no block, read", 5, false, 1726, {158}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int ier = -1;
        if (k.describe) {
            char attribute[70], link[8];
            int count = -1, present = -1;
            EXPECT_EQ(gpipvd(&elems[k.elem], attribute, link, &count, &present, &ier, 70, 8), 1);
            EXPECT_EQ(count, 0);
        } else {
            ValuesPropertyValues back(3, 512);
            EXPECT_EQ(read_element(elems[k.elem], 0, back), 1726);
            ier = 1726;
        }
        EXPECT_EQ(ier, k.ier);
        std::vector<int> ints = k.ints;
        if (k.ier == 27) ints[0] = elems[k.elem];
        for (std::size_t j = 0; j < ints.size(); ++j)
            EXPECT_EQ(host::gmacer().int_at(host::gm::kInts + 4 * j), ints[j]) << j;
    }
}

// The description asks each host service once, in the order the element is turned into its
// block: a second conversion would be a call that fault injection reaches out of turn.
TEST_F(ElementPropertyValues, DescriptionCallsEachServiceOnceInTurn) {
    char attribute[70], link[8];
    int count = -1, present = -1, ier = -1;
    host::journal::record(true);
    ASSERT_EQ(gpipvd(&elems[0], attribute, link, &count, &present, &ier, 70, 8), 0);
    std::vector<std::string> asked;
    for (const auto& c : host::journal::calls())
        if (c.routine == "PMMQEV" || c.routine == "GIUCNV" || c.routine == "GIUUTY" || c.routine == "ADRES1" ||
            c.routine == "PMINFZ")
            asked.push_back(c.routine);
    host::journal::reset();
    EXPECT_EQ(asked, (std::vector<std::string>{"PMMQEV", "GIUCNV", "GIUUTY", "ADRES1", "PMINFZ"}));
}

// With no project loaded the description takes the dictionary's current project; with none
// there either, 16602.
TEST_F(ElementPropertyValues, DescriptionLoadsTheDictionarysProject) {
    char attribute[70], link[8];
    int count = -1, present = -1, ier = -1;
    host::propmem::state().project.clear();
    host::dmdict::set_project("");
    EXPECT_EQ(gpipvd(&elems[0], attribute, link, &count, &present, &ier, 70, 8), 1);
    EXPECT_EQ(ier, 16602);
    host::dmdict::set_project("PROJ_A");
    EXPECT_EQ(gpipvd(&elems[0], attribute, link, &count, &present, &ier, 70, 8), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(host::propmem::state().project, "PROJ_A");
    host::dmdict::set_project("");
}

// Each host call failing on demand fails the routines with its code and leaves no zone behind.
TEST_F(ElementPropertyValues, InjectedHostFailures) {
    for (const char* routine : {"PMMQEV", "GIUCNV", "GIUUTY", "ADRES1", "DMZCOP", "PMILFZ", "PMINFZ"}) {
        SCOPED_TRACE(routine);
        for (const bool describe : {false, true}) {
            host::journal::record(true);
            host::journal::fail(routine, 4242);
            int ier = -1;
            if (describe) {
                char attribute[70], link[8];
                int count = -1, present = -1;
                gpipvd(&elems[0], attribute, link, &count, &present, &ier, 70, 8);
            } else {
                ValuesPropertyValues back(3, 512);
                ier = read_element(elems[0], 0, back);
            }
            const bool called = host::journal::count(routine) > 0;
            // A failed copy made no zone to release.
            const int made = std::string(routine) == "DMZCOP" ? 0 : host::journal::count("DMZCOP");
            const bool released = host::journal::count("DMZDEL") == made;
            host::journal::reset();
            EXPECT_TRUE(released) << describe;
            if (!called) continue;
            // adres1 has no error of its own: a failing look-up is a missing block.
            EXPECT_EQ(ier, std::string(routine) == "ADRES1" ? 1726 : 4242) << describe;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PropertyValues, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
