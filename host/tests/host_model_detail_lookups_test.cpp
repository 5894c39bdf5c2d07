// The elements of a detail, the dittos that place it and the occurrences of a symbol, as the
// explosion routines and the symbol routines find them: right as the model changes between
// look-ups, and quick enough to explode every ditto of a large drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;
namespace hm = host::model;

class DetailLookupTest : public ModelTest {
  protected:
    // The dittos of a detail, as girocc hands them over (the last pushed first).
    std::vector<int> dittos_of(int detail) {
        int ier = -1, stack = 0;
        EXPECT_EQ(girocc(&n_, &detail, &stack, &ier), 0) << ier;
        std::vector<int> out;
        int e = 0, empty = 0;
        while (host::pop_handle(stack, &e, &empty, &ier) == 0 && !empty) out.insert(out.begin(), e);
        EXPECT_EQ(gusend(&stack, &ier), 0);
        return out;
    }
    std::vector<int> occurrences_of(int symbol) {
        int ier = -1, count = -1, index = 0, table = 0;
        const void* base = host::table_anchor();
        EXPECT_EQ(sdoalo(&n_, &symbol, base, &count, &index, &table, &ier), 0) << ier;
        const auto* t = host::table_at<std::int32_t>(base, index, 4);
        std::vector<int> out(t, t + count);
        EXPECT_EQ(detes(&table, &ier), 0);
        return out;
    }
    // The symbol's description: its detail, its occurrences and the drafting elements of its detail.
    std::vector<int> described(int symbol) {
        int ier = -1, desc[hm::kSymbolDescription];
        EXPECT_EQ(sydnb(&n_, &symbol, desc, &ier), 0) << ier;
        return {desc[0], desc[1], desc[2]};
    }
    // The elements that exploding a ditto made.
    std::vector<int> exploded(int ditto) {
        int ier = -1, stack = 0, size = 0, count = 0;
        EXPECT_EQ(gidxdi(&n_, &ditto, &stack, &ier), 0) << ier;
        EXPECT_EQ(gusinf(&stack, &size, &count, &ier), 0);
        std::vector<int> out(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) EXPECT_EQ(host::read_handle(stack, i, &out[static_cast<std::size_t>(i - 1)], &ier), 0);
        EXPECT_EQ(gusend(&stack, &ier), 0);
        return out;
    }
    int add(int type, std::vector<hm::Word> b) {
        int e = 0;
        EXPECT_EQ(hm::add_element(*hm::slot(n_), type, 1, b, &e), 0);
        return e;
    }
    // A drafting point in a detail, on its plane.
    int add_point_in(int detail, int plane) {
        int e = 0;
        const std::vector<hm::Word> b{hm::real_word(1), hm::real_word(1)};
        EXPECT_EQ(hm::add_element_in(*hm::slot(n_), hm::kind::kDrawPoint, 1, b, detail, plane, &e), 0);
        return e;
    }
    int add_ditto(int detail) {
        std::vector<hm::Word> b(hm::kDrawDittoWords, hm::real_word(0));
        hm::set32(b[0], 0, detail);
        for (const std::size_t at : {1, 2, 3, 6}) b[at] = hm::real_word(1);
        return add(hm::kind::kDrawDitto, b);
    }
    int add_occurrence(int symbol) {
        std::vector<hm::Word> b(hm::kOccurrenceWords, hm::real_word(0));
        hm::set32(b[0], 0, symbol);
        b[1] = b[4] = hm::real_word(1);
        return add(hm::kind::kSymbolOccurrence, b);
    }
    int erase(int elem) {
        int ier = -1;
        EXPECT_EQ(gieras(&n_, &elem, &ier), 0) << ier;
        return elem;
    }
    const int n_ = 1;
};

// Element numbers follow the statements (the master workspace is 1).
constexpr std::string_view kModelHostModelDetailLookups = R"(model 10000 1
detail D                                 # 2
bplane 0 0 0 1 0 0 0 1 0                 # 3
dpoint 1 2                               # 4
detail E                                 # 5
master
symbol S detail=2                        # 6
bplane 0 0 0 1 0 0 0 1 0                 # 7
element 90:1 i:2,0 1 1 1 0 0 1 0 0       # 8
element 95:1 i:6,0 1 0 0 1 0 0           # 9
)";

