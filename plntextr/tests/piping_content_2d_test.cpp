// The piping 2D content: pieces of the marker element go to the marker's record, pieces of
// unknown objects are warned about, bends and symbols are drawn before the objects, and the
// piping annotation carries the pipe annotation value.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/decl/decl.h"
#include "host/extract/view_content.h"
#include "host/model/routines.h"
#include "plntextr/tests/plant_fixture.h"

namespace {

namespace extract = host::extract;
using plntextr::PieceEntry;

// Fixture for rtaup2d. SetUp declares the patterns and writes the area RTPIPCOM with one record
// for the segment and one for the marker. run() passes a list of pieces to the routine and reads
// back the list it returns. The tests then look at the reports, symbol views and annotations that
// the call left, and at the area itself.
class PipingContent2d : public PlantFixture {
  protected:
    void SetUp() override {
        PlantFixture::SetUp();
        view_ = host::model::next_element(*host::model::slot(1), 0, host::model::kind::kView);
        host::objects::define_class("SETUP");
        setup_ = make("SETUP");
        seg_ = make("SEGMNTST");
        extract::reset_view_content();
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\n[VLKJQR]\n"));
        extract::declare_pattern("SETUP", "O6LABMOD", 1);
        extract::declare_pattern("SEGMNTST", "O6HIDMOD", 1);
        extract::declare_pattern("SEGMNTST", "RTPANNOT", std::string("ANN1"));
        extract::declare_pattern("RTPIPING", "RTPTVANG", 0.02);
        const double p[3] = {0, 0, 0};
        int ier = 0;
        ASSERT_EQ(giwpt(&n_, p, &marker_, &ier), 0);
        seg_elem_ = element();
        // This has to come last, because the records take in the setup, the segment, its element
        // and the marker made above.
        write_area();
    }
    void TearDown() override {
        // stk7 is made with gusini and not through list_of, so it is released here by hand. After
        // a failed run the area holds 0 for it.
        plntextr::WorkArea a = area("RTPIPCOM");
        int stk7 = a.stk7;
        release(&stk7);
        extract::reset_view_content();
        host::decl::reset();
        PlantFixture::TearDown();
    }
    // A point to stand for any element. All of them lie at the same place, since the tests tell
    // them apart by number alone.
    int element() {
        const double p[3] = {1, 2, 3};
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&n_, p, &e, &ier), 0);
        return e;
    }
    // A record with a single member, whose two piece lists start empty. The member's elem is what
    // ties a piece to the record.
    plntextr::ObjectRecord record(int obj, const char* type, const char* rep, int elem) {
        plntextr::ObjectRecord r{};
        r.obj = obj;
        r.xflag = 1;
        host::copy_out(type, r.objtype, 8);
        host::copy_out(rep, r.rep, 8);
        plntextr::MemberRecord m{};
        m.elem = elem;
        m.aux1 = list_of(std::vector<plntextr::PieceRecord>{});
        m.aux2 = list_of(std::vector<plntextr::PieceRecord>{});
        host::copy_out("R6PHSGRR", m.grtype, 8);
        m.grobj = obj;
        r.members = list_of(std::vector<plntextr::MemberRecord>{m});
        return r;
    }
    // The area as the piping 3D content leaves it: the segment and the marker's record.
    void write_area() {
        plntextr::WorkArea a{};
        a.setup = setup_;
        a.active = 1;
        // The segment comes first and the marker, with object -1, second. The pieces come back in
        // this order whatever order they were passed in.
        a.objstk = list_of(std::vector<plntextr::ObjectRecord>{record(seg_, "SEGMNTST", "SINGLE3D", seg_elem_),
                                                               record(-1, "*SYMMKR*", "", marker_)});
        a.tmpelt = marker_;
        int stk7 = 0, ier = 0, pcestk = 0, at = 0;
        const int four = 4, len = 40, symbol = int(sizeof(plntextr::SymbolRecord));
        gusini(&four, &stk7, &ier);
        a.stk7 = stk7;
        gusini(&symbol, &pcestk, &ier);
        const plntextr::SymbolRecord none{};
        // Two blank symbols, which the first test finds again as the symbol count of the view.
        for (int k = 0; k < 2; ++k) guspus(&pcestk, &none, &at, &ier);
        a.pcestk = pcestk;
        // The lists of an area written before go with it.
        plntextr::WorkArea old{};
        const int off = 0;
        // giarea returns 0 only if there is an area to read. That is the case when a test calls
        // write_area() again after SetUp, and the old handles would be lost once the area is
        // deleted.
        if (giarea(host::Fixed<8>("RTPIPCOM").data(), &len, &off, &old, &ier, 8) == 0) {
            for (host::be_i32* w : {&old.stk7, &old.pcestk, &old.patstk}) {
                int h = *w;
                release(&h);
            }
        }
        // The result is not checked, as on the first call there may be no area to delete.
        giadel(host::Fixed<8>("RTPIPCOM").data(), &ier, 8);
        ASSERT_EQ(giawri(host::Fixed<8>("RTPIPCOM").data(), &len, &a, &ier, 8), 0);
    }
    static PieceEntry piece(int elem, int obj, const char* type, int p, int vis) {
        PieceEntry e{};
        e.element = entry(elem, 0, "", obj, type);
        e.piece = p;
        e.vis = vis;
        return e;
    }
    std::vector<PieceEntry> run(const std::vector<PieceEntry>& pieces, int* ier) {
        const int inlist = list_of(pieces), grvlist = 0;
        // Both outputs start at -1, so a call that leaves them untouched is noticed.
        int outlist = -1;
        *ier = -1;
        // The failure tests may roll the model back; the checkpoint keeps the objects and pieces
        // made so far.
        host::objects::checkpoint();
        const int result = rtaup2d(&n_, &view_, &inlist, &grvlist, &outlist, ier);
        EXPECT_EQ(result != 0, *ier != 0);
        // The returned list passes to the fixture, and is read before anything releases it.
        own(outlist);
        return read_list<PieceEntry>(outlist);
    }
    int view_ = 0, setup_ = 0, seg_ = 0, seg_elem_ = 0, marker_ = 0;
};

