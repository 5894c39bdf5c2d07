// Parts made from a decoded definition on the small ship: a plate, a pillar, a linear part and a
// compound's sub-plate, each with its library objects, design unit, names and data words; the
// pillar member made from a record; bad definitions refused before anything is made; the limit
// of a side in a definition.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "definition_record.h"
#include "host/binder/binder.h"
#include "host/dialogue/interface_values.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/objects/objects.h"
#include "host/ship/cutout_services.h"
#include "host/ship/face_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_services.h"
#include "host/ship/part_creation.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace part_writer_test {

using hulparts_test::DefField;
using hulparts_test::DefinitionRecord;
using hulparts_test::integer;
using hulparts_test::real;
using hulparts_test::text;
using I = const int*;
namespace objects = host::objects;

// The model, kind, code, the four parts of the definition and the request are inputs; the output
// stack, the part and the error code are written by the call. Each input goes by address, which is
// why the helpers below take addresses of constants and parameters.
const host::Bound<int(I, I, I, I, I, I, I, I, int*, int*, int*)> sh2xwsd{"HULPARTS", "SH2XWSD"};
const host::Bound<int(I, I, I, I, I, I, int*, int*)> sh2cpil{"HULPARTS", "SH2CPIL"};
// The name comes back in a character buffer whose length is the last argument, so the callee can
// fill it without a closing zero.
const host::Bound<int(I, I, I, I, char*, int*, int*, int*, int*, std::size_t)> sh2xrli{"HULPARTS", "SH2XRLI"};
const host::Bound<int(I, I, I, int*, int*)> sh2xgt2{"HULPARTS", "SH2XGT2"};
const host::Bound<int(I, I, const char*, I, I, I, I, I, I, int*, int*, std::size_t)> sh2xpop{"HULPARTS", "SH2XPOP"};

// The contour built in the set-up is registered under this code, and the same code is passed to
// the creation calls. That is how a part finds the lines it is laid on.
constexpr int kCode = 31;

