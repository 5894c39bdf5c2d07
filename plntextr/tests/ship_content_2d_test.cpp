// The ship 2D content of a view of the ship fixture: pieces back to their parts with the hidden
// pieces kept or erased by class, compound webs annotated through their main web, the annotation
// pairs, the reference-line setting, and a failure at each host call; the reset leaves no element
// or list behind.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/decl/decl.h"
#include "host/extract/ship_annotations.h"
#include "host/extract/view_content.h"
#include "host/lists/storage.h"
#include "host/model/routines.h"
#include "host/ship/part_positioning.h"
#include "plntextr/tests/current_axis.h"
#include "plntextr/plntextr.h"
#include "deck_references.h"
#include "ship_fixture.h"

namespace {

using plntextr::PieceEntry;
using Pairs = std::vector<std::pair<int, int>>;

// Drives one callback, rtaub2d, through a work area built by hand. A test makes lines, hangs them
// on parts with area_with, describes the pieces with piece, runs call and ends with reset_area.
// The lists hung on the area are freed by that reset, not by the fixture, so a test that skips it
// leaves them alive. The host's settings are shared state, so SetUp and TearDown both put them
// back.
class ShipContent2d : public ShipFixture {
  protected:
    // The base fixture comes first because make and the declarations need its model. J7CWETY0 is
    // defined before J7CWETY1, whose definition names it. Reference lines start switched off, so a
    // test that wants them turns them on itself.
    void SetUp() override {
        ShipFixture::SetUp();
        host::objects::define_class("SETUP");
        host::objects::define_class("J7CWETY0");
        host::objects::define_class("J7CWETY1", "J7CWETY0");
        setup_ = make("SETUP");
        host::extract::reset_view_content();
        host::extract::reset_ship_annotations();
        declare(1);
        setting(false);
    }
    // Generation is switched off here because SetUp does not touch it: a test that turned it on
    // would otherwise change the banners and annotation pairs of the next one. The base fixture
    // goes last, the reverse of SetUp.
    void TearDown() override {
        host::extract::reset_view_content();
        host::extract::reset_ship_annotations();
        host::ship::set_generation(false);
        host::decl::reset();
        ShipFixture::TearDown();
    }
    static void setting(bool lines) { reference_line_setting(lines); }
    // The same hidden mode goes to the three part classes the tests use: 1 keeps a part's hidden
    // pieces, 0 has them erased. A test that changes the mode or has cleared the view content
    // calls this again before the callback.
    static void declare(int hidden_mode) {
        host::extract::declare_pattern("SETUP", "O6LABMOD", 1);
        host::extract::declare_pattern("RTSHIPDS", "RTPTVANG", 0.01);
        for (const char* c : {"F2BPLATE", "F2WEB", "J7CWETY1"}) {
            host::extract::declare_pattern(c, "O6HIDMOD", hidden_mode);
            host::extract::declare_pattern(c, "O6CTLMOD", 0);
        }
    }
    // Makes a unit segment at abscissa x in model 1 and returns its element number. The tests vary
    // x just to keep the lines apart; they identify a line by the returned number.
    static int line(double x) {
        const double a[3] = {x, 0, 0}, b[3] = {x, 1, 0};
        const int n = 1, one = 1;
        int e = 0, ier = 0;
        EXPECT_EQ(gcwln(&n, a, &one, b, &one, &e, &ier), 0);
        return e;
    }
    // An erased element has no record left under its number, so a null record is the sign that the
    // callback erased it.
    static bool alive(int e) { return host::model::record(*host::model::slot(1), e) != nullptr; }
    // The area as the earlier callbacks leave it: each part with its graphic elements.
    struct Part {
        int obj;
        std::vector<int> elems;
    };
    // The lists are built from the inside out, since an outer record stores the numbers of the
    // lists below it: first two empty piece lists per element, then the part's member list, then
    // the object list. Passing false keeps them out of the fixture's own releases, because rtaubrz
    // frees them with the area; a second release by the fixture would hit lists already gone.
    void area_with(const std::vector<Part>& parts) {
        std::vector<plntextr::ObjectRecord> records;
        for (const Part& p : parts) {
            plntextr::ObjectRecord r = object_entry(p.obj);
            std::vector<plntextr::MemberRecord> members;
            for (int e : p.elems) {
                plntextr::MemberRecord m{};
                m.elem = e;
                m.aux1 = list_of(std::vector<plntextr::PieceRecord>{}, false);
                m.aux2 = list_of(std::vector<plntextr::PieceRecord>{}, false);
                host::copy_out("R6PHSGRR", m.grtype, 8);
                // The group 77 and its class are marks: a returned piece must carry them, which
                // shows that the callback took them from the area's member, as the input entry
                // does not set them.
                m.grobj = 77;
                members.push_back(m);
            }
            r.members = list_of(members, false);
            records.push_back(r);
        }
        plntextr::WorkArea a{};
        a.setup = setup_;
        a.active = 1;
        a.objstk = list_of(records, false);
        write_area(a);
    }
    // An input entry ties a piece p to the element it was cut from and to that element's part. vis
    // is 1 for a visible piece and 0 for a hidden one. pval2 is 3 throughout, so a test can see
    // that it comes back unchanged.
    static PieceEntry piece(int elem, int obj, int p, int vis, int pval1 = 0) {
        PieceEntry e{};
        e.element = element_entry(elem, obj, "");
        e.piece = p;
        e.vis = vis;
        e.pval1 = pval1;
        e.pval2 = 3;
        return e;
    }
    struct Call {
        // Starting ier at -1 makes a callback that never writes it differ from one that reports
        // success with 0.
        int failed = 0, ier = -1;
        std::vector<PieceEntry> out;
        std::string stdout_text;
        std::vector<std::string> calls;
    };
    // With record, the host calls of the callback are kept; with inject, that call fails.
    Call call(const std::vector<PieceEntry>& entries, int grv = 0, bool record = false, const std::string& inject = "",
              int nth = 1) {
        // The input list is made before recording starts or a failure is armed. Its own host calls
        // therefore neither appear in the recorded sequence nor use up the count, and nth refers
        // to the callback's calls alone.
        int list = list_of(entries, false);
        if (record) host::journal::record(true);
        if (!inject.empty()) host::journal::fail(inject, 77, nth);
        Call c;
        int out = -1;
        testing::internal::CaptureStdout();
        c.failed = rtaub2d(&n_, &view_, &list, &grv, &out, &c.ier);
        c.stdout_text = testing::internal::GetCapturedStdout();
        // The calls are copied before the journal is reset, and the reset comes before the output
        // is read and the lists released, so an armed failure that was not reached cannot strike
        // the helper's own clean-up.
        for (const auto& k : host::journal::calls()) c.calls.push_back(k.routine);
        host::journal::reset();
        c.out = read_list<PieceEntry>(out);
        // out begins at -1 and is 0 when nothing is handed back, so only a positive number is a
        // list to release.
        if (out > 0) release(&out);
        release(&list);
        return c;
    }
    void reset_area() {
        int ier = 0;
        EXPECT_EQ(rtaubrz(&n_, &n_, &ier), 0);
    }
    int setup_ = 0;
};

TEST_F(ShipContent2d, NoEntriesLeaveTheAreaAlone) {
    // A list number of 0 and a real list without records must behave alike: both write 0 to out
    // and ier, which started at -1, and return before GIAREA is called. No work area is set up
    // here for that reason.
    for (bool none : {true, false}) {
        SCOPED_TRACE(none ? "no list" : "an empty list");
        const int list = none ? 0 : list_of(std::vector<PieceEntry>{});
        int out = -1, ier = -1, grv = 0;
        host::journal::record(true);
        EXPECT_EQ(rtaub2d(&n_, &view_, &list, &grv, &out, &ier), 0);
        EXPECT_EQ(host::journal::count("GIAREA"), 0);
        host::journal::reset();
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(out, 0);
    }
}

TEST_F(ShipContent2d, PiecesComeBackByPartWithHiddenPiecesKeptOrErasedByClass) {
    for (int hidden_mode : {1, 0}) {
        SCOPED_TRACE(hidden_mode);
        host::extract::reset_view_content();
        declare(hidden_mode);
        const int ep = line(0), ew = line(1);
        // The area lists P before W while the input below starts with W's piece, so the expected
        // order of P then W shows that the result follows the area and not the input.
        area_with({{s_.p, {ep}}, {s_.w, {ew}}});
        const int v1 = line(2), v2 = line(3), hp = line(4), hw = line(5), stray = line(6);
        const int grv = list_of(std::vector<std::array<host::be_i32, 2>>{{s_.w, 7}});
        // The last two entries belong nowhere: object 999 is not in the area, and ew is W's
        // element but is given with P. Both must be dropped, so an entry has to match on object
        // and element together.
        const Call c = call({piece(ew, s_.w, hw, 0), piece(ep, s_.p, v1, 1, 5), piece(ep, s_.p, v2, 1, -3),
                             piece(ep, s_.p, hp, 0, -2), piece(ep, 999, stray, 1), piece(ew, s_.p, stray, 1)},
                            grv);
        EXPECT_EQ(c.failed, 0);
        EXPECT_EQ(c.ier, 0);
        struct Want {
            int obj, piece, vis, pval1;
        };
        // A positive pval1 is kept with vis 1: 5 stays 5. A visible piece with a negative one,
        // here -3, comes back with vis -1 and pval1 0. A hidden piece keeps vis 0 and its -2
        // becomes 0. In mode 0 the hidden pieces drop out, leaving two entries instead of four.
        std::vector<Want> want = {{s_.p, v1, 1, 5}, {s_.p, v2, -1, 0}};
        if (hidden_mode == 1) want.push_back({s_.p, hp, 0, 0});
        if (hidden_mode == 1) want.push_back({s_.w, hw, 0, 0});
        std::vector<PieceEntry> parts;
        // Annotations name no object, so a non-zero obj picks out the pieces of parts. The size is
        // then asserted, because the loop below indexes both vectors together.
        for (const PieceEntry& e : c.out)
            if (e.element.obj != 0) parts.push_back(e);
        ASSERT_EQ(parts.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(int(parts[i].element.obj), want[i].obj);
            EXPECT_EQ(int(parts[i].piece), want[i].piece);
            EXPECT_EQ(int(parts[i].vis), want[i].vis);
            EXPECT_EQ(int(parts[i].pval1), want[i].pval1);
            EXPECT_EQ(int(parts[i].pval2), 3);
            EXPECT_EQ(int(parts[i].element.grobj), 77);
            EXPECT_EQ(std::string(parts[i].element.grtype, 8), "R6PHSGRR");
        }
        EXPECT_EQ(alive(hp), hidden_mode == 1);
        EXPECT_EQ(alive(hw), hidden_mode == 1);
        // The grv list pairs W with 7. In mode 1 W still has its hidden piece hw, so one
        // replacement is made with value 7. In mode 0 that piece is erased, W has none left and
        // there is no replacement.
        const auto& r = host::extract::graphic_replacements();
        EXPECT_EQ(r.size(), hidden_mode == 1 ? 1u : 0u) << "only a part with pieces is replaced";
        if (hidden_mode == 1) {
            EXPECT_EQ(r[0].value, 7);
            EXPECT_EQ(r[0].hidden, std::vector<int>{hw});
        }
        // The annotations come first with their kind -1 and blank classes.
        ASSERT_FALSE(c.out.empty());
        EXPECT_EQ(int(c.out[0].element.obj), 0);
        EXPECT_EQ(int(c.out[0].vis), -1);
        EXPECT_EQ(std::string(c.out[0].element.objtype, 8), "        ");
        reset_area();
    }
}

// The axis system current before the callback is current again after it.
TEST_F(ShipContent2d, TheAxisSystemCurrentBeforeIsCurrentAfter) {
    declare(1);
    const int ep = line(0);
    area_with({{s_.p, {ep}}});
    make_axis_current(n_, 7);
    const Call c = call({piece(ep, s_.p, line(1), 1, 5)});
    EXPECT_EQ(c.failed, 0);
    EXPECT_EQ(c.ier, 0);
    // A result that is not empty shows the callback did its work, so the axis check below is not
    // met merely by an early return.
    EXPECT_FALSE(c.out.empty());
    EXPECT_EQ(current_axis(), 7);
    reset_area();
}

TEST_F(ShipContent2d, ACompoundWebIsAnnotatedOnceThroughItsMainWeb) {
    const int main = make("J7CWETY1"), second = make("J7CWETY1"), compound = make("F8STRCTR");
    // Both webs are registered under the same compound with main as their main web. Three parts
    // are in the area but two annotations are expected: one for the two webs together, placed on
    // the compound and not on either web, and one for P.
    host::ship::set_compound_parts(1, main, compound, main, 0);
    host::ship::set_compound_parts(1, second, compound, main, 0);
    const int em = line(0), es = line(1), ep = line(2);
    area_with({{main, {em}}, {second, {es}}, {s_.p, {ep}}});
    const Call c = call({piece(em, main, line(3), 1), piece(es, second, line(4), 1), piece(ep, s_.p, line(5), 1)});
    EXPECT_EQ(c.failed, 0);
    std::vector<int> annotated;
    for (const auto& a : host::extract::annotations()) annotated.push_back(a.object);
    EXPECT_EQ(annotated, (std::vector<int>{compound, s_.p}));
    reset_area();
}

TEST_F(ShipContent2d, EachAnnotatedPartIsPairedWithTheNextAnnotationsInOrder) {
    host::ship::set_generation(true);
    // Each annotation gives two elements and the pairing takes two per part, so two parts yield
    // four labels: the first two go to P and the next two to W. The pairs name labels by position,
    // hence the size assertion before they are compared.
    host::extract::set_annotation_elements(2);
    host::extract::ship_annotations().count = 2;
    const int ep = line(0), ew = line(1);
    area_with({{s_.p, {ep}}, {s_.w, {ew}}});
    const Call c = call({piece(ep, s_.p, line(2), 1), piece(ew, s_.w, line(3), 1)});
    EXPECT_EQ(c.failed, 0);
    std::vector<int> labels;
    for (const PieceEntry& e : c.out)
        if (e.element.obj == 0) labels.push_back(e.piece);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(host::extract::ship_annotations().pairs,
              (Pairs{{labels[0], s_.p}, {labels[1], s_.p}, {labels[2], s_.w}, {labels[3], s_.w}}));
    std::size_t banners = 0;
    // The search resumes one character after each hit, so the count is the number of banners
    // printed. One is expected per label, four here.
    for (std::size_t at = 0; (at = c.stdout_text.find("   JQR ANNOTATION OK ", at)) != std::string::npos; ++at)
        ++banners;
    EXPECT_EQ(banners, 4u);
    reset_area();
}

TEST_F(ShipContent2d, AnAnnotationFailureWritesTheFailureBannerWhenGenerating) {
    for (const char* inject : {"RTANNOT", "RTABLIM"}) {
        for (bool generation : {true, false}) {
            SCOPED_TRACE(std::string(inject) + (generation ? " generating" : ""));
            host::ship::set_generation(generation);
            host::extract::ship_annotations().generation = 2;
            const int ep = line(0);
            area_with({{s_.p, {ep}}});
            const Call c = call({piece(ep, s_.p, line(1), 1)}, 0, false, inject);
            // RTABLIM is called only when generating, so with generation off its armed failure is
            // never met and the callback succeeds. RTANNOT fails it either way, but the banner
            // still appears only when generating.
            const bool reached = generation || std::string(inject) == "RTANNOT";
            EXPECT_EQ(c.failed, reached ? 1 : 0);
            // List-directed: a blank, then each line.
            const std::string blank = " " + std::string(21, ' ') + "\n";
            const std::string banner = blank + "    JQR ANNOTATION KO \n    ----------------- \n" + blank;
            EXPECT_EQ(c.stdout_text.find(banner) != std::string::npos, generation) << c.stdout_text;
            host::journal::reset();
            reset_area();
        }
    }
}

TEST_F(ShipContent2d, DrawingTypeAndLabelModeDecideWhatTheAnnotationGives) {
    struct Case {
        int label_mode, drawing_type;
        bool annotated, returned;
    };
    // With label mode 1 the annotation is made and handed back. With label mode 0, drawing type 2
    // still has it made but not returned, and type 1 makes none. The output is thus two entries
    // (annotation and piece) in the first case and the piece alone in the others.
    for (const Case k : {Case{1, 1, true, true}, Case{0, 2, true, false}, Case{0, 1, false, false}}) {
        SCOPED_TRACE(std::to_string(k.label_mode) + " " + std::to_string(k.drawing_type));
        host::extract::reset_view_content();
        host::extract::declare_pattern("SETUP", "O6LABMOD", k.label_mode);
        host::extract::set_framework_attribute("O6DRWTYP", k.drawing_type);
        const int ep = line(0);
        area_with({{s_.p, {ep}}});
        const Call c = call({piece(ep, s_.p, line(1), 1)});
        EXPECT_EQ(c.failed, 0);
        EXPECT_EQ(host::extract::annotations().size(), k.annotated ? 1u : 0u);
        EXPECT_EQ(c.out.size(), k.returned ? 2u : 1u);
        reset_area();
    }
}

TEST_F(ShipContent2d, ReferenceLinesAskedForComeBackWithTheirLabelsAheadOfTheParts) {
    DeckReferences deck(s_.p);
    const int frame = deck.frame(2);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        setting(on);
        deck.lay({1, 2, DeckReferences::kDeck}, {0, 0, 1});
        host::ship::set_reference_groups(1, {frame});
        const int ep = line(0);
        area_with({{s_.p, {ep}}});
        const Call c = call({piece(ep, s_.p, line(1), 1)});
        EXPECT_EQ(c.failed, 0);
        // A message naming rtbrefl in the output would mean the reference lines went wrong without
        // failing the callback, so its absence is checked besides the result.
        EXPECT_EQ(c.stdout_text.find("rtbrefl"), std::string::npos) << c.stdout_text;
        // The reference line and its label come first, each of kind -1 with no part named; then
        // the part's annotation and its piece.
        EXPECT_EQ(c.out.size(), on ? 4u : 2u);
        if (c.out.size() < 2) continue;
        // The first two entries are looked at only when the lines were asked for and the count is
        // right: entry 0 must be a line string and entry 1 its label.
        for (std::size_t k = 0; on && k < 2 && c.out.size() == 4; ++k) {
            const PieceEntry& e = c.out[k];
            EXPECT_EQ(e.vis, -1);
            EXPECT_EQ(e.element.obj, 0);
            EXPECT_EQ(std::string(e.element.objtype, 8), std::string(8, ' '));
            EXPECT_EQ(host::model::header(host::model::record(*host::model::slot(1), e.piece)).type,
                      k == 0 ? host::model::kind::kLineString : host::model::kind::kAnnotation);
        }
        EXPECT_EQ(c.out.back().element.obj, s_.p);
        // Elements handed back without a part belong to the caller. They are erased so that the
        // pass with the lines on does not start with the annotation of the pass before. The number
        // is copied to a plain int because the entry is const and gieras takes a pointer.
        for (const PieceEntry& e : c.out) {
            int piece = e.piece, ier = 0;
            if (e.element.obj == 0) gieras(&n_, &piece, &ier);
        }
        reset_area();
    }
}

