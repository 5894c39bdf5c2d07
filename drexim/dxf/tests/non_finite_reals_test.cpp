// A value no file can hold (NaN, an infinity) in any real of an entity stops the write: the
// drawing refuses the entity, the writer names it, and no file is left behind.
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "dxf/dnff.h"
#include "dxf/tests/dxf_model_fixture.h"

namespace {

// Capture is a plain function that knows nothing of the fixture, so the text it gathers has to
// live at namespace scope. It is emptied in SetUp and again before each case, or a message of an
// earlier case could satisfy a later check.
std::string printed;
int Capture(const char* text, std::FILE*) {
    printed += text;
    return 0;
}

class NonFiniteReals : public DxfModelTest {
  protected:
    // What the messages issued say, kept instead of printed.
    void SetUp() override {
        // The base sets up first and the changes come on top of it: the no-console bit is cleared
        // so that messages go to the output function, and that function is swapped for Capture.
        DxfModelTest::SetUp();
        mpm__Option &= ~MPM_NOCONSOLE;
        saved_ = mpm__Output;
        mpm__Output = Capture;
        printed.clear();
    }
    void TearDown() override {
        // The former output function is put back before the base tears down, so messages from
        // there on no longer end up in the captured text.
        mpm__Output = saved_;
        DxfModelTest::TearDown();
    }
    MPM_OUTPUT saved_ = nullptr;
    // Release and file kind are not arguments of the format call. It takes them from the model's
    // record, so they must be set before each write.
    KXX_CODE Write(int model, const std::string& file, int version) {
        dxfi__ModelInfo(model)->version = version;
        dxfi__ModelInfo(model)->file_type = 2;
        return dxfi_FormatFile(DXFI_FORMAT_OVERWRITE, model, file.c_str(), nullptr);
    }
};

using Make = std::function<KXX_CODE(int model, MDA_PTR* out)>;
// One real of one kind, made through the kind's creator with `bad` in that real.
struct Case {
    const char* what;
    // The work is split in two steps: the outer call fixes the bad value, and the Make it returns
    // can then build the entity in any model.
    std::function<Make(double bad)> make;
};

const double kO[3] = {0, 0, 0}, kZ[3] = {0, 0, 1}, kP[3] = {1, 2, 3};

// The point p with `bad` in coordinate i.
struct Pt {
    double v[3];
    // The point is copied, so the shared constants stay as they are: Pt(kP, 2, b) holds (1, 2, b).
    // A temporary Pt lives to the end of the full expression, so its v is still valid while the
    // creator runs.
    Pt(const double* p, int i, double bad) : v{p[0], p[1], p[2]} { v[i] = bad; }
};

// The test goes by how the names start: those with ellipse, ray or xline are taken as left out of
// a release 12 file. A new row for a kind that release 12 lacks needs its start added there.
const Case kCases[] = {
    {"point x", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Point(0, 0, Pt(kP, 0, b).v, m, o); }); }},
    {"point z", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Point(0, 0, Pt(kP, 2, b).v, m, o); }); }},
    {"line start y", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Line(0, 0, Pt(kO, 1, b).v, kP, kZ, 0, m, o); }); }},
    {"line end z", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Line(0, 0, kO, Pt(kP, 2, b).v, kZ, 0, m, o); }); }},
    {"line thickness", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Line(0, 0, kO, kP, kZ, b, m, o); }); }},
    {"line extrusion", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Line(0, 0, kO, kP, Pt(kZ, 0, b).v, 0, m, o); }); }},
    {"circle centre", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Circle(0, 0, Pt(kP, 1, b).v, 2, kZ, m, o); }); }},
    {"circle radius", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Circle(0, 0, kP, b, kZ, m, o); }); }},
    {"arc radius", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Arc(0, 0, kP, b, 0, 90, kZ, m, o); }); }},
    {"arc start angle", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Arc(0, 0, kP, 2, b, 90, kZ, m, o); }); }},
    {"arc end angle", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Arc(0, 0, kP, 2, 0, b, kZ, m, o); }); }},
    {"ellipse major axis", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Ellipse(0, 0, kO, Pt(kP, 0, b).v, 0.5, 0, 1, kZ, m, o); }); }},
    {"ellipse ratio", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Ellipse(0, 0, kO, kP, b, 0, 1, kZ, m, o); }); }},
    {"ellipse end parameter", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Ellipse(0, 0, kO, kP, 0.5, 0, b, kZ, m, o); }); }},
    {"3dface fourth corner", [](double b) { return Make([b](int m, MDA_PTR* o) {
         double c[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
         // Corner four fills c[9] to c[11], so c[10] is its y.
         c[10] = b;
         return dxcr_3DFace(0, 0, c, m, o); }); }},
    {"ray base", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Ray(0, 0, Pt(kO, 0, b).v, kP, m, o); }); }},
    {"xline direction", [](double b) { return Make([b](int m, MDA_PTR* o) { return dxcr_Xline(0, 0, kO, Pt(kP, 2, b).v, m, o); }); }},
};

