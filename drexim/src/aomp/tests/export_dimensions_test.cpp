// Host dimensions exported as DXF DIMENSIONs in the concept mode: the points of each kind, the
// style "STANDARD", the drawing's defaults taken from the first dimension and the overrides the
// others carry.
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "aomp/aomp_dimdata.h"
#include "aomp/aomp_dimensions.h"
#include "aopr/aopr.h"
#include "axtx/axtx_map.h"
#include "dxf/dxcr.h"
#include "host/callconv.h"
#include "host/model/annotation_data.h"
#include "host/model/routines.h"
#include "export_fixture.h"

namespace {

// Three rows of four numbers. The ones stand at places 0, 5 and 10 and the rest is zero, so an
// element placed with it keeps its coordinates.
constexpr double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

// The current state the dimensions take: extension lines 2 off the object and 1 beyond the
// dimension line, a text gap of 1 above the line, closed arrows of 3.
const std::map<std::string, std::string> kState = {
    {"SPELRB", "real 2"},
    {"SDEPLR", "real 1"},
    {"SINNEN", "real 1 2"},
    {"UNBWHO", "int 0"},
    {"SPLCLB", "real 1"},
    {"SMODO6", "int 1"},
    {"SMODO5", "int 0"},
    {"SVALO5", "real 0"},
    {"UVAPRE", "real 0.05 0.05 0.5 0.05 0.05 0.05"},
    {"SCHOA2", "int 2 2 2 2 2 2 2 2"},
    {"SSYLO1", "real 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5"},
    {"SECHE1", "real 1 1 1 1 1 1 1 1"},
    {"UGEHAU", "real 3.5"},
};

// Compares three coordinates, so got must point to three doubles and want must hold at least
// three. A mismatch does not stop the test, and each coordinate is reported by itself under the
// name in what.
void ExpectNearExportDimensions(const double* got, std::vector<double> want, double tol, const char* what) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " coordinate " << k;
}

// A test calls StartWith, makes dimensions with the host routines, and then calls Export or one of
// the analysis functions directly. StartWith may be called again for each case, since it ends the
// run before it.
class DimensionExportTest : public ExportMappingTest {
  protected:
    // Starts a concept-mode export of `geometry` drawn under the state above, with `changes` to
    // it; the defaults are yet to be written.
    void StartWith(const std::string& geometry,
                   const std::map<std::string, std::string>& changes = {}) {
        // Works on a copy so that one case's changes do not reach the next. A name already in the
        // state is replaced, and one that is not there, such as UGRAPH, is added.
        auto state = kState;
        for (const auto& [name, value] : changes) state[name] = value;
        // The input is put together in order: the head, one param line per state value, then the
        // geometry.
        std::string text = kHead;
        for (const auto& [name, value] : state) text += "param " + name + " " + value + "\n";
        // Loops call StartWith once per case, so from the second case on a run is still open here
        // and has to be ended before Start.
        if (started_) {
            // One run at a time.
            aotx_Terminate();
            axtx_Terminate();
            started_ = false;
        }
        Start(text + geometry, " mode = \"concept\";");
        // The flag is a global that the first exported dimension clears. Without setting it again,
        // a later case would compare its first dimension with old defaults instead of writing new
        // ones.
        aomp_DimDefaultsPending = true;
        Place(kIdentity);
        // Read while the drawing holds no dimension yet. The element count serves as the number of
        // the last element, so two points at the end of the geometry are last_ - 1 and last_.
        last_ = host::model::slot(1)->elements();
    }
    // Sets a current-state value of the model, which dimensions made from now on take.
    static void SetState(const char* name, double value) {
        // Host routines take their arguments by address, as Fortran does, with names in fixed
        // fields of eight characters and the length of the character argument passed by value at
        // the end.
        const host::Fixed<8> field(name);
        int n = 1, size = 8, count = 1, ier = 0;
        // A failure shows in the return value or in ier, so both are checked. An ASSERT here
        // leaves this helper but not the calling test, which goes on.
        ASSERT_EQ(gymcpn(&n, field.data(), &size, &count, &value, &ier, field.size()), 0);
        ASSERT_EQ(ier, 0);
    }
    // Sets values of a dimension's own state.
    template <class T>
    static void SetOwn(int dim, const char* name, std::vector<T> values) {
        const host::Fixed<8> field(name);
        // The element size follows the type: 8 bytes for double, 4 for int. The count comes from
        // the vector, so a caller must give as many values as it means to write, for example 8 for
        // SCHOA2.
        int n = 1, size = sizeof(T) == 8 ? 8 : 4, count = static_cast<int>(values.size()), ier = 0;
        ASSERT_EQ(gympar(&n, &dim, field.data(), &size, &count, values.data(), &ier,
                         field.size()),
                  0);
        ASSERT_EQ(ier, 0);
    }
    // Exports a dimension and gives the DIMENSION it listed (kind 0 when there is none).
    static MDA_PTR Export(int dim, int annotation) {
        // The map list is emptied first, so that a second call in the same run cannot return the
        // DIMENSION of the first.
        olm_RemoveAll(0, axtx_MapInfo);
        // The exporter takes the annotation kind before the dimension, the reverse of this
        // helper's order. Both are ints, so a swap would compile.
        EXPECT_EQ(aomp_DimensionToDXFDimension(annotation, dim, axtx_MapInfo), 0) << g_said;
        for (MDA_PTR p : Made()) {
            // An exploded dimension also ends with status 0 but lists an INSERT, so the loop finds
            // nothing and the caller gets 0.
            if (KindOf(p) == DXF_DIMENSION_TF) return p;
        }
        return 0;
    }
    // The lookup returns 0 even when no style has the name and then gives a null pointer, so the
    // status and the pointer are checked apart. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    static dxf_dimension_style_table_data Standard() {
        MDA_PTR style = 0;
        EXPECT_EQ(aomp_GetDimStylePtr("STANDARD", &style), 0);
        EXPECT_NE(style, 0);
        return Read<dxf_dimension_style_table_data>(style);
    }
    int last_ = 0;  // the last element of the drawing
};