// The reference lines are made before the annotations: a failure after them hands nothing back,
// and what was not handed back does not stay in the drawing.
TEST_F(ShipContent2d, AFailureAfterTheReferenceLinesLeavesNoneOfThemBehind) {
    DeckReferences deck(s_.p);
    const int frame = deck.frame(2);
    setting(true);
    const auto& m = *host::model::slot(1);
    for (const char* routine : {"G6ARAT", "RTANNOT", "R9MMLC", "GUSEND"}) {
        SCOPED_TRACE(routine);
        deck.lay({1, 2, DeckReferences::kDeck}, {0, 0, 1});
        host::ship::set_reference_groups(1, {frame});
        const int ep = line(0);
        area_with({{s_.p, {ep}}});
        const std::vector<PieceEntry> entries{piece(ep, s_.p, line(1), 1)};
        // Taken after the input lines exist, so numbers from here on can only be elements the
        // callback made. If the last element is 40, the scan after the call starts at 41.
        const int first_new = m.elements() + 1;
        const Call c = call(entries, 0, false, routine);
        for (int e = first_new; e <= m.elements(); ++e) {
            const auto* r = host::model::record(m, e);
            // Erased numbers are passed over, and so are records of type kWorkspace and above,
            // which are not drawing elements. What remains must be in the output.
            if (r == nullptr || host::model::header(r).type >= host::model::kind::kWorkspace) continue;
            bool handed = false;
            for (const PieceEntry& p : c.out) handed = handed || int(p.piece) == e;
            EXPECT_TRUE(handed) << "element " << e << " of type " << host::model::header(r).type
                                << " stays and was not handed back (failed " << c.failed << ")";
        }
        for (const PieceEntry& p : c.out) {
            int piece = p.piece, ier = 0;
            if (p.element.obj == 0) gieras(&n_, &piece, &ier);
        }
        guerjo();
        host::extract::reset();
        reset_area();
    }
}

