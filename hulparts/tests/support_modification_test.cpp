// Around a plate's support: the plate and the parts that depend on it moved onto a new support
// (the dependent parts first, each part's limits on the lines of its new contour, its connection
// to the new support, its extrusion turned when the new support faces the other way), a record's
// start and end groups exchanging their order numbers, and a support's normal taken on the surface
// its name resolves to.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/face_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "host/ship/support_objects.h"
#include "host_fixture.h"
#include "model_geometry.h"
#include "pillar_fixture.h"
#include "ship_fixture.h"

namespace support_modification_test {

namespace objects = host::objects;
namespace model = host::model;
using hulparts_test::live_elements;

const host::Bound<int(const int*, const int*, int*)> sh2ref{"HULPARTS", "SH2REF"};
const host::Bound<int(const int*, int*, int*, double*, int*)> sh2nsup{"HULPARTS", "SH2NSUP"};

constexpr int kStart = 134, kEnd = 135, kOrder = 230, kName = 12;

int stack_of(int size) {
    int h = 0, ier = 0;
    gusini(&size, &h, &ier);
    return h;
}
void push_word(int s, int v) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(v));
    int at = 0, ier = 0;
    guspus(&s, w, &at, &ier);
}

// A key-1 group: its mark fields (text "START" or "END"), a name, and an order number (none for 0).
struct Group {
    std::vector<int> marks;
    int order;
};

class Record : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        lists_before_ = host::live_lists();
    }
    void TearDown() override {
        release();
        EXPECT_EQ(host::live_lists(), lists_before_);
        HostFixture::TearDown();
    }
    void build(const std::vector<Group>& groups) {
        release();
        pile_ = stack_of(4);
        stack_ = stack_of(4);
        for (const Group& g : groups) {
            const int values = stack_of(52);
            auto push = [&](int field, const std::string* t, int v) {
                unsigned char e[52] = {};
                host::store_be32(e, static_cast<std::uint32_t>(field));
                if (t)
                    host::copy_out(*t, reinterpret_cast<char*>(e + 4), 48);
                else
                    host::store_be32(e + 4, static_cast<std::uint32_t>(v));
                int at = 0, ier = 0;
                guspus(&values, e, &at, &ier);
            };
            for (int m : g.marks) {
                const std::string t = m == kStart ? "START" : "END";
                push(m, &t, 0);
            }
            const std::string frame = "FR10";
            push(kName, &frame, 0);
            if (g.order) push(kOrder, nullptr, g.order);
            push_word(pile_, 1);
            push_word(stack_, values);
        }
    }
    // The order number of group i (0 when it has none).
    int order(int i) const {
        unsigned char w[4];
        int ier = 0;
        gusrea(&stack_, &i, w, &ier);
        const int values = static_cast<int>(host::load_be32(w));
        int size = 0, n = 0;
        gusinf(&values, &size, &n, &ier);
        for (int k = 1; k <= n; ++k) {
            unsigned char e[52];
            gusrea(&values, &k, e, &ier);
            if (static_cast<int>(host::load_be32(e)) == kOrder) return static_cast<int>(host::load_be32(e + 4));
        }
        return 0;
    }
    std::vector<int> orders(int n) const {
        std::vector<int> out;
        for (int i = 1; i <= n; ++i) out.push_back(order(i));
        return out;
    }
    void release() {
        int ier = 0;
        if (stack_) {
            int size = 0, n = 0;
            gusinf(&stack_, &size, &n, &ier);
            for (int i = 1; i <= n; ++i) {
                unsigned char w[4];
                gusrea(&stack_, &i, w, &ier);
                int h = static_cast<int>(host::load_be32(w));
                gusend(&h, &ier);
            }
            gusend(&stack_, &ier);
        }
        if (pile_) gusend(&pile_, &ier);
        pile_ = stack_ = 0;
    }
    int pile_ = 0, stack_ = 0;
    std::size_t lists_before_ = 0;
};

