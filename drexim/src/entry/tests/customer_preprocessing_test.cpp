// The customer pre-processing before an export, called through WG3PRP: its steps as it prints
// them, views sharing a plane given planes and filters of their own, and a drawing of master
// scale 2 brought to scale 1 with its texts and dimensions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "export_fixture.h"
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"

namespace {

// Checks what WG3PRP leaves in model 1 and what it prints. A typical test declares settings,
// builds a model from a text description, calls Run and then reads views, elements or parameters
// back through the host routines. Element numbers are the link between setup and check: they are
// collected before the run and looked up again afterwards, so the order of the lines in a model
// description matters. Most expectations follow from the scale of the current view, which the run
// divides out of the drawing when it is positive and not 1.
const host::Bound<int(const int*, double*, int*)> wg3prp{"DREXIM", "WG3PRP"};

// What a test compares of one view. The window holds two x values and then two y values in the
// order they were given, not sorted: a frame given as 0 100 60 20 keeps its larger y first and
// reads 5 55 40 20 after a run at master scale 2.
struct ViewValues {
    int bplane = 0, filter = 0;
    double scale = 0, origin[2] = {0, 0}, window[4] = {0, 0, 0, 0};
};

// Reads one view of model 1. A failing read is recorded but does not stop the test, so the caller
// may then compare the zeros the struct starts with.
ViewValues ReadView(int view) {
    const int n = 1;
    ViewValues v;
    int d = 0, w = 0, set = 0, mirror = 0, flag = 0, ier = 0;
    double angle = 0;
    EXPECT_EQ(girvie(&n, &view, &d, &w, &v.filter, &v.bplane, &set, &v.scale, &mirror, &angle,
                     v.origin, v.window, &flag, &ier),
              0);
    return v;
}

// The views of the current draft.
std::vector<int> Views() {
    // The draft is asked for on each call, so the list reflects the model as it is then. Tests
    // call this again after a run, because views may have been added.
    const int n = 1;
    int ws = 0, state = 0, draft = 0, vref = 0, view = 0, layer = 0, ier = 0;
    EXPECT_EQ(gircur(&n, &ws, &state, &draft, &vref, &view, &layer, &ier), 0);
    std::vector<int> out;
    // The same variable is passed as the view to go on from and as the view found, so each call
    // continues after the last one; 0 starts the walk. The end flag is tested before the push, so
    // the call that reports the end adds nothing.
    int id = 0, end = 0;
    const int any_plane = 0;
    while (gisvi1(&n, &any_plane, &draft, &id, &id, &end, &ier) == 0 && !end) out.push_back(id);
    return out;
}

// The size is in bytes and must match what the pointer refers to: 4 for an int, 8 for a double.
// The assertion returns from this helper only, so the calling test runs on after a failure.
void SetParameter(int element, const char* name, int size, const void* value) {
    const host::Name8 key(name);
    const int n = 1, one = 1;
    int ier = 0;
    ASSERT_EQ(gympar(&n, &element, key.data(), &size, &one, value, &ier, key.size()), 0) << ier;
}

// Reads a single 8-byte real; it does not suit the integer parameters that SetParameter can also
// write.
double RealParameter(int element, const char* name) {
    const host::Name8 key(name);
    const int n = 1, size = 8, one = 1;
    int got = 0, ier = 0;
    double value = 0;
    EXPECT_EQ(gyrepn(&n, &element, key.data(), &size, &one, &value, &got, &ier, key.size()), 0);
    return value;
}

class CustomerPreprocessing : public export_test::ExportFixture {
  protected:
    CustomerPreprocessing() : ExportFixture("wg3") {}
    // Runs WG3PRP on model 1: what it printed; the symbol scale and ier into the arguments.
    std::string Run(double* symbol_scale, int* ier) {
        const int n = 1;
        testing::internal::CaptureStdout();
        // An EXPECT, because the capture begun above must be ended on each path: googletest allows
        // only one capture of stdout at a time. The return value is 0 even when a step fails, so
        // failures have to be looked for in the printed text.
        EXPECT_EQ(wg3prp(&n, symbol_scale, ier), 0);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(CustomerPreprocessing, ADrawingAtScaleOnePassesEveryStepUnchanged) {
    WriteDeclarations("");
    Model(
        "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
        "dline 0 0 10 0\n");
    // Both start at values the run must replace, 0 and -1, so the 1.0 and 0 expected below show
    // that they were really written.
    double symbol_scale = 0;
    int ier = -1;
    // The whole text is compared, which fixes the order of the steps as well as their wording. The
    // later tests search for single lines only.
    EXPECT_EQ(Run(&symbol_scale, &ier),
              "\n\nSPECIFIC KARVEN PREPROCESSING\n"
              "  - initializating : OK\n"
              "  - exploding symbols : OK\n"
              "  - exploding details : OK\n"
              "  - exploding background planes : OK\n"
              "  - no default pattern : cell patterns ignored\n"
              "  - master scale = 1 : no rescaling\n"
              "  - terminating : OK\n"
              "PREPROCESSING OK\n\n\n");
    EXPECT_EQ(symbol_scale, 1.0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(ReadView(Views().front()).scale, 1.0);
}

TEST_F(CustomerPreprocessing, ViewsSharingAPlaneGetPlanesAndFiltersOfTheirOwn) {
    WriteDeclarations("");
    Model(
        "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\n"
        "view 1 0 0 0 -500 500 -400 400\nview 1 0 100 0 -50 50 -40 40\n"
        "view 1 0 200 0 -50 50 -40 40\ndline 0 0 10 0\n");
    double symbol_scale = 0;
    int ier = -1;
    const std::string said = Run(&symbol_scale, &ier);
    EXPECT_NE(said.find("  - exploding background planes : OK\n"), std::string::npos) << said;
    // The second and third views are followed by views of new planes placed as they are, each
    // showing a copy of the drawing through a filter of its own.
    const std::vector<int> views = Views();
    ASSERT_EQ(views.size(), 5u);
    std::set<int> planes;
    // Counted from the third view on: the plane it shows and those of the two added views must be
    // three different ones.
    for (std::size_t k = 2; k < views.size(); ++k) planes.insert(ReadView(views[k]).bplane);
    EXPECT_EQ(planes.size(), 3u);
    const int n = 1;
    std::vector<std::string> filters;
    for (std::size_t k = 3; k < views.size(); ++k) {
        const ViewValues v = ReadView(views[k]);
        // The added views stand at indices 3 and 4, so k - 2 gives 1 and 2, and the origins 100
        // and 200 of the second and third views.
        EXPECT_EQ(v.origin[0], 100.0 * static_cast<double>(k - 2));
        EXPECT_NE(v.bplane, ReadView(views[0]).bplane);
        // Counts the elements of the new plane by the same kind of walk as in Views. The one
        // element expected is the copy of the single line drawn in the model.
        int element = 0, end = 0, count = 0, e = 0;
        while (giselb(&n, &v.bplane, &element, &end, &e) == 0 && !end) ++count;
        EXPECT_EQ(count, 1) << k;
        char name[16];
        int length = 0;
        ASSERT_EQ(giride(&n, &v.filter, &length, name, &e, sizeof name), 0) << e;
        // The name is built from the returned length, so nothing depends on a terminating zero in
        // the buffer.
        filters.emplace_back(name, static_cast<std::size_t>(length));
    }
    EXPECT_EQ(filters, (std::vector<std::string>{"VDXF-001", "VDXF-002"}));
}

TEST_F(CustomerPreprocessing, MasterScaleTwoBringsViewsTextsAndDimensionsToScaleOne) {
    WriteDeclarations("");
    // The view of scale 2 is the current one, on a plane of its own.
    Model(
        "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 4 0 30 40 0 100 60 20\n"
        "dline 0 0 10 0\nbplane 0 0 0 1 0 0 0 1 0\nview 2 0 10 20 -500 500 -400 400\n");
    const int n = 1, none = 0, dir[3] = {4, 5, 2}, ones[2] = {1, 1}, kind = 1, treated = 1;
    const double at[2] = {10, 10}, zero = 0;
    const std::string line = "abc";
    const int length = static_cast<int>(line.size());
    int text = 0, ier = 0;
    ASSERT_EQ(gycttc(&n, &kind, dir, &none, &zero, ones, at, &zero, &none, &length, line.data(),
                     &text, &ier, line.size()),
              0)
        << ier;
    SetParameter(text, "SECHVU", 4, &treated);
    int p1 = 0, p2 = 0, dim = 0;
    const double a[2] = {0, 0}, b[2] = {20, 0}, above[2] = {0, 30};
    ASSERT_EQ(gidpt(&n, a, &p1, &ier), 0);
    ASSERT_EQ(gidpt(&n, b, &p2, &ier), 0);
    const int dkind[2] = {4, 3}, three = 3;
    ASSERT_EQ(gycdbe(&n, &three, dkind, &none, &zero, &ones[0], above, &zero, &none, &p1, &p2,
                     above, above, &dim, &ier),
              0)
        << ier;
    SetParameter(dim, "SECHVU", 4, &treated);
    const double gap = 4.0;
    SetParameter(dim, "SPLCLB", 8, &gap);
    // Reads four values but returns the first two, the only ones compared. It also overwrites the
    // ier of the test, as it captures it by reference.
    const auto sizes = [&](int element) {
        const int one = 1;
        double v[4] = {};
        EXPECT_EQ(gyraxr(&n, &element, &one, &one, v, &ier), 0);
        return std::vector<double>{v[0], v[1]};
    };
    const auto value_scale = [&] {
        const int part = 1;
        int format = 0, x = 0, y = 0;
        char graphism[16];
        double s = 0, h = 0;
        EXPECT_EQ(gyrdvd(&n, &dim, &part, &format, graphism, &x, &y, &s, &h, &ier, sizeof graphism),
                  0);
        return s;
    };
    // Taken before the run, since the run changes these same elements in place and the checks
    // below are ratios of after to before.
    const std::vector<double> text_before = sizes(text), dim_before = sizes(dim);
    const double value_before = value_scale();

    double symbol_scale = 0;
    const std::string said = Run(&symbol_scale, &ier);
    EXPECT_NE(said.find("  - rescaling views : OK\n"), std::string::npos) << said;
    EXPECT_EQ(symbol_scale, 0.5);
    const std::vector<int> views = Views();
    ASSERT_EQ(views.size(), 2u);
    // About the first view's origin (10, 20): the second view's (30, 40) comes halfway in, its
    // frame after it.
    const ViewValues second = ReadView(views[0]), first = ReadView(views[1]);
    EXPECT_EQ(first.scale, 1.0);
    EXPECT_EQ(first.origin[0], 10.0);
    EXPECT_EQ(first.origin[1], 20.0);
    EXPECT_EQ(second.scale, 2.0);
    EXPECT_EQ(second.origin[0], 20.0);
    EXPECT_EQ(second.origin[1], 30.0);
    EXPECT_EQ(std::vector<double>(second.window, second.window + 4),
              (std::vector<double>{5, 55, 40, 20}));
    // The texts of the plane of the current view, at its factor 2: the master scale.
    const std::vector<double> text_after = sizes(text), dim_after = sizes(dim);
    EXPECT_DOUBLE_EQ(text_after[0], text_before[0] / 2);
    EXPECT_DOUBLE_EQ(text_after[1], text_before[1] / 2);
    EXPECT_DOUBLE_EQ(dim_after[0], dim_before[0] / 2);
    EXPECT_DOUBLE_EQ(value_scale(), value_before / 2);
    // The gap is not simply halved: 4 * (1/2 - 1) gives -2.
    EXPECT_DOUBLE_EQ(RealParameter(dim, "SPLCLB"), gap * (1.0 / 2 - 1.0));
}

// The elements of a type in model 1.
std::vector<int> OfType(int wanted) {
    const int n = 1;
    std::vector<int> out;
    // Element numbers start at 1 and the last one is included. The result is in ascending order,
    // which lets tests tell elements apart by their position in the list.
    for (int e = 1; e <= host::model::slot(1)->elements(); ++e) {
        int type = 0, form = 0, ier = 0;
        if (girtps(&n, &e, &type, &form, &ier) == 0 && type == wanted) out.push_back(e);
        guerjo();
    }
    return out;
}

// A dimension whose value definition cannot be rewritten fails before anything of it changed: its
// text gap stays as it was.
TEST_F(CustomerPreprocessing, AFailingDimensionKeepsItsTextGap) {
    WriteDeclarations("");
    Model(
        "model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 2 0 0 0 -500 500 -400 400\n"
        "element 98:2 i:1,0 i:1,0 12.5\n");  // a dimension without its components
    const std::vector<int> dims = OfType(98);
    ASSERT_EQ(dims.size(), 1u);
    const int treated = 1;
    const double gap = 4.0;
    SetParameter(dims[0], "SECHVU", 4, &treated);
    SetParameter(dims[0], "SPLCLB", 8, &gap);
    double symbol_scale = 0;
    int ier = 0;
    const std::string said = Run(&symbol_scale, &ier);
    const std::string code = std::to_string(host::model::err::kBadValue);
    EXPECT_NE(said.find(" \n ERROR IN PROCESSOR TO DXF\n - Error in recomputing dimensions in views\n"
                        "   IER  = " + code + "\n \n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("  - error in rescaling views : " + code + "\n"), std::string::npos) << said;
    // The view has scale 2 so that the rescaling is reached at all. Had the gap been rewritten
    // before the failure, it would read 4 * (1/2 - 1) = -2 here.
    EXPECT_EQ(RealParameter(dims[0], "SPLCLB"), gap);
}

TEST_F(CustomerPreprocessing, OnlyVisibleOccurrencesOfSymbolsCarryingTextsAreExploded) {
    WriteDeclarations("");
    // The details are named by element number, counted in the order of the lines: the master
    // workspace is 1, SD is 2, its plane, point and text are 3 to 5, and PD is 6. A line added
    // before them shifts these numbers.
    Model(
        "model 10000 1\ndetail SD\nbplane 0 0 0 1 0 0 0 1 0\ndpoint 1 0\nelement 98:1 i:9,0\n"
        "detail PD\nbplane 0 0 0 1 0 0 0 1 0\ndpoint 2 0\nmaster\n"
        "symbol VALVE detail=2\nsymbol PLAIN detail=6\n"
        "draft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n");
    const std::vector<int> symbols = OfType(94);
    ASSERT_EQ(symbols.size(), 2u);
    // Built a second time because the occurrences must name their symbols by element number, known
    // only from the first build. The opening lines have to stay identical in both descriptions, or
    // the numbers found there no longer fit.
    Model(
        "model 10000 1\ndetail SD\nbplane 0 0 0 1 0 0 0 1 0\ndpoint 1 0\nelement 98:1 i:9,0\n"
        "detail PD\nbplane 0 0 0 1 0 0 0 1 0\ndpoint 2 0\nmaster\n"
        "symbol VALVE detail=2\nsymbol PLAIN detail=6\n"
        "draft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
        "element 95:1 i:" +
        std::to_string(symbols[0]) +
        ",0 0 1 -1 0 5 5\n"
        "element 95:1 i:" +
        std::to_string(symbols[0]) +
        ",0 1 0 0 1 0 0 show=0\n"
        "element 95:1 i:" +
        std::to_string(symbols[1]) + ",0 1 0 0 1 0 0\n");
    // In the order written: a visible VALVE, a hidden VALVE and a visible PLAIN. Only the first
    // should be gone after the run.
    const std::vector<int> before = OfType(95);
    ASSERT_EQ(before.size(), 3u);
    double symbol_scale = 0;
    int ier = -1;
    const std::string said = Run(&symbol_scale, &ier);
    EXPECT_NE(said.find("  - exploding symbols : OK\n"), std::string::npos) << said;
    // The hidden occurrence and the one of the symbol without texts stay.
    EXPECT_EQ(OfType(95), (std::vector<int>{before[1], before[2]}));
}

// By the master scale of the current view: the scalable pattern of size 3, and the default one
// that replaces a cell pattern. A view of no scale, or of a negative one, gives no master scale
// to divide the patterns by.
TEST_F(CustomerPreprocessing, CellPatternsTakeTheDefaultPatternAndScalableOnesTheMasterScale) {
    // The sizes expected after the run: at scale 2 they are 3 / 2 = 1.5 and 1 / 2 = 0.5, while at
    // 0 and -2 they stay 3 and 1.
    const struct {
        const char* scale;
        double scalable, replaced;
    } cases[] = {{"2", 1.5, 0.5}, {"0", 3.0, 1.0}, {"-2", 3.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        WriteDeclarations("VLKDXF.EXPORT.CELL_PATTERN STRING \"HATCH\"\n");
        // Rebuilt for each case, because a run changes the patterns of the shapes and the next
        // case needs them as first set.
        Model(std::string("model 10000 1\npattern HATCH 1 0 2.5\npattern CELLS 4 0 1\ndraft A\n"
                          "bplane 0 0 0 1 0 0 0 1 0\nview ") +
              c.scale +
              " 0 0 0 -500 500 -400 400\n"
              "shape 0 0 polygon 1 0 0 1 0 1 1 material 1 0 domain 1\n"
              "shape 0 0 polygon 1 0 0 1 0 1 1 material 1 0 domain 1\n");
        const std::vector<int> shapes = OfType(102);
        ASSERT_EQ(shapes.size(), 2u);
        // The patterns are elements 2 and 3, after the master workspace.
        const int n = 1, hatch = 2, cells = 3, mode = 0;
        int ier = 0;
        // The first shape takes the scalable pattern with a size of 3, the second the cell pattern
        // with no size set. Both must end on HATCH, so the second shows the replacement and the
        // first that its own pattern is kept.
        ASSERT_EQ(gicpsh(&n, &shapes[0], &hatch, &mode, &ier), 0) << ier;
        const double size = 3.0, units[2] = {1, 1};
        ASSERT_EQ(gicpgd(&n, &shapes[0], &size, units, &ier), 0) << ier;
        ASSERT_EQ(gicpsh(&n, &shapes[1], &cells, &mode, &ier), 0) << ier;
        double symbol_scale = 0;
        const std::string said = Run(&symbol_scale, &ier);
        EXPECT_NE(said.find("  - handling cell patterns : OK\n"), std::string::npos) << said;
        for (const auto& [shape, want] :
             {std::pair{shapes[0], c.scalable}, std::pair{shapes[1], c.replaced}}) {
            int kind = 0, pattern = 0;
            ASSERT_EQ(girpsh(&n, &shape, &kind, &pattern, &ier), 0) << ier;
            EXPECT_EQ(kind, 1) << shape;
            EXPECT_EQ(pattern, hatch) << shape;
            double got = 0, u[2];
            ASSERT_EQ(girpgd(&n, &shape, &got, u, &ier), 0) << ier;
            EXPECT_DOUBLE_EQ(got, want) << shape;
        }
    }
}

}  // namespace
