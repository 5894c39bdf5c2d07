// The display tools of the smart feature panel: the label of a primitive, its temporary display
// and the clean-up after it, the reframing of the view on it.
#include <algorithm>

#include "host/dialogue/view_reframing.h"
#include "host/model/layout.h"
#include "hulfpdlg/tests/features_fixture.h"

namespace hulfpdlg_test {
namespace {

namespace hm = host::model;

// Drives the label, display, clean-up and reframing steps on the primitives of a made-up solid and
// checks the elements, lists and brackets they leave. The helpers plant the host's answers: faces
// for a primitive, or pieces the host creates to show it. The steps take the primitive from
// LIS_PRIM; display keeps its temporaries in a list whose number goes into PTEMP, and leaving the
// row erases them, while a label's point goes into RMVPOINT. Tests plant the answers first and
// then count the live elements, since planting creates elements too.
class PrimitiveDisplay : public FeaturesFixture {
protected:
    static hm::Model& model() { return *hm::slot(kModel); }
    // A plane whose origin is the point given.
    static int plane_at(double x, double y, double z) {
        // After the origin come the vectors (1, 0, 0) and (0, 1, 0), the same for each plane, so
        // planes differ by their origin alone.
        const double def[9] = {x, y, z, 1, 0, 0, 0, 1, 0};
        int e = 0;
        EXPECT_EQ(hm::make_plane(model(), def, &e), 0);
        return e;
    }
    // A skin of one face on a planar surface (which is no temporary element: the erasure of the
    // skin leaves it).
    static int skin_on(int basis) {
        int face = 0, skin = 0;
        EXPECT_EQ(hm::make_face(model(), basis, {}, &face), 0);
        const int faces[] = {face}, senses[] = {1};
        EXPECT_EQ(hm::make_skin(model(), faces, senses, false, &skin), 0);
        return skin;
    }
    // The temporary elements the host makes to show an item: planes at x = 1, 2, ... and, with
    // skin, a skin last.
    static void shown_by(int item, int planes, bool skin = false) {
        // The surface under the skin is made at once, while the planes and the skin are made when
        // the host is asked to show the item. A count of elements taken after this call thus
        // includes the surface, which stays when the skin is erased. A basis of 0 stands for no
        // skin.
        int basis = 0;
        if (skin) {
            const double def[9] = {9, 0, 0, 1, 0, 0, 0, 1, 0};
            EXPECT_EQ(hm::make_planar_surface(model(), def, &basis), 0);
        }
        // planes and basis are captured by value because the function is kept and run after
        // shown_by() has returned. For two planes and a skin it makes planes at (1, 10, 20) and
        // (2, 10, 20), then the skin.
        hk::primitives::set_display_pieces(kModel, item, [planes, basis](int, std::vector<int>& made) {
            for (int i = 1; i <= planes; ++i) made.push_back(plane_at(i, 10, 20));
            if (basis) made.push_back(skin_on(basis));
            return 0;
        });
    }
    // The primitive's first face holds an element (a plane at the point).
    static void face_with_element(int primitive, double x, double y, double z) {
        hk::Answer faces, pieces;
        // The two answers are chained: GIRFSU gives face 7001 for the primitive, and GIRKRS gives
        // the plane for 7001. The face number is the same for any primitive, so two primitives
        // with faces in one test would share the key of the second answer.
        faces.lists.push_back({7001});
        pieces.lists.push_back({plane_at(x, y, z)});
        hk::declare("GIRFSU", hk::key_of({primitive}), faces);
        hk::declare("GIRKRS", hk::key_of({7001}), pieces);
    }
    // The primitive has no faces.
    static void no_faces(int primitive) {
        // The answer holds one empty list, which is not the same as an answer without a list.
        hk::Answer none;
        none.lists.push_back({});
        hk::declare("GIRFSU", hk::key_of({primitive}), none);
    }
    // A label is a point and a text element.
    static constexpr int kLabelElements = 2;
    static bool shown(int e) { return hm::header(hm::record(model(), e)).state & hm::kShow; }
    static bool live(int e) { return hm::record(model(), e) != nullptr; }
    // PTEMP holds the number of a list, not the elements, so it has one value however many
    // temporaries there are. No value and a first value of 0 both read as none.
    std::vector<int> temporaries() {
        const std::vector<int> held = integers("PTEMP");
        return held.empty() || held[0] == 0 ? std::vector<int>{} : list_words(held[0]);
    }
    // The label texts in the model: the elements with word 1000, with their texts and points.
    struct Label {
        int element = 0, primitive = 0;
        std::string text;
        std::array<double, 3> at{};
    };
    static std::vector<Label> labels() {
        // The walk starts from 0 and ends when next_element() gives 0 again; the last argument, 0,
        // takes in elements of all kinds. The labels are collected into a vector, so a caller can
        // erase them without disturbing the walk.
        std::vector<Label> out;
        for (int e = 0; (e = hm::next_element(model(), e, 0)) != 0;) {
            std::array<int, 9> w{};
            if (!host::ship::kept_words(kModel, e, 1000, &w)) continue;
            Label l{e, w[1], std::string(80, ' '), {}};
            int len = 0, a = 0, b = 0, ier = 0;
            const int first = 1;
            EXPECT_EQ(girtex(&kModel, &e, &first, &len, l.text.data(), l.at.data(), &a, &b, &ier, l.text.size()), 0);
            l.text.resize(std::size_t(len));
            out.push_back(l);
        }
        return out;
    }
};

// A primitive's second number is its smart type, with 0 for none, and its first is the solid type
// used in that case. Smart names are cut to nine characters, as in "SPECIAL B", while the solid
// name CUBOID keeps its trailing blanks. With neither name known, the step succeeds and makes
// nothing.
TEST_F(PrimitiveDisplay, LabelsAPrimitiveWithItsSmartOrSolidTypeAtItsFaceOrItsTemporaryElement) {
    struct Case {
        const char* what;
        Primitive p;
        bool through_temporaries;
        const char* text;  // nullptr: no label
    };
    const std::vector<Case> cases = {
        {"smart cutout, cut after nine characters", {9, 1, "A", false}, false, "SMART CUT"},
        {"cuboid of no smart type, shown through temporaries", {9, 0, "B", false}, true, "CUBOID          "},
        {"special bevel through temporaries", {24, 14, "C", false}, true, "SPECIAL B"},
        {"no smart type and a solid type of no name", {777, 0, "D", false}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_stores();
        primitives.clear();
        field("RMVPOINT").values.clear();
        const int solid = analysed_panel(plate, {c.p});
        const int primitive = primitives[0];
        if (c.through_temporaries) {
            hk::primitives::set_display_answer(kModel, primitive, 0);
            shown_by(primitive, 2);
        } else {
            face_with_element(primitive, 4, 5, 6);
        }
        // Labels of an earlier case are erased before the count, so that labels() afterwards gives
        // just what this run made.
        for (const Label& l : labels()) hm::erase_element(model(), l.element);
        const int before = live_elements();
        put_integers("LIS_PRIM", {primitive});
        ASSERT_EQ(label(), 0) << reported();
        const std::vector<Label> made = labels();
        if (!c.text) {
            EXPECT_TRUE(made.empty());
            EXPECT_TRUE(field("RMVPOINT").values.empty());
            EXPECT_EQ(live_elements(), before);
            continue;
        }
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].text, c.text);
        EXPECT_EQ(made[0].primitive, primitive);
        // Through temporaries the label sits at the origin of the first plane shown, (1, 10, 20),
        // not at that of the second; otherwise it sits at the plane on the face, (4, 5, 6).
        const std::array<double, 3> at = c.through_temporaries ? std::array<double, 3>{1, 10, 20}
                                                               : std::array<double, 3>{4, 5, 6};
        EXPECT_EQ(made[0].at, at);
        // The point went into RMVPOINT; the temporaries are gone again.
        const std::vector<int> points = integers("RMVPOINT");
        ASSERT_EQ(points.size(), 1u);
        EXPECT_TRUE(hm::is_kind(model(), points[0], hm::kind::kPoint));
        EXPECT_EQ(live_elements(), before + kLabelElements);
        EXPECT_EQ(hk::primitives::open_brackets(kModel, solid), 0);
    }
}

TEST_F(PrimitiveDisplay, AFaceElementThatCannotBePreparedGivesNoLabelAndNoError) {
    analysed_panel(plate, {{9, 1, "A", false}});
    face_with_element(primitives[0], 1, 2, 3);
    // This takes the first plane in the model, so the one face_with_element() has just made must
    // come before any other.
    hk::primitives::set_unusable(kModel, hm::next_element(model(), 0, hm::kind::kPlane));
    put_integers("LIS_PRIM", {primitives[0]});
    host::journal::record(true);
    ASSERT_EQ(label(), 0) << reported();
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(host::journal::count("GJ0RJO"), 1);
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(PrimitiveDisplay, APrimitiveTheHostHighlightsItselfMakesNoTemporaries) {
    const int solid = analysed_panel(plate, {{9, 0, "A", false}});
    const int before = live_elements();
    // No display answer is set here, unlike in the tests with temporaries, so the primitive itself
    // ends up highlighted and PTEMP stays without a value.
    ASSERT_EQ(pick_primitive(primitives[0]), 0) << reported();
    EXPECT_TRUE(hm::highlighted(model(), primitives[0]));
    EXPECT_FALSE(hm::highlighted(model(), solid));
    EXPECT_TRUE(field("PTEMP").values.empty());
    EXPECT_EQ(live_elements(), before);
}

// The first primitive is shown by two planes and a skin, the second by one plane, so the lists
// held in PTEMP go from three elements to one and then to none. The names number the pieces in the
// order the host made them, the skin being the third.
TEST_F(PrimitiveDisplay, ShowsAPrimitiveThroughNamedTemporariesUntilTheNextPickOrTheRowIsLeft) {
    const int solid = analysed_panel(plate, {{9, 0, "CUTOUT_A", false}, {9, 0, "CUTOUT_B", false}});
    for (int p : primitives) {
        hk::primitives::set_display_answer(kModel, p, 0);
        shown_by(p, p == primitives[0] ? 2 : 1, p == primitives[0]);
    }
    const int before = live_elements();
    ASSERT_EQ(pick_primitive(primitives[0]), 0) << reported();
    const std::vector<int> first = temporaries();
    ASSERT_EQ(first.size(), 3u);
    const char* const names[] = {"PRIM CUTOUT_A  VISU  1", "PRIM CUTOUT_A  VISU  2", "PRIM CUTOUT_A  VISU  3"};
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(hm::element_identifier(model(), first[i]).value_or(""), names[i]);
        EXPECT_TRUE(hm::highlighted(model(), first[i]));
    }
    // The skin is shown, its face hidden.
    std::vector<hm::SkinFace> faces;
    ASSERT_TRUE(hm::skin_faces(model(), first[2], faces));
    EXPECT_TRUE(shown(first[2]));
    EXPECT_FALSE(shown(faces[0].face));
    EXPECT_EQ(hk::primitives::open_brackets(kModel, solid), 0);

    // The second pick is made without leaving the row, so the display step itself has to erase the
    // three earlier temporaries before it puts its own list into PTEMP.
    ASSERT_EQ(pick_primitive(primitives[1]), 0) << reported();
    for (int e : first) EXPECT_FALSE(live(e));
    ASSERT_EQ(temporaries().size(), 1u);
    EXPECT_EQ(field("PTEMP").values.size(), 1u);

    ASSERT_EQ(leave_primitive(), 0) << reported();
    EXPECT_TRUE(field("PTEMP").values.empty());
    EXPECT_EQ(live_elements(), before);
    for (int p : primitives) EXPECT_FALSE(hm::highlighted(model(), p));
}

TEST_F(PrimitiveDisplay, NamesTemporariesWithoutTheirNumberWhenTheIdentifierLeavesNoRoom) {
    // A name has room for 72 characters. "PRIM " takes 5 and "  VISU  1" takes 9, so an identifier
    // of 58 just fits: 5 + 58 + 9 = 72. With 59 the total would be 73, so the ending is dropped
    // whole and the name has 64 characters. With 72 even the shorter form, 77 long, is cut at 72.
    for (const std::size_t length : {58u, 59u, 72u}) {
        SCOPED_TRACE(length);
        reset_stores();
        primitives.clear();
        const std::string identifier(length, 'X');
        analysed_panel(plate, {{9, 0, identifier, false}});
        hk::primitives::set_display_answer(kModel, primitives[0], 0);
        shown_by(primitives[0], 1);
        ASSERT_EQ(pick_primitive(primitives[0]), 0) << reported();
        const std::vector<int> made = temporaries();
        ASSERT_EQ(made.size(), 1u);
        const std::string expected = length == 58 ? "PRIM " + identifier + "  VISU  1"
                                                  : ("PRIM " + identifier).substr(0, 72);
        EXPECT_EQ(hm::element_identifier(model(), made[0]).value_or(""), expected);
        ASSERT_EQ(leave_primitive(), 0) << reported();
    }
}

TEST_F(PrimitiveDisplay, ReframesTheViewOnTheFaceElementOrTheTemporaries) {
    analysed_panel(plate, {{9, 0, "WITH FACE", false}, {9, 0, "NO FACE", false}, {9, 0, "NOT ITSELF", false}});
    face_with_element(primitives[0], 1, 2, 3);
    // Read while the planted plane is the only one made by this test; the temporary planes appear
    // later, when the second reframing asks for them.
    const int face_element = hm::next_element(model(), 0, hm::kind::kPlane);
    no_faces(primitives[1]);
    shown_by(primitives[1], 2);
    hk::primitives::set_display_answer(kModel, primitives[2], 0);
    const int before = live_elements();

    put_integers("LIS_PRIM", {primitives[0]});
    ASSERT_EQ(reframe(), 0) << reported();
    put_integers("LIS_PRIM", {primitives[1]});
    ASSERT_EQ(reframe(), 0) << reported();
    // done is a reference to the host's own record, so the size check at the end sees whether the
    // failing third call added a reframing.
    const auto& done = host::dialogue::reframings();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].elements, std::vector<int>{face_element});
    EXPECT_EQ(done[1].elements.size(), 2u);
    for (const auto& r : done) EXPECT_EQ(std::make_pair(r.option1, r.option2), std::make_pair(10, 2));
    // The two temporaries served the reframing only: their numbers remain in the record, but the
    // elements must be gone when the step returns.
    for (int e : done[1].elements) EXPECT_FALSE(live(e));
    EXPECT_EQ(live_elements(), before);

    put_integers("LIS_PRIM", {primitives[2]});
    // The third primitive has neither faces nor pieces planted, and its display answer is 0. The
    // step must report 20009 and leave the view alone.
    EXPECT_EQ(reframe(), 1);
    EXPECT_NE(reported().find("20009"), std::string::npos) << reported();
    EXPECT_EQ(done.size(), 2u);
}

