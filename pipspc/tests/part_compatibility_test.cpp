// Compatibility of two parts under a key: where a part keeps its values, how they are coded, and
// how the key's rows accept a pair in either order.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "host/objects/class_labels.h"
#include "pipspc/tests/project_fixture.h"

namespace {

// Four parallel row columns of 40-character texts.
struct Rows {
    std::string spec1, standard1, spec2, standard2;
    // Pads the values to 40 characters and appends one to each column, so row n, counted from 0,
    // begins at n * 40 in all four.
    void add(std::string_view s1, std::string_view t1, std::string_view s2, std::string_view t2) {
        for (auto [col, v] : {std::pair{&spec1, s1}, {&standard1, t1}, {&spec2, s2}, {&standard2, t2}})
            *col += std::string(Text(v).raw());
    }
    using Text = host::Fixed<40>;
};

// Sets up parts that differ in where their values lie. Pipes and elbows reach end type, wall and
// standard through a catalogue reference, the nozzle carries them itself. Tests pair these parts,
// choose the rows by offset and count, and compare the answer and the code.
class PartCompatibility : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        for (const char* c : {"NOZZLE", "CATPART"}) host::objects::define_class(c);
        // ELBOW is placed under PIPEPART, VALVEX under no class, which is what separates a part
        // with known attributes from one without.
        host::objects::define_class("ELBOW", "PIPEPART");
        host::objects::define_class("VALVEX");
        select(kDocument);
        // Catalogue parts: a pipe's and an elbow's reference of standard STDA, an elbow's of STDB.
        pipe_ref_ = catalogue("STDA", "PIPESPEC", {"BUTTWELD"}, {3.91});
        // Values are held by end: elbow A has FLANGED with wall 0.0 at end 1 and SOCKETWD with
        // 6.35 at end 2, elbow B has SOCKETWD with 6.35 and BUTTWELD with 3.91.
        elbow_ref_a_ = catalogue("STDA", "ENDSPEC", {"FLANGED", "SOCKETWD"}, {0.0, 6.35});
        elbow_ref_b_ = catalogue("STDB", "ENDSPEC", {"SOCKETWD", "BUTTWELD"}, {6.35, 3.91});
        pipe_ = part("PIPE", pipe_ref_);
        pipe2_ = part("PIPE", pipe_ref_);
        elbow_a_ = part("ELBOW", elbow_ref_a_);
        elbow_b_ = part("ELBOW", elbow_ref_b_);
        nozzle_ = make("NOZZLE", "N1");
        // No catalogue reference is linked here; standard, end type and wall stand together in the
        // nozzle's own attribute.
        table(nozzle_, "NZIDATA", {texts("STANDARD", {"STDB"}), texts("END_TYPE", {"BUTTWELD"}), reals("WALL", {3.91})});
        // Has the same reference as the pipes, so only its class can explain a blank answer.
        other_ = part("VALVEX", pipe_ref_);
        // Connectors at the elbows' second and first ends.
        end2_a_ = connector(elbow_a_, 2);
        end1_b_ = connector(elbow_b_, 1);
        end2_b_ = connector(elbow_b_, 2);
        // Fixes the objects made so far, so that a rollback during a call does not take them away.
        host::objects::checkpoint();
    }

    int catalogue(const char* standard, const char* attribute, std::vector<std::string> ends,
                  std::vector<double> walls) {
        // The standard goes into STANDATA, the values into the attribute named, where the row
        // number is the end number.
        const int c = make("CATPART");
        table(c, "STANDATA", {texts("STANDARD", {standard})});
        table(c, attribute, {texts("END_TYPE", std::move(ends), "C008"), reals("WALL", std::move(walls))});
        return c;
    }
    int part(const char* cls, int reference) {
        const int p = make(cls);
        EXPECT_EQ(host::objects::link({kDocument, p}, "CATREF", "REF", {kDocument, reference}), 0);
        return p;
    }
    // The point's number is what later selects the row of values belonging to that end.
    static int connector(int object, int end) {
        host::extract::ConnectionPoint point;
        point.number = end;
        return host::extract::add_connection_point(kDocument, object, "END", point);
    }

    static std::string attribute_of(int part, const char* column, int* ier) {
        const int context = kDocument;
        const host::Fixed<8> col(column);
        // Filled beforehand, so that a blank answer proves the call wrote it and did not just
        // leave the text alone.
        host::Fixed<8> att("XXXXXXXX");
        *ier = -9;
        EXPECT_EQ(ptbsatr(&context, &part, col.data(), att.data(), ier, col.size(), att.size()), 0);
        return std::string(att.text());
    }
    static int compatible(int a, int ca, int b, int cb, const Rows& rows, int offset, int count, const char* key,
                          const char* column, int* ier, double tolerance = 1e-3) {
        // Connector 0 stands for a part compared without one. The row columns are passed whole,
        // and offset and count say which rows belong to the key; offset 0 starts at the first row.
        const int context = kDocument;
        const int parts[2] = {a, b}, connectors[2] = {ca, cb};
        const host::Fixed<8> k(key), col(column);
        *ier = -9;
        return ptbtcm(&context, parts, connectors, &count, &offset, rows.spec1.data(), rows.standard1.data(),
                      rows.spec2.data(), rows.standard2.data(), k.data(), col.data(), &tolerance, ier, 40, 40, 40, 40,
                      k.size(), col.size());
    }

    int pipe_ref_ = 0, elbow_ref_a_ = 0, elbow_ref_b_ = 0;
    int pipe_ = 0, pipe2_ = 0, elbow_a_ = 0, elbow_b_ = 0, nozzle_ = 0, other_ = 0;
    int end2_a_ = 0, end1_b_ = 0, end2_b_ = 0;
};

