// The post-processing after an import into a view of a scale other than 1, called through WG4POP
// as the host calls it: texts that ezdxf wrote grow by the view's scale, dimensions take the scale
// into their value definition, in the view and in the details; what is not to be treated, and
// drawings at scale 1, stay as they are. A failing dimension prints its block and the rest of the
// drawing is still treated.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/model/annotation_data.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "import_fixture.h"
#include "vlk_test_paths.h"

namespace {

namespace hm = host::model;

// A text or dimension of model 1 as the post-processing leaves it.
struct Annotation {
    int element = 0, form = 0;
    bool in_detail = false;
    std::vector<double> heights;  // of its lines (a dimension: its value text)
    double upacln = 0, splclb = 0, value_scale = 0;
};

double Real(int element, const char* name) {
    const host::Name8 key(name);
    const int n = 1, size = 8, one = 1;
    int got = 0, ier = 0;
    double value = -1;
    gyrepn(&n, &element, key.data(), &size, &one, &value, &got, &ier, key.size());
    guerjo();
    return value;
}

void SetReal(int element, const char* name, double value) {
    const host::Name8 key(name);
    const int n = 1, size = 8, one = 1;
    int ier = 0;
    ASSERT_EQ(gympar(&n, &element, key.data(), &size, &one, &value, &ier, key.size()), 0) << ier;
}

void SetInt(int element, const char* name, int value) {
    const host::Name8 key(name);
    const int n = 1, size = 4, one = 1;
    int ier = 0;
    ASSERT_EQ(gympar(&n, &element, key.data(), &size, &one, &value, &ier, key.size()), 0) << ier;
}

// The annotations of model 1 by the characters of their first line.
std::map<std::string, Annotation> Annotations() {
    std::map<std::string, Annotation> out;
    const hm::Model& m = *hm::slot(1);
    for (int e = 1; e <= m.elements(); ++e) {
        const hm::Word* r = hm::record(m, e);
        if (r == nullptr || hm::header(r).type != hm::kind::kAnnotation) continue;
        const hm::AnnotationData d = hm::load_annotation(m, e);
        if (d.texts.empty()) continue;
        Annotation a{e, hm::header(r).form, hm::header(r).workspace != m.g(hm::ges::kMaster), {}};
        for (const hm::TextLine& t : d.texts) a.heights.push_back(t.height);
        a.upacln = Real(e, "UPACLN");
        a.splclb = Real(e, "SPLCLB");
        a.value_scale = d.value_scale;
        // Dimensions by their place in the drawing, their values alike.
        out[a.form == 2 ? (a.in_detail ? "DIMENSION IN DETAIL" : "DIMENSION")
                        : d.texts.front().text] = a;
    }
    return out;
}

// A text of one line of the current state at (10, 10) on the current plane.
void MakeText(const std::string& line) {
    const int n = 1, kind = 1, dir[3] = {4, 5, 2}, z = 0, ones[2] = {1, 1},
              length = static_cast<int>(line.size());
    const double at[2] = {10, 10}, zero = 0;
    int text = 0, ier = 0;
    ASSERT_EQ(gycttc(&n, &kind, dir, &z, &zero, ones, at, &zero, &z, &length, line.data(), &text,
                     &ier, line.size()),
              0)
        << ier;
}

double CurrentViewScale() {
    const int n = 1;
    int d = 0, w = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0, ws = 0, state = 0,
        draft = 0, vref = 0, view = 0, layer = 0, ier = 0;
    double s = 0, angle = 0, origin[2], window[4];
    EXPECT_EQ(gircur(&n, &ws, &state, &draft, &vref, &view, &layer, &ier), 0);
    EXPECT_EQ(girvie(&n, &view, &d, &w, &filter, &bplane, &set, &s, &mirror, &angle, origin, window,
                     &flag, &ier),
              0);
    return s;
}

int PostProcess(std::string* said) {
    static const host::Bound<int(const int*, int*)> wg4pop{"DREXIM", "WG4POP"};
    const int n = 1;
    int ier = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(wg4pop(&n, &ier), 0);
    *said = testing::internal::GetCapturedStdout();
    return ier;
}

class ViewScale : public import_test::ImportFixture {
  protected:
    ViewScale() : ImportFixture("wg4") {}
    // Imports the ezdxf drawing into an empty drafting model whose view has `scale`, its texts
    // free of the view's scale (to be treated) or linked to it.
    void Run(const std::string& scale, const std::string& release = "R2000",
             const std::string& format = "text", const std::string& texts = "free") {
        Declarations(
            "VLKDXF.IMPORT.MODEL_SPACE STRING \"draft\"\n"
            "VLKDXF.GENERAL.MODE STRING \"concept\"\n"
            "VLKDXF.IMPORT.TEXT_SCALE_LINK STRING \"" +
            texts + "\"\n");
        Model("model 10000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview " + scale +
              " 0 0 0 -500 500 -400 400\nparam STEXEP real 0.35\n");
        const std::string base = "scale-" + release + "-" + format;
        const std::string file = dir_ + "/" + base + ".dxf";
        const std::string command = std::string(ENTRY_PYTHON " ") + kEntryTestDir +
                                    "/dxf_view_scale.py " + release + " " + format + " '" + file +
                                    "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_EQ(Import(file), 0) << Log(base);
    }
};

TEST_F(ViewScale, TextsAndDimensionsGrowByTheViewScale) {
    for (const char* format : {"text", "bin"}) {
        SCOPED_TRACE(format);
        Run("2", "R2000", format);
        if (HasFatalFailure()) return;
        auto before = Annotations();
        for (const char* name :
             {"NOTE", "KEEP", "TOP", "DIMENSION", "INSIDE", "DIMENSION IN DETAIL"}) {
            ASSERT_EQ(before.count(name), 1u) << name;
        }
        ASSERT_EQ(before["TOP"].heights.size(), 2u);
        ASSERT_TRUE(before["INSIDE"].in_detail);      // the block became a detail
        SetInt(before["KEEP"].element, "SECHVU", 2);  // a text not to be treated
        SetReal(before["TOP"].element, "UPACLN", 1.25);
        before["TOP"].upacln = 1.25;

        std::string said;
        EXPECT_EQ(PostProcess(&said), 0);
        EXPECT_EQ(said, "");
        auto after = Annotations();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after["NOTE"].heights, std::vector<double>{7.0});
        EXPECT_EQ(after["TOP"].heights, (std::vector<double>{5.0, 5.0}));
        EXPECT_EQ(after["TOP"].upacln, 2.5);
        EXPECT_EQ(after["NOTE"].upacln, before["NOTE"].upacln);  // a text of one line
        EXPECT_EQ(after["KEEP"].heights, before["KEEP"].heights);
        // The text gap of the dimension is its value times 1 - 1/2, its value scale doubled; its
        // value text keeps its size.
        EXPECT_EQ(after["DIMENSION"].splclb, before["DIMENSION"].splclb * 0.5);
        EXPECT_EQ(before["DIMENSION"].value_scale, 1.0);
        EXPECT_EQ(after["DIMENSION"].value_scale, 2.0);
        EXPECT_EQ(after["DIMENSION"].heights, before["DIMENSION"].heights);
        // In the detail of the block: its text grows, its dimension takes the scale into its value
        // definition and keeps its text gap.
        EXPECT_EQ(after["INSIDE"].heights, std::vector<double>{4.0});
        EXPECT_EQ(after["DIMENSION IN DETAIL"].value_scale, 2.0);
        EXPECT_EQ(after["DIMENSION IN DETAIL"].splclb, before["DIMENSION IN DETAIL"].splclb);
        // The view keeps its scale and stays current.
        EXPECT_EQ(CurrentViewScale(), 2.0);
    }
}

