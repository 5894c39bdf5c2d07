// The other view of a picked part overlaid as a temporary wireframe: thick dashed duplicates of
// the edges of a copy switched to the other view stay, the copy goes, the part is left as it was.
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/ship/plate_solids.h"
#include "host/ship/view_lists.h"
#include "hulfpdlg/tests/views_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfpdlg_test {
namespace {

class ViewCompare : public ViewsFixture {
protected:
    void SetUp() override {
        ViewsFixture::SetUp();
        for (int p : {deck, bracket}) {
            edges[p] = {hulparts_test::space_line({0, 0, 0}, {1000, 0, 0}),
                        hulparts_test::space_line({1000, 0, 0}, {1000, 500, 0})};
            host::ship::set_edges(kModel, geometry[p], edges[p]);
        }
        objects_before = host::objects::objects_of(kModel).size();
    }

    std::map<int, std::vector<int>> edges;
    std::size_t objects_before = 0;
};

TEST_F(ViewCompare, TheOtherViewOfOnePartIsLeftAsAThickDashedTemporaryWireframe) {
    // A view list declared with a design view, or a declared revision count, as the host has them
    // of parts whose views were not switched here; both stay for the cases after.
    struct Case {
        int views, view;
        bool view_list;
        int revisions;
        const char* text;
        std::size_t wires;
    };
    const Case cases[] = {
        {2, 1, false, -1, "Manufacturing view in wireframe    ", 2},
        {2, 2, false, -1, "Design view in wireframe           ", 2},
        {1, 1, false, -1, "No Manufacturing view              ", 0},
        {0, 0, false, -1, "No Manufacturing view              ", 0},
        {0, 0, true, -1, "Manufacturing view in wireframe    ", 2},
        {2, 1, true, 2, "Design view in wireframe           ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        make_free(deck, {c.views, c.view});
        if (c.view_list) host::ship::set_design_view(kModel, deck, {});
        if (c.revisions >= 0) host::ship::set_revision_count(kModel, deck, c.revisions);
        const int last = last_element();
        host::dm::reset();
        const int field = put_pick("SEL_PART", deck);
        EXPECT_EQ(step<Step1>("SHHVCMP")(&field), 0);
        host::objects::checkpoint();
        EXPECT_EQ(shown(), std::vector<std::string>{c.text});
        const std::vector<int> wires = made_since(last);
        ASSERT_EQ(wires.size(), c.wires);
        for (int w : wires) {
            const host::model::Header h = header_of(w);
            EXPECT_EQ(h.type, header_of(edges[deck][0]).type);  // a line, as the edges
            EXPECT_EQ(h.thickness, 4);
            EXPECT_EQ(h.line_type, 4);
            EXPECT_NE(h.state & host::model::kTemporary, 0u);
        }
        // The part, its view and its edges stay; the copy is gone.
        EXPECT_EQ(view_of(deck), c.view);
        for (int e : edges[deck]) EXPECT_TRUE(live(e));
        EXPECT_EQ(host::objects::objects_of(kModel).size(), objects_before);
        EXPECT_EQ(host::model::slot(kModel)->g(host::model::ges::kTempMode), 0);
        EXPECT_EQ(host::live_lists(), lists_before_);
        for (int w : wires) {
            int ier = 0;
            gieras(&kModel, &w, &ier);
        }
    }
}

TEST_F(ViewCompare, EachWayOfPickingGivesItsPartsAndTwoShowNoText) {
    make_free(deck, {2, 1});
    make_free(bracket, {2, 1});
    struct Case {
        const char* name;
        std::function<int()> field;
        std::size_t wires;
        bool text;
    };
    const Case cases[] = {
        {"two picks", [&] { return put_picks("SEL_PART", {deck, bracket}); }, 4, false},
        {"one pick twice in a row", [&] { return put_picks("SEL_PART", {deck, deck}); }, 2, true},
        {"a selection variable",
         [&] {
             hd::Field& f = variable("SEL_PART");
             f.element = bracket;
             return f.id;
         },
         2, true},
        {"nothing picked", [&] { return put_picks("SEL_PART", {}); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hd::fields().clear();
        hd::fields().enter(kSegment);
        const int last = last_element();
        host::dm::reset();
        const int field = c.field();
        EXPECT_EQ(step<Step1>("SHHVCMP")(&field), 0);
        host::objects::checkpoint();
        EXPECT_EQ(made_since(last).size(), c.wires);
        EXPECT_EQ(shown().size(), c.text ? 1u : 0u);
        EXPECT_EQ(host::objects::objects_of(kModel).size(), objects_before);
    }
}

TEST_F(ViewCompare, AFailingCallLeavesNoCopyNoWireframeAndTheModeLasting) {
    make_free(deck, {2, 1});
    int last = 0, field = 0;
    sweep(
        [&] {
            hd::fields().clear();
            hd::fields().enter(kSegment);
            field = put_pick("SEL_PART", deck);
            last = last_element();
            int scratch = 0;
            const int on = 1;
            gj0lns("        ", &scratch, 8);
            gj0mtrp(&on, &scratch);
        },
        [&](const std::string& routine) {
            SCOPED_TRACE(routine);
            const int result = step<Step1>("SHHVCMP")(&field);
            made();
            host::objects::checkpoint();
            // The calls of the comparison itself fail it; those inside the duplication and the
            // deletion are those routines' to absorb or pass on.
            static const std::set<std::string> own = {"GMINAM", "GMINTE", "GMIQVA", "GMISEL", "GJ7FPRV",
                                                      "GJ0LMS", "GJ0LNS", "GJ0MTRP", "GJ7CFP", "EGRPIL",
                                                      "GJ7MVW", "GJ7CEDG", "GICTHK", "GICTXT", "EGMPIL", "GIISTP"};
            if (routine.empty()) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(made_since(last).size(), 2u);
            } else if (own.count(routine)) {
                EXPECT_EQ(result, 1);
            }
            if (own.count(routine)) {
                EXPECT_EQ(reported(9100).size(), 1u);
            }
            if (result == 1) {
                EXPECT_FALSE(messages.empty());
                EXPECT_TRUE(made_since(last).empty());
            }
            EXPECT_EQ(view_of(deck), 1);
            EXPECT_EQ(host::objects::objects_of(kModel).size(), objects_before);
            // The object layer's lock name and change trap as they were, but where the call
            // that sets one back is the one failing.
            std::array<char, 8> lock{};
            int scratch = 0;
            gj0lms(lock.data(), &scratch, lock.size());
            if (routine != "GJ0LNS") {
                EXPECT_EQ(std::string(lock.data(), lock.size()), "        ");
            }
            if (routine != "GJ0MTRP") {
                EXPECT_EQ(host::objects::change_trap(), 1);
            }
            EXPECT_EQ(host::model::slot(kModel)->g(host::model::ges::kTempMode), 0);
            EXPECT_EQ(host::live_lists(), lists_before_);
            for (int w : made_since(last)) {
                int ier = 0;
                gieras(&kModel, &w, &ier);
            }
            guerjo();
        });
}

}  // namespace
}  // namespace hulfpdlg_test