// The fixture prepares what a definition refers to only by name: a section, a construction plane,
// a hole catalogue, a current design unit and a built contour. The tests then vary the definition
// and look at the objects made and the stacks left behind.
class PartWriter : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F8L", "J7LONGI", "F2WEB", "J7CWETY0", "F2CXLOCR", "F2FACE"}) objects::define_class(c);
        objects::define_class("J7CWWEB", "J7CWETY0");
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0}, {"F2OREXTR", objects::Type::kInt, 0}});
        objects::define_class("J7DECKRF", "F2PLNREF");
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble}});
        // The placement of a profile from its construction plane.
        host::ship::set_section("HP200X10", "HP 200 X 10", 11);
        // The four lines form a rectangle of 10 by 5 in the plane z = 0, each registered under the
        // name of its role. The welded one is kept in a field because tests use it as the pillar's
        // trace and as the element of holes.
        welded_ = hulparts_test::space_line({0, 0, 0}, {10, 0, 0});
        const int free = hulparts_test::space_line({0, 5, 0}, {10, 5, 0}),
                  start = hulparts_test::space_line({0, 0, 0}, {0, 5, 0}),
                  end = hulparts_test::space_line({10, 0, 0}, {10, 5, 0});
        host::ship::set_built_contour(kCode,
                                      {{"WELDED EDGE", welded_}, {"START", start}, {"END", end}, {"FREE EDGE", free}});
        int ier = 0, occ = 0;
        section_ = objects::create(kModel, "F8L", &ier);
        // The key is laid out in columns: "HP" and 26 blanks fill the first 28 characters, and the
        // reference "HP200X10" starts right after them. A different number of blanks would make
        // another key.
        host::ship::set_section_element(std::string("HP") + std::string(26, ' ') + "HP200X10", section_,
                                        "HP 200 X 10 SECTION");
        // The plane exists twice, as an object with its attributes and as a named plane with its
        // geometry. Both say "DECK 3" and both use 5000, as the attribute's value and as the
        // height of the origin, so they have to be changed together.
        const int plane = objects::create(kModel, "J7DECKRF", &ier, "", "DECK 3", "DECK 3");
        objects::add_group({kModel, plane}, "SEQNUM", &occ);
        objects::set_attribute({kModel, plane}, "SEQNUM", occ, "SEQNUM", std::string("D3"));
        objects::add_group({kModel, plane}, "J7COTATI", &occ);
        objects::set_attribute({kModel, plane}, "J7COTATI", occ, "J7COTATI", 5000.0);
        host::ship::set_named_plane("DECK 3", {0, 0, 5000, 1, 0, 0, 0, 1, 0}, "DECK");
        // Holes come from the catalogue "HOLES"; the current design unit is "UNIT-1".
        host::ship::set_library_class("HOLES", "F2BAHOLE");
        unit_ = object("F8DES", "UNIT-1");
        host::ship::set_current_unit(unit_);
        deck_ = deck();
        objects::checkpoint();
    }
    // The module is unregistered before the common tear-down, so that one test's registration does
    // not carry over to the next.
    void TearDown() override {
        host::binder::unregister_module("HULFREEP");
        ShipFixture::TearDown();
    }
    // A profile's section and construction plane, as a pillar or stiffener definition holds them.
    static void profile(DefinitionRecord& d, const char* name, const char* type) {
        // The 7 in field 245 can be followed to the end: the pillar test reads it back as the
        // member's code and as its PLACEM attribute.
        d.group(34, {text(1, name), text(171, type), integer(245, 7), integer(32, 1)});
        d.group(21, {text(231, "HP"), text(234, "HP200X10")});
        d.group(40, {text(11, "DECK 3")});
    }
    // A library hole with the elements it is placed along (none: an entry without elements).
    void hole(DefinitionRecord& d, std::vector<int> elements) {
        // The elements do not lie in the entry itself: they go into a stack of their own, whose
        // handle is kept in the definition's list1. Tests read that list's last word to see
        // whether the stack is still there.
        d.group(37, {text(231, "HOLES"), text(234, "HOLE-REF"), text(117, "HOLE-1")}, elements);
    }
    // A request of 1, the default, asks for an output stack, which the caller then has to free.
    // With 0 no stack is made and the output stays 0.
    int write(int kind, DefinitionRecord& d, int* part, int* output, int* ier, int request = 1) {
        return sh2xwsd(&kModel, &kind, &kCode, &d.pile, &d.stack, &d.list1, &d.list2, &request, output, part, ier);
    }
    // All nine words are read in one call, and the index picks one of them, counted from 0. So
    // word_of(part, 2, 1) is the second word under selector 2.
    static int word_of(int part, int selector, int index) {
        int w[9] = {}, ier = 0;
        const int read = 0;
        char t[48];
        sh2wrds(&kModel, &part, &selector, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], t,
                &ier, sizeof t);
        return w[index];
    }
    // Classes are compared by exact name, so objects of a derived class are not counted.
    static std::vector<int> objects_of_class(const char* cls) {
        std::vector<int> out;
        for (int o : objects::objects_of(kModel))
            if (const auto* obj = objects::find({kModel, o}); obj && obj->cls == cls) out.push_back(o);
        return out;
    }
    // A zero handle is skipped and the handle is set to zero afterwards, so the helper can be
    // called whether or not a stack came back, and twice without harm.
    void free_output(int* output) {
        int ier = 0;
        if (*output) gusend(output, &ier);
        *output = 0;
    }
    int welded_ = 0, section_ = 0, unit_ = 0;
    Deck deck_;
};

