// The non-adjacent fillet call: the kernel's result becomes a new element, the operation's
// elements go, the operation is closed in every case, and failures give position + 100 x error.
#include "host/errors/errors.h"
#include "host/kernel/declared.h"
#include "edge_fillet_fixture.h"

namespace {

using skinf_test::I;
using host::kernel::Answer;
using host::kernel::key_of;
using host::kernel::made;

// Runs SKTNFI against declared kernel answers, so that success, a kernel error and a failing host
// service can each be brought about at will. The fixture declares what YTTNFI creates and which
// element ISTQJV names for the operation, then makes the call. The tests check which elements are
// left and that ISTODL ran once, on success as on failure.
const host::Bound<int(I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, I, int*, int*)> sktnfi{"SKINF", "SKTNFI"};

class SkinfNonAdjacentFillet : public SkinfEdgeFilletTest {
  protected:
    // Calls the kernel for the box skin, topology 900, chain 1 of length 2, extremity 11, law 77.
    int call(int& result, int& ier) {
        const int one = 1, element = box_.skin, topology = 900, zero = 0, chain = 1, length = 2, code = 11,
                  three = 3, law = 77;
        // The skin, topology, chain, length, extremity and law passed here must agree with the key
        // under which kernel() declares the YTTNFI answer.
        return sktnfi(&one, &element, &topology, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &chain,
                      &length, &code, &three, &law, &one, &result, &ier);
    }
    // The point is created even when error is not 0, so a failing call has a kernel result to
    // clear away. Call this after host::kernel::reset(), which comes first in both tests.
    void kernel(int error, int operation_element) {
        Answer a;
        a.creates.push_back({1, 1, skinf_test::point_ints(5, 5, 5)});
        a.ints = {made(1), error};
        host::kernel::declare("YTTNFI", key_of({box_.skin, 900, 1, 2, 11, 77}), a);
        Answer e;
        e.ints = {operation_element};
        host::kernel::declare("ISTQJV", key_of({900}), e);
    }
};

TEST_F(SkinfNonAdjacentFillet, KernelResultBecomesANewElement) {
    const double p[3] = {1, 1, 1};
    int intermediate = 0;
    ASSERT_EQ(host::model::make_point(model(), p, &intermediate), 0);
    // The second pair names the box skin itself as the operation's element. That is the call's own
    // input, so it must outlive the clean-up that deletes the intermediate point.
    for (const auto& [element, goes] : {std::pair{intermediate, true}, {box_.skin, false}}) {
        SCOPED_TRACE(goes);
        host::kernel::reset();
        kernel(0, element);
        host::journal::reset();
        host::journal::record(true);
        int result = -1, ier = -1;
        ASSERT_EQ(call(result, ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        ASSERT_NE(result, 0);
        EXPECT_TRUE(live(result));
        EXPECT_EQ(live(element), !goes);
        EXPECT_EQ(host::journal::count("ISTODL"), 1);
        EXPECT_TRUE(live(box_.skin));
    }
}

TEST_F(SkinfNonAdjacentFillet, FailuresCloseTheOperationAndGiveTheirPosition) {
    struct Case {
        const char* name;
        int kernel_error;
        std::vector<std::int32_t> soperr;  // word, host code, number
        const char* inject;
        int ier, code;
    };
    // The kernel's own 33 does not reach the caller: ier takes the host code from SOPERR, or 1997
    // when that code is 0. The trace code puts the position in the last two digits, so 5 + 100 *
    // 12 is 1205.
    const Case cases[] = {
        {"a kernel error the host names", 33, {0, 4711, 0}, nullptr, 4711, 1 + 100 * 4711},
        {"a kernel error the host does not name", 33, {0, 0, 0}, nullptr, 1997, 1 + 100 * 1997},
        {"the copy's element not found", 0, {}, "GIUREC", 12, 5 + 100 * 12},
        {"the reference not copied", 0, {}, "SOXVOX", 12, 4 + 100 * 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        kernel(c.kernel_error, 0);
        if (!c.soperr.empty()) {
            Answer a;
            a.ints = c.soperr;
            host::kernel::declare("SOPERR", "", a);
        }
        host::journal::reset();
        if (c.inject) host::journal::fail(c.inject, 12);
        host::journal::record(true);
        // Elements are numbered as they are made, so whatever lies above this count after the call
        // was made by the call.
        const int elements = model().elements();
        int result = -1, ier = 0;
        EXPECT_EQ(call(result, ier), 1);
        // Neither the kernel's result nor a copy of it is left.
        for (int e = elements + 1; e <= model().elements(); ++e) EXPECT_FALSE(live(e)) << e;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(host::journal::count("ISTODL"), 1);
        ASSERT_FALSE(host::error_trace().empty());
        EXPECT_EQ(host::error_trace().back().code, c.code);
        EXPECT_EQ(host::error_trace().back().text, "SKTNFI;");
        guerjo();
    }
}

}  // namespace