TEST_F(Record, TheStartAndEndGroupsExchangeTheirOrderNumbers) {
    const struct {
        std::vector<Group> groups;
        std::vector<int> after;
    } cases[] = {
        {{{{kStart}, 1}, {{}, 2}, {{kEnd}, 3}}, {3, 2, 1}},
        // The last group marked is the one taken.
        {{{{kStart}, 1}, {{kStart}, 2}, {{kEnd}, 3}, {{}, 4}}, {1, 3, 2, 4}},
        // One group marked both ways keeps its number.
        {{{{kStart, kEnd}, 2}, {{}, 1}}, {2, 1}},
        // A fifth group is not looked at.
        {{{{kStart}, 1}, {{}, 2}, {{kEnd}, 3}, {{}, 4}, {{kEnd}, 5}}, {3, 2, 1, 4, 5}},
    };
    for (const auto& c : cases) {
        build(c.groups);
        int ier = -1;
        EXPECT_EQ(sh2ref(&pile_, &stack_, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(orders(static_cast<int>(c.groups.size())), c.after);
    }
}

TEST_F(Record, AMissingStartOrEndGroupIsRefusedAndNothingChanges) {
    const std::vector<Group> cases[] = {
        {{{kStart}, 1}, {{}, 3}},
        {{{}, 1}, {{kEnd}, 3}},
        {},
        // The end marked only beyond the fourth group.
        {{{kStart}, 1}, {{}, 2}, {{}, 3}, {{}, 4}, {{kEnd}, 5}},
    };
    for (const auto& groups : cases) {
        build(groups);
        const std::vector<int> before = orders(static_cast<int>(groups.size()));
        int ier = 0;
        EXPECT_EQ(sh2ref(&pile_, &stack_, &ier), 1);
        EXPECT_EQ(ier, 4);
        EXPECT_EQ(orders(static_cast<int>(groups.size())), before);
        guerjo();
    }
}

TEST_F(Record, AnExchangeFailingHalfWayPutsTheStartNumberBack) {
    // The end group has no number to be replaced: the start group's write is undone.
    build({{{kStart}, 1}, {{kEnd}, 0}});
    int ier = 0;
    EXPECT_EQ(sh2ref(&pile_, &stack_, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(orders(2), (std::vector<int>{1, 0}));
    guerjo();
    // Each host call failing in turn: exchanged or left as it was, never half.
    const std::vector<Group> groups = {{{kStart}, 1}, {{}, 2}, {{kEnd}, 3}};
    build(groups);
    each_call_failing([&](const std::string& routine, int nth) {
        int e = 0;
        const int r = sh2ref(&pile_, &stack_, &e);
        call_made();
        const std::vector<int> got = orders(3);
        if (r)
            EXPECT_EQ(got, (std::vector<int>{1, 2, 3})) << routine << " " << nth;
        else
            EXPECT_EQ(got, (std::vector<int>{3, 2, 1})) << routine << " " << nth;
        EXPECT_EQ(r != 0, e != 0) << routine << " " << nth;
        build(groups);
    });
}

// A structure object named name whose surface geometry the host gives as a plane (origin, first
// axis, second axis); a deck is a grid plane of the sequence number given.
int surface_support(const char* cls, const char* name, const char* seqnum, const std::array<double, 9>& d) {
    int ier = 0;
    const int o = objects::create(1, cls, &ier, "", name, name);
    if (std::string_view(cls) == "J7DECKRF") {
        int occ = 0;
        objects::add_group({1, o}, "SEQNUM", &occ);
        objects::set_attribute({1, o}, "SEQNUM", occ, "SEQNUM", std::string(seqnum));
        objects::add_group({1, o}, "J7COTATI", &occ);
        objects::set_attribute({1, o}, "J7COTATI", occ, "J7COTATI", d[2]);
    }
    const int model = 1;
    int plane = 0;
    const auto record = host::model::plane_record(host::model::origin_then_axes(d));
    EXPECT_EQ(giwpln(&model, record.data(), &plane, &ier), 0);
    host::kernel::Answer a;
    a.ints = {plane};
    host::kernel::declare("F2RSGR", std::to_string(o), a);
    return o;
}

// Supports of a part: a grid plane and a surface support whose surface geometry the host gives,
// a plane element named as a geometric reference, and a hull form.
class SupportNormal : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        host::kernel::reset();
        for (const char* c : {"F2BPLATE", "F8MEMPHY", "F2CMPWEB", "F2BAHOLE", "F2PLNREF", "F2PLIMIT", "F2ASSBLY",
                              "F2HUFORM", "F2SECTN", "F2CURSEA", "F2CURBUT"})
            objects::define_class(c);
        for (const char* c : {"J7DECKRF", "J7SURSUP"}) objects::define_class(c, "F2PLNREF");
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble}});
    }
    void TearDown() override {
        host::kernel::reset();
        HostFixture::TearDown();
    }
    // A plane of its origin, first axis and second axis.
    static int plane(const std::array<double, 9>& d) {
        int p = 0, ier = 0;
        const auto record = host::model::plane_record(host::model::origin_then_axes(d));
        EXPECT_EQ(giwpln(&kModel, record.data(), &p, &ier), 0);
        return p;
    }
    static int support(const char* cls, const char* name, const std::array<double, 9>& d) {
        const int o = surface_support(cls, name, "D3", d);
        objects::checkpoint();
        return o;
    }
};