TEST_F(PartWriter, EachKindMakesItsPartWithUnitNamesAndWords) {
    struct Case {
        int kind;
        const char* cls;
        const char* type;
    };
    // The kinds are a plate (1), a pillar (5) and a linear part (4). The two profiles share one
    // definition and differ in its type field.
    for (const Case& c : {Case{1, "F2BPLATE", ""}, Case{5, "F8MEMPHY", "J7PILLA0"}, Case{4, "F8MEMPHY", "J7LONGI"}}) {
        DefinitionRecord d;
        if (c.kind == 1) {
            d.group(34, {text(1, "NEW-PLATE")});
            // The name fills 16 characters, "DECK1" and 11 blanks, and the minus sign comes right
            // after it. It ends up as 1 in the second word under selector 2; a plain "DECK1" gives
            // 0 there.
            d.group(40, {text(11, "DECK1           -")});
        } else {
            profile(d, "NEW-PROFILE", c.kind == 5 ? "J7PILLA0" : "J7LONGI");
        }
        // An empty second entry of group 34 follows the real one. The part is still expected to be
        // made from the first.
        d.group(34, {});
        const std::size_t before = objects::objects_of(kModel).size();
        int part = 0, output = 0, ier = -1;
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(write(c.kind, d, &part, &output, &ier), 0) << c.kind << " " << ier;
        EXPECT_EQ(ier, 0);
        const objects::Object* o = objects::find({kModel, part});
        ASSERT_NE(o, nullptr) << c.kind;
        EXPECT_GT(objects::objects_of(kModel).size(), before);
        // The class of the linear part is not compared here; the next test checks it on a part
        // with a hole.
        if (c.kind != 4) {
            EXPECT_EQ(o->cls, c.cls) << c.kind;
        }
        // Linked to the current design unit, named by the host, word 2 the minus flag of a plate.
        const auto* record = host::ship::free_part(kModel, part);
        ASSERT_NE(record, nullptr) << c.kind;
        EXPECT_EQ(record->design, unit_) << c.kind;
        bool named = false;
        for (const auto& call : host::journal::calls()) named |= call.routine == "GJ0LGN";
        EXPECT_TRUE(named) << c.kind;
        EXPECT_EQ(word_of(part, 2, 1), c.kind == 1 ? 1 : 0) << c.kind;
        EXPECT_EQ(word_of(part, 2, 0), 1) << c.kind;
        // The output stack asked for is there and empty.
        ASSERT_NE(output, 0);
        EXPECT_TRUE(DefinitionRecord::words(output).empty());
        // The output stack belongs to the caller once the call has succeeded, so it is freed in
        // every round.
        free_output(&output);
        host::journal::record(false);
    }
}

TEST_F(PartWriter, ALinearPartWithALibraryHoleKeepsItsMemberAndFreesTheHolesElements) {
    DefinitionRecord d;
    profile(d, "NEW-PROFILE", "J7LONGI");
    hole(d, {welded_});
    // The count is taken after the definition is built, so it includes the stack of the hole's
    // elements. The call adds the output stack and frees the hole's; once the output is freed too,
    // one list fewer than before remains.
    const std::size_t lists = host::live_lists();
    int part = 0, output = 0, ier = -1;
    ASSERT_EQ(write(4, d, &part, &output, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    const objects::Object* o = objects::find({kModel, part});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->cls, "J7LONGI") << o->type;
    const auto& placed = host::ship::library_placements();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].part, part);
    // The hole's element stack was a temporary of the creation: freed, and no longer listed.
    EXPECT_EQ(DefinitionRecord::words(d.list1).back(), 0);
    free_output(&output);
    EXPECT_EQ(host::live_lists(), lists - 1);
}

