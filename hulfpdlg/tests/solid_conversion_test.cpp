// "Convert" on the ship fixture: each listed solid through the free plate conversion, the result
// columns row for row, the SOLEFREE report byte for byte in the report column and in its member
// of "COPY_OUT" where the area is declared, and what a failing call leaves.
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "host/strings/strings.h"
#include "hulfpdlg/tests/conversion_fixture.h"

namespace hulfpdlg_test {
namespace {

// Runs the conversion step on panel fields and compares what it leaves with a report built here
// from solid names, result numbers and plate labels. A typical test makes prisms, passes them
// through listed(), sets PART_TY1 and calls convert(), in that order, because the conversion works
// on the columns the list step filled. The outcome is then read from the panel fields, the
// SOLEFREE member and the object model. header() and solid_lines() hold the expected text, so a
// change of the report layout has to be made there too.
class SolidConversion : public ConversionFixture {
protected:
    // Lists the solids as the list step leaves them.
    void listed(const std::vector<int>& solids) {
        pick(solids);
        const int sel = id("EQU_SOL"), cmp = id("COLM_CMP"), jel = id("COLM_JEL"), aec = id("COLM_AEC"),
                  res = id("COLM_RES");
        // The list step toggles, so a second call with a solid that is already listed would take
        // it off again. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(step<Step5>("SHHSLIS")(&sel, &cmp, &jel, &aec, &res), 0);
    }
    int convert() {
        // The order differs from the list step: here the result column comes before the rows and
        // the names come after the labels. Each argument is the address of an int, so a swapped
        // pair would still compile.
        const int t1 = id("PART_TY1"), t2 = id("PART_TY2"), res = id("COLM_RES"), jel = id("COLM_JEL"),
                  aec = id("COLM_AEC"), cmp = id("COLM_CMP"), lines = id("COL_LINE");
        return step<Step7>("SHHSOFP")(&t1, &t2, &res, &jel, &aec, &cmp, &lines);
    }
    static std::vector<std::string> report() {
        std::vector<std::string> out;
        for (const auto& v : field("COL_LINE").values) out.push_back(line80(v.text));
        return out;
    }
    // n counts the listed solids, also those that fail to convert: with two of three converted the
    // header still says 3.
    static std::vector<std::string> header(const std::string& planar, const std::string& surface, int n) {
        char date[28], time[8];
        const int format = 4;
        // The buffer lengths go in as the last two arguments, and the strings below are built with
        // explicit lengths 28 and 8, so neither buffer needs a terminating null.
        dater(date, time, &format, sizeof date, sizeof time);
        // The number of parts is right-aligned in six columns: 3 gets five blanks before it, 12
        // gets four. This holds up to 99.
        std::vector<std::string> h = {
            "/ " + std::string(77, '-'),
            "/  ",
            "/                             SOLEFREE REPORT ",
            "/  ",
            "/ SOLEFREE Process executed : " + std::string(date, 28) + " at " + std::string(time, 8),
            "/  ",
            "/  ",
            "/  Selected Planar  Plate Type :",
            "/   ->  " + planar,
            "/",
            "/  Selected Surface Plate Type :",
            "/   ->  " + surface,
            "/",
            "/  Deactivated Operation for Contour recognition :",
            "/   ->  FILLET",
            "/   ->  DRAFT",
            "/   ->  CHAMFER",
            "/   ",
            "/   Number of Selected parts: " + std::string(n < 10 ? 5 : 4, ' ') + std::to_string(n),
            "/",
        };
        for (auto& l : h) l = line80(l);
        return h;
    }
    static std::vector<std::string> solid_lines(int i, int n, const std::string& name, int result,
                                                const std::string& plate) {
        // Right-aligns in four columns, so solid 1 of 3 reads "   1/   3". The value must have at
        // most four characters, as the blank count is an unsigned difference.
        auto i4 = [](int v) { return std::string(4 - std::to_string(v).size(), ' ') + std::to_string(v); };
        std::vector<std::string> l = {
            "/  Conversion/Update of Solide " + i4(i) + "/" + i4(n),
            "/   ->  " + name,
            "/",
            "/   -> ending with result:" + std::string(6 - std::to_string(result).size(), ' ') + std::to_string(result),
            "/   -> name updated with : ",
            "/   ->  " + name,
            "/   -> AEC label : ",
            "/   ->  " + plate,
            "/   ",
            "/   ",
        };
        for (auto& x : l) x = line80(x);
        return l;
    }
    static std::string identifier(int object) {
        // The "?" for an object that is not found makes the later text comparison fail visibly
        // instead of dereferencing null.
        const objects::Object* o = objects::find({kModel, object});
        return o ? o->identifier : "?";
    }
    // The free plates made since the fixture was built.
    std::vector<int> new_plates() const {
        std::vector<int> out;
        for (int o : objects::objects_of(kModel)) {
            const objects::Object* x = objects::find({kModel, o});
            // Relies on later objects having higher numbers than the fixture's bracket. unfree_ is
            // left out because the test itself makes that plate after the fixture; while it is 0
            // it excludes nothing.
            if (x && x->cls == "F2BPLATE" && o > bracket && o != unfree_) out.push_back(o);
        }
        return out;
    }
    int unfree_ = 0;
};

TEST_F(SolidConversion, AnEmptyListWritesTheHeaderAndConvertsNothing) {
    set_text("PART_TY1", "J7DECK01");
    set_text("COLM_AEC", "KEPT");
    // The printed model is compared after the step, so an object created or changed for an empty
    // list would show up.
    const std::string before = objects::print();
    ASSERT_EQ(convert(), 0);
    EXPECT_EQ(report(), header("J7DECK01", "", 0));
    EXPECT_EQ(texts("COLM_AEC"), std::vector<std::string>{"KEPT"});
    EXPECT_EQ(objects::print(), before);
    EXPECT_EQ(messages().back(), line80("    0 CONVERTED PARTS").substr(0, 35));
    EXPECT_EQ(dlg::panels().find("COL_LINE")->redisplays, 1);
}

TEST_F(SolidConversion, EachSolidGetsItsRowAndItsLines) {
    declare_area();
    // SOLID C is made before SOLID B but listed after it, so the expected rows can only come from
    // the list order.
    const int a = prism("SOLID A"), c = prism("SOLID C");
    // A solid of a plate that is no free part is not converted (result 4).
    const int b = prism("SOLID B");
    unfree_ = holder("F2BPLATE", b, "NOT FREE");
    // Without design words the list step would not take this plate's solid at all, and the refusal
    // by the conversion would never be reached.
    host::ship::set_design_words(kModel, unfree_, 11, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    listed({a, b, c});
    set_text("PART_TY1", "J7DECK01");
    objects::checkpoint();

    ASSERT_EQ(convert(), 0);
    const std::vector<int> made = new_plates();
    ASSERT_EQ(made.size(), 2u);
    // made[0] belongs to SOLID A and made[1] to SOLID C, because solids are converted in list
    // order and the failed SOLID B leaves no plate between them.
    const std::string pa = identifier(made[0]), pc = identifier(made[1]);
    EXPECT_EQ(texts("COLM_RES"), (std::vector<std::string>{"S", "F", "S"}));
    EXPECT_EQ(texts("COLM_AEC"), (std::vector<std::string>{pa, "", pc}));
    EXPECT_EQ(texts("COLM_CMP"), (std::vector<std::string>{"SOLID A", "SOLID B", "SOLID C"}));
    std::vector<std::string> expected = header("J7DECK01", "", 3);
    for (const auto& l : solid_lines(1, 3, "SOLID A", 0, pa)) expected.push_back(l);
    for (const auto& l : solid_lines(2, 3, "SOLID B", 4, "")) expected.push_back(l);
    for (const auto& l : solid_lines(3, 3, "SOLID C", 0, pc)) expected.push_back(l);
    EXPECT_EQ(report(), expected);
    // The member is rewritten around each solid, yet ends up equal to the whole report: a rewrite
    // replaces the earlier text and does not append to it.
    EXPECT_EQ(member("SOLEFREE"), expected);
    EXPECT_EQ(messages().back(), line80("    2 CONVERTED PARTS").substr(0, 35));
    for (const char* column : {"COLM_AEC", "COLM_RES", "COLM_CMP", "COL_LINE"})
        EXPECT_EQ(dlg::panels().find(column)->redisplays, 1) << column;
}

TEST_F(SolidConversion, TheMemberIsWrittenOnlyWhereTheAreaIsDeclaredAndTakesAFile) {
    struct Case {
        const char* what;
        bool declared;
        int probe_error;
        bool written;
    };
    // Errors 657 and 658 on the probe only suppress the member; the solid is still converted with
    // "S". Any other probe error, here 9100, does not even stop the member from being written.
    const Case cases[] = {
        {"declared", true, 0, true},
        {"not declared", false, 0, false},
        {"area refused with 657", true, 657, false},
        {"area refused with 658", true, 658, false},
        {"another probe error is dropped", true, 9100, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.declared) declare_area();
        const int a = prism("SOLID A");
        listed({a});
        set_text("PART_TY1", "J7DECK01");
        // Only the first GUFSOP call for the probe member TEST fails; calls for SOLEFREE are not
        // affected.
        if (k.probe_error) host::journal::fail("GUFSOP", k.probe_error, 1, "TEST");
        ASSERT_EQ(convert(), 0);
        EXPECT_EQ(texts("COLM_RES"), std::vector<std::string>{"S"});
        EXPECT_EQ(fs::exists(dir_ / "SOLEFREE"), k.written);
        EXPECT_FALSE(fs::exists(dir_ / "TEST"));
        // Twenty header lines and ten for the one solid give 30, whether or not the member was
        // written.
        EXPECT_EQ(report().size(), header("", "", 1).size() + 10);
        // Rebuilds the fixture by hand so that a declared area or an injected error does not reach
        // the next case. The last SetUp() is matched by the TearDown() the test framework runs.
        TearDown();
        SetUp();
    }
}

TEST_F(SolidConversion, AFailedRewriteEndsTheStepWithTheSolidsBeforeItConverted) {
    declare_area();
    const int a = prism("SOLID A"), b = prism("SOLID B");
    listed({a, b});
    set_text("PART_TY1", "J7DECK01");
    const auto lines_before = field("COL_LINE").values;
    // The member is rewritten before and after each solid: the third write comes before solid 2.
    host::journal::fail("GUFSOP", 9100, 3, "SOLEFREE");
    EXPECT_EQ(convert(), 1);
    // The step returns 1, but the plate made for solid 1 stays: the failure does not undo
    // conversions already finished.
    ASSERT_EQ(new_plates().size(), 1u);
    // The columns are not refilled, and the member holds the report up to solid 1's end.
    EXPECT_EQ(texts("COLM_RES"), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(field("COL_LINE").values.size(), lines_before.size());
    EXPECT_EQ(host::pending_error(), 0);
    std::vector<std::string> expected = header("J7DECK01", "", 2);
    for (const auto& l : solid_lines(1, 2, "SOLID A", 0, identifier(new_plates()[0]))) expected.push_back(l);
    EXPECT_EQ(member("SOLEFREE"), expected);
}

TEST_F(SolidConversion, AFailingHostCallFreesEveryListAndReportsTheFailure) {
    const int a = prism("SOLID A");
    listed({a});
    set_text("PART_TY1", "J7DECK01");
    objects::checkpoint();
    const std::size_t live = host::live_lists();
    // A run that succeeds fills the result column, so the blank values are put back before each
    // run.
    const auto res = field("COLM_RES").values;
    each_call_failing([&](const std::string& routine, int nth) {
        field("COLM_RES").values = res;
        const int r = convert();
        call_made();
        EXPECT_EQ(host::live_lists(), live) << routine << " " << nth;
        // A failure is reported by the step itself.
        EXPECT_EQ(host::pending_error(), 0) << routine << " " << nth;
        // Only two results are fixed: 0 for the run without a failure and 1 when the first GIRIDE
        // call fails. For other failures just the lists and the pending error are checked.
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
        } else if (routine == "GIRIDE" && nth == 1) {
            EXPECT_EQ(r, 1);
        }
        // Takes the model back so that the plate made by this run is gone, then sets the starting
        // point for the next run.
        gj0rjo();
        objects::checkpoint();
    });
}

}  // namespace
}  // namespace hulfpdlg_test
