// Faces, shells and solids turned into linear results face by face: a face gives what its
// curve-bounded surface gives, a shell the results of every face in order, faces that cannot be
// converted reported and left out, a failing shell failing its solid with nothing left behind,
// and no curve-bounded surface left in either model.
#include <cstdlib>

#include "kxelib/gdx/gdx_approx_topology.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

int gCounted = 0;
int CountOne(MDA_PTR) {
    ++gCounted;
    return 0;
}
int EntitiesIn(int model) {
    gCounted = 0;
    EXPECT_EQ(mda_TraverseModel(0, model, CountOne), 0);
    return gCounted;
}

class ShellAndSolidApproximationTest : public CbsFixture {
  protected:
    struct Results {
        int count = 0;
        GDX_OUT* list = nullptr;
        ~Results() { std::free(list); }
    };
    // A square face of side a on the plane z = 1, its corner at (1 + x, 1 + y, 1).
    MDA_PTR Square(MDA_PTR plane, double x, double y, double a) {
        const double c[4][2] = {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}};
        std::vector<gdx_edge_use> uses;
        for (int k = 0; k < 4; ++k) {
            const double* p = c[k];
            const double* q = c[(k + 1) % 4];
            const MDA_PTR ec = EdgeCurve(Poly({1 + p[0], 1 + p[1], 1, 1 + q[0], 1 + q[1], 1}), {plane},
                                         {Poly({p[0], p[1], 0, q[0], q[1], 0})});
            uses.push_back({1, Edge(ec, 1)});
        }
        return Face(plane, 1, {{1, Loop(uses)}});
    }
    MDA_PTR Shell(const std::vector<MDA_PTR>& faces) {
        return Topo<gdx_shell>(GDX_SHELL_TF, [&](gdx_shell* s) {
            std::vector<gdx_face_use> uses;
            for (const MDA_PTR f : faces) uses.push_back({1, f});
            s->num_of_faces = int(uses.size());
            Array(s, s->faces, uses);
        });
    }
    MDA_PTR Solid(const std::vector<MDA_PTR>& shells) {
        return Topo<gdx_solid>(GDX_SOLID_TF, [&](gdx_solid* s) {
            std::vector<gdx_shell_use> uses;
            for (const MDA_PTR sh : shells) uses.push_back({1, sh});
            s->first_is_outer = 1;
            s->num_of_shells = int(uses.size());
            Array(s, s->shells, uses);
        });
    }
    static int NewModel() {
        MDA_MODEL_INFO info{};
        mda_GetModelDefaults(0, &info);
        gdx_InitModelInfo(0, &info);
        int model = 0;
        EXPECT_EQ(mda_AllocateModel(0, &info, &model), 0);
        gdx_InitTolerances(0, model);
        return model;
    }
};

// A face gives the facets of its curve-bounded surface, in memory or entered (its parameters then
// in the plane's own range), in its own model or another, and leaves no curve-bounded surface
// behind.
TEST_F(ShellAndSolidApproximationTest, FaceGivesWhatItsCurveBoundedSurfaceGives) {
    const MDA_PTR face = Square(Plane(10, 10), 0.5, 0.25, 2);
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(1, face, 1, &cbs), 0);
    gdx_approx_params p{};
    p.facets = 1;
    p.parm_flag = 1;
    // The points and parameters of the one facet shell of a call, which is then deleted.
    const auto facets = [&](int options, MDA_PTR e, int model) {
        Results r;
        EXPECT_EQ(gdx_LinearApproxEntity(options, &p, e, model, &r.count, &r.list), 0);
        if (r.count != 1) {
            ADD_FAILURE() << "count " << r.count;
            return std::vector<double>{};
        }
        gdx_facet_shell f{};
        if (options == 0) {
            f = *static_cast<gdx_facet_shell*>(r.list[0].entity);
        } else {
            EXPECT_EQ(mda_PtrModel(r.list[0].db_ptr), model);
            f = Read<gdx_facet_shell>(r.list[0].db_ptr);
        }
        EXPECT_EQ(f.hdr.TF, GDX_FACET_SHELL_TF);
        std::vector<double> v(f.facet_points, f.facet_points + 3 * f.num_facet_points);
        v.insert(v.end(), f.facet_parms, f.facet_parms + 2 * f.num_facet_points);
        if (options == 0)
            gdx_FreeEntity(0, r.list[0].entity);
        else
            EXPECT_EQ(gdx_DeleteEntity(0, r.list[0].db_ptr), 0);
        return v;
    };
    const int target = NewModel();
    for (const int options : {0, int(GDX_LINAPPROX_ENTER)}) {
        const std::vector<double> want = facets(options, cbs, model_);
        EXPECT_GT(want.size(), 3u * 5);
        const int before = EntitiesIn(model_);
        for (const int model : {model_, target}) {
            SCOPED_TRACE(testing::Message() << "model " << model << " options " << options);
            EXPECT_EQ(facets(options, face, model), want);
            EXPECT_EQ(EntitiesIn(model_), before);
            EXPECT_EQ(EntitiesIn(target), 0);
            EXPECT_EQ(gdx__ApproxData, nullptr);
        }
    }
    mda_FreeModel(0, target);
}