TEST_F(NonFiniteReals, AnEntityWithOneIsRefusedAndNoFileIsWritten) {
    // With 17 rows, three values and two releases the loops make 102 writes.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const Case& c : kCases)
        for (double b : bad)
            for (int version : {12, 2000}) {
                SCOPED_TRACE(std::string(c.what) + " " + std::to_string(b) + " R" +
                             std::to_string(version));
                printed.clear();
                const int m = NewDxfModel();
                MDA_PTR made = 0;
                // The creator accepts the bad value and returns 0. The refusal comes only when the
                // model is written.
                ASSERT_EQ(c.make(b)(m, &made), 0);
                const std::string out = tmp_ + "/bad.dxf";
                const KXX_CODE rc = Write(m, out, version);
                // rfind with position 0 can match only at the start of the name, so this asks
                // whether the name begins with the word.
                if (version == 12 && std::string(c.what).rfind("ellipse", 0) == 0) {
                    EXPECT_EQ(rc, 0);  // left out below release 13: nothing to refuse
                } else if (version == 12 && (std::string(c.what).rfind("ray", 0) == 0 ||
                                             std::string(c.what).rfind("xline", 0) == 0)) {
                    EXPECT_EQ(rc, 0);
                } else {
                    EXPECT_EQ(rc, DNFF_ENT_WRITE_ERR);
                    EXPECT_NE(printed.find("Invalid argument."), std::string::npos) << printed;
                    EXPECT_NE(printed.find("is not finite"), std::string::npos);
                    EXPECT_FALSE(std::filesystem::exists(out));
                }
                // A file written by a case that passes, such as an ellipse at release 12, must be
                // gone before the next case, which may check that no file exists.
                std::filesystem::remove(out);
                // Each model is freed once it is checked, so the store never has to hold the 102
                // models together.
                mda_FreeModel(0, m);
                Forget(m);
            }
}

TEST_F(NonFiniteReals, AnExistingFileStaysAsItWasAndTheFiniteRestIsWritten) {
    const std::string out = tmp_ + "/keep.dxf";
    std::ofstream(out) << "the old contents";
    MDA_PTR a = 0, b = 0;
    ASSERT_EQ(dxcr_Point(0, 0, kP, model_, &a), 0);
    const double far[3] = {1e300, -1e300, 0};  // large, yet a value a file holds
    ASSERT_EQ(dxcr_Line(0, 0, kO, far, kZ, 0, model_, &b), 0);
    ASSERT_EQ(Write(model_, out, 2000), 0);
    const std::string good = Slurp(out);
    EXPECT_NE(good.find("1e+300"), std::string::npos);

    // The model that was just written without complaint gets one circle with a NaN centre. That
    // single entity stops the whole write, and the old file stays even though overwriting was
    // asked for.
    std::ofstream(out) << "the old contents";
    const double nan3[3] = {std::nan(""), 0, 0};
    MDA_PTR c = 0;
    ASSERT_EQ(dxcr_Circle(0, 0, nan3, 1, kZ, model_, &c), 0);
    EXPECT_EQ(Write(model_, out, 2000), DNFF_ENT_WRITE_ERR);
    EXPECT_EQ(Slurp(out), "the old contents");
}

}  // namespace
