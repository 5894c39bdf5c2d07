// The connections and relations of the stiffener of the small ship recomputed from its record:
// its trace handed on, its connections made again in connector order, link types from the
// record, a temporary construction plane dropped, local connections rebuilt, the moved mark; and
// every host call failing in turn leaves the object layer as it was. The trace of a twisted
// member, of a bent support and of a contour found on the other side of the construction plane.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/extract/piping_tables.h"
#include "host/journal/journal.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/objects/objects.h"
#include "host/objects/user_groups.h"
#include "host/ship/member_services.h"
#include "host/ship/part_refresh.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

const host::Bound<int(const int*, const int*, const int*, const int*, int*)> sh2com{"HULPARTS", "SH2COM"};

namespace ob = host::objects;

struct Field {
    int number;
    std::string text;  // a text value
    int integer = 0;   // used when the text is empty
};

// A part-data record of groups, freed with its stacks.
class Record {
public:
    explicit Record(const std::vector<std::pair<int, std::vector<Field>>>& groups) {
        int ier = 0;
        const int four = 4, entry = 52;
        gusini(&four, &pile_, &ier);
        gusini(&four, &stack_, &ier);
        for (const auto& [key, fields] : groups) {
            int values = 0, at = 0;
            gusini(&entry, &values, &ier);
            for (const Field& f : fields) {
                unsigned char e[52];
                std::memset(e, ' ', sizeof e);
                host::store_be32(e, static_cast<std::uint32_t>(f.number));
                if (f.text.empty()) host::store_be32(e + 4, static_cast<std::uint32_t>(f.integer));
                else std::memcpy(e + 4, f.text.data(), std::min<std::size_t>(f.text.size(), 48));
                guspus(&values, e, &at, &ier);
            }
            unsigned char w[4];
            host::store_be32(w, static_cast<std::uint32_t>(key));
            guspus(&pile_, w, &at, &ier);
            host::store_be32(w, static_cast<std::uint32_t>(values));
            guspus(&stack_, w, &at, &ier);
        }
    }
    ~Record() {
        int ier = 0;
        int size = 0, n = 0;
        gusinf(&stack_, &size, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4];
            gusrea(&stack_, &i, w, &ier);
            int h = static_cast<int>(host::load_be32(w));
            gusend(&h, &ier);
        }
        gusend(&pile_, &ier);
        gusend(&stack_, &ier);
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    const int* pile() const { return &pile_; }
    const int* stack() const { return &stack_; }
    std::string plane_text() const {
        char text[48];
        int type = 0, length = 0, integer = 0, ier = 0;
        double real = 0;
        const int entry = 1, key = 40, one = 1, field = 11;
        j70xrea(pile(), stack(), &entry, &key, &one, &field, &type, text, &length, &real, &integer, &ier, 48);
        return std::string(text, 48);
    }

private:
    int pile_ = 0, stack_ = 0;
};

class ConnectionRecompute : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::extract::reset_piping_tables();
        ob::define_class("F2CXLPLA");
        for (const char* c : {"F2CXBOUN", "F2CXBOUS", "F2CXATTD"}) ob::define_class(c, "F2CXLPLA");
        deck_ = deck();
        s_ = stiffener(deck_);
        recomputable(s_);
        ends_ = ob::related({kModel, s_.member}, "CONNECTR");
        host::ship::set_link_title(7.0, "FILLET");
        host::ship::set_link_title(8.0, "BUTT");
        ob::checkpoint();
    }
    void TearDown() override {
        host::extract::reset_piping_tables();
        ShipFixture::TearDown();
    }
    static std::vector<std::pair<int, std::vector<Field>>> groups(int start_order = 1, const std::string& plane = "LONG 3",
                                                                  const std::string& welded = "FILLET") {
        return {{1, {{134, "X"}, {229, "BUTT"}, {230, "", start_order}}},
                {1, {{132, "X"}, {229, welded}, {230, "", 2}}},
                {1, {{135, "X"}, {229, "BUTT"}, {230, "", start_order == 3 ? 1 : 3}}},
                {34, {{171, "STIFF"}, {32, "", 1}, {245, "", 0}}},
                {40, {{11, plane}}}};
    }
    // The connections the part is now master of, by class.
    std::vector<std::string> masters() const {
        std::vector<std::string> out;
        for (const auto& l : ob::links())
            if (l.to.object == s_.member && l.role == "MASTER" && ob::find(l.from)) out.push_back(ob::find(l.from)->cls);
        std::sort(out.begin(), out.end());
        return out;
    }
    // The connector the F2CXBOUN connections made hold, in the order made.
    std::vector<int> bound_connectors() const {
        std::vector<int> out;
        for (const auto& l : ob::links())
            if (l.role == "SLAVE" && l.kind == "PHS_LINK" && ob::find(l.from) && ob::find(l.from)->cls == "F2CXBOUN")
                out.push_back(l.to.object);
        return out;
    }
    std::optional<ob::Value> code_of(int connection) const {
        return ob::attribute({kModel, connection}, "F2LICOTY", 1, "F2LICOTY");
    }
    // The live elements of the model that are not objects.
    static int geometry() {
        int n = 0;
        const auto& m = *host::model::slot(kModel);
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) {
            n += host::model::header(host::model::record(m, e)).type != ob::kObjectType;
        }
        return n;
    }
    int run(const Record& r, int* ier) {
        return sh2com(&kModel, &s_.member, r.pile(), r.stack(), ier);
    }

    Deck deck_;
    Stiffener s_;
    std::vector<ob::Ref> ends_;
};

