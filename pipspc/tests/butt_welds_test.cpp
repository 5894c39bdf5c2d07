// Butt-weld data of two parts: end types, shop or field, weld type and gap from the parts and the
// project's rules.
#include <string>

#include <gtest/gtest.h>

#include "host/objects/class_labels.h"
#include "pipspc/tests/project_fixture.h"

namespace {

// Builds placed parts with catalogue data of their own and asks ptbbwld for the weld between two
// of them. part() sets up the objects and tables a weld is derived from, and weld() packs the
// arguments, makes the call and unpacks the outputs into a Weld. Tests that add or unlink objects
// themselves take a new checkpoint before calling weld().
class ButtWelds : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        for (const char* c : {"CATPART", "NOZZLE", "BRCNCTR"}) host::objects::define_class(c);
        host::objects::define_class("ELBOW", "PIPEPART");
        // This is the 2.5 expected when a BUTT weld is found and the gap is asked for without
        // being given.
        host::piping::set_weld_gap("BUTT", 2.5);
        select(kDocument);
        host::objects::checkpoint();
    }
    // A placed part of a class with its piping class and catalogue reference.
    int part(const char* cls, const char* spec, const char* size, const char* ends, std::vector<double> wall,
             const char* kind = "INSTANCE") {
        int ier = 0;
        const int p = host::objects::create(kDocument, cls, &ier, kind);
        // Size, end types, schedule and wall sit on a separate catalogue object reached through
        // CATREF; only the piping class name is on the part itself. Cutting that link therefore
        // takes away all dimensions but not the class.
        const int ref = make("CATPART");
        EXPECT_EQ(host::objects::link({kDocument, p}, "CATREF", "REF", {kDocument, ref}), 0);
        table(p, "ELCLASS", {texts("AELCLASS", {spec})});
        table(ref, "STANDATA", {texts("STANDARD", {"STDA"})});
        // A pipe has its size in PIPESIZE and the remaining columns in PIPESPEC. Other classes
        // have everything in ENDSPEC, so there the columns are added one by one to the table that
        // already holds SIZE.
        const bool pipe = std::string(cls) == "PIPE";
        table(ref, pipe ? "PIPESIZE" : "ENDSPEC", {texts("SIZE", {size, size})});
        std::vector<host::objects::TableColumn> spec_columns{texts("ENDS", {ends, ends}), texts("SCH", {"SCH40", "SCH40"})};
        // An empty wall leaves the WALL column out altogether instead of storing a zero, which is
        // how the tests make a part of unknown wall.
        if (!wall.empty()) spec_columns.push_back(reals("WALL", wall));
        if (pipe) table(ref, "PIPESPEC", spec_columns);
        else
            for (auto& column : spec_columns) host::objects::set_table_column(kDocument, ref, "ENDSPEC", column);
        return p;
    }
    struct Weld {
        int result = 0, ier = 0;
        std::string end1, end2, fabrication, weld_type;
        double gap = 0;
    };
    // Each decimal digit of request asks for one thing: ten-thousands the gap, thousands the weld
    // type, hundreds shop or field, tens the end types (1 from the rules, 2 given explicitly). So
    // 11110 asks for all four and 1100 for fabrication and weld type. A gap of -1.0 stands for not
    // given; 0.0 counts as given and is kept.
    static Weld weld(int request, int a, int b, const char* end1 = "", const char* end2 = "", const char* fab = "",
                     const char* type = "", double gap = -1.0, int ca = 0, int cb = 0) {
        const int context = kDocument;
        const int parts[2] = {a, b}, connectors[2] = {ca, cb};
        // Both end types travel in one buffer of 80 characters, 40 for each part, and share a
        // single length argument. The results are cut apart again at position 40.
        std::string ends = std::string(host::Fixed<40>(end1).raw()) + std::string(host::Fixed<40>(end2).raw());
        host::Fixed<40> f(fab), t(type);
        Weld w;
        w.gap = gap;
        // A start value that none of the cases expects, so a code left unset shows up as a
        // mismatch.
        w.ier = -99;
        w.result = ptbbwld(&context, &request, parts, connectors, ends.data(), f.data(), t.data(), &w.gap, &w.ier, 40,
                           40, 40);
        w.end1 = host::rtrim(std::string_view(ends).substr(0, 40));
        w.end2 = host::rtrim(std::string_view(ends).substr(40));
        w.fabrication = f.text();
        w.weld_type = t.text();
        EXPECT_EQ(current(), kDocument);
        return w;
    }
};

