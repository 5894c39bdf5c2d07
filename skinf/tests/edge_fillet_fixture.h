#pragma once
// The edge fillet's tests: a box-shaped skin (the four sides of a square tube, 100 by 100 and 50
// high, a closed skin) with its topology in `skmtop`, the stacks of the edge fillet, and the
// panel fields of the radius sub-dialogue.
#include <array>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "host/kernel/declared.h"
#include "host/model/radius_texts.h"
#include "host/model/skin_topology.h"
#include "skinf/engine/radius_points.h"
#include "skinf_fixture.h"

namespace skinf_test {

// Side k of the box runs from corner k to corner k + 1 (corners (0,0) (100,0) (100,100) (0,100));
// its boundary: the bottom line, the next corner's upright, the top line, its own upright.
struct Box {
    std::array<int, 4> faces{}, bottoms{}, tops{}, uprights{};
    int surface = 0, skin = 0;
};

// Builds the box in a model.
inline Box make_box(host::model::Model& m) {
    using namespace host::model;
    Box box;
    const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0};
    EXPECT_EQ(make_planar_surface(m, z0, &box.surface), 0);
    const double c[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (std::size_t k = 0; k < 4; ++k) {
        const double* a = c[k];
        const double* b = c[(k + 1) % 4];
        const double a0[3] = {a[0], a[1], 0}, b0[3] = {b[0], b[1], 0}, a1[3] = {a[0], a[1], 50},
                     b1[3] = {b[0], b[1], 50};
        EXPECT_EQ(make_line(m, a0, 1, b0, 1, &box.bottoms[k]), 0);
        EXPECT_EQ(make_line(m, a1, 1, b1, 1, &box.tops[k]), 0);
        EXPECT_EQ(make_line(m, a0, 1, a1, 1, &box.uprights[k]), 0);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const int boundary[] = {box.bottoms[k], box.uprights[(k + 1) % 4], box.tops[k], box.uprights[k]};
        EXPECT_EQ(make_face(m, box.surface, boundary, &box.faces[k]), 0);
    }
    const int senses[] = {1, 1, 1, 1};
    EXPECT_EQ(make_skin(m, box.faces, senses, true, &box.skin), 0);
    return box;
}

// The topology of the box alone: faces 1 to 4 with topological numbers 1 to 4 (all still to
// fillet), senses +1 but for those listed, and further skins of box faces when given.
inline void box_topology(const Box& box, const std::vector<int>& minus = {},
                         const std::vector<std::vector<int>>& more = {}) {
    namespace t = host::skin_topology;
    std::vector<std::int32_t> counts{4}, elems, senses, ids, closed{1};
    for (int k = 0; k < 4; ++k) {
        elems.push_back(box.faces[std::size_t(k)]);
        senses.push_back(std::find(minus.begin(), minus.end(), k + 1) != minus.end() ? -1 : 1);
        ids.push_back(k + 1);
    }
    int next = 5;
    for (const auto& skin : more) {
        counts.push_back(std::int32_t(skin.size()));
        closed.push_back(0);
        for (int k : skin) {
            elems.push_back(box.faces[std::size_t(k) - 1]);
            senses.push_back(1);
            ids.push_back(next++);
        }
    }
    t::set(t::word::kSkins, std::int32_t(counts.size()));
    t::set(t::word::kFaces, std::int32_t(elems.size()));
    t::set(t::word::kFaceCount, t::put_table(counts));
    t::set(t::word::kFaceElem, t::put_table(elems));
    t::set(t::word::kFaceSense, t::put_table(senses));
    t::set(t::word::kFaceId, t::put_table(ids));
    t::set(t::word::kClosed, t::put_table(closed));
}
// The element a boundary point is found against on the box: one 80-byte record per topological
// face, the partner of record r being r + 1 (4 goes to 1), its boundary identifier 100 + r, side
// code 1; its host answers for the points placed on side 3.
inline int boundary_element(host::model::Model& m, const Box& box) {
    std::vector<host::model::Word> block(40);
    auto* bytes = reinterpret_cast<unsigned char*>(block.data());
    for (int r = 1; r <= 4; ++r) {
        unsigned char* rec = bytes + 80 * (r - 1);
        host::store_be32(rec + 4, std::uint32_t(r % 4 + 1));
        host::store_be32(rec + 16, std::uint32_t(100 + r));
        host::store_be16(rec + 48, 1);
    }
    int element = 0;
    EXPECT_EQ(host::model::add_element(m, 3, 1, block, &element), 0);
    host::model::set_parent(m, element, box.skin);
    host::kernel::Answer entity;
    entity.ints = {103};
    host::kernel::declare("ISTQFA", host::kernel::key_of({box.skin, box.skin}), entity);
    host::kernel::Answer none;
    none.lists = {{}};
    host::kernel::declare("ISTADJ", "/ 101 102 103 104", none);
    host::kernel::declare("ISTADJ", "/ 102 103 104 101", none);
    host::kernel::Answer placed;
    placed.creates.push_back({1, 1, point_ints(100, 50, 0)});
    host::kernel::declare("GSEIMP", host::kernel::key_of({box.faces[2], 1, 1}), placed);
    return element;
}
// The boundary point the element gives for inputs 7 and 8: on topological face `face`, of a
// result kind, with a radius.
inline void declare_boundary_point(int face, int kind, double radius, int code = 0) {
    host::kernel::Answer a;
    a.code = code;
    a.ints = {face, 1, kind, 0};
    a.reals = {0.5, radius};
    host::kernel::declare("ISFRPT", "7 8 / 101 102 103 104", a);
    host::kernel::declare("ISFRPT", "7 8 / 102 103 104 101", a);
}

}  // namespace skinf_test

