/*
 * Checks how the library finds its way through a model: the walks from container to element, the
 * current workspace, plane and view, the layer filters and the named parameters. Most tests load
 * one small model text whose elements are numbered in statement order and compare results with
 * those numbers. The walks start from 0 and are fed their own last result until they report the
 * end. Calls that make something current change what later calls see, so the order of steps within
 * a test matters. The last two tests build their planes and views through calls instead of text.
 */
#include <gtest/gtest.h>

#include <array>

#include "host/tests/model_fixture.h"

namespace {

namespace err = host::model::err;

// Element numbers follow the statements (the master workspace is 1).
constexpr std::string_view kModelHostModelStructure = R"(model 10000 1
draft A                                   # 2
bplane 0 0 0 1 0 0 0 1 0                  # 3
view 2 30 5 6 -10 10 -20 20 mirror=1      # 4
dpoint 1 1                                # 5
bplane 0 0 5 1 0 0 0 1 0 state=0          # 6
view 1 0 0 0 -1 1 1 -1 flag=1             # 7
dline 0 0 1 1                             # 8
set S1                                    # 9
point 1 2 3                               # 10
set S2                                    # 11
line 0 0 0 1 1 1                          # 12
detail D1                                 # 13
bplane 0 0 0 1 0 0 0 1 0                  # 14
dpoint 2 2                                # 15
master
symbol SYM                                # 16
filter F 0 0,3,10-12                      # 17
)";

// Every element a walk gives, in order.
template <class Step>
std::vector<int> walk(Step step) {
    // at starts at 0, which asks for the first element, and each step replaces it by the next. The
    // loop stops at the end of the container or on a failing step; the check of ier tells the two
    // apart, so an early failure cannot pass for a short list.
    std::vector<int> out;
    int at = 0, end = 0, ier = 0;
    while (step(&at, &end, &ier) == 0 && !end) out.push_back(at);
    EXPECT_EQ(ier, 0);
    return out;
}

// The model is loaded anew for each test, so filters, parameters and current elements set by one
// do not reach the next.
class StructureTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, kModelHostModelStructure);
    }
    const int n_ = 1;
};

TEST_F(StructureTest, WalksGiveTheElementsOfTheirContainerInOrder) {
    std::vector<int> kinds;
    EXPECT_EQ(walk([&](int* at, int* end, int* ier) {
                  int kind = 0;
                  const int r = giswsp(&n_, at, &kind, end, ier);
                  // The step that reports the end gives no element, so its kind must not be
                  // recorded.
                  if (!*end) kinds.push_back(kind);
                  return r;
              }),
              (std::vector<int>{1, 13}));
    // The master is of kind 1 and the detail of kind 2.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2}));
    const int draft = 2, plane3 = 3, plane6 = 6, plane14 = 14, set9 = 9, set11 = 11, any = 0;
    // A plane of 0 means any plane, so the views on planes 3 and 6 both appear. The walk variable
    // serves as the start and as the result.
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return gisvi1(&n_, &any, &draft, a, a, e, i); }),
              (std::vector<int>{4, 7}));
    // The background planes of the current workspace: the master's, then the detail's.
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return gisbpl(&n_, a, e, i); }), (std::vector<int>{3, 6}));
    const int detail = 13;
    int ier = 0;
    ASSERT_EQ(gicdet(&n_, &detail, &ier), 0);
    // With detail 13 current the same walk gives its plane only. It takes no container, so it
    // depends on the gicdet call above.
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return gisbpl(&n_, a, e, i); }), (std::vector<int>{14}));
    ASSERT_EQ(gicmas(&n_, &ier), 0);
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return giselb(&n_, &plane3, a, e, i); }), (std::vector<int>{5}));
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return giselb(&n_, &plane6, a, e, i); }), (std::vector<int>{8}));
    // Plane 14 belongs to the detail, yet its elements are found with the master current: this
    // walk goes by the plane it is given.
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return giselb(&n_, &plane14, a, e, i); }), (std::vector<int>{15}));
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return gisset(&n_, a, e, i); }), (std::vector<int>{9, 11}));
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return gisels(&n_, &set9, a, e, i); }), (std::vector<int>{10}));
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return gisels(&n_, &set11, a, e, i); }), (std::vector<int>{12}));
    EXPECT_EQ(walk([&](int* a, int* e, int* i) { return gissym(&n_, a, e, i); }), (std::vector<int>{16}));
}