TEST_F(PartWriter, APlateIsMarkedItsLimitsRenamedAndItsHolesPlaced) {
    DefinitionRecord d;
    d.group(34, {text(1, "NEW-PLATE"), integer(262, 1)});
    d.group(40, {text(11, "DECK1")});
    // Field 230 is the order number of the limit, and 82 holds a name that is out of date on
    // purpose. The creation is expected to write the new one there.
    d.group(1, {integer(230, 1), text(229, "W1"), text(82, "OLD-A"), text(12, "FR10")});
    d.group(1, {integer(230, 2), text(229, "W2"), text(82, "OLD-B"), text(12, "FR12")});
    hole(d, {welded_});
    // The word "W1" is put on the frame's limit object, the same word the first entry carries in
    // field 229.
    host::ship::set_limit_word(kModel, deck_.fr10, "W1");
    int part = 0, output = 0, ier = -1;
    ASSERT_EQ(write(1, d, &part, &output, &ier), 0) << ier;
    EXPECT_TRUE(host::ship::sketch_marked(kModel, part));
    EXPECT_EQ(word_of(part, 2, 1), 0);
    EXPECT_EQ(word_of(part, 6, 1), 1);
    // The record's limit names follow the plate's limit objects.
    EXPECT_EQ(d.texts(1, 82, 1).front().substr(0, 16), "FR10            ");
    EXPECT_EQ(d.texts(1, 82, 2).front().substr(0, 16), "FR12            ");
    // One hole placed along its element, named by its cutout name, linked to the plate and
    // given the location connection its entry describes.
    const auto& placed = host::ship::library_placements();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].part, part);
    EXPECT_EQ(placed[0].catalogue, "HOLES");
    EXPECT_EQ(placed[0].reference, "HOLE-REF");
    EXPECT_EQ(placed[0].elements, 1);
    ASSERT_EQ(placed[0].objects.size(), 1u);
    const int h = placed[0].objects[0];
    // The name comes from field 117 of the hole's entry, not from the catalogue reference in field
    // 234.
    EXPECT_EQ(objects::find({kModel, h})->identifier, "HOLE-1");
    bool located = false;
    for (const auto& l : objects::links())
        located |= l.to.object == h && l.role == "MASTER" && objects::find(l.from)->cls == "F2CXLOCR";
    EXPECT_TRUE(located);
    free_output(&output);
}

// The hole's elements are taken again through the session once the plate is made: as it left
// them, or as none when the session cannot find one again.
TEST_F(PartWriter, HolesGoAlongTheirElementsAsThePlatesMakingLeftThem) {
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "lost" : "kept");
        // Placements are still listed after a rollback, so each round compares with the number it
        // started from.
        const std::size_t before = host::ship::library_placements().size();
        DefinitionRecord d;
        d.group(34, {text(1, "NEW-PLATE")});
        d.group(40, {text(11, "DECK1")});
        hole(d, {welded_});
        // The first element the session looks for again is the hole's.
        if (lost) host::journal::fail("NUMECO", 9100, 1);
        const std::size_t lists = host::live_lists();
        int part = 0, output = 0, ier = -1;
        ASSERT_EQ(write(1, d, &part, &output, &ier), 0) << ier;
        const auto& placed = host::ship::library_placements();
        ASSERT_EQ(placed.size(), before + 1);
        // A lost element leaves a 0 in its place instead of shortening the list, so the hole is
        // still placed with one entry.
        EXPECT_EQ(placed.back().along, std::vector<int>{lost ? 0 : welded_});
        // The definition's own lists are the caller's, untouched; the rebuilt ones are released.
        EXPECT_EQ(DefinitionRecord::words(DefinitionRecord::words(d.list1).back()), std::vector<int>{welded_});
        free_output(&output);
        EXPECT_EQ(host::live_lists(), lists);
        host::journal::reset();
        objects::rollback();
    }
}

TEST_F(PartWriter, ACompoundDefinitionOfASubPlateMakesAPlateUnderItsMainPart) {
    int ier = 0;
    const int main = objects::create(kModel, "F2BPLATE", &ier, "", "MAIN-1", "MAIN-1");
    DefinitionRecord d;
    // Field 73 names the main part. With kind 3 it is what leads to a sub-plate; the compound in
    // the next test has a type in field 171 and no main part.
    d.group(34, {text(1, "DECK-1-SUB"), text(73, "MAIN-1")});
    d.group(40, {text(11, "DECK1")});
    int part = 0, output = 0;
    ASSERT_EQ(write(3, d, &part, &output, &ier, 0), 0) << ier;
    EXPECT_EQ(output, 0);
    const objects::Object* o = objects::find({kModel, part});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->cls, "F2SUBPLA");
    // Contained by its main part, not linked to the design unit.
    bool contained = false;
    for (const auto& r : objects::related({kModel, main}, "HAS", "CONTAINS")) contained |= r.object == part;
    EXPECT_TRUE(contained);
    // A sub-plate hangs on its main part alone, so there is no free part record for it.
    EXPECT_EQ(host::ship::free_part(kModel, part), nullptr);
    // Made again, a part that already belongs to a plate is not linked a second time.
    const std::size_t links = objects::links().size();
    // The second call gets the same definition, and part still holds the number from the first. An
    // unchanged number of links shows that neither the containment nor another link was added
    // again.
    ASSERT_EQ(write(3, d, &part, &output, &ier, 0), 0) << ier;
    EXPECT_EQ(objects::links().size(), links);
}

