// Around a plate's support: a record's start and end groups exchange their order numbers, and a
// support's normal is taken on the surface its name resolves to.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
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
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host_fixture.h"
#include "model_geometry.h"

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
    static int plane(const std::array<double, 9>& d) {
        int p = 0, ier = 0;
        EXPECT_EQ(giwpln(&kModel, d.data(), &p, &ier), 0);
        return p;
    }
    // A structure object named name whose surface geometry the host gives as a plane.
    static int support(const char* cls, const char* name, const std::array<double, 9>& d) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, "", name, name);
        if (std::string_view(cls) == "J7DECKRF") {
            int occ = 0;
            objects::add_group({kModel, o}, "SEQNUM", &occ);
            objects::set_attribute({kModel, o}, "SEQNUM", occ, "SEQNUM", std::string("D3"));
            objects::add_group({kModel, o}, "J7COTATI", &occ);
            objects::set_attribute({kModel, o}, "J7COTATI", occ, "J7COTATI", d[2]);
        }
        host::kernel::Answer a;
        a.ints = {plane(d)};
        host::kernel::declare("F2RSGR", std::to_string(o), a);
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

}  // namespace support_modification_test
