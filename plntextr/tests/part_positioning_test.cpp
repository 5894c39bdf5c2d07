// How the ship fixture's parts are represented in a view: dropped, unchanged, cut or drawn as
// mark lines on their face-on supports, by the view's face-on list and by the parts' directions;
// a failure at each host call leaves no list behind.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/drafting/sections.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/solid_sections.h"
#include "host/model/blocks.h"
#include "host/model/routines.h"
#include "host/ship/part_positioning.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "plntextr/part_positioning.h"
#include "ship_fixture.h"

namespace {

using plntextr::LinkEntry;
using plntextr::MemberRecord;

// Fixture for calling rtbposi and its helpers on the ship parts of s_. A test builds link entries,
// calls position() with the face-on parts, then reads the rewritten sub-lists back through sub().
// The members hold what the last calls produced: subs_ the sub-list handles, drawn_ the elements
// those lists showed at first, last_ier_ the error number.
class PartPositioning : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // The positioning settings live in the host and not in the fixture, so they are cleared
        // both here and in TearDown; otherwise a part type or mark curve set by one test would
        // reach the next.
        host::ship::reset_positioning();
        // The class has to be defined before make() can be asked for an object of it.
        host::objects::define_class("J7FACTY1", "J7FACTYP");
        face_ = make("J7FACTY1");
        hull_ = make("F2HUFORM");
    }
    void TearDown() override {
        host::ship::reset_positioning();
        ShipFixture::TearDown();
    }
    // A straight line of model 1.
    static int line(double x) {
        // The line runs from (x, 0, 0) to (x, 1, 0), so different x values give distinct lines,
        // and all of them lie at z = 0.
        const double a[3] = {x, 0, 0}, b[3] = {x, 1, 0};
        const int n = 1, one = 1;
        int e = 0, ier = 0;
        EXPECT_EQ(gcwln(&n, a, &one, b, &one, &e, &ier), 0);
        return e;
    }
    // The part's graphic-element list: two lines far from the view plane, each showing itself.
    int part_elements() {
        // Each record owns a one-item sub-list, and the call under test rewrites those sub-lists
        // in place. Their handles are therefore kept in subs_, which is the way back to the
        // result.
        std::vector<MemberRecord> records;
        // drawn_ starts afresh on each call but subs_ keeps growing. A test that positions several
        // parts must clear subs_ itself, or sub(0) would still read the sub-list of its first
        // part.
        drawn_.clear();
        for (int k = 0; k < 2; ++k) {
            MemberRecord m{};
            drawn_.push_back(line(10 + k));
            m.elem = drawn_.back();
            m.drawn = list_of(words({drawn_.back()}));
            subs_.push_back(m.drawn);
            host::pad(m.grtype, 8);
            records.push_back(m);
        }
        return list_of(records);
    }
    std::vector<int> sub(int k) const { return read_words(subs_[std::size_t(k)]); }
    int links(std::vector<LinkEntry> entries) { return list_of(entries); }
    // The field names run against the argument order: e.part holds the support, and e.linked holds
    // the part that is being positioned on it. Swapping the two would make the entry describe the
    // support's link instead.
    static LinkEntry link_entry(int support, int part, int companion, int geometry) {
        LinkEntry e{};
        e.part = support;
        e.linked = part;
        e.companion = companion;
        e.geometry = geometry;
        return e;
    }
    // Runs rtbposi for one part of model 1 and returns its result, with the representation in
    // *code and the error number in last_ier_. The part must exist, because the object found for
    // it is dereferenced without a check.
    int position(int part, int links_list, std::vector<int> faceon, int* code) {
        const int elements = part_elements(), fl = list_of(words({}));
        // The view plane is z = 100, parallel to x and y. The lines of part_elements() lie at z =
        // 0, so the plane never meets them.
        const double origin[3] = {100, 100, 100}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        int plane = 0, perr = 0;
        EXPECT_EQ(gcwpln(&n_, origin, u, v, &plane, &perr), 0);
        // The face-on list starts as an empty list of words and gets the parts one at a time. Each
        // goes through a be_i32 because the list items are stored in that form and not as a native
        // int.
        for (int f : faceon) {
            int at = 0, ier = 0;
            const host::be_i32 w(f);
            guspus(&fl, &w, &at, &ier);
        }
        int ier = 0;
        char cls[8];
        host::copy_out(host::objects::find({1, part})->cls, cls, 8);
        // The hook runs after the plane and all lists have been built, just before the call.
        // Recording or failing host calls from here therefore touches rtbposi alone and not the
        // preparation above.
        if (before_call_) before_call_();
        const int r = rtbposi(&n_, &plane, &part, &links_list, cls, &fl, &elements, code, &ier, 8);
        // Recording stops right after the call, so that the host calls a test makes while checking
        // the result are not counted among those of rtbposi.
        host::journal::record(false);
        last_ier_ = ier;
        return r;
    }
    // Optional and empty by default. Once set it stays for later position() calls of the same test
    // until it is replaced.
    std::function<void()> before_call_;
    int face_ = 0, hull_ = 0, last_ier_ = 0;
    std::vector<int> subs_, drawn_;
};

