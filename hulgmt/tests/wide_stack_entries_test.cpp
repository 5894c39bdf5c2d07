// Stacks the caller hands in whose entries are wider than an element handle are refused before an
// entry is read into one.
#include <functional>

#include "host/errors/host_errors.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class WideStackEntriesTest : public HulgmtTest {};

TEST_F(WideStackEntriesTest, RoutinesReadingTheCallersStackRefuseIt) {
    // Entries of 8 bytes, the size of the double pushed below, where a handle is an int. Read into
    // a handle, such an entry would run over its neighbour.
    const int eight = 8;
    int wide = 0, ier = 0, at = 0;
    ASSERT_EQ(gusini(&eight, &wide, &ier), 0);
    const double entry = 1.0;
    // Two entries are pushed, so that the refusal cannot come from an empty stack.
    ASSERT_EQ(guspus(&wide, &entry, &at, &ier), 0);
    ASSERT_EQ(guspus(&wide, &entry, &at, &ier), 0);
    const int curve = line({0, 0, 0}, {1, 0, 0});
    // A proper stack of handles for the argument not under test.
    const int contour = stack_of({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {0, 1, 0})});
    const double p[3] = {0, 0, 0}, gap = 1.0;
    struct Case {
        const char* name;
        // Each lambda hides its routine's own arguments and leaves only the error code, so one
        // loop serves them all.
        std::function<int(int*)> call;
    };
    const Case cases[] = {
        {"curves near a point", [&](int* e) { int n = 0; return sh2bord(&m_, &wide, p, &n, e); }},
        {"chain ordering", [&](int* e) { int chain = 0; return sh2cic(&m_, &wide, &gap, &chain, e); }},
        {"curve assembly", [&](int* e) { int made = 0; return sh2tmi(&m_, &wide, &made, e); }},
        {"neighbours in a stack",
         [&](int* e) { int s = 1, nb = 0, none = 0; return sh2parc(&m_, &wide, &curve, &s, &nb, &none, e); }},
        {"relimitation, a wide chain",
         [&](int* e) { int a = 0, b = 0; return sh2rlcr(&m_, &wide, &contour, &a, &b, e); }},
        {"relimitation, wide limits",
         [&](int* e) { int a = 0, b = 0; return sh2rlcr(&m_, &contour, &wide, &a, &b, e); }},
        {"relimitation with orientation",
         [&](int* e) { int a = 0, b = 0; const int o = 1; return sh2rlns(&m_, &contour, &wide, &a, &b, &o, e); }},
        {"relimitation cutting back",
         [&](int* e) { int a = 0, b = 0; return sh2rlcs(&m_, &wide, &contour, &a, &b, e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int e = 0;
        // Both are checked: 1 says the call failed, kBadLength that the entry width was the cause.
        EXPECT_EQ(c.call(&e), 1);
        EXPECT_EQ(e, host::err::kBadLength);
    }
    free_stack(contour);
    // The refusing routines must leave the caller's stack alone: ending it here still succeeds.
    EXPECT_EQ(gusend(&wide, &ier), 0);
}

}  // namespace
}  // namespace hulgmt_test
