// The compatibility table read from the process object into the named area "RF0_CMPT" and read
// back section by section.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/objects/class_labels.h"
#include "pipspc/tests/project_fixture.h"

namespace {

// Writes the compatibility rows and their key index onto the process object, lets ptbini copy them
// into the area RF0_CMPT, and reads the area back through ptbdata. The counts have to be read
// first, because the positions of the later sections depend on them. The area outlives a call, so
// the tests can change the tables and see whether it was kept, rebuilt or dropped.
class CompatibilityTable : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        restore_tables();
    }
    void TearDown() override {
        int ier = 0;
        // The area does not belong to the fixture's objects and would still be there for the next
        // test, where a call with keep set to 1 would find it.
        if (host::piping::area_exists("RF0_CMPT")) data(0, 1, 1, 1, nullptr, &ier);
        host::objects::clear_class_labels();
        ProjectFixture::TearDown();
    }
    // The fixture's compatibility rows and key index again.
    void restore_tables() {
        table(p_.process, "PRJCMPT ",
              {texts("SPEC1", {"SPEC-A", "SPEC-A", "SPEC-B"}), texts("STANDRD1", {"STDA", "STDA", "STDB"}),
               texts("SPEC2", {"SPEC-A", "SPEC-B", "SPEC-B"}), texts("STANDRD2", {"STDA", "STDB", "STDB"})});
        // OFFSET counts from 0: PRJRATNG with offset 0 and count 2 covers rows 1 to 2, and PRJENDS
        // with offset 2 and count 1 covers row 3.
        table(p_.process, "RHPRCMPX",
              {texts("KEYNAME", {"PRJRATNG", "PRJENDS"}, "C008"), integers("OFFSET", {0, 2}), integers("COUNT", {2, 1})});
        // ptbini finds the process object through this label. Pointing it at a name no object has
        // is how a test takes the process away.
        host::objects::set_class_label("PROCESS", "PROCESS-1");
    }
    // Mode 0 drops the area, 1 creates it and 2 reads a section. Sections 1 and 2 hold the row and
    // key counts, 3 the texts, 4 to 6 the key names, offsets and counts.
    static int data(int mode, int section, int rows, int keys, void* buffer, int* ier) {
        return ptbdata(&mode, &section, &rows, &keys, buffer, ier);
    }
    static int init(int keep, int* ier) { return ptbini(&keep, ier); }
    // Passes 1 for both counts because the real ones are not known yet; sections 1 and 2 can be
    // read regardless. Returns the error code, and leaves the outputs untouched on failure.
    static int counts(int* rows, int* keys) {
        host::be_i32 r, k;
        int ier = 0;
        if (data(2, 1, 1, 1, &r, &ier) || data(2, 2, 1, 1, &k, &ier)) return ier;
        *rows = r;
        *keys = k;
        return 0;
    }
    // Section 3 as its 4 x rows texts, trailing blanks dropped.
    static std::vector<std::string> section3(int rows, int keys) {
        // Four columns of 40 characters make 160 per row. The texts lie column by column, so row r
        // of column c is text c * rows + r: with 3 rows, the second SPEC2 is text 7.
        std::vector<char> b(std::size_t(rows) * 160);
        int ier = 0;
        EXPECT_EQ(data(2, 3, rows, keys, b.data(), &ier), 0) << ier;
        std::vector<std::string> out;
        for (int i = 0; i < 4 * rows; ++i) out.emplace_back(host::rtrim(std::string_view(b.data() + 40 * i, 40)));
        return out;
    }
    struct Index {
        std::vector<std::string> names;
        std::vector<int> offsets, counts;
    };
    static Index index(int rows, int keys) {
        std::vector<char> names(std::size_t(keys) * 8);
        std::vector<host::be_i32> offsets(static_cast<std::size_t>(keys)), count(static_cast<std::size_t>(keys));
        int ier = 0;
        // The chain stops at the first section that fails, so ier still holds that section's code
        // when it is printed.
        EXPECT_EQ(data(2, 4, rows, keys, names.data(), &ier) || data(2, 5, rows, keys, offsets.data(), &ier) ||
                      data(2, 6, rows, keys, count.data(), &ier),
                  0)
            << ier;
        Index out;
        for (int i = 0; i < keys; ++i) {
            out.names.emplace_back(host::rtrim(std::string_view(names.data() + 8 * i, 8)));
            out.offsets.push_back(offsets[std::size_t(i)]);
            out.counts.push_back(count[std::size_t(i)]);
        }
        return out;
    }
};