TEST_F(ConnectionRecompute, TraceHandedOnAndConnectionsMadeAgain) {
    Record r(groups());
    const int before = geometry();
    int ier = 0;
    ASSERT_EQ(run(r, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    const auto& traces = host::ship::trace_updates();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_TRUE(traces[0].points);
    EXPECT_EQ(traces[0].start, (host::ship::Point3{0, 0, 0}));
    EXPECT_EQ(traces[0].end, (host::ship::Point3{1000, 0, 0}));
    // The direction runs from the offset point to the start point.
    EXPECT_EQ(traces[0].r, (host::ship::Point3{0, -200, 0}));
    // The old master connections are gone; two ends and the welded edge are made again, with the
    // plane's local connection.
    for (int c : {s_.attached, s_.start, s_.end}) EXPECT_EQ(ob::find({kModel, c}), nullptr);
    EXPECT_EQ(masters(), (std::vector<std::string>{"F2CXATTD", "F2CXBOUN", "F2CXBOUN", "F2CXLOCR"}));
    EXPECT_EQ(bound_connectors(), (std::vector<int>{ends_[0].object, ends_[1].object}));
    // DELTA is back, no element is left over, the space decrease handed on.
    EXPECT_EQ(ob::work_mode("DELTA"), 0);
    EXPECT_EQ(geometry(), before);
    EXPECT_EQ(host::ship::space_decreases().size(), 1u);
    EXPECT_EQ(host::ship::cycle_checks(), std::vector<std::string>{"shhcom  "});
    EXPECT_FALSE(ob::marked({kModel, s_.member}, "MODIFIED"));
}

TEST_F(ConnectionRecompute, ConnectorOrderFollowsTheStartPointAndTheStartOrder) {
    struct Case {
        std::array<double, 3> first, second;
        int start_order;
        bool first_made_first;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1000, 0, 0}, 1, true},   // nearer first
        {{1000, 0, 0}, {0, 0, 0}, 1, false},  // farther first: exchanged
        {{500, 0, 0}, {500, 0, 0}, 1, true},  // equally far: kept
        {{0, 0, 0}, {1000, 0, 0}, 3, false},  // start order 3: the second first
    };
    for (const Case& c : cases) {
        ob::rollback();
        host::ship::reset_pillar_geometry();
        host::extract::set_node_position(kModel, ends_[0].object, c.first);
        host::extract::set_node_position(kModel, ends_[1].object, c.second);
        Record r(groups(c.start_order));
        int ier = 0;
        ASSERT_EQ(run(r, &ier), 0) << ier;
        const std::vector<int> expected = c.first_made_first ? std::vector<int>{ends_[0].object, ends_[1].object}
                                                             : std::vector<int>{ends_[1].object, ends_[0].object};
        EXPECT_EQ(bound_connectors(), expected) << c.start_order << " " << c.first[0];
    }
}