TEST_F(PartCompatibility, TheAttributeOfADesignColumnFollowsThePartsKind) {
    // The same column is found under different attributes: SIZE in PIPESIZE for pipe and elbow but
    // in NZIDATA for the nozzle. A pipe has no RATG and VALVEX no SIZE; both give a blank name
    // with code 0, not an error.
    struct Case {
        int part;
        const char* column;
        const char* attribute;
    } cases[] = {{pipe_, "SIZE", "PIPESIZE"},     {pipe_, "RATG", ""},           {pipe_, "END_TYPE", "PIPESPEC"},
                 {nozzle_, "SIZE", "NZIDATA"},    {elbow_a_, "SIZE", "PIPESIZE"}, {elbow_a_, "RATG", "ENDSPEC"},
                 {other_, "SIZE", ""}};
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(attribute_of(c.part, c.column, &ier), c.attribute) << c.column;
        EXPECT_EQ(ier, 0);
    }
    // A failing service is different from a blank answer: the return value is not 0 and the
    // service's code is handed on.
    host::journal::fail("GTBROB", 77);
    int ier = 0;
    const int context = kDocument;
    host::Fixed<8> att;
    const host::Fixed<8> col("SIZE");
    EXPECT_NE(ptbsatr(&context, &elbow_a_, col.data(), att.data(), &ier, 8, 8), 0);
    EXPECT_EQ(ier, 77);
}

TEST_F(PartCompatibility, CodedValuesMatchRowsInEitherOrder) {
    // Pipe: BW of STDA. Elbow A end 2: SW of STDA. Elbow B end 1: SW of STDB, end 2: BW of STDB.
    // Nozzle: BW of STDB.
    Rows rows;
    rows.add("SW", "STDA", "BW", "STDB");  // 1: SW on STDA against BW on STDB
    rows.add("", "STDA", "", "STDA");      // 2: any equal pair on STDA
    rows.add("FL", "STDB", "", "STDB");    // 3: both FL on STDB
    rows.add("BW", "STDB", "SW", "STDB");  // 4: BW and SW on STDB, either way round
    // The two standards pick the row and its values then decide. Elbow A end 2 with the nozzle is
    // SW on STDA and BW on STDB, row 1 as written; exchanging the parts must give the same answer.
    // Elbow B end 1 with the nozzle is SW and BW on STDB, and row 3 refuses them because neither
    // is FL. With offset 1 and count 3 no row joins STDA to STDB, so the answer is 0, as it is
    // with no rows at all.
    struct Case {
        const char* what;
        int a, ca, b, cb, offset, count;
        int want;
    } cases[] = {
        {"direct row", elbow_a_, end2_a_, nozzle_, 0, 0, 1, 1},
        {"swapped row", nozzle_, 0, elbow_a_, end2_a_, 0, 1, 1},
        {"standards match, values do not", elbow_a_, end2_a_, elbow_b_, end1_b_, 0, 1, 0},
        {"both blank: equal values", pipe_, 0, pipe2_, 0, 1, 1, 1},
        {"both blank: values differ", pipe_, 0, elbow_a_, end2_a_, 1, 1, 0},
        {"one blank: both must be it", elbow_b_, end1_b_, nozzle_, 0, 2, 1, 0},
        {"same standard both ways", elbow_b_, end1_b_, elbow_b_, end2_b_, 3, 1, 1},
        {"same standard other way", elbow_b_, end2_b_, elbow_b_, end1_b_, 3, 1, 1},
        {"the first matching row of several", nozzle_, 0, elbow_a_, end2_a_, 0, 4, 1},
        {"a key without rows", nozzle_, 0, elbow_a_, end2_a_, 0, 0, 0},
        {"rows of another key only", nozzle_, 0, elbow_a_, end2_a_, 1, 3, 0},
    };
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(compatible(c.a, c.ca, c.b, c.cb, rows, c.offset, c.count, "PRJENDS", "END_TYPE", &ier), c.want)
            << c.what;
        // Incompatible is an ordinary answer: 0 comes back with code 0, and only the code tells it
        // from a failure.
        EXPECT_EQ(ier, 0) << c.what;
    }
}

