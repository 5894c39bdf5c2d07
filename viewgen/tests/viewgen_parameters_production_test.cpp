// The view parameters panel in the drawing-production mode: a setup of the view, or the drawing
// type chosen, locks the hidden-line fields and names the drawing type; the view's filter and the
// ship part of its query are shown; host failures at each call end the fill, reported.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/dialogue/information.h"
#include "host/drafting/production_queries.h"
#include "host/drafting/services.h"
#include "host/drafting/view_parameters.h"
#include "host/model/internal.h"
#include "host/model/model.h"
#include "view_test_fixture.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;
namespace kind = host::model::kind;
using FillParameters = int (*)(const int*, int*);

// The view with a layer filter of its own, and two lines that stand for setups, queries and parts.
const char* const kProductionModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "filter F1 1 view\n"
    "line 0 0 0 10 0 0\n"
    "line 0 5 0 10 5 0\n"
    "line 0 9 0 10 9 0\n";
// No filter anywhere.
const char* const kPlainModel =
    "draft D1\n"
    "bplane 0 0 0 1 0 0 0 1 0\n"
    "view 1 0 0 0 -50 50 50 -50\n"
    "line 0 0 0 10 0 0\n"
    "line 0 5 0 10 5 0\n"
    "line 0 9 0 10 9 0\n";

// JSETUP and JFILTER receive the element numbers that go with the names shown in LISETUPS and
// FILTRES; the tests read them back as information integers.
const char* const kIntegers[] = {"VAR_VIEW", "VAR_DRXE", "C0M_LAEC", "PAN20_DT", "PAN20_TR",
                                 "FIL_THK",  "PAN20_L3", "JSETUP",   "JFILTER"};
const char* const kTexts[] = {"PAN20_34", "INTE_AXE", "PAN20_21", "PAN20_22", "PAN20_23", "PAN20_24",
                              "PAN20_PA", "PAN20_31", "PAN20_32", "PAN20_33", "PAN20_41", "LISETUPS",
                              "FILTRES",  "S_PROJVA", "S_PROJGA"};

