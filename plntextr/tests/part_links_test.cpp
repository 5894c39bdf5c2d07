// The links of a 3D drawing between the parts of the ship fixture: a plate and what its
// connections attach, the webs of a compound pair, faces on their references, sub-plates through
// their plate, the geometry of each link, and a failure at each host call.
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/decl/decl.h"
#include "host/drafting/production_queries.h"
#include "host/kernel/projections.h"
#include "host/model/definition_values.h"
#include "host/model/layout.h"
#include "host/model/routines.h"
#include "host/ship/part_links.h"
#include "plntextr/part_positioning.h"
#include "plntextr/ship_structure.h"
#include "plntextr/tests/fault_sweep.h"
#include "ship_fixture.h"

namespace {

using Links = std::vector<std::tuple<int, int, int, int>>;

using plntextr::LinkEntry;
// rtblink1 gets a list of objects, a list of face-on parts and a map from sub-plates to plates,
// and returns links of part, linked part, companion and geometry. The fixture makes the curves
// used as geometry, attach() joins parts through connection objects, and the host::ship setters
// supply the limits, gaps and references. run() builds the three input lists, makes the call, and
// collects links, printed text and the change in living elements. The later tests make host calls
// fail and check which links, lists and curves remain.
struct MapEntry {
    host::be_i32 sub, plate;
};

class PartLinks : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // Link geometry: two lines, a composite of them and a third line.
        const double o[3] = {0, 0, 0}, x[3] = {10, 0, 0}, y[3] = {10, 5, 0}, z[3] = {0, 0, 7};
        const int one = 1, two = 2;
        int ier = 0;
        ASSERT_EQ(gcwln(&n_, o, &one, x, &one, &line1_, &ier), 0);
        ASSERT_EQ(gcwln(&n_, x, &one, y, &one, &line2_, &ier), 0);
        // The two lines meet at (10, 0, 0) and so form one connected composite.
        const int members[2] = {line1_, line2_};
        ASSERT_EQ(gcwccv(&n_, &two, members, &composite_, &ier), 0);
        ASSERT_EQ(gcwln(&n_, o, &one, z, &one, &line3_, &ier), 0);
        namespace objects = host::objects;
        objects::define_class("J7PLATYP");
        objects::define_class("F2BPLATE", "J7PLATYP");
        for (auto [cls, type] : {std::pair{"F2DOUBLE", "J7DOUBL0"}, {"F2CWEB", "J7CWETY0"}, {"F2BRACKT", "J7BRACY0"},
                                 {"F2PILLAR", "J7PILLAR"}}) {
            objects::define_class(type);
            objects::define_class(cls, type);
        }
        // The loop has defined this class without a parent; here it is placed under J7PLATYP, so a
        // doubling plate is a plate type as well.
        objects::define_class("J7DOUBL0", "J7PLATYP");
        // Both sections are present but empty, so the tests start without any setting in them.
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\n[VLKJQR]\n"));
    }
    void TearDown() override {
        host::decl::reset();
        ShipFixture::TearDown();
    }
    // A connection that holds the holder as its slave and master as its master.
    void attach(int holder, int master) {
        // The connection is an object of its own with two links that differ in role, so each call
        // adds one more connection to the holder.
        const int x = make("F2CXBOUN");
        link(x, "HAS", "CNX_LINK", holder, "SLAVE");
        link(x, "HAS", "CNX_LINK", master, "MASTER");
    }
    struct Run {
        int failed = 0, ier = -1;
        Links links;
        bool list = false;
        std::string out;
        int elements = 0;  // live elements after the call less before
    };
    int live() {
        const auto& m = *host::model::slot(1);
        int n = 0;
        // Numbers of erased elements stay within the range but have no record, so the highest
        // number alone would count too many.
        for (int e = 1; e <= m.elements(); ++e) n += host::model::record(m, e) != nullptr;
        return n;
    }
    Run run(const std::vector<plntextr::ObjectRecord>& entries, std::vector<int> faceon,
            const std::vector<MapEntry>& map = {}, const char* inject = "", int nth = 1) {
        const int objects = list_of(entries);
        std::vector<host::be_i32> f;
        for (int p : faceon) f.emplace_back(p);
        const int faceon_list = list_of(f);
        // A handle of 0 would make the routine return at once without a list. For an empty map a
        // list with one entry is therefore made and the entry taken out again.
        const int submap = map.empty() ? list_of(std::vector<MapEntry>{MapEntry{0, 0}}) : list_of(map);
        if (map.empty()) {
            // An empty sub-plate map, not a missing one.
            int ier = 0, one = 1;
            j70stde(&submap, &one, &ier);
        }
        const int before = live();
        // Set only after the input lists exist, so that the calls that build them cannot use up
        // the failure.
        if (*inject) host::journal::fail(inject, 77, nth);
        Run r;
        int links = -1;
        testing::internal::CaptureStdout();
        r.failed = rtblink1(&n_, &objects, &faceon_list, &submap, &links, &r.ier);
        r.out = testing::internal::GetCapturedStdout();
        r.list = links != 0;
        for (const auto& l : read_list<LinkEntry>(links)) r.links.emplace_back(l.part, l.linked, l.companion, l.geometry);
        own(links);
        // A net change: one curve made and one erased in the same call give 0.
        r.elements = live() - before;
        return r;
    }
    int line1_ = 0, line2_ = 0, composite_ = 0, line3_ = 0;
};

