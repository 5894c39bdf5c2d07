// A view's drafting records: written and read back through the model file, damaged ones refused
// with nothing changed, and the view's deletion.
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/drafting/internal.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;

// Element numbers follow the statements (the master workspace is 1).
constexpr const char* kModelViewRecords =
    "draft D1\n"                                 // 2
    "bplane 0 0 0 1 0 0 0 1 0\n"                 // 3
    "view 1 0 0 0 -10 10 10 -10\n"               // 4
    "dpoint 3 4\n"                               // 5
    "dpoint 5 6\n"                               // 6
    "point 1 2 3\n"                              // 7
    "point 4 5 6\n";                             // 8
constexpr int kView = 4, kPoint1 = 5, kPoint2 = 6, kSpace1 = 7, kSpace2 = 8;

class ViewRecords : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, kModelViewRecords);
    }
    void reload() {
        int ier = 0;
        ASSERT_EQ(write(n_, "REC", &ier), 0) << host::error_message(ier);
        host::model::clear_all();
        ASSERT_EQ(read(n_, "REC", &ier), 0) << host::error_message(ier);
    }
    static int stack_of(const std::vector<int>& ids) {
        int h = 0, ier = 0, at = 0;
        const int size = 4;
        EXPECT_EQ(gusini(&size, &h, &ier), 0);
        for (int e : ids) EXPECT_EQ(host::push_handle(h, e, &ier, &at), 0);
        return h;
    }
    // The elements of a stack, which is freed.
    static std::vector<int> take(int h) {
        std::vector<int> out;
        if (!h) return out;
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&h, &size, &count, &ier), 0);
        for (int i = 1; i <= count; ++i) {
            int e = 0;
            host::read_handle(h, i, &e, &ier);
            out.push_back(e);
        }
        gusend(&h, &ier);
        return out;
    }
    const int n_ = 1, view_ = kView;
};

TEST_F(ViewRecords, EachRecordIsReadBackAfterTheModelFile) {
    int ier = 0;
    const int exact = 7, type = 2201, len = 3, display = 12, size = 80;
    ASSERT_EQ(a10mst(&n_, "IEXACTP ", &exact, &ier, 8, 4), 0);
    ASSERT_EQ(a10cop(&n_, &view_, &type, "ZAB", &len, &display, "IEXACTP ", "IGRATT  ", &size, &ier, 3, 8, 8), 0)
        << host::error_message(ier);
    const int one = 1, zero = 0;
    int text = 0;
    double at[2];
    ASSERT_EQ(a10ctx(&n_, &view_, &one, &zero, &one, &kPoint1, &text, at, &ier), 0);
    EXPECT_EQ(text, kPoint1);
    EXPECT_EQ((std::array<double, 2>{at[0], at[1]}), (std::array<double, 2>{3, 4}));
    const int kind = 1;
    const double direction[3] = {0, 1, 0}, reals[4] = {1.5, -2, 40, 0.25};
    const int points[2] = {kPoint1, kPoint2}, word = 9;
    ASSERT_EQ(a10cca(&n_, &view_, &zero, &kind, &kSpace1, direction, &ier), 0) << host::error_message(ier);
    ASSERT_EQ(a10mcp(&n_, &view_, reals, points, &word, &ier), 0) << host::error_message(ier);
    using Write = int (*)(const int*, const int*, const int*, int*);
    using Read = int (*)(const int*, const int*, int*, int*);
    const struct {
        Write write;
        Read read;
        std::vector<int> list;
    } switches[] = {{a10msh, a10rsh, {kSpace1}}, {a10msp, a10rsp, {kSpace2, kSpace1}}, {a10mss, a10rss, {}}};
    for (const auto& s : switches) {
        const int h = stack_of(s.list);
        ASSERT_EQ(s.write(&n_, &view_, &h, &ier), 0);
        take(h);
    }
    const int lock = 3;
    ASSERT_EQ(a10mlk(&n_, &view_, &lock, &ier), 0);

    reload();
    int op[4];
    ASSERT_EQ(a10rop(&n_, &view_, op, &ier), 0);
    EXPECT_EQ((std::array<int, 4>{op[0], op[1], op[2], op[3]}), (std::array<int, 4>{1, 2201, 12, 7}));
    int flag = 0, shows[3];
    ASSERT_EQ(a10rtx(&n_, &view_, &flag, shows, &ier), 0);
    EXPECT_EQ((std::array<int, 4>{flag, shows[0], shows[1], shows[2]}), (std::array<int, 4>{1, 1, 0, 1}));
    ASSERT_EQ(a10stx(&n_, &view_, &text, &ier), 0);
    EXPECT_EQ(text, kPoint1);
    int list = 0, got_type = 0, got_points[2], got_word = 0;
    ASSERT_EQ(a10rca(&n_, &view_, &list, &ier), 0);
    EXPECT_EQ(take(list), std::vector<int>{kSpace1});
    ASSERT_EQ(a10rct(&n_, &view_, &got_type, &ier), 0);
    EXPECT_EQ(got_type, 1);
    double got_reals[4];
    ASSERT_EQ(a10rcp(&n_, &view_, got_reals, got_points, &got_word, &ier), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got_reals[i], reals[i]);
    EXPECT_EQ((std::array<int, 3>{got_points[0], got_points[1], got_word}), (std::array<int, 3>{kPoint1, kPoint2, 9}));
    for (const auto& s : switches) {
        int h = 0;
        ASSERT_EQ(s.read(&n_, &view_, &h, &ier), 0);
        EXPECT_EQ(take(h), s.list);
    }
    int got_lock = 0;
    ASSERT_EQ(a10rlk(&n_, &view_, &got_lock, &ier), 0);
    EXPECT_EQ(got_lock, 3);
}

