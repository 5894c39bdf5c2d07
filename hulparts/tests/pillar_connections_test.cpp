// The connections of a pillar after its geometry was rebuilt from its record: doublers added and
// removed, supports changed, a pillar turned round, locations moved, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "pillar_fixture.h"

namespace pillar_connections_test {

const host::Bound<int(const int*, const int*, int*, int*, int*, int*)> sh2xrup2{"HULPARTS", "SH2XRUP2"};
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const double*, int*)> sh2rcpi{
    "HULPARTS", "SH2RCPI"};
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const void*, int*)>
    j70xmaf{"HULPARTS", "J70XMAF"};

namespace objects = host::objects;

class PillarConnections : public hulparts_test::PillarFixture {
protected:
    void TearDown() override {
        int e = 0;
        hulparts_test::free_held(&stack_);
        if (pile_) gusend(&pile_, &e);
        pile_ = stack_ = 0;
        PillarFixture::TearDown();
    }
    // The pillar's record as it stands now.
    void record() {
        int count = 0, ier = 0;
        ASSERT_EQ(sh2xrup2(&kModel, &pillar, &pile_, &stack_, &count, &ier), 0);
    }
    void set_text(int key, int field, int index, const char* text) {
        std::array<unsigned char, 48> s;
        s.fill(' ');
        std::copy_n(text, std::strlen(text), s.begin());
        const int entry = 1;
        int ier = 0;
        ASSERT_EQ(j70xmaf(&pile_, &stack_, &entry, &key, &index, &field, s.data(), &ier), 0);
    }
    void set_real(int key, int field, int index, double v) {
        const int entry = 1;
        int ier = 0;
        ASSERT_EQ(j70xmaf(&pile_, &stack_, &entry, &key, &index, &field, &v, &ier), 0);
    }
    int update(std::array<int, 2> doublers, int* ier, std::array<double, 6> ends = {0, 0, 3000, 0, 0, 0}) {
        return sh2rcpi(&kModel, &pillar, &pile_, &stack_, doublers.data(), ends.data(), ier);
    }
    // What end k bears on now (its connection's slave), through the host's end reader.
    int bears_on(int k) {
        int c = 0, e = 0, ier = 0;
        f8rpcnx(&kModel, &pillar, &k, &c, &e, &ier);
        return e;
    }
    // The elements an object is attached to (its "F2CXATTD" connections as master).
    std::vector<int> attached_to(int object) {
        std::vector<int> out;
        for (const auto& l : objects::links())
            if (l.to.object == object && host::rtrim(l.role) == "MASTER")
                if (const auto* c = objects::find(l.from); c && c->cls == "F2CXATTD")
                    for (const auto& r : objects::related(l.from, "HAS"))
                        if (r.object != object) out.push_back(r.object);
        return out;
    }
    bool slave_in(int connection, int object) {
        for (const auto& l : objects::links())
            if (l.from.object == connection && l.to.object == object && host::rtrim(l.role) == "SLAVE") return true;
        return false;
    }
    static double offset_of(int connection) {
        const auto v = objects::attribute({kModel, connection}, "F2LOPOOF", 1, "F2LOPOOF");
        return v ? std::get<double>(*v) : -1;
    }
    int new_doubler(const char* identifier) {
        const int d = object("F2BPLATE", identifier, "J7DOUBL0");
        host::ship::set_part_type(kModel, d, "J7DOUBL0");
        objects::checkpoint();
        return d;
    }
    std::size_t connection_count() {
        std::size_t n = 0;
        for (int o : objects::objects_of(kModel))
            if (const auto* x = objects::find({kModel, o}); x && x->cls.rfind("F2CX", 0) == 0) ++n;
        return n;
    }
    int pile_ = 0, stack_ = 0;
};