TEST_F(PartLinks, NoListWhenAnInputListIsMissing) {
    const int objects = list_of(std::vector<plntextr::ObjectRecord>{object_entry(s_.p)});
    const int some = list_of(words({s_.p}));
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        int in[3] = {objects, some, some};
        // Each handle in turn is set to 0 while the other two stay valid. The call must succeed
        // silently, with no list and no progress line.
        in[which] = 0;
        int links = -1, ier = -1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(rtblink1(&n_, &in[0], &in[1], &in[2], &links, &ier), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(links, 0);
    }
}

TEST_F(PartLinks, EachHolderLinksWhatItsConnectionsAttach) {
    const int cw1 = make("F2CWEB"), cw2 = make("F2CWEB"), face = make("J7FACTY1"), bad_face = make("J7FACTY1"),
              dbl = make("F2DOUBLE"), bracket = make("F2BRACKT"), w2 = make("F2WEB");
    host::ship::set_compound_pair(1, cw1, cw1, cw2);
    // Both webs name the same pair with cw1 as the main web, so the link reads cw2 to cw1
    // whichever of them is listed first.
    host::ship::set_compound_pair(1, cw2, cw1, cw2);
    host::ship::set_free_geometry(1, cw1, line1_);
    host::ship::set_free_geometry(1, s_.q, line2_);
    host::ship::set_support_reference(1, face, s_.q);
    host::ship::set_limit_geometry(1, s_.w, line3_);
    host::ship::set_gap_geometry(1, s_.m, line2_);
    const std::array<double, 9> side{0, 0, 0, 1, 0, 0, 0, 1, 0};
    host::ship::set_holder_side(1, s_.q, 1, side);
    host::ship::set_holder_side(1, s_.q, 0, side);
    // The web w2 has no limit geometry of its own, so the limits between the two sides of the
    // plate are used. Of the three values the 0 gives no link, which leaves one for line1_ and one
    // for line3_, both with s_.c as companion.
    host::ship::set_limit_between(1, s_.q, w2, s_.c, {line1_, 0, line3_});
    for (int master : {s_.w, s_.m, dbl}) attach(s_.p, master);
    attach(s_.q, w2);
    attach(s_.s1, bracket);
    using plntextr::ObjectRecord;
    const ObjectRecord p = object_entry(s_.p), w = object_entry(s_.w), m = object_entry(s_.m),
                       web2 = object_entry(w2), q = object_entry(s_.q);
    struct Case {
        const char* what;
        std::vector<ObjectRecord> entries;
        std::vector<int> faceon;
        Links links;
    };
    const Case cases[] = {
        {"an empty list", {}, {s_.p}, {}},
        {"a face-on plate: a limit and a gap", {p, w, m}, {s_.p}, {{s_.p, s_.w, s_.w, line3_}, {s_.p, s_.m, s_.m, line2_}}},
        {"a plate not face-on", {p, w, m}, {}, {}},
        {"a plate not extracted", {object_entry(s_.p, 0), w}, {s_.p}, {}},
        {"slaves not extracted or not listed", {p, object_entry(s_.w, 0)}, {s_.p}, {}},
        {"a doubling plate is no holder and no slave", {object_entry(dbl), p}, {s_.p, dbl}, {}},
        {"no limit geometry: the limits between the holder's sides, zeros passed over", {q, web2}, {s_.q},
         {{s_.q, w2, s_.c, line1_}, {s_.q, w2, s_.c, line3_}}},
        {"the second web first links it to its main web", {object_entry(cw2), object_entry(cw1)}, {cw1},
         {{cw2, cw1, 0, line1_}}},
        {"the main web first", {object_entry(cw1), object_entry(cw2)}, {cw1}, {{cw2, cw1, 0, line1_}}},
        {"a face on its reference, through the reference's free geometry", {object_entry(face)}, {},
         {{face, s_.q, 0, line2_}}},
        {"a face without reference", {object_entry(bad_face)}, {}, {}},
        {"a bracket of a sub-plate's plate", {object_entry(s_.s1), object_entry(bracket)}, {s_.p}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Every case shares the same model and the same map; only the listed objects and the
        // face-on parts change, so an object set up above but not listed must not show up in the
        // links.
        const Run r = run(k.entries, k.faceon, {{s_.s1, s_.p}, {s_.s2, s_.p}});
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.ier, 0);
        EXPECT_TRUE(r.list);
        EXPECT_EQ(r.links, k.links);
        // The sides are temporary elements made during the call, and they must be gone when it
        // returns.
        EXPECT_EQ(r.elements, 0) << "the holders' sides are erased";
        EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
    }
}

