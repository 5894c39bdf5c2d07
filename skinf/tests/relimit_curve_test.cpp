// The relimiting curve: used as picked when it bounds the first skin, projected onto it when it
// does not, made a relimit mark; the turn of TRIM ALL into TRIM EL1 and the back steps.
#include <string>

#include "relimit_fixture.h"

namespace {

using namespace skinf::area;
using host::kernel::Answer;
using host::kernel::key_of;
using host::kernel::made;

class SkinfRelimitCurve : public SkinfRelimitTest {
  protected:
    // A line above the skins, which bounds none of their faces.
    int free_line() {
        const double p[3] = {0, 0, 10}, q[3] = {100, 0, 10};
        int line = 0;
        EXPECT_EQ(host::model::make_line(model(), p, 1, q, 1, &line), 0);
        return line;
    }
    // The second side vector, towards the mark's curve chain.
    static void declare_mark_vector() {
        Answer chain, vector;
        chain.lists = {{}};
        vector.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
        host::kernel::declare("SKGMHN", "", chain);
        host::kernel::declare("SKSEVC", "", vector);
    }
};

TEST_F(SkinfRelimitCurve, AnEdgeOfTheFirstSkinIsUsedAsPickedAndItsBackStepErasesWhatTheCommandMade) {
    using namespace selection;
    open(kRelimitTrimEl1);
    pick_first("SKI", false);
    // An earlier temporary element of the command goes with the back step too.
    const double o[3] = {1, 2, 3};
    int earlier = 0;
    ASSERT_EQ(host::model::make_point(model(), o, &earlier), 0);
    push_handle(stack(stacks::kTemp), earlier);
    declare_curve_mark(s_.curve);
    host::journal::record(true);
    pick("CCV", s_.curve);
    ASSERT_TRUE(step("SKTSCV"));
    EXPECT_EQ(host::journal::count("GSCPC3"), 0);
    EXPECT_EQ(host::journal::count("SKGEND"), 1);
    const int mark = sel(kElem2);
    EXPECT_EQ(sel(kNsel), 2);
    EXPECT_EQ(attributes(mark).type, host::kernel::kFilletMesh);
    EXPECT_EQ(sel(kType2), 24);
    EXPECT_EQ(sel(kCurve2), s_.curve);
    const std::vector<int> listed = temp();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], earlier);
    EXPECT_EQ(attributes(listed[1]).type, host::model::kind::kLine);
    declare_mark_vector();
    ASSERT_TRUE(step("SKTCVC"));
    const int vector = sel(kVec2);
    ASSERT_TRUE(live(vector));

    ASSERT_TRUE(step("SKNSCV"));
    EXPECT_EQ(sel(kNsel), 1);
    EXPECT_FALSE(live(mark));
    EXPECT_FALSE(live(vector));
    for (int e : listed) EXPECT_FALSE(live(e));
    EXPECT_TRUE(temp().empty());
    // The picked curve is the model's: it stays.
    EXPECT_TRUE(live(s_.curve));
    EXPECT_TRUE(live(s_.skin_a));
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(SkinfRelimitCurve, ACurveBesideTheSkinGivesWayToItsProjectionOrIsRefusedWhenThereIsNone) {
    using namespace selection;
    struct Case {
        const char* name;
        bool projects;
    };
    for (const Case c : {Case{"projected", true}, Case{"no projection", false}}) {
        SCOPED_TRACE(c.name);
        open(kBreak);
        pick_first("SKIN1", false);
        const int line = free_line();
        Answer projection;
        if (c.projects) projection.creates = {{host::model::kind::kLine, 1, std::vector<std::int32_t>(12, 0)}};
        projection.ints = {c.projects ? 1 : 0};
        host::kernel::declare("GSCPC3", key_of({0, line, s_.skin_a}), projection);
        const int projected = c.projects ? line + 1 : line;
        declare_curve_mark(projected);
        lines_.clear();
        pick("CCV", line);
        ASSERT_TRUE(step("SKTSCV"));
        if (c.projects) {
            EXPECT_EQ(sel(kCurve2), projected);
            EXPECT_EQ(sel(kNsel), 2);
            EXPECT_TRUE(host::model::highlighted(model(), projected));
            EXPECT_FALSE(host::model::highlighted(model(), line));
            EXPECT_EQ(temp().front(), projected);
            EXPECT_TRUE(lines_.empty()) << lines_.front();
        } else {
            // The error stands: the step ends with nothing made or recorded.
            ASSERT_EQ(lines_.size(), 1u);
            EXPECT_NE(lines_.front().find("20004"), std::string::npos) << lines_.front();
            EXPECT_EQ(sel(kNsel), 1);
            EXPECT_EQ(sel(kElem2), 0);
            EXPECT_TRUE(temp().empty());
            EXPECT_EQ(host::model::next_element(model(), 0, host::kernel::kFilletMesh), 0);
            guerjo();
        }
        ASSERT_TRUE(step("SKNSCV"));
        EXPECT_TRUE(live(line));
        EXPECT_FALSE(c.projects && live(projected));
        leave();
    }
}

