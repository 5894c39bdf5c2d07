// Deep copy, deletion with unshared children, and freeing of entities never entered.
#include <vector>

#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {

// Builds small graphs of entities, from segments up to whole faces, in the fixture's model. The
// tests then delete, copy or free one root and look at which entities are still alive and how many
// parents they have.
class EntityGraphTest : public GdxModelTest {
  protected:
    // Unit segment along x from x to x + 1, so Segment(0) and Segment(1) meet at x = 1 and can
    // form a composite.
    MDA_PTR Segment(double x) {
        const double a[3] = {x, 0, 0}, b[3] = {x + 1, 0, 0};
        return Line(a, b);
    }
    MDA_PTR Trim(MDA_PTR base) {
        MDA_PTR t = 0;
        EXPECT_EQ(gcr_TrimCurve(0, 0, 1, 0.25, 0.75, base, model_, &t), 0);
        return t;
    }
    MDA_PTR Plane() {
        return Entity<gdx_plane>(GDX_PLANE_TF, [](gdx_plane* p) {
            p->axis_vec[2] = 1.0;
            p->ref_vec[0] = 1.0;
        });
    }
    // An edge curve with one faces record per surface.
    MDA_PTR EdgeCurve(MDA_PTR curve, const std::vector<MDA_PTR>& surfs) {
        return Entity<gdx_edge_curve>(GDX_EDGE_CURVE_TF, [&](gdx_edge_curve* ec) {
            ec->mod_curve = curve;
            ec->num_faces = static_cast<int>(surfs.size());
            // The array is allocated against the edge curve it belongs to. ASSERT_EQ leaves only
            // this lambda on failure, not the test.
            ASSERT_EQ(mda_Malloc(0, ec, surfs.size() * sizeof(gdx_edge_curve_face), &ec->faces), 0);
            for (std::size_t k = 0; k < surfs.size(); ++k) ec->faces[k].surf = surfs[k];
        });
    }
    // Built from the bottom up, since each parent stores its child's pointer: an edge per edge
    // curve, one loop over the edges in the given order, then the face with that loop. All senses
    // are 1.
    MDA_PTR Face(MDA_PTR surf, const std::vector<MDA_PTR>& edge_curves) {
        std::vector<MDA_PTR> edges;
        for (MDA_PTR ec : edge_curves)
            edges.push_back(
                Entity<gdx_edge>(GDX_EDGE_TF, [ec](gdx_edge* e) { e->edge_curve = ec; }));
        const MDA_PTR loop = Entity<gdx_loop>(GDX_LOOP_TF, [&](gdx_loop* l) {
            l->num_of_edges = static_cast<int>(edges.size());
            ASSERT_EQ(mda_Malloc(0, l, edges.size() * sizeof(gdx_edge_use), &l->edges), 0);
            for (std::size_t k = 0; k < edges.size(); ++k) l->edges[k] = {1, edges[k]};
        });
        return Entity<gdx_face>(GDX_FACE_TF, [&](gdx_face* f) {
            f->surf = surf;
            f->num_of_loops = 1;
            ASSERT_EQ(mda_Malloc(0, f, sizeof(gdx_loop_use), &f->loops), 0);
            f->loops[0] = {1, loop};
        });
    }
};

TEST_F(EntityGraphTest, ReferencedCurveStays) {
    const MDA_PTR l1 = Segment(0), l2 = Segment(1);
    const MDA_PTR cc = Composite({l1, l2});
    // Deleting a curve that a composite still uses reports success but does nothing; the curve
    // goes only when the composite does.
    EXPECT_EQ(gdx_DeleteEntity(0, l1), 0);
    EXPECT_TRUE(Alive(l1));
    EXPECT_EQ(gdx_DeleteEntity(0, 0), 0);
    EXPECT_EQ(gdx_DeleteEntity(0, cc), 0);
    EXPECT_FALSE(Alive(cc));
    EXPECT_FALSE(Alive(l1));
    EXPECT_FALSE(Alive(l2));
}