TEST_F(PartLinks, ASubPlateLinksThroughItsPlateOnce) {
    attach(s_.p, s_.w);
    host::ship::set_limit_geometry(1, s_.w, line3_);
    // The plate itself is not among the objects, only its two sub-plates. Both lead to s_.p, so
    // the link carries the plate's number and must appear once, not twice.
    const Run r = run({object_entry(s_.s1), object_entry(s_.s2), object_entry(s_.w)}, {s_.p},
                      {{s_.s1, s_.p}, {s_.s2, s_.p}});
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(r.links, (Links{{s_.p, s_.w, s_.w, line3_}}));
}

TEST_F(PartLinks, AStiffenerHoldsLinksOnlyWithTheHullAttachmentSetting) {
    attach(s_.t, s_.w);
    host::ship::set_limit_geometry(1, s_.w, line3_);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // SetUp has already loaded empty sections, and these go before the setting is loaded.
        host::decl::reset();
        ASSERT_TRUE(host::decl::load_text(std::string("[VLKAEC]\nVLKAEC.SETUP.JQR.SL_HULL_ATTP LOGICAL ") +
                                          (on ? ".TRUE." : ".FALSE.") + "\n[VLKJQR]\n"));
        // The stiffener is on the face-on list in both rounds, so the setting alone decides
        // whether the link appears.
        const Run r = run({object_entry(s_.t), object_entry(s_.w)}, {s_.t});
        EXPECT_EQ(r.failed, 0);
        const Links expected = on ? Links{{s_.t, s_.w, s_.w, line3_}} : Links{};
        EXPECT_EQ(r.links, expected);
    }
}