class SkinfEdgeFilletTest : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        box_ = skinf_test::make_box(model());
        for (auto [word, size] : kEdgeStacks) {
            int h = 0, ier = 0;
            ASSERT_EQ(gusini(&size, &h, &ier), 0);
            set(skinf::area::kStacks, word, h);
        }
        host::dialogue::reset();
        host::dialogue::fields().enter(0);
        host::dialogue::fields().declare("LSTRAD", 0, {host::dialogue::kReal});
        host::dialogue::fields().declare("VALST", 0, {host::dialogue::kReal});
    }
    void TearDown() override {
        host::dialogue::reset();
        for (auto [word, size] : kEdgeStacks) {
            int h = stack(word), ier = 0;
            if (h) gusend(&h, &ier);
        }
        SkinfTest::TearDown();
    }

    // The topology of the box alone: faces 1 to 4 with topological numbers 1 to 4 (all still to
    // fillet), senses +1 but for those listed, and further skins of box faces when given.
    void box_topology(std::vector<int> minus = {}, std::vector<std::vector<int>> more = {}) {
        skinf_test::box_topology(box_, minus, more);
    }
    // Each side runs along its bottom line: from segment 1 at 0 to segment 1 at 1.
    void declare_face_ends() {
        host::kernel::Answer a;
        a.ints = {1, 1, 0, 0};
        a.reals = {0.0, 1.0};
        for (int f : box_.faces) host::kernel::declare("GSLIMP", host::kernel::key_of({f, 1}), a);
    }
    int point(double x, double y, double z, bool picked = false) { return point_element(x, y, z, picked); }
    // The radius a radius text shows.
    double text_radius(int text) {
        const host::model::Word* r = host::model::record(model(), text);
        if (!r || host::model::header(r).type != host::model::kind::kRadiusText) return -1;
        return host::model::get_real(host::model::block(r)[3]);
    }
    host::dialogue::Field& field(const char* key) { return *host::dialogue::fields().by_key(key); }
    std::vector<double> reals(const char* key) {
        std::vector<double> v;
        for (const auto& x : field(key).values) v.push_back(x.real);
        return v;
    }

    skinf_test::Box box_;

  private:
    static constexpr std::array<std::pair<int, int>, 5> kEdgeStacks{
        {{skinf::area::stacks::kRadShown, 4}, {skinf::area::stacks::kEndPts, 8}, {skinf::area::stacks::kDesig, 16},
         {skinf::area::stacks::kCleanup, 4}, {skinf::area::stacks::kEdgesKept, 20}}};
};

// The module started and the EDGE dialogue open, for its steps called one by one, over the box.
class SkinfEdgeStepTest : public SkinfModuleTest {
  protected:
    void SetUp() override {
        SkinfModuleTest::SetUp();
        box_ = skinf_test::make_box(model());
        p_ = host::dialogue::program("SKINF");
        ASSERT_NE(p_, nullptr);
        host::dialogue::open_segment(*p_, 0);
        ASSERT_TRUE(step("SKUINI"));
        host::dialogue::open_segment(*p_, kEdgeSegment);
        ASSERT_TRUE(step("SKUCST"));
    }
    void TearDown() override {
        host::dialogue::close_segment(kEdgeSegment);
        step("SKUFIN");
        host::dialogue::close_segment(0);
        SkinfModuleTest::TearDown();
    }
    // The element picked for a selection prompt of the running dialogue.
    void pick(const char* key, int e, int second = 0) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        ASSERT_NE(f, nullptr) << key;
        f->element = e;
        f->second = second;
        host::dialogue::fields().latest_pick = f->id;
    }
    // Pushes a record of 32-bit words on a stack of "SKMBDC".
    void push_words(int word, std::initializer_list<std::int32_t> w) {
        unsigned char r[32] = {};
        int k = 0;
        for (std::int32_t v : w) host::store_be32(r + 4 * k++, std::uint32_t(v));
        push(stack(word), r);
    }
    // The count of records of a stack.
    int items_of(int word) {
        int h = stack(word), size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&h, &size, &count, &ier), 0);
        return count;
    }
    static constexpr int kEdgeSegment = 8;
    const int one_ = 1;
    const host::dialogue::Program* p_ = nullptr;
    skinf_test::Box box_;
};