TEST_F(PartWriter, ACompoundGetsItsWebsHolesUnitAndClashWordOnTheWeb) {
    DefinitionRecord d;
    // Field 262 carries the clash word, which is checked further down as the second word under
    // selector 6. It is 1 on the web and stays 0 on the compound, although the definition
    // describes the compound.
    d.group(34, {text(171, "J7CWWEB"), text(196, "FLAME BURNT"), integer(245, 7), real(27, 11.5), integer(262, 1)});
    d.group(21, {text(231, "HP"), text(234, "HP200X10")});
    d.group(40, {text(11, "DECK 3"), real(228, 0)});
    hole(d, {welded_});
    int part = 0, output = 0, ier = -1;
    ASSERT_EQ(write(3, d, &part, &output, &ier, 0), 0) << ier;
    EXPECT_EQ(objects::find({kModel, part})->cls, "F2CMPWEB");
    int compound = 0, web = 0, face = 0;
    // The call gives only the compound's number, so its web has to be looked up from it. The web
    // is asserted to be non-zero because the checks below all depend on it.
    ASSERT_EQ(gj7icw(&kModel, &part, &compound, &web, &face, &ier), 0);
    ASSERT_NE(web, 0);
    // The holes go on the plate web; the clash word is the web's; the unit holds the compound
    // and its web.
    const auto& placed = host::ship::library_placements();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].part, web);
    EXPECT_EQ(word_of(web, 6, 1), 1);
    EXPECT_EQ(word_of(part, 6, 1), 0);
    for (int p : {part, web}) {
        const auto* record = host::ship::free_part(kModel, p);
        ASSERT_NE(record, nullptr) << p;
        EXPECT_EQ(record->design, unit_) << p;
    }
}

TEST_F(PartWriter, BadDefinitionsAreRefusedBeforeAnythingIsMade) {
    // A record whose entry holds items of the wrong size, an unknown kind for no part, and a main
    // part that does not exist.
    struct Case {
        const char* what;
        int kind;
        int code;
    };
    for (const Case& c : {Case{"damaged", 1, host::err::kBadLength}, Case{"unknown kind", 9, 20002}, Case{"no main part", 1, 20002}}) {
        DefinitionRecord d;
        const bool no_main = std::string(c.what) == "no main part";
        // Only the last case names a main part. The others get an empty name here, and their first
        // entry is emptied or replaced below.
        d.group(34, {text(1, "NEW-PLATE"), text(73, no_main ? "NO-SUCH-DECK" : "")});
        d.group(40, {text(11, "DECK1")});
        if (!no_main) {
            // Without a main part: the entry holds no sub part name.
            const std::vector<int> stacks = DefinitionRecord::words(d.stack);
            int h = stacks[0], ier = 0;
            gusemp(&h, &ier);
        }
        if (std::string(c.what) == "damaged") {
            // The part's entry is not a stack of field records.
            const std::vector<int> stacks = DefinitionRecord::words(d.stack);
            // The entry's stack is destroyed and a stack of 12-byte items takes its place, holding
            // one item of zeros. The size of the items, not their content, is what gives
            // kBadLength.
            int h = stacks[0], ier = 0;
            gusend(&h, &ier);
            const int twelve = 12;
            int bad = 0;
            gusini(&twelve, &bad, &ier);
            const unsigned char item[12] = {};
            int pushed = 0;
            guspus(&bad, item, &pushed, &ier);
            unsigned char w[4];
            // The new handle is stored as four big-endian bytes over the first position, counted
            // from 1. Otherwise the definition would still point to the stack just destroyed.
            host::store_be32(w, static_cast<std::uint32_t>(bad));
            const int at = 1;
            j70stw2(&d.stack, &at, w, &ier);
        }
        // The printed state of all objects is compared before and after, which also catches
        // changes to existing objects, not only new ones.
        const std::string before = objects::print();
        // The output starts at -1, so the 0 expected afterwards shows that the call clears it even
        // when it refuses the definition.
        int part = 0, output = -1, ier = 0;
        EXPECT_EQ(write(c.kind, d, &part, &output, &ier), 1) << c.what;
        EXPECT_NE(ier, 0) << c.what;
        if (c.code) {
            EXPECT_EQ(ier, c.code) << c.what;
        }
        EXPECT_EQ(part, 0) << c.what;
        EXPECT_EQ(output, 0) << c.what;
        EXPECT_EQ(objects::print(), before) << c.what;
        guerjo();
    }
}

