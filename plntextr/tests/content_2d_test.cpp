// The 2D content of a view: pieces handed back to their objects and elements, hidden pieces kept
// or erased, graphic replacements, the annotation, and the list returned.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/extract/view_content.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"
#include "plntextr/tests/current_axis.h"

namespace {

namespace extract = host::extract;
using plntextr::PieceEntry;

// Each test stores a work area with area_with, under the name its callback reads, then passes
// pieces through run. Besides the returned list, the results are the global annotations(),
// graphic_replacements() and reports(), which are reset around each test.
class ViewContent2d : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        host::objects::define_class("SETUP");
        setup_ = make("SETUP");
        extract::reset_view_content();
        extract::declare_pattern("SETUP", "O6LABMOD", 1);
        extract::declare_pattern("CABLETRY", "O6HIDMOD", 1);
        extract::declare_pattern("NOZZLE", "O6HIDMOD", 1);
        extract::declare_pattern("EQUIP", "O6HIDMOD", 1);
        // Declared, so that no tolerated read rolls back the objects the test made.
        for (const char* type : {"CABLETRY", "NOZZLE"}) extract::declare_pattern(type, "O6CTLMOD", 0);
    }
    void TearDown() override {
        extract::reset_view_content();
        PlantFixture::TearDown();
    }
    // The work area as the 3D content leaves it: one object record per (object, type, elements).
    struct Obj {
        int obj;
        const char* type;
        std::vector<int> elems;
    };
    // Builds the area from the inside out, because each level stores the handle of the list below
    // it: piece lists into members, members into an object record, records into the area.
    void area_with(const char* name, const std::vector<Obj>& objects, int active = 1, int stk7 = 0) {
        std::vector<plntextr::ObjectRecord> records;
        for (const Obj& o : objects) {
            plntextr::ObjectRecord r{};
            r.obj = o.obj;
            host::copy_out(o.type, r.objtype, 8);
            host::copy_out("DOUBLE3D", r.rep, 8);
            std::vector<plntextr::MemberRecord> members;
            for (int e : o.elems) {
                plntextr::MemberRecord m{};
                m.elem = e;
                m.aux1 = list_of(std::vector<plntextr::PieceRecord>{});
                m.aux2 = list_of(std::vector<plntextr::PieceRecord>{});
                host::copy_out("R6PHSGRR", m.grtype, 8);
                // An arbitrary mark, as is the group type above: the pieces handed back must carry
                // both, which shows they were taken from the member and not from the input piece.
                m.grobj = 77;
                members.push_back(m);
            }
            r.members = list_of(members);
            records.push_back(r);
        }
        plntextr::WorkArea a{};
        a.setup = setup_;
        a.active = active;
        a.objstk = list_of(records);
        a.stk7 = stk7;
        const int len = 40, off = 0;
        int ier = 0;
        plntextr::WorkArea old{};
        // A test may write the same area twice. The old one's lists are released before the area
        // is deleted, since their handles are known only from its contents. On the first write
        // there is nothing to read, and the result of the delete is not checked.
        if (giarea(host::Fixed<8>(name).data(), &len, &off, &old, &ier, 8) == 0) {
            for (host::be_i32* w : {&old.objstk, &old.patstk}) {
                int h = *w;
                release(&h);
            }
        }
        giadel(host::Fixed<8>(name).data(), &ier, 8);
        ASSERT_EQ(giawri(host::Fixed<8>(name).data(), &len, &a, &ier, 8), 0);
        // Without this the fixture would release the object list too, although the callback or the
        // next area_with may already have done so.
        lists_.erase(std::find(lists_.begin(), lists_.end(), int(a.objstk)));  // the area's own now
    }
    // The type is CABLETRY whatever the object, even for the nozzle in the equipment test, so a
    // piece finds its owner by object and element numbers. pval2 is a fixed 3 that must come back
    // unchanged.
    static PieceEntry piece(int elem, int obj, int p, int vis, int pval1 = 0) {
        PieceEntry e{};
        e.element = entry(elem, 0, "", obj, "CABLETRY");
        e.piece = p;
        e.vis = vis;
        e.pval1 = pval1;
        e.pval2 = 3;
        return e;
    }
    // A plain point stands in for members and pieces alike; only its number and whether it still
    // exists matter here.
    int element() {
        const double p[3] = {1, 2, 3};
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&n_, p, &e, &ier), 0);
        return e;
    }
    bool alive(int elem) {
        int type = 0, form = 0, ier = 0;
        return girtps(&n_, &elem, &type, &form, &ier) == 0;
    }
    using Callback = int (*)(const int*, const int*, const int*, const int*, int*, int*);
    // Both outputs start at -1, so a callback that leaves them unset is noticed. The handle is
    // also kept in last_outlist_, because an empty result alone can't tell a missing list (0) from
    // one that was made but holds nothing.
    std::vector<PieceEntry> run(Callback cb, int inlist, int grvlist, int* ier) {
        int outlist = -1, view = 0;
        *ier = -1;
        cb(&n_, &view, &inlist, &grvlist, &outlist, ier);
        own(outlist);
        last_outlist_ = outlist;
        return read_list<PieceEntry>(outlist);
    }
    int setup_ = 0, last_outlist_ = 0;
};

