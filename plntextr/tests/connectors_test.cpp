// Connector marks of piping objects: the joint disk of a segment start, and the end symbols of
// a part from its standard, with the member's attributes and drawn list.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/decl/decl.h"
#include "host/extract/connector_symbols.h"
#include "host/extract/standard_tables.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;

class PipingConnectors : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        for (const char* c : {"NODE", "STANDARD", "SETUP"}) host::objects::define_class(c);
        extract::reset_made_symbols();
        extract::reset_standard_tables();
        extract::set_project_setup(n_, make("SETUP"));
        for (const char* t : {"PRJENDS", "PRJRATNG", "PRJSIZE"}) extract::set_translation_columns(t, "P", "S");
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\n[VLKJQR]\n"));  // no bend tangent setting
    }
    void TearDown() override {
        for (const auto& r : read_list<plntextr::StandardRecord>(stdtab_))
            for (int h : {int(r.ends), int(r.symbols)}) release(&h);
        release(&stdtab_);
        extract::reset_made_symbols();
        extract::reset_standard_tables();
        host::decl::reset();
        PlantFixture::TearDown();
    }
    // A member list with one drawn member whose element is a point of colour 5.
    int members() {
        const double p[3] = {0, 0, 0};
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&n_, p, &e, &ier), 0);
        const int colour = 5;
        EXPECT_EQ(giccol(&n_, &e, &colour, &ier), 0);
        plntextr::MemberRecord m{};
        m.elem = e;
        m.drawn = drawn_ = list_of(std::vector<host::be_i32>{});
        return list_of(std::vector<plntextr::MemberRecord>{m});
    }
    int connect(int object, const char* type, std::vector<double> viewdir = {0, 1, 0}, double tol = 0.01) {
        const host::Fixed<8> t(type);
        const int m = members(), groups = list_of(groups_), symlist = 0;
        int ier = -1;
        host::objects::checkpoint();  // the fixture's objects survive a roll-back
        rtcnctr(&n_, &object, t.data(), viewdir.data(), &tol, &m, &groups, &symlist, &stdtab_, &ier, t.size());
        return ier;
    }
    std::vector<int> drawn() {
        std::vector<int> out;
        for (host::be_i32 e : read_list<host::be_i32>(drawn_)) out.push_back(e);
        return out;
    }
    // A flange of standard STD with two ends, its catalogue and connection points numbered 1..n.
    int flange_part(std::vector<int> numbers) {
        const int part = make("FLANGE"), catalogue = make("CATALOG");
        EXPECT_EQ(host::objects::link({n_, part}, "FLANGE", "FLANGE", {n_, catalogue}), 0);
        const auto texts = [&](const char* att, const char* col, std::vector<std::string> v) {
            extract::set_column_texts(n_, catalogue, att, col, std::move(v));
        };
        texts("STANDATA", "STANDARD", {"STANDARD ONE"});
        texts("ELCATLOG", "SYMNAME", {"FL"});
        texts("ENDSPEC", "ENDS", {"BW", "SO"});
        texts("ENDSPEC", "RATG", {"", ""});
        texts("PIPESIZE", "SIZE", {"2", "2"});
        extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", {6, 6});
        for (int k : numbers) {
            extract::ConnectionPoint p;
            p.position = {double(k), 0, 0};
            p.direction = {1, 0, 0};
            p.number = k;
            extract::add_connection_point(n_, part, "PTCNCTR", p);
        }
        plntextr::ObjectRecord r{};
        r.obj = part;
        r.xflag = 1;
        host::copy_out("FLANGE", r.objtype, 8);
        groups_.push_back(r);
        // The standard: BW ends have dimensions, SO ends none; FL gets a disk on BW, LINE on SO.
        const int s = make("STANDARD");
        extract::set_standard(n_, "STANDARD ONE", s);
        const auto std_texts = [&](const char* att, const char* col, std::vector<std::string> v) {
            extract::set_column_texts(n_, s, att, col, std::move(v));
        };
        std_texts("ENDDIM", "ENDS", {"BW"});
        std_texts("ENDDIM", "RATG", {""});
        std_texts("ENDDIM", "SIZE", {"2"});
        extract::set_column_values(n_, s, "ENDDIM", "END_DIAM", {8});
        extract::set_column_values(n_, s, "ENDDIM", "END_THK", {1});
        extract::set_column_values(n_, s, "ENDDIM", "END_OFF", {0});
        std_texts("PRJSLDWG", "SYMNAME", {"FL", "FL"});
        std_texts("PRJSLDWG", "ENDS", {"BW", "SO"});
        std_texts("PRJSLDWG", "VWTRUE", {"NONE", "LINE"});
        std_texts("PRJSLDWG", "VWROLLED", {"DISK", "LINE"});
        for (const char* t : {"PRJENDS", "PRJRATNG", "PRJSIZE"})
            for (const char* c : {"P", "S"}) std_texts(t, c, {});
        return part;
    }
    std::vector<plntextr::ObjectRecord> groups_;
    int stdtab_ = 0, drawn_ = 0;
};

