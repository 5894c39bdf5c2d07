// Kernel error records reported as numbered errors, with their faulty geometry drawn in the
// clean-up list; and the dump of the skins' face table.
#include "host/dmhost/dmhost.h"
#include "host/kernel/error_records.h"
#include "skinf_fixture.h"

using namespace skinf_test;
using host::kernel::ErrorRecord;
using host::model::Word;

namespace {

// Feeds made-up kernel error records to SKGER1 and compares the reported numbers, the elements
// drawn, the clean-up list and the error trace with what the records call for; SKGDMP is checked
// through its printed output. The helpers build a record with two packed geometry groups, which a
// test pushes before the call. The fixture has to store a clean-up list in the stacks area first,
// because the drawn elements are collected there.
const host::Bound<int(I, I, int*, int*)> skger1{"SKINF", "SKGER1"};
const host::Bound<int(int*)> skgdmp{"SKINF", "SKGDMP"};

// Packs two 32-bit integers into one 64-bit word, a at byte 0 and b at byte 4; b stays 0 where a
// word carries a single number.
Word ints(int a, int b = 0) {
    Word w{};
    host::model::set32(w, 0, a);
    host::model::set32(w, 4, b);
    return w;
}

// A group stream of items: 'c' a curve (one definition word each way), 'p' a point.
std::vector<Word> stream(std::string_view items) {
    // The leading word holds the number of items, so an empty string still gives a one-word stream
    // with count 0. The tests use that for a group without geometry.
    std::vector<Word> w{ints(static_cast<int>(items.size()))};
    for (char c : items) {
        // Both item kinds take five words, and the 5 in the header counts the header itself. A
        // curve is header, count, value, count, value; a point is header, count 3 and three
        // coordinates. So stream("cp") is 1 + 5 + 5 = 11 words long.
        if (c == 'c') w.insert(w.end(), {ints(3, 5), ints(1), host::model::real_word(1.5), ints(1), host::model::real_word(2.5)});
        else w.insert(w.end(), {ints(1, 5), ints(3), host::model::real_word(1), host::model::real_word(2), host::model::real_word(3)});
    }
    return w;
}

// Both groups are stored even when empty. A record is told apart by its type string and its
// CONVERTI kind; the number 7 is the same for all records built here.
ErrorRecord record(int kind, std::string_view g1, std::string_view g2, std::string type = "MSP_PR_SOL_V4_R0") {
    ErrorRecord r;
    r.type = type;
    r.number = 7;
    r.integers["CONVERTI"] = kind;
    r.streams["BREP_GR1"] = stream(g1);
    r.streams["BREP_GR2"] = stream(g2);
    return r;
}

}  // namespace

class KernelDiagnostics : public SkinfTest {
  protected:
    // The base fixture is set up first and torn down last, so the list is made and freed while it
    // stands. The error records are emptied at both ends, which keeps one test's records out of
    // the next.
    void SetUp() override {
        SkinfTest::SetUp();
        host::kernel::reset_error_records();
        const int four = 4;
        int ier = 0;
        ASSERT_EQ(gusini(&four, &cleanup_, &ier), 0);
        set(skinf::area::kStacks, skinf::area::stacks::kCleanup, cleanup_);
    }
    void TearDown() override {
        free_list(cleanup_);
        host::kernel::reset_error_records();
        SkinfTest::TearDown();
    }
    // The elements of a type, in order.
    std::vector<int> of_type(int type) {
        // The walk starts at 0 and stops when next_element returns 0. New elements come after the
        // old ones, so a caller can skip those that stood before by their count.
        std::vector<int> out;
        for (int e = host::model::next_element(model(), 0, type); e; e = host::model::next_element(model(), e, type))
            out.push_back(e);
        return out;
    }
    // The error numbers reported, in order.
    std::vector<int> reported() const {
        // Lines without "Error " are passed over. The offset 6 is the length of that text, and
        // stoi stops at the first character that is no digit, so "Error 20053 ..." gives 20053.
        std::vector<int> out;
        for (const std::string& l : lines_)
            if (auto at = l.find("Error "); at != std::string::npos) out.push_back(std::stoi(l.substr(at + 6)));
        return out;
    }
    int cleanup_ = 0;
};