TEST_F(ViewContent2d, NothingToDoLeavesNoList) {
    int ier = 0;
    EXPECT_TRUE(run(rtaur2d, 0, 0, &ier).empty());
    EXPECT_EQ(last_outlist_, 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(run(rtaur2d, list_of(std::vector<PieceEntry>{}), 0, &ier).empty());
    EXPECT_EQ(ier, 0);
    const int tray = p_.tray, e1 = element();
    // The area is inactive, so even a visible piece with a matching object and member yields no
    // list and no annotation.
    area_with("RTARWCOM", {{tray, "CABLETRY", {e1}}}, 0);
    EXPECT_TRUE(run(rtaur2d, list_of(std::vector<PieceEntry>{piece(e1, tray, element(), 1)}), 0, &ier).empty());
    EXPECT_EQ(last_outlist_, 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(extract::annotations().empty());
}

TEST_F(ViewContent2d, PiecesComeBackByObjectAfterTheAnnotation) {
    for (int hidden_mode : {1, 0}) {
        SCOPED_TRACE(hidden_mode);
        // Clears the annotations and replacements of the first round, so the counts below hold for
        // each mode by itself.
        extract::reset_view_content();
        extract::declare_pattern("CABLETRY", "O6HIDMOD", hidden_mode);
        const int a = make("CABLETRY"), b = make("CABLETRY");
        const int ea = element(), eb = element();
        area_with("RTARWCOM", {{a, "CABLETRY", {ea}}, {b, "CABLETRY", {eb}}});
        const int v1 = element(), v2 = element(), ha = element(), hb = element(), stray = element();
        // Given with b first, but handed back in the order of the area's objects: a, then b. A
        // negative pval1 becomes 0, and on a visible piece it also turns vis to -1: v2 goes in as
        // (1, -3) and comes out as (-1, 0), while the hidden ha keeps vis 0.
        const int in = list_of(std::vector<PieceEntry>{
            piece(eb, b, hb, 0), piece(ea, a, v1, 1, 5), piece(ea, a, v2, 1, -3), piece(ea, a, ha, 0, -2),
            piece(ea, 999, stray, 1), piece(eb, a, stray, 1)});  // no such object; no such member
        // Pairs of object and replacement value. They too are listed b first, yet the replacement
        // for a, with value 9, is made first.
        const int grv = list_of(std::vector<std::array<host::be_i32, 2>>{{b, 7}, {a, 9}});
        int ier = 0;
        const auto out = run(rtaur2d, in, grv, &ier);
        ASSERT_EQ(ier, 0);
        // Only a has a visible piece, so only a is annotated (one label).
        ASSERT_EQ(extract::annotations().size(), 1u);
        EXPECT_EQ(extract::annotations()[0].object, a);
        EXPECT_EQ(extract::annotations()[0].first, ea);
        EXPECT_EQ(extract::annotations()[0].type, "CABLETRY");
        struct Want {
            int piece, vis, pval1, obj;
        };
        // The first entry only holds the place of the annotation, whose element number can't be
        // known beforehand; it is checked apart from the loop, which starts at 1.
        std::vector<Want> want{{0, -1, 0, 0}, {v1, 1, 5, a}, {v2, -1, 0, a}};
        // In mode 0 the hidden pieces are erased instead, and b, which had no other piece, drops
        // out of the result altogether.
        if (hidden_mode == 1) {
            want.push_back({ha, 0, 0, a});
            want.push_back({hb, 0, 0, b});
        }
        ASSERT_EQ(out.size(), want.size());
        EXPECT_NE(int(out[0].piece), 0);
        for (std::size_t i = 1; i < want.size(); ++i) {
            EXPECT_EQ(int(out[i].piece), want[i].piece) << i;
            EXPECT_EQ(int(out[i].vis), want[i].vis) << i;
            EXPECT_EQ(int(out[i].pval1), want[i].pval1) << i;
            EXPECT_EQ(int(out[i].pval2), 3) << i;
            EXPECT_EQ(int(out[i].element.obj), want[i].obj) << i;
            EXPECT_EQ(int(out[i].element.grobj), 77) << i;
            EXPECT_EQ(std::string(out[i].element.grtype, 8), "R6PHSGRR");
        }
        EXPECT_EQ(int(out[0].vis), -1);
        EXPECT_EQ(alive(ha), hidden_mode == 1);
        EXPECT_EQ(alive(hb), hidden_mode == 1);
        // A piece without a matching object or member is left out of the list, but its element is
        // not erased.
        EXPECT_TRUE(alive(stray));
        // b's replacement only while it keeps a piece.
        const auto& g = extract::graphic_replacements();
        ASSERT_EQ(g.size(), hidden_mode == 1 ? 2u : 1u);
        EXPECT_EQ(g[0].value, 9);
        // v2 counts as visible here although it was returned with vis -1.
        EXPECT_EQ(g[0].visible, (std::vector<int>{v1, v2}));
        EXPECT_EQ(g[0].hidden, hidden_mode == 1 ? std::vector<int>{ha} : std::vector<int>{});
        if (hidden_mode == 1) {
            EXPECT_EQ(g[1].hidden, std::vector<int>{hb});
        }
    }
}

// The axis system current before the callback is current again after it.
TEST_F(ViewContent2d, TheAxisSystemCurrentBeforeIsCurrentAfter) {
    extract::declare_pattern("CABLETRY", "O6HIDMOD", 1);
    const int a = make("CABLETRY");
    const int ea = element();
    area_with("RTARWCOM", {{a, "CABLETRY", {ea}}});
    const int in = list_of(std::vector<PieceEntry>{piece(ea, a, element(), 1, 5)});
    make_axis_current(n_, 7);
    int ier = 0;
    // Two entries, the annotation and the piece, prove that the callback did its full work, so the
    // axis check is not met by an early return.
    EXPECT_EQ(run(rtaur2d, in, 0, &ier).size(), 2u);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(current_axis(), 7);
}

TEST_F(ViewContent2d, TheLabelModeAndDrawingTypeDecideTheAnnotation) {
    struct Case {
        int label_mode, drawing_type;
        bool annotated, returned;
    };
    // Label mode 0 with drawing type 1 gives no annotation. Mode 1 makes one and returns it as an
    // extra piece. Drawing type 2 annotates even in mode 0, but the annotation stays out of the
    // list.
    for (const Case& c : {Case{0, 1, false, false}, Case{1, 1, true, true}, Case{0, 2, true, false}}) {
        extract::reset_view_content();
        extract::declare_pattern("SETUP", "O6LABMOD", c.label_mode);
        extract::set_framework_attribute("O6DRWTYP", c.drawing_type);
        const int tray = make("CABLETRY"), e = element(), v = element();
        area_with("RTHVCCOM", {{tray, "CABLETRY", {e}}});
        int ier = 0;
        const auto out = run(rtauh2d, list_of(std::vector<PieceEntry>{piece(e, tray, v, 1)}), 0, &ier);
        ASSERT_EQ(ier, 0);
        EXPECT_EQ(extract::annotations().size(), c.annotated ? 1u : 0u) << c.label_mode << c.drawing_type;
        ASSERT_EQ(out.size(), c.returned ? 2u : 1u);
        // The annotation comes first when it is returned, so the last entry is the piece in either
        // case.
        EXPECT_EQ(int(out.back().piece), v);
    }
}

// The only piece is hidden, yet the nozzle is annotated; in the rtaur2d test above, an object with
// just a hidden piece is not.
TEST_F(ViewContent2d, EquipmentAnnotatesKeptHiddenPiecesAndReleasesItsStack) {
    const int e = element(), h = element();
    int stk7 = 0, four = 4, ier = 0;
    ASSERT_EQ(gusini(&four, &stk7, &ier), 0);
    area_with("RTEQTCOM", {{p_.nozzle, "NOZZLE", {e}}}, 1, stk7);
    const auto out = run(rtaue2d, list_of(std::vector<PieceEntry>{piece(e, p_.nozzle, h, 0)}), 0, &ier);
    ASSERT_EQ(ier, 0);
    ASSERT_EQ(extract::annotations().size(), 1u);
    EXPECT_EQ(extract::annotations()[0].object, p_.nozzle);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(int(out[1].vis), 0);
    // The handle in the area must be zeroed as well as the stack released, or a later reader would
    // follow a dead handle.
    EXPECT_EQ(int(area("RTEQTCOM").stk7), 0);
    int size = 0, count = 0;
    EXPECT_NE(gusinf(&stk7, &size, &count, &ier), 0);  // released
}

// The list exists by the time the replacement fails, but nothing has been put in it, not even the
// annotation. The caller therefore gets a real handle to an empty list together with the error
// code, and still has to release it.
TEST_F(ViewContent2d, AFailedReplacementStopsTheCallbackKeepingWhatWasMade) {
    const int e = element(), v = element();
    area_with("RTACDCOM", {{p_.tray, "CABLETRY", {e}}});
    host::journal::fail("G6AGRVH", 5000);
    const int grv = list_of(std::vector<std::array<host::be_i32, 2>>{{p_.tray, 4}});
    int ier = 0;
    const auto out = run(rtauc2d, list_of(std::vector<PieceEntry>{piece(e, p_.tray, v, 1)}), grv, &ier);
    EXPECT_EQ(ier, 5000);
    EXPECT_NE(last_outlist_, 0);
    EXPECT_TRUE(out.empty());
    ASSERT_FALSE(extract::reports().empty());
    EXPECT_EQ(extract::reports().back().routine, "rtauc2d");
}

}  // namespace