TEST_F(ConnectionRecompute, LinkTypeOfTheWeldedEdgeIsItsTitleOfEightCharacters) {
    // The stiffener's attachment is made again and linked back to it as a logical link that the
    // relation reader answers 0 for.
    struct Case {
        std::string text;
        std::optional<double> code;
    };
    host::ship::set_link_title(9.0, "LONGTITL");
    const Case cases[] = {{"FILLET", 7.0}, {"LONGTITLE-MORE", 9.0}, {"", std::nullopt}};
    for (const Case& c : cases) {
        ob::rollback();
        const int link = object("F2CXATTD");
        ob::link({kModel, link}, "HAS", "LOG_LINK", {kModel, s_.member});
        Record r(groups(1, "LONG 3", c.text.empty() ? std::string(8, ' ') : c.text));
        int ier = 0;
        ASSERT_EQ(run(r, &ier), 0) << ier;
        const auto v = code_of(link);
        if (c.code) {
            ASSERT_TRUE(v.has_value()) << c.text;
            EXPECT_EQ(std::get<double>(*v), *c.code);
        } else {
            // A blank title has no code: the code set is 0.
            ASSERT_TRUE(v.has_value());
            EXPECT_EQ(std::get<double>(*v), 0.0);
        }
    }
}

TEST_F(ConnectionRecompute, EndLinkTypesFromTheStartAndEndGroups) {
    Record r(groups());
    int ier = 0;
    ASSERT_EQ(run(r, &ier), 0) << ier;
    // The first physical link of each end object gets the "BUTT" code.
    for (const auto& end : ends_) {
        int found = 0;
        for (const auto& l : ob::links())
            if (l.to == end && l.kind == "PHS_LINK" && ob::find(l.from) && found++ == 0) {
                const auto v = code_of(l.from.object);
                ASSERT_TRUE(v.has_value());
                EXPECT_EQ(std::get<double>(*v), 8.0);
            }
        EXPECT_GT(found, 0);
    }
}

TEST_F(ConnectionRecompute, LocalConnectionsRebuiltUnlessSeveralAndPlaced) {
    const int located = ob::related({kModel, s_.member}, "BELONGS", "LOG_LINK").empty()
                            ? 0
                            : [&] {
                                  for (const auto& l : ob::links())
                                      if (l.to.object == s_.member && l.kind == "LOG_LINK" &&
                                          ob::find(l.from)->cls == "F2CXLOCR")
                                          return l.from.object;
                                  return 0;
                              }();
    ASSERT_NE(located, 0);
    for (bool placed : {false, true}) {
        ob::rollback();
        int kept = 0;
        if (placed) {
            kept = object("F2CXLOCS");
            ob::link({kModel, kept}, "HAS", "LOG_LINK", {kModel, s_.member});
        }
        Record r(groups());
        int ier = 0;
        ASSERT_EQ(run(r, &ier), 0) << ier;
        // The plain one is made again; with two, the placed one stays as it is.
        EXPECT_EQ(ob::find({kModel, located}), nullptr) << placed;
        if (placed) {
            EXPECT_NE(ob::find({kModel, kept}), nullptr);
        }
        int remade = 0;
        for (const auto& l : ob::links())
            if (l.to.object == s_.member && l.role == "MASTER" && ob::find(l.from) && ob::find(l.from)->cls == "F2CXLOCR")
                ++remade;
        EXPECT_EQ(remade, 1) << placed;
    }
}

TEST_F(ConnectionRecompute, TemporaryConstructionPlaneIsDropped) {
    // A plane reference resolves by its name as a grid plane: its sequence number and coordinate.
    ob::define_group("SEQNUM", {{"SEQNUM", ob::Type::kText, 16}});
    ob::define_group("J7COTATI", {{"J7COTATI", ob::Type::kDouble, 0}});
    int ier = 0;
    const int temporary = ob::create(kModel, "F2PLNREF", &ier, {}, "TMPPLANE", "##LONG 4");
    set_text(temporary, "INT_IDEN", "INT_IDEN", "TMPPLANE");
    const int held = object("F2CXLOCR");
    ob::link({kModel, held}, "CONNECTR", "", {kModel, temporary});
    ob::checkpoint();
    struct Case {
        std::string field;
        bool dropped;
        std::string after;
    };
    for (const Case& c : {Case{"LONG 3", false, "LONG 3"}, Case{"TMPPLANE", true, "LONG 4"}}) {
        ob::rollback();
        Record r(groups(1, c.field));
        ASSERT_EQ(run(r, &ier), 0) << ier;
        EXPECT_EQ(ob::find({kModel, temporary}) == nullptr, c.dropped) << c.field;
        EXPECT_EQ(ob::find({kModel, held}) == nullptr, c.dropped) << c.field;
        EXPECT_EQ(host::rtrim(r.plane_text()), c.after);
    }
}