// Fills a hand-made panel with the production variable set to 1. Lines of the model play the
// setups, queries and parts, so each test decides what the view is linked to before calling fill.
class ProductionPanel : public viewtest::ViewTest {
  public:
    void SetUp() override { begin(kProductionModel); }
    // Information given by name is kept outside the fixture, so it is dropped here as well as in
    // begin; a value left over would look like one the fill had handed on.
    void TearDown() override {
        hd::reset_information();
        ViewTest::TearDown();
    }
    // Either model may be given: both have one view and the same three lines, so the indexes used
    // by the tests hold for both, and they differ in the filter alone.
    void begin(const char* model) {
        start(model, {std::begin(kIntegers), std::end(kIntegers)}, {std::begin(kTexts), std::end(kTexts)});
        hd::reset_information();
        for (const char* k : {"PAN20_EC", "PAN20_RO"}) hd::fields().declare(k, 5, {hd::kReal});
        hd::panels().create("", "PANEL", "PANEL20 ");
        std::vector<std::string> objects(std::begin(kIntegers), std::end(kIntegers));
        objects.insert(objects.end(), std::begin(kTexts), std::end(kTexts));
        // The three drawing-type choices have no field of their own; they are objects whose
        // availability the tests check.
        for (const char* o : {"PAN20_EC", "PAN20_RO", "H_GASETU", "H_GASAME", "H_GASTAN"}) objects.emplace_back(o);
        // Every object starts shown, so that a hidden one tells.
        for (const auto& o : objects) {
            hd::panels().create("PANEL20 ", "FIELD", o);
            hd::panels().find(o)->visible = true;
        }
        auto& m = *host::model::slot(kModel);
        view_ = views().at(0);
        lines_.clear();
        // Each call returns the element after the one given and 0 at the end, so lines_ follows
        // the order of the model, which the test of several default setups depends on.
        for (int e = 0; (e = host::model::next_element(m, e, kind::kLine)) != 0;) lines_.push_back(e);
        ASSERT_EQ(lines_.size(), 3u);
        put("VAR_VIEW", view_);
        put("VAR_DRXE", 2);
        // The value 1 selects the production mode; what fill passes on is the id of this field.
        put("C0M_LAEC", 1);
        // Hidden lines "choose", intensity 1, texture 2: all three fields open unless locked.
        int c[4] = {1, 0, 1, 2}, words[2] = {}, ier = 0;
        // The order is hidden, projection, intensity, texture. With names counting from 1, the
        // codes 1, 1 and 2 appear as PAN20H12, PAN20H32 and PAN20H43 when the fields are not
        // locked.
        ASSERT_EQ(gbucoh(&c[0], &c[1], &c[2], &c[3], &words[0], &ier), 0);
        ASSERT_EQ(a10mpr(&kModel, &view_, words, &ier), 0);
        fill_ = viewtest::routine<FillParameters>("A1SIVP");
        ASSERT_NE(fill_, nullptr);
        // Emptied last, so that a message found by a test comes from its fill and not from the
        // preparation.
        messages_.clear();
    }
    int fill(int* ier) {
        const int laec = id("C0M_LAEC");
        return fill_(&laec, ier);
    }
    // A line made a drawing setup with an identifier.
    int setup(std::size_t line, const std::string& ident) {
        auto& m = *host::model::slot(kModel);
        int ier = 0;
        // The length of the identifier goes in twice: as an argument of its own and as the
        // trailing length of the character argument.
        const int len = int(ident.size());
        // Non-fatal checks, since the fatal ones can be used only in functions returning void.
        EXPECT_EQ(gicide(&kModel, &lines_[line], &len, ident.data(), &ier, ident.size()), 0);
        EXPECT_EQ(host::drafting::add_drawing_setup(m, lines_[line]), 0);
        return lines_[line];
    }
    static std::string text(const char* key) {
        const auto& v = hd::fields().by_key(key)->values;
        return v.empty() ? std::string("<none>") : v.at(0).text;
    }
    static bool available(const char* o) { return hd::panels().find(o)->available; }
    static bool visible(const char* o) { return hd::panels().find(o)->visible; }

    int view_ = 0;
    std::vector<int> lines_;
    FillParameters fill_ = nullptr;
};