// Faces on an entity that is no surface cannot be made curve-bounded surfaces: every face is
// reported and left out, and the shell still succeeds, with nothing left in either model.
TEST_F(ShellAndSolidApproximationTest, FacesThatGiveNothingAreReportedAndLeftOut) {
    const MDA_PTR not_a_surface = Poly({0, 0, 0, 1, 0, 0});
    const MDA_PTR shell = Shell({Square(not_a_surface, 4, 0, 1), Square(not_a_surface, 0, 0, 2)});
    const MDA_PTR solid = Solid({shell});
    const int target = NewModel();
    const int before = EntitiesIn(model_);
    for (const MDA_PTR entity : {shell, solid}) {
        for (const int model : {model_, target}) {
            Results r;
            r.count = 7;
            ASSERT_EQ(gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, nullptr, entity, model, &r.count,
                                             &r.list),
                      0);
            EXPECT_EQ(r.count, 0);
            EXPECT_EQ(r.list, nullptr);
            EXPECT_EQ(mpm__LastError, 0);  // each face's report went out with the stack
            EXPECT_EQ(EntitiesIn(model_), before);
            EXPECT_EQ(EntitiesIn(target), 0);
            EXPECT_EQ(gdx__ApproxData, nullptr);
        }
    }
    mda_FreeModel(0, target);
}

TEST_F(ShellAndSolidApproximationTest, ShellThatCannotBeReadFailsItsSolid) {
    const MDA_PTR plane = Plane(10, 10);
    const MDA_PTR good = Shell({Square(plane, 0, 0, 1)});
    // A shell entry naming no entity: the solid fails, with nothing gathered kept.
    const MDA_PTR solid = Solid({good, 0x7fffff});
    Results r;
    EXPECT_NE(gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, nullptr, solid, model_, &r.count, &r.list), 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.list, nullptr);
    // The solid is unlocked again: it can be deleted.
    EXPECT_EQ(gdx_DeleteEntity(0, solid), 0);
}

TEST_F(ShellAndSolidApproximationTest, GatheredResultsAreHandedOverOrDeletedWithTheList) {
    const auto entered = [&](int n) {
        auto* list = static_cast<GDX_OUT*>(std::calloc(n, sizeof(GDX_OUT)));
        for (int i = 0; i < n; ++i) list[i].db_ptr = Poly({0, 0, double(i), 1, 0, double(i)});
        return list;
    };
    const int before = EntitiesIn(model_);
    {
        // A call that ends without handing the list over deletes everything it gathered.
        GdxApproxResults gathered(GDX_LINAPPROX_ENTER);
        ASSERT_EQ(gathered.Append(entered(2), 2), 0);
        ASSERT_EQ(gathered.Append(nullptr, 0), 0);
        ASSERT_EQ(gathered.Append(entered(1), 1), 0);
        EXPECT_EQ(EntitiesIn(model_), before + 3);
    }
    EXPECT_EQ(EntitiesIn(model_), before);
    // Handed over in the order gathered.
    GdxApproxResults gathered(GDX_LINAPPROX_ENTER);
    GDX_OUT* first = entered(2);
    const MDA_PTR a = first[0].db_ptr, b = first[1].db_ptr;
    GDX_OUT* second = entered(1);
    const MDA_PTR c = second[0].db_ptr;
    ASSERT_EQ(gathered.Append(first, 2), 0);
    ASSERT_EQ(gathered.Append(second, 1), 0);
    Results r;
    gathered.Deliver(&r.count, &r.list);
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(r.list[0].db_ptr, a);
    EXPECT_EQ(r.list[1].db_ptr, b);
    EXPECT_EQ(r.list[2].db_ptr, c);
    EXPECT_EQ(EntitiesIn(model_), before + 3);
}

TEST_F(ShellAndSolidApproximationTest, EntriesNamingTheirOwnEntityEndWithoutLoopingOrLocksLeft) {
    const MDA_PTR plane = Plane(10, 10);
    // A shell whose face entry names the shell: the face is reported and left out.
    const MDA_PTR shell = Shell({Square(plane, 0, 0, 1)});
    With<gdx_shell>(shell, [&](gdx_shell* s) { s->faces[0].face = shell; });
    Results r;
    EXPECT_EQ(gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, nullptr, shell, model_, &r.count, &r.list), 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.list, nullptr);
    // A solid whose shell entry names the solid: refused, not entered again.
    const MDA_PTR solid = Solid({shell});
    With<gdx_solid>(solid, [&](gdx_solid* s) { s->shells[0].shell = solid; });
    Results q;
    EXPECT_EQ(gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, nullptr, solid, model_, &q.count, &q.list),
              GDX_INVALIDENTITYTYPE);
    EXPECT_EQ(q.count, 0);
    EXPECT_EQ(q.list, nullptr);
    EXPECT_EQ(gdx__ApproxData, nullptr);
    // Both unlocked again: with their entries put right they can be deleted.
    With<gdx_solid>(solid, [&](gdx_solid* s) { s->shells[0].shell = shell; });
    With<gdx_shell>(shell, [&](gdx_shell* s) { s->faces[0].face = Square(plane, 0, 0, 1); });
    EXPECT_EQ(gdx_DeleteEntity(0, solid), 0);
}
}  // namespace