TEST_F(KernelDiagnostics, RecordsBecomeNumberedErrorsWithTheirGeometryDrawn) {
    struct Case {
        const char* name;
        std::vector<ErrorRecord> records;
        int kernel_error;
        std::vector<int> reported;
        int number;
        std::vector<int> curve_colours;
        int points, point_style;
    };
    // Kinds 2, 3 and 4 map to 20051, 20053 and 20052, which is not in step with the kinds. Items
    // of the other sort in a group are not drawn: "pc" under kind 2 gives one point and no curve.
    // With an unmatched record, 2997 is reported but the returned number stays 0.
    const Case cases[] = {
        {"kind 3: the first group's curves", {record(3, "cp", "c")}, 0, {20053}, 20053, {1}, 0, 0},
        {"kind 4: both groups, the second in colour 3", {record(4, "c", "cc")}, 0, {20052}, 20052, {1, 3, 3}, 0, 0},
        {"kind 2: the first group's points", {record(2, "pc", "p")}, 0, {20051}, 20051, {}, 1, 11},
        {"one kind twice is reported once, after the kernel's error", {record(3, "c", ""), record(3, "c", "")},
         2997, {2997, 20053}, 20053, {1, 1}, 0, 0},
        {"other records: the kernel's error alone", {record(3, "c", "", "MSP_PR_SOL_V4_R1"), record(9, "c", "c")},
         2997, {2997}, 0, {}, 0, 0},
        {"no record: nothing at all", {}, 2997, {}, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset_error_records();
        for (const auto& r : c.records) host::kernel::push_error_record(r);
        lines_.clear();
        // Elements drawn for earlier rows stay in the model, so the counts are taken before the
        // call and the later checks look just at what was added.
        const auto curves_before = of_type(host::model::kind::kCurve).size();
        const auto points_before = of_type(host::model::kind::kPoint).size();
        const int one = 1;
        // Starting from -1 shows that the routine really writes its outputs, since the last two
        // rows expect a number of 0.
        int number = -1, ier = -1;
        EXPECT_EQ(skger1(&one, &c.kernel_error, &number, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(reported(), c.reported);
        EXPECT_EQ(number, c.number);
        const auto curves = of_type(host::model::kind::kCurve);
        std::vector<int> colours;
        for (std::size_t i = curves_before; i < curves.size(); ++i) {
            colours.push_back(attributes(curves[i]).colour);
            EXPECT_EQ(attributes(curves[i]).thickness, 5);
        }
        EXPECT_EQ(colours, c.curve_colours);
        const auto points = of_type(host::model::kind::kPoint);
        // This has to be an ASSERT: back() below must not run on an empty vector if the expected
        // point is absent.
        ASSERT_EQ(points.size() - points_before, std::size_t(c.points));
        if (c.points) {
            EXPECT_EQ(attributes(points.back()).form, c.point_style);
        }
        // The list grows over the whole table, like the model. After the fourth row both sides are
        // 7: six curves and one point.
        EXPECT_EQ(items(cleanup_).size(), curves.size() + points.size());
    }
}

TEST_F(KernelDiagnostics, AFailingServiceIsTracedAtItsPointAndKeepsWhatWasDrawn) {
    struct Case {
        const char* routine;
        const char* key;
        int nth, point;
    };
    // GICCOL is made to fail on its second call, so the first one has gone through before the
    // error.
    for (const Case& c : {Case{"SOFIER", "CONVERTI", 1, 6}, Case{"SOFIER", "BREP_GR2", 1, 8},
                          Case{"SORAL2", "", 1, 9}, Case{"GICCOL", "", 2, 14}}) {
        SCOPED_TRACE(c.routine);
        host::kernel::reset_error_records();
        host::kernel::push_error_record(record(4, "c", "c"));
        host::journal::fail(c.routine, 3, c.nth, c.key);
        const int one = 1, none = 0;
        int number = 0, ier = 0;
        EXPECT_EQ(skger1(&one, &none, &number, &ier), 1);
        // The trace code joins the place and the injected error 3: point 6 gives 60003, point 14
        // gives 140003.
        EXPECT_EQ(host::error_trace().back().code, c.point * 10000 + 3);
        EXPECT_EQ(host::error_trace().back().text, "SKGER1;");
        host::journal::reset();
        guerjo();
    }
}

TEST_F(KernelDiagnostics, AStreamWhoseItemsRunPastItDrawsNothingBeyond) {
    ErrorRecord r = record(3, "cc", "");
    // Word 0 is the item count, so word 1 is the first item's header, whose length goes from 5 to
    // 99 in a stream of 11 words. The intact second curve is not drawn either, yet the call
    // succeeds and 20053 is still returned.
    host::model::set32(r.streams["BREP_GR1"][1], 4, 99);  // the first item claims 99 words
    host::kernel::push_error_record(r);
    const int one = 1, none = 0;
    int number = 0, ier = 0;
    EXPECT_EQ(skger1(&one, &none, &number, &ier), 0);
    EXPECT_TRUE(of_type(host::model::kind::kCurve).empty());
    EXPECT_EQ(number, 20053);
}

TEST_F(KernelDiagnostics, TheDumpPrintsTheFaceTableOfEachSkin) {
    set_topology();
    testing::internal::CaptureStdout();
    int ier = -1;
    EXPECT_EQ(skgdmp(&ier), 0);
    EXPECT_EQ(ier, 0);
    const std::string sep = " +----+--------+-----+\n";
    char rows[4][40];
    const int ids[] = {11, -12, 21, 22}, elems[] = {s_.a1, s_.a2, s_.b1, s_.b2};
    // A row takes 23 characters at these column widths, which fits the 40-byte buffer with its
    // terminator. The first two rows belong to skin 1 and the last two to skin 2; the sign of -12
    // is printed as stored.
    for (int i = 0; i < 4; ++i) std::snprintf(rows[i], sizeof rows[i], " |%4d|%8d|%5d|\n", i < 2 ? 1 : 2, ids[i], elems[i]);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " +-------------------+\n |   PROPAGATIONS    |\n" + sep + " | SA | INDARE | CRV |\n" + sep +
                  rows[0] + rows[1] + sep + rows[2] + rows[3] + sep);
}