// Texts imported linked to the view's scale are not treated: only the text gap of the dimension
// changes.
TEST_F(ViewScale, TextsLinkedToTheViewStayAsTheyAre) {
    Run("2", "R2000", "text", "link");
    if (HasFatalFailure()) return;
    auto before = Annotations();
    std::string said;
    EXPECT_EQ(PostProcess(&said), 0);
    EXPECT_EQ(said, "");
    auto after = Annotations();
    for (const char* name : {"NOTE", "KEEP", "TOP"})
        EXPECT_EQ(after[name].heights, before[name].heights) << name;
    EXPECT_EQ(after["DIMENSION"].value_scale, 1.0);
    EXPECT_EQ(after["DIMENSION"].splclb, before["DIMENSION"].splclb * 0.5);
}

// The texts and dimensions of a detail: texts grow, dimensions take the scale into their value
// definition and keep their text gap.
TEST_F(ViewScale, DetailsAreTreatedAsWell) {
    Model(
        "model 10000 1\nparam SECHVU int 1\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\ndpoint 0 0\ndpoint "
        "20 0\n"
        "master\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 3 0 0 0 -500 500 -400 400\n");
    const int n = 1, detail = 3, plane = 4, p1 = 5, p2 = 6;
    int ier = 0;
    ASSERT_EQ(gicdet(&n, &detail, &ier), 0);
    ASSERT_EQ(gicbpl(&n, &plane, &ier), 0);
    MakeText("INSIDE");
    const double at[2] = {0, 10}, zero = 0;
    const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
    int dim = 0;
    ASSERT_EQ(
        gycdbe(&n, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim, &ier), 0)
        << ier;
    ASSERT_EQ(gicmas(&n, &ier), 0);
    auto before = Annotations();
    ASSERT_TRUE(before["INSIDE"].in_detail);

    std::string said;
    EXPECT_EQ(PostProcess(&said), 0);
    EXPECT_EQ(said, "");
    auto after = Annotations();
    EXPECT_EQ(after["INSIDE"].heights, std::vector<double>{10.5});
    EXPECT_EQ(after["DIMENSION IN DETAIL"].value_scale, 3.0);
    EXPECT_EQ(after["DIMENSION IN DETAIL"].splclb, before["DIMENSION IN DETAIL"].splclb);
}

