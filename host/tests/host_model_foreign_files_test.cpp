// A model made ready for a foreign writer, and written as a VRML file.
#include <array>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "host/journal/journal.h"
#include "host/report/report.h"
#include "host/tests/model_fixture.h"

namespace {

using Point = std::array<double, 3>;

std::string slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The point lists of the file's shapes, in order.
std::vector<std::vector<Point>> shapes(const std::string& text) {
    std::vector<std::vector<Point>> out;
    static const std::regex list(R"(point \[([^\]]*)\])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), list); it != std::sregex_iterator(); ++it) {
        std::vector<Point> pts;
        std::string body = (*it)[1];
        for (char& c : body)
            if (c == ',') c = ' ';
        std::istringstream in(body);
        Point p;
        while (in >> p[0] >> p[1] >> p[2]) pts.push_back(p);
        out.push_back(pts);
    }
    return out;
}

void expect_near_host_model_foreign_files(const Point& got, const Point& want) {
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << "coordinate " << k;
}

// Drafting elements on a plane that is not the model's XY plane, space elements, a hidden line
// and a kind that has no VRML form.
constexpr const char* kDrawingHostModelForeignFiles =
    "model 100000 1\n"
    "draft A\n"
    "bplane 0 0 5 0 1 0 -1 0 0\n"
    "view 1 0 0 0 -500 500 -400 400\n"
    "dpoint 1 2 colour=2\n"
    "dline 0 0 3 4\n"
    "dcircle 10 0 2 0 360\n"
    "dparabola 0 0 1 0 0 1\n"
    "set GEO\n"
    "point 1 2 3\n"
    "line 0 0 0 1 1 1 show=0\n"
    "line 1 0 0 1 0 2\n";

class ForeignFiles : public ModelTest {
  protected:
    int vrml(const std::string& file, int overwrite, int* ier, int slot = 1) {
        host::Fixed<1024> name(file);
        const int length = static_cast<int>(file.size());
        return vr1wri(&slot, &overwrite, &length, name.data(), ier, name.size());
    }
};

TEST_F(ForeignFiles, VrmlHoldsTheShownGeometryWhereTheModelHasIt) {
    put(1, kDrawingHostModelForeignFiles);
    const std::string file = dir_ + "/plan.wrl";
    int ier = -1;
    ASSERT_EQ(vrml(file, 0, &ier), 0);
    EXPECT_EQ(ier, 0);
    const std::string text = slurp(file);
    EXPECT_EQ(text.rfind("#VRML V2.0 utf8\n", 0), 0u);
    EXPECT_NE(text.find("emissiveColor 1 0 0"), std::string::npos) << "the point's colour 2";
    EXPECT_NE(text.find(") left out"), std::string::npos) << "the parabola is named";
    const auto s = shapes(text);
    // Point, line, circle on the plane; the space point and the shown space line.
    ASSERT_EQ(s.size(), 5u) << text;
    // The plane maps (x, y) to (-y, x, 5).
    ASSERT_EQ(s[0].size(), 1u);
    expect_near_host_model_foreign_files(s[0][0], {-2, 1, 5});
    ASSERT_EQ(s[1].size(), 2u);
    expect_near_host_model_foreign_files(s[1][0], {0, 0, 5});
    expect_near_host_model_foreign_files(s[1][1], {-4, 3, 5});
    ASSERT_GE(s[2].size(), 9u);
    for (const Point& p : s[2]) {
        EXPECT_NEAR(std::hypot(p[0], p[1] - 10), 2.0, 1e-12);
        EXPECT_NEAR(p[2], 5.0, 1e-12);
    }
    expect_near_host_model_foreign_files(s[2].front(), s[2].back());
    expect_near_host_model_foreign_files(s[3][0], {1, 2, 3});
    ASSERT_EQ(s[4].size(), 2u);
    expect_near_host_model_foreign_files(s[4][0], {1, 0, 0});
    expect_near_host_model_foreign_files(s[4][1], {1, 0, 2});
}

// A radius dimension keeps the circle it measures as its own; that copy is no geometry of the model,
// and once the circle is erased the file holds nothing drawn.
TEST_F(ForeignFiles, TheCircleADimensionKeepsIsNotDrawn) {
    put(1, "model 100000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
           "dcircle 10 0 2 0 360\n");
    const host::model::Model& m = *host::model::slot(1);
    int n = 1, ier = -1, dim = 0, circle = host::model::next_element(m, 0, host::model::kind::kDrawCircle);
    const int one = 1;
    const double at[3] = {12, 0, 0};
    ASSERT_EQ(gycdrc(&n, &one, at, at, &circle, &dim, &ier), 0);
    ASSERT_EQ(gydapa(&n, &dim, &ier), 0);
    ASSERT_EQ(gieras(&n, &circle, &ier), 0);
    const std::string file = dir_ + "/dim.wrl";
    ASSERT_EQ(vrml(file, 0, &ier), 0);
    EXPECT_TRUE(shapes(slurp(file)).empty()) << slurp(file);
    // Nor is it a circle a selection of the model's elements finds.
    ASSERT_TRUE(host::model::make_current(1));
    const int zero = 0, len = 3;
    int result = -1;
    ASSERT_EQ(giumsl("*CI", &len, &zero, &one, &result, &ier, 3), 0);
    EXPECT_EQ(result, 0);
    EXPECT_NE(repgt1(&ier), 0) << "the dimension's copy was selected";
}

TEST_F(ForeignFiles, AnExistingFileIsReplacedOnlyWithLeave) {
    put(1, kDrawingHostModelForeignFiles);
    const std::string file = dir_ + "/plan.wrl";
    std::ofstream(file) << "kept";
    int ier = 0;
    EXPECT_EQ(vrml(file, 0, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kFileKept);
    EXPECT_EQ(slurp(file), "kept");
    EXPECT_EQ(vrml(file, 1, &ier), 0);
    EXPECT_EQ(slurp(file).rfind("#VRML", 0), 0u);
    EXPECT_EQ(files(), std::vector<std::string>{"plan.wrl"}) << "no temporary file is left";
}

TEST_F(ForeignFiles, AFailedWriteLeavesNothing) {
    put(1, kDrawingHostModelForeignFiles);
    struct Case {
        std::string file;
        int slot;
        int ier;
    };
    const Case cases[] = {
        {dir_ + "/no/such/folder/plan.wrl", 1, host::model::err::kFileNotWritten},
        {"", 1, host::model::err::kFileNotWritten},
        {dir_ + "/plan.wrl", 2, host::model::err::kBadSlot},
    };
    for (const Case& c : cases) {
        int ier = 0;
        EXPECT_EQ(vrml(c.file, 1, &ier, c.slot), 1) << c.file;
        EXPECT_EQ(ier, c.ier) << c.file;
    }
    host::journal::fail("VR1WRI", 77);
    int ier = 0;
    EXPECT_EQ(vrml(dir_ + "/plan.wrl", 1, &ier), 1);
    EXPECT_EQ(ier, 77);
    EXPECT_TRUE(files().empty());
    host::journal::reset();
}

// Values that a read model file may hold: an arc of any angles, coordinates that VRML's single
// precision cannot hold. Each such element is left out, the others keep their place.
TEST_F(ForeignFiles, ValuesVrmlCannotHoldLeaveTheirElementOut) {
    using host::model::block;
    using host::model::record;
    using host::model::set_real;
    struct Case {
        const char* what;
        std::size_t word;  // of the drafting circle 0 0 1 0 90: centre, radius, start, end
        double value;
        bool kept;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"an end angle not a number", 4, nan, false},
        {"a start angle too large to count chords", 3, 1e300, true},
        {"an end angle below the start by more than a turn", 4, -1e10, true},
        {"a radius beyond single precision", 2, 1e39, false},
        {"a centre beyond single precision", 0, -4e38, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(1, "model 100000 1\ndraft A\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -500 500 -400 400\n"
               "dcircle 0 0 1 0 90\npoint 1 2 3\n");
        host::model::Model& m = *host::model::slot(1);
        const int circle = host::model::next_element(m, 0, host::model::kind::kDrawCircle);
        ASSERT_NE(circle, 0);
        set_real(block(record(m, circle))[c.word], c.value);
        const std::string file = dir_ + "/odd.wrl";
        int ier = -1;
        ASSERT_EQ(vrml(file, 1, &ier), 0);
        const std::string text = slurp(file);
        const auto s = shapes(text);
        ASSERT_EQ(s.size(), c.kept ? 2u : 1u) << text;
        expect_near_host_model_foreign_files(s.back()[0], {1, 2, 3});
        if (c.kept) {
            ASSERT_GE(s[0].size(), 9u);
            ASSERT_LE(s[0].size(), 65u);
            for (const Point& p : s[0]) EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-12);
        } else {
            EXPECT_NE(text.find(") left out"), std::string::npos);
        }
    }
}

TEST_F(ForeignFiles, ElementDeletionAndThePreparationOfAModelForAWriter) {
    put(1, kDrawingHostModelForeignFiles);
    const int slot = 1, on = 1, zero = 0, empty = 2;
    int ier = -1;
    ASSERT_EQ(gictmm(&on, &ier), 0);
    EXPECT_EQ(gidelt(&slot, &zero, &ier), 0);
    EXPECT_EQ(host::model::slot(1)->g(host::model::ges::kTempMode), 0);
    // Another element number deletes that element; a gone one is refused and the slot must hold a model.
    const int last = host::model::slot(1)->elements();
    ASSERT_TRUE(host::model::record(*host::model::slot(1), last));
    EXPECT_EQ(gidelt(&slot, &last, &ier), 0);
    EXPECT_EQ(host::model::record(*host::model::slot(1), last), nullptr);
    for (const int elem : {last, -1, last + 1}) {
        EXPECT_EQ(gidelt(&slot, &elem, &ier), 1) << elem;
        EXPECT_EQ(ier, host::model::err::kNoSuchElement) << elem;
    }
    EXPECT_EQ(gidelt(&empty, &last, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadSlot);
    EXPECT_EQ(giok(&slot, &ier), 0);
    EXPECT_EQ(gimtas(&slot, &ier), 0);
    for (auto f : {+[](const int* n, int* e) { return giok(n, e); }, +[](const int* n, int* e) { return gimtas(n, e); }}) {
        EXPECT_EQ(f(&empty, &ier), 1);
        EXPECT_EQ(ier, host::model::err::kBadSlot);
    }
    // A data size that the global block does not agree with.
    host::model::slot(1)->set_g(host::model::ges::kDataUsed, 3);
    EXPECT_EQ(giok(&slot, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kModelBroken);
}

}  // namespace