// A temporary support object named as the construction plane is deleted under the option for
// support objects.
TEST_F(ConnectionRecompute, ATemporarySupportObjectIsDeletedAsASupport) {
    ob::define_class("J7SURSUP");
    int ier = 0;
    const int temporary = ob::create(kModel, "J7SURSUP", &ier, {}, "TMPSURF", "##LONG 4");
    ASSERT_NE(temporary, 0);
    ob::checkpoint();
    Record r(groups(1, "TMPSURF"));
    host::journal::reset();
    host::journal::record(true);
    ASSERT_EQ(run(r, &ier), 0) << ier;
    EXPECT_EQ(ob::find({kModel, temporary}), nullptr);
    std::vector<std::string> options;
    for (const auto& c : host::journal::calls())
        if (c.routine == "GJ0EDX") options.push_back(c.key);
    EXPECT_EQ(options, std::vector<std::string>{"1"});
    EXPECT_EQ(host::rtrim(r.plane_text()), "LONG 4");
    host::journal::reset();
}

TEST_F(ConnectionRecompute, MovedByMoreThanTheToleranceIsMarked) {
    double t[5] = {};
    int ier = 0;
    const int n = 1;
    girtol(&n, &t[0], &t[1], &t[2], &t[3], &t[4], &ier);
    for (double step : {0.0, t[1], t[1] * 1.5}) {
        ob::rollback();
        host::ship::set_centres(kModel, s_.member, {{0, 100, 0}, {step, 100, 0}});
        Record r(groups());
        ASSERT_EQ(run(r, &ier), 0) << ier;
        EXPECT_EQ(ob::marked({kModel, s_.member}, "MODIFIED"), step > t[1]) << step;
    }
}

TEST_F(ConnectionRecompute, TwistedMemberTakesItsOwnTrace) {
    const int support = space_line({0, 0, 0}, {1000, 0, 0});
    host::ship::set_twisted(kModel, s_.member);
    host::ship::set_twisted_trace(kModel, s_.member, {0, 0, 1}, {0, 1, 0}, support, {0, 0, 0}, {1000, 0, 0});
    Record r(groups());
    const int before = geometry();
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(run(r, &ier), 0) << ier;
    // No contour is made for it: the declared trace is handed on as it is.
    EXPECT_EQ(host::journal::count("SH2CONT"), 0);
    host::journal::reset();
    const auto& traces = host::ship::trace_updates();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].curve, support);
    EXPECT_NE(traces[0].second, 0);
    EXPECT_TRUE(traces[0].points);
    EXPECT_EQ(traces[0].start, (host::ship::Point3{0, 0, 0}));
    EXPECT_EQ(traces[0].end, (host::ship::Point3{1000, 0, 0}));
    EXPECT_EQ(traces[0].r, (host::ship::Point3{0, 0, 1}));
    EXPECT_EQ(traces[0].q, (host::ship::Point3{0, 1, 0}));
    // Its twist element and end points are gone.
    EXPECT_EQ(geometry(), before);
}