TEST_F(PartLinks, ACompositeCurveIsReplacedByItsSingleCurve) {
    attach(s_.p, s_.w);
    host::ship::set_limit_geometry(1, s_.w, composite_);
    // The order matters: with a use left the composite survives the first round, while the second
    // round erases it, so nothing could run on it afterwards.
    for (int uses : {1, 0}) {
        SCOPED_TRACE(uses);
        host::model::set_element_situation(*host::model::slot(1), composite_, 0, uses);
        const Run r = run({object_entry(s_.p), object_entry(s_.w)}, {s_.p});
        ASSERT_EQ(r.links.size(), 1u);
        const int single = std::get<3>(r.links[0]);
        EXPECT_NE(single, composite_);
        EXPECT_EQ(host::model::header(host::model::record(*host::model::slot(1), single)).type, host::model::kind::kCurve);
        EXPECT_EQ(host::model::record(*host::model::slot(1), composite_) != nullptr, uses != 0);
        // The new single curve adds one element. With no use left the composite is erased in the
        // same call, and the net change is 0.
        EXPECT_EQ(r.elements, uses != 0 ? 1 : 0);
        int ier = 0;
        // The curve now belongs to the caller, so the test erases it before the next round.
        gieras(&n_, &single, &ier);
    }
    // The use count is kept outside the fixture, so it is cleared before the next test.
    host::model::reset_element_situations();
}

TEST_F(PartLinks, ProgressIsShownForTheFirstPartAndEachTenth) {
    for (int n : {0, 9, 10, 20}) {
        SCOPED_TRACE(n);
        std::vector<plntextr::ObjectRecord> entries(static_cast<std::size_t>(n), object_entry(s_.u, 0));
        // The entries are not marked as extracted and give no links, yet they count for the
        // progress lines.
        const Run r = run(entries, {s_.p});
        std::string expected;
        // For 9 parts only part 1 is shown, for 10 parts 1 and 10, and for 20 parts 1, 10 and 20.
        for (int i = 1; i <= n; ++i)
            if (i == 1 || i % 10 == 0) {
                char text[64], line[64];
                std::snprintf(text, sizeof text, "Processing part %4d/%4d", i, n);
                // The text has 25 characters and is filled up to 35, so ten blanks stand before
                // the line end.
                std::snprintf(line, sizeof line, " %-35.35s\n", text);
                expected += line;
            }
        EXPECT_EQ(r.out, expected);
    }
}

TEST_F(PartLinks, AFaceWithoutReferenceIsReported) {
    const int face = make("J7FACTY1");
    ASSERT_EQ(host::drafting::set_part_identification(*host::model::slot(1), face, {"", "", "   FACE-0001-PORTSIDE-AFT", ""}),
              0);
    const Run r = run({object_entry(face)}, {});
    EXPECT_EQ(r.failed, 0);
    EXPECT_TRUE(r.links.empty());
    // The name loses its leading blanks and is cut to 16 characters, "FACE-0001-PORTSI". The type
    // follows it without a gap. The face is reported and skipped, and the call itself still
    // succeeds.
    EXPECT_EQ(r.out, " Processing part    1/   1          \n " + std::string(16, ' ') +
                         "\n Invalid Part for JQR = FACE-0001-PORTSIJ7FACTY1\n ====================               \n");
}