// Runs one request per row against parts that differ in one respect at a time. Outcomes the rules
// cannot settle return 0 with a negative ier and blank texts for what was asked, and a gap that
// was passed in stays as it was.
TEST_F(ButtWelds, TheRulesGiveEndsFabricationWeldTypeAndGap) {
    const int p50 = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91}), q50 = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91});
    // These two share class and size and differ in end type alone, which is enough for the rules
    // to put one in the shop and the other in the field, giving -6.
    const int p20 = part("PIPE", "PS-A", "DN20", "BUTTWELD", {3.91}), s20 = part("PIPE", "PS-A", "DN20", "SOCKETWD", {3.91});
    const int null_spec = part("PIPE", "**NULL**", "DN50", "BUTTWELD", {3.91});
    const int no_spec = part("PIPE", "", "DN50", "BUTTWELD", {3.91}), no_spec2 = part("PIPE", "", "DN50", "BUTTWELD", {3.91});
    const int spec_b = part("PIPE", "PS-B", "DN50", "BUTTWELD", {3.91});
    // Created as DESIGN instead of INSTANCE, so it does not count as a placed part and gives -1,
    // the same code as part number 0.
    const int loose = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91}, "DESIGN");
    struct Case {
        const char* what;
        int request, a, b;
        const char *end1, *end2, *fab, *type;
        double gap;
        Weld want;
    } cases[] = {
        {"everything from the rules", 11110, p50, q50, "", "", "", "", -1.0,
         {0, 0, "BUTTWELD", "BUTTWELD", "SHOP", "BUTT", 2.5}},
        {"explicit end codes, the second taken from the first", 1120, p50, q50, "BW", "", "", "", -1.0,
         {0, 0, "x", "x", "SHOP", "BUTT", -1.0}},
        {"a gap given is kept", 10000, p50, q50, "", "", "", "", 0.0, {0, 0, "x", "x", "x", "x", 0.0}},
        {"values passed in are kept", 11100, p50, q50, "", "", "FIELD", "MINE", 1.5,
         {0, 0, "x", "x", "FIELD", "MINE", 1.5}},
        {"nothing asked", 0, p50, q50, "", "", "", "", -1.0, {0, 0, "x", "x", "x", "x", -1.0}},
        {"explicit alone asks nothing", 20, p50, q50, "", "", "", "", -1.0, {0, 0, "x", "x", "x", "x", -1.0}},
        {"no shop rule: field, no field weld", 1100, p20, p20, "", "", "", "", -1.0, {0, -9, "x", "x", "", "", -1.0}},
        {"shop and field differ", 100, s20, p20, "", "", "", "", -1.0, {0, -6, "x", "x", "", "x", -1.0}},
        {"a null piping class gives way", 1100, null_spec, p50, "", "", "", "", -1.0,
         {0, 0, "x", "x", "SHOP", "BUTT", -1.0}},
        {"no piping class names", 100, no_spec, no_spec2, "", "", "", "", -1.0, {0, -3, "x", "x", "", "x", -1.0}},
        {"no shop table", 100, spec_b, spec_b, "", "", "", "", -1.0, {0, -4, "x", "x", "", "x", -1.0}},
        {"no weld table", 1000, spec_b, spec_b, "", "", "SHOP", "", -1.0, {0, -5, "x", "x", "x", "", -1.0}},
        {"not a placed part", 100, loose, p50, "", "", "", "", -1.0, {0, -1, "x", "x", "", "x", -1.0}},
        {"no part", 100, 0, p50, "", "", "", "", -1.0, {0, -1, "x", "x", "", "x", -1.0}},
    };
    for (const Case& c : cases) {
        // "x": an output not asked for, which must come back as it went in.
        const auto in = [](const char* given, const std::string& want) { return want == "x" ? "x" : given; };
        const Weld w = weld(c.request, c.a, c.b, c.end1, c.end2, in(c.fab, c.want.fabrication),
                            in(c.type, c.want.weld_type), c.gap);
        EXPECT_EQ(w.result, c.want.result) << c.what;
        EXPECT_EQ(w.ier, c.want.ier) << c.what;
        if (c.want.end1 != "x") {
            EXPECT_EQ(w.end1, c.want.end1) << c.what;
            EXPECT_EQ(w.end2, c.want.end2) << c.what;
        }
        if (c.want.fabrication != "x") {
            EXPECT_EQ(w.fabrication, c.want.fabrication) << c.what;
        }
        if (c.want.weld_type != "x") {
            EXPECT_EQ(w.weld_type, c.want.weld_type) << c.what;
        }
        // Compared in every case: the first expects 2.5 from the rules, the others the value that
        // was passed in.
        EXPECT_DOUBLE_EQ(w.gap, c.want.gap) << c.what;
    }
}

