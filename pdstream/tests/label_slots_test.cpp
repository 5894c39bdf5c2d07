// Slots of the label table read and written one by one, the toolkit's stop, and the dump of a
// failed front-end call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/written_stream.h"
#include "host/dbdriver/dbca.h"

namespace {

using Lico = int(const int*, char*, int*, char*, std::size_t, std::size_t);
using Ecco = int(const int*, const char*, const int*, const char*, std::size_t, std::size_t);
using pdstest::dmtkof;
using pdstest::fixed;
const host::Bound<int(int*)> dmqmax{"PDSTREAM", "DMQMAX"};
const host::Bound<Lico> dmlico{"PDSTREAM", "DMLICO"};
const host::Bound<Ecco> dmecco{"PDSTREAM", "DMECCO"};
using pdstest::dmlbal;
using pdstest::dmlbre;
const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
const host::Bound<int(const char*, void*, const int*, qdb::Dbca*, std::size_t)> dblabw{"QDBFRONT", "DBLABW"};
using pdstest::dblabr;

class LabelSlots : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        guerjo();
        ASSERT_EQ(dmtkof(), 0);
    }
    void TearDown() override {
        dmtkof();
        guerjo();
        host::journal::reset();
    }
    void make(const std::string& name, int len = 64) {
        const std::string k = fixed("WORK", 57);
        int ier = 0;
        ASSERT_EQ(dmlbal(name.data(), &len, k.data(), &ier, 19, 57), 0) << ier;
    }
    bool registered(const std::string& name) {
        qdb::Dbca ca{};
        host::A32 a = 0;
        int len = 0;
        dblabr(name.data(), &a, &len, &ca, 19);
        return ca.dbcod == 0;
    }
    // Binds a name again that the test took from the front end, so that the stop drops it.
    void rebind(const std::string& name) {
        static unsigned char area[8];
        const int len = 8;
        qdb::Dbca ca{};
        dblabw(name.data(), area, &len, &ca, 19);
        ASSERT_EQ(ca.dbcod, 0);
    }
    struct Slot {
        std::string name, kind;
        int handle = 0;
    };
    Slot slot(int k) {
        char name[19], kind[57];
        Slot s;
        EXPECT_EQ(dmlico(&k, name, &s.handle, kind, 19, 57), 0);
        s.name.assign(name, 19);
        s.kind.assign(kind, 57);
        return s;
    }
};

TEST_F(LabelSlots, SlotsAreCopiedOutAndWrittenWhole) {
    int n = 0;
    EXPECT_EQ(dmqmax(&n), 0);
    EXPECT_EQ(n, 200);
    const std::string name = fixed(":0SLOTXXONE", 19);
    make(name);
    const Slot s = slot(1);
    EXPECT_EQ(s.name, name);
    EXPECT_EQ(s.kind, fixed("WORK", 57));
    EXPECT_NE(s.handle, 0);  // a memory label owns storage

    // A slot written whole is what a copy gives back; a short kind is blank-padded.
    const std::string other = fixed("OTHERNAME", 19);
    const int handle = 0, k = 200;
    EXPECT_EQ(dmecco(&k, other.data(), &handle, "DSTREAM", 19, 7), 0);
    const Slot t = slot(200);
    EXPECT_EQ(t.name, other);
    EXPECT_EQ(t.kind, fixed("DSTREAM", 57));
    EXPECT_EQ(t.handle, 0);
    const std::string blank(19, ' ');
    EXPECT_EQ(dmecco(&k, blank.data(), &handle, t.kind.data(), 19, 57), 0);

    // Numbers outside the table touch nothing.
    char out[19] = {'x'};
    int h = 7;
    for (int bad : {0, 201, -1}) {
        EXPECT_EQ(dmlico(&bad, out, &h, out, 19, 19), 1) << bad;
        EXPECT_EQ(dmecco(&bad, other.data(), &handle, other.data(), 19, 19), 1) << bad;
    }
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(h, 7);
}