// Dimensions of the host's kinds: two points, a line, a circle and an arc.
int Distance(int last, int* dim, int* ier) {
    // Takes the last two elements as the measured points. Arguments go by address, so even a plain
    // zero needs a variable, and one variable serves several of them.
    int n = 1, zero = 0, kind[2] = {4, 3}, a = last - 1, b = last;
    const double angle = 0.0, p[2] = {25, 8}, c[2] = {0, 0};
    return gycdbe(&n, &zero, kind, &zero, &angle, &zero, p, c, &zero, &a, &b, c, c, dim, ier);
}
int Length(int last, int* dim, int* ier) {
    int n = 1, zero = 0;
    // p suits the line from (0,0) to (30,40): its middle (15,20) moved by 10 along the normal
    // (-0.8,0.6) gives (7,26). The same shift takes the end (30,40) to the definition point
    // (22,46).
    const double p[2] = {7, 26}, c[2] = {0, 0};
    return gycdln(&n, &zero, &zero, p, c, &zero, &last, &zero, &zero, &zero, dim, ier);
}
int Radius(int last, int* dim, int* ier) {
    int n = 1, zero = 0;
    // p lies outside the circle of radius 10 that the tests use. The exported text point is
    // nevertheless expected at (5,0), halfway from the centre to the circle.
    const double p[2] = {20, 0}, c[2] = {0, 0};
    return gycdrc(&n, &zero, p, c, &last, dim, ier);
}
int Diameter(int last, int* dim, int* ier) {
    int n = 1, zero = 0;
    // Unlike the radius, this call takes one point. For the circle of radius 10 the two ends of
    // the diameter come out at (10,0) and (-10,0).
    const double p[2] = {20, 0};
    return gycddc(&n, &zero, p, &last, dim, ier);
}
int Angle(int last, int* dim, int* ier) {
    int n = 1, zero = 0;
    // p has distance 15 from the vertex at the origin, which gives the dimension arc its radius of
    // 15, while the measured arc has 10.
    const double p[2] = {15, 0}, c[2] = {0, 0};
    return gycdac(&n, &zero, &zero, p, c, &zero, &last, dim, ier);
}