TEST_F(CompatibilityTable, HoldsTheColumnsOneAfterTheOtherAndTheKeyIndex) {
    int ier = -5;
    ASSERT_EQ(init(0, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(current(), kOtherDocument);  // the context comes back
    int rows = 0, keys = 0;
    ASSERT_EQ(counts(&rows, &keys), 0);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(keys, 2);
    const std::vector<std::string> want{"SPEC-A", "SPEC-A", "SPEC-B", "STDA", "STDA", "STDB",
                                        "SPEC-A", "SPEC-B", "SPEC-B", "STDA", "STDB", "STDB"};
    EXPECT_EQ(section3(rows, keys), want);
    const Index i = index(rows, keys);
    EXPECT_EQ(i.names, (std::vector<std::string>{"PRJRATNG", "PRJENDS"}));
    EXPECT_EQ(i.offsets, (std::vector<int>{0, 2}));
    EXPECT_EQ(i.counts, (std::vector<int>{2, 1}));
}

// The tables shrink from 3 rows and 2 keys to 1 and 1 after the area is built. With keep at 1 the
// old counts must remain; the 2 used afterwards shows that other values than 0 rebuild as well.
TEST_F(CompatibilityTable, KeepLeavesTheAreaAndAnythingElseRebuildsIt) {
    int ier = 0;
    ASSERT_EQ(init(0, &ier), 0);
    table(p_.process, "PRJCMPT ",
          {texts("SPEC1", {"X"}), texts("STANDRD1", {"STDA"}), texts("SPEC2", {"Y"}), texts("STANDRD2", {"STDB"})});
    table(p_.process, "RHPRCMPX", {texts("KEYNAME", {"PRJSIZE"}, "C008"), integers("OFFSET", {0}), integers("COUNT", {1})});
    ASSERT_EQ(init(1, &ier), 0);
    EXPECT_EQ(ier, 0);
    int rows = 0, keys = 0;
    ASSERT_EQ(counts(&rows, &keys), 0);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(keys, 2);
    ASSERT_EQ(init(2, &ier), 0);
    EXPECT_EQ(ier, 0);
    ASSERT_EQ(counts(&rows, &keys), 0);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(section3(rows, keys), (std::vector<std::string>{"X", "STDA", "Y", "STDB"}));
    EXPECT_EQ(index(rows, keys).names, std::vector<std::string>{"PRJSIZE"});
}

// Missing input is no error: the call succeeds with ier 0 and still creates an area. The counts
// describe what was found, so 3 rows without a key index are reported as 3 and 0.
TEST_F(CompatibilityTable, MissingTablesOrProcessGiveAnEmptyArea) {
    struct Case {
        const char* what;
        bool drop_index, drop_rows, no_process;
        int rows, keys;
    } cases[] = {{"no key index", true, false, false, 3, 0},
                 {"no rows", false, true, false, 0, 2},
                 {"no process object", false, false, true, 0, 0}};
    for (const Case& c : cases) {
        if (c.drop_index) table(p_.process, "RHPRCMPX", {});
        if (c.drop_rows) table(p_.process, "PRJCMPT ", {});
        host::objects::set_class_label("PROCESS", c.no_process ? "PROCESS-9" : "PROCESS-1");
        int ier = -3;
        ASSERT_EQ(init(0, &ier), 0) << c.what;
        EXPECT_EQ(ier, 0) << c.what;
        int rows = -1, keys = -1;
        ASSERT_EQ(counts(&rows, &keys), 0) << c.what;
        EXPECT_EQ(rows, c.rows) << c.what;
        EXPECT_EQ(keys, c.keys) << c.what;
        // Nothing past the counts was written.
        if (rows > 0) {
            // Filled with x so that the zero bytes compared below must have come from the area,
            // whose text section was sized but not filled.
            std::vector<char> b(std::size_t(rows) * 160, 'x');
            ASSERT_EQ(data(2, 3, rows, keys, b.data(), &ier), 0);
            EXPECT_EQ(b, std::vector<char>(b.size(), '\0')) << c.what;
        }
        // Each case removes one thing, so the full tables and the label must be back before the
        // next.
        restore_tables();
    }
}

TEST_F(CompatibilityTable, SectionsAreSizedByTheCountsPassed) {
    int ier = 0;
    ASSERT_EQ(init(0, &ier), 0);
    // The counts read with dummy counts, whatever the other sections hold.
    host::be_i32 r;
    ASSERT_EQ(data(2, 1, 1, 1, &r, &ier), 0);
    EXPECT_EQ(int(r), 3);
    // A second creation is refused with 591; a read beyond the rows held is refused.
    EXPECT_NE(data(1, 1, 3, 2, nullptr, &ier), 0);
    EXPECT_EQ(ier, 591);
    // Room for 4 rows of 4 texts, one row more than the area holds, so the refused read is about
    // the area's range and not this buffer.
    std::vector<char> big(40 * 4 * 4);
    EXPECT_NE(data(2, 3, 4, 2, big.data(), &ier), 0);
    EXPECT_EQ(ier, host::err::kAreaRange);
    // Section 7 lies past the six that exist.
    EXPECT_NE(data(2, 7, 3, 2, big.data(), &ier), 0);
}

// A rebuild must read and check everything before it touches the old area. Each fault is therefore
// followed by a look at whether the earlier content, or at least the area, is still there.
TEST_F(CompatibilityTable, ADamagedTableOrAFailingServiceKeepsTheAreaThatWasThere) {
    int ier = 0;
    ASSERT_EQ(init(0, &ier), 0);
    const std::vector<std::string> before = section3(3, 2);
    // A STANDRD2 column shorter than the rows.
    table(p_.process, "PRJCMPT ",
          {texts("SPEC1", {"A", "B"}), texts("STANDRD1", {"STDA", "STDA"}), texts("SPEC2", {"A", "B"}),
           texts("STANDRD2", {"STDA"})});
    ier = 0;
    EXPECT_NE(init(0, &ier), 0);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(current(), kOtherDocument);
    EXPECT_EQ(section3(3, 2), before);
    restore_tables();

    // Keys whose rows lie outside the table: the table is said to be damaged.
    const struct {
        // first is offset + 1 and last is offset + count, the row numbers the message shows:
        // offset 2 with count 2 names rows 3 to 4 of 3. The largest offset ends exactly at the
        // integer limit, where a check that adds one more would overflow.
        int offset, count, first, last;
    } outside[] = {{2, 2, 3, 4}, {-1, 1, 0, 0}, {3, 1, 4, 4}, {2147483646, 1, 2147483647, 2147483647}};
    for (const auto& o : outside) {
        table(p_.process, "RHPRCMPX",
              {texts("KEYNAME", {"PRJRATNG", "PRJENDS"}, "C008"), integers("OFFSET", {0, o.offset}),
               integers("COUNT", {2, o.count})});
        std::string message;
        auto was = host::set_message_sink([&](std::string_view m) { message.append(m); });
        ier = 0;
        EXPECT_NE(init(0, &ier), 0) << o.offset;
        // gueror takes a pointer, so it gets a copy and ier stays as init left it for the
        // comparison below.
        int shown = ier;
        gueror(&shown);
        // The sink refers to message, which ends with this pass of the loop, so the earlier sink
        // has to be put back here.
        host::set_message_sink(std::move(was));
        EXPECT_EQ(ier, host::piping::kDamagedCompatibility) << o.offset;
        EXPECT_NE(message.find("The compatibility table is damaged: key PRJENDS names rows " + std::to_string(o.first) +
                               " to " + std::to_string(o.last) + " of 3"),
                  std::string::npos)
            << message;
        EXPECT_EQ(section3(3, 2), before);
    }
    restore_tables();

    // Faults at each host call: a true result with the host's code, the context restored, the
    // area as it was, or none when the failure came while writing a new one.
    struct Fault {
        const char* routine;
        // The call that fails, counted from 1 after the journal reset. For PU3XXAA the third and
        // seventh calls fall while the new area is being written, when the old one is already
        // gone.
        int nth;
        bool area_left;
    } faults[] = {{"PSUSSM", 1, true}, {"GJ0EOX", 1, true},  {"GJ0PUO", 1, true}, {"PU6LCH", 1, true},
                  {"GTBSUI", 1, true}, {"GJ0PIG", 2, true},  {"GTBRAE", 6, true}, {"GIALCN", 1, true},
                  {"GIALI4", 2, true}, {"GUSREA", 3, true},  {"PU3XXAA", 3, false}, {"PU3XXAA", 7, false}};
    for (const Fault& f : faults) {
        host::journal::reset();
        host::journal::fail(f.routine, 4242, f.nth);
        ier = 0;
        EXPECT_NE(init(0, &ier), 0) << f.routine;
        EXPECT_EQ(ier, 4242) << f.routine;
        EXPECT_EQ(current(), kOtherDocument) << f.routine;
        EXPECT_EQ(host::piping::area_exists("RF0_CMPT"), f.area_left) << f.routine << " " << f.nth;
        host::journal::reset();
        // Builds a good area again, so the next fault starts with one in place even after a fault
        // that left none.
        ASSERT_EQ(init(0, &ier), 0) << f.routine << " " << ier;
    }
}

}  // namespace