// A view is named by the identification text it was made with until it is given an identifier
// of its own; one made without a text has no name.
TEST_F(ViewRecords, AViewIsNamedByItsIdentificationTextUnlessItHasAnIdentifier) {
    auto name = [this] {
        char field[80];
        int length = -1, ier = 0;
        EXPECT_EQ(giride(&n_, &view_, &length, field, &ier, sizeof field), 0) << host::error_message(ier);
        return std::string(field, std::size_t(std::max(length, 0)));
    };
    EXPECT_EQ(name(), "");
    int ier = 0;
    const int type = 4001, len = 2, display = 0, size = 80;
    ASSERT_EQ(a10cop(&n_, &view_, &type, "B2", &len, &display, "IEXACTP ", "IGRATT  ", &size, &ier, 2, 8, 8), 0)
        << host::error_message(ier);
    EXPECT_EQ(name(), "B2");
    reload();
    EXPECT_EQ(name(), "B2");
    const int own = 5;
    ASSERT_EQ(gicide(&n_, &view_, &own, "FRONT", &ier, 5), 0);
    EXPECT_EQ(name(), "FRONT");
}

TEST_F(ViewRecords, AViewWithoutRecordsHasNoTextNoCalloutAndZeros) {
    int ier = 0, flag = -1, shows[3], list = -1, type = -1, lock = -1, op[4] = {-1, -1, -1, -1};
    ASSERT_EQ(a10rtx(&n_, &view_, &flag, shows, &ier), 0);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(a10rca(&n_, &view_, &list, &ier), 0);
    EXPECT_EQ(list, 0);
    ASSERT_EQ(a10rct(&n_, &view_, &type, &ier), 0);
    EXPECT_EQ(type, 0);
    ASSERT_EQ(a10rlk(&n_, &view_, &lock, &ier), 0);
    EXPECT_EQ(lock, 0);
    ASSERT_EQ(a10rop(&n_, &view_, op, &ier), 0);
    EXPECT_EQ((std::array<int, 4>{op[0], op[1], op[2], op[3]}), (std::array<int, 4>{0, 0, 0, 0}));
    int text = -1;
    EXPECT_EQ(a10stx(&n_, &view_, &text, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
    // An element that is not a view has none to read.
    const int draft = 2;
    EXPECT_EQ(a10rlk(&n_, &draft, &lock, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

// Each callout type has its one further record; the others are refused and change nothing.
TEST_F(ViewRecords, ACalloutsFurtherRecordFollowsItsType) {
    using Access = int (*)(const int*, const int*, const double*, const int*, const int*, int*);
    const Access writes[] = {a10mcp, a10mcs, a10mcd};
    const struct {
        int type;
        int accepted;  // which of writes
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 1}};
    const double reals[4] = {1, 2, 3, 4}, direction[3] = {1, 0, 0};
    const int points[2] = {0, 0}, word = 1, zero = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        int ier = 0;
        ASSERT_EQ(a10cca(&n_, &view_, &zero, &c.type, &kSpace1, direction, &ier), 0);
        for (int w = 0; w < 3; ++w) {
            EXPECT_EQ(writes[w](&n_, &view_, reals, points, &word, &ier), w == c.accepted ? 0 : 1) << w;
            if (w != c.accepted) {
                EXPECT_EQ(ier, err::kBadValue);
            }
        }
    }
    int ier = 0, type = 0;
    const int five = 5;
    EXPECT_EQ(a10cca(&n_, &view_, &zero, &five, &kSpace1, direction, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    ASSERT_EQ(a10rct(&n_, &view_, &type, &ier), 0);
    EXPECT_EQ(type, 4);
    // A point element that is not a draft point is refused.
    const int bad_points[2] = {kSpace1, 0};
    EXPECT_EQ(a10mcs(&n_, &view_, reals, bad_points, &word, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    ASSERT_EQ(a10dca(&n_, &view_, &ier), 0);
    int list = -1;
    ASSERT_EQ(a10rca(&n_, &view_, &list, &ier), 0);
    EXPECT_EQ(list, 0);
    double r[4];
    int p[2], wd = 0;
    EXPECT_EQ(a10rcs(&n_, &view_, r, p, &wd, &ier), 1);
}

// A record stored with another size code or too few values is refused by its reader and kept.
TEST_F(ViewRecords, ADamagedRecordIsRefusedAndKept) {
    using Reader = std::function<int(int*)>;
    int out[16];
    double reals[4];
    const struct {
        const char* name;
        Reader read;
    } cases[] = {
        {"A10OP", [&](int* ier) { return a10rop(&n_, &view_, out, ier); }},
        {"A10TX", [&](int* ier) { return a10rtx(&n_, &view_, out, out + 1, ier); }},
        {"A10TX", [&](int* ier) { return a10stx(&n_, &view_, out, ier); }},
        {"A10CA", [&](int* ier) { return a10rca(&n_, &view_, out, ier); }},
        {"A10CT", [&](int* ier) { return a10rct(&n_, &view_, out, ier); }},
        {"A10SH", [&](int* ier) { return a10rsh(&n_, &view_, out, ier); }},
        {"A10SP", [&](int* ier) { return a10rsp(&n_, &view_, out, ier); }},
        {"A10SS", [&](int* ier) { return a10rss(&n_, &view_, out, ier); }},
        {"A10LK", [&](int* ier) { return a10rlk(&n_, &view_, out, ier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::model::Model& m = *host::model::slot(n_);
        // A text where integers are kept.
        ASSERT_EQ(host::model::set_parameter(m, c.name, 13, 1, "XYZ", view_), 0);
        int ier = 0;
        EXPECT_EQ(c.read(&ier), 1);
        EXPECT_EQ(ier, err::kBadValue);
        const int e = host::model::find_parameter(m, c.name, view_);
        ASSERT_NE(e, 0);
        EXPECT_EQ(host::model::get32(host::model::block(host::model::record(m, e))[1], 0), 13);
        host::model::erase_element(m, e);
    }
    // A callout's further record shorter than its form.
    host::model::Model& m = *host::model::slot(n_);
    const int one = 1, two[2] = {1, 2};
    ASSERT_EQ(host::model::set_parameter(m, "A10CT", 4, 1, &one, view_), 0);
    ASSERT_EQ(host::model::set_parameter(m, "A10CP", 4, 2, two, view_), 0);
    int ier = 0, points[2], word = 0;
    EXPECT_EQ(a10rcp(&n_, &view_, reals, points, &word, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
}

TEST_F(ViewRecords, DeletingAViewTakesItsRecordsAndDrawingAndNothingElse) {
    int ier = 0;
    const int lock = 1, indicator = 1, date = 20260101, mode1 = 1, mode2 = 2;
    ASSERT_EQ(a10mlk(&n_, &view_, &lock, &ier), 0);
    ASSERT_EQ(a10mvi(&n_, &view_, &indicator, &date, &ier), 0);
    int status = 0;
    a10msg(&status);
    ASSERT_EQ(a10com(&n_, &mode1, &status, &ier), 0);
    ASSERT_EQ(a10com(&n_, &mode2, &status, &ier), 0) << host::error_message(ier);
    host::model::Model& m = *host::model::slot(n_);
    std::vector<int> drawing;
    ASSERT_TRUE(host::drafting::drawing_of(m, view_, &drawing));
    ASSERT_FALSE(drawing.empty());
    // A model parameter and the view's own points stay.
    const int eleven = 11;
    ASSERT_EQ(a10mst(&n_, "IAUTOID ", &eleven, &ier, 8, 4), 0);
    ASSERT_EQ(a10dvi(&n_, &view_, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(host::model::record(m, view_), nullptr);
    for (int e : drawing) EXPECT_EQ(host::model::record(m, e), nullptr) << e;
    for (int p = 0; (p = host::model::next_element(m, p, host::model::kind::kParameter)) != 0;)
        EXPECT_NE(host::model::header(host::model::record(m, p)).owner, view_);
    for (int e : {kPoint1, kSpace1}) EXPECT_NE(host::model::record(m, e), nullptr);
    int v = 0;
    ASSERT_EQ(a10rst(&n_, "IAUTOID ", &v, &ier, 8, 4), 0);
    EXPECT_EQ(v, 11);
}

// A drawing record naming a space element, or stored as a text, as a damaged model file may
// hold it.
TEST_F(ViewRecords, ADamagedDrawingRecordKeepsTheViewWhole) {
    const int names[1] = {kSpace1};
    const struct {
        const char* what;
        int code;
        const void* values;
    } cases[] = {{"a space element", 4, names}, {"a text", 14, "ABCD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::model::Model& m = *host::model::slot(n_);
        ASSERT_EQ(host::model::set_parameter(m, host::drafting::kMadeBy, c.code, 1, c.values, view_), 0);
        int ier = 0;
        EXPECT_EQ(a10dvi(&n_, &view_, &ier), 1);
        EXPECT_EQ(ier, err::kBadValue);
        EXPECT_NE(host::model::record(m, view_), nullptr);
        EXPECT_NE(host::model::find_parameter(m, host::drafting::kMadeBy, view_), 0);
        EXPECT_NE(host::model::record(m, kSpace1), nullptr);
    }
}

TEST_F(ViewRecords, DraftingElementsLeadBackToThe3DElementsTheyWereMadeFrom) {
    int ier = 0, status = 0;
    const int indicator = 1, date = 1, mode1 = 1, mode2 = 2;
    ASSERT_EQ(a10mvi(&n_, &view_, &indicator, &date, &ier), 0);
    ASSERT_EQ(a10com(&n_, &mode1, &status, &ier), 0);
    ASSERT_EQ(a10com(&n_, &mode2, &status, &ier), 0);
    int list = 0;
    ASSERT_EQ(a10lsd(&n_, &view_, &kSpace2, &list, &ier), 0);
    const std::vector<int> made = take(list);
    ASSERT_EQ(made.size(), 1u);
    int source = 0, view = 0, flag = -1;
    ASSERT_EQ(a10lss(&n_, &made[0], &source, &view, &ier), 0);
    EXPECT_EQ(source, kSpace2);
    EXPECT_EQ(view, kView);
    const struct {
        int elem, source, flag;
    } cases[] = {{made[0], kSpace2, 1}, {made[0], kSpace1, 0}, {kPoint1, kSpace1, 0}};
    for (const auto& c : cases) {
        ASSERT_EQ(a10r3d(&n_, &c.elem, &c.source, &flag, &ier), 0);
        EXPECT_EQ(flag, c.flag) << c.elem << " " << c.source;
    }
    // A drafting element of no view's drawing leads nowhere.
    ASSERT_EQ(a10lss(&n_, &kPoint1, &source, &view, &ier), 0);
    EXPECT_EQ(source + view, 0);
    // A drawing made before its links were kept was made from no element: asking for 0 finds
    // nothing.
    host::model::Model& m = *host::model::slot(n_);
    host::model::erase_element(m, host::model::find_parameter(m, host::drafting::kMadeFrom, view_));
    const int none = 0;
    ASSERT_EQ(a10lsd(&n_, &view_, &none, &list, &ier), 0);
    EXPECT_EQ(list, 0);
    ASSERT_EQ(a10r3d(&n_, &made[0], &none, &flag, &ier), 0);
    EXPECT_EQ(flag, 0);
    // Links that do not pair with the drawing are refused.
    const int one[3] = {1, 2, 3};
    ASSERT_EQ(host::model::set_parameter(m, host::drafting::kMadeFrom, 4, 3, one, view_), 0);
    EXPECT_EQ(a10lss(&n_, &made[0], &source, &view, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    EXPECT_EQ(a10lsd(&n_, &view_, &kSpace2, &list, &ier), 1);
    EXPECT_EQ(list, 0);
}

// An injected host failure reaches the caller with nothing written.
TEST_F(ViewRecords, AnInjectedFailureWritesNothing) {
    const int lock = 5, code = 9999;
    host::journal::fail("A10MLK", code);
    int ier = 0, got = -1;
    EXPECT_EQ(a10mlk(&n_, &view_, &lock, &ier), 1);
    EXPECT_EQ(ier, code);
    ASSERT_EQ(a10rlk(&n_, &view_, &got, &ier), 0);
    EXPECT_EQ(got, 0);
}

// The copy of a view's drafting settings reads all of them before it writes: a read that fails
// leaves the target view as it was.
TEST_F(ViewRecords, ACopyOfSettingsWhoseReadFailsLeavesTheTargetAsItWas) {
    const int target = 9;
    put(n_, std::string(kModelViewRecords) + "view 1 0 0 0 -10 10 10 -10\n");
    int ier = 0;
    for (const auto& [view, elem] : {std::pair{kView, kSpace1}, std::pair{target, kSpace2}}) {
        int h = stack_of({elem});
        ASSERT_EQ(a10msh(&n_, &view, &h, &ier), 0) << ier;
        take(h);
    }
    host::journal::fail("A10RSP", 9999);
    EXPECT_EQ(a10smc(&n_, &kView, &target, &ier), 1);
    EXPECT_EQ(ier, 9999);
    host::journal::reset();
    int h = 0;
    ASSERT_EQ(a10rsh(&n_, &target, &h, &ier), 0);
    EXPECT_EQ(take(h), std::vector<int>{kSpace2});
}

// The presentation part is kept through the model file; its reader hands back copies of the
// callout's display points, which the caller may erase without touching the callout.
TEST_F(ViewRecords, TheCalloutPresentationIsKeptAndItsWorkElementsAreCopies) {
    int ier = 0;
    const int none = 0, type = 1, word = 0;
    const double direction[3] = {0, 1, 0}, reals[4] = {0, 1, 0, 0};
    const int points[2] = {kPoint1, kPoint2};
    ASSERT_EQ(a10cca(&n_, &view_, &none, &type, &none, direction, &ier), 0) << host::error_message(ier);
    ASSERT_EQ(a10mcp(&n_, &view_, reals, points, &word, &ier), 0) << host::error_message(ier);
    int look[3] = {9, 9, 9}, work[2] = {9, 9};
    double length = 9.0;
    ASSERT_EQ(a10rcr(&n_, &view_, look, &length, work, &ier), 0) << host::error_message(ier);
    EXPECT_EQ((std::array<int, 3>{look[0], look[1], look[2]}), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(length, 0.0);
    for (int w : work) {
        ASSERT_NE(w, 0);
        EXPECT_EQ(gieras(&n_, &w, &ier), 0);
    }

    const int written[3] = {3, 5, 2};
    const double len = 12.5;
    ASSERT_EQ(a10mcr(&n_, &view_, written, &len, &ier), 0);
    reload();
    ASSERT_EQ(a10rcr(&n_, &view_, look, &length, work, &ier), 0) << host::error_message(ier);
    EXPECT_EQ((std::array<int, 3>{look[0], look[1], look[2]}), (std::array<int, 3>{3, 5, 2}));
    EXPECT_EQ(length, 12.5);
    // The copies stand where the callout's own points do, which stay in its record.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(work[i], points[i]);
        const host::model::Model& m = *host::model::slot(n_);
        ASSERT_TRUE(host::model::is_kind(m, work[i], host::model::kind::kDrawPoint));
        const auto own = host::model::block(host::model::record(m, points[i]));
        const auto copy = host::model::block(host::model::record(m, work[i]));
        for (int k = 0; k < 2; ++k) EXPECT_EQ(host::model::get_real(own[k]), host::model::get_real(copy[k]));
    }
    double r[4];
    int p[2], w = 0;
    ASSERT_EQ(a10rcp(&n_, &view_, r, p, &w, &ier), 0);
    EXPECT_EQ((std::array<int, 2>{p[0], p[1]}), (std::array<int, 2>{kPoint1, kPoint2}));
    // A callout made again starts without a presentation.
    ASSERT_EQ(a10cca(&n_, &view_, &none, &type, &none, direction, &ier), 0);
    ASSERT_EQ(a10rcr(&n_, &view_, look, &length, work, &ier), 0);
    EXPECT_EQ(look[0], 0);
    EXPECT_EQ(length, 0.0);
}

TEST_F(ViewRecords, TheCalloutPresentationIsRefusedWithoutACalloutOrWithABadLength) {
    int ier = 0, look[3], work[2];
    double length = 0;
    const int values[3] = {1, 1, 1};
    EXPECT_EQ(a10rcr(&n_, &view_, look, &length, work, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
    EXPECT_EQ(a10mcr(&n_, &view_, values, &length, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
    const int none = 0, type = 2;
    const double direction[3] = {1, 0, 0}, nan = std::nan("");
    ASSERT_EQ(a10cca(&n_, &view_, &none, &type, &none, direction, &ier), 0);
    EXPECT_EQ(a10mcr(&n_, &view_, values, &nan, &ier), 1);
    EXPECT_EQ(ier, err::kBadValue);
    ASSERT_EQ(a10rcr(&n_, &view_, look, &length, work, &ier), 0);
    EXPECT_EQ((std::array<int, 2>{work[0], work[1]}), (std::array<int, 2>{0, 0}));
}

}  // namespace