TEST_F(SupportNormal, TheNormalIsTakenOnTheSurfaceTheNameResolvesTo) {
    const int deck = support("J7DECKRF", "DECK 3", {0, 0, 5000, 1, 0, 0, 0, 1, 0});
    const int side = support("J7SURSUP", "SIDE SHELL", {0, 8000, 0, 1, 0, 0, 0, 0, 1});
    const int web = plane({6000, 0, 0, 0, 1, 0, 0, 0, 1});
    model::set_element_name(*model::slot(kModel), 0, "WEBPLANE", web);
    int ier = 0;
    const int length = 8;
    ASSERT_EQ(gicide(&kModel, &web, &length, "WEBPLANE", &ier, 8), 0);
    const struct {
        int element;
        std::array<double, 3> normal;
    } cases[] = {{deck, {0, 0, 1}}, {side, {0, -1, 0}}, {web, {1, 0, 0}}};
    for (const auto& c : cases) {
        int element = c.element, point = 0, ier = -1;
        double n[3] = {9, 9, 9};
        ASSERT_EQ(sh2nsup(&kModel, &element, &point, n, &ier), 0) << ier << " " << c.element;
        EXPECT_EQ(element, c.element);
        ASSERT_NE(point, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(n[i], c.normal[static_cast<std::size_t>(i)], 1e-12) << c.element;
        EXPECT_EQ(gieras(&kModel, &point, &ier), 0);
    }
}

TEST_F(SupportNormal, ASupportWithoutASurfaceIsRefusedWithItsIdentifier) {
    int ier = 0;
    // A point has no surface; an unnamed one resolves to nothing and is refused the same way.
    const double at[3] = {1, 2, 3};
    int dot = 0;
    ASSERT_EQ(giwpt(&kModel, at, &dot, &ier), 0);
    {
        int element = dot, point = 0;
        double n[3] = {};
        EXPECT_EQ(sh2nsup(&kModel, &element, &point, n, &ier), 1);
        EXPECT_EQ(ier, 55555);
        EXPECT_EQ(point, 0);
        guerjo();
    }
    const int hull = objects::create(kModel, "F2HUFORM", &ier, "", "HULL", "HULL");
    objects::checkpoint();
    const int elements = live_elements();
    int element = hull, point = 0;
    double n[3] = {};
    EXPECT_EQ(sh2nsup(&kModel, &element, &point, n, &ier), 1);
    EXPECT_EQ(ier, 55555);
    EXPECT_EQ(point, 0);
    EXPECT_EQ(live_elements(), elements);
    guerjo();
}

TEST_F(SupportNormal, AFailureAtEachHostCallLeavesNoPoint) {
    const int deck = support("J7DECKRF", "DECK 3", {0, 0, 5000, 1, 0, 0, 0, 1, 0});
    const int elements = live_elements();
    each_call_failing([&](const std::string& routine, int nth) {
        int element = deck, point = 0, ier = 0;
        double n[3] = {};
        const int r = sh2nsup(&kModel, &element, &point, n, &ier);
        call_made();
        EXPECT_EQ(r != 0, ier != 0) << routine << " " << nth;
        if (point) gieras(&kModel, &point, &ier);
        EXPECT_EQ(live_elements(), elements) << routine << " " << nth;
    });
}

// ---- a plate and its dependent parts moved onto a new support

const host::Bound<int(const int*, const int*, const int*, const double*, const int*, int*)> sh2msup{"HULPARTS",
                                                                                                   "SH2MSUP"};

constexpr int kBracketCode = 7;

// One part of the scene: its sides (limiting objects) and the orientation declared for it.
struct Part {
    int object = 0;
    std::vector<int> limiting;
    int orientation = 0;
};

class SupportMove : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::kernel::reset();
        for (const char* c : {"J7DECKRF", "J7SURSUP"}) objects::define_class(c, "F2PLNREF");
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble, 0}});
        objects::define_group("F2THICKN",
                              {{"F2THICKN", objects::Type::kDouble, 0}, {"F2OREXTR", objects::Type::kInt, 0}});
        build();
    }
    void TearDown() override {
        host::binder::unregister_module("MULTIMDL");
        host::binder::unregister_module("HULFREEP");
        host::kernel::reset();
        ShipFixture::TearDown();
    }

    static int support(const char* cls, const char* name, const std::array<double, 9>& d) {
        return surface_support(cls, name, name, d);
    }
    // A part standing on the old support at an offset, with its sides and extrusion orientation.
    Part stand(int part, int sides, double offset, int orientation) {
        Part p{part, {}, orientation};
        const int located = object("F2CXLOCR");
        objects::link({kModel, located}, "HAS", "LOG_LINK", {kModel, part});
        objects::link({kModel, located}, "CONNECTR", "", {kModel, old_});
        set_double(located, "F2LOPOOF", offset);
        host::ship::set_current_support(kModel, part, 0, offset);
        std::vector<int> edges;
        for (int i = 0; i < sides; ++i) {
            p.limiting.push_back(object("F2BPLATE"));
            edges.push_back(object("F2PLIMIT"));
        }
        set_sides(part, p.limiting, edges);
        host::ship::set_thickness(kModel, part, 10.0, orientation);
        int occurrence = 0;
        objects::add_group({kModel, part}, "F2THICKN", &occurrence);
        objects::set_attribute({kModel, part}, "F2THICKN", occurrence, "F2OREXTR", std::int64_t{orientation});
        return p;
    }
    static void set_sides(int part, const std::vector<int>& limiting, const std::vector<int>& edges) {
        switch (limiting.size()) {
            case 3:
                host::ship::set_sides(kModel, part, {limiting[0], limiting[1], limiting[2]},
                                      {edges[0], edges[1], edges[2]});
                break;
            default:
                host::ship::set_sides(kModel, part, {limiting[0], limiting[1], limiting[2], limiting[3]},
                                      {edges[0], edges[1], edges[2], edges[3]});
        }
    }
    void build() {
        const Deck d = deck();
        // The deck stands on its plane by a plain location connection, which keeps its offset.
        objects::remove({kModel, d.located});
        old_ = support("J7DECKRF", "DECK 3", {0, 0, 5000, 1, 0, 0, 0, 1, 0});
        upper_ = support("J7DECKRF", "DECK 4", {0, 0, 8000, 1, 0, 0, 0, 1, 0});
        shell_ = support("J7SURSUP", "SIDE SHELL", {0, 8000, 0, 1, 0, 0, 0, 0, 1});
        // Its surface faces down.
        lower_ = support("J7DECKRF", "DECK 2", {0, 0, 2000, 0, 1, 0, 1, 0, 0});
        const int first = object("F2BPLATE", "BKT-1"), second = object("F2BPLATE", "BKT-2");
        bracket1_ = stand(first, 3, 40.0, 1);
        bracket2_ = stand(second, 3, -25.0, -1);
        deck_ = stand(d.plate, 4, 0.0, -1);
        host::ship::set_dependent_parts(kModel, d.plate, {first, second});
        for (int b : {first, second}) host::ship::set_part_type(kModel, b, "J7BRACK");
        host::ship::set_part_type_code("J7BRACK", kBracketCode);
        host::ship::set_plate_contour(0, {hulparts_test::space_line({0, 0, 0}, {1000, 0, 0}),
                                          hulparts_test::space_line({1000, 0, 0}, {1000, 800, 0}),
                                          hulparts_test::space_line({1000, 800, 0}, {0, 800, 0}),
                                          hulparts_test::space_line({0, 800, 0}, {0, 0, 0})});
        host::ship::set_plate_contour(kBracketCode, {hulparts_test::space_line({0, 0, 0}, {300, 0, 0}),
                                                     hulparts_test::space_line({300, 0, 0}, {0, 300, 0}),
                                                     hulparts_test::space_line({0, 300, 0}, {0, 0, 0})});
        // The decks' construction planes: a copy for each part, and a plane made current.
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, at0[3] = {0, 0, 0};
        const int one = 1;
        int ier = 0, background = 0, view0 = 0, out = 0;
        gcdbpl(&kModel, at0, x, y, &one, &background, &view0, &out, &ier);
        for (const auto& [name, z] : {std::pair<const char*, double>{"DECK 4", 8000}, {"DECK 2", 2000}}) {
            const std::array<double, 9> plane{0, 0, z, 1, 0, 0, 0, 1, 0};
            int construction = 0, current = 0, view = 0;
            const auto record = host::model::plane_record(host::model::origin_then_axes(plane));
            giwpln(&kModel, record.data(), &construction, &ier);
            host::ship::set_plane_element(name, construction);
            gcdbpl(&kModel, plane.data(), x, y, &one, &current, &view, &out, &ier);
            host::kernel::Answer made;
            made.ints = {background, current, view};
            host::kernel::declare("J70XPD0", name, made);
        }
        objects::checkpoint();
        lists_ = host::live_lists();
    }

    const std::vector<Part*> parts() { return {&bracket1_, &bracket2_, &deck_}; }
    static int current_support(int part) {
        int support = 0, word = 0, ier = 0;
        const int option = 2;
        double offset = 0;
        EXPECT_EQ(gj7rsup2(&kModel, &part, &option, &support, &offset, &word, &ier), 0);
        return support;
    }
    static std::int64_t orientation_of(int part) {
        const auto v = objects::attribute({kModel, part}, "F2THICKN", 1, "F2OREXTR");
        return v ? std::get<std::int64_t>(*v) : 0;
    }
    // The part's location connections.
    static std::size_t locations(int part) {
        std::size_t n = 0;
        for (const auto& c : objects::related({kModel, part}, "BELONGS", "LOG_LINK")) {
            const auto* o = objects::find(c);
            n += o && objects::derives_from(o->cls, "F2CXLOCR");
        }
        return n;
    }
    std::set<int> elements() const {
        std::set<int> out;
        const auto& m = *host::model::slot(kModel);
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) out.insert(e);
        return out;
    }
    // Whether an element stands for an object of the object layer (which its roll-back answers for).
    static bool is_object(int e) {
        int type = 0, form = 0, ier = 0;
        return girtps(&kModel, &e, &type, &form, &ier) == 0 && type == 40;
    }
    // The elements made since before that no limit holds, objects left aside.
    std::vector<int> strays(const std::set<int>& before) {
        std::set<int> held;
        for (Part* p : parts())
            for (int l : p->limiting) held.insert(host::ship::limit_geometry(kModel, l));
        std::vector<int> out;
        for (int e : elements())
            if (!before.count(e) && !held.count(e) && !is_object(e)) out.push_back(e);
        return out;
    }
    int move(int support, int option, int* ier, int part = 0) {
        const double wanted = 999.0;
        if (part == 0) part = deck_.object;
        return sh2msup(&kModel, &part, &support, &wanted, &option, ier);
    }

    Part bracket1_, bracket2_, deck_;
    int old_ = 0, upper_ = 0, shell_ = 0, lower_ = 0;
    std::size_t lists_ = 0;
};