// Elements added to a detail, dittos and occurrences made or erased after a look-up are seen by
// the next one, in this model and in another one looked at between.
TEST_F(DetailLookupTest, LookUpsSeeElementsAddedAndErasedSince) {
    put(n_, kModelHostModelDetailLookups);
    const int d = 2, e = 5, s = 6;
    EXPECT_EQ(dittos_of(d), (std::vector<int>{8}));
    EXPECT_EQ(occurrences_of(s), (std::vector<int>{9}));
    EXPECT_EQ(described(s), (std::vector<int>{2, 1, 1}));
    // More of each: a ditto of each detail, an occurrence, and a point in the detail.
    const int de = add_ditto(e), dd = add_ditto(d), o = add_occurrence(s);
    add_point_in(d, 3);
    int ier = -1;
    EXPECT_EQ(dittos_of(d), (std::vector<int>{8, dd}));
    EXPECT_EQ(dittos_of(e), (std::vector<int>{de}));
    EXPECT_EQ(occurrences_of(s), (std::vector<int>{9, o}));
    EXPECT_EQ(described(s), (std::vector<int>{2, 2, 2}));
    // Another model looked at in between does not mix with this one.
    put(2, "detail D\nmaster\nelement 90:1 i:2,0 1 1 1 0 0 1 0 0\nelement 90:1 i:2,0 1 1 1 0 0 1 0 0\n");
    {
        const int two = 2, detail = 2;
        int stack = 0, size = 0, count = 0;
        ASSERT_EQ(girocc(&two, &detail, &stack, &ier), 0);
        ASSERT_EQ(gusinf(&stack, &size, &count, &ier), 0);
        EXPECT_EQ(count, 2);
        ASSERT_EQ(gusend(&stack, &ier), 0);
    }
    // Exploding a ditto places the point added to its detail too, and the ditto is no longer one.
    ASSERT_EQ(exploded(8).size(), 2u);
    EXPECT_EQ(dittos_of(d), (std::vector<int>{dd}));
    erase(4);
    EXPECT_EQ(exploded(dd).size(), 1u);  // the point erased from the detail is not placed
    EXPECT_EQ(dittos_of(d), (std::vector<int>{}));
    EXPECT_EQ(described(s), (std::vector<int>{2, 2, 1}));
    erase(9);
    EXPECT_EQ(occurrences_of(s), (std::vector<int>{o}));
    ASSERT_EQ(gidxsy(&n_, &o, &ier), 0) << ier;
    EXPECT_EQ(occurrences_of(s), (std::vector<int>{}));
    EXPECT_EQ(described(s), (std::vector<int>{2, 0, 1}));
}

// A refused explosion cuts the model back to its old size after some copies were made and looked
// at; what is made next takes their element numbers, and look-ups see it as it is now.
TEST_F(DetailLookupTest, LookUpsFollowAModelCutBackByARefusedExplosion) {
    put(n_, R"(model 10000 1
detail D                                 # 2
bplane 0 0 0 1 0 0 0 1 0                 # 3
dline 0 0 3 0                            # 4
dpoint 1 2                               # 5
detail E                                 # 6
master
bplane 0 0 0 1 0 0 0 1 0                 # 7
element 98:1 i:9,0                       # 8 a text
element 90:1 i:2,0 1 1 1 0 0 1 0 0       # 9
element 90:1 i:2,0 1 1 1 0 0 1 0 20000   # 10 places the point beyond the model dimension
)");
    const int d = 2, e = 6, text = 8, bad = 10;
    EXPECT_EQ(dittos_of(d), (std::vector<int>{9, bad}));
    int ier = -1, stack = 0;
    EXPECT_EQ(gidxdi(&n_, &bad, &stack, &ier), 1);  // after the line's copy (11) was made
    EXPECT_EQ(ier, err::kOutsideDimension);
    ASSERT_EQ(hm::slot(n_)->elements(), 10);
    // A parameter record of the text, made without a look-up, becomes element 11.
    std::vector<hm::Word> b(3);
    hm::set_text(std::span(b).first(1), "SECHVU");
    hm::set32(b[1], 0, 4);
    hm::set32(b[1], 4, 1);
    hm::set32(b[2], 0, 1);
    int param = 0;
    ASSERT_EQ(hm::add_element_in(*hm::slot(n_), hm::kind::kParameter, 1, b, 1, text, &param), 0);
    ASSERT_EQ(param, 11);
    const host::Name8 sechvu("SECHVU");
    const int four = 4, one = 1;
    int got = 0, nread = 0;
    ASSERT_EQ(gyrepn(&n_, &text, sechvu.data(), &four, &one, &got, &nread, &ier, sechvu.size()), 0) << ier;
    EXPECT_EQ(got, 1);
    const int de = add_ditto(e);
    EXPECT_EQ(dittos_of(e), (std::vector<int>{de}));
    EXPECT_EQ(dittos_of(d), (std::vector<int>{9, bad}));
    EXPECT_EQ(exploded(9), (std::vector<int>{de + 1, de + 2}));
}