TEST_F(LabelSlots, StoppingDropsEveryLabelAndFreesItsStorage) {
    const std::size_t tables = host::host_storage_counts().tables;
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
        char n[20];
        std::snprintf(n, sizeof n, ":0STOP%012dF", i);
        names.emplace_back(n, 19);
        make(names.back());
    }
    EXPECT_EQ(dmtkof(), 0);
    for (const std::string& n : names) EXPECT_FALSE(registered(n)) << n;
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(slot(k).name, std::string(19, ' '));
    EXPECT_EQ(host::host_storage_counts().tables, tables);
    // Nothing left: a second stop does nothing.
    EXPECT_EQ(dmtkof(), 0);
}

TEST_F(LabelSlots, StopEndsAtTheFirstLabelThatCannotBeDropped) {
    const std::string a = fixed(":0STOPXXA", 19), b = fixed(":0STOPXXB", 19), c = fixed(":0STOPXXC", 19);
    make(a);
    make(b);
    make(c);
    qdb::Dbca ca{};
    dblabd(b.data(), &ca, 19);  // the front end no longer knows the second
    ASSERT_EQ(ca.dbcod, 0);
    EXPECT_EQ(dmtkof(), 1);
    EXPECT_NE(host::pending_error(), 0);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), b);
    EXPECT_FALSE(registered(a));
    EXPECT_EQ(slot(2).name, b);
    EXPECT_EQ(slot(3).name, c);
    EXPECT_TRUE(registered(c));
    guerjo();
    rebind(b);
}

TEST_F(LabelSlots, TheLocalSwitchTracesEachComparisonAndEachLabelStopped) {
    const std::string a = fixed(":0TRCXXFIRST", 19), b = fixed(":0TRCXXSECOND", 19);
    make(a);
    make(b);
    std::vector<std::string> lines;
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(1);
    const auto traced = [&](const std::string& want) { return std::count(lines.begin(), lines.end(), want); };
    for (int loc : {0, 1}) {
        lines.clear();
        host::dmtrace::set_switches({0, 0, loc, 0});
        int ier = 0;
        EXPECT_EQ(pdstest::dmlbde(b.data(), &ier, 19), 0) << ier;
        EXPECT_EQ(traced("DMT    COMPARE " + a + " ET " + ":0TRCXXSECOND"), loc);
        EXPECT_EQ(traced("DMT    COMPARE " + b + " ET " + ":0TRCXXSECOND"), loc);
        const auto compares = [](const std::string& l) { return l.find("COMPARE") != l.npos; };
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), compares), 2 * loc);  // the search stops at the label
        make(b);
    }
    lines.clear();
    EXPECT_EQ(dmtkof(), 0);
    EXPECT_EQ(traced("DMT    <LOC: DESTRUCTION LABEL > = '" + a + "'"), 1);
    host::dmtrace::set_switches({});
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(std::move(old));
}

TEST_F(LabelSlots, AFailedFrontEndCallIsDumpedWhenTheSwitchIsOn) {
    const std::string name = fixed(":0DUMPXXLOST", 19);
    make(name);
    qdb::Dbca ca{};
    dblabd(name.data(), &ca, 19);
    std::vector<std::string> lines;
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    int len = 0, addr = 0, ier = 0;
    char kind[57];
    for (int dump : {0, 1}) {
        lines.clear();
        host::dmtrace::set_switches({0, 0, 0, dump});
        EXPECT_EQ(dmlbre(name.data(), &len, kind, &addr, &ier, 19, 57), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(lines.empty(), dump == 0);
        if (dump) {
            EXPECT_EQ(lines.front(), "DMP    DMLBRE  <OUT: DBCA GLOBALE>;");
            EXPECT_EQ(lines.size(), 1u + 720 / 32 + 1);
        }
        guerjo();
    }
    host::dmtrace::set_switches({});
    host::dmtrace::set_sink(std::move(old));
    rebind(name);
}

}  // namespace