TEST_F(DimensionExportTest, EachKindGivesItsDimensionPoints) {
    // The point at 45 degrees on the dimension arc has both coordinates 15 / sqrt(2), about
    // 10.607.
    const double r = 15.0 / std::numbers::sqrt2;
    const struct {
        const char* name;
        const char* geometry;
        int (*make)(int, int*, int*);
        // The type is 128, the DXF flag for a text placed by the user, plus the DXF kind: 0
        // rotated, 1 aligned, 3 diameter, 4 radius, 5 three-point angle. The host's numbers run
        // differently: annotation 4 gives 132 and annotation 5 gives 131.
        int annotation, type;
        // p13, p14 and p15 are named after the DXF group codes of these points. A point that a
        // kind does not use is expected as zero, not left out of the comparison.
        std::vector<double> def, mid, p13, p14, p15;
        double rotation;  // degrees
    } cases[] = {
        // Extension lines start 2 off the points: their origins are the measured points.
        {"distance", "dpoint 0 0\ndpoint 50 0\n", Distance, 1, 128, {50, 8, 0}, {25, 8, 0},
         {0, 0, 0}, {50, 0, 0}, {0, 0, 0}, 0.0},
        {"length", "dline 0 0 30 40\n", Length, 2, 129, {22, 46, 0}, {7, 26, 0}, {0, 0, 0},
         {30, 40, 0}, {0, 0, 0}, std::atan2(40.0, 30.0) * 180.0 / std::numbers::pi},
        {"radius", "dcircle 0 0 10 0 360\n", Radius, 4, 132, {0, 0, 0}, {5, 0, 0}, {0, 0, 0},
         {0, 0, 0}, {10, 0, 0}, 0.0},
        {"diameter", "dcircle 0 0 10 0 360\n", Diameter, 5, 131, {10, 0, 0}, {0, 0, 0},
         {0, 0, 0}, {0, 0, 0}, {-10, 0, 0}, 0.0},
        // The dimension arc of radius 15 from 0 to 90 degrees, its text in the middle.
        {"angle", "dcircle 0 0 10 0 90\n", Angle, 3, 133, {r, r, 0}, {r, r, 0}, {10, 0, 0},
         {0, 10, 0}, {0, 0, 0}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own drawing, so last_ is again the element that the case's maker
        // measures.
        StartWith(c.geometry);
        int dim = 0, ier = 0;
        ASSERT_EQ(c.make(last_, &dim, &ier), 0);
        ASSERT_EQ(ier, 0);
        const MDA_PTR made = Export(dim, c.annotation);
        ASSERT_NE(made, 0) << g_said;
        const auto d = Read<dxf_dimension>(made);
        EXPECT_EQ(d.dimtyp, c.type);
        EXPECT_STREQ(d.dimstyle, "STANDARD");
        // The expected values are worked out apart from the exporter, some through sqrt or atan2,
        // so they are compared within 1e-12 rather than exactly.
        ExpectNearExportDimensions(d.xyzdef, c.def, 1e-12, "definition point");
        ExpectNearExportDimensions(d.xyzmdp, c.mid, 1e-12, "text point");
        ExpectNearExportDimensions(d.xyzdf1, c.p13, 1e-12, "first extension origin");
        ExpectNearExportDimensions(d.xyzdf2, c.p14, 1e-12, "second extension origin");
        ExpectNearExportDimensions(d.xyzdf3, c.p15, 1e-12, "vertex or far point");
        // In degrees by the exact factor (360 x 0.159154943 was off by 3e-10 of the angle).
        EXPECT_NEAR(d.rotang, c.rotation, 1e-11);
        // Attachment 5 means middle centre in DXF, so the text point checked above is the centre
        // of the text and not one of its corners.
        EXPECT_EQ(d.attachpt, 5);
        EXPECT_EQ(d.linespacingstyle, 1);
        // The DIMENSION draws through the anonymous block its exploding made.
        ASSERT_NE(d.block, 0);
        // The DIMENSION carries its block twice, as a pointer and as a name. The two must agree,
        // or a reader that goes by the name would draw another block.
        const auto block = Read<dxf_block>(d.block);
        EXPECT_STREQ(d.bname, block.bname);
        EXPECT_EQ(std::strncmp(block.bname, "*D", 2), 0) << block.bname;
        // The DIMENSION is the element's last entity; the INSERT of the block is gone.
        const auto made_all = Made();
        EXPECT_EQ(made_all.back(), made);
        for (MDA_PTR p : made_all) EXPECT_NE(KindOf(p), DXF_INSERT_TF);
    }
}

// The arc point has to come from the measured arc and its placement, not from the point the user
// gave, which is the same in every case.
TEST_F(DimensionExportTest, AngleTakesTheMiddleOfItsArc) {
    // Arcs of radius 10 about the origin; the dimension arc through p lies on them.
    // Mirrored across the y axis: the arc's ends swap sides and it runs clockwise between them.
    constexpr double kMirror[12] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // Middles follow the counter-clockwise run from the first angle to the second. From 90 to 0
    // the arc covers 270 degrees, so its middle lies at 90 + 135 = 225 degrees, which is
    // (-sqrt(50), -sqrt(50)); mirroring changes the sign of x.
    const struct {
        const char* arc;
        bool mirrored;
        std::vector<double> middle;
    } cases[] = {
        {"dcircle 0 0 10 -45 45\n", false, {10, 0, 0}},
        {"dcircle 0 0 10 135 225\n", false, {-10, 0, 0}},
        {"dcircle 0 0 10 30 150\n", false, {0, 10, 0}},
        // Over half a turn: the middle lies opposite the complement's.
        {"dcircle 0 0 10 150 30\n", false, {0, -10, 0}},
        {"dcircle 0 0 10 45 -45\n", false, {-10, 0, 0}},
        {"dcircle 0 0 10 -45 45\n", true, {-10, 0, 0}},
        {"dcircle 0 0 10 150 30\n", true, {0, -10, 0}},
        {"dcircle 0 0 10 90 0\n", false, {-std::sqrt(50.0), -std::sqrt(50.0), 0}},
        {"dcircle 0 0 10 90 0\n", true, {std::sqrt(50.0), -std::sqrt(50.0), 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arc) + (c.mirrored ? " mirrored" : ""));
        StartWith(c.arc);
        // StartWith places the identity, so the mirror has to be set after it and before Export.
        if (c.mirrored) Place(kMirror);
        int n = 1, zero = 0, dim = 0, ier = 0;
        // p lies on the circle at 270 degrees, which is outside several of the arcs, for example
        // -45 to 45. An export that took p as the arc point would fail there.
        const double p[2] = {0, -10}, o[2] = {0, 0};
        ASSERT_EQ(gycdac(&n, &zero, &zero, p, o, &zero, &last_, &dim, &ier), 0);
        const MDA_PTR made = Export(dim, 3);
        ASSERT_NE(made, 0) << g_said;
        const auto d = Read<dxf_dimension>(made);
        ExpectNearExportDimensions(d.xyzdef, c.middle, 1e-12, "arc point");
        // Readers measure a three-point angle counter-clockwise from its first point to its
        // second: the arc point lies on that sweep, in a mirrored view too.
        const auto at = [&](const double* p) { return std::atan2(p[1] - d.xyzdf3[1], p[0] - d.xyzdf3[0]); };
        const auto sweep = [](double from, double to) {
            const double turn = 2 * std::numbers::pi;
            // Both angles come from atan2, so to - from is at least minus one turn. Adding two
            // turns keeps the argument of fmod positive and the result from 0 up to a turn: from
            // 150 to 30 degrees gives -120 + 720 = 600, hence 240.
            return std::fmod(to - from + 2 * turn, turn);
        };
        // For -45 to 45 mirrored, the ends lie at 225 and 135 degrees and the middle at 180. With
        // 135 first the sweeps are 45 and 90 and the check holds; with the ends left unswapped
        // they would be 315 and 270 and it fails.
        EXPECT_LT(sweep(at(d.xyzdf1), at(d.xyzdef)), sweep(at(d.xyzdf1), at(d.xyzdf2)));
    }
}

TEST_F(DimensionExportTest, RadiusAndDiameterTextsLoseTheSignTheirKindDraws) {
    // The diameter sign is byte 216 in the file's set: typed so in an ISO font (graphism 1),
    // converted from 245 in the host's national fonts (graphism 3).
    const struct {
        int annotation;
        const char* graphism;
        // The sign goes where it stands directly before <>. Fixed text such as R10 keeps it, and
        // so does a sign after <>. Literals are split after some byte escapes because a hex escape
        // would take the following digits as its own.
        const char* text;
        const char* written;
    } cases[] = {{4, "int 1", "R<>", "<>"},
                 {4, "int 1", "2 x R<>", "2 x <>"},
                 {4, "int 1", "R10", "R10"},
                 {4, "int 1", "<>", "<>"},
                 {5, "int 1", "\xD8<>", "<>"},
                 {5, "int 3", "\xF5<>", "<>"},
                 {5, "int 3", "2x\xF5<>", "2x<>"},
                 {5, "int 1", "\xD8" "10", "\xD8" "10"},
                 {5, "int 1", "<>\xD8", "<>\xD8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // UGRAPH is set before the dimension is made, so the dimension takes the graphism of the
        // case from the current state.
        StartWith("dcircle 0 0 10 0 360\n", {{"UGRAPH", c.graphism}});
        int dim = 0, ier = 0;
        ASSERT_EQ((c.annotation == 4 ? Radius : Diameter)(last_, &dim, &ier), 0);
        // The dimension's value text replaced by the user's.
        int n = 1, sel[4] = {0, 11, 1, 1}, zero = 0;
        // The length goes in twice: by address as an argument of the routine and by value at the
        // end for the character argument.
        const int length = static_cast<int>(std::strlen(c.text));
        ASSERT_EQ(gymaxc(&n, &dim, sel, &zero, &zero, &length, c.text, &ier, std::strlen(c.text)),
                  0);
        const MDA_PTR made = Export(dim, c.annotation);
        ASSERT_NE(made, 0) << g_said;
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, made, &e), 0);
        // dimtxt is a pointer into the entity's data, so it is read and compared while the entity
        // is locked.
        const char* written = static_cast<const dxf_dimension*>(e)->dimtxt;
        // A DIMENSION without a text has a null pointer here; the substitute makes the comparison
        // fail with a readable word.
        EXPECT_STREQ(written != nullptr ? written : "(none)", c.written);
        mda_UnlockEntity(0, made);
    }
}

