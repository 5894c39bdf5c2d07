// Dittos and symbol occurrences exploded into plain elements, a view's drawing copied onto another
// view's plane, symbols' description records and occurrence tables, and the layer filters of views
// and dittos.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

// Element numbers follow the statements (the master workspace is 1). Ditto 15 turns the detail by
// a quarter turn, doubles it and moves it by (10, 20); ditto 16 mirrors it in the x axis.
constexpr std::string_view kModelHostModelExplode = R"(model 10000 1
pattern HATCH 1 0 2.5                                  # 2
detail D                                               # 3
bplane 0 0 0 1 0 0 0 1 0                               # 4
dpoint 1 2 layer=7 colour=3                            # 5
dline 0 0 4 0                                          # 6
dcircle 1 1 2 0 90                                     # 7
linestring 0 0 1 0 1 1                                 # 8
shape 0 0 polygon 1 0 0 1 0 1 1 material 1 0 domain 1  # 9
element 98:1 i:9,0                                     # 10 a text
element 98:2 i:15,0                                    # 11 a dimension
element 98:3 i:0,0 i:1,0 i:11,0                        # 12 a set of 11
master
draft A                                                # 13
bplane 0 0 0 1 0 0 0 1 0                               # 14
element 90:1 i:3,0 1 2 0 2 -2 0 10 20 layer=4          # 15
element 90:1 i:3,0 -1 1 1 0 0 -1 0 0                   # 16
filter F 0 0,3                                         # 17 the general filter
element 90:1 i:3,17 1 1 1 0 0 1 0 0                    # 18
)";

class ExplodeTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, kModelHostModelExplode);
        int ier = -1;
        const int shape = 9, hatch = 2, zero = 0;
        ASSERT_EQ(gicpsh(&n_, &shape, &hatch, &zero, &ier), 0);  // its pattern record is 19
    }
    std::vector<double> reals(int elem) {
        int words = 0, ier = -1;
        EXPECT_EQ(girsiz(&n_, &elem, &words, &ier), 0);
        std::vector<hm::Word> b(static_cast<std::size_t>(words));
        EXPECT_EQ(girmat(&n_, &elem, &words, b.data(), &ier), 0);
        std::vector<double> out;
        for (const hm::Word& w : b) out.push_back(hm::get_real(w));
        return out;
    }
    std::vector<int> drain(int list) {
        int size = 0, count = 0, ier = -1;
        EXPECT_EQ(gusinf(&list, &size, &count, &ier), 0);
        std::vector<int> out(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) EXPECT_EQ(host::read_handle(list, i, &out[static_cast<std::size_t>(i - 1)], &ier), 0);
        EXPECT_EQ(gusend(&list, &ier), 0);
        return out;
    }
    struct Words {
        std::vector<hm::Word> ges, indexe, data;
        bool operator==(const Words&) const = default;
    };
    Words words() const {
        const hm::Model& m = *hm::slot(n_);
        return {m.ges, m.indexe, m.data};
    }
    const int n_ = 1;
};

void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "value " << i;
}

// The ends of a drafting line: c n + u d with d = (n1, -n0), for the two end parameters.
std::vector<double> line_ends(const std::vector<double>& b) {
    const double n0 = b[0], n1 = b[1], c = b[2];
    return {c * n0 + b[3] * n1, c * n1 - b[3] * n0, c * n0 + b[4] * n1, c * n1 - b[4] * n0};
}