TEST_F(ViewScale, DrawingsAtScaleOneOrWithoutAScaleStayAsTheyAre) {
    for (const char* scale : {"1", "0", "-2"}) {
        SCOPED_TRACE(scale);
        Run(scale);
        if (HasFatalFailure()) return;
        const auto before = Annotations();
        ASSERT_EQ(before.size(), 6u);
        std::string said;
        EXPECT_EQ(PostProcess(&said), 0);
        EXPECT_EQ(said, "");
        const auto after = Annotations();
        for (const auto& [name, a] : before) {
            EXPECT_EQ(after.at(name).heights, a.heights) << name;
            EXPECT_EQ(after.at(name).splclb, a.splclb) << name;
            EXPECT_EQ(after.at(name).value_scale, a.value_scale) << name;
        }
    }
}

// A dimension of a detail that cannot be read prints its block and that of the details; the
// view's texts are treated all the same, and the edit of the dimension is closed.
TEST_F(ViewScale, AFailingDimensionInADetailLeavesTheViewTreated) {
    Model(
        "model 10000 1\nparam SECHVU int 1\ndetail D\nbplane 0 0 0 1 0 0 0 1 0\n"
        "element 98:2 i:1,0 i:1,0 12.5\n"  // 5: a dimension without its components
        "master\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 2 0 0 0 -500 500 -400 400\n");
    const int n = 1, broken = 5;
    SetInt(broken, "SECHVU", 1);
    MakeText("NOTE");
    int ier = 0;

    std::string said;
    const int code = host::model::err::kBadValue;
    EXPECT_EQ(PostProcess(&said), 0);
    EXPECT_EQ(
        said,
        " \n ERROR IN PROCESSOR TO DXF\n - Error in recomputing dimensions in dittos\n   IER  = " +
            std::to_string(code) +
            "\n \n \n DXF POSTPROCESSOR ERROR:\n   IER = " + std::to_string(code) + "\n \n");
    EXPECT_EQ(Annotations()["NOTE"].heights, std::vector<double>{7.0});
    EXPECT_EQ(gygaiv(&n, &broken, &ier), 0);
    EXPECT_EQ(gygaev(&n, &broken, &ier), 0);
    guerjo();
}