TEST_F(StructureTest, ViewsAndTheCurrentState) {
    int vdraft = 0, vws = 0, vfilter = -1, bplane = 0, set = 0, mirror = 0, flag = 0, ier = 0;
    double angle = 0, scale = 0, origin[2], window[4];
    const int view = 4;
    ASSERT_EQ(girvie(&n_, &view, &vdraft, &vws, &vfilter, &bplane, &set, &scale, &mirror, &angle, origin,
                     window, &flag, &ier), 0);
    // vfilter started at -1, so the 0 was written: the view has no filter of its own.
    EXPECT_EQ(std::vector<int>({vdraft, vws, vfilter}), std::vector<int>({2, 1, 0}));
    // The values follow the view statement: scale 2, angle 30, origin (5, 6). The window keeps the
    // order it was written in, so window[0] is -10 and window[3] is the last number, 20.
    EXPECT_EQ(std::vector<double>({double(bplane), angle, scale, origin[0], origin[1], double(mirror), window[0], window[3]}),
              std::vector<double>({3, 30, 2, 5, 6, 1, -10, 20}));
    int ws = 0, master = 0, draft = 0, vref = 0, cur = 0, layer = -1;
    ASSERT_EQ(gircur(&n_, &ws, &master, &draft, &vref, &cur, &layer, &ier), 0);
    // Nothing was made current by a call yet; view 7, the last one in the text, is current after
    // loading.
    EXPECT_EQ(std::vector<int>({ws, master, draft, vref, cur, layer}), std::vector<int>({1, 1, 2, 7, 7, 0}));
    const int detail = 13;
    ASSERT_EQ(gicdet(&n_, &detail, &ier), 0);
    ASSERT_EQ(gircur(&n_, &ws, &master, &draft, &vref, &cur, &layer, &ier), 0);
    EXPECT_EQ(ws, 13);
    // master is the kind of the workspace, not its number: 1 for the master and 2 for a detail, as
    // the workspace walk gives them.
    EXPECT_EQ(master, 2);
    ASSERT_EQ(gicmas(&n_, &ier), 0);
    // The detail words of plane 6 through its view, and its workspace and view set.
    const int plane6 = 6;
    int kind = 0, outside = -1;
    ASSERT_EQ(girext(&n_, &detail, &outside, &ier), 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(gicext(&n_, &detail, &ier), 0);
    EXPECT_EQ(girext(&n_, &plane6, &outside, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    // Plane 6 is made current here so that the refused calls further down have a known state to
    // leave alone.
    ASSERT_EQ(gicbpl(&n_, &plane6, &ier), 0);
    const int view7 = 7;
    int words[3] = {-1, -1, -1};
    ASSERT_EQ(girdtl(&n_, &view7, words, &ier), 0);
    EXPECT_EQ(words[0], 0);
    ASSERT_EQ(girsbw(&n_, &plane6, &kind, &set, &ier), 0);
    EXPECT_EQ(kind, 1);
    // Making current something of another kind is refused and changes nothing.
    const int point = 5;
    EXPECT_EQ(gicbpl(&n_, &point, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
    EXPECT_EQ(gicdet(&n_, &point, &ier), 1);
    // Two refusals later the plane is still 6.
    ASSERT_EQ(girbpl(&n_, &bplane, &ier), 0);
    EXPECT_EQ(bplane, 6);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    const int seven = 7;
    ASSERT_EQ(girvif(&n_, &seven, &xmin, &xmax, &ymin, &ymax, &ier), 0);
    // The statement for view 7 gives y as 1 then -1; girvif returns the smaller first, as ymin.
    EXPECT_EQ(std::vector<double>({xmin, xmax, ymin, ymax}), std::vector<double>({-1, 1, -1, 1}));
}

TEST_F(StructureTest, LayerFiltersOfTheModelAndOfAView) {
    std::array<unsigned char, 256> mask{};
    int kind = -1, ier = 0;
    const int general = 0, view = 4;
    ASSERT_EQ(gircfi(&n_, &general, &kind, mask.data(), &ier), 0);
    EXPECT_EQ(kind, 0);
    // The filter text 0,3,10-12 names layers 0, 3, 10, 11 and 12, which makes 5.
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 5);
    // Layers 3 and 11 are shown and 4 is not, so the sum is 2.
    EXPECT_EQ(mask[3] + mask[11] + mask[4], 2);
    // A view without a filter of its own shows every layer.
    ASSERT_EQ(gircfi(&n_, &view, &kind, mask.data(), &ier), 0);
    // kind is 1 when there is no filter to report and 0 when the mask comes from one, as after
    // gicfil below.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 256);
    // The layers go in as one int each, while gircfi returns them as one byte each, so the two
    // arrays cannot be exchanged.
    std::array<int, 256> visible{};
    visible[200] = 1;
    int filter = 0;
    const host::Fixed<16> name("FROZEN");
    const int len = 6, zero = 0;
    // The name travels with two lengths: the 6 characters used and, last, the 16 of its buffer.
    ASSERT_EQ(giwfil(&n_, &len, name.data(), visible.data(), &filter, &ier, name.size()), 0);
    ASSERT_EQ(gicfil(&n_, &filter, &zero, &view, &ier), 0);
    ASSERT_EQ(gircfi(&n_, &view, &kind, mask.data(), &ier), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 1);
    EXPECT_EQ(mask[200], 1);
    const int not_a_filter = 5;
    EXPECT_EQ(gicfil(&n_, &not_a_filter, &zero, &general, &ier), 1);
    EXPECT_EQ(ier, err::kWrongKind);
}

TEST_F(StructureTest, CurrentStateParametersByNameAndSizeCode) {
    const host::Fixed<8> ints("SECHVU"), real("STEXEP"), text("UNMSTD"), unset("UGRPRG");
    const int four = 4, eight = 8, code18 = 18, code14 = 14, one = 1, three = 3;
    int ier = 0, nread = -1;
    // Never set: the host's default, until the model stores one.
    std::int32_t unset_value = 0;
    ASSERT_EQ(gyrcpn(&n_, unset.data(), &four, &one, &unset_value, &nread, &ier, unset.size()), 0);
    EXPECT_EQ(nread, 1);
    EXPECT_EQ(unset_value, 1);
    // A default has a size too: asking for it with code 8 instead of 4 is refused.
    EXPECT_EQ(gyrcpn(&n_, unset.data(), &eight, &one, &unset_value, &nread, &ier, unset.size()), 1);
    EXPECT_EQ(ier, err::kBadValue);
    const std::int32_t two = 2;
    ASSERT_EQ(gymcpn(&n_, unset.data(), &four, &one, &two, &ier, unset.size()), 0);
    ASSERT_EQ(gyrcpn(&n_, unset.data(), &four, &one, &unset_value, &nread, &ier, unset.size()), 0);
    EXPECT_EQ(unset_value, 2);
    // One the host has no default for is not set.
    std::int32_t got[4] = {0, 0, 0, 99};
    nread = -1;
    EXPECT_EQ(gyrcpn(&n_, text.data(), &code18, &one, got, &nread, &ier, text.size()), 1);
    EXPECT_EQ(ier, err::kNoParameter);
    EXPECT_EQ(host::error_message(ier), "Current-state parameter UNMSTD is not set");
    // A parameter that is not set leaves the count as it was, so nread is valid only after a
    // successful call.
    EXPECT_EQ(nread, -1);
    const std::int32_t iv[3] = {5, -6, 7};
    ASSERT_EQ(gymcpn(&n_, ints.data(), &four, &three, iv, &ier, ints.size()), 0);
    const int asked = 4;
    // Four values are asked for and three are stored, so nread gives 3 and the 99 in the fourth
    // place stays.
    ASSERT_EQ(gyrcpn(&n_, ints.data(), &four, &asked, got, &nread, &ier, ints.size()), 0);
    EXPECT_EQ(nread, 3);
    EXPECT_EQ(std::vector<int>(got, got + 4), std::vector<int>({5, -6, 7, 99}));
    const double dv = 0.35;
    ASSERT_EQ(gymcpn(&n_, real.data(), &eight, &one, &dv, &ier, real.size()), 0);
    double d = 0;
    ASSERT_EQ(gyrcpn(&n_, real.data(), &eight, &one, &d, &nread, &ier, real.size()), 0);
    EXPECT_EQ(d, 0.35);
    // Size code 18: values of 8 characters, whatever length the caller had.
    ASSERT_EQ(gymcpn(&n_, text.data(), &code18, &one, "ANSI    xx", &ier, text.size()), 0);
    // Eight dashes and a terminator. The call fills 8 characters and leaves the ninth, which
    // EXPECT_STREQ needs; the xx beyond the first 8 was not stored.
    char out[9] = "--------";
    ASSERT_EQ(gyrcpn(&n_, text.data(), &code18, &one, out, &nread, &ier, text.size()), 0);
    EXPECT_STREQ(out, "ANSI    ");
    // Another size code: refused.
    EXPECT_EQ(gyrcpn(&n_, text.data(), &code14, &one, out, &nread, &ier, text.size()), 1);
    EXPECT_EQ(ier, err::kBadValue);
    // Setting again with another count replaces the values.
    ASSERT_EQ(gymcpn(&n_, ints.data(), &four, &one, &iv[2], &ier, ints.size()), 0);
    ASSERT_EQ(gyrcpn(&n_, ints.data(), &four, &asked, got, &nread, &ier, ints.size()), 0);
    EXPECT_EQ(nread, 1);
    // iv[2] is 7, now the only value; the old 5, -6, 7 are gone.
    EXPECT_EQ(got[0], 7);
    const int bad_code = 9;
    EXPECT_EQ(gymcpn(&n_, ints.data(), &bad_code, &one, iv, &ier, ints.size()), 1);
    EXPECT_EQ(ier, err::kBadValue);
    // A full model keeps the values it had.
    host::model::slot(1)->set_g(host::model::ges::kIndexSize, host::model::slot(1)->elements());
    // With the index size set to the number of elements there is no room for another, so three
    // values cannot replace the one. The old value must still be there after the failure.
    EXPECT_EQ(gymcpn(&n_, ints.data(), &four, &three, iv, &ier, ints.size()), 1);
    EXPECT_EQ(ier, 7);
    ASSERT_EQ(gyrcpn(&n_, ints.data(), &four, &asked, got, &nread, &ier, ints.size()), 0);
    EXPECT_EQ(nread, 1);
    EXPECT_EQ(got[0], 7);
}

}  // namespace

namespace {

// What an import does to a new model, and what an export then finds in it.
TEST_F(ModelTest, ImportedDraftingElementsAreFoundByTheExportWalk) {
    // Slot 2 goes through a whole round: the model is created, filled, written, deleted and read
    // again. The numbers noted while filling are compared after reading, so they must survive the
    // file.
    const int n = 2, one = 1, zero = 0;
    const double dim = 100000.0, unit = 1.0;
    int ier = 0;
    ASSERT_EQ(gimcrd(&n, &dim, &unit, &one, &zero, &zero, &ier), 0);
    ASSERT_EQ(gicaxm(&n, &one, &ier), 0);
    const host::Fixed<16> iso("ISO");
    ASSERT_EQ(gylinm(&n, iso.data(), &ier, iso.size()), 0);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    int plane = -1, view = -1, out = -1;
    ASSERT_EQ(gcdbpl(&n, o, x, y, &one, &plane, &view, &out, &ier), 0);
    const double p1[3] = {0, 0, 0}, p2[3] = {10, 5, 0};
    int line = 0, point = 0;
    ASSERT_EQ(gcdln(&n, p1, &one, p2, &one, &line, &ier), 0);
    ASSERT_EQ(gidpt(&n, p2, &point, &ier), 0);
    ASSERT_EQ(write(n, "IMPORTED", &ier), 0);
    // Emptying the slot first means that what is found afterwards comes from the file.
    ASSERT_EQ(gimdel(&n, &ier), 0);
    ASSERT_EQ(read(n, "IMPORTED", &ier), 0);

    int draft = 0, at = 0, end = 0, bp = 0, set = 0, mirror = 0, flag = 0, vd = 0, vw = 0, vf = 0;
    double angle = 0, scale = 0, origin[2], window[4];
    ASSERT_EQ(gicmas(&n, &ier), 0);
    ASSERT_EQ(gircdr(&n, &draft, &ier), 0);
    const int any_plane = 0;
    // The walk starts at 0 with any plane, and its first view must be the one gcdbpl made along
    // with the plane.
    ASSERT_EQ(gisvi1(&n, &any_plane, &draft, &at, &at, &end, &ier), 0);
    ASSERT_EQ(at, view);
    ASSERT_EQ(girvie(&n, &at, &vd, &vw, &vf, &bp, &set, &scale, &mirror, &angle, origin, window, &flag, &ier), 0);
    EXPECT_EQ(bp, plane);
    EXPECT_EQ(scale, 1.0);
    // No window was given to gcdbpl; the view reaches from -dim to dim, the whole model.
    EXPECT_EQ(window[1], dim);
    EXPECT_EQ(window[2], dim);  // ymax before ymin, as the export reads a view's frame
    EXPECT_EQ(window[3], -dim);
    std::vector<int> found;
    at = 0;
    while (giselb(&n, &bp, &at, &end, &ier) == 0 && !end) found.push_back(at);
    EXPECT_EQ(found, (std::vector<int>{line, point}));
    // A shape has no pattern until patterns are given to it.
    int kind = -1, pattern = -1;
    // The element asked about is a line, so the refusal is for its kind.
    EXPECT_EQ(girpsh(&n, &line, &kind, &pattern, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kWrongKind);
    // kStandard counts words from 1 and the span from 0, hence the - 1. Two words hold the 16
    // characters, and the padding is dropped from the result.
    EXPECT_EQ(host::model::get_text(std::span(host::model::slot(n)->ges).subspan(host::model::ges::kStandard - 1, 2), 16),
              "ISO");
}

TEST_F(ModelTest, PlaneAndViewOutsideTheDimensionOrInAFullModelAreNotMade) {
    put(1, "model 100 1\n");
    const int n = 1, one = 1;
    // z = 200 lies beyond the model's dimension of 100.
    const double far[3] = {0, 0, 200}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    int plane = -1, view = -1, out = -1, ier = 0;
    EXPECT_EQ(gcdbpl(&n, far, x, y, &one, &plane, &view, &out, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kOutsideDimension);
    // Room for one more element, where the call needs two, a plane and a view.
    host::model::slot(1)->set_g(host::model::ges::kIndexSize, host::model::slot(1)->elements() + 1);
    // x serves as the origin here: (1, 0, 0) is inside the dimension, so only the lack of room can
    // stop the call.
    EXPECT_EQ(gcdbpl(&n, x, x, y, &one, &plane, &view, &out, &ier), 1);
    EXPECT_EQ(ier, 7);
    EXPECT_EQ(plane, -1);
    EXPECT_EQ(view, -1);
    // The master workspace alone is left, so no plane remains without its view.
    EXPECT_EQ(host::model::slot(1)->elements(), 1);
}

}  // namespace