// A support of two lines bent at x = 500, as a composite curve, in the contour's second place.
TEST_F(ConnectionRecompute, BentSupportIsCheckedForItsArcAndTurnedToRunFromTheStart) {
    struct Case {
        double angle;
        bool backwards;  // the support runs from the second limit to the first
        int ier;
    };
    const Case cases[] = {
        {85.0, false, 0},      // the steepest arc accepted
        {85.0001, false, 101602},
        {30.0, true, 0},       // turned before it is handed on
    };
    for (const Case& c : cases) {
        ob::rollback();
        host::ship::reset_pillar_geometry();
        std::array<double, 3> a{-50, 0, 0}, bend{500, 50, 0}, b{1050, 0, 0};
        if (c.backwards) std::swap(a, b);
        const int members[2] = {space_line(a, bend), space_line(bend, b)};
        int support = 0, ier = 0;
        const int two = 2;
        ASSERT_EQ(gcwccv(&kModel, &two, members, &support, &ier), 0);
        host::ship::set_arc_angle(kModel, support, c.angle);
        host::ship::set_plate_contour(0, {space_line({0, -50, 0}, {0, 250, 0}), support,
                                          space_line({1000, -50, 0}, {1000, 250, 0}),
                                          space_line({-50, 200, 0}, {1050, 200, 0})});
        Record r(groups());
        // The store erases a composite curve without its members: the contour's copy of the
        // support leaves the copies of its two lines.
        const int before = geometry() + 2;
        host::journal::record(true);
        EXPECT_EQ(run(r, &ier), c.ier != 0) << c.angle;
        EXPECT_EQ(ier, c.ier) << c.angle;
        EXPECT_EQ(host::journal::count("MNPINV"), c.backwards ? 1 : 0) << c.angle;
        host::journal::reset();
        const auto& traces = host::ship::trace_updates();
        if (c.ier != 0) {
            EXPECT_TRUE(traces.empty());
            EXPECT_EQ(geometry(), before);
            continue;
        }
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_FALSE(traces[0].points);
        EXPECT_NE(traces[0].curve, 0);
        if (c.backwards) {
            // The support handed on is the turned copy: it is the part's now and runs from the start.
            const auto turned = host::kernel::curve_form(*host::model::slot(kModel), traces[0].curve);
            ASSERT_TRUE(turned.has_value());
            EXPECT_NEAR(turned->point(1, 0.0)[0], -50.0, 1e-9);
            EXPECT_NEAR(turned->point(turned->segments(), 1.0)[0], 1050.0, 1e-9);
            EXPECT_EQ(geometry(), before + 1);
        } else {
            EXPECT_EQ(geometry(), before);
        }
    }
}

TEST_F(ConnectionRecompute, ContourRetriedOnTheOtherSideOfTheConstructionPlane) {
    // The first contour fails (too few sides): the side mark, character 17 of the construction
    // plane, is turned over and the contour made again.
    const std::string plain = "LONG 3", marked = "LONG 3          -";
    const struct {
        std::string before, after;
    } cases[] = {{plain, marked}, {marked, plain}};
    for (const auto& c : cases) {
        ob::rollback();
        Record r(groups(1, c.before));
        host::journal::record(true);
        host::journal::fail("SH2CONT", 9100);
        int ier = 0;
        ASSERT_EQ(run(r, &ier), 0) << ier;
        EXPECT_EQ(host::journal::count("SH2CONT"), 2);
        host::journal::reset();
        EXPECT_EQ(host::rtrim(r.plane_text()), c.after);
        EXPECT_EQ(host::ship::trace_updates().size(), 1u);
        host::ship::reset_pillar_geometry();
    }
}

TEST_F(ConnectionRecompute, NoRecordIsRefused) {
    const int zero = 0;
    Record r(groups());
    int ier = 0;
    EXPECT_EQ(sh2com(&kModel, &s_.member, &zero, r.stack(), &ier), 1);
    EXPECT_EQ(ier, 4);
    EXPECT_EQ(ob::work_mode("DELTA"), 0);
}

TEST_F(ConnectionRecompute, EachHostCallFailingLeavesNothingBehind) {
    ob::set_work_mode("DELTA", 5);
    ob::checkpoint();
    Record r(groups());
    each_call_failing([&](const std::string& routine, int nth) {
        host::ship::set_centres(kModel, s_.member, {{500, 100, 0}});
        const int before = geometry();
        const std::size_t lists = host::live_lists();
        int ier = 0;
        const int result = run(r, &ier);
        call_made();
        if (routine.empty()) {
            EXPECT_EQ(result, 0);
        } else if (result) {
            EXPECT_EQ(ier, 9100) << routine << " " << nth;
        }
        EXPECT_EQ(ob::work_mode("DELTA"), 5) << routine << " " << nth;
        // Nothing the call made for its work is left but an element whose erase the host refused;
        // the caller rolls the layer back.
        EXPECT_EQ(geometry() - before, routine == "GIERAS" ? 1 : 0) << routine << " " << nth;
        EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
        ob::rollback();
    });
}

}  // namespace
}  // namespace hulparts_test