// Lists whose records are wider than the callback's own (a damaged hand-over or area) are
// refused, through the framework's report, before a record is read.
TEST_F(ShipContent2d, ListsOfAnotherRecordSizeAreRefused) {
    // The entry itself is valid and sits at the start of the record; only the 20 bytes after it
    // make the record size wrong. The refusal must therefore come from the size, as the fields
    // alone would pass.
    struct Wide {
        PieceEntry entry;
        unsigned char more[20];
    };
    struct WideObject {
        plntextr::ObjectRecord record;
        unsigned char more[12];
    };
    for (const bool wide_input : {true, false}) {
        SCOPED_TRACE(wide_input ? "input list" : "ship object list");
        const int ep = line(0);
        Wide w{};
        w.entry = piece(ep, s_.p, line(1), 1);
        std::memset(w.more, 0x5a, sizeof w.more);
        int list = 0;
        // One list is wrong at a time: first a wide input beside a proper area, then a wide object
        // list in the area beside a proper input. Both must give 593 and a report under rtaub2d.
        if (wide_input) {
            area_with({{s_.p, {ep}}});
            list = list_of(std::vector<Wide>{w});
        } else {
            WideObject o{};
            o.record = object_entry(s_.p);
            std::memset(o.more, 0x5a, sizeof o.more);
            plntextr::WorkArea a{};
            a.setup = setup_;
            a.active = 1;
            a.objstk = list_of(std::vector<WideObject>{o});
            write_area(a);
            list = list_of(std::vector<PieceEntry>{w.entry});
        }
        int out = -1, ier = 0, grv = 0;
        testing::internal::CaptureStdout();
        const int failed = rtaub2d(&n_, &view_, &list, &grv, &out, &ier);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(ier, 593);
        bool reported = false;
        for (const auto& r : host::extract::reports()) reported = reported || r.routine == "rtaub2d";
        EXPECT_TRUE(reported);
        if (out > 0) release(&out);
        guerjo();
        host::extract::reset();
        // In the other case the area points to the wide list, which the fixture owns because
        // list_of was called without false. It is left to the fixture, since the area's reset
        // would take it for a list of its own.
        if (wide_input) reset_area();
    }
}