TEST_F(ExplodeTest, DittoBecomesItsDetailsElementsPlaced) {
    int ier = -1, stack = 0;
    const int ditto = 15;
    ASSERT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 0) << ier;
    // Copies of 5 to 12 in order; the shape's own pattern record (25) is not one of them, nor
    // the dimension's copy (27), reached through the set's copy.
    const std::vector<int> made = drain(stack);
    ASSERT_EQ(made, (std::vector<int>{20, 21, 22, 23, 24, 26, 28}));
    int type = 0, form = 0;
    EXPECT_EQ(girtps(&n_, &ditto, &type, &form, &ier), 1);  // the ditto is gone
    EXPECT_EQ(ier, err::kNoSuchElement);
    // (x, y) goes to (-2 y + 10, 2 x + 20).
    expect_near(reals(20), {6, 22});
    expect_near(line_ends(reals(21)), {10, 20, 10, 28});
    expect_near(reals(22), {8, 22, 4, 90, 180});
    const auto ls = reals(23);
    expect_near({ls.begin() + 1, ls.end()}, {10, 20, 10, 22, 8, 22});
    // Each copy keeps its attributes and lies on the ditto's plane in the master workspace.
    const hm::Header h = hm::header(hm::record(*hm::slot(n_), 20));
    EXPECT_EQ(h.layer, 7);
    EXPECT_EQ(h.colour, 3);
    EXPECT_EQ(h.workspace, 1);
    EXPECT_EQ(h.owner, 14);
    EXPECT_EQ(hm::header(hm::record(*hm::slot(n_), 5)).workspace, 3);  // the detail keeps its own
    // The shape's copy has a pattern of its own; the set's copy lists the dimension's copy.
    int kp[2] = {0, 0};
    const int shape = 24, original = 9;
    ASSERT_EQ(girpsh(&n_, &shape, &kp[0], &kp[1], &ier), 0);
    EXPECT_EQ(kp[1], 2);
    const double twice = 2, units[2] = {1, 1};
    ASSERT_EQ(gicpgd(&n_, &shape, &twice, units, &ier), 0);
    double size = 0, u[2];
    ASSERT_EQ(girpgd(&n_, &original, &size, u, &ier), 0);
    EXPECT_EQ(size, 1);
    const int set = 28;
    int member = 0, end = 0;
    ASSERT_EQ(gyssee(&n_, &set, &member, &end, &ier), 0);
    EXPECT_EQ(member, 27);
    ASSERT_EQ(gyratp(&n_, &member, &type, &ier), 0);
    EXPECT_EQ(type, 15);
}

// A mirrored ditto runs arcs the other way round: their ends change places.
TEST_F(ExplodeTest, MirroredDittoTurnsArcsAround) {
    int ier = -1, stack = 0;
    const int ditto = 16;
    ASSERT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 0) << ier;
    const std::vector<int> made = drain(stack);
    ASSERT_EQ(made.size(), 7u);
    expect_near(reals(made[0]), {1, -2});
    expect_near(line_ends(reals(made[1])), {0, 0, 4, 0});
    expect_near(reals(made[2]), {1, -1, 2, -90, 0});
}

// A line end that runs on keeps running on; a bounded end beyond the infinity length is placed.
TEST_F(ExplodeTest, RunningOnLineEndsStayUnbounded) {
    hm::clear_all();
    put(n_, "model 10000 1\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\n"
            "dline 0 0 1 0 start=0\n"            // 4: from the infinity length to x = 1
            "dline 8000 8000 9000 9000\n"        // 5: end parameters beyond 10000, bounded
            "master\nbplane 0 0 0 1 0 0 0 1 0\nelement 90:1 i:2,0 1 1 0 1 -1 0 0 5\n");
    int ier = -1, stack = 0;
    const int ditto = 7;
    ASSERT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 0) << ier;
    ASSERT_EQ(drain(stack), (std::vector<int>{8, 9}));
    // (x, y) goes to (-y, x + 5): the first line runs up the y axis from y = 6 downwards.
    const auto a = reals(8);
    expect_near({a[0], a[1], a[2]}, {-1, 0, 0});
    EXPECT_EQ(a[3], -10000);
    EXPECT_NEAR(a[4], 6, 1e-12);
    expect_near(line_ends(reals(9)), {-8000, 8005, -9000, 9005});
}