TEST_F(PartCompatibility, MissingDataIsCompatibleAndABlankValueIsAnError) {
    Rows rows;
    // XX and YY fit none of the parts, and both orders of the standards are covered. An answer of
    // 1 can therefore come only from missing data, not from a matching row.
    rows.add("XX", "STDA", "YY", "STDB");
    rows.add("XX", "STDB", "YY", "STDA");
    // A value the standard does not know.
    table(elbow_ref_b_, "ENDSPEC", {texts("END_TYPE", {"WELDOLET", "BUTTWELD"}, "C008"), reals("WALL", {1, 1})});
    int ier = 0;
    // An unknown end type counts as missing, so the pair passes with code 0.
    EXPECT_EQ(compatible(pipe_, 0, elbow_b_, end1_b_, rows, 0, 2, "PRJENDS", "END_TYPE", &ier), 1);
    EXPECT_EQ(ier, 0);
    // A blank value: the conversion's answer ends the call.
    table(elbow_ref_b_, "ENDSPEC", {texts("END_TYPE", {"", "BUTTWELD"}, "C008"), reals("WALL", {1, 1})});
    // Blank is not treated like unknown: the answer is 0 and code 3 says why.
    EXPECT_EQ(compatible(pipe_, 0, elbow_b_, end1_b_, rows, 0, 2, "PRJENDS", "END_TYPE", &ier), 0);
    EXPECT_EQ(ier, 3);
    // No standard, no column: compatible whatever the rows.
    table(elbow_ref_b_, "ENDSPEC", {texts("END_TYPE", {"SOCKETWD", "BUTTWELD"}, "C008"), reals("WALL", {1, 1})});
    table(elbow_ref_b_, "STANDATA", {texts("STANDARD", {})});
    EXPECT_EQ(compatible(pipe_, 0, elbow_b_, end1_b_, rows, 0, 2, "PRJENDS", "END_TYPE", &ier), 1);
    // With standard and end type both back in place the rows are consulted again and refuse the
    // pair, which shows that the answers of 1 around it are due to the missing data.
    table(elbow_ref_b_, "STANDATA", {texts("STANDARD", {"STDB"})});
    EXPECT_EQ(compatible(pipe_, 0, elbow_b_, end1_b_, rows, 0, 2, "PRJENDS", "END_TYPE", &ier), 0);
    // Leaves out the END_TYPE column altogether.
    table(elbow_ref_b_, "ENDSPEC", {reals("WALL", {1, 1})});
    EXPECT_EQ(compatible(pipe_, 0, elbow_b_, end1_b_, rows, 0, 2, "PRJENDS", "END_TYPE", &ier), 1);
    EXPECT_EQ(ier, 0);
}