TEST_F(EntityGraphTest, SharedMembersGoWithTheLastComposite) {
    const MDA_PTR l1 = Segment(0), l2 = Segment(1);
    const MDA_PTR first = Composite({l1, l2});
    const MDA_PTR second = Composite({l1, l2});
    ASSERT_EQ(gdx_DeleteEntity(0, first), 0);
    EXPECT_FALSE(Alive(first));
    EXPECT_TRUE(Alive(l1));
    // Each line started with two parents, one per composite; deleting the first composite takes
    // away one and leaves the line to the second.
    EXPECT_EQ(Parents(l1), 1);
    ASSERT_EQ(gdx_DeleteEntity(0, second), 0);
    EXPECT_FALSE(Alive(l1));
    EXPECT_FALSE(Alive(l2));
}

TEST_F(EntityGraphTest, KeepChildrenLeavesTheBaseOfATrim) {
    const MDA_PTR base = Segment(0);
    const MDA_PTR trim = Trim(base);
    ASSERT_EQ(gdx_DeleteEntity(GDX_KEEP_CHILDREN, trim), 0);
    EXPECT_FALSE(Alive(trim));
    EXPECT_TRUE(Alive(base));
    // The base survives, and the trim's back pointer to it is gone, so nothing refers to it any
    // more.
    EXPECT_EQ(Parents(base), 0);
}

TEST_F(EntityGraphTest, DeletingInAModelOfAnotherKindIsRefused) {
    EXPECT_EQ(gdx_DeleteEntity(0, mda_MakePtr(model_ + 7, 1)), GDX_INVALIDMODEL);
}

TEST_F(EntityGraphTest, CopyKeepsSharedMembersShared) {
    const int target = NewGdxModel();
    const MDA_PTR l1 = Segment(0);
    // The same line is listed twice. The copy must hold one new line listed twice, not two
    // separate lines.
    const MDA_PTR cc = Composite({l1, l1});
    MDA_PTR copy = 0;
    ASSERT_EQ(gdx_CopyEntity(0, target, cc, &copy), 0);
    ASSERT_EQ(mda_PtrModel(copy), target);
    With<gdx_comp_curve>(copy, [&](gdx_comp_curve* c) {
        ASSERT_EQ(c->num_of_curves, 2);
        EXPECT_EQ(c->curves[0], c->curves[1]);
        EXPECT_NE(c->curves[0], l1);
        EXPECT_EQ(mda_PtrModel(c->curves[0]), target);
        EXPECT_EQ(Parents(c->curves[0]), Parents(l1));  // a back pointer per reference
    });
    // The copy is independent of the source.
    ASSERT_EQ(gdx_DeleteEntity(0, cc), 0);
    EXPECT_TRUE(Alive(copy));
    mda_FreeModel(0, target);
}

TEST_F(EntityGraphTest, CopiedFaceKeepsOnlyItsOwnSurfaceRecords) {
    const MDA_PTR own = Plane(), neighbour = Plane();
    // An edge curve between two faces, with a record for each surface. Only the record for the
    // surface of the copied face should reach the target.
    const MDA_PTR shared = EdgeCurve(Segment(0), {own, neighbour});
    const MDA_PTR face = Face(own, {shared});
    const int target = NewGdxModel();

    MDA_PTR copy = 0;
    ASSERT_EQ(gdx_CopyEntity(0, target, face, &copy), 0);
    const auto f = Read<gdx_face>(copy);
    MDA_PTR edge = 0;
    With<gdx_face>(copy, [&](gdx_face* cf) {
        // The face does not name its edges directly, so the copied edge is reached through the
        // loop.
        With<gdx_loop>(cf->loops[0].loop, [&](gdx_loop* l) { edge = l->edges[0].edge; });
    });
    const MDA_PTR ec = Read<gdx_edge>(edge).edge_curve;
    With<gdx_edge_curve>(ec, [&](gdx_edge_curve* e) {
        ASSERT_EQ(e->num_faces, 1);
        EXPECT_EQ(e->faces[0].surf, f.surf);  // the face's own copied surface, shared
        EXPECT_NE(e->mod_curve, 0u);
        EXPECT_EQ(mda_PtrModel(e->mod_curve), target);
    });
    // The neighbour's surface was not pulled into the target model.
    int planes = 0;
    // Entity numbers 1 to 63 are probed one by one, which is ample for the few entities this copy
    // makes; numbers without a live entity are skipped.
    for (std::uint32_t n = 1; n < 64; ++n) {
        const MDA_PTR p = mda_MakePtr(target, n);
        int type = 0, form = 0;
        if (Alive(p) && mda_ReadTypeForm(p, &type, &form) == 0 && type == 15) ++planes;
    }
    EXPECT_EQ(planes, 1);

    // A plain copy takes the edge curve whole.
    MDA_PTR plain = 0;
    ASSERT_EQ(gdx_CopyEntity(1, target, shared, &plain), 0);
    EXPECT_EQ(Read<gdx_edge_curve>(plain).num_faces, 2);
    mda_FreeModel(0, target);
}

