// Flow symbols of plan views: one per pipe line, midway along the segment (or beside a symbol
// the segment already has), raised by half the pipe's size and pointing the way of the flow.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/extract/connector_symbols.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
namespace objects = host::objects;
using P3 = std::array<double, 3>;

// Builds pipes, segments and nodes as linked objects, calls rtflusy for a segment and reads back
// the symbols recorded by made_symbols. The pipe supplies line number, size, flow and direction,
// while the segment supplies the nodes that fix position and axis. The line list is handed from
// one call to the next, so a line served once stays served until the list is released. The
// recorded symbols are shared state too and are cleared separately, between cases as well as
// between tests.
class FlowSymbols : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        // The classes and the group must exist before pipe() runs, and the last line of SetUp
        // already calls it.
        for (const char* c : {"NODE", "CONNECT"}) objects::define_class(c);
        objects::define_group("CONNDATA", {{"REALITY", objects::Type::kText, 8}});
        extract::reset_made_symbols();
        pipe_ = pipe(100, "IN", {1, 0, 0});
    }
    void TearDown() override {
        release(&lines_);
        extract::reset_made_symbols();
        PlantFixture::TearDown();
    }
    // A pipe of size 2 on a line, whose first connector declares the flow and the direction.
    int pipe(int line, const char* flow, P3 direction, int connectors = 2) {
        const int p = make("PIPE"), catalogue = make("CATALOG");
        EXPECT_EQ(objects::link({n_, p}, "PIPE", "PIPE", {n_, catalogue}), 0);
        // The size of 2 explains the expected values: z is 1, half of it, and both symbol
        // dimensions are 0.4, a fifth of it.
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", {2});
        extract::set_pipe_line(n_, p, line);
        for (int k = 0; k < connectors; ++k) {
            const int c = make("CONNECT");
            EXPECT_EQ(objects::link({n_, p}, "CONNECTR", "CONNECTR", {n_, c}), 0);
            // Connectors after the first are bare links that matter only for their number.
            if (k != 0) continue;
            // Without a flow text the connector gets no CONNDATA group at all, rather than a group
            // with a blank value.
            if (*flow) {
                int occurrence = 0;
                EXPECT_EQ(objects::add_group({n_, c}, "CONNDATA", &occurrence), 0);
                EXPECT_EQ(objects::set_attribute({n_, c}, "CONNDATA", occurrence, "REALITY", std::string(flow)), 0);
            }
            extract::ConnectionPoint cp;
            cp.direction = direction;
            extract::add_connection_point(n_, p, "CONNECTR", cp, c);
        }
        return p;
    }
    // A segment of a pipe through nodes.
    int segment(int p, const std::vector<P3>& nodes) {
        const int s = make("SEGMNTST");
        extract::set_segment_pipe(n_, s, p);
        // Nodes are linked in the order given, which is the order the expected axis follows from
        // first to last.
        for (const P3& at : nodes) {
            const int node = make("NODE");
            EXPECT_EQ(objects::link({n_, s}, "NODE", "NODE", {n_, node}), 0);
            extract::set_node_position(n_, node, at);
        }
        return s;
    }
    int flow(int s, int symlist = 0) {
        const host::Fixed<8> t("SEGMNTST");
        const int view = 1;
        // Starting at -1 keeps an ier that was never set from passing as success.
        int ier = -1;
        rtflusy(&n_, &view, &s, t.data(), &last_, &lines_, &symlist, &ier, t.size());
        return ier;
    }
    int pipe_ = 0, last_ = 0, lines_ = 0;
};

TEST_F(FlowSymbols, TheFlowDecidesTheDirection) {
    struct Case {
        const char* flow;
        std::vector<P3> nodes;
        P3 point, direction;
    };
    // In the first row the midpoint of x 0 to 10 is 5, raised to z 1. The axis keeps the full
    // length of the span, so it is (10, 0, 0) and not a unit vector, and OUT turns its sign. In
    // the bend the middle node at y 4 has no effect: the span runs from x 0 to 8, with its middle
    // at 4.
    const Case cases[] = {
        {"IN", {{0, 0, 0}, {10, 0, 0}}, {5, 0, 1}, {10, 0, 0}},
        {"OUT", {{0, 0, 0}, {10, 0, 0}}, {5, 0, 1}, {-10, 0, 0}},
        {"IN", {{0, 0, 0}, {4, 4, 0}, {8, 0, 0}}, {4, 0, 1}, {8, 0, 0}},  // a bend: first to third node
    };
    // Each case takes a new line, 201 to 203, because the line list is not released inside the
    // loop and a line already in it would get no symbol.
    int line = 200;
    for (const Case& c : cases) {
        extract::reset_made_symbols();
        ASSERT_EQ(flow(segment(pipe(++line, c.flow, {1, 0, 0}), c.nodes)), 0) << c.flow;
        const auto& s = extract::made_symbols();
        ASSERT_EQ(s.size(), 1u) << c.flow;
        EXPECT_EQ(s[0].name, "FLUX_PIP");
        EXPECT_EQ(s[0].point, c.point) << c.flow;
        EXPECT_EQ(s[0].axis, c.direction) << c.flow;
        EXPECT_NEAR(s[0].dimensions[0], 0.4, 1e-15);
        EXPECT_NEAR(s[0].dimensions[1], 0.4, 1e-15);
    }
}