TEST_F(PartCompatibility, RealValuesCompareWithinTheTolerance) {
    // Walls: pipe 3.91, elbow A end 1 0.0 and end 2 6.35, elbow B end 1 6.35, end 2 3.91.
    Rows rows;
    // Row texts are read as numbers, so " 3.9100" with its leading blank equals a wall of 3.91.
    rows.add("6.35", "STDB", " 3.9100", "STDA");
    rows.add("", "STDB", "", "STDB");
    // Matters only when this row is reached: "abc" is no number, and the call ends with that code
    // instead of going on.
    rows.add("abc", "STDA", "", "STDA");
    // Two walls are equal when they differ by less than the tolerance. Elbow B end 1 and the
    // nozzle differ by 6.35 - 3.91 = 2.44: a tolerance of exactly that difference still refuses
    // them, the next larger double accepts them. Elbow A end 1 has wall 0.0, below 0.001, which
    // counts as no value and is compatible even though the key has no rows.
    struct Case {
        const char* what;
        int a, ca, b, cb, offset, count;
        double tolerance;
        int want, ier;
    } cases[] = {
        {"swapped row", pipe_, 0, elbow_b_, end1_b_, 0, 1, 1e-3, 1, 0},
        {"direct row", elbow_b_, end1_b_, pipe_, 0, 0, 1, 1e-3, 1, 0},
        {"outside the tolerance", elbow_b_, end2_b_, pipe_, 0, 0, 1, 1e-3, 0, 0},
        {"equal within it", elbow_b_, end2_b_, nozzle_, 0, 1, 1, 1e-3, 1, 0},
        {"unequal", elbow_b_, end1_b_, nozzle_, 0, 1, 1, 1e-3, 0, 0},
        {"a difference of just the tolerance", elbow_b_, end1_b_, nozzle_, 0, 1, 1, std::fabs(6.35 - 3.91), 0, 0},
        {"a difference below it", elbow_b_, end1_b_, nozzle_, 0, 1, 1, std::nextafter(6.35 - 3.91, 3.0), 1, 0},
        {"a wall below the tolerance", elbow_a_, connector(elbow_a_, 1), nozzle_, 0, 0, 0, 1e-3, 1, 0},
        {"a bad row is refused", pipe_, 0, elbow_a_, end2_a_, 2, 1, 1e-3, 0, host::piping::kBadNumber},
    };
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(compatible(c.a, c.ca, c.b, c.cb, rows, c.offset, c.count, "PRJWALL", "WALL", &ier, c.tolerance),
                  c.want)
            << c.what;
        EXPECT_EQ(ier, c.ier) << c.what;
    }
}

TEST_F(PartCompatibility, FailingServicesGiveZeroWithTheirCode) {
    Rows rows;
    rows.add("BW", "STDB", "SW", "STDB");
    int ier = 0;
    // The pair is compatible while nothing fails, so each 0 in the loop is the work of the failing
    // routine.
    ASSERT_EQ(compatible(elbow_b_, end1_b_, elbow_b_, end2_b_, rows, 0, 1, "PRJENDS", "END_TYPE", &ier), 1);
    for (const char* routine : {"GJ0ERX", "GTBROB", "GJ0RRR", "PU3GSID", "GJ0PIG", "GJ0ART", "GUSREA", "PCLD2E"}) {
        // Drops the failure of the previous round, so that one routine fails at a time.
        host::journal::reset();
        // The entry PCLD2E arms PU2G2A instead, while the messages keep the name from the list.
        // Wrapping the literal in a string compares the characters and not two pointers.
        host::journal::fail(routine == std::string("PCLD2E") ? "PU2G2A" : routine, 515);
        EXPECT_EQ(compatible(elbow_b_, end1_b_, elbow_b_, end2_b_, rows, 0, 1, "PRJENDS", "END_TYPE", &ier), 0)
            << routine;
        EXPECT_EQ(ier, 515) << routine;
    }
    // A value that cannot be read is rolled back and counts as none.
    host::journal::reset();
    host::journal::fail("GTBRAE", 516, 2);
    // This row asks for equal values on STDA, and BW against SW would be refused. The answer 1
    // therefore shows that the unread value was taken as missing.
    rows.add("", "STDA", "", "STDA");
    EXPECT_EQ(compatible(pipe_, 0, elbow_a_, end2_a_, rows, 1, 1, "PRJENDS", "END_TYPE", &ier), 1);
    EXPECT_EQ(ier, 0);
    // A part without a catalogue reference.
    const int bare = make("ELBOW");
    host::journal::reset();
    // A missing reference is not handled like a missing value: the answer is 0 with a code, not
    // compatible. Which code it is stays open here.
    EXPECT_EQ(compatible(pipe_, 0, bare, 0, rows, 1, 1, "PRJENDS", "END_TYPE", &ier), 0);
    EXPECT_NE(ier, 0);
}

}  // namespace