TEST_F(PipingConnectors, ASegmentStartGetsAJointDiskMidwayUnlessSquareToTheView) {
    const int seg = make("SEGMNTST"), catalogue = make("CATALOG");
    extract::set_segment_pipe(n_, seg, p_.pipe);
    ASSERT_EQ(host::objects::link({n_, p_.pipe}, "PIPE", "PIPE", {n_, catalogue}), 0);
    extract::set_column_values(n_, catalogue, "PIPESIZE", "PIPEOD", {4});
    const int n1 = make("NODE"), n2 = make("NODE");
    for (int node : {n1, n2}) ASSERT_EQ(host::objects::link({n_, seg}, "NODE", "NODE", {n_, node}), 0);
    extract::set_node_position(n_, n1, {0, 0, 10});
    extract::set_node_position(n_, n2, {0, 0, 0});
    ASSERT_EQ(connect(seg, "SEGMNTST", {0, 0, 1}), 0);
    const auto d = drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(host::model::generated_kind(n_, d[0]), "C_DISK");
    int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, text = 0, ier = 0;
    ASSERT_EQ(girvis(&n_, &d[0], &show, &pick, &colour, &reserved, &width, &text, &ier), 0);
    EXPECT_EQ(colour, 5);
    int points = 0, count = 0, size = 0;
    ASSERT_EQ(gj0drg(&n_, &d[0], &points, &ier), 0);
    own(points);
    gusinf(&points, &size, &count, &ier);
    ASSERT_EQ(count, 3);
    std::vector<std::array<double, 3>> p;
    for (int k = 1; k <= 3; ++k) {
        host::be_i32 pt;
        gusrea(&points, &k, &pt, &ier);
        int elem = pt, words = 3;
        host::be_f64 xyz[3];
        girmat(&n_, &elem, &words, xyz, &ier);
        p.push_back({xyz[0], xyz[1], xyz[2]});
        gieras(&n_, &elem, &ier);
    }
    EXPECT_EQ(p[0], (std::array<double, 3>{0, 0, 5}));                         // the centre
    EXPECT_NEAR(std::hypot(p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]), 2, 1e-12);  // radius
    // Looking across the pipe: no disk.
    EXPECT_EQ(connect(seg, "SEGMNTST", {1, 0, 0}), 0);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(PipingConnectors, APartGetsTheSymbolsItsStandardGivesPerEnd) {
    const int part = flange_part({1, 2, 3});
    // Viewed along y, the ends (along x) are square to the view: class 2 picks VWTRUE.
    ASSERT_EQ(connect(part, "FLANGE"), 0);
    ASSERT_EQ(extract::made_symbols().size(), 1u);  // end 1 NONE, end 2 LINE, point 3 beyond the ends
    EXPECT_EQ(extract::made_symbols()[0].name, "LINE");
    EXPECT_EQ(extract::made_symbols()[0].dimensions[0], 6);  // no end data: the pipe's diameter
    EXPECT_TRUE(drawn().empty());
    const int table = stdtab_;
    // Viewed along the ends: VWROLLED; the BW end's disk takes the standard's diameter 8.
    ASSERT_EQ(connect(part, "FLANGE", {1, 0, 0}), 0);
    EXPECT_EQ(stdtab_, table);  // built once per extraction call
    const auto d = drawn();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(host::model::generated_kind(n_, d[0]), "C_DISK");
    EXPECT_EQ(extract::made_symbols().size(), 2u);
}

TEST_F(PipingConnectors, MissingCatalogueDataIsReported) {
    const int part = flange_part({1});
    const int catalogue = host::objects::related({n_, part}, "FLANGE").front().object;
    extract::set_column_texts(n_, catalogue, "ELCATLOG", "SYMNAME", {});
    extract::set_error_stands(true);
    EXPECT_EQ(connect(part, "FLANGE"), 36203);
    extract::set_error_stands(false);
    EXPECT_EQ(connect(part, "FLANGE"), 0);
    ASSERT_EQ(extract::reports().size(), 2u);
    EXPECT_EQ(extract::reports()[0].routine, "rtcnctr");
    EXPECT_EQ(extract::reports()[0].texts, std::vector<std::string>{"Piping"});
    EXPECT_EQ(connect(p_.support, "SUPPORT"), 0);  // neither a segment start nor a part
}

}  // namespace
