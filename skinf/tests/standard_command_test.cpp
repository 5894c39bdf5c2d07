// The STANDARD command's steps: the validated panel and a changed colour or layer field, each
// standard written into the work area and into the user values "FORMTOOL".
#include <algorithm>
#include <string>

#include "host/decl/user_values.h"
#include "relimit_fixture.h"

namespace {

using namespace skinf::area;

// Drives the colour, layer and validation steps of an open dialogue: a test sets panel fields,
// calls a step by its routine name and reads the outcome back. An accepted value must agree in two
// stores, the standard's word in the stacks work area and the user value of "FORMTOOL". A refusal
// shows in the step's answer of 1, in the lines displayed and in the error trace. Fields have to
// be set before the step is called, since the step reads the panel as it then stands.
class SkinfStandardCommand : public SkinfRelimitTest {
  protected:
    void SetUp() override {
        SkinfRelimitTest::SetUp();
        open({7, "SKUSTD"});
    }
    // An unknown key fails the test but still yields 0, so the caller runs on with an id that
    // names no field.
    static int id_of(const char* key) {
        const host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        EXPECT_NE(f, nullptr) << key;
        return f ? f->id : 0;
    }
    static void choose(const char* key, bool on) {
        int id = id_of(key), ier = 0;
        ASSERT_EQ(on ? gmoevt(&id, &ier) : gmoraz(&id, &ier), 0);
    }
    // Entry has to succeed even for values such as 126 or -1: the range is judged by the step
    // called afterwards, not here.
    static void key_in(const char* key, int value) {
        const int id = id_of(key), pos = 1, integer = host::dialogue::kInteger, none = 0;
        const double real = 0;
        int ier = 0;
        ASSERT_EQ(gmokey(&id, &pos, &integer, &value, &real, &none, " ", &ier, 1), 0);
    }
    // Returns -99 for an absent value, which keeps it apart from -1, a standard that was stored as
    // the fallback. Names need exactly 8 characters, the length passed along with them.
    static int user_value(const char* name) {
        const int four = 4;
        int value = 0, absent = 0;
        vexget("FORMTOOL", name, &four, &value, &absent, 8, 8);
        return absent ? -99 : value;
    }
    // A step of the program called with the field it is given.
    int call(const char* routine, const char* field) {
        // Routine numbers count from 1 in the order of the program's table. The answer starts at
        // -1, so a step that sets none is told apart from 0 (accepted) and 1 (refused).
        const auto& names = p_->routines;
        const int number = int(std::find(names.begin(), names.end(), routine) - names.begin()) + 1;
        int answer = -1, ier = 0;
        EXPECT_EQ(host::dialogue::call_routine(*p_, number, std::string("(") + field + ")", &answer, &ier), host::kOk);
        return answer;
    }
    int standard(int word) { return get(skinf::area::kStacks, word); }
    static bool available(const char* name) { return host::dialogue::panels().find(name)->available; }
};

TEST_F(SkinfStandardCommand, AColourOrLayerIsTakenWithinItsRangeAndRefusedBeyondIt) {
    struct Case {
        const char* routine;
        const char* field;
        int value;
        int word;
        const char* user_value;
        const char* error;  // "": accepted
    };
    // Both ends of each range and their neighbours: colours pass from 0 to 125, layers from 0 to
    // 254.
    const Case cases[] = {
        {"SKTCOL", "COLOR", 125, stacks::kColCurve, "COLCURVE", ""},
        {"SKTCOL", "COLORSUR", 0, stacks::kColStand, "COLSTAND", ""},
        {"SKTCOL", "COLOR", 126, stacks::kColCurve, "COLCURVE", "20028"},
        {"SKTCOL", "COLORSUR", -1, stacks::kColStand, "COLSTAND", "20028"},
        {"SKTLAY", "LAYER", 254, stacks::kLayCurve, "LAYCURVE", ""},
        {"SKTLAY", "LAYERSUR", 0, stacks::kLayStand, "LAYSTAND", ""},
        {"SKTLAY", "LAYERSUR", 255, stacks::kLayStand, "LAYSTAND", "20027"},
        {"SKTLAY", "LAYER", -1, stacks::kLayCurve, "LAYCURVE", "20027"},
    };
    for (const Case& c : cases) {
        // 7 is a value no case enters, so finding it afterwards proves that a refusal left the
        // standard alone.
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
        set(skinf::area::kStacks, c.word, 7);
        lines_.clear();
        key_in(c.field, c.value);
        // With no field current beforehand, a refused field found current was made so by the step.
        host::dialogue::panels().make_current("");
        const bool refused = *c.error != 0;
        EXPECT_EQ(call(c.routine, c.field), refused ? 1 : 0);
        EXPECT_EQ(standard(c.word), refused ? 7 : c.value);
        if (refused) {
            ASSERT_EQ(lines_.size(), 1u);
            EXPECT_NE(lines_.front().find(c.error), std::string::npos) << lines_.front();
            EXPECT_EQ(host::dialogue::panels().current(), c.field);
            // The trace holds the displayed number plus 100000: 20028 becomes 120028.
            EXPECT_EQ(host::error_trace().back().code, 100000 + std::stoi(c.error));
            EXPECT_EQ(host::error_trace().back().text, std::string(c.routine) + ";");
            guerjo();
        } else {
            EXPECT_EQ(user_value(c.user_value), c.value);
            // The streamed text is evaluated only when the check fails, so front() is never taken
            // of an empty list.
            EXPECT_TRUE(lines_.empty()) << lines_.front();
        }
    }
}

TEST_F(SkinfStandardCommand, ThePanelAsItOpensKeepsEveryStandardToTheFallbacks) {
    // Without user values every standard is -1: the choices of the fallbacks stand selected, and
    // surfaces are not shown.
    EXPECT_EQ(call("SKTSMP", ""), 0);
    for (int w : {stacks::kShoStand, stacks::kColStand, stacks::kLayStand, stacks::kCreCurve, stacks::kShoCurve,
                  stacks::kColCurve, stacks::kLayCurve})
        EXPECT_EQ(standard(w), -1) << w;
    // -1 rather than -99: validation stores each standard even when its fallback is kept.
    for (const char* u : {"SHOSTAND", "COLSTAND", "LAYSTAND", "CRECURVE", "SHOCURVE", "COLCURVE", "LAYCURVE"})
        EXPECT_EQ(user_value(u), -1) << u;
    for (const char* o : {"COLORSUR", "LAYERSUR", "COLOR", "LAYER"}) EXPECT_FALSE(available(o)) << o;
    for (const char* o : {"SHOW", "REGCOLOR", "REGLAYER"}) EXPECT_TRUE(available(o)) << o;
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(SkinfStandardCommand, ValidatingTakesEachChoiceAndStopsAtAValueOutOfRange) {
    // Each fallback must be deselected for its keyed value to count: with STDCOLSU off, 40 becomes
    // the surface colour. The surface layer keeps its fallback and stays -1. Layer 300 lies beyond
    // 254 and stops the validation.
    choose("SHOWSUR", true);
    choose("STDCOLSU", false);
    key_in("COLORSUR", 40);
    choose("CREATION", false);
    choose("SHOW", false);
    choose("CURLAYER", false);
    key_in("LAYER", 300);
    EXPECT_EQ(call("SKTSMP", ""), 1);
    EXPECT_EQ(standard(stacks::kShoStand), 1);
    EXPECT_EQ(standard(stacks::kColStand), 40);
    EXPECT_EQ(user_value("COLSTAND"), 40);
    EXPECT_TRUE(available("COLORSUR"));
    EXPECT_EQ(standard(stacks::kLayStand), -1);
    // Curves not created: their show and their regions are taken away.
    EXPECT_EQ(standard(stacks::kCreCurve), 0);
    EXPECT_EQ(user_value("CRECURVE"), 0);
    for (const char* o : {"SHOW", "REGCOLOR", "REGLAYER"}) EXPECT_FALSE(available(o)) << o;
    EXPECT_EQ(standard(stacks::kShoCurve), 0);
    EXPECT_EQ(standard(stacks::kColCurve), -1);
    // The layer refused: it stays current for the user to correct, its standard unchanged.
    EXPECT_EQ(standard(stacks::kLayCurve), -1);
    EXPECT_EQ(host::dialogue::panels().current(), "LAYER");
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.back().find("20027"), std::string::npos) << lines_.back();
    EXPECT_EQ(host::error_trace().back().code, 120027);
    // The trace names SKTLAY although SKTSMP was called, so the layer is checked by the same step
    // that serves a single field.
    EXPECT_EQ(host::error_trace().back().text, "SKTLAY;");
    guerjo();
}

TEST_F(SkinfStandardCommand, AFailingWriteEndsTheValidationWithTheStandardsWrittenBefore) {
    // Makes the second write fail with code 44: SHOSTAND, written first, is stored, while COLSTAND
    // stays absent.
    host::journal::fail("VEXPUT", 44, 2);
    EXPECT_EQ(call("SKTSMP", ""), 1);
    EXPECT_EQ(user_value("SHOSTAND"), -1);
    EXPECT_EQ(user_value("COLSTAND"), -99);
    EXPECT_EQ(host::error_trace().back().code, 100044);
    EXPECT_EQ(host::error_trace().back().text, "SKTSMP;");
    guerjo();
}

}  // namespace