TEST_F(PartLinks, AHostFailureSkipsThePartOrEndsTheRoutineLeavingNothing) {
    const int cw1 = make("F2CWEB"), cw2 = make("F2CWEB"), face = make("J7FACTY1"), w2 = make("F2WEB");
    host::ship::set_compound_pair(1, cw2, cw1, cw2);
    host::ship::set_free_geometry(1, cw1, line1_);
    host::ship::set_support_reference(1, face, s_.q, s_.m);
    // The face's reference comes with s_.m, whose gap geometry is the composite, so this link is
    // the one that needs a new single curve.
    host::ship::set_gap_geometry(1, s_.m, composite_);
    const std::array<double, 9> side{0, 0, 0, 1, 0, 0, 0, 1, 0};
    host::ship::set_holder_side(1, s_.p, 1, side);
    host::ship::set_holder_side(1, s_.p, 0, side);
    host::ship::set_limit_between(1, s_.p, w2, 0, {line1_});
    attach(s_.p, w2);
    attach(s_.p, s_.w);
    host::ship::set_limit_geometry(1, s_.w, line3_);
    const std::vector<plntextr::ObjectRecord> entries = {object_entry(cw2), object_entry(face), object_entry(s_.p),
                                                         object_entry(w2), object_entry(s_.w)};
    // Without a failure; the face's composite becomes a new single curve, the composite stays in use.
    const Run clean = run(entries, {s_.p}, {{s_.s1, s_.p}});
    // One link for the compound web, one for the face and two for the plate s_.p. The cases below
    // are measured against these four.
    ASSERT_EQ(clean.links.size(), 4u);
    EXPECT_EQ(clean.elements, 1);
    struct Case {
        const char* inject;
        int nth, failed;
        bool warned;
        std::size_t links;  // links left
    };
    // A failed GUSINI ends the routine with no list. The other failures let it go on: 3 links are
    // left when a part with one link is skipped, and 2 when the plate with its two links is. The
    // failure of F2BEND costs nothing and gives no warning.
    const Case cases[] = {
        {"GUSINI", 1, 1, false, 0},   {"GUSINI", 2, 1, false, 0},
        {"GUSREA", 1, 0, true, 3},    {"GJ0ERX", 1, 0, true, 3},   {"GJ7ICW", 1, 0, true, 3},
        {"GJ7FREE", 1, 0, true, 3},   {"GJ7RPRF", 1, 0, true, 3},  {"SH2RGAP", 1, 0, true, 3},
        {"GIRTPS", 2, 0, true, 3},    {"GSCTMP", 1, 0, true, 3},   {"GIRELE", 1, 0, true, 3},
        {"GJ0PTO", 1, 0, true, 2},    {"F2BEND", 1, 0, false, 4},  {"GJ7RCXMS", 1, 0, true, 2},
        {"F2RLIGRR", 1, 0, true, 2},  {"SH2RPFC", 1, 0, true, 2},  {"SH2RPFC", 2, 0, true, 2},
        {"F2RLIMON", 1, 0, true, 2},  {"GUSPUS", 1, 0, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inject) + " " + std::to_string(c.nth));
        const Run r = run(entries, {s_.p}, {{s_.s1, s_.p}}, c.inject, c.nth);
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_EQ(r.list, c.failed == 0);
        if (c.failed == 0) {
            // The failure of a single part shows in the printed warning alone; the caller gets
            // code 0.
            EXPECT_EQ(r.ier, 0);
        }
        EXPECT_EQ(r.out.find("***** WARNING *****") != std::string::npos, c.warned) << r.out;
        EXPECT_EQ(r.links.size(), c.links);
        // Only the replacement of the composite stays, and only when its link was made.
        int singles = 0;
        // Geometry other than the two lines can only be the curve made for the face. If that link
        // was lost, the curve must be gone too, and both counts are 0.
        for (const auto& l : r.links) singles += std::get<3>(l) != line1_ && std::get<3>(l) != line3_;
        EXPECT_EQ(r.elements, singles);
        for (const auto& l : r.links) {
            int e = std::get<3>(l), ier = 0;
            if (e != line1_ && e != line3_) gieras(&n_, &e, &ier);
        }
        // Removes a failure that was not reached, so it cannot strike in the next case.
        host::journal::reset();
    }
    for (const auto& l : clean.links) {
        int e = std::get<3>(l), ier = 0;
        if (e != line1_ && e != line3_) gieras(&n_, &e, &ier);
    }
}

}  // namespace