// A detail that cannot be placed leaves the model word for word as it was, the ditto included.
TEST_F(ExplodeTest, RefusedExplosionChangesNothing) {
    struct Case {
        const char* detail;  // statements in the detail after its plane
        const char* placement;
        int error;
    };
    const Case cases[] = {
        {"dparabola 0 0 1 0 -1 1", "1 0 0 1 1 0", err::kWrongKind},  // not placed by this store
        {"dpoint 1 1\ndcircle 0 0 1 0 1", "1 0 0 2 0 0", err::kBadValue},  // would distort the circle
        {"dpoint 1 1", "1 0 0 1 9999.5 0", err::kOutsideDimension},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        hm::clear_all();
        put(n_, std::string("model 10000 1\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\n") + c.detail +
                    "\nmaster\nbplane 0 0 0 1 0 0 0 1 0\nelement 90:1 i:2,0 1 1 " + c.placement + "\n");
        const int ditto = hm::slot(n_)->elements();
        const Words before = words();
        int ier = -1, stack = -5;
        EXPECT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 1);
        EXPECT_EQ(ier, c.error);
        EXPECT_EQ(stack, -5);
        EXPECT_TRUE(words() == before);
        EXPECT_EQ(host::host_storage_counts().lists, 0u);
    }
    // Unmoved, any kind is copied as it is.
    int ier = -1, stack = 0;
    hm::clear_all();
    put(n_, "model 10000 1\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\ndparabola 0 0 1 0 -1 1\nmaster\nbplane 0 0 0 1 0 0 0 1 0\n"
            "element 90:1 i:2,0 1 1 1 0 0 1 0 0\n");
    const int ditto = 6;
    ASSERT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 0) << ier;
    ASSERT_EQ(drain(stack), std::vector<int>{7});
    EXPECT_EQ(reals(7), reals(4));
    const int not_a_ditto = 1;
    EXPECT_EQ(gidxdi(&n_, &not_a_ditto, &stack, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

TEST_F(ExplodeTest, SymbolDescriptionOccurrencesAndExplosion) {
    hm::clear_all();
    put(n_, R"(model 10000 1
detail SD                              # 2
bplane 0 0 0 1 0 0 0 1 0               # 3
dpoint 1 0                             # 4
element 98:1 i:9,0                     # 5
element 98:2 i:1,0                     # 6
master
symbol VALVE detail=2                  # 7
symbol EMPTY                           # 8
bplane 0 0 0 1 0 0 0 1 0               # 9
element 95:1 i:7,0 0 1 -1 0 5 5        # 10
element 95:1 i:7,0 1 0 0 1 0 0 show=0  # 11
)");
    int ier = -1;
    int desc[hm::kSymbolDescription + 1];
    desc[hm::kSymbolDescription] = -99;  // one past the record: untouched
    const int valve = 7, empty = 8;
    ASSERT_EQ(sydnb(&n_, &valve, desc, &ier), 0);
    EXPECT_EQ(desc[0], 2);
    EXPECT_EQ(desc[1], 2);
    EXPECT_EQ(desc[2], 3);
    EXPECT_EQ(desc[18], 1);
    EXPECT_EQ(desc[19], 1);
    EXPECT_EQ(desc[20], -99);
    ASSERT_EQ(sydnb(&n_, &empty, desc, &ier), 0);
    EXPECT_EQ(std::vector<int>(desc, desc + 20), std::vector<int>(20, 0));
    // The occurrence table, freed by the caller.
    int count = -1, index = 0, table = 0;
    const void* base = host::table_anchor();
    ASSERT_EQ(sdoalo(&n_, &valve, base, &count, &index, &table, &ier), 0);
    ASSERT_EQ(count, 2);
    const auto* t = host::table_at<std::int32_t>(base, index, 4);
    EXPECT_EQ(std::vector<int>(t, t + 2), (std::vector<int>{10, 11}));
    EXPECT_EQ(detes(&table, &ier), 0);
    ASSERT_EQ(sdoalo(&n_, &empty, base, &count, &index, &table, &ier), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(detes(&table, &ier), 0);
    const int plane = 9;
    EXPECT_EQ(sdoalo(&n_, &plane, base, &count, &index, &table, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // An occurrence exploded: its symbol's elements, placed, on the occurrence's plane.
    const int occurrence = 10, elems_before = hm::slot(n_)->elements();
    ASSERT_EQ(gidxsy(&n_, &occurrence, &ier), 0) << ier;
    EXPECT_EQ(hm::slot(n_)->elements(), elems_before + 3);
    expect_near(reals(12), {5, 6});
    EXPECT_EQ(hm::header(hm::record(*hm::slot(n_), 12)).owner, 9);
    int type = 0, form = 0;
    EXPECT_EQ(girtps(&n_, &occurrence, &type, &form, &ier), 1);
    ASSERT_EQ(sydnb(&n_, &valve, desc, &ier), 0);
    EXPECT_EQ(desc[1], 1);
}

// The copies of texts and dimensions carry the parameters of their originals (which keep theirs),
// both from an explosion and onto another view's plane; a symbol defined in the detail is not
// part of its drawing and does not stop the explosion.
TEST_F(ExplodeTest, CopiedTextsAndDimensionsKeepTheirParameters) {
    hm::clear_all();
    put(n_, R"(model 10000 1
detail D                                 # 2
bplane 0 0 0 1 0 0 0 1 0                 # 3
element 98:1 i:9,0                       # 4 a text
element 98:2 i:1,0                       # 5 a dimension
symbol S detail=2                        # 6 defined in the detail
draft A                                  # 7
master
bplane 0 0 0 1 0 0 0 1 0                 # 8
view 1 0 0 0 -10 10 10 -10               # 9
element 90:1 i:2,0 1 1 1 0 0 1 0 0       # 10
bplane 0 0 5 1 0 0 0 1 0                 # 11
view 1 0 0 0 -10 10 10 -10               # 12
)");
    int ier = -1;
    const int text = 4, dimension = 5, one = 1, four = 4, eight = 8, treated = 1;
    const double length = 4.0;
    const host::Name8 sechvu("SECHVU"), splclb("SPLCLB");
    ASSERT_EQ(gympar(&n_, &text, sechvu.data(), &four, &one, &treated, &ier, sechvu.size()), 0);
    ASSERT_EQ(gympar(&n_, &dimension, splclb.data(), &eight, &one, &length, &ier, splclb.size()), 0);
    const auto expect_parameters = [&](int t, int d) {
        int got = 0, nread = 0;
        double value = 0;
        EXPECT_EQ(gyrepn(&n_, &t, sechvu.data(), &four, &one, &got, &nread, &ier, sechvu.size()), 0) << t;
        EXPECT_EQ(got, 1);
        EXPECT_EQ(gyrepn(&n_, &d, splclb.data(), &eight, &one, &value, &nread, &ier, splclb.size()), 0) << d;
        EXPECT_EQ(value, 4.0);
    };
    int stack = 0;
    const int ditto = 10;
    ASSERT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 0) << ier;
    const std::vector<int> made = drain(stack);
    ASSERT_EQ(made.size(), 2u);
    expect_parameters(made[0], made[1]);
    expect_parameters(text, dimension);
    // A copy's parameter is its own: changing it leaves the original's.
    const int untreated = 0;
    ASSERT_EQ(gympar(&n_, &made[0], sechvu.data(), &four, &one, &untreated, &ier, sechvu.size()), 0);
    expect_parameters(text, dimension);
    const int from = 9, to = 12;
    const int before = hm::slot(n_)->elements();
    ASSERT_EQ(gidvvw(&n_, &from, &to, &ier), 0);
    const int text_copy = before + 1;
    ASSERT_TRUE(hm::is_kind(*hm::slot(n_), text_copy, hm::kind::kAnnotation, 1));
    int got = -1, nread = 0;
    EXPECT_EQ(gyrepn(&n_, &text_copy, sechvu.data(), &four, &one, &got, &nread, &ier, sechvu.size()), 0);
    EXPECT_EQ(got, 0);  // the copy of the copy, as it was changed
}

// An occurrence of a symbol without a detail is replaced by nothing, whatever other elements hold
// in their workspace word; a symbol whose detail is not a workspace is refused.
TEST_F(ExplodeTest, OccurrenceOfASymbolWithoutItsDetail) {
    hm::clear_all();
    put(n_, R"(model 10000 1
symbol EMPTY                             # 2
bplane 0 0 0 1 0 0 0 1 0                 # 3
dpoint 1 1                               # 4
element 95:1 i:2,0 1 0 0 1 0 0           # 5
symbol ODD                               # 6
element 95:1 i:6,0 1 0 0 1 0 0           # 7
)");
    hm::Model& m = *hm::slot(n_);
    hm::Header h = hm::header(hm::record(m, 4));
    h.workspace = 0;  // as a damaged model may hold it
    hm::set_attributes(hm::record(m, 4), h);
    int ier = -1;
    const int empty = 5, odd = 7;
    ASSERT_EQ(gidxsy(&n_, &empty, &ier), 0) << ier;
    EXPECT_EQ(m.elements(), 7);
    EXPECT_EQ(hm::record(m, empty), nullptr);
    // The symbol's detail word names the point.
    hm::Word* sym = hm::record(m, 6);
    std::vector<hm::Word> b(hm::block(sym).begin(), hm::block(sym).end());
    b.resize(hm::kNameWords + 1);
    hm::set32(b[hm::kNameWords], 0, 4);
    int odd_symbol = 0;
    ASSERT_EQ(hm::add_element(m, hm::kind::kSymbol, 1, b, &odd_symbol), 0);
    hm::set32(hm::block(hm::record(m, odd))[0], 0, odd_symbol);
    const Words before = words();
    EXPECT_EQ(gidxsy(&n_, &odd, &ier), 1);
    EXPECT_EQ(ier, err::kNoSuchElement);
    EXPECT_TRUE(words() == before);
}

// Each view gets its own plane: the drawing of one view's plane is copied onto the other's.
TEST_F(ExplodeTest, ViewDrawingCopiedOntoAnotherViewsPlane) {
    hm::clear_all();
    put(n_, R"(model 10000 1
draft A                                   # 2
bplane 0 0 0 1 0 0 0 1 0                  # 3
view 1 0 0 0 -10 10 10 -10                # 4
dpoint 1 1                                # 5
dline 0 0 1 1 layer=9                     # 6
view 2 0 0 0 -10 10 10 -10                # 7 the same plane
bplane 0 0 5 1 0 0 0 1 0                  # 8
view 1 0 0 0 -10 10 10 -10                # 9
)");
    int ier = -1;
    const int from = 4, to = 9, same = 7;
    const Words before = words();
    ASSERT_EQ(gidvvw(&n_, &from, &same, &ier), 0);
    EXPECT_TRUE(words() == before);
    const int on = 1;
    ASSERT_EQ(gictmm(&on, &ier), 0);  // copies made now are temporary, as any element made now
    ASSERT_EQ(gidvvw(&n_, &from, &to, &ier), 0);
    ASSERT_EQ(hm::slot(n_)->elements(), 11);
    EXPECT_NE(hm::header(hm::record(*hm::slot(n_), 10)).state & hm::kTemporary, 0u);
    EXPECT_EQ(hm::header(hm::record(*hm::slot(n_), 5)).state & hm::kTemporary, 0u);
    expect_near(reals(10), reals(5));
    expect_near(reals(11), reals(6));
    EXPECT_EQ(hm::header(hm::record(*hm::slot(n_), 11)).owner, 8);
    EXPECT_EQ(hm::header(hm::record(*hm::slot(n_), 11)).layer, 9);
    const int plane = 8;
    EXPECT_EQ(gidvvw(&n_, &from, &plane, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

TEST_F(ExplodeTest, LayerFiltersOfViewsAndDittos) {
    int ier = -1, filter = -1, kind = -1;
    const int general = 0, plain = 15, filtered = 18, point = 5;
    ASSERT_EQ(gircf1(&n_, &general, &filter, &ier), 0);
    EXPECT_EQ(filter, 17);
    ASSERT_EQ(gircf1(&n_, &plain, &filter, &ier), 0);
    EXPECT_EQ(filter, 0);
    ASSERT_EQ(gircf1(&n_, &filtered, &filter, &ier), 0);
    EXPECT_EQ(filter, 17);
    hm::slot(n_)->set_g(hm::ges::kFilter, 0);
    ASSERT_EQ(gircf1(&n_, &general, &filter, &ier), 0);
    EXPECT_EQ(filter, 0);
    filter = 17;
    EXPECT_EQ(gircf1(&n_, &point, &filter, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    std::vector<int> visible(257, -1);
    ASSERT_EQ(girfil(&n_, &filter, &kind, visible.data(), &ier), 0);
    EXPECT_EQ(kind, 0);
    std::vector<int> want(256, 0);
    want[0] = want[3] = 1;
    EXPECT_EQ(std::vector<int>(visible.begin(), visible.begin() + 256), want);
    EXPECT_EQ(visible[256], -1);
    EXPECT_EQ(girfil(&n_, &point, &kind, visible.data(), &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

}  // namespace