// Exploding each of 20000 dittos and 20000 symbol occurrences of a drawing of 70000 elements: a
// walk of the model for each would take about 10^9 steps (minutes); a look-up takes a few each.
// The processor time of a drawing four times as large as a small one, with four times the
// dittos and occurrences, is compared with that of the small one: look-ups give about 4, walks 16.
TEST_F(DetailLookupTest, ExplodingEveryDittoOfALargeDrawingTakesLinearTime) {
    const auto explode = [&](int kDittos, int kOccurrences, int kLines) {
        std::string text = R"(model 10000 1
detail D                                 # 2
bplane 0 0 0 1 0 0 0 1 0                 # 3
dpoint 1 2                               # 4
element 98:1 i:9,0                       # 5 a text
master
symbol S detail=2                        # 6
bplane 0 0 0 1 0 0 0 1 0                 # 7
)";
        for (int i = 0; i < kLines; ++i) text += "dline 0 0 1 1\n";
        put(n_, text);
        hm::Model& m = *hm::slot(n_);
        const int d = 2, s = 6, t = 5;
        const host::Name8 sechvu("SECHVU");
        const int four = 4, one = 1, treated = 1;
        int ier = -1;
        EXPECT_EQ(gympar(&n_, &t, sechvu.data(), &four, &one, &treated, &ier, sechvu.size()), 0);
        std::vector<int> dittos, occurrences;
        for (int i = 0; i < kDittos; ++i) dittos.push_back(add_ditto(d));
        for (int i = 0; i < kOccurrences; ++i) occurrences.push_back(add_occurrence(s));
        EXPECT_GE(m.elements(), kDittos + kOccurrences + kLines);
        const std::clock_t start = std::clock();
        EXPECT_EQ(dittos_of(d), dittos);
        EXPECT_EQ(occurrences_of(s), occurrences);
        EXPECT_EQ(described(s), (std::vector<int>{d, kOccurrences, 2}));
        int done = 0, failed = 0;
        for (const int ditto : dittos) {
            int stack = 0;
            failed += gidxdi(&n_, &ditto, &stack, &ier) != 0;
            failed += gusend(&stack, &ier) != 0;
            ++done;
        }
        EXPECT_EQ(done, kDittos);
        for (const int occurrence : occurrences) failed += gidxsy(&n_, &occurrence, &ier) != 0;
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        SCOPED_TRACE(kDittos);
        EXPECT_EQ(failed, 0) << ier;
        EXPECT_EQ(dittos_of(d), (std::vector<int>{}));
        EXPECT_EQ(occurrences_of(s), (std::vector<int>{}));
        // Each of them placed its point and its text, which took the text's parameter with it.
        const int last = m.elements();
        int got = 0, nread = 0;
        EXPECT_TRUE(hm::is_kind(m, last, hm::kind::kParameter));
        const int text_copy = hm::header(hm::record(m, last)).owner;
        EXPECT_EQ(gyrepn(&n_, &text_copy, sechvu.data(), &four, &one, &got, &nread, &ier, sechvu.size()), 0);
        EXPECT_EQ(got, 1);
        int copies = 0;
        for (int e = 0; (e = hm::next_element(m, e, hm::kind::kAnnotation)) != 0;) ++copies;
        EXPECT_EQ(copies, 1 + kDittos + kOccurrences);
        return seconds;
    };
    explode(1250, 1250, 1875);  // warms the allocator and the caches
    const double small = explode(5000, 5000, 7500), large = explode(20000, 20000, 30000);
    EXPECT_LT(large, 8.0 * std::max(small, 1e-2)) << small << " s for 17,500 elements, " << large << " s for 70,000";
}

}  // namespace
