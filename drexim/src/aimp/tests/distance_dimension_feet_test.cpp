// The feet an imported linear dimension hands the host with its two points: on the dimension
// line's height for a horizontal one, on its abscissa for a vertical one, the points themselves
// for a turned one; each foot with its own point.
#include <gtest/gtest.h>

#include <array>

#include "aimp/aimp_dimensions.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "import_run_fixture.h"
#include "host/model/annotation_data.h"

namespace {

class DistanceDimensionFeet : public aimp_test::ImportRun {
  protected:
    static MDA_PTR Linear(const double* p13, const double* p14, const double* p11, double rotation) {
        void* e = nullptr;
        MDA_PTR ptr = 0;
        EXPECT_EQ(mda_AllocateEntity2(0, axtx_DXFModel, DXF_DIMENSION_TF, &e, &ptr), 0);
        auto& d = *static_cast<dxf_dimension*>(e);
        d.dimtyp = 0;
        for (int k = 0; k < 3; ++k) {
            d.xyzdf1[k] = p13[k];
            d.xyzdf2[k] = p14[k];
            d.xyzmdp[k] = p11[k];
        }
        d.rotang = rotation;
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        return ptr;
    }
    // The newest annotation of the host model.
    static int LastAnnotation() {
        using namespace host::model;
        const Model& m = *slot(1);
        for (int e = m.elements(); e >= 1; --e) {
            const Word* r = record(m, e);
            if (r != nullptr && header(r).type == kind::kAnnotation) return e;
        }
        return 0;
    }
    // Where the host keeps the foot of extension line i.
    static std::array<double, 2> Foot(int dim, int i) {
        const int n = 1;
        int a = 0, b = 0, colour = 0, c = 0, pt = 0, ier = -1;
        double d[6] = {};
        EXPECT_EQ(gygalg(&n, &dim, &i, &a, &b, &colour, &c, &pt, d, &ier), 0) << ier;
        return {d[4], d[5]};
    }
};

TEST_F(DistanceDimensionFeet, TakenFromThePointsAndTheDimensionLinePoint) {
    // Every coordinate differs from the others, so that a foot taking a wrong one shows.
    const double p13[3] = {10, 12, 3}, p14[3] = {40, 25, 4}, p11[3] = {27, 61, 5};
    const struct {
        double rotation;
        std::array<double, 2> f1, f2;
    } cases[] = {{0.0, {10, 61}, {40, 61}},
                 {0.0005, {10, 61}, {40, 61}},
                 {90.0, {27, 12}, {27, 25}},
                 {30.0, {10, 12}, {40, 25}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        const MDA_PTR dimension = Linear(p13, p14, p11, c.rotation);
        ASSERT_EQ(aimp_DXFLinearDimToDistanceDim(dimension, axtx_MapInfo), 0) << aimp_test::g_import_said;
        const int made = LastAnnotation();
        ASSERT_NE(made, 0);
        EXPECT_EQ(Foot(made, 1), c.f1);
        EXPECT_EQ(Foot(made, 2), c.f2);
    }
}

}  // namespace
