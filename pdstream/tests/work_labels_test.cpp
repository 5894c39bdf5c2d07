// Work labels of the toolkit: their names, and freeing, checking and varying them against the
// labels the toolkit holds.
#include <gtest/gtest.h>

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

using Glb = int(const int*, const int*, const char*, const char*, const int*, char*, int*,
                std::size_t, std::size_t, std::size_t);
const host::Bound<int()> dmtkin{"PDSTREAM", "DMTKIN"};
const host::Bound<Glb> dmuglb{"PDSTREAM", "DMUGLB"};
using pdstest::dmlbal;
using pdstest::dmlbre;
using pdstest::fixed;
const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};

class WorkLabels : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        guerjo();
    }
    void TearDown() override {
        for (const std::string& n : made_) {
            int ier = 0;
            pdstest::dmlbde(n.data(), &ier, 19);
        }
        guerjo();
        host::journal::reset();
    }
    // DMUGLB; gives ier and leaves the name in *label.
    int glb(int f1, int f2, const std::string& p4, const std::string& p12, int mode, std::string* label) {
        const std::string a = fixed(p4, 4), b = fixed(p12, 12);
        char out[19];
        int ier = -1;
        const int r = dmuglb(&f1, &f2, a.data(), b.data(), &mode, out, &ier, 4, 12, 19);
        *label = std::string(out, 19);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    void make(const std::string& name, const std::string& kind = "WORK") {
        const std::string k = fixed(kind, 57);
        const int len = 64;
        int ier = 0;
        ASSERT_EQ(dmlbal(name.data(), &len, k.data(), &ier, 19, 57), 0) << ier;
        made_.push_back(name);
    }
    bool exists(const std::string& name) {
        int len = 0, addr = 0, ier = 0;
        char kind[57];
        dmlbre(name.data(), &len, kind, &addr, &ier, 19, 57);
        guerjo();
        return ier == 0;
    }
    std::vector<std::string> made_;
};

TEST_F(WorkLabels, NameIsMadeOfFlagsAndBlankStrippedParts) {
    struct Case {
        int f1, f2;
        const char *p4, *p12, *name;
    } cases[] = {
        {0, 0, "PA", "PRO_ATT_INS_", ":0PAXXPRO_ATT_INS_F"},
        {1, 1, " T1 ", "  AB ", "F1T1XXABXXXXXXXXXXF"},
        {2, 0, "PT30", "PRO_TYP_LST_", ":0PT30PRO_TYP_LST_F"},
        {0, 3, "", "", ":0XXXXXXXXXXXXXXXXF"},
    };
    for (const Case& c : cases) {
        std::string label;
        EXPECT_EQ(glb(c.f1, c.f2, c.p4, c.p12, 0, &label), 0);
        EXPECT_EQ(label, c.name) << c.p4 << "/" << c.p12;
    }
}

TEST_F(WorkLabels, ModesFreeCheckAndVaryAnExistingLabel) {
    const std::string name = ":0TMP1DMUQCP_LABELF";
    std::string label;
    // Mode 1 on a free name and mode 0 on an absent label succeed.
    EXPECT_EQ(glb(0, 0, "TMP1", "DMUQCP_LABEL", 1, &label), 0);
    EXPECT_EQ(glb(0, 0, "TMP1", "DMUQCP_LABEL", 0, &label), 0);
    EXPECT_EQ(host::pending_error(), 0);

    make(name);
    EXPECT_EQ(glb(0, 0, "TMP1", "DMUQCP_LABEL", 1, &label), pdstream::kLabelTaken);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), name);
    guerjo();
    EXPECT_EQ(glb(0, 0, "TMP1", "DMUQCP_LABEL", 2, &label), 0);
    EXPECT_EQ(label, ":0TMP1DMUQCP_LABEL1");
    EXPECT_TRUE(exists(name));
    // Mode 0 deletes the label left from an earlier use.
    EXPECT_EQ(glb(0, 0, "TMP1", "DMUQCP_LABEL", 0, &label), 0);
    EXPECT_FALSE(exists(name));
    made_.clear();
}

TEST_F(WorkLabels, RefusedModeAndFailingStringServiceGiveTheirErrors) {
    std::string label;
    EXPECT_EQ(glb(0, 0, "AB", "CD", 3, &label), pdstream::kBadMode);
    host::journal::fail("CRKSUP", 7);
    EXPECT_EQ(glb(0, 0, "AB", "CD", 0, &label), pdstream::kBadName);
    EXPECT_EQ(host::pending_error(), pdstream::kBadName);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kInts), 7);
}

TEST_F(WorkLabels, DroppingALabelTwiceFailsTheSecondTime) {
    const std::string name = fixed(":0DROPXXTWICE", 19);
    make(name);
    int ier = 0;
    EXPECT_EQ(pdstest::dmlbde(name.data(), &ier, 19), 0);
    EXPECT_EQ(pdstest::dmlbde(name.data(), &ier, 19), 1);
    EXPECT_EQ(ier, pdstream::kNoLabel);
    made_.clear();
}

