#pragma once
// Tests of the form tools: their routines bound by name, as the dialogue steps reach them, over
// the command context of a started module (the four work areas with their stacks) and a model
// holding two planar skins that meet at an angle.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../../host/tests/host_fixture.h"
#include "host/binder/binder.h"
#include "host/decl/user_values.h"
#include "host/dialogue/monitor.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "host/model/skins.h"
#include "skinf/work_areas.h"

namespace skinf_test {

using I = const int*;
inline const host::Bound<int(void*, I, I, int*)> skseqw{"SKINF", "SKSEQW"};
inline const host::Bound<int(const void*, I, int*, int*)> skseqr{"SKINF", "SKSEQR"};
inline const host::Bound<int(I, I, int*)> skstsf{"SKINF", "SKSTSF"};
inline const host::Bound<int(I, I, int*)> skstsh{"SKINF", "SKSTSH"};
inline const host::Bound<int(I, int*, int*)> skqsaa{"SKINF", "SKQSAA"};
inline const host::Bound<int(I, int*, int*)> skqasa{"SKINF", "SKQASA"};
inline const host::Bound<int(I, int*, int*)> skqas2{"SKINF", "SKQAS2"};
inline const host::Bound<int(I, int*, int*, double*, int*)> skqimp{"SKINF", "SKQIMP"};
inline const host::Bound<int(I, int*, int*)> skqim2{"SKINF", "SKQIM2"};
inline const host::Bound<int(I, int*, int*)> skqim3{"SKINF", "SKQIM3"};
inline const host::Bound<int(I, int*, int*)> skqci2{"SKINF", "SKQCI2"};
inline const host::Bound<int(I, int*, int*)> skqcia{"SKINF", "SKQCIA"};
inline const host::Bound<int(int*)> skgcst{"SKINF", "SKGCST"};
inline const host::Bound<int(I, I, int*)> skgssu{"SKINF", "SKGSSU"};
inline const host::Bound<int(I, int*)> skgscv{"SKINF", "SKGSCV"};
inline const host::Bound<int(int*)> skgnet{"SKINF", "SKGNET"};
inline const host::Bound<int(int*)> skgnel{"SKINF", "SKGNEL"};
inline const host::Bound<int(I, I, int*, int*, int*)> skgcex{"SKINF", "SKGCEX"};
inline const host::Bound<int(I, int*, int*)> skgked{"SKINF", "SKGKED"};
inline const host::Bound<int(I, I, int*, int*)> skgcpt{"SKINF", "SKGCPT"};
inline const host::Bound<int(I, I, I, I, int*)> skgcct{"SKINF", "SKGCCT"};
inline const host::Bound<int(I, I, I, I, I, int*, int*)> skgccp{"SKINF", "SKGCCP"};
inline const host::Bound<int(void*, int*)> skgcdf{"SKINF", "SKGCDF"};
inline const host::Bound<int(I, I, int*, int*)> skgdia{"SKINF", "SKGDIA"};
inline const host::Bound<int(I, int*, int*)> skgext{"SKINF", "SKGEXT"};
inline const host::Bound<int(I, I, I, I, I, int*)> skgrcp{"SKINF", "SKGRCP"};

// The data block of a point element at (x, y, z): three 64-bit reals as pairs of integers.
inline std::vector<std::int32_t> point_ints(double x, double y, double z) {
    std::vector<std::int32_t> out;
    for (double v : {x, y, z}) {
        unsigned char b[8];
        host::store_be_f64(b, v);
        out.push_back(std::int32_t(host::load_be32(b)));
        out.push_back(std::int32_t(host::load_be32(b + 4)));
    }
    return out;
}

// The elements of the scene.
struct Scene {
    int plane = 0;             // the plane z = 0 (type 4), basis of face a2
    int surface_a = 0;         // planar surface z = 0 (type 5), basis of face a1
    int surface_b = 0;         // planar surface x = 0 (type 5), basis of the faces of skin B
    int edge = 0;              // the line where the two skins meet
    int curve = 0;             // a further line, the outer boundary of face a1
    int a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    int skin_a = 0, skin_b = 0;
};

}  // namespace skinf_test

class SkinfTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::model::clear_all();
        host::model::reset_skin_store();
        host::user_values::reset();
        host::skin_topology::clear();
        host::journal::reset();
        host::kernel::reset();
        host::kernel::reset_skin_kernels();
        host::model::put(1, host::model::make_model(10000.0, 1.0));
        build_scene();
        make_area(skinf::area::kSettings, skinf::area::kSettingsWords);
        make_area(skinf::area::kSelection, skinf::area::kSelectionWords);
        make_area(skinf::area::kStacks, skinf::area::kStacksWords);
        make_area(skinf::area::kContext, skinf::area::kContextWords);
        for (auto [word, size] : kStacks) {
            int h = 0, ier = 0;
            ASSERT_EQ(gusini(&size, &h, &ier), 0);
            set(skinf::area::kStacks, word, h);
        }
    }
    void TearDown() override {
        host::journal::reset();
        host::kernel::reset();
        for (auto [word, size] : kStacks) {
            int h = get(skinf::area::kStacks, word), ier = 0;
            if (h) gusend(&h, &ier);
        }
        for (const char* a : {skinf::area::kSettings, skinf::area::kSelection, skinf::area::kStacks,
                              skinf::area::kContext}) {
            int ier = 0;
            giadel(a, &ier, 8);
        }
        host::model::clear_all();
        host::skin_topology::clear();
        HostTest::TearDown();
    }

    // A field of a work area.
    static std::int32_t get(const char* area, int word) {
        std::int32_t v = 0;
        int ier = 0;
        EXPECT_EQ(skinf::area::read(area, word, v, &ier), 0);
        return v;
    }
    static void set(const char* area, int word, std::int32_t v) {
        int ier = 0;
        EXPECT_EQ(skinf::area::write(area, word, v, &ier), 0);
    }
    int stack(int word) const { return get(skinf::area::kStacks, word); }

    // The 4-byte items of a list.
    static std::vector<int> items(int list) {
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&list, &size, &count, &ier), 0);
        std::vector<int> out;
        for (int i = 1; i <= count; ++i) {
            int v = 0;
            EXPECT_EQ(host::read_handle(list, i, &v, &ier), 0);
            out.push_back(v);
        }
        return out;
    }
    // Records of a stack as words.
    std::vector<std::vector<int>> stack_words(int word, int words) {
        const int list = stack(word);
        int size = 0, count = 0, ier = 0;
        EXPECT_EQ(gusinf(&list, &size, &count, &ier), 0);
        EXPECT_EQ(size, 4 * words);
        std::vector<std::vector<int>> out;
        for (int i = 1; i <= count; ++i) {
            std::vector<unsigned char> r(static_cast<std::size_t>(size));
            EXPECT_EQ(gusrea(&list, &i, r.data(), &ier), 0);
            std::vector<int> w(static_cast<std::size_t>(words));
            for (std::size_t k = 0; k < w.size(); ++k) w[k] = int(host::load_be32(&r[4 * k]));
            out.push_back(w);
        }
        return out;
    }
    static void push(int list, const void* record) {
        int at = 0, ier = 0;
        EXPECT_EQ(guspus(&list, record, &at, &ier), 0);
    }
    static void free_list(int list) {
        int ier = 0;
        EXPECT_EQ(gusend(&list, &ier), 0);
    }

    host::model::Model& model() { return *host::model::slot(1); }
    // A point element at (x, y, z); made temporary, as a pick makes it, when picked.
    int point_element(double x, double y, double z, bool picked = false) {
        const int on = 1, off = 0;
        int e = 0, ier = 0;
        const double p[3] = {x, y, z};
        if (picked) {
            EXPECT_EQ(gictmm(&on, &ier), 0);
        }
        EXPECT_EQ(host::model::make_point(model(), p, &e), 0);
        if (picked) {
            EXPECT_EQ(gictmm(&off, &ier), 0);
        }
        return e;
    }
    bool shown(int elem) {
        const host::model::Word* r = host::model::record(model(), elem);
        return r && (host::model::header(r).state & host::model::kShow);
    }
    bool live(int elem) { return host::model::record(model(), elem) != nullptr; }
    host::model::Header attributes(int elem) { return host::model::header(host::model::record(model(), elem)); }

    // The topology of the two skins: skin A with faces 1 and 2 (numbers 11, -12), skin B with
    // faces 3 and 4 (numbers 21, 22).
    void set_topology() {
        namespace t = host::skin_topology;
        t::set(t::word::kSkins, 2);
        t::set(t::word::kFaces, 4);
        const std::int32_t counts[] = {2, 2}, elems[] = {s_.a1, s_.a2, s_.b1, s_.b2}, ids[] = {11, -12, 21, 22};
        t::set(t::word::kFaceCount, t::put_table(counts));
        t::set(t::word::kFaceElem, t::put_table(elems));
        t::set(t::word::kFaceId, t::put_table(ids));
    }

    skinf_test::Scene s_;

  private:
    static void make_area(const char* name, int words) {
        std::vector<unsigned char> zero(4 * std::size_t(words));
        int len = words * 4, ier = 0;
        ASSERT_EQ(giawri(name, &len, zero.data(), &ier, 8), 0);
    }
    void build_scene() {
        using namespace host::model;
        Model& m = model();
        const std::array<double, 9> z0{0, 0, 0, 1, 0, 0, 0, 1, 0}, x0{0, 0, 0, 0, 1, 0, 0, 0, 1};
        ASSERT_EQ(make_plane(m, z0, &s_.plane), 0);
        ASSERT_EQ(make_planar_surface(m, z0, &s_.surface_a), 0);
        ASSERT_EQ(make_planar_surface(m, x0, &s_.surface_b), 0);
        const double o[3] = {0, 0, 0}, y[3] = {0, 100, 0}, c[3] = {100, 0, 0};
        ASSERT_EQ(make_line(m, o, 1, y, 1, &s_.edge), 0);
        ASSERT_EQ(make_line(m, o, 1, c, 1, &s_.curve), 0);
        const int ab[] = {s_.edge, s_.curve}, e[] = {s_.edge};
        ASSERT_EQ(make_face(m, s_.surface_a, ab, &s_.a1), 0);
        ASSERT_EQ(make_face(m, s_.plane, e, &s_.a2), 0);
        ASSERT_EQ(make_face(m, s_.surface_b, e, &s_.b1), 0);
        ASSERT_EQ(make_face(m, s_.surface_b, e, &s_.b2), 0);
        const int fa[] = {s_.a1, s_.a2}, fb[] = {s_.b1, s_.b2}, senses[] = {1, -1};
        ASSERT_EQ(make_skin(m, fa, senses, false, &s_.skin_a), 0);
        ASSERT_EQ(make_skin(m, fb, senses, false, &s_.skin_b), 0);
    }

    // The stacks the tests use, by word of "SKMBDC" and element size.
    static constexpr std::array<std::pair<int, int>, 7> kStacks{
        {{skinf::area::stacks::kTemp, 4}, {skinf::area::stacks::kRadPts, 32}, {skinf::area::stacks::kEdges, 20},
         {skinf::area::stacks::kResultStack, 36}, {skinf::area::stacks::kOrderStack, 12},
         {skinf::area::stacks::kExtrapDone, 16}, {skinf::area::stacks::kRadiusStack, 8}}};
};