namespace {

TEST_F(PartLinks, AFailureAtAnyHostCallLeavesOnlyTheLinkListAndItsGeometry) {
    const int cw1 = make("F2CWEB"), cw2 = make("F2CWEB"), face = make("J7FACTY1"), bad_face = make("J7FACTY1"),
              w2 = make("F2WEB"), bracket = make("F2BRACKT");
    host::ship::set_compound_pair(1, cw2, cw1, cw2);
    // Here the composite serves as free geometry, as gap geometry and as a limit, so several links
    // need a new single curve and more places can leave one behind.
    host::ship::set_free_geometry(1, cw1, composite_);
    host::ship::set_support_reference(1, face, s_.q, s_.m);
    host::ship::set_gap_geometry(1, s_.m, composite_);
    const std::array<double, 9> side{0, 0, 0, 1, 0, 0, 0, 1, 0};
    host::ship::set_holder_side(1, s_.p, 1, side);
    host::ship::set_holder_side(1, s_.p, 0, side);
    host::ship::set_limit_between(1, s_.p, w2, 0, {line1_, composite_});
    host::ship::set_limit_between(1, s_.p, bracket, s_.c, {0, line1_});
    attach(s_.p, w2);
    attach(s_.p, s_.w);
    attach(s_.p, bracket);
    host::ship::set_limit_geometry(1, s_.w, line3_);
    const std::vector<plntextr::ObjectRecord> entries = {
        object_entry(cw2),    object_entry(face), object_entry(bad_face), object_entry(s_.p),
        object_entry(s_.s1),  object_entry(w2),   object_entry(s_.w),     object_entry(bracket)};
    // Geometry found in a link but not in this set was made by the call and is the test's to
    // erase.
    const std::set<int> own_elements{line1_, line2_, composite_, line3_};
    std::size_t lists = 0;
    int objects = 0, faceon = 0, submap = 0, before = 0, links = 0;
    Run r;
    sweep_faults(
        [&] {
            // The input lists are built afresh for every run, before the failure can act on them.
            objects = list_of(entries);
            faceon = list_of(words({s_.p}));
            submap = list_of(std::vector<MapEntry>{{s_.s1, s_.p}});
            // Taken after the three input lists are made, so they are part of the base count and
            // only lists from the call show as a difference.
            lists = host::host_storage_counts().lists;
            before = live();
        },
        [&] {
            r = Run{};
            // Starts at -1, so that a handle of 0 after a failure must have been written by the
            // routine.
            links = -1;
            testing::internal::CaptureStdout();
            r.failed = rtblink1(&n_, &objects, &faceon, &submap, &links, &r.ier);
            r.out = testing::internal::GetCapturedStdout();
            own(links);
        },
                 [&](const std::string&) {
                     r.list = links != 0;
                     for (const auto& l : read_list<LinkEntry>(links))
                         r.links.emplace_back(l.part, l.linked, l.companion, l.geometry);
                     r.elements = live() - before;
                     EXPECT_EQ(r.list, r.failed == 0);
                     // A successful call, even one with skipped parts, leaves exactly one list
                     // more, the links. A failed one leaves none.
                     EXPECT_EQ(host::host_storage_counts().lists, lists + (r.list ? 1 : 0));
                     // What stays is the new single curves the links hold.
                     std::set<int> singles;
                     // A set, so a curve held by more than one link counts once. Links without
                     // geometry carry 0 and are passed over.
                     for (const auto& l : r.links)
                         if (std::get<3>(l) != 0 && !own_elements.count(std::get<3>(l))) singles.insert(std::get<3>(l));
                     EXPECT_EQ(r.elements, int(singles.size()));
                     for (int e : singles) {
                         int ier = 0;
                         gieras(&n_, &e, &ier);
                     }
                 },
                 // A side erase or a release that fails itself leaves what it held.
                 [](const RecordedCalls& calls, std::size_t at) {
                     // GIRTPS counts as part of a side erase only when GIERAS is the very next
                     // call. The bound check comes first because the last recorded call has no
                     // successor.
                     const bool side_erase = calls[at].routine == "GIERAS" ||
                                             (calls[at].routine == "GIRTPS" && at + 1 < calls.size() &&
                                              calls[at + 1].routine == "GIERAS");
                     return side_erase || inside(calls, at, "FINPPL");
                 });
}

TEST_F(PartLinks, TheSlavesOfASubPlatesPlateLinkByTheirKind) {
    // Brackets and pillars are physical members, as the connection search finds them.
    host::objects::define_class("J7BRACY0", "F8MEMPHY");
    // Both types were defined without a parent in SetUp and are defined again here, before any
    // object of them is made.
    host::objects::define_class("J7PILLAR", "F8MEMPHY");
    const int bracket = make("F2BRACKT"), pillar = make("F2PILLAR");
    for (int master : {s_.w, s_.m, bracket, pillar}) attach(s_.p, master);
    const std::array<double, 9> side{0, 0, 0, 1, 0, 0, 0, 1, 0};
    host::ship::set_holder_side(1, s_.p, 1, side);
    host::ship::set_holder_side(1, s_.p, 0, side);
    // The 0 is kept here and gives a link of its own, unlike the limits between a plate and a web,
    // where zeros are passed over.
    host::ship::set_limit_between(1, s_.p, bracket, s_.c, {0, line1_});
    struct Case {
        const char* what;
        int gap;  // the member's gap geometry (0: none)
        Links links;
    };
    const Case cases[] = {
        // A web's limit geometry is linked even when there is none; a member's only when it has
        // one; a bracket's limits all, zeros too; a pillar never.
        {"a member without gap geometry", 0, {{s_.p, s_.w, s_.w, 0}, {s_.p, bracket, s_.c, 0}, {s_.p, bracket, s_.c, line1_}}},
        {"a member with gap geometry", line3_,
         {{s_.p, s_.w, s_.w, 0}, {s_.p, s_.m, s_.m, line3_}, {s_.p, bracket, s_.c, 0}, {s_.p, bracket, s_.c, line1_}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Set anew in each round, since the connections stay the same and only the gap geometry of
        // s_.m tells the two cases apart.
        host::ship::set_gap_geometry(1, s_.m, k.gap);
        // Only the sub-plate is listed, so s_.p is reached through the map. On this path the web
        // without limit geometry gives a link with geometry 0 instead of the limits between the
        // sides.
        const Run r = run({object_entry(s_.s1), object_entry(s_.w), object_entry(s_.m), object_entry(bracket),
                           object_entry(pillar)},
                          {s_.p}, {{s_.s1, s_.p}});
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.links, k.links);
        EXPECT_EQ(r.elements, 0);
    }
}

TEST_F(PartLinks, AFailedPartIsReportedWithItsSlaveAndStep) {
    const int w2 = make("F2WEB");
    // w2 has no limit geometry, so the routine goes on to the limits between the sides, where
    // F2RLIGRR is made to fail.
    attach(s_.p, w2);
    const Run r = run({object_entry(s_.p), object_entry(w2)}, {s_.p}, {{s_.s1, s_.p}}, "F2RLIGRR");
    EXPECT_EQ(r.failed, 0);
    EXPECT_TRUE(r.links.empty());
    const std::string dashes = " <rtblink1> " + std::string(64, '-') + "\n";
    // Neither part was given an identification, so both names print as 72 blanks.
    const std::string blank(72, ' ');
    // Only part 1 of 2 gets a progress line, since the second is neither the first nor a tenth.
    // The report then names the host's code 77 and the step reached, 15, between two dashed lines,
    // while the call itself returns success.
    const std::string expected = " Processing part    1/   2          \n" + dashes +
                                 " <rtblink1> ***** WARNING ***** \n"
                                 " <rtblink1> non-fatal error during PNX pre-process in JQR update\n"
                                 " <rtblink1> error   : 77\n"
                                 " <rtblink1> on part : " + blank + "\n <rtblink1> slave   :" + blank +
                                 "\n <rtblink1> ikode   :15\n"
                                 " <rtblink1> end of error description\n" + dashes;
    EXPECT_EQ(r.out, expected);
}

}  // namespace