TEST_F(SkinfRelimitCurve, InTrimAllTheCurveTurnsTheCommandIntoTrimEl1AndItsBackStepTurnsItBack) {
    using namespace selection;
    open(kRelimitTrimAll);
    pick_first("SKIN1", true);
    const int first_vector = sel(kVec1);
    declare_curve_mark(s_.curve);
    pick("CCV", s_.curve);
    ASSERT_TRUE(step("SKTSCC"));
    EXPECT_EQ(command(), 12);
    EXPECT_EQ(sel(kVec1), 0);
    EXPECT_FALSE(live(first_vector));
    EXPECT_EQ(sel(kType2), 24);
    ASSERT_TRUE(step("SKNSCC"));
    EXPECT_EQ(command(), 11);
    EXPECT_EQ(sel(kNsel), 1);
    EXPECT_EQ(sel(kSide1), 1);
    const int vector = sel(kVec1);
    EXPECT_TRUE(live(vector));
    EXPECT_EQ(temp(), std::vector<int>{vector});
    EXPECT_EQ(host::pending_error(), 0);
}

// The first element built of faces is itself a temporary element of the command: backing out of
// the curve erases the others and leaves it standing, in TRIM ALL with its side vector again.
TEST_F(SkinfRelimitCurve, BackingOutOfTheCurveKeepsAFirstElementBuiltOfFaces) {
    using namespace selection;
    struct Case {
        RelimitDialogue dialogue;
        const char *select, *unselect;
        int command;
    };
    for (const Case& c : {Case{kRelimitTrimEl1, "SKTSCV", "SKNSCV", 12}, Case{kRelimitTrimAll, "SKTSCC", "SKNSCC", 11}}) {
        SCOPED_TRACE(c.dialogue.start);
        open(c.dialogue);
        pick("FST_FAC", s_.a1);
        ASSERT_TRUE(step("SKTSF1"));
        ASSERT_TRUE(step("SKTSF3"));
        const int first = sel(kElem1);
        const bool all = c.command == 11;
        if (all) {
            declare_vectors({first});
            ASSERT_TRUE(step("SKTCVC"));
        }
        ASSERT_EQ(temp().front(), first);
        declare_curve_mark(s_.curve);
        pick("CCV", s_.curve);
        ASSERT_TRUE(step(c.select));
        const int mark = sel(kElem2);
        const std::vector<int> made = temp();
        declare_mark_vector();
        ASSERT_TRUE(step("SKTCVC"));
        ASSERT_TRUE(step(c.unselect));
        EXPECT_FALSE(live(mark));
        for (int e : made) {
            if (e != first) {
                EXPECT_FALSE(live(e)) << e;
            }
        }
        EXPECT_TRUE(live(first));
        EXPECT_EQ(sel(kElem1), first);
        EXPECT_EQ(sel(kNsel), 1);
        EXPECT_EQ(command(), c.command);
        std::vector<int> left{first};
        if (all) {
            EXPECT_TRUE(live(sel(kVec1)));
            left.push_back(sel(kVec1));
        }
        // Still listed, so that the end of the command takes it away.
        EXPECT_EQ(temp(), left);
        EXPECT_EQ(host::pending_error(), 0);
        EXPECT_TRUE(lines_.empty()) << lines_.front();
        leave();
        // The exit's clean-up of the command's skins is not what is tested here.
        guerjo();
    }
}

TEST_F(SkinfRelimitCurve, TheMarksElementListIsHandedBackAlsoWhenTheStepFails) {
    using namespace selection;
    struct Case {
        const char* routine;
        int handed_back;
    };
    for (const Case c : {Case{"GSCMHN", 0}, Case{"GIITNS", 1}, Case{"GIAMOD", 1}}) {
        SCOPED_TRACE(c.routine);
        open(kRelimitTrimEl1);
        pick_first("SKI", false);
        declare_curve_mark(s_.curve);
        host::journal::record(true);
        host::journal::fail(c.routine, 77);
        pick("CCV", s_.curve);
        ASSERT_TRUE(step("SKTSCV"));
        EXPECT_EQ(host::journal::count("SKGEND"), c.handed_back);
        EXPECT_EQ(sel(kNsel), 1);
        host::journal::reset();
        guerjo();
        leave();
        EXPECT_EQ(host::model::next_element(model(), 0, host::kernel::kFilletMesh), 0);
    }
}

}  // namespace