// The scene of SkinfTest with the command context made by the module itself: the fixture's
// areas give way to it and stand again, zeroed, for the fixture's own clean-up.
class SkinfModuleTest : public SkinfTest {
  protected:
    void SetUp() override {
        SkinfTest::SetUp();
        namespace st = skinf::area::stacks;
        for (int word : {st::kTemp, st::kRadPts, st::kEdges, st::kResultStack, st::kOrderStack, st::kExtrapDone,
                         st::kRadiusStack})
            free_list(stack(word));
        drop_areas();
        host::dialogue::reset();
        int ier = 0;
        ASSERT_EQ(host::dialogue::register_module("SKINF", &ier), host::kOk) << host::error_message(ier);
    }
    void TearDown() override {
        host::dialogue::reset();
        drop_areas();
        using namespace skinf::area;
        for (auto [name, words] : {std::pair{kSettings, kSettingsWords}, {kSelection, kSelectionWords},
                                   {skinf::area::kStacks, kStacksWords}, {kContext, kContextWords}}) {
            std::vector<unsigned char> zero(4 * std::size_t(words));
            int len = words * 4, ier = 0;
            giawri(name, &len, zero.data(), &ier, 8);
        }
        SkinfTest::TearDown();
    }
    static void drop_areas() {
        using namespace skinf::area;
        for (const char* a : {kSettings, kSelection, skinf::area::kStacks, kContext}) {
            int ier = 0;
            std::int32_t v = 0;
            if (read(a, 1, v, &ier) == 0) giadel(a, &ier, 8);
            guerjo();
        }
    }
    // Plays a dialogue script through the monitor; true when it ran to its end, else the reason
    // in message_.
    bool play(const std::string& script) {
        int ier = 0;
        const bool ok = host::dialogue::play("SKINF", script, "test", &ier) == host::kOk;
        if (!ok) message_ = host::error_message(ier);
        return ok;
    }
    // A step of the program called by name; false when the monitor could not call it.
    static bool step(const char* name) {
        int answer = 0, ier = 0;
        return host::dialogue::call_step("SKINF", name, &answer, &ier) == host::kOk;
    }
    // The element picked for a selection prompt of the running dialogue.
    static void pick(const char* key, int e) {
        host::dialogue::Field* f = host::dialogue::fields().by_key(key);
        ASSERT_NE(f, nullptr) << key;
        f->element = e;
        f->second = 0;
        host::dialogue::fields().latest_pick = f->id;
    }
    std::string message_;
};

// The module started, for the steps of a command's dialogue called one by one with the picks a
// test sets; open() starts the dialogue of a segment with its start step.
class SkinfStartedTest : public SkinfModuleTest {
  protected:
    void SetUp() override {
        SkinfModuleTest::SetUp();
        p_ = host::dialogue::program("SKINF");
        ASSERT_NE(p_, nullptr);
        host::dialogue::open_segment(*p_, 0);
        ASSERT_TRUE(step("SKUINI"));
    }
    void TearDown() override {
        if (segment_) host::dialogue::close_segment(segment_);
        step("SKUFIN");
        host::dialogue::close_segment(0);
        SkinfModuleTest::TearDown();
    }
    void open(int segment, const char* start) {
        segment_ = segment;
        host::dialogue::open_segment(*p_, segment);
        ASSERT_TRUE(step(start));
    }

    const host::dialogue::Program* p_ = nullptr;
    int segment_ = 0;
};

// The dialogue of FILLET > SKINSKIN > TRIM ALL open.
class SkinfStepTest : public SkinfStartedTest {
  protected:
    void SetUp() override {
        SkinfStartedTest::SetUp();
        open(1, "SKUCAI");
    }
};