// A pick that is no primitive of the solid, or none at all, and a solid without primitives: each
// step succeeds or fails reported, and leaves no element, list or open bracket behind.
TEST_F(PrimitiveDisplay, APickThatIsNoPrimitiveLeavesNothingBehind) {
    struct Case {
        const char* what;
        bool no_primitives;
        int pick;  // 0: an element of the model that is no primitive; -1: no pick
        bool through_temporaries;
    };
    const std::vector<Case> cases = {
        {"an element of no solid", false, 0, false},
        {"an element of no solid, shown through temporaries", false, 0, true},
        {"no element at all", false, 987654, false},
        {"no element at all, shown through temporaries", false, 987654, true},
        {"a negative number", false, -5, false},
        {"a solid without primitives, no pick", true, -1, false},
    };
    // The display step is called directly with its field ids, so that it reads LIS_PRIM exactly as
    // the case left it, including without a value.
    const std::vector<std::pair<const char*, std::function<int()>>> steps = {
        {"label", [this] { return label(); }},
        {"display", [this] { return step("SHHSPL", id("LIS_PRIM"), id("SEL_SOL"), id("PTEMP"), id("COL_TYPE"),
                                         id("COL_NUMB"), id("COL_JPRI"), id("COL_VIEW"), id("COL_MODI")); }},
        {"clean-up", [this] { return leave_primitive(); }},
        {"reframe", [this] { return reframe(); }},
    };
    for (const Case& c : cases) {
        for (const auto& [name, run] : steps) {
            SCOPED_TRACE(std::string(c.what) + ", " + name);
            reset_stores();
            primitives.clear();
            field("RMVPOINT").values.clear();
            const int solid = analysed_panel(plate, c.no_primitives ? std::vector<Primitive>{}
                                                                    : std::vector<Primitive>{{9, 1, "P", false}});
            int pick = c.pick;
            // 0 is replaced by a real plane, so the pick names a live element that belongs to no
            // solid. As -1 already stands for no pick, the negative number tried is -5.
            if (pick == 0) pick = plane_at(7, 7, 7);
            if (c.through_temporaries) {
                hk::primitives::set_display_answer(kModel, pick, 0);
                shown_by(pick, 2);
            }
            if (pick == -1) {
                field("LIS_PRIM").values.clear();
            } else {
                put_integers("LIS_PRIM", {pick});
            }
            // Counted after the stray plane is made, so that it is not taken for something the
            // step left behind.
            const int before = live_elements();
            const int result = run();
            EXPECT_TRUE(result == 0 || result == 1);
            if (result == 1) {
                EXPECT_FALSE(reported().empty());
            }
            if (!field("PTEMP").values.empty()) {
                ASSERT_EQ(leave_primitive(), 0) << reported();
            }
            // A step may still make a label for such a pick. Each point in RMVPOINT then accounts
            // for two elements, the point and its text; anything beyond that is a leftover.
            const int points = static_cast<int>(integers("RMVPOINT").size());
            EXPECT_EQ(live_elements(), before + kLabelElements * points);
            EXPECT_EQ(lists(), lists_before_);
            EXPECT_EQ(hk::primitives::open_brackets(kModel, solid), 0);
            guerjo();
        }
    }
}

