// A piece of an iso-parameter curve cut while one release of the store fails, each release in
// turn: a failing call hands nothing out and leaves the model holding the entities it held.
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/gdx/tests/failing_release.h"

namespace {
class FailedReleasesInIsoCurvePieces : public CbsFixture {};

TEST_F(FailedReleasesInIsoCurvePieces, NothingMadeIsLeftBehind) {
    const MDA_PTR cyl = Cylinder(2.0, 3.0);
    const struct {
        const char* what;
        MDA_PTR surface;
    } surfaces[] = {
        {"cylinder", cyl},
        {"torus", Torus(5, 1)},
        {"rational NURBS", Wavy(true)},
        // Closed along u: the whole iso-curve of the base is cut across its seam.
        {"trimmed cylinder", RectTrim(cyl, 0.8, 0.2, 1, 0.1, 0.9, 1)},
        {"offset", OffsetSurf(Wavy(false), 0.5)},
    };
    for (const auto& s : surfaces) {
        for (const int held : {0, GDX_ISO_U_FIXED}) {
            SCOPED_TRACE(s.what);
            SCOPED_TRACE(held);
            const std::set<MDA_PTR> before = LiveEntities(model_);
            double b[4];
            ASSERT_EQ(gdx_GetSurfPBounds(0, s.surface, b), 0);
            const double* run = b + (held != 0 ? 2 : 0);
            const double* across = b + (held != 0 ? 0 : 2);
            const double iso = 0.3 * across[0] + 0.7 * across[1];
            // Given downwards: the piece is also turned round.
            const double t0 = 0.8 * run[0] + 0.2 * run[1], t1 = 0.3 * run[0] + 0.7 * run[1];
            for (int n = 1;; ++n) {
                SCOPED_TRACE(n);
                MDA_PTR piece = 0;
                KXX_CODE rc = 0;
                {
                    FailingRelease failing(n);
                    rc = gdx_ExtractSubIsoCurve(held, s.surface, model_, iso, t0, t1, 1e-4, 10,
                                                &piece);
                }
                const bool reached = FailingRelease::Reached();
                if (rc == 0)
                    EXPECT_EQ(gdx_DeleteEntity(0, piece), 0);
                else
                    EXPECT_EQ(piece, MDA_PTR(0));
                mpm_ClearStack(0);
                ASSERT_EQ(LiveEntities(model_), before) << "rc " << rc;
                if (!reached) {
                    EXPECT_EQ(rc, 0);
                    break;
                }
            }
        }
    }
}
}  // namespace
