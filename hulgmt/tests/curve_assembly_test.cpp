// Assembly of touching curves into composite curves: open chains, closed loops, separate groups
// and composite curves among the given ones.
#include <cmath>

#include "curve_ends_helper.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class CurveAssemblyTest : public HulgmtTest {
  protected:
    std::vector<int> members(int cc) {
        int n = 0, ier = 0;
        EXPECT_EQ(gsntcc(&m_, &cc, &n, &ier), 0);
        std::vector<int> out(static_cast<std::size_t>(n));
        if (n > 0) {
            EXPECT_EQ(gsctcc(&m_, &cc, &n, out.data(), &ier), 0);
        }
        return out;
    }
    std::size_t lists() { return host::host_storage_counts().lists; }
};

TEST_F(CurveAssemblyTest, GroupsOfTouchingCurves) {
    const int first = line({0, 0, 0}, {1, 0, 0}), middle = line({1, 0, 0}, {1, 1, 0}),
              last = line({1, 1, 0}, {2, 1, 0});
    const int l1 = line({10, 0, 0}, {11, 0, 0}), l2 = line({11, 0, 0}, {10, 1, 0}), l3 = line({10, 1, 0}, {10, 0, 0});
    const int lone = line({20, 0, 0}, {21, 0, 0});
    const int p = line({30, 0, 0}, {31, 0, 0}), q = line({31, 0, 0}, {32, 0, 0});
    const int c1 = line({40, 0, 0}, {41, 0, 0}), c2 = line({41, 0, 0}, {42, 0, 0});
    const int cc = composite({c1, c2});
    const int after_cc = line({42, 0, 0}, {43, 0, 0});
    struct Case {
        const char* name;
        std::vector<int> given;
        std::vector<std::vector<int>> groups;
    };
    const Case cases[] = {
        {"an open chain given middle, last, first", {middle, last, first}, {{first, middle, last}} },
        {"a closed loop", {l1, l2, l3}, {{l1, l2, l3}} },
        {"two open chains, in the order of their first curves", {q, middle, p, first}, {{p, q}, {first, middle}} },
        {"a curve far from every other", {lone}, {{lone}} },
        {"a composite curve gives its components and goes", {after_cc, cc}, {{c1, c2, after_cc}} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int stack = stack_of(c.given);
        const std::size_t held = lists();
        int composites = 0, ier = 0;
        ASSERT_EQ(sh2tmi(&m_, &stack, &composites, &ier), 0);
        const auto made = entries(composites);
        ASSERT_EQ(made.size(), c.groups.size());
        for (std::size_t g = 0; g < made.size(); ++g) {
            EXPECT_EQ(type_of(made[g]), 24);
            EXPECT_EQ(members(made[g]), c.groups[g]);
        }
        // The given curves stand as they were, but a composite one: its components went on.
        for (int e : c.given) EXPECT_EQ(live(e), e != cc) << e;
        EXPECT_EQ(entries(stack), c.given);
        free_stack(composites);
        EXPECT_EQ(lists(), held);
        free_stack(stack);
    }
    const int none = 0;
    int composites = 0, ier = 0;
    EXPECT_EQ(sh2tmi(&m_, &none, &composites, &ier), 0);
    EXPECT_EQ(composites, 0);
}

TEST_F(CurveAssemblyTest, InjectedFailuresLeaveNoTemporaries) {
    for (const char* routine : {"GIRTOL", "GUSINI", "EGCPIL", "GUSINF", "GUSREA", "GSCTMP", "YSSLMO", "GISRAS",
                                "EGDPII", "GSNTCC", "GSCTCC", "GCWCCV", "GUSPUS", "GIERAS"}) {
        SCOPED_TRACE(routine);
        // Made afresh: a call that succeeds uses the composite curve up.
        const int a = line({0, 0, 0}, {1, 0, 0}), b = line({1, 0, 0}, {1, 1, 0});
        const int cc = composite({line({1, 1, 0}, {2, 1, 0}), line({2, 1, 0}, {2, 2, 0})});
        const int stack = stack_of({b, cc, a});
        host::journal::reset();
        host::journal::fail(routine, 5150);
        const int before = geometry_count();
        const std::size_t held = lists();
        int composites = 0, ier = 0;
        host::ship::set_debug(true);
        testing::internal::CaptureStdout();
        const int failed = sh2tmi(&m_, &stack, &composites, &ier);
        const std::string out = testing::internal::GetCapturedStdout();
        host::ship::set_debug(false);
        if (!failed) {
            // A routine the walk never reached.
            EXPECT_EQ(host::journal::count(routine), 0);
            free_stack(composites);
            free_stack(stack);
            continue;
        }
        EXPECT_EQ(ier, 5150);
        EXPECT_NE(out.find(">>>   sh2tmi sort en erreur :5150\n"), std::string::npos);
        EXPECT_EQ(composites, 0);
        EXPECT_EQ(lists(), held);
        EXPECT_LE(geometry_count(), before);
        EXPECT_TRUE(live(a) && live(b) && live(cc));
        free_stack(stack);
    }
}

}  // namespace
}  // namespace hulgmt_test