TEST_F(PipingContent2d, PiecesGoToTheirRecordsTheMarkersToItsOwn) {
    const int p1 = element(), p2 = element(), p3 = element(), p4 = element();
    int ier = 0;
    // p1 names the segment as its object but lies on the marker element, and the element decides:
    // it ends up under -1. Objects 999 and 998 have no record in the area, so p3 and p4 are
    // missing from the result and give the two warnings.
    const auto out = run({piece(marker_, seg_, "SEGMNTST", p1, 1), piece(seg_elem_, seg_, "SEGMNTST", p2, 1),
                          piece(seg_elem_, 999, "VALVE", p3, 1), piece(seg_elem_, 998, "VALVE", p4, 1)},
                         &ier);
    ASSERT_EQ(ier, 0);
    // Entries with a vis of -1 are left out, so only the pieces themselves are compared.
    std::vector<std::pair<int, int>> got;
    for (const auto& e : out)
        if (e.vis != -1) got.push_back({e.element.obj, e.piece});
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{seg_, p2}, {-1, p1}}));
    // One warning per piece of an unknown object.
    int warnings = 0;
    for (const auto& r : extract::reports()) {
        if (r.code != 38355) continue;
        ++warnings;
        EXPECT_EQ(r.routine, "rtaup2d");
        EXPECT_EQ(r.texts, std::vector<std::string>{"Piping"});
    }
    EXPECT_EQ(warnings, 2);
    // The symbols were drawn for the view, and the annotation carries the pipe annotation value.
    ASSERT_EQ(extract::symbol_views().size(), 1u);
    EXPECT_EQ(extract::symbol_views()[0].view, view_);
    EXPECT_EQ(extract::symbol_views()[0].symbols, 2);
    ASSERT_EQ(extract::annotations().size(), 2u);
    EXPECT_EQ(extract::annotations()[0].object, seg_);
    EXPECT_EQ(extract::annotations()[0].value, "ANN1");
    EXPECT_EQ(extract::annotations()[1].object, -1);
    EXPECT_NE(area("RTPIPCOM").stk7, 0);  // kept on success
}

TEST_F(PipingContent2d, AnUndeclaredHiddenModeErasesTheHiddenPieces) {
    // The marker's hidden pieces always go; a segment's too when its type declares no mode.
    extract::reset();
    // The reset dropped every pattern from SetUp. SEGMNTST gets neither O6HIDMOD nor RTPANNOT
    // back, which is why its hidden piece is erased and its annotation, if there is one, has no
    // value.
    extract::declare_pattern("SETUP", "O6LABMOD", 1);
    extract::declare_pattern("RTPIPING", "RTPTVANG", 0.02);
    const int hidden = element(), marker_hidden = element();
    int ier = 0;
    const auto out = run({piece(seg_elem_, seg_, "SEGMNTST", hidden, 0), piece(marker_, -1, "", marker_hidden, 0)},
                         &ier);
    ASSERT_EQ(ier, 0);
    int type = 0, form = 0;
    // girtps returns non-zero for an element that is no longer in the model.
    EXPECT_NE(girtps(&n_, &hidden, &type, &form, &ier), 0);
    EXPECT_NE(girtps(&n_, &marker_hidden, &type, &form, &ier), 0);
    EXPECT_TRUE(extract::annotations().empty() || extract::annotations()[0].value.empty());
}

TEST_F(PipingContent2d, AFailureReleasesStk7) {
    struct Case {
        const char* routine;
    };
    for (const Case& c : {Case{"RTSYM2D"}, Case{"RTANNPI"}, Case{"GIRVIE"}}) {
        // The area is written anew for each routine, because the failed run before it has set stk7
        // to 0 and the check below would then prove nothing.
        write_area();
        host::journal::fail(c.routine, 5);
        int ier = 0;
        run({piece(seg_elem_, seg_, "SEGMNTST", element(), 1)}, &ier);
        EXPECT_EQ(ier, 5) << c.routine;
        // The handle in the area must be 0 as well as the list released, or TearDown would release
        // the same list a second time.
        EXPECT_EQ(area("RTPIPCOM").stk7, 0) << c.routine;
        EXPECT_EQ(extract::reports().back().service, "O6ERROR") << c.routine;
    }
}

}  // namespace