TEST_F(SupportMove, TheDependentPartsMoveFirstAndEveryPartTakesItsNewContour) {
    const struct {
        const char* name;
        int support;  // the upper deck, the side shell, the lower deck
        int option;
        std::array<std::int64_t, 3> orientation;  // brackets, then the deck
    } cases[] = {
        {"same way", 0, 1, {1, -1, -1}},
        // At right angles the parts keep their side.
        {"right angle", 1, 0, {1, -1, -1}},
        {"other way", 2, 0, {-1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const int support = std::array<int, 3>{upper_, shell_, lower_}[static_cast<std::size_t>(c.support)];
        const std::set<int> before = elements();
        host::journal::record(true);
        int ier = -1;
        ASSERT_EQ(move(support, c.option, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        std::vector<std::string> order;
        for (const auto& call : host::journal::calls())
            if (call.routine == "GJ7RSUP2") order.push_back(call.key);
        EXPECT_EQ(order, (std::vector<std::string>{std::to_string(bracket1_.object), std::to_string(bracket2_.object),
                                                   std::to_string(deck_.object)}));
        std::size_t i = 0;
        for (Part* p : parts()) {
            EXPECT_EQ(current_support(p->object), support);
            EXPECT_EQ(orientation_of(p->object), c.orientation[i++]);
            // Each limit holds a line of the new contour, one each.
            std::set<int> lines;
            for (int l : p->limiting) lines.insert(host::ship::limit_geometry(kModel, l));
            EXPECT_EQ(lines.size(), p->limiting.size());
            EXPECT_EQ(lines.count(0), 0u);
            // ...and the line is still in the model: the move does not erase what a limit took.
            for (int line : lines) {
                int type = 0, form = 0, e = 0;
                EXPECT_EQ(girtps(&kModel, &line, &type, &form, &e), 0) << line;
            }
            EXPECT_EQ(host::ship::regenerations(kModel, p->object), c.option);
            EXPECT_EQ(host::ship::dependents_followed(kModel, p->object), c.option);
        }
        // The old connection of each part went and one new one stands, with no element left over.
        for (Part* p : parts()) EXPECT_EQ(locations(p->object), 1u);
        EXPECT_EQ(strays(before), std::vector<int>{});
        EXPECT_EQ(host::live_lists(), lists_);
    }
}

TEST_F(SupportMove, ANewContourOfAnotherSideCountStopsTheMoveWithThePartsBeforeItMoved) {
    // The second bracket's contour has four sides where the bracket has three.
    host::ship::set_part_type(kModel, bracket2_.object, "J7SQUARE");
    const std::set<int> before = elements();
    int ier = 0;
    EXPECT_EQ(move(upper_, 1, &ier), 1);
    EXPECT_EQ(ier, 55556);
    EXPECT_EQ(current_support(bracket1_.object), upper_);
    EXPECT_EQ(current_support(bracket2_.object), old_);
    EXPECT_EQ(current_support(deck_.object), old_);
    EXPECT_EQ(strays(before), std::vector<int>{});
    EXPECT_EQ(host::live_lists(), lists_);
}

TEST_F(SupportMove, ASketchedPartIsReadWithItsSketchAndCountsTheLimitGroupsOfItsRecord) {
    // The first bracket's segment was drawn from a sketch; its record holds no limit group.
    const int segment = object("F2PLIMIT"), drawn = object("F2CTRGR2");
    objects::link({kModel, bracket1_.object}, "SEGMENT", "", {kModel, segment});
    objects::link({kModel, segment}, "HAS", "HAS_GRPH", {kModel, drawn});
    host::ship::set_sketch_handle(kModel, bracket1_.object, 555);
    objects::checkpoint();
    int ier = 0;
    EXPECT_EQ(move(upper_, 0, &ier, bracket1_.object), 1);
    EXPECT_EQ(ier, 55556);
    EXPECT_EQ(host::ship::sketches_refreshed(), std::vector<int>{bracket1_.object});
    EXPECT_EQ(current_support(bracket1_.object), old_);
    EXPECT_EQ(host::live_lists(), lists_);
}

TEST_F(SupportMove, AFirstContourFailureIsRetriedOnTheOtherSideOfThePlane) {
    // The deck's first attempt fails: it still moves, and the brackets moved before it stay moved.
    host::journal::fail("SH2CONT", 9100, 3);
    const std::set<int> before = elements();
    int ier = 0;
    ASSERT_EQ(move(upper_, 0, &ier), 0) << ier;
    for (Part* p : parts()) EXPECT_EQ(current_support(p->object), upper_);
    EXPECT_EQ(strays(before), std::vector<int>{});
    // Twice running out: the move fails.
    TearDown();
    SetUp();
    host::journal::fail("SH2CONT", 9100, 1);
    host::journal::fail("SH2CONT", 9101, 1);
    EXPECT_EQ(move(upper_, 0, &ier), 1);
    EXPECT_EQ(ier, 9101);
    EXPECT_EQ(current_support(bracket1_.object), old_);
}

TEST_F(SupportMove, AFailureAtEachHostCallLeavesNoStackAndNoStrayElement) {
    // A bracket alone, turned over onto the lower deck and drawn again.
    const std::string layer = objects::print();
    each_call_failing([&](const std::string& routine, int nth) {
        const std::set<int> before = elements();
        int ier = 0;
        const int r = move(lower_, 1, &ier, bracket2_.object);
        call_made();
        EXPECT_EQ(r != 0, ier != 0) << routine << " " << nth;
        EXPECT_EQ(host::live_lists(), lists_) << routine << " " << nth;
        EXPECT_EQ(strays(before), std::vector<int>{}) << routine << " " << nth;
        // The caller's roll-back brings the object layer back to where it was.
        gj0rjo();
        EXPECT_EQ(objects::print(), layer) << routine << " " << nth;
        host::journal::reset();
    });
}

}  // namespace support_modification_test