TEST_F(DimensionExportTest, ObliqueExtensionLinesTurnByAQuarter) {
    const struct {
        const char* mode;
        const char* angle;
        // In mode 5 an angle of 30 gives 30 + 90 = 120. In mode 4 the angle is ignored, and an
        // angle of 0 stays 0 instead of becoming 90.
        double oblique;
    } cases[] = {{"int 5", "real 30", 120.0}, {"int 4", "real 30", 0.0}, {"int 5", "real 0", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.angle);
        StartWith("dpoint 0 0\ndpoint 50 0\n", {{"SMODO5", c.mode}, {"SVALO5", c.angle}});
        int dim = 0, ier = 0;
        ASSERT_EQ(Distance(last_, &dim, &ier), 0);
        const MDA_PTR made = Export(dim, 1);
        ASSERT_NE(made, 0) << g_said;
        EXPECT_EQ(Read<dxf_dimension>(made).oblang, c.oblique);
    }
}

TEST_F(DimensionExportTest, FirstDimensionSetsTheDefaultsAndCarriesNoOverride) {
    StartWith("dpoint 0 0\ndpoint 50 0\n");
    int dim = 0, ier = 0;
    ASSERT_EQ(Distance(last_, &dim, &ier), 0);
    const MDA_PTR made = Export(dim, 1);
    ASSERT_NE(made, 0) << g_said;
    EXPECT_FALSE(aomp_DimDefaultsPending);
    // The style has just been filled from this same dimension, so nothing differs and no extended
    // data is attached.
    EXPECT_EQ(Read<dxf_dimension>(made).dxfxed.napps, 0u);
    // The defaults go to two places, the style and the drawing header, so each value below is
    // checked in both where the loops name both.
    const auto style = Standard();
    MDA_PTR header_ptr = 0;
    ASSERT_EQ(axtx_GetHeaderPtr(&header_ptr), 0);
    const auto header = Read<dxf_header>(header_ptr);
    // The gap above the line, two places for a precision of 0.05, texts inside and outside
    // aligned, closed arrows of 3 (kind 2 takes the second size), the extension offsets and the
    // colour of host colour 1.
    for (const auto* v : {&style.dimtxt, &header.dimtxt}) EXPECT_EQ(*v, 3.5);
    // SPLCLB is 1 in the base state, so the gap comes from there. The first entry of SINNEN is
    // also 1; other tests tell the two apart.
    for (const auto* v : {&style.dimgap, &header.dimgap}) EXPECT_EQ(*v, 1.0);
    for (const auto* v : {&style.dimasz, &header.dimasz}) EXPECT_EQ(*v, 3.0);
    for (const auto* v : {&style.dimexo, &header.dimexo}) EXPECT_EQ(*v, 2.0);
    for (const auto* v : {&style.dimexe, &header.dimexe}) EXPECT_EQ(*v, 1.0);
    for (const auto* v : {&style.dimtad, &header.dimtad}) EXPECT_EQ(*v, 1);
    for (const auto* v : {&style.dimtih, &header.dimtih, &style.dimtoh, &header.dimtoh}) {
        EXPECT_EQ(*v, 0);
    }
    for (const auto* v : {&style.dimdec, &header.dimdec, &style.dimtdec, &header.dimtdec}) {
        EXPECT_EQ(*v, 2);
    }
    // With DIMSAH on, DXF readers take the two arrow blocks from DIMBLK1 and DIMBLK2, which is why
    // DIMBLK is expected empty further down.
    for (const auto* v : {&style.dimsah, &header.dimsah}) EXPECT_EQ(*v, 1);
    for (const auto* v : {&style.dimclre, &header.dimclre, &style.dimclrt, &header.dimclrt}) {
        EXPECT_EQ(*v, 7);
    }
    EXPECT_STREQ(style.dimblk1, "_CLOSED");
    EXPECT_STREQ(header.dimblk2, "_CLOSED");
    EXPECT_STREQ(style.dimblk, "");
    EXPECT_STREQ(style.dimpost, "");
}

