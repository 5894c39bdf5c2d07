// The drawing production's values: a setup's reference read by property, the filters a list keeps,
// a query's parts and their names, and what is refused.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/drafting/production_queries.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/tests/model_fixture.h"

namespace {

namespace kind = host::model::kind;

// Stores the values that the drawing production reads and checks what its routines answer, both
// when a value is there and when it is not. Ordinary line elements carry the setup, query and part
// records, so the tests need no special elements for them. A missing value is an answer and not an
// error: a length of 0, a query of 0 or a list of 0. An unknown property or a record of the wrong
// form is an error, with code 9708.
class ProductionQueries : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\nfilter F1 1 view\nfilter F2 2\n"
               "line 0 0 0 1 0 0\nline 0 1 0 1 1 0\n");
        const host::model::Model& m = *host::model::slot(1);
        view_ = host::model::next_element(m, 0, kind::kView);
        for (int e = 0; (e = host::model::next_element(m, e, kind::kLayerFilter)) != 0;) filters_.push_back(e);
        for (int e = 0; (e = host::model::next_element(m, e, kind::kLine)) != 0;) lines_.push_back(e);
    }
    // Copies a list into a vector and then frees it, so a handle can be passed here once and must
    // not be used afterwards. Positions in the list count from 1, those in the vector from 0.
    static std::vector<int> items(int list) {
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&list, &size, &count, &ier), 0);
        std::vector<int> out(static_cast<std::size_t>(count));
        for (int i = 1; i <= count; ++i) EXPECT_EQ(host::read_handle(list, i, &out[std::size_t(i - 1)], &ier), 0);
        EXPECT_EQ(gusend(&list, &ier), 0);
        return out;
    }
    const int n_ = 1;
    int view_ = 0;
    std::vector<int> filters_, lines_;
};

TEST_F(ProductionQueries, ASetupsReferenceIsReadByItsPropertiesAndOtherNamesRefused) {
    auto& m = *host::model::slot(1);
    ASSERT_EQ(host::drafting::set_setup_reference(m, lines_[0], "DECK 3"), 0);
    int ier = 0, length = -1;
    char text[80];
    // Property names fill 16 characters. The L in the last place asks for the length of the
    // reference, here 6 for DECK 3; a blank there asks for the text.
    ASSERT_EQ(g6arbp(&n_, &lines_[0], "REFERENCE SETUPL", &length, &ier, 16, sizeof length), 0);
    EXPECT_EQ(length, 6);
    ASSERT_EQ(g6arbp(&n_, &lines_[0], "REFERENCE SETUP ", text, &ier, 16, sizeof text), 0);
    EXPECT_EQ(std::string(text, 8), "DECK 3  ");
    // A setup without a reference gives blanks and a length of 0.
    ASSERT_EQ(g6arbp(&n_, &lines_[1], "REFERENCE SETUPL", &length, &ier, 16, sizeof length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(g6arbp(&n_, &lines_[0], "REFERENCE OWNER ", text, &ier, 16, sizeof text), 1);
    EXPECT_EQ(ier, 9708);
    guerjo();
}

TEST_F(ProductionQueries, TheModelsFiltersAreListedAndOnlyStandingFiltersKept) {
    int ier = 0, filter = 0, list = 0, kept = 0;
    ASSERT_EQ(girflb(&n_, &view_, &filter, &ier), 0);
    EXPECT_EQ(filter, filters_[0]);
    ASSERT_EQ(g6adlfm(&n_, "ALL_LIST", &list, &ier, 8), 0);
    ASSERT_NE(list, 0);
    ASSERT_EQ(o6flfp(&n_, &list, &kept, &ier), 0);
    // The list is read only now, after o6flfp has used it, because reading frees it.
    EXPECT_EQ(items(list), filters_);
    EXPECT_EQ(items(kept), filters_);
    // Elements that are no filters are dropped; a list with none left gives none.
    std::vector<int> mixed = {lines_[0], filters_[1]};
    int given = 0;
    ASSERT_EQ(host::model::element_list(mixed, &given, &ier), 0);
    ASSERT_EQ(o6flfp(&n_, &given, &kept, &ier), 0);
    EXPECT_EQ(items(kept), std::vector<int>{filters_[1]});
    // The list given still holds the line as well: the kept filters go into a list of their own,
    // and both have to be freed.
    EXPECT_EQ(items(given), mixed);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int other = -1;
    ASSERT_EQ(g6adlfm(&n_, "HULL    ", &other, &ier, 8), 0);
    EXPECT_EQ(other, 0);
}

TEST_F(ProductionQueries, AViewsQueryGivesItsPartsAndTheirNames) {
    auto& m = *host::model::slot(1);
    int ier = 0, query = -1, list = 0, count = 0;
    // The view has no query yet, which is reported as success with 0.
    ASSERT_EQ(o6irqry(&n_, &view_, &query, &ier), 0);
    EXPECT_EQ(query, 0);
    // Builds the chain that the calls below follow: the view leads to its query, the query to its
    // part, and the part to its three names and its text.
    ASSERT_EQ(host::drafting::set_view_query(m, view_, lines_[0]), 0);
    ASSERT_EQ(host::drafting::set_query_parts(m, lines_[0], {lines_[1]}), 0);
    ASSERT_EQ(host::drafting::set_part_identification(m, lines_[1], {"SHIP", "HULL", "BLOCK 12", "THE BLOCK"}), 0);
    ASSERT_EQ(o6irqry(&n_, &view_, &query, &ier), 0);
    EXPECT_EQ(query, lines_[0]);
    ASSERT_EQ(gj2lrqr(&n_, &query, &list, &count, &ier), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(items(list), std::vector<int>{lines_[1]});
    // Three names of 72 characters lie one after the other. The call gets the address of the first
    // and the width of one, and fills all three, as the check of the third shows.
    char names[3][72], text[80];
    ASSERT_EQ(gj0eri(&n_, &lines_[1], names[0], text, &ier, sizeof names[0], sizeof text), 0);
    EXPECT_EQ(std::string(names[2], 9), "BLOCK 12 ");
    EXPECT_EQ(std::string(names[0], 4), "SHIP");
    EXPECT_EQ(std::string(text, 10), "THE BLOCK ");
    // A query record of another form is refused, not read.
    const double wrong = 1.0;
    // Puts a real in place of the query that the view had until now, under the name o6irqry reads.
    ASSERT_EQ(host::model::set_parameter(m, "O6QUERY", 8, 1, &wrong, view_), 0);
    EXPECT_EQ(o6irqry(&n_, &view_, &query, &ier), 1);
    EXPECT_EQ(ier, 9708);
    guerjo();
}

}  // namespace