TEST_F(ProductionPanel, TheDrawingTypeLocksTheHiddenLineFields) {
    struct Case {
        const char* name;
        bool view_setup;         // the view has a setup with a reference text
        const char* chosen;      // the drawing-type choice remembered, "" for none
        bool default_setup;      // the model has a setup named DEFAULT...
        // True when the view has a setup or when the remembered choice is H_GASETU; a remembered
        // H_GASAME does not lock.
        bool locked;
        const char* drawing_type;  // S_PROJGA
        bool setups_offered;       // H_GASETU available
        const char* setups;        // LISETUPS: its value, or what was given by name
        bool setups_available;
    };
    const Case cases[] = {
        {"NoSetup", false, "", false, false, "H_GASAME", false, "NONE", false},
        {"ViewSetup", true, "", false, true, "H_GASETU", true, "DECK 3 PLAN", true},
        {"TypeChosen", false, "H_GASETU", true, true, "H_GASETU", true, "DEFAULT ", true},
        {"TypeChosenNoDefault", false, "H_GASETU", false, true, "H_GASETU", true, "NONE", true},
        {"OtherChoice", false, "H_GASAME", false, false, "H_GASAME", true, "NONE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(kProductionModel);
        auto& m = *host::model::slot(kModel);
        int ier = 0, expected_setup = 0;
        if (c.view_setup) {
            // The identifier and the reference text differ on purpose: LISETUPS has to show the
            // reference, DECK 3 PLAN, and not S1.
            const int s = setup(0, "S1");
            ASSERT_EQ(host::drafting::set_setup_reference(m, s, "DECK 3 PLAN"), 0);
            ASSERT_EQ(g6aasu(&kModel, &view_, &s, &ier), 0);
        }
        // Tests the first character, so an empty choice skips the block and leaves the model
        // without extra setups.
        if (*c.chosen) {
            // A setup that is no default is present whenever a type was chosen. NONE in
            // TypeChosenNoDefault therefore means that no name matched, not that the model had no
            // setups.
            setup(1, "OTHER");
            // DEFAULT2 still counts as a default, so the name is matched by its beginning; the
            // text handed on is the plain "DEFAULT " and not the full identifier.
            if (c.default_setup) expected_setup = setup(2, "DEFAULT2");
            put("S_PROJVA", std::string(c.chosen));
        }
        ASSERT_EQ(fill(&ier), 0) << ier;
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        EXPECT_EQ(available("PAN20_21"), !c.locked);
        EXPECT_EQ(visible("PAN20_21"), !c.locked);
        // The hidden-line choice keeps its value even when locked; only the intensity and texture
        // below are emptied.
        EXPECT_EQ(text("PAN20_21"), "PAN20H12");
        EXPECT_EQ(text("PAN20_23"), c.locked ? "<none>" : "PAN20H32");
        EXPECT_EQ(text("PAN20_24"), c.locked ? "<none>" : "PAN20H43");
        for (const char* o : {"PAN20_23", "PAN20_24"}) {
            EXPECT_EQ(available(o), !c.locked) << o;
            EXPECT_EQ(visible(o), !c.locked) << o;
        }
        // The fillet and generated-attribute fields belong to the other mode.
        for (const char* o : {"PAN20_34", "PAN20_31", "PAN20_32"}) EXPECT_EQ(text(o), "<none>") << o;
        EXPECT_EQ(text("S_PROJGA"), c.drawing_type);
        EXPECT_TRUE(available("S_PROJGA"));
        EXPECT_EQ(available("H_GASETU"), c.setups_offered);
        const std::string by_name = hd::information_text("LISETUPS");
        // The view's own setup is written as the value of the field, while a default or NONE is
        // handed over as information by name, so the two are read from different places.
        EXPECT_EQ(c.view_setup ? text("LISETUPS") : by_name, c.setups);
        EXPECT_EQ(available("LISETUPS"), c.setups_available);
        int jsetup = 0;
        // Without a default setup JSETUP must not be given at all, rather than given as 0, so the
        // return value is checked along with the number.
        EXPECT_EQ(hd::information_integer("JSETUP", &jsetup), expected_setup != 0);
        EXPECT_EQ(jsetup, expected_setup);
        // The choice is taken once.
        EXPECT_FALSE(has("S_PROJVA"));
    }
}

// Every setup of the model is looked at: of two named as defaults, the later one in the list is
// the one handed on.
TEST_F(ProductionPanel, OfSeveralDefaultSetupsTheLastListedIsTaken) {
    // Both this one and DEFAULTS match. A search that stopped at the first match would hand on
    // lines_[0] instead of the third line.
    setup(0, "DEFAULT");
    setup(1, "OTHER");
    const int last = setup(2, "DEFAULTS");
    put("S_PROJVA", std::string("H_GASETU"));
    int ier = 0;
    ASSERT_EQ(fill(&ier), 0) << ier;
    int jsetup = 0;
    ASSERT_TRUE(hd::information_integer("JSETUP", &jsetup));
    EXPECT_EQ(jsetup, last);
    EXPECT_EQ(hd::information_text("LISETUPS"), "DEFAULT ");
    // The field has to be marked as modified when its value is handed over by name.
    EXPECT_EQ(hd::fields().by_key("LISETUPS")->modified, 1);
}

TEST_F(ProductionPanel, TheFilterAndTheShipPartAreShownByName) {
    struct Case {
        const char* name;
        const char* model;
        bool query;
        const char* filter;
        bool filters_available;
        std::string part;
    };
    std::string hull = "HULL BLOCK 12";
    // The ship part is handed on at a full width of 70 characters, so the 13 letters and blanks of
    // the name are followed by 57 more blanks. NONE comes without padding.
    hull.resize(70, ' ');
    const Case cases[] = {
        {"FilterAndQuery", kProductionModel, true, "F1", true, hull},
        {"Neither", kPlainModel, false, "NONE", false, "NONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin(c.model);
        auto& m = *host::model::slot(kModel);
        if (c.query) {
            // The query selects two parts: the last one's third name is shown.
            ASSERT_EQ(host::drafting::set_view_query(m, view_, lines_[0]), 0);
            ASSERT_EQ(host::drafting::set_query_parts(m, lines_[0], {lines_[1], lines_[2]}), 0);
            // Its third name differs from that of the second part, so taking the wrong part would
            // show OTHER PART.
            ASSERT_EQ(host::drafting::set_part_identification(m, lines_[1], {"A", "B", "OTHER PART", ""}), 0);
            ASSERT_EQ(host::drafting::set_part_identification(m, lines_[2], {"SHIP", "HULL", "HULL BLOCK 12", "X"}),
                      0);
        }
        int ier = 0;
        ASSERT_EQ(fill(&ier), 0) << ier;
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        EXPECT_EQ(text("FILTRES"), c.filter);
        int filter = -1;
        ASSERT_TRUE(hd::information_integer("JFILTER", &filter));
        // Comparing with query works because the case with a query is also the one whose model has
        // a filter. Without a filter JFILTER is still given, with the value 0.
        EXPECT_EQ(filter != 0, c.query);
        EXPECT_EQ(available("FILTRES"), c.filters_available);
        EXPECT_EQ(hd::fields().by_key("FILTRES")->modified, 1);
        EXPECT_EQ(hd::information_text("V_QUERY"), c.part);
    }
}

TEST_F(ProductionPanel, AHostFailureEndsTheFillReported) {
    // Combines a remembered drawing type, a default setup, a filter and a query with one part, so
    // that a single fill goes through the setup, filter and ship-part steps. It runs anew for each
    // failure because the fill consumes the remembered choice.
    const auto prepare = [this] {
        begin(kProductionModel);
        auto& m = *host::model::slot(kModel);
        setup(1, "DEFAULT");
        put("S_PROJVA", std::string("H_GASETU"));
        ASSERT_EQ(host::drafting::set_view_query(m, view_, lines_[0]), 0);
        ASSERT_EQ(host::drafting::set_query_parts(m, lines_[0], {lines_[2]}), 0);
        messages_.clear();
    };
    // The view has no setup of its own here, so reading a setup's reference is left to the second
    // sweep below.
    viewtest::sweep({"G6ARSU", "G6ASSU", "GIRIDE", "GIRFLB", "G6ADLFM", "O6FLFP", "O6IRQRY", "GJ2LRQR", "GJ0ERI",
                     "IBOKCH", "IBOKI4", "TGKOBV0", "GUSINF", "GUSREA", "GUSEND"},
                    prepare, [this](int* ier) { return fill(ier); },
                    [this](int r, int ier, const char* routine) {
                        EXPECT_EQ(r, 1) << routine;
                        EXPECT_EQ(ier, 9708) << routine;
                        // Returning the status is not enough: the user must also have been given a
                        // message.
                        EXPECT_FALSE(messages_.empty()) << routine;
                    });
    // A view's setup whose reference cannot be read.
    viewtest::sweep({"G6ARBP", "TGKOBV0"},
                    [this] {
                        begin(kProductionModel);
                        int ier = 0;
                        const int s = setup(0, "S1");
                        // Linking a setup to the view is what leads the fill to read its reference
                        // text. No choice is remembered, so the default-setup path of the first
                        // sweep is not taken.
                        ASSERT_EQ(g6aasu(&kModel, &view_, &s, &ier), 0);
                        messages_.clear();
                    },
                    [this](int* ier) { return fill(ier); },
                    [this](int r, int ier, const char* routine) {
                        EXPECT_EQ(r, 1) << routine;
                        EXPECT_EQ(ier, 9708) << routine;
                        EXPECT_FALSE(messages_.empty()) << routine;
                    });
}

}  // namespace