TEST_F(DimensionExportTest, LaterDimensionOverridesWhatDiffers) {
    StartWith("dpoint 0 0\ndpoint 50 0\n");
    int first = 0, second = 0, ier = 0;
    ASSERT_EQ(Distance(last_, &first, &ier), 0);
    // The state changes between the two calls: the first dimension keeps a gap of 1 and the second
    // takes 2.5.
    SetState("SPLCLB", 2.5);
    ASSERT_EQ(Distance(last_, &second, &ier), 0);
    // The first dimension must be exported before the second, because whichever comes first sets
    // the defaults that the other is compared with.
    ASSERT_NE(Export(first, 1), 0) << g_said;
    const MDA_PTR made = Export(second, 1);
    ASSERT_NE(made, 0) << g_said;
    const auto d = Read<dxf_dimension>(made);
    ASSERT_EQ(d.dxfxed.napps, 1u);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, made, &e), 0);
    const DXF_APPXDATA& app = static_cast<dxf_dimension*>(e)->dxfxed.appxdata[0];
    EXPECT_STREQ(app.appid, "ACAD");
    // Five groups are the application's DSTYLE tag, an opening brace, one pair of variable code
    // and value, and a closing brace. One more differing variable would add a pair, so the count
    // also proves that nothing but the gap is overridden.
    ASSERT_EQ(app.ngroups, 5u);
    const DXF_XDATA* x = app.xdata;
    EXPECT_EQ(x[0].gc, 1000);
    EXPECT_STREQ(x[0].gc_data.tval, "DSTYLE");
    EXPECT_EQ(x[1].gc, 1002);
    EXPECT_STREQ(x[1].gc_data.tval, "{");
    EXPECT_EQ(x[2].gc, 1070);
    // 147 is the DXF group code of DIMGAP. The value follows it in a group of its own, 1040 for a
    // real.
    EXPECT_EQ(x[2].gc_data.ival, 147);
    EXPECT_EQ(x[3].gc, 1040);
    EXPECT_EQ(x[3].gc_data.fval, 2.5);
    EXPECT_EQ(x[4].gc, 1002);
    EXPECT_STREQ(x[4].gc_data.tval, "}");
    mda_UnlockEntity(0, made);
    // The style keeps the first dimension's gap.
    EXPECT_EQ(Standard().dimgap, 1.0);
}

TEST_F(DimensionExportTest, MissingStyleWritesNeitherDefaultsNorOverrides) {
    StartWith("dpoint 0 0\ndpoint 50 0\n");
    MDA_PTR style = 0;
    ASSERT_EQ(aomp_GetDimStylePtr("STANDARD", &style), 0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, style, &e), 0);
    // Both spellings have eight letters, so the new name fits in the place of the old one.
    std::strcpy(static_cast<dxf_dimension_style_table_data*>(e)->entry_name, "Standard");
    // The entity was changed, so it is unlocked with the modified flag, unlike the entities that
    // are merely read, which are unlocked with 0.
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, style), 0);
    // The name is matched exactly.
    MDA_PTR found = 0;
    // A name that is not found is no error for the lookup: the status is 0 and the pointer stays
    // null, so callers must test the pointer.
    ASSERT_EQ(aomp_GetDimStylePtr("STANDARD", &found), 0);
    EXPECT_EQ(found, 0);
    int dim = 0, ier = 0;
    ASSERT_EQ(Distance(last_, &dim, &ier), 0);
    olm_RemoveAll(0, axtx_MapInfo);
    // Called directly because Export expects status 0.
    EXPECT_NE(aomp_DimensionToDXFDimension(1, dim, axtx_MapInfo), 0);
    // The failed export leaves the flag set, so the defaults still count as unwritten.
    EXPECT_TRUE(aomp_DimDefaultsPending);
}