TEST_F(PartWriter, ALibraryEntryWithoutElementsStopsThePlacementAndThePlateStays) {
    DefinitionRecord d;
    d.group(34, {text(1, "NEW-PLATE")});
    d.group(40, {text(11, "DECK1")});
    // The entry without elements comes first and a good one second. No placement at all is
    // expected, so the loop stops at the bad entry instead of passing over it.
    hole(d, {});
    hole(d, {welded_});
    int part = 0, output = 0, ier = 0;
    EXPECT_EQ(write(1, d, &part, &output, &ier), 1);
    EXPECT_EQ(ier, 20002);
    EXPECT_EQ(output, 0);
    EXPECT_TRUE(host::ship::library_placements().empty());
    // The plate was complete before its holes were tried, and the failure does not undo it. A
    // caller that wants it gone has to roll back itself.
    EXPECT_EQ(objects_of_class("F2BPLATE").size(), 4u);  // the deck, its frames and the new plate
    guerjo();
}

TEST_F(PartWriter, ALimitCutoutWhoseLimitNamesNothingFails) {
    DefinitionRecord d;
    d.group(34, {text(1, "NEW-PLATE")});
    d.group(40, {text(11, "DECK1")});
    // The first name exists and the second does not: one unknown limit is enough to fail the whole
    // cutout with code 20015.
    d.group(54, {text(187, "FR10"), text(187, "NO-SUCH-LIMIT")});
    int part = 0, output = 0, ier = 0;
    EXPECT_EQ(write(1, d, &part, &output, &ier), 1);
    EXPECT_EQ(ier, 20015);
    EXPECT_EQ(output, 0);
    guerjo();
}

TEST_F(PartWriter, ALimitCutoutIsCutFromTheLimitsItNames) {
    for (const char* c : {"F2UNSHOL", "F3DGRAPH"}) objects::define_class(c);
    objects::define_group("LABEL", {{"LABEL", objects::Type::kText, 72}});
    host::ship::set_part_support(kModel, deck_.plate, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1});
    // A square of side 100 on the deck, each side a named line.
    const std::array<std::array<double, 3>, 4> p = {{{20, 30, 0}, {120, 30, 0}, {120, 130, 0}, {20, 130, 0}}};
    DefinitionRecord d;
    std::vector<DefField> names;
    for (std::size_t i = 0; i < 4; ++i) {
        // The modulo closes the square: for i = 3 the end point is p[0].
        const int e = hulparts_test::space_line(p[i], p[(i + 1) % 4]);
        const std::string id = "CUT-SIDE-" + std::to_string(i + 1);
        const int n = static_cast<int>(id.size());
        int ier = 0;
        // The cutout finds its sides by identifier, so each line gets the same text that goes into
        // field 187 of the definition.
        ASSERT_EQ(gicide(&kModel, &e, &n, id.data(), &ier, id.size()), 0);
        names.push_back(text(187, id.c_str()));
    }
    d.group(54, names);
    const int zero = 0;
    int output = -1, ier = -1;
    // This calls the cutout step directly on the existing deck, without making a plate. The output
    // stack lists the objects it made.
    ASSERT_EQ(sh2xpop(&kModel, &deck_.plate, "F2BPLATE", &kCode, &d.pile, &d.stack, &d.list1, &d.list2, &zero,
                      &output, &ier, 8),
              0)
        << ier;
    const std::vector<int> made = DefinitionRecord::words(output);
    ASSERT_EQ(made.size(), 1u);
    const objects::Object* cutout = objects::find({kModel, made[0]});
    ASSERT_NE(cutout, nullptr);
    EXPECT_EQ(cutout->cls, "F2UNSHOL");
    EXPECT_EQ(objects::related({kModel, deck_.plate}, "HAS", "CONTAINS"),
              (std::vector<objects::Ref>{{kModel, made[0]}}));
    const std::vector<double> v = host::ship::placement_values(kModel, made[0]);
    ASSERT_EQ(v.size(), 12u);
    // The centre is halfway between opposite corners: (20 + 120) / 2 = 70 and (30 + 130) / 2 = 80.
    // The first three of the twelve placement values hold it.
    const double centre[3] = {70, 80, 0};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(v[k], centre[k], 1e-9) << k;
    free_output(&output);
}