// A dimension set on the current plane listing `members`.
int MakeSet(std::initializer_list<int> members) {
    hm::Model& m = *hm::slot(1);
    std::vector<hm::Word> b(2 + members.size());
    hm::set32(b[1], 0, static_cast<std::int32_t>(members.size()));
    std::size_t i = 2;
    for (int e : members) hm::set32(b[i++], 0, e);
    int set = 0;
    EXPECT_EQ(hm::add_element(m, hm::kind::kAnnotation, hm::kind::kDimensionSetForm, b, &set), 0);
    return set;
}

// What a dimension of the view that fails with `code` prints, with the block of the views.
std::string ViewDimensionFailed(int code) {
    return " \n ERROR IN PROCESSOR TO DXF\n - Error in recomputing dimensions\n   IER  = " +
           std::to_string(code) + "\n \n \n DXF POSTPROCESSOR ERROR:\n" +
           " - Error in views processing\n   IER = " + std::to_string(code) + "\n \n";
}

class ViewScaleSets : public ViewScale {
  protected:
    // A view of `scale` with the text NOTE and a dimension of text gap 4 between two points on
    // its plane.
    void Build(const std::string& scale = "2") {
        Model("model 10000 1\nparam SECHVU int 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview " +
              scale + " 0 0 0 -500 500 -400 400\ndpoint 0 0\ndpoint 20 0\n");
        const int n = 1, p2 = hm::slot(1)->elements(), p1 = p2 - 1;
        MakeText("NOTE");
        const double at[2] = {0, 10}, zero = 0;
        const int kind[2] = {4, 3}, z = 0, one = 1, three = 3;
        int ier = 0;
        ASSERT_EQ(
            gycdbe(&n, &three, kind, &z, &zero, &one, at, &zero, &z, &p1, &p2, at, at, &dim_, &ier),
            0)
            << ier;
        SetReal(dim_, "SPLCLB", 4.0);
    }
    int dim_ = 0;
};

// A dimension is treated once however many sets list it; a set listed by a set, walked on its
// plane, is not taken for a dimension of the outer set; a text a set lists is treated as a text.
TEST_F(ViewScaleSets, SetMembersAreTreatedOnceEachAsWhatTheyAre) {
    const struct {
        const char* what;
        int sets;  // 1: two sets list the dimension; 2: a set lists the set that lists it; 3: a
                   // set lists the text and the dimension
    } cases[] = {{"listed by two sets", 1}, {"in a set within a set", 2}, {"beside a text", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build();
        if (HasFatalFailure()) return;
        if (c.sets == 3) {
            MakeSet({Annotations()["NOTE"].element, dim_});
        } else {
            const int inner = MakeSet({dim_});
            MakeSet({c.sets == 1 ? dim_ : inner});
        }
        std::string said;
        EXPECT_EQ(PostProcess(&said), 0);
        EXPECT_EQ(said, "");
        auto after = Annotations();
        EXPECT_EQ(after["DIMENSION"].value_scale, 2.0);
        EXPECT_EQ(after["DIMENSION"].splclb, 2.0);
        EXPECT_EQ(after["NOTE"].heights, std::vector<double>{7.0});
    }
}

// A view scale so small that its inverse overflows gives a dimension's text gap no value: the
// dimension is refused and keeps its gap, where minus infinity was written.
TEST_F(ViewScaleSets, AGapWithoutAValueIsRefused) {
    Build("1e-310");
    if (HasFatalFailure()) return;
    std::string said;
    const int code = host::model::err::kBadValue;
    EXPECT_EQ(PostProcess(&said), code);
    EXPECT_EQ(said, ViewDimensionFailed(code));
    EXPECT_EQ(Annotations()["DIMENSION"].splclb, 4.0);
}

// A set listing an element that is gone: the dimension treatment reports it, and the view's walk
// ends there.
TEST_F(ViewScaleSets, AMemberThatIsGoneIsReportedAsADimension) {
    Build();
    if (HasFatalFailure()) return;
    const int gone = hm::slot(1)->elements() + 100;
    MakeSet({gone});
    std::string said;
    const int code = host::model::err::kNoSuchElement;
    EXPECT_EQ(PostProcess(&said), code);
    EXPECT_EQ(said, ViewDimensionFailed(code));
    guerjo();
}

}  // namespace