// Hundreds of primitives fill as many rows; past 999 temporaries a number no longer fits its
// three columns.
TEST_F(PrimitiveDisplay, HundredsOfPrimitivesAndTemporaries) {
    std::vector<Primitive> many(300, Primitive{9, 0, "", false});
    // Each identifier is different, so the names checked below, which begin with PRIM P299, can
    // come only from the primitive picked.
    for (std::size_t i = 0; i < many.size(); ++i) many[i].identifier = "P" + std::to_string(i);
    analysed_panel(plate, many);
    for (const char* k : kColumns) EXPECT_EQ(field(k).values.size(), many.size()) << k;
    EXPECT_EQ(integers("COL_JPRI"), primitives);
    hk::primitives::set_display_answer(kModel, primitives[299], 0);
    shown_by(primitives[299], 1000);
    const int before = live_elements();
    ASSERT_EQ(pick_primitive(primitives[299]), 0) << reported();
    const std::vector<int> made = temporaries();
    ASSERT_EQ(made.size(), 1000u);
    // Numbers start at 1, so index 998 is number 999, the last that fits three columns. Index 999
    // is number 1000 and shows as three asterisks; the temporary is still made, listed and erased
    // like the others.
    EXPECT_EQ(hm::element_identifier(model(), made[998]).value_or(""), "PRIM P299  VISU999");
    EXPECT_EQ(hm::element_identifier(model(), made[999]).value_or(""), "PRIM P299  VISU***");
    ASSERT_EQ(leave_primitive(), 0) << reported();
    EXPECT_EQ(live_elements(), before);
    EXPECT_EQ(lists(), lists_before_);
}