TEST_F(EntityGraphTest, CopyKeepsReferencesIntoModelsOfAnotherKind) {
    // Attributes name the native entities they came from, in a model of another dictionary.
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    info.ddf = &tst::kDict;
    // Back pointers are switched on in this model too, so that the parents of the native entity
    // can be counted below.
    info.backptrs = 1;
    int native_model = 0;
    ASSERT_EQ(mda_AllocateModel(0, &info, &native_model), 0);
    void* memory = nullptr;
    ASSERT_EQ(mda_MallocEntity2(0, native_model, tst::kPoint, &memory), 0);
    MDA_PTR native = 0;
    ASSERT_EQ(mda_CreateEntity(0, memory, &native), 0);
    mda_SetCurModel(model_);

    const MDA_PTR line = Segment(0);
    // One pointer leads into the native model and one into the model being copied from, so a
    // single copy shows both treatments: the first is kept as it is, the second is replaced by a
    // copy in the target.
    const MDA_PTR attrs = Entity<gdx_attributes>(GDX_ATTRIBUTES_TF, [&](gdx_attributes* a) {
        a->num_of_ptrs = 2;
        ASSERT_EQ(mda_Malloc(0, a, 2 * sizeof(MDA_PTR), &a->native_geom_ptrs), 0);
        a->native_geom_ptrs[0] = native;
        a->native_geom_ptrs[1] = line;
    });
    const int target = NewGdxModel();
    MDA_PTR copy = 0;
    ASSERT_EQ(gdx_CopyEntity(0, target, attrs, &copy), 0);
    With<gdx_attributes>(copy, [&](gdx_attributes* a) {
        EXPECT_EQ(a->native_geom_ptrs[0], native);  // the same native entity
        EXPECT_EQ(mda_PtrModel(a->native_geom_ptrs[1]), target);
    });
    // One parent is the source attributes, the other their copy in the target; deleting the copy
    // brings the count back to 1.
    EXPECT_EQ(Parents(native), 2);
    // Deleting the copy leaves the native entity alone.
    ASSERT_EQ(gdx_DeleteEntity(0, copy), 0);
    EXPECT_TRUE(Alive(native));
    EXPECT_EQ(Parents(native), 1);
    mda_FreeModel(0, target);
    mda_FreeModel(0, native_model);
}

TEST_F(EntityGraphTest, FreeingUnenteredMemoryDeletesUnsharedChildren) {
    const MDA_PTR lone = Segment(0), shared = Segment(1);
    const MDA_PTR keeper = Composite({shared});
    void* memory = nullptr;
    // This memory is never passed to mda_CreateEntity, so the composite has no pointer of its own
    // and must be released through its address.
    ASSERT_EQ(mda_MallocEntity2(0, model_, GDX_COMP_CURVE_TF, &memory), 0);
    auto* cc = static_cast<gdx_comp_curve*>(memory);
    cc->num_of_curves = 2;
    ASSERT_EQ(mda_Malloc(0, cc, 2 * sizeof(MDA_PTR), &cc->curves), 0);
    cc->curves[0] = lone;
    cc->curves[1] = shared;
    // Freeing the memory also deletes the children that no entered entity refers to: lone goes,
    // while shared is still held by keeper.
    EXPECT_EQ(gdx_FreeEntity(0, memory), 0);
    EXPECT_FALSE(Alive(lone));
    EXPECT_TRUE(Alive(shared));
    EXPECT_TRUE(Alive(keeper));
    // A null address is accepted and reported as success, like the zero pointer given to
    // gdx_DeleteEntity above.
    EXPECT_EQ(gdx_FreeEntity(0, nullptr), 0);
}

}  // namespace
