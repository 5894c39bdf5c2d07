// Span records of a curve's definition and the declared answers of the curve evaluation.
#include <array>

#include "host/journal/journal.h"
#include "host/kernel/curve_solver.h"
#include "host/kernel/declared.h"
#include "host/model/model.h"
#include "host/tests/kernel_curve_fixture.h"

using namespace host::model;

namespace {

// Checks how a span's record is found among records of varying length, and how an evaluation plays
// back answers declared beforehand. The search has no table of offsets: it gets to a record by
// adding the lengths of those before it. The evaluation looks its answer up under a key of span
// and start parameter, so the declarations must come before the calls.
class CurveSolverTest : public KernelCurveTest {};

TEST_F(CurveSolverTest, SpanRecordsFollowTheirLengths) {
    // Three span records of 10, 4 and 7 words after the count word.
    std::array<Word, 22> spans{};
    // Each record carries its own length in its first word, so the records start at offsets 1, 1 +
    // 10 = 11 and 11 + 4 = 15, and the last ends at 15 + 7 = 22, the size of the array.
    set16(spans[0], 0, 3);
    set16(spans[1], 0, 10);
    set16(spans[11], 0, 4);
    set16(spans[15], 0, 7);
    struct Case {
        int span, index, ier;
    };
    // The index counts from one: offset 11 is answered as 12. A span outside 1 to 3 sets it to 0
    // instead of leaving the -1 it came with.
    for (const Case& c : {Case{1, 2, 0}, Case{2, 12, 0}, Case{3, 16, 0}, Case{0, 0, err::kBadValue},
                          Case{4, 0, err::kBadValue}}) {
        int index = -1, ier = 0;
        EXPECT_EQ(adrarc(spans.data(), &c.span, &index, &ier), c.ier ? 1 : 0) << c.span;
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(ier, c.ier);
    }
    // Record 3 is intact, but the way to it leads over record 2, whose length of 0 gives no step
    // onward.
    set16(spans[11], 0, 0);  // a record of no length
    const int third = 3;
    int index = 0, ier = 0;
    EXPECT_EQ(adrarc(spans.data(), &third, &index, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

TEST_F(CurveSolverTest, EvaluationAnswersAsDeclared) {
    host::kernel::Answer ok;
    // The new span and parameter come first, then the values of the point.
    ok.reals = {2, 0.25, 7, 8, 9};
    host::kernel::declare("WCOUMO", "1 0.5", ok);
    host::kernel::Answer refused;
    refused.code = 4711;
    host::kernel::declare("WCOUMO", "1 0", refused);
    const Word spans[1] = {};
    const int one = 1, x = 0;
    struct Case {
        double start;
        int failed, ier, span;
        double parameter, value;
    };
    // Both failures leave span and parameter as they were passed in; only the code tells a
    // declared refusal from a key nobody declared.
    for (const Case& c : {Case{0.5, 0, 0, 2, 0.25, 7}, Case{0.0, 1, 4711, 1, 0.0, 0},
                          Case{0.75, 1, host::kernel::kNotDeclared, 1, 0.75, 0}}) {
        int span = 1, ier = 0;
        double parameter = c.start, values[3] = {};
        EXPECT_EQ(wcoumo(spans, &one, &x, &span, &parameter, &one, &one, &x, values, &x, &ier), c.failed);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(span, c.span);
        EXPECT_EQ(parameter, c.parameter);
        EXPECT_EQ(values[0], c.value);
    }
}

}  // namespace