TEST_F(ShipContent2d, AFailureAtAnyHostCallLeavesNoElementOrListAfterTheReset) {
    host::ship::set_generation(true);
    host::extract::ship_annotations().count = 1;
    host::extract::ship_annotations().generation = 3;
    host::extract::ship_annotations().items = {s_.p};
    host::extract::ship_annotations().records_per_item = 2;
    // Each run needs new lines and a new area, as the callback erases pieces and the reset frees
    // the lists. P's piece is visible and W's hidden, so with hidden mode 0 a run goes through the
    // erasing as well.
    const auto make_entries = [&] {
        const int ep = line(0), ew = line(1);
        area_with({{s_.p, {ep}}, {s_.w, {ew}}});
        return std::vector<PieceEntry>{piece(ep, s_.p, line(2), 1), piece(ew, s_.w, line(3), 0)};
    };
    const int grv = list_of(std::vector<std::array<host::be_i32, 2>>{{s_.p, 7}});
    declare(0);
    // A run without failures gives the sequence of host calls to break one by one. The checks
    // below make sure it went deep enough: without the named routines, the loop would pass while
    // leaving out whole branches.
    const std::vector<std::string> seen = call(make_entries(), grv, true).calls;
    reset_area();
    ASSERT_GT(seen.size(), 20u);
    for (const char* r : {"RTSYB2D", "SH2CCP", "R9UPDAT", "RTABLIM", "G6AGRVH", "RTANNOT"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), r), seen.end()) << r;
    // Tolerated failures: the symbols, the reference lines' setting, the hidden mode, the count.
    const std::vector<std::string> tolerated = {"RTSYB2D", "G6ARNV"};
    std::map<std::string, int> nth;
    for (const std::string& routine : seen) {
        // The position in the sequence becomes an occurrence number per routine. For calls A, B, A
        // the runs fail A 1, B 1 and A 2, so each recorded call is failed once.
        const int n = ++nth[routine];
        SCOPED_TRACE(routine + " " + std::to_string(n));
        host::extract::reset();
        host::extract::reset_view_content();
        declare(0);
        // Counted before the area is built, so the lists hung on it must also be gone after the
        // reset. The grv list was made before the loop and is in the count on both sides.
        const auto lists = host::live_lists();
        const std::vector<PieceEntry> entries = make_entries();
        std::vector<int> before;
        const auto& m = *host::model::slot(1);
        // Taken after the input lines are made, so these do not count as left behind. Numbers are
        // added in rising order, which the binary search below depends on.
        for (int e = 1; e <= m.elements(); ++e)
            if (host::model::record(m, e) != nullptr) before.push_back(e);
        const Call c = call(entries, grv, false, routine, n);
        bool reported = false;
        for (const auto& r : host::extract::reports()) reported = reported || r.routine == "rtaub2d";
        // The three signs of failure must agree: a non-zero result, a non-zero ier and a report
        // under rtaub2d. The reports were cleared at the start of the run, so one found here
        // belongs to this call.
        EXPECT_EQ(c.failed != 0, reported);
        EXPECT_EQ(c.failed != 0, c.ier != 0);
        if (std::find(tolerated.begin(), tolerated.end(), routine) != tolerated.end()) {
            EXPECT_EQ(c.failed, 0);
        }
        // An element made stays only when it was handed back.
        for (int e = 1; e <= m.elements(); ++e) {
            if (host::model::record(m, e) == nullptr || std::binary_search(before.begin(), before.end(), e)) continue;
            bool handed = false;
            for (const PieceEntry& p : c.out) handed = handed || int(p.piece) == e;
            EXPECT_TRUE(handed) << "element " << e << " stays and was not handed back";
        }
        reset_area();
        EXPECT_EQ(host::live_lists(), lists) << "a list was left";
    }
}

}  // namespace