TEST_F(PillarConnections, TheSameSupportsAndDoublersTouchOnlyAChangedOffset) {
    build(false, true);
    const int d2 = hulparts_test::pillar_ends().doubler[1];
    record();
    set_real(40, 228, 1, 120.5);
    const std::size_t connections = connection_count(), lists = host::live_lists();
    int ier = -1;
    ASSERT_EQ(update({0, d2}, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(offset_of(reference), 120.5);
    EXPECT_EQ(offset_of(placing), 250.5);
    EXPECT_EQ(connection_count(), connections);
    EXPECT_EQ(bears_on(1), upper);
    EXPECT_EQ(bears_on(2), d2);
    EXPECT_EQ(attached_to(d2), (std::vector<int>{lower}));
    EXPECT_EQ(host::live_lists(), lists);
}

TEST_F(PillarConnections, ADoublerAddedCarriesThePillarAndIsAttachedToTheSupport) {
    build(false, false);
    record();
    const int added = new_doubler("DBL-NEW");
    int ier = -1;
    ASSERT_EQ(update({0, added}, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(bears_on(2), added);
    int c = 0, e = 0;
    const int two = 2;
    f8rpcnx(&kModel, &pillar, &two, &c, &e, &ier);
    EXPECT_EQ(host::ship::connection_side(kModel, c), "BOTTOM");
    EXPECT_EQ(attached_to(added), (std::vector<int>{lower}));
    EXPECT_EQ(bears_on(1), upper);
}

TEST_F(PillarConnections, ADoublerRemovedGoesAndThePillarBearsOnTheSupport) {
    build(true, false);
    const int d1 = hulparts_test::pillar_ends().doubler[0];
    record();
    int ier = -1;
    ASSERT_EQ(update({0, 0}, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(objects::find({kModel, d1}), nullptr);
    EXPECT_EQ(bears_on(1), upper);
    int c = 0, e = 0;
    const int one = 1;
    f8rpcnx(&kModel, &pillar, &one, &c, &e, &ier);
    EXPECT_EQ(host::ship::connection_side(kModel, c), "TOP");
    EXPECT_EQ(bears_on(2), lower);
}

// A doubler held by a location connection of its own goes with it, as a deletion of the part
// takes its connections first; the pillar bears on the support.
TEST_F(PillarConnections, ADoublerHeldByItsLocationConnectionIsDeletedWithIt) {
    build(true, false);
    const int d1 = hulparts_test::pillar_ends().doubler[0];
    objects::define_class("F2CXLOCS", "F2CXLOCR");
    objects::define_holder("F2CXLOCS");
    int ier = 0;
    const int located = objects::create(kModel, "F2CXLOCS", &ier);
    ASSERT_NE(located, 0);
    objects::link({kModel, located}, "HAS", "LOG_LINK", {kModel, d1});
    objects::checkpoint();
    record();
    ier = -1;
    ASSERT_EQ(update({0, 0}, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(objects::find({kModel, d1}), nullptr);
    EXPECT_EQ(objects::find({kModel, located}), nullptr);
    EXPECT_EQ(bears_on(1), upper);
    EXPECT_EQ(bears_on(2), lower);
}

TEST_F(PillarConnections, ASupportChangedMovesTheEndOrTheDoublersAttachment) {
    build(false, true);
    const int d2 = hulparts_test::pillar_ends().doubler[1];
    const int other = object("F2BPLATE", "DECK-3");
    objects::checkpoint();
    record();
    set_text(15, 134, 1, "DECK-3");
    set_text(16, 135, 1, "DECK-3");
    int ier = -1;
    ASSERT_EQ(update({0, d2}, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(bears_on(1), other);
    EXPECT_EQ(bears_on(2), d2);
    EXPECT_EQ(attached_to(d2), (std::vector<int>{other}));
}

TEST_F(PillarConnections, ADoublerKeptByAnotherConnectionOrNamedAsSupportIsRefused) {
    struct Case {
        const char* name;
        int end;               // the end whose doubler carries another connection (0: none)
        bool reversed;
        const char* support;   // a support the record names instead (nullptr: as it is)
        int ier;
    };
    const std::vector<Case> cases = {
        {"end 1 doubler kept", 1, false, nullptr, 200308},
        {"end 2 doubler kept", 2, false, nullptr, 200309},
        {"end 1 doubler kept, turned round", 1, true, nullptr, 200309},
        {"a doubler named as support", 0, false, "DBL-BOTTOM", 200308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(true, true);
        const hulparts_test::PillarEnds ends = hulparts_test::pillar_ends();
        if (c.end) connect(ends.doubler[c.end - 1], 0, object("F2BPLATE", "BRACKET"), "F2CXLPLA", "");
        if (c.reversed) host::ship::set_end_points(kModel, pillar, {0, 0, 0}, {0, 0, 3000});
        objects::checkpoint();
        record();
        if (c.support) set_text(16, 135, 1, c.support);
        const std::size_t connections = connection_count();
        std::array<int, 2> doublers = {ends.doubler[0], ends.doubler[1]};
        if (c.end) doublers[static_cast<std::size_t>((c.reversed ? 2 - c.end : c.end - 1))] = 0;
        // The end that would take the kept doubler's connections gets no new doubler.
        int ier = -1;
        EXPECT_EQ(update(doublers, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(connection_count(), connections);
        EXPECT_EQ(bears_on(1), ends.doubler[0]);
        TearDown();
        SetUp();
    }
}

TEST_F(PillarConnections, APillarTurnedRoundHandsTheDoublersOtherConnectionsOver) {
    build(true, true);
    const hulparts_test::PillarEnds ends = hulparts_test::pillar_ends();
    const int bracket = object("F2BPLATE", "BRACKET");
    // A bracket that bears on the end-1 doubler: the doubler is the slave of that connection.
    const int other = connect(ends.doubler[0], 0, bracket, "F2CXLPLA", "");
    host::ship::set_end_points(kModel, pillar, {0, 0, 0}, {0, 0, 3000});
    objects::checkpoint();
    record();
    int ier = -1;
    ASSERT_EQ(update({ends.doubler[0], ends.doubler[1]}, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(slave_in(other, ends.doubler[1]));
    EXPECT_FALSE(slave_in(other, ends.doubler[0]));
}

TEST_F(PillarConnections, ALocationElementChangedIsRelinkedWithTheRecordsOffset) {
    build(false, false);
    record();
    set_text(40, 11, 2, "FR20");
    set_real(40, 228, 2, 75.25);
    int ier = -1;
    ASSERT_EQ(update({0, 0}, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(slave_in(placing, fr20));
    std::vector<int> held;
    for (const auto& r : objects::related({kModel, placing}, "HAS")) held.push_back(r.object);
    EXPECT_EQ(held, (std::vector<int>{pillar, fr20}));
    EXPECT_EQ(offset_of(placing), 75.25);
    EXPECT_EQ(offset_of(reference), 120.0);
}

TEST_F(PillarConnections, AFailingHostCallFailsWithItsErrorAndFreesItsStacks) {
    build(true, false);
    const hulparts_test::PillarEnds ends = hulparts_test::pillar_ends();
    objects::checkpoint();
    record();
    set_text(40, 11, 1, "FR20");
    const int added = new_doubler("DBL-NEW");
    each_call_failing([&](const std::string& routine, int nth) {
        const std::size_t lists = host::live_lists();
        int ier = -1;
        const int r = update({0, added}, &ier);
        call_made();
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        EXPECT_EQ(host::live_lists(), lists);
        // What was changed before a failure stays: the object layer goes back to where it was.
        objects::rollback();
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
            return;
        }
        // The calls the rebuild makes itself fail it; inside the name resolution a failure may
        // be a quiet "no".
        static const std::set<std::string> direct = {
            "GIRTOL", "GJ2SSS", "GWRPTS",  "GJ7RCXMS", "SH2JACT", "SH2RCNXA", "F8RPCNX", "EGDPII", "GJ2XRC",
            "GJ2ECX", "GJ2XMC", "GJ2EDX", "GJ7CCX1",  "GJ2XDE",  "GJ0EDX",   "SH2CCNXA"};
        if (direct.count(routine)) {
            EXPECT_EQ(r, 1);
        }
        // A class question answered "no" by its failure may resolve a name to no object; what the
        // model services refuse while the doubler's deletion keeps its models is the element that
        // cannot be found (756).
        // The session's converter passes its failure on for one element; in a list it gives the
        // element as none, and what is looked up with it then is no object (11201), or the
        // element the model cannot find (756).
        if (r == 1 && routine != "IBIPVO") {
            if (hulparts_test::converter_lookups().count(routine)) {
                EXPECT_TRUE(ier == 9100 || ier == host::objects::err::kNoSuchObject || ier == 756) << ier;
            } else {
                EXPECT_EQ(ier, 9100);
            }
        }
    });
    (void)ends;
}

}  // namespace pillar_connections_test
