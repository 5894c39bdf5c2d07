// The "Update Views" list: a line for each draft and, under it, one for each view that is not up
// to date, the lists emptied first and the records' table freed on every path; and the highlight
// of a listed view in the visualisation.
#include <cstring>
#include <string>
#include <vector>

#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/drafting/visual_highlights.h"
#include "host/lists/lists.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
using Step0 = int (*)();
using Highlight = int (*)(const int*, const int*, const int*, int*);
namespace hd = host::dialogue;

const char* const kModelTextUpdateViews =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "view 1 0 0 0 -50 50 50 -50\n";

class UpdateViewsPanel : public viewtest::ViewTest {
public:
    void SetUp() override { begin(); }
    void begin() {
        start(kModelTextUpdateViews, {}, {"IND_US", "VAL_US"});
        hd::panels().create("", "PANEL", "PNLUS   ");
        hd::panels().create("PNLUS   ", "FIELD", "VAL_US");
        messages_.clear();
        views_ = views();
        ASSERT_EQ(views_.size(), 3u);
        const char* const names[] = {"FRONT VIEW", "TOP VIEW", "DETAIL A"};
        for (int i = 0; i < 3; ++i) {
            int ier = 0;
            const int len = int(std::strlen(names[i]));
            ASSERT_EQ(gicide(&kModel, &views_[std::size_t(i)], &len, names[i], &ier, std::strlen(names[i])), 0);
        }
        // The second and third are made from 3D; the second is up to date.
        for (int i : {1, 2}) {
            const int type = 1, display = 1, len = 0, size = 80, state = i == 1 ? 1 : 0;
            int ier = 0;
            ASSERT_EQ(a10cop(&kModel, &views_[std::size_t(i)], &type, " ", &len, &display, "IEXACT  ", "IATTR   ",
                             &size, &ier, 1, 8, 8),
                      0);
            ASSERT_EQ(a10mlu(&kModel, &views_[std::size_t(i)], &state, &ier), 0);
        }
        draft_ = host::model::next_element(*host::model::slot(kModel), 0, host::model::kind::kDraft);
        step_ = viewtest::step_address<Step0>("A1TIUS");
        ASSERT_NE(step_, nullptr);
        tables_ = host::host_storage_counts().tables;
    }
    static std::vector<std::string> texts(const char* key) {
        std::vector<std::string> out;
        for (const auto& v : hd::fields().by_key(key)->values) out.push_back(v.text);
        return out;
    }
    // As the store keeps them, without trailing blanks.
    static std::string marker(int elem, char type) {
        std::string m(5, ' ');
        std::memcpy(m.data(), &elem, sizeof elem);
        m[4] = type;
        return m;
    }
    static std::string row(const std::string& name) { return "    " + name; }

    std::vector<int> views_;
    int draft_ = 0;
    std::size_t tables_ = 0;
    Step0 step_ = nullptr;
};

TEST_F(UpdateViewsPanel, TheDraftAndItsViewsNotUpToDateAreListed) {
    put("IND_US", std::string("OLD"));
    put("VAL_US", std::string("OLD ROW"));
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(texts("IND_US"),
              (std::vector<std::string>{marker(draft_, 'D'), marker(views_[0], 'V'), marker(views_[2], 'V')}));
    EXPECT_EQ(texts("VAL_US"), (std::vector<std::string>{row("D1"), row("FRONT VIEW"), row("DETAIL A")}));
    EXPECT_EQ(host::host_storage_counts().tables, tables_);
    EXPECT_TRUE(messages_.empty());
}

// The lists are made anew each time, also when they already hold several rows.
TEST_F(UpdateViewsPanel, ListingAgainDoesNotRepeatTheRows) {
    EXPECT_EQ(step_(), 0);
    const std::vector<std::string> markers = texts("IND_US"), rows = texts("VAL_US");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(step_(), 0);
    EXPECT_EQ(texts("IND_US"), markers);
    EXPECT_EQ(texts("VAL_US"), rows);
}

TEST_F(UpdateViewsPanel, AHostFailureEndsTheListAndFreesTheTable) {
    viewtest::sweep({"GMIQID", "GMIQVA", "GMORAL", "A10RVD", "ALTES", "GIUPLA", "A10ROP", "A10RLU", "GMIPTR",
                     "GMOPTR", "GMOKCH", "HMKHLT"},
                    [this] { begin(); }, [this](int*) { return step_(); },
                    [this](int r, int, const char*) {
                        EXPECT_EQ(r, 0);
                        EXPECT_EQ(host::host_storage_counts().tables, tables_);
                    });
}

TEST_F(UpdateViewsPanel, AListedViewIsHighlightedInTheVisualisationAndBackOff) {
    const auto highlight = viewtest::routine<Highlight>("A1TISH");
    ASSERT_NE(highlight, nullptr);
    const int mode = 0, on = 1, off = 0, none = 0;
    int ier = -1;
    EXPECT_EQ(highlight(&mode, &views_[0], &on, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(host::drafting::visually_highlighted(views_[0]));
    EXPECT_EQ(highlight(&mode, &views_[0], &off, &ier), 0);
    EXPECT_FALSE(host::drafting::visually_highlighted(views_[0]));
    // No element: nothing to convert, nothing changes.
    EXPECT_EQ(highlight(&mode, &none, &on, &ier), 0);
    EXPECT_EQ(ier, 0);
    // A conversion that fails leaves its error and highlights nothing.
    for (const char* routine : {"GIUCNZ", "AUXNUM"}) {
        host::journal::fail(routine, 9708, 1);
        EXPECT_EQ(highlight(&mode, &views_[1], &on, &ier), 0);
        EXPECT_EQ(ier, 9708) << routine;
        EXPECT_FALSE(host::drafting::visually_highlighted(views_[1]));
        host::journal::reset();
        guerjo();
    }
}

}  // namespace