// Each host call of a display step failing in turn: the step fails, reported, with its lists
// freed, the solid's bracket closed and no temporary element left but those PTEMP holds.
TEST_F(PrimitiveDisplay, AFailingHostCallLeavesNoTemporaryElementBehind) {
    struct Case {
        const char* what;
        bool through_temporaries, with_face;
        std::function<int()> run;
    };
    // The two flags choose what the setup plants: pieces with a display answer of 0, a face with
    // an element, or, with both false, no faces and two planes for the reframing to fall back on.
    const std::vector<Case> cases = {
        {"display", true, false, [this] { return pick_primitive(primitives[0]); }},
        {"label through temporaries", true, false, [this] { return label(); }},
        {"label at a face", false, true, [this] { return label(); }},
        {"reframe on temporaries", false, false, [this] { return reframe(); }},
        {"reframe on a face", false, true, [this] { return reframe(); }},
        {"clean-up", true, false, [this] { return leave_primitive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int solid = 0, before = 0;
        std::size_t labels_before = 0;
        // The text of the table entry decides whether the setup makes a pick first, so both must
        // be changed together.
        const bool cleanup = std::string(c.what) == "clean-up";
        each_call_failing(
            [&] {
                // Temporaries of the round before are erased while PTEMP still names their list;
                // once the stores are reset, the test could no longer reach them. An ASSERT in
                // this function leaves the function only, not the test.
                if (!field("PTEMP").values.empty()) {
                    ASSERT_EQ(leave_primitive(), 0) << reported();
                }
                reset_stores();
                primitives.clear();
                field("RMVPOINT").values.clear();
                solid = analysed_panel(plate, {{9, 1, "P", false}});
                if (c.through_temporaries) {
                    hk::primitives::set_display_answer(kModel, primitives[0], 0);
                    shown_by(primitives[0], 1, true);
                } else if (!c.with_face) {
                    no_faces(primitives[0]);
                    shown_by(primitives[0], 2);
                }
                if (c.with_face) face_with_element(primitives[0], 1, 2, 3);
                put_integers("LIS_PRIM", {primitives[0]});
                // For the clean-up case this count comes before the pick, so the temporaries the
                // pick makes are not part of it and must be gone in the end.
                before = live_elements();
                if (cleanup) {
                    ASSERT_EQ(pick_primitive(primitives[0]), 0) << reported();
                }
                labels_before = labels().size();
            },
            [&] { return c.run(); },
            [&](const std::string& routine, int result) {
                // A failing gbmprb leaves its bracket as the host has it.
                if (routine != "GBMPRB") {
                    EXPECT_EQ(hk::primitives::open_brackets(kModel, solid), 0) << routine;
                }
                if (result == 0) return;  // a failure the step clears and goes on from
                // What PTEMP holds is the panel's: the clean-up on leaving the row erases it.
                if (!field("PTEMP").values.empty()) {
                    ASSERT_EQ(leave_primitive(), 0) << routine << reported();
                }
                EXPECT_EQ(lists(), lists_before_) << routine;
                // What stays is a label point handed to RMVPOINT (the dialogue erases it on leaving
                // the row) and the label's text once its word is written.
                const int texts = static_cast<int>(labels().size() - labels_before);
                // A failure between the two parts of a label leaves a point without a text: texts
                // is 0, points is 1, and one element more than before is right. A text without its
                // point is not allowed, hence the check that texts does not exceed points.
                const int points = static_cast<int>(integers("RMVPOINT").size());
                EXPECT_LE(texts, points) << routine;
                EXPECT_EQ(live_elements(), before + texts + points) << routine;
            });
        // The setup clears up after the round before it, so what the last round of a sweep leaves
        // in PTEMP is erased here.
        if (!field("PTEMP").values.empty()) {
            ASSERT_EQ(leave_primitive(), 0) << reported();
        }
    }
}

}  // namespace
}  // namespace hulfpdlg_test