// The elbow differs from the pipe in class and size and has no WALL column, so the pipe's wall
// cannot stand in for its own.
TEST_F(ButtWelds, ConnectorsAndWallsOfFittings) {
    const int pipe = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91});
    const int elbow = part("ELBOW", "PS-A", "DN100", "BUTTWELD", {});
    host::extract::ConnectionPoint second;
    second.number = 2;
    // The returned connector number goes in as the connector of the second part; 0 for the first
    // part names none.
    const int end2 = host::extract::add_connection_point(kDocument, elbow, "END", second);
    int ier = 0;
    const int stray = host::objects::create(kDocument, "CONNECTR", &ier, "INSTANCE");
    // Made exactly like the stray connector, without a connection point. The class alone makes the
    // difference between no weld type and BUTT further down.
    const int branch = host::objects::create(kDocument, "BRCNCTR", &ier, "INSTANCE");
    host::objects::checkpoint();
    // A fitting without a wall takes its dimensions from the standard.
    Weld w = weld(1100, pipe, elbow, "", "", "", "", -1.0, 0, end2);
    EXPECT_EQ(w.ier, 0);
    EXPECT_EQ(w.fabrication, "SHOP");
    EXPECT_EQ(w.weld_type, "BUTT");
    // The area is the trace left by reading the standard's dimensions. The test for a borrowed
    // wall checks that it is absent.
    EXPECT_TRUE(host::piping::area_exists("RF0_PDIM"));
    // A connector the host cannot place: quietly nothing, unless it is a branch connector.
    w = weld(1100, pipe, elbow, "", "", "", "", -1.0, 0, stray);
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.ier, 0);
    EXPECT_EQ(w.weld_type, "");
    w = weld(1100, pipe, elbow, "", "", "", "", -1.0, 0, branch);
    EXPECT_EQ(w.ier, 0);
    EXPECT_EQ(w.weld_type, "BUTT");
}

// The second pipe matches the first in class, piping class, size and end type and lacks only the
// wall, so 3.91 can serve for both and RF0_PDIM is not needed.
TEST_F(ButtWelds, ASecondPartLikeTheFirstBorrowsItsWall) {
    const int a = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91});
    const int b = part("PIPE", "PS-A", "DN50", "BUTTWELD", {});
    host::objects::checkpoint();
    const Weld w = weld(1000, a, b);
    EXPECT_EQ(w.ier, 0);
    EXPECT_EQ(w.weld_type, "BUTT");
    EXPECT_FALSE(host::piping::area_exists("RF0_PDIM"));
}

TEST_F(ButtWelds, APartWithoutCatalogueReferenceGivesNoWeldData) {
    const int a = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91}), b = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91});
    const auto refs = host::objects::related({kDocument, b}, "CATREF");
    // Asserted rather than expected, because front() on an empty vector is undefined.
    ASSERT_EQ(refs.size(), 1u);
    ASSERT_EQ(host::objects::unlink({kDocument, b}, "CATREF", "REF", refs.front()), 0);
    host::objects::checkpoint();
    // Through the failure exit, but with nothing to report: the caller falls back.
    const Weld w = weld(11100, a, b);
    EXPECT_EQ(w.ier, 0);
    EXPECT_EQ(w.fabrication, "");
    EXPECT_EQ(w.weld_type, "");
}

// The request includes the gap so that GT1WGAP is reached as well; a routine that was not called
// could not produce 1031. A failure sets the gap to 0.0, whereas the negative rule codes leave the
// -1.0 that was passed in.
TEST_F(ButtWelds, FailingServicesLeaveThroughTheFailureExit) {
    const int a = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91}), b = part("PIPE", "PS-A", "DN50", "BUTTWELD", {3.91});
    host::objects::checkpoint();
    for (const char* routine : {"GJ0ERX", "GIRTOL", "GTBROB", "GJ0RRR", "GTBRAE", "PSUSSM", "GT1WGAP"}) {
        host::journal::reset();
        host::journal::fail(routine, 1031);
        const Weld w = weld(11100, a, b);
        EXPECT_EQ(w.result, 1) << routine;
        EXPECT_EQ(w.ier, 1031) << routine;
        EXPECT_EQ(w.gap, 0.0) << routine;
    }
}

}  // namespace