TEST_F(FlowSymbols, OneSymbolPerLineInAView) {
    const int s1 = segment(pipe_, {{0, 0, 0}, {10, 0, 0}}), s2 = segment(pipe_, {{10, 0, 0}, {20, 0, 0}});
    const int other = segment(pipe(101, "IN", {1, 0, 0}), {{0, 5, 0}, {10, 5, 0}});
    ASSERT_EQ(flow(s1), 0);
    ASSERT_EQ(flow(s2), 0);
    ASSERT_EQ(flow(other), 0);
    ASSERT_EQ(extract::made_symbols().size(), 2u);
    EXPECT_EQ(extract::made_symbols()[0].object, s1);
    EXPECT_EQ(extract::made_symbols()[1].object, other);
    EXPECT_EQ(read_list<host::be_i32>(lines_).size(), 2u);
}

TEST_F(FlowSymbols, NoFlowValueLeavesTheLineFreeButTooFewConnectorsServeIt) {
    // A line skipped for want of a flow value is not entered in the list, so a later segment of it
    // can still receive the symbol.
    const int undeclared = pipe(300, "", {1, 0, 0});
    ASSERT_EQ(flow(segment(undeclared, {{0, 0, 0}, {10, 0, 0}})), 0);
    EXPECT_TRUE(extract::made_symbols().empty());
    EXPECT_TRUE(read_list<host::be_i32>(lines_).empty());
    const int lonely = pipe(301, "IN", {1, 0, 0}, 1);
    ASSERT_EQ(flow(segment(lonely, {{0, 0, 0}, {10, 0, 0}})), 0);
    EXPECT_TRUE(extract::made_symbols().empty());
    ASSERT_EQ(read_list<host::be_i32>(lines_).size(), 1u);
    EXPECT_EQ(int(read_list<host::be_i32>(lines_)[0]), 301);
}

TEST_F(FlowSymbols, ASymbolOfTheSegmentMovesTheSpanToOneSide) {
    struct Case {
        P3 connector;
        P3 point;
    };
    // The symbol at x 4 splits the segment, and the connector's direction picks the part used.
    // Direction -1 takes 0 to 4 with its middle at 2, direction 1 takes 4 to 10 with its middle at
    // 7.
    for (const Case& c : {Case{{-1, 0, 0}, {2, 0, 1}}, Case{{1, 0, 0}, {7, 0, 1}}}) {
        extract::reset_made_symbols();
        const int s = segment(pipe(400, "IN", c.connector), {{0, 0, 0}, {10, 0, 0}});
        int ier = 0;
        const int symlist = list_of(std::vector<plntextr::SymbolRecord>{});
        const P3 at{4, 0, 0}, along{1, 0, 0};
        const double dims[2] = {1, 1};
        const host::Fixed<8> t("SEGMNTST"), name("VALVE");
        ASSERT_EQ(rtsymmk(&n_, &s, t.data(), at.data(), along.data(), dims, name.data(), &symlist, &ier, 8, 8), 0);
        // Beside an existing symbol the line is not counted as served.
        ASSERT_EQ(flow(s, symlist), 0);
        // The first symbol is the one placed by rtsymmk, so the flow symbol is at index 1.
        ASSERT_EQ(extract::made_symbols().size(), 2u);
        EXPECT_EQ(extract::made_symbols()[1].point, c.point);
    }
    EXPECT_TRUE(read_list<host::be_i32>(lines_).empty());
}

TEST_F(FlowSymbols, NothingIsDrawnForTheLastObjectOrAPipeOutsideTheView) {
    const int s = segment(pipe_, {{0, 0, 0}, {10, 0, 0}});
    last_ = s;
    ASSERT_EQ(flow(s), 0);
    // Cleared again so that the next call is refused because of the pipe's view class and not
    // because the segment is still the last object.
    last_ = 0;
    extract::set_pipe_view_class(n_, pipe_, 1, 2);
    ASSERT_EQ(flow(s), 0);
    ASSERT_EQ(flow(0), 0);
    EXPECT_TRUE(extract::made_symbols().empty());
}

TEST_F(FlowSymbols, AFailureKeepsItsCodeAndTheAxisSystemComesBack) {
    const int s = segment(pipe_, {{0, 0, 0}, {10, 0, 0}});
    for (const char* routine : {"GTBRCR", "GJ2CRD", "RTSYMMK", "GICAXM"}) {
        host::journal::fail(routine, 5);
        host::journal::record(true);
        release(&lines_);
        EXPECT_EQ(flow(s), 5) << routine;
        // The model's own axis system was made current and the one found put back.
        EXPECT_EQ(host::journal::count("GICAXM"), 2) << routine;
        // Starts at -1, so the 0 checked below must have been read from the host. The count of two
        // calls holds even when GICAXM is itself the routine that fails.
        int temporary = 0, axis = -1, workspace = 0, ier = 0;
        ASSERT_EQ(girenv(&temporary, &axis, &workspace, &ier), 0);
        EXPECT_EQ(axis, 0);
        // Drops the injected failure and the count, which would otherwise carry over into the next
        // routine's pass.
        host::journal::reset();
    }
    EXPECT_TRUE(extract::made_symbols().empty());
}

}  // namespace