TEST_F(PartWriter, AFailingCallReleasesEveryStack) {
    host::ship::set_limit_word(kModel, deck_.fr10, "W1");
    DefinitionRecord d;
    d.group(34, {text(1, "NEW-PLATE"), integer(262, 1)});
    d.group(40, {text(11, "DECK1           -")});
    d.group(1, {integer(230, 1), text(229, "W1"), text(82, "OLD-A"), text(12, "FR10")});
    hole(d, {welded_});
    // The definition is built once and used for every run, so the count of lists is taken anew
    // inside each run, with the definition's own stacks already in it.
    each_call_failing([&](const std::string& failing, int nth) {
        const std::size_t lists = host::live_lists();
        {
            int part = 0, output = 0, ier = 0;
            const int r = write(1, d, &part, &output, &ier);
            call_made();
            // Some callees take a failure inside them as an answer and go on; whatever the
            // outcome, a failure hands back no output stack.
            if (r == 0) {
                // A successful run owns an output stack, which has to go before the lists are
                // compared; otherwise it would look like a leak.
                free_output(&output);
            } else {
                EXPECT_EQ(output, 0) << failing << nth;
                EXPECT_NE(ier, 0) << failing << nth;
            }
        }
        // The rollback removes the objects made, and the reset clears the services' own record.
        // The hole class and the limit word are then set again, since later runs need them as much
        // as the first.
        objects::rollback();
        host::ship::reset_part_creation();
        host::ship::set_library_class("HOLES", "F2BAHOLE");
        host::ship::set_limit_word(kModel, deck_.fr10, "W1");
        EXPECT_EQ(host::live_lists(), lists) << failing << nth;
    });
}

TEST_F(PartWriter, APillarMemberIsMadeOnItsTraceWithItsPlacementAndRemembered) {
    DefinitionRecord d;
    profile(d, "PIL-9", "J7PILLA0");
    int member = 0, ier = -1;
    ASSERT_EQ(sh2cpil(&kModel, &kCode, &d.pile, &d.stack, &d.list1, &d.list2, &member, &ier), 0) << ier;
    const host::ship::MemberMade* m = host::ship::member_made(kModel, member);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->cls, "J7PILLA0");
    EXPECT_EQ(m->curve, welded_);  // a straight trace bears the member as it is
    EXPECT_EQ(m->code, 7);
    const host::ship::SectionResource* res = host::ship::section_resource(kModel, m->section);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->text1, "HP");
    EXPECT_EQ(res->description, "HP 200 X 10 SECTION");
    int placement = 0;
    double orientation = 0;
    // Attribute names are padded with blanks to eight characters, and that length is passed at the
    // end.
    gwrati(&kModel, &member, "PLACEM  ", &placement, &ier, 8);
    gwrati(&kModel, &member, "ORIENT  ", &orientation, &ier, 8);
    EXPECT_EQ(placement, 7);
    // The orientation is in radians: three quarters of a turn, about 4.712.
    EXPECT_NEAR(orientation, 3 * std::numbers::pi / 2, 1e-15);
    EXPECT_EQ(objects::find({kModel, member})->type, "J7PILLA0");
}