TEST_F(DimensionExportTest, TextAnalysisFromTheDimensionsState) {
    // Values that the analysis would not produce itself. An output that still holds one afterwards
    // was left untouched.
    constexpr double kUnset = -99.0;
    constexpr int kUnsetInt = -9;
    const struct {
        const char* name;
        std::map<std::string, std::string> state;
        // Three sources for the gap: SPLCLB when it is not 0, with the text above the line; the
        // first SINNEN entry, 1, when SPLCLB is 0; and the second entry negated, -2, for the boxed
        // text.
        double gap;
        // dec is the number of steps of a tenth until the step is no larger than the precision:
        // 0.5 needs one (0.1), 0.05 needs two (0.1, 0.01). tih goes by SMODO6: 1 gives 0, 3 gives
        // 1 and 2 leaves it.
        int tad, tih, dec;
    } cases[] = {
        {"text above the line", {}, 1.0, 1, 0, 2},
        {"boxed text takes the second gap, negative",
         {{"UNBWHO", "int 2"}, {"SPLCLB", "real 0"}}, -2.0, 0, 0, 2},
        {"gap from SPLCLB", {{"SPLCLB", "real 1.5"}}, 1.5, 1, 0, 2},
        {"text on the line", {{"SPLCLB", "real 0"}}, 1.0, 0, 0, 2},
        {"one place", {{"UVAPRE", "real 0.5"}}, 1.0, 1, 0, 1},
        {"two places", {{"UVAPRE", "real 0.05"}}, 1.0, 1, 0, 2},
        // Counted in doubles: a tenth of a tenth lies just above 0.01.
        {"a hundredth counts three places", {{"UVAPRE", "real 0.01"}}, 1.0, 1, 0, 3},
        {"whole units leave the places", {{"UVAPRE", "real 1"}}, 1.0, 1, 0, kUnsetInt},
        // A precision of nothing or less counts no places: the count would not end.
        {"no precision", {{"UVAPRE", "real 0"}}, 1.0, 1, 0, kUnsetInt},
        {"negative precision", {{"UVAPRE", "real -0.1"}}, 1.0, 1, 0, kUnsetInt},
        {"text alignment left as it is", {{"SMODO6", "int 2"}}, 1.0, 1, kUnsetInt, 2},
        {"horizontal texts", {{"SMODO6", "int 3"}}, 1.0, 1, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith("dpoint 0 0\ndpoint 50 0\n", c.state);
        int dim = 0, ier = 0;
        ASSERT_EQ(Distance(last_, &dim, &ier), 0);
        char post[256] = "x";
        double gap = kUnset, txt = kUnset;
        int tad = kUnsetInt, tih = kUnsetInt, toh = kUnsetInt, dec = kUnsetInt,
            tdec = kUnsetInt, clrt = kUnsetInt;
        // The null pointer stands for a missing text record, so everything compared with the case
        // table comes from the dimension's state alone.
        ASSERT_EQ(aomp__AnalyzeTextAttrs(dim, 1, nullptr, post, &gap, &txt, &tad, &tih, &toh,
                                         &dec, &tdec, &clrt),
                  0)
            << g_said;
        EXPECT_EQ(gap, c.gap);
        EXPECT_EQ(tad, c.tad);
        EXPECT_EQ(tih, c.tih);
        // One state value steers both text variables, inside and outside the extension lines, so
        // they share the expected value.
        EXPECT_EQ(toh, c.tih);
        EXPECT_EQ(dec, c.dec);
        EXPECT_EQ(tdec, c.dec);
        EXPECT_STREQ(post, "");
        // Without a text record the height and colour stay.
        EXPECT_EQ(txt, kUnset);
        EXPECT_EQ(clrt, kUnsetInt);
    }
}

TEST_F(DimensionExportTest, EndSymbolAnalysisByKind) {
    const struct {
        int kind;
        const char* block;
        int sah;
        // Kinds 1 to 13 take the entry of their own number: kind 7 takes the seventh, 5.5, and
        // gives 11. Kinds 0 and 20 fall outside and take the first, 2.5, which gives 5.
        double size;  // SSYLO1 entry times the factor 2
    } cases[] = {
        {0, "_NONE", 1, 5.0},  {1, "_OPEN", 1, 5.0},  {2, "_CLOSED", 1, 6.0},
        {3, "", 0, 7.0},       {7, "_DOT", 1, 11.0},  {9, "_ORIGIN", 1, 13.0},
        {12, "", 0, 16.0},     {20, "", 0, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        StartWith("dpoint 0 0\ndpoint 50 0\n", {{"SECHE1", "real 2 1 1 1 1 1 1 1"}});
        int dim = 0, ier = 0;
        ASSERT_EQ(Distance(last_, &dim, &ier), 0);
        // The type is named because it cannot be deduced from a braced list. The first entry
        // carries the kind under test; the others keep their usual 2.
        SetOwn<int>(dim, "SCHOA2", {c.kind, 2, 2, 2, 2, 2, 2, 2});
        double size = 0.0;
        int sah = -9;
        // The buffers start with a text, so an empty result shows that the analysis cleared them.
        char blk[256] = "x", blk1[256] = "x", blk2[256] = "x";
        ASSERT_EQ(aomp__AnalyzeEndSymbolAttrs(dim, 1, nullptr, &size, &sah, blk, blk1, blk2), 0)
            << g_said;
        EXPECT_STREQ(blk, "");
        EXPECT_STREQ(blk1, c.block);
        EXPECT_STREQ(blk2, c.block);
        EXPECT_EQ(sah, c.sah);
        EXPECT_EQ(size, c.size);
    }
}

TEST_F(DimensionExportTest, ExtensionLineAnalysisWithoutLinesTakesTheNoColour) {
    StartWith("dpoint 0 0\ndpoint 50 0\n", {{"SPELRB", "real 1.25"}, {"SDEPLR", "real 0.5"}});
    int dim = 0, ier = 0;
    ASSERT_EQ(Distance(last_, &dim, &ier), 0);
    double exo = 0.0, exe = 0.0;
    int clre = 0;
    ASSERT_EQ(aomp__AnalyzeExtLineAttrs(dim, 1, nullptr, &exo, &exe, &clre), 0) << g_said;
    EXPECT_EQ(exo, 1.25);
    EXPECT_EQ(exe, 0.5);
    const std::int32_t none = -1;
    // Without extension lines the colour is looked up under -1. The expected value is taken from
    // the same table rather than written here, so the test holds whatever the table maps it to.
    const void* mapped = axtx__GetAttribute(0, axtx_ColorTable, AXTX_TF_COLOR, &none);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(clre, *static_cast<const std::int32_t*>(mapped));
}

int Counted(MDA_TF kind) {
    // The counters are kept by the position of a kind in the type table, so kind has to be one the
    // table holds. Tests expect 0 or 1 after a single export, which relies on each StartWith
    // beginning with fresh counts.
    const int k = ddf_FindTF(vlkdat_ddf.typeforms, vlkdat_ddf.tf_count, kind);
    return mda__Model[axtx_VELKAModel].entity_lists->counts[k];
}
// Rewrites the components of a dimension as a damaged or unusual drawing may hold them.
void Change(int dim, void (*edit)(host::model::AnnotationData&)) {
    // The edit works on a loaded copy, and the drawing changes when that is stored back. Call this
    // after the dimension is made and before it is exported.
    auto a = host::model::load_annotation(*host::model::slot(1), dim);
    edit(a);
    ASSERT_EQ(host::model::store_annotation(*host::model::slot(1), dim, a), 0);
}

TEST_F(DimensionExportTest, DimensionWithoutItsFormIsExplodedAndCountedOnceAsSuch) {
    const struct {
        const char* name;
        const char* geometry;
        int (*make)(int, int*, int*);
        int annotation;
        void (*edit)(host::model::AnnotationData&);
        // The kind the dimension would normally be counted under. It must stay at 0 while the
        // count of type 99 form 1 goes to 1, so that one dimension is not counted twice.
        MDA_TF kind;
    } cases[] = {
        {"distance, curved dimension line", "dpoint 0 0\ndpoint 50 0\n", Distance, 1,
         [](host::model::AnnotationData& a) { a.dim[0].pnt_type = 3; }, ddf_MakeTF(99, 3)},
        {"length, curved dimension line", "dline 0 0 30 40\n", Length, 2,
         [](host::model::AnnotationData& a) { a.dim[0].pnt_type = 3; }, ddf_MakeTF(99, 4)},
        {"radius without text", "dcircle 0 0 10 0 360\n", Radius, 4,
         [](host::model::AnnotationData& a) { a.texts.clear(); }, ddf_MakeTF(99, 6)},
        {"angle without arc", "dcircle 0 0 10 0 90\n", Angle, 3,
         [](host::model::AnnotationData& a) {
             // Turning all dimension lines into type 1 leaves no arc among them, which an angle
             // needs for its DIMENSION.
             for (auto& l : a.dim) l.pnt_type = 1;
         },
         ddf_MakeTF(99, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.geometry);
        int dim = 0, ier = 0;
        ASSERT_EQ(c.make(last_, &dim, &ier), 0);
        Change(dim, c.edit);
        // A 0 here means that no DIMENSION was listed, not a failure: Export itself checks that
        // the status was good.
        ASSERT_EQ(Export(dim, c.annotation), 0);
        const auto made = Made();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(KindOf(made[0]), DXF_INSERT_TF);
        EXPECT_EQ(Counted(c.kind), 0);
        EXPECT_EQ(Counted(ddf_MakeTF(99, 1)), 1);
    }
}

TEST_F(DimensionExportTest, DimensionCountedUnderItsKind) {
    const struct {
        const char* geometry;
        int (*make)(int, int*, int*);
        int annotation;
        MDA_TF kind;
    } cases[] = {
        {"dpoint 0 0\ndpoint 50 0\n", Distance, 1, ddf_MakeTF(99, 3)},
        {"dline 0 0 30 40\n", Length, 2, ddf_MakeTF(99, 4)},
        {"dcircle 0 0 10 0 90\n", Angle, 3, ddf_MakeTF(99, 5)},
        {"dcircle 0 0 10 0 360\n", Radius, 4, ddf_MakeTF(99, 6)},
        {"dcircle 0 0 10 0 360\n", Diameter, 5, ddf_MakeTF(99, 7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.annotation);
        StartWith(c.geometry);
        int dim = 0, ier = 0;
        ASSERT_EQ(c.make(last_, &dim, &ier), 0);
        ASSERT_NE(Export(dim, c.annotation), 0) << g_said;
        // All five counters are looked at, so a dimension counted under a wrong kind or under two
        // kinds is noticed as well.
        for (int k = 3; k <= 7; ++k) {
            EXPECT_EQ(Counted(ddf_MakeTF(99, k)), c.kind == ddf_MakeTF(99, k) ? 1 : 0) << k;
        }
    }
}

TEST_F(DimensionExportTest, PointThatIsNoNumberWritesNoDimension) {
    const struct {
        const char* name;
        void (*edit)(host::model::AnnotationData&);
    } cases[] = {
        {"dimension line end", [](host::model::AnnotationData& a) { a.dim[0].d[2] = NAN; }},
        {"extension line start", [](host::model::AnnotationData& a) { a.ext[0].d[0] = NAN; }},
        {"text point",
         [](host::model::AnnotationData& a) { a.texts[0].cx = a.texts[0].ax = INFINITY; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith("dpoint 0 0\ndpoint 50 0\n");
        int dim = 0, ier = 0;
        ASSERT_EQ(Distance(last_, &dim, &ier), 0);
        Change(dim, c.edit);
        olm_RemoveAll(0, axtx_MapInfo);
        // Export is not used since a failure is wanted. The status, the empty list and the zero
        // count together show that the bad point stops the export before it leaves a trace in the
        // output.
        EXPECT_EQ(aomp_DimensionToDXFDimension(1, dim, axtx_MapInfo), AOMP_NOT_FINITE);
        EXPECT_TRUE(Made().empty());
        EXPECT_EQ(Counted(ddf_MakeTF(99, 3)), 0);
        // The components are released after the failure too.
        EXPECT_EQ(AOMP_DimLines, nullptr);
        EXPECT_EQ(AOMP_ExtLines, nullptr);
        EXPECT_EQ(AOMP_DimTexts, nullptr);
    }
}

// The dimension variables of the first dimension's style and header, and the reals a DIMENSION
// overrides them with.
std::vector<double> StyleReals(const dxf_dimension_style_table_data& s) {
    // The order is fixed by the indices in kept of the test below: 0 text height, 1 gap, 2 arrow
    // size, 3 and 4 the extension offsets. A new variable belongs at the end.
    return {s.dimtxt, s.dimgap, s.dimasz, s.dimexo, s.dimexe};
}

TEST_F(DimensionExportTest, StateValueThatIsNoNumberLeavesItsVariable) {
    // The variable that keeps the table's value (its place in StyleReals), -1 for none: a
    // text above the line that is no number puts the text on the line with the inner gap.
    const struct {
        const char* name;
        // The number of reals the state value holds, 13 for SSYLO1 and 8 for SECHE1 as in the base
        // state, so that every entry is replaced by a NaN.
        int count;
        // SINNEN matters to the gap when SPLCLB is 0, so that case has to set it; otherwise the
        // NaN would go unread.
        std::map<std::string, std::string> state;
        int kept;
    } cases[] = {{"SSYLO1", 13, {}, 2},
                 {"SECHE1", 8, {}, 2},
                 {"SPELRB", 1, {}, 3},
                 {"SDEPLR", 1, {}, 4},
                 {"SINNEN", 2, {{"SPLCLB", "real 0"}}, 1},
                 {"SPLCLB", 1, {}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bad values can reach the file in two ways, through the defaults or through the
        // overrides, so each case runs once for either.
        for (const bool first : {true, false}) {
            SCOPED_TRACE(first ? "sets the defaults" : "overrides them");
            StartWith("dcircle 0 0 10 0 360\n", c.state);
            const auto before = StyleReals(Standard());
            int plain = 0, dim = 0, ier = 0;
            ASSERT_EQ(Radius(last_, &plain, &ier), 0);
            ASSERT_EQ(Radius(last_, &dim, &ier), 0);
            // Both dimensions already exist, so the NaN goes into the second one's own state and
            // the plain one stays finite.
            SetOwn<double>(dim, c.name, std::vector<double>(c.count, std::nan("")));
            if (!first) {
                // Exporting the plain dimension first uses up the defaults, which sends the
                // damaged one down the override path.
                ASSERT_NE(Export(plain, 4), 0) << g_said;
            }
            const MDA_PTR made = Export(dim, 4);
            ASSERT_NE(made, 0) << g_said;
            const auto after = StyleReals(Standard());
            for (double v : after) EXPECT_TRUE(std::isfinite(v));
            // The comparison with the earlier table holds in the first pass alone; in the second
            // the plain dimension has rewritten the style.
            if (first && c.kept >= 0) {
                EXPECT_EQ(after[c.kept], before[c.kept]);
            }
            MDA_PTR header_ptr = 0;
            ASSERT_EQ(axtx_GetHeaderPtr(&header_ptr), 0);
            const auto header = Read<dxf_header>(header_ptr);
            for (double v : {header.dimtxt, header.dimgap, header.dimasz, header.dimexo,
                             header.dimexe}) {
                EXPECT_TRUE(std::isfinite(v));
            }
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, made, &e), 0);
            const DXF_XED& xed = static_cast<dxf_dimension*>(e)->dxfxed;
            // Without overrides there is no application data, so napps is tested before the first
            // record is touched.
            for (MDA_COUNT i = 0; xed.napps == 1 && i < xed.appxdata[0].ngroups; ++i) {
                const DXF_XDATA& x = xed.appxdata[0].xdata[i];
                // gc_data holds its value in a different member for each group code. fval is
                // meaningful for 1040, while the tags and variable codes use tval and ival.
                if (x.gc == 1040) {
                    EXPECT_TRUE(std::isfinite(x.gc_data.fval)) << i;
                }
            }
            mda_UnlockEntity(0, made);
        }
    }
}

}  // namespace