TEST_F(PartPositioning, TheFaceOnListDecidesHowAPartIsDrawn) {
    struct Case {
        const char* what;
        // The parts are named by pointers to members of Ship and looked up in s_ inside the loop,
        // so one table row can name both the part and its face-on list.
        int Ship::*part;
        std::vector<int Ship::*> faceon;
        int code;
        bool first_replaced;  // the first sub-list no longer shows its element
    };
    // The type turns the web into a compound web, which is what the second case depends on.
    host::ship::set_part_type(1, s_.w, "F2CMPWEB");
    const Case cases[] = {
        {"face-on plate: unchanged", &Ship::p, {&Ship::p}, plntextr::kRepUnchanged, false},
        {"face-on compound web: never drawn", &Ship::w, {&Ship::w}, plntextr::kRepNone, true},
        {"not face-on, no links: to be cut, nothing drawn to cut", &Ship::q, {}, plntextr::kRepCut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        subs_.clear();
        std::vector<int> faceon;
        for (auto f : c.faceon) faceon.push_back(s_.*f);
        int code = -1;
        EXPECT_EQ(position(s_.*c.part, 0, faceon, &code), 0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(sub(0), c.first_replaced ? std::vector<int>{0} : std::vector<int>{drawn_[0]});
        EXPECT_EQ(sub(1), c.first_replaced ? std::vector<int>{} : std::vector<int>{drawn_[1]});
    }
}

TEST_F(PartPositioning, AFaceOnPartDrawnUnchangedTakesItsExactSolidUnlessTyped) {
    struct Case {
        const char* what;
        int type_flag;
        bool exact;
    };
    const Case cases[] = {
        {"exact solid, its effects handed on", 0, true},
        {"a typed part: no exact solid", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both resets are needed in each round: the exact solid and type flag of the previous
        // case, and the elements already reported as effected, would otherwise still be there when
        // the next case is checked.
        host::ship::reset_positioning();
        host::ship::reset_profile_services();
        subs_.clear();
        // The effect list begins with a 0 on purpose. The check below expects {61, 62}, so a zero
        // entry must be passed over and not handed on as an element.
        host::ship::set_exact_solid(1, s_.q, 555, {0, 61, 62});
        host::ship::set_type_flag(1, s_.q, c.type_flag);
        int code = -1;
        EXPECT_EQ(position(s_.q, 0, {s_.q}, &code), 0);
        EXPECT_EQ(code, plntextr::kRepUnchanged);
        EXPECT_EQ(sub(0), c.exact ? std::vector<int>{555} : std::vector<int>{drawn_[0]});
        EXPECT_EQ(host::ship::effected_elements(), c.exact ? (std::vector<int>{61, 62}) : std::vector<int>{});
    }
}

TEST_F(PartPositioning, AStiffenerOnFaceOnSupportsIsDrawnAsTheirMarkLines) {
    const int m1 = line(1), m2 = line(2);
    struct Case {
        const char* what;
        std::vector<LinkEntry> entries;
        std::vector<int> faceon;
        int code;
        int marks;      // mark lines in the first sub-list, by the lines they come from
        // An empty pattern means that the part's own sub-lists must be left as they were, whereas
        // {0, 0} means that they were replaced by two zero items. Both occur with kRepNone, so the
        // code alone does not tell them apart.
        std::vector<int> pattern;  // which line each item of the first sub-list stands for (0: none)
    };
    // The items depend on the order of the supports. With m1 on the first and m2 on the second,
    // the list is m1's mark line, the same line again, then m2's, hence {1, 1, 2}. With 0 on the
    // second support, m1's line is simply repeated, hence {1, 1}. The last two cases differ only
    // in a link of another part placed ahead of the one with companion 0, and that changes the
    // outcome from not drawn to cut.
    const Case cases[] = {
        {"two supports, one line each: the first again after the second",
         {link_entry(s_.p, s_.l, s_.c, m1), link_entry(s_.q, s_.l, s_.c, m2)}, {s_.p, s_.q}, plntextr::kRepMarks, 3,
         {1, 1, 2}},
        {"a hull form counts as face-on", {link_entry(hull_, s_.l, s_.c, m1)}, {}, plntextr::kRepMarks, 1, {1}},
        {"two supports giving nothing: not drawn",
         {link_entry(s_.p, s_.l, s_.c, 0), link_entry(s_.q, s_.l, s_.c, 0)}, {s_.p, s_.q}, plntextr::kRepNone, 0,
         {0, 0}},
        {"a zero after a drawn line changes nothing",
         {link_entry(s_.p, s_.l, s_.c, m1), link_entry(s_.q, s_.l, s_.c, 0)}, {s_.p, s_.q}, plntextr::kRepMarks, 2,
         {1, 1}},
        {"a support not face-on, last: to be cut", {link_entry(s_.p, s_.l, s_.c, m1)}, {}, plntextr::kRepCut, 0, {}},
        {"companion 0 ends the walk", {link_entry(s_.p, s_.l, 0, m1), link_entry(s_.q, s_.l, s_.c, m2)},
         {s_.p, s_.q}, plntextr::kRepNone, 0, {}},
        {"another part's link first, then companion 0: to be cut",
         {link_entry(s_.p, s_.w, s_.c, m2), link_entry(s_.p, s_.l, 0, m1)}, {s_.p}, plntextr::kRepCut, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        subs_.clear();
        int code = -1;
        EXPECT_EQ(position(s_.l, links(c.entries), c.faceon, &code), 0);
        EXPECT_EQ(last_ier_, 0);
        EXPECT_EQ(code, c.code);
        const std::vector<int> first = sub(0);
        // Here the sub-lists must still show the original lines, so there are no mark lines to
        // compare and the rest of the loop body is skipped.
        if (c.pattern.empty()) {
            EXPECT_EQ(first, std::vector<int>{drawn_[0]});
            EXPECT_EQ(sub(1), std::vector<int>{drawn_[1]});
            continue;
        }
        ASSERT_EQ(first.size(), c.pattern.size());
        std::map<int, int> stands_for;  // pattern number to item
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (c.pattern[i] == 0) {
                EXPECT_EQ(first[i], 0);
                continue;
            }
            EXPECT_NE(first[i], 0);
            // emplace stores the item only when its pattern number is new and otherwise returns
            // the earlier one. For {1, 1, 2} the second item is thus compared with the first,
            // which proves that the same element is repeated and not a second copy of it.
            auto [it, fresh] = stands_for.emplace(c.pattern[i], first[i]);
            EXPECT_EQ(it->second, first[i]) << "item " << i;
            (void)fresh;
        }
        EXPECT_EQ(int(stands_for.size()), c.marks == 3 ? 2 : (c.marks == 0 ? 0 : 1));
        EXPECT_TRUE(sub(1).empty());
        for (auto [n, item] : stands_for) {
            int type = 0, form = 0, ier = 0;
            EXPECT_EQ(girtps(&n_, &item, &type, &form, &ier), 0) << "a mark line stands in the model";
        }
    }
}

TEST_F(PartPositioning, AFaceShownByAnotherFaceOfItsProfileIsDropped) {
    // This ties the face to the profile s_.l. The links in the cases below belong to that profile
    // and not to the face, so the decision about the face has to go through the reference.
    host::ship::set_support_reference(1, face_, s_.l);
    struct Case {
        const char* what;
        std::vector<LinkEntry> entries;
        std::vector<int> faceon;
        int code;
    };
    // The face itself is in the face-on list in all three cases. What changes the result is
    // whether a link of the profile leads to a plate that is in that list too: s_.p is listed in
    // the first case, while s_.q is missing in the second and is linked to another part in the
    // third.
    const std::vector<Case> cases{
        {"the profile on a face-on plate", {link_entry(s_.p, s_.l, s_.c, 0)}, {face_, s_.p}, plntextr::kRepNone},
        {"the profile on a plate not face-on", {link_entry(s_.q, s_.l, s_.c, 0)}, {face_}, plntextr::kRepUnchanged},
        {"no link of the profile", {link_entry(s_.q, s_.w, s_.c, 0)}, {face_, s_.q}, plntextr::kRepUnchanged},
    };
    // A second web of a compound web, shown by its main web M on a face-on plate.
    const int web2 = make("F2WEB");
    host::ship::set_part_type(1, web2, "F2FACE");
    // The web and its main web s_.m are registered together, so links of s_.m can decide about
    // web2 in the same way as links of the profile decide about the face.
    host::ship::set_compound_parts(1, web2, 1, s_.m, web2);
    const std::vector<Case> webs{
        {"the main web on a face-on plate", {link_entry(s_.p, s_.m, s_.c, 0)}, {web2, s_.p}, plntextr::kRepNone},
        {"the main web on a plate not face-on", {link_entry(s_.q, s_.m, s_.c, 0)}, {web2}, plntextr::kRepUnchanged},
    };
    // Both tables are vectors so that pointers to them have one type and a single loop can run the
    // face and the web through the same checks.
    for (const auto& [part, list] : {std::pair{face_, &cases}, std::pair{web2, &webs}}) {
        for (const Case& c : *list) {
            SCOPED_TRACE(c.what);
            subs_.clear();
            int code = -1;
            EXPECT_EQ(position(part, links(c.entries), c.faceon, &code), 0);
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(sub(0), c.code == plntextr::kRepNone ? std::vector<int>{0} : std::vector<int>{drawn_[0]});
        }
    }
}

TEST_F(PartPositioning, MarkLinesComeFromTheLinkPassOrTheShipGeneration) {
    const int l1 = line(1), l2 = line(2);
    // The order of the entries matters. The first has the right support and part but the wrong
    // companion, so a match on two fields would pick l2. Of the two full matches, the first gives
    // l1.
    const int list = links({link_entry(s_.p, s_.l, s_.w, l2), link_entry(s_.p, s_.l, s_.c, l1),
                            link_entry(s_.p, s_.l, s_.c, l2)});
    const int none = 0;
    int marks = 0, ier = 0;
    // The first entry of the support, part and companion gives the curve; no entry gives 0.
    ASSERT_EQ(rtbmkln(&n_, &s_.p, &s_.l, &s_.c, &list, &none, &marks, &ier), 0);
    own(marks);
    // The handle is passed in again, now non-zero, and the result is added to the same list. The
    // first call left one item and this one, with no entry for s_.q, adds a 0, which makes two.
    ASSERT_EQ(rtbmkln(&n_, &s_.q, &s_.l, &s_.c, &list, &none, &marks, &ier), 0);
    std::vector<int> items = read_words(marks);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0], 0);
    // The item is a new element made from l1 and not l1 itself.
    EXPECT_NE(items[0], l1);
    EXPECT_EQ(items[1], 0);
    // With the generation on: a curve the host finds straight is replaced by its line; every
    // curve is erased once its polyline is made; a 0 curve gives a 0 polyline.
    host::ship::set_generation(true);
    const double at[3] = {5, 5, 5};
    int point = 0;
    ASSERT_EQ(giwpt(&n_, at, &point, &ier), 0);
    const int straight = line(4);
    // The first mark curve is a point for which the host reports a straight line. The polyline is
    // made from that line, and both elements must be gone afterwards.
    host::ship::set_straight_line(1, point, straight);
    const int l3 = line(3);
    host::ship::set_mark_curves(1, s_.q, s_.l, s_.c, {point, 0, l3});
    int generated = 0;
    ASSERT_EQ(rtbmkln(&n_, &s_.q, &s_.l, &s_.c, &list, &none, &generated, &ier), 0);
    own(generated);
    items = read_words(generated);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NE(items[0], 0);
    EXPECT_EQ(items[1], 0);
    EXPECT_NE(items[2], 0);
    // All the inputs of the generation are used up by the call: the point, the line that replaced
    // it and the ordinary curve. Asking for the type of an erased element fails, so guerjo()
    // follows each of these expected errors.
    for (int gone : {point, straight, l3}) {
        int type = 0, form = 0;
        EXPECT_NE(girtps(&n_, &gone, &type, &form, &ier), 0) << gone;
        guerjo();
    }
    // No mark curves: nothing added, no list made.
    int empty = 0;
    // The link list does hold an entry for this support, part and companion, with l2 as its curve.
    // The handle still stays 0, because with the generation on the curves come from the generation
    // and not from the links.
    ASSERT_EQ(rtbmkln(&n_, &s_.p, &s_.l, &s_.w, &list, &none, &empty, &ier), 0);
    EXPECT_EQ(empty, 0);
}

TEST_F(PartPositioning, TheGraphicReplacementDecidesByDirection) {
    host::ship::set_generation(true);
    const int curve = line(3);
    struct Joint {
        host::be_i32 part, partner, value;
    };
    const int joints = list_of(std::vector<Joint>{});
    // In the joint the plate s_.p is the first field and the stiffener s_.l the partner, although
    // s_.l is the part being drawn. Its face-on partner therefore has to be found from the second
    // field, and the three values match the support, part and companion of the mark curve.
    const int with_joint = list_of(std::vector<Joint>{{host::be_i32(s_.p), host::be_i32(s_.l), host::be_i32(s_.c)}});
    host::ship::set_mark_curves(1, s_.p, s_.l, s_.c, {curve});
    host::ship::set_exact_solid(1, s_.p, 77);
    // A part is face-on when its direction runs along the view normal (0, 0, 1). s_.p points along
    // z and so is face-on; s_.l points along x, at right angles to the normal, and is not. The
    // part number is stored as a double in the key.
    plntextr::DirectionRecord dp{}, dl{};
    dp.key = double(s_.p);
    dp.direction[2] = 1.0;
    dl.key = double(s_.l);
    dl.direction[0] = 1.0;
    const int directions = list_of(std::vector<plntextr::DirectionRecord>{dp, dl});
    const double normal[3] = {0, 0, 1}, tolerance = 1e-9;
    struct Case {
        const char* what;
        int part;
        int joint_list;
        int code;
        // A value of -2 stands for the exact solid 77, and 0 is compared literally.
        int first;  // the first sub-list's single item: -1 a new mark line
    };
    // The case with the joint uses up the mark curve, since the call erases it, so a further case
    // that needs the curve would have to make a new one.
    const Case cases[] = {
        {"face-on: its exact solid", s_.p, joints, plntextr::kRepUnchanged, -2},
        {"not face-on without joints: dropped", s_.l, joints, plntextr::kRepNone, 0},
        {"not face-on on a face-on joint partner: its mark line", s_.l, with_joint, plntextr::kRepMarks, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        subs_.clear();
        const int elements = part_elements();
        char cls[8];
        host::copy_out(host::objects::find({1, c.part})->cls, cls, 8);
        int code = -1, ier = 0;
        EXPECT_EQ(rtbpoge(&n_, &view_, &tolerance, normal, &c.part, &c.joint_list, cls, &directions, &elements, &code,
                          &ier, 8),
                  0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(code, c.code);
        const std::vector<int> first = sub(0);
        if (c.first == -2) {
            EXPECT_EQ(first, (std::vector<int>{77}));
        } else if (c.first == -1) {
            ASSERT_EQ(first.size(), 1u);
            EXPECT_NE(first[0], 0);
            EXPECT_NE(first[0], curve);
            int type = 0, form = 0;
            EXPECT_NE(girtps(&n_, &curve, &type, &form, &ier), 0) << "the mark curve is erased";
            guerjo();
        } else {
            EXPECT_EQ(first, std::vector<int>{c.first});
        }
    }
}

TEST_F(PartPositioning, AFailureAtEachHostCallIsReturnedAndLeavesNoListBehind) {
    const int m1 = line(1), m2 = line(2);
    const std::vector<LinkEntry> entries{link_entry(s_.p, s_.l, s_.c, m1), link_entry(s_.q, s_.l, s_.c, m2)};
    // The first run only records. It must succeed and reach the mark lines, because the routines
    // and call counts taken from it decide which failures are tried afterwards.
    before_call_ = [] { host::journal::record(true); };
    int code = 0;
    ASSERT_EQ(position(s_.l, links(entries), {s_.p, s_.q}, &code), 0);
    ASSERT_EQ(code, plntextr::kRepMarks);
    std::map<std::string, int> counts;
    for (const auto& call : host::journal::calls()) ++counts[call.routine];
    int failures = 0;
    for (const auto& [routine, count] : counts) {
        // Each recorded call is failed in its turn: a routine called three times gets three
        // rounds, failing the first, second and third call.
        for (int nth = 1; nth <= count; ++nth) {
            SCOPED_TRACE(routine + " #" + std::to_string(nth));
            // The lists of the previous round are released before the count is taken, so that the
            // number in before does not include any that are released later in this round.
            for (int& h : lists_) release(&h);
            lists_.clear();
            subs_.clear();
            const std::size_t before = host::live_lists();
            const int l1 = line(1), l2 = line(2);
            const int list = links({link_entry(s_.p, s_.l, s_.c, l1), link_entry(s_.q, s_.l, s_.c, l2)});
            // The loop variables are structured bindings, which a lambda cannot capture before
            // C++20, so plain copies are made for it.
            const std::string name = routine;
            const int n = nth;
            before_call_ = [name, n] { host::journal::fail(name, 77, n); };
            const int result = position(s_.l, list, {s_.p, s_.q}, &code);
            // Not every failing host call has to make the routine fail. When it does fail, the
            // injected number 77 must come back unchanged as the error number.
            if (result != 0) {
                ++failures;
                EXPECT_EQ(last_ier_, 77);
            }
            guerjo();
            host::journal::reset();
            for (int& h : lists_) release(&h);
            lists_.clear();
            // Once the fixture's own lists are released the count must be back at its start.
            // Anything above that is a list made inside rtbposi and not released on the failing
            // path.
            EXPECT_EQ(host::live_lists(), before);
        }
    }
    EXPECT_GT(failures, 0);
}

}  // namespace

namespace {

// A part not face-on and without links, whose drawn element is a box solid crossed by the view
// plane z = 100: drawn as its section, the box's visualisation carried onto the face.
TEST_F(PartPositioning, APartCrossedByTheViewPlaneIsDrawnAsItsSection) {
    host::model::Solid box;
    // The three low bits of k choose x, y and z, which gives a box of 200 by 300 by 400. The faces
    // below count vertices from 1, so vertex 6 is k = 5, with bits 1 and 4 set: the corner (200,
    // 0, 400). The plane z = 100 lies between bottom and top and crosses the four upright faces.
    for (int k = 0; k < 8; ++k)
        box.vertices.push_back({(k & 1) ? 200.0 : 0.0, (k & 2) ? 300.0 : 0.0, (k & 4) ? 400.0 : 0.0});
    for (const std::vector<int>& q : std::vector<std::vector<int>>{
             {1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}})
        box.faces.push_back({{0, 0, 1}, {q}});
    int solid = 0, ier = 0;
    ASSERT_EQ(host::model::add_element(*host::model::slot(1), 17, 1, host::model::solid_block(box), &solid), 0);
    const host::Fixed<16> visualisation("VISUALIZATION");
    const int shade = 4;
    ASSERT_EQ(gicgra(&n_, &solid, visualisation.data(), &shade, &ier, visualisation.size()), 0);
    // This test builds its own one-record element list instead of using position(), whose lines
    // never meet the plane and so cannot give a section.
    MemberRecord m{};
    m.elem = solid;
    m.drawn = list_of(words({solid}));
    host::pad(m.grtype, 8);
    const int elements = list_of(std::vector<MemberRecord>{m});
    const double origin[3] = {100, 100, 100}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    int plane = 0;
    ASSERT_EQ(gcwpln(&n_, origin, u, v, &plane, &ier), 0);
    const int faceon = list_of(words({})), links = 0, zero = 0;
    ASSERT_EQ(gicbrp(&n_, &zero, &ier), 0);
    char cls[8];
    host::copy_out(host::objects::find({1, s_.q})->cls, cls, 8);
    const host::model::Model& model = *host::model::slot(1);
    // Taken after the solid and the plane have been made, so any element with a higher number
    // comes from the call itself.
    const int elements_before = model.elements();
    int code = -1;
    ASSERT_EQ(rtbposi(&n_, &plane, &s_.q, &links, cls, &faceon, &elements, &code, &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(code, plntextr::kRepSection);
    const std::vector<int> drawn = read_words(m.drawn);
    ASSERT_EQ(drawn.size(), 1u);
    int type = 0, form = 0, value = 0;
    ASSERT_EQ(girtps(&n_, &drawn[0], &type, &form, &ier), 0);
    EXPECT_EQ(type, 6);
    ASSERT_EQ(girgra(&n_, &drawn[0], visualisation.data(), &value, &ier, visualisation.size()), 0);
    EXPECT_EQ(value, shade);
    int setting = -1;
    ASSERT_EQ(girbrp(&n_, &setting, &ier), 0);
    EXPECT_EQ(setting, 0) << "the background plane is given back";
    // Of what the section made, only the face stays, with the plane and sides it is made of.
    namespace hm = host::model;
    const auto face = hm::block(hm::record(model, drawn[0]));
    // The first block of the face holds the plane's number at offset 0 and the count of sides at
    // offset 4. Each following block starts with the number of one side. These elements have to
    // stay, because the face refers to them.
    std::vector<int> kept{drawn[0], hm::get32(face[0], 0)};
    for (int k = 0; k < hm::get32(face[0], 4); ++k) kept.push_back(hm::get32(face[1 + std::size_t(k)], 0));
    for (int e = elements_before + 1; e <= model.elements(); ++e)
        if (hm::record(model, e) != nullptr) {
            EXPECT_NE(std::find(kept.begin(), kept.end(), e), kept.end())
                << "element " << e << " of type " << hm::header(hm::record(model, e)).type << " left";
        }
}

// Mark lines made by the ship generation: a failure at any host call leaves no element of the
// call in the model unless the part's graphic-element list holds it.
TEST_F(PartPositioning, AFailureWhileMarkLinesAreMadeLeavesNoElementBehind) {
    host::ship::set_generation(true);
    const host::model::Model& model = *host::model::slot(1);
    // Fresh curves are needed for each round because a successful call erases the ones it was
    // given. The links carry geometry 0, so the mark lines can come only from the generation: two
    // for the first support and one for the second.
    const auto prepare = [&] {
        host::ship::set_mark_curves(1, s_.p, s_.l, s_.c, {line(1), line(2)});
        host::ship::set_mark_curves(1, s_.q, s_.l, s_.c, {line(3)});
        return links({link_entry(s_.p, s_.l, s_.c, 0), link_entry(s_.q, s_.l, s_.c, 0)});
    };
    int code = 0;
    before_call_ = [] { host::journal::record(true); };
    ASSERT_EQ(position(s_.l, prepare(), {s_.p, s_.q}, &code), 0);
    ASSERT_EQ(code, plntextr::kRepMarks);
    std::map<std::string, int> counts;
    for (const auto& call : host::journal::calls()) ++counts[call.routine];
    host::journal::reset();
    int failures = 0;
    for (const auto& [routine, count] : counts) {
        // GIERAS is the one routine not failed here, so the check on leftover elements says
        // nothing about a failure of that call.
        if (routine == "GIERAS") continue;
        for (int nth = 1; nth <= count; ++nth) {
            SCOPED_TRACE(routine + " #" + std::to_string(nth));
            subs_.clear();
            const int list = prepare();
            int first_new = 0;
            const std::string name = routine;
            const int n = nth;
            before_call_ = [&, name, n] {
                // The limit is set inside the hook, after position() has made its lines and plane,
                // so only elements made by rtbposi are examined.
                first_new = model.elements() + 1;
                host::journal::fail(name, 77, n);
            };
            if (position(s_.l, list, {s_.p, s_.q}, &code) != 0) ++failures;
            guerjo();
            host::journal::reset();
            // Mark lines already handed over to a sub-list before the failure may stay, since the
            // part's list still refers to them. A new element that no sub-list holds would be
            // unreachable.
            std::vector<int> held;
            for (int k = 0; k < int(subs_.size()); ++k)
                for (int e : sub(k)) held.push_back(e);
            for (int e = first_new; e <= model.elements(); ++e) {
                if (host::model::record(model, e) == nullptr) continue;
                if (std::find(drawn_.begin(), drawn_.end(), e) != drawn_.end()) continue;
                EXPECT_NE(std::find(held.begin(), held.end(), e), held.end())
                    << "element " << e << " of type " << host::model::header(host::model::record(model, e)).type
                    << " left";
            }
        }
    }
    EXPECT_GT(failures, 0);
}

TEST_F(PartPositioning, ALinkListOfAnotherRecordSizeIsRefused) {
    int code = -1;
    // The list consists of single words instead of LinkEntry records. The call must refuse it by
    // its record size and not read words as links, and it must still set the code, which starts at
    // -1, to kRepNone.
    EXPECT_EQ(position(s_.l, list_of(words({s_.p, s_.l})), {s_.p}, &code), 1);
    EXPECT_EQ(last_ier_, 593);
    EXPECT_EQ(code, plntextr::kRepNone);
    guerjo();
}

}  // namespace