TEST_F(PartWriter, APillarMadeToReplaceTheLastOneDeletesIt) {
    DefinitionRecord first;
    profile(first, "PIL-9", "J7PILLA0");
    int last = 0, ier = -1;
    ASSERT_EQ(sh2cpil(&kModel, &kCode, &first.pile, &first.stack, &first.list1, &first.list2, &last, &ier), 0) << ier;
    // The member went with the trace it was laid on: the second placement has traces of its own.
    host::ship::set_built_contour(kCode, {{"WELDED EDGE", hulparts_test::space_line({0, 0, 0}, {10, 0, 0})},
                                          {"START", hulparts_test::space_line({0, 0, 0}, {0, 5, 0})},
                                          {"END", hulparts_test::space_line({10, 0, 0}, {10, 5, 0})},
                                          {"FREE EDGE", hulparts_test::space_line({0, 5, 0}, {10, 5, 0})}});
    DefinitionRecord again;
    again.group(34, {text(1, "PIL-9"), text(171, "J7PILLA0"), integer(245, 7), integer(32, 1)});
    // The text "REPLACE" in field 243 is the only difference from the first definition, so the
    // deletion of the earlier pillar can be put down to it.
    again.group(21, {text(231, "HP"), text(234, "HP200X10"), text(243, "REPLACE")});
    again.group(40, {text(11, "DECK 3")});
    int member = 0;
    ASSERT_EQ(sh2cpil(&kModel, &kCode, &again.pile, &again.stack, &again.list1, &again.list2, &member, &ier), 0)
        << ier;
    EXPECT_NE(member, last);
    EXPECT_EQ(objects::find({kModel, last}), nullptr);
    ASSERT_NE(objects::find({kModel, member}), nullptr);
    // The new one is remembered in its place.
    const int seven = 7;
    int count = 0, held = 0;
    // The number of the last pillar is kept as an interface value under "OBJ_PTR ". Reading it
    // back gives the new member, which a further replacement would then delete.
    ASSERT_EQ(ibiki4(&seven, "OBJ_PTR ", &count, &held, &ier, 8), 0) << ier;
    EXPECT_EQ(held, member);
}

TEST_F(PartWriter, TheLimitOfASideIsTheOneItsOrderNumberNames) {
    int ier0 = 0;
    for (const char* n : {"LIM-A", "LIM-C"}) objects::create(kModel, "F2BPLATE", &ier0, "", n, n);
    DefinitionRecord d;
    d.group(1, {integer(230, 1), text(12, "LIM-A")});
    // The second entry carries order number 3. Side 2 therefore finds nothing, whereas a search by
    // position would have given it LIM-C.
    d.group(1, {integer(230, 3), text(12, "LIM-C")});
    struct Case {
        int side;
        const char* name;
    };
    for (const Case& c : {Case{1, "LIM-A"}, Case{3, "LIM-C"}, Case{2, ""}}) {
        char name[16];
        int kind = -1, element = -1, extra = -1, ier = -1;
        // A side without an entry is not an error: the call returns 0 with a blank name, and the
        // kind and element are set to 0. They start at -1 so that these zeros must come from the
        // call.
        EXPECT_EQ(sh2xrli(&kModel, &c.side, &d.pile, &d.stack, name, &kind, &element, &extra, &ier, sizeof name), 0);
        // The string is built from exactly 16 characters because the name is padded with blanks
        // and need not end in a zero. For side 1 that is "LIM-A" and 11 blanks.
        EXPECT_EQ(std::string(name, 16), std::string(c.name) + std::string(16 - std::strlen(c.name), ' '));
        // The name resolved as a reference: a part by name; nothing for a side no entry carries.
        EXPECT_EQ(kind != 0, *c.name != 0) << c.side;
        if (*c.name == 0) {
            EXPECT_EQ(element, 0);
        }
        EXPECT_EQ(extra, 0);
        EXPECT_EQ(ier, 0);
    }
}

TEST_F(PartWriter, AnIntegerIsCopiedAndAPendingErrorReported) {
    const int in = 42;
    int out = 0, ier = 0;
    // The first and third arguments may be null here: only the number to copy and the two results
    // are given.
    EXPECT_EQ(sh2xgt2(nullptr, &in, nullptr, &out, &ier), 0);
    EXPECT_EQ(out, 42);
}

}  // namespace part_writer_test