TEST_F(WorkLabels, StartingTheToolkitForgetsItsLabels) {
    const std::string name = fixed(":0KEPTXXLABEL", 19);
    make(name);
    ASSERT_TRUE(exists(name));
    EXPECT_EQ(dmtkin(), 0);
    EXPECT_FALSE(exists(name));
    // The front end still holds it: the table no longer does.
    qdb::Dbca ca{};
    dblabd(name.data(), &ca, 19);
    EXPECT_EQ(ca.dbcod, 0);
    made_.clear();
}

TEST_F(WorkLabels, StorageOfALabelByItsNameAndKind) {
    struct Case {
        const char *name, *kind;
        bool own;  // storage of its own, not the base shared by file streams
    } cases[] = {
        {"F0STRMXXFILEXXXXXXF", "DSTREAM", false},
        {"F0STRMXXFILE2XXXXXF", "DSTREAMX", false},
        {":0STRMXXMEMORYXXXXF", "DSTREAM", true},
        {"F0STRMXXOTHERXXXXXF", "DESCRIPTOR", true},
    };
    std::vector<int> addresses;
    for (const Case& c : cases) {
        make(c.name, c.kind);
        int len = 0, addr = 0, ier = 0;
        char kind[57];
        ASSERT_EQ(dmlbre(c.name, &len, kind, &addr, &ier, 19, 57), 0) << c.name;
        EXPECT_EQ(len, 64) << c.name;
        EXPECT_EQ(std::string(kind, 57), fixed(c.kind, 57)) << c.name;
        addresses.push_back(addr);
    }
    EXPECT_EQ(addresses[0], addresses[1]);
    EXPECT_NE(addresses[2], addresses[0]);
    EXPECT_NE(addresses[3], addresses[0]);
    EXPECT_NE(addresses[3], addresses[2]);
}

TEST_F(WorkLabels, ALabelMadeAgainWithAnotherLengthKeepsItsPlace) {
    const std::string name = fixed(":0SIZEXXAGAIN", 19);
    make(name);
    const std::string k = fixed("WORK", 57);
    const int longer = 4096;
    int ier = 0;
    ASSERT_EQ(dmlbal(name.data(), &longer, k.data(), &ier, 19, 57), 0) << ier;
    int len = 0, addr = 0;
    char kind[57];
    ASSERT_EQ(dmlbre(name.data(), &len, kind, &addr, &ier, 19, 57), 0);
    EXPECT_EQ(len, 4096);
    // One label: a single drop frees it.
    EXPECT_EQ(pdstest::dmlbde(name.data(), &ier, 19), 0);
    EXPECT_FALSE(exists(name));
    made_.clear();
}

TEST_F(WorkLabels, ALabelMadeAgainAsAFileStreamGivesItsStorageBackWhenDropped) {
    const std::string name = fixed("F0KINDXXCHANGE", 19);
    const std::size_t before = host::host_storage_counts().tables;
    make(name, "DATA");
    EXPECT_EQ(host::host_storage_counts().tables, before + 1);
    make(name, "DSTREAM");
    int ier = 0;
    ASSERT_EQ(pdstest::dmlbde(name.data(), &ier, 19), 0) << ier;
    EXPECT_EQ(host::host_storage_counts().tables, before);
    made_.clear();
}

TEST_F(WorkLabels, ALabelBeyondTheTablesRoomTakesNothing) {
    for (int i = 0; i < pdstream::kLabelSlots; ++i) {
        char n[20];
        std::snprintf(n, sizeof n, ":0FULL%012dF", i);
        make(std::string(n, 19));
    }
    const std::size_t tables = host::host_storage_counts().tables;
    const std::string name = fixed(":0FULLXXONEMORE", 19), k = fixed("WORK", 57);
    const int len = 64;
    int ier = 0;
    EXPECT_EQ(dmlbal(name.data(), &len, k.data(), &ier, 19, 57), 1);
    EXPECT_EQ(ier, pdstream::kTableFull);
    EXPECT_EQ(host::gmacer().text(host::gm::kTexts, 19), name);
    EXPECT_EQ(host::host_storage_counts().tables, tables);
    qdb::Dbca ca{};
    dblabd(name.data(), &ca, 19);
    EXPECT_NE(ca.dbcod, 0);  // never registered with the front end
}

TEST_F(WorkLabels, TheLabelRoutinesTraceTheirArguments) {
    std::vector<std::string> lines;
    host::dmtrace::set_level(2);
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    const std::string name = fixed(":0TRACEXXLABEL", 19);
    make(name);
    int len = 0, addr = 0, ier = 0;
    char kind[57];
    dmlbre(name.data(), &len, kind, &addr, &ier, 19, 57);
    host::dmtrace::set_sink(old);
    host::dmtrace::set_level(0);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    for (const char* text : {"****** ARGUMENTS D'ENTREE ******", "IDT_LABEL=", "LNG_LABEL=", "TYP_LABEL=",
                             "** FIN DES ARGUMENTS D'ENTREE **", "****** ARGUMENTS DE SORTIE ******", "ADDR     =",
                             "** FIN DES ARGUMENTS DE SORTIE **", "DMLBAL", "DMLBRE"})
        EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
    for (const std::string& l : lines) {
        if (l.find("LNG_LABEL=") != std::string::npos) {
            EXPECT_TRUE(l.ends_with(" 64")) << l;
        }
    }
}

}  // namespace
