// The holes and slots of the deck read into record groups: locations, design and limits of holes,
// passing parts, cover and collar of slots; the kinds of part each reader leaves alone, bad modes
// and failing host calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/part_refresh.h"
#include "ship_fixture.h"

namespace hole_slot_readers_test {

using hulparts_test::ReadGroup;
namespace objects = host::objects;
using Fields = std::vector<std::pair<int, std::string>>;

using Reader = int(const int*, const int*, const int*, const int*, const int*, const int*, const int*, const int*,
                   const int*, const int*, int*, int*);
// Builds a small deck model and reads it back, its holes with sh2xrut and its slots with sh2xrus.
// SetUp defines the classes and makes the deck and its stiffener; holes() or slots() then adds the
// openings with their connections, designs and drawings, and ends with a checkpoint. A reader
// takes model, part, mode and key and fills up to six lists, which the tests compare with the
// expected keys and fields. The failure tests depend on that checkpoint, since they require that a
// read leaves no pending change.
const host::Bound<Reader> sh2xrut{"HULPARTS", "SH2XRUT"};
const host::Bound<Reader> sh2xrus{"HULPARTS", "SH2XRUS"};

class HoleSlotReaders : public hulparts_test::ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        // By class an unspecified hole is also a slot, and a slot also a hole, so a plain class
        // test cannot separate them. The readers still must: sh2xrut takes F2BAHOLE and F2UNSHOL
        // but leaves F2SLOT, while sh2xrus takes F2SLOT alone.
        objects::define_class("F2SLOT", "F2BAHOLE");
        objects::define_class("F2UNSHOL", "F2SLOT");
        for (const char* c : {"F2CXLOCP", "F2CXLOCO", "F2CXLOCH", "F2CXLOSE", "F2CXCOVE", "F2CXCOLL", "F2COVER",
                              "F2COLLAR", "J7UNSPRT", "F3DGRAPH"})
            objects::define_class(c);
        d_ = deck();
        // Needs the deck made on the line before.
        s_ = stiffener(d_);
    }

    // A location connection of the hole with a part (and a limit reached through it).
    int locate(const char* type, int hole, int part, const char* part_cls, double offset, double angle,
               int limit = 0) {
        // The connection is an object of its own: it reaches the hole by LOG_LINK and a limit by
        // PHS_LINK, while its reference context names hole and part, the hole first.
        const int c = object(type);
        objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, hole});
        host::ship::set_reference_context(kModel, c, {{hole, "F2BAHOLE", 0}, {part, part_cls, 0}});
        set_double(c, "F2LOPOOF", offset);
        // An angle of 0 is not stored at all, so the location of H-1 on FR10 yields no field 157.
        if (angle != 0.0) set_double(c, "F2LOREAG", angle);
        if (limit) objects::link({kModel, c}, "HAS", "PHS_LINK", {kModel, limit});
        return c;
    }
    // A cutout design of a hole, with its catalogue entry when index is given.
    void design(int hole, const std::string& name, const std::string& index = {}) {
        const int section = object("F8DES");
        set_text(section, "F8DES", "F8DESIGN", name);
        objects::link({kModel, hole}, "F8HASDES", "", {kModel, section});
        // Without an index the hole has a design but no catalogue entry: H-2 reads back field 117
        // and neither 234 nor 231.
        if (index.empty()) return;
        const int catalogue = object("F8CATAL");
        set_text(catalogue, "INDEX", "INDEX", index);
        set_text(catalogue, "CATALOG", "CATALOG", "STD");
        objects::link({kModel, section}, "F8HASCAT", "", {kModel, catalogue});
    }
    int hole_in(int plate, const char* cls, const std::string& name) {
        const int h = object(cls, name);
        // This link is how a reader given the plate comes to the hole. The groups come out in the
        // order the holes are linked here.
        objects::link({kModel, plate}, "HAS", "CONTAINS", {kModel, h});
        return h;
    }

    // The deck's holes: H-1 located on the deck's first edge and on frame FR10, U-1 unspecified
    // between the frames, the slot S-1 and H-2 located on the stiffener only.
    void holes() {
        h1_ = hole_in(d_.plate, "F2BAHOLE", "H-1");
        // Read back as offset 25 in field 241, angle 15 in field 157 and the edge's name DECK-1-E1
        // in field 62.
        locate("F2CXLOCP", h1_, d_.plate, "F2BPLATE", 25.0, 15.0, d_.edges[0]);
        locate("F2CXLOCO", h1_, d_.fr10, "F2BPLATE", 40.0, 0.0);
        design(h1_, "MANHOLE 600x400", "IDX-3");
        u1_ = hole_in(d_.plate, "F2UNSHOL", "U-1");
        // Of the two pairs only the frames come back, as two fields 187; the edges do not appear
        // in the group.
        host::ship::set_sides(kModel, u1_, {d_.fr10, d_.fr12}, {d_.edges[0], d_.edges[2]});
        // Stands between U-1 and H-2, so the expected keys 37, 54, 37 also show that a slot is
        // skipped without ending the read.
        slot_ = hole_in(d_.plate, "F2SLOT", "S-1");
        h2_ = hole_in(d_.plate, "F2BAHOLE", "H-2");
        // A location on the stiffener alone, with no limit, which gives the extra field 61 "HALF
        // HEIGHT".
        locate("F2CXLOCH", h2_, s_.member, "F8MEMPHY", 60.0, 0.0);
        design(h2_, "LIGHTENING 100");
        // Closes the changes made by the set-up, so that pending_changes() in the failure test
        // counts just what a read adds.
        objects::checkpoint();
    }

    // Calls a reader with all six list handles. The result argument must come back 0 even for a
    // bad mode, where the failure shows in the return value and ier instead.
    int read(const host::Bound<Reader>& reader, int part, int mode, int key, Lists& l, int* ier) {
        int result = -1;
        const int r = reader(&kModel, &part, &mode, &key, &l.h[0], &l.h[1], &l.h[2], &l.h[3], &l.h[4], &l.h[5],
                             &result, ier);
        EXPECT_EQ(result, 0);
        return r;
    }

    // A detail placed by a space ditto that the object's representation holds first.
    void drawn(int o, const std::string& detail_id) {
        int ier = 0, detail = 0;
        const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
        const int ends = 1, n = static_cast<int>(detail_id.size());
        // ASSERT macros return from the function they stand in, so this helper has to stay void,
        // and a failure here does not stop the caller by itself.
        ASSERT_EQ(gcwln(&kModel, a, &ends, b, &ends, &detail, &ier), 0);
        ASSERT_EQ(gicide(&kModel, &detail, &n, detail_id.data(), &ier, detail_id.size()), 0);
        // The ditto's block has 13 words: the detail's number, then twelve reals. Reals 1, 5 and 9
        // are 1.0, so the first nine form an identity matrix and the last three are zero.
        std::vector<host::model::Word> block(13);
        host::model::set32(block[0], 0, detail);
        for (std::size_t i = 1; i < 13; ++i) block[i] = host::model::real_word(i == 1 || i == 5 || i == 9 ? 1.0 : 0.0);
        int ditto = 0;
        ASSERT_EQ(host::model::add_element(*host::model::slot(kModel), host::model::kind::kSpaceDitto, 1, block, &ditto),
                  0);
        // Turns the bare model element into an object, which the link below needs. The drawing is
        // then reached in two steps, from the object to its representation and from there to the
        // ditto.
        ASSERT_EQ(objects::adopt({kModel, ditto}, "F3DGRAPH"), 0);
        const int representation = object("F2PLAGRR");
        objects::link({kModel, o}, "HAS", "HAS_GRPH", {kModel, representation});
        objects::link({kModel, representation}, "HAS", "HAS_GRPH", {kModel, ditto});
    }
    // A fitting of the slot: its connection and its inverted side under code 3.
    int fitting(const char* type, const char* cls, const std::string& name, const std::string& detail, int side) {
        const int f = object(cls, name), c = object(type);
        objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, slot_});
        host::ship::set_reference_context(kModel, c, {{slot_, "F2SLOT", 0}, {f, cls, 0}});
        drawn(f, detail);
        host::kernel::Answer a;
        // The side is the second integer of the declared answer: 1 for the cover comes back in
        // field 169 and 0 for the collar in field 257. The 7 before it appears in no expected
        // field.
        a.ints = {7, side};
        host::kernel::declare("SH2RPCO", host::kernel::key_of({f, 3}), a);
        return f;
    }
    // The deck's slots: S-1, passed by the stiffener, with a cover and a collar; U-1 unspecified.
    void slots() {
        slot_ = hole_in(d_.plate, "F2SLOT", "S-1");
        // 22 characters long on purpose: field 168 returns the first 16, "SLOT-TYPE-A-IDEN".
        drawn(slot_, "SLOT-TYPE-A-IDENTIFIER");
        // Ties the slot to the stiffener that passes through it, whose names come back in fields
        // 119 and 195.
        const int c = object("F2CXLOSE");
        objects::link({kModel, c}, "HAS", "LOG_LINK", {kModel, slot_});
        host::ship::set_reference_context(kModel, c, {{slot_, "F2SLOT", 0}, {s_.member, "F8MEMPHY", 0}});
        fitting("F2CXCOVE", "F2COVER", "C-1", "COVER-A", 1);
        fitting("F2CXCOLL", "F2COLLAR", "K-1", "COLLAR-B", 0);
        // Has no fittings and must not appear among the groups, although its class derives from
        // F2SLOT.
        u1_ = hole_in(d_.plate, "F2UNSHOL", "U-1");
        objects::checkpoint();
    }

    Deck d_;
    Stiffener s_;
    // Zero until holes() or slots() has run, and neither sets all four: slots() leaves h1_ and h2_
    // at 0.
    int h1_ = 0, h2_ = 0, u1_ = 0, slot_ = 0;
};

TEST_F(HoleSlotReaders, ThePlatesHolesAreReadInOrder) {
    holes();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(sh2xrut, d_.plate, 300, 0, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(l.keys(), (std::vector<int>{37, 54, 37}));
    // Lists 0, 1, 4 and 5 grow by one entry per hole, in step with the keys.
    for (std::size_t i : {0u, 1u, 4u, 5u}) EXPECT_EQ(l.count(i), 3) << i;
    EXPECT_EQ(words(l.h[1]), (std::vector<int>{300, 300, 300}));
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 3u);
    // On the plate, the limit the connection reaches; on the frame, the frame itself; no angle 0.
    EXPECT_EQ(g[0].fields, (Fields{{235, "F2CXLOCP"}, {62, "DECK-1-E1"}, {241, "25.000000"}, {157, "15.000000"},
                                   {235, "F2CXLOCO"}, {61, "FR10"}, {228, "40.000000"},
                                   {117, "MANHOLE 600x400"}, {150, "H-1"}, {234, "IDX-3"}, {231, "STD"}}));
    EXPECT_EQ(g[1].fields, (Fields{{187, "FR10"}, {187, "FR12"}}));
    // No limit location: the hole stands at half height.
    EXPECT_EQ(g[2].fields, (Fields{{235, "F2CXLOCH"}, {62, "L-1"}, {241, "60.000000"}, {117, "LIGHTENING 100"},
                                   {150, "H-2"}, {61, "HALF HEIGHT"}}));
    // One check for the whole read, not one per hole, entered under the reader's name padded to
    // eight characters.
    EXPECT_EQ(host::ship::cycle_checks(), std::vector<std::string>{"SH2XRUT "});
}

TEST_F(HoleSlotReaders, TheHoleReaderReadsByPartModeAndKey) {
    holes();
    const struct {
        const char* what;
        // part is an index into the parts array in the loop below, not a handle.
        int part, mode, key;
        std::vector<int> keys;
        int error, result;
        bool cycle;
    } cases[] = {
        {"a hole alone", 0, 300, 37, {37}, 0, 0, true},
        {"the plate in mode 0", 4, 0, 0, {37, 54, 37}, 0, 0, true},
        {"an unspecified hole", 1, 300, 0, {54}, 0, 0, true},
        {"the key of the limits group reads nothing", 0, 300, 54, {}, 0, 0, true},
        {"a slot is not read", 2, 300, 0, {}, 0, 0, false},
        {"a profile holds none", 3, 300, 0, {}, 0, 0, true},
        {"a bad mode", 0, 1, 0, {}, 20002, 1, false},
    };
    for (const auto& c : cases) {
        const int parts[] = {h1_, u1_, slot_, s_.member, d_.plate};
        const int part = parts[c.part];
        // Drops the checks noted by the previous case, so that the count below is this case's own.
        host::ship::reset_part_refresh();
        Lists l;
        int ier = -1;
        EXPECT_EQ(read(sh2xrut, part, c.mode, c.key, l, &ier), c.result) << c.what;
        EXPECT_EQ(ier, c.error) << c.what;
        EXPECT_EQ(l.keys(), c.keys) << c.what;
        EXPECT_EQ(l.count(0), static_cast<int>(c.keys.size())) << c.what;
        // A slot and a bad mode are turned away before the check is made. A profile gets as far as
        // the check and then yields no groups, as does a key that fits nothing.
        EXPECT_EQ(host::ship::cycle_checks().size(), c.cycle ? 1u : 0u) << c.what;
        // Clears the pending error of the bad mode.
        guerjo();
    }
}

TEST_F(HoleSlotReaders, WithOnlySomeListsWantedEachGetsOneEntryPerHole) {
    holes();
    // Lists 0 and 4 are wanted. Keys (2) and values (3) are not, and a reader must still count the
    // holes without them.
    Lists l({true, false, false, false, true, false});
    int ier = -1;
    ASSERT_EQ(read(sh2xrut, d_.plate, 300, 0, l, &ier), 0);
    EXPECT_EQ(l.count(0), 3);
    EXPECT_EQ(l.count(4), 3);
}

TEST_F(HoleSlotReaders, AFailingHostCallFailsTheReadAndLeavesNothingHeld) {
    holes();
    Lists l;
    // Taken once before the runs, so an element left behind by one run would show in the later
    // ones too.
    const int elements = host::model::slot(kModel)->elements();
    each_call_failing([&](const std::string& routine, int) {
        int ier = 0, result = -1;
        const int part = d_.plate, mode = 300, key = 0;
        // Called directly and not through read(), which insists on a result of 0; nothing is
        // asserted about the result here.
        const int r = sh2xrut(&kModel, &part, &mode, &key, &l.h[0], &l.h[1], &l.h[2], &l.h[3], &l.h[4], &l.h[5],
                              &result, &ier);
        call_made();
        // The same lists serve every run, so they are emptied in between.
        l.clear();
        // A read changes nothing in the model, whatever fails.
        EXPECT_EQ(objects::pending_changes(), 0u) << routine;
        EXPECT_EQ(host::model::slot(kModel)->elements(), elements) << routine;
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
            return;
        }
        // Refusals of the quiet class tests are answers; the label read passes over its own.
        if (routine == "IBIPVO" || routine == "GIAREA") return;
        EXPECT_EQ(r, 1) << routine;
        EXPECT_NE(ier, 0) << routine;
    });
}

TEST_F(HoleSlotReaders, TheSlotsOfThePlateAreReadWithTheirFittings) {
    slots();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(sh2xrus, d_.plate, 300, 0, l, &ier), 0);
    EXPECT_EQ(ier, 0);
    // The unspecified slot is the hole reader's.
    EXPECT_EQ(l.keys(), std::vector<int>{36});
    const std::vector<ReadGroup> g = l.groups();
    ASSERT_EQ(g.size(), 1u);
    // The passing part comes first, led by its connection type. For the fittings the order turns
    // round: the detail's name (65 or 250), then the connection type in 235, then the side.
    EXPECT_EQ(g[0].fields, (Fields{{235, "F2CXLOSE"}, {119, "L-1"}, {195, "LONG 3"}, {168, "SLOT-TYPE-A-IDEN"},
                                   {65, "COVER-A"}, {235, "F2CXCOVE"}, {169, "1"}, {250, "COLLAR-B"},
                                   {235, "F2CXCOLL"}, {257, "0"}}));
    EXPECT_EQ(host::ship::cycle_checks(), std::vector<std::string>{"SH2XRUS "});
}

TEST_F(HoleSlotReaders, TheSideValuesStandAsIntegers) {
    slots();
    Lists l;
    int ier = -1;
    ASSERT_EQ(read(sh2xrus, slot_, 300, 36, l, &ier), 0);
    // List 3 holds handles of value stacks, one per group, so the slot's fields are read through
    // v[0].
    const std::vector<int> v = words(l.h[3]);
    ASSERT_EQ(v.size(), 1u);
    int size = 0, n = 0;
    ASSERT_EQ(gusinf(&v[0], &size, &n, &ier), 0);
    // The ten fields that the test above compares as text.
    ASSERT_EQ(n, 10);
    // Positions count from 1: the seventh field is the cover's side and the tenth the collar's.
    for (auto [at, value] : {std::pair{7, 1}, {10, 0}}) {
        unsigned char e[52];
        ASSERT_EQ(gusrea(&v[0], &at, e, &ier), 0);
        // An integer field keeps its value in bytes 4 to 7 behind the field number, and the
        // remaining 44 of the 52 bytes are blank.
        EXPECT_EQ(static_cast<int>(host::load_be32(e + 4)), value) << at;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 8), 44), std::string(44, ' ')) << at;
    }
}

TEST_F(HoleSlotReaders, TheSlotReaderReadsByPartModeAndKey) {
    slots();
    // slots() makes no plain hole, so one is added for the case that must be refused, and the
    // checkpoint is repeated for it.
    h1_ = hole_in(d_.plate, "F2BAHOLE", "H-1");
    objects::checkpoint();
    const struct {
        const char* what;
        int part, mode, key;
        std::vector<int> keys;
        int error, result;
        bool cycle;
    } cases[] = {
        {"a slot alone", 0, 0, 0, {36}, 0, 0, true},
        {"key 36", 0, 300, 36, {36}, 0, 0, true},
        {"key 37", 0, 300, 37, {}, 0, 0, true},
        {"key 54", 1, 300, 54, {}, 0, 0, true},
        {"a hole", 2, 300, 0, {}, 0, 0, false},
        {"a profile", 3, 300, 0, {}, 0, 0, true},
        {"a bad mode", 0, -1, 0, {}, 20002, 1, false},
    };
    for (const auto& c : cases) {
        // Another order than in the hole test: slot, plate, hole, stiffener.
        const int parts[] = {slot_, d_.plate, h1_, s_.member};
        host::ship::reset_part_refresh();
        Lists l;
        int ier = -1;
        EXPECT_EQ(read(sh2xrus, parts[c.part], c.mode, c.key, l, &ier), c.result) << c.what;
        EXPECT_EQ(ier, c.error) << c.what;
        EXPECT_EQ(l.keys(), c.keys) << c.what;
        // Keys 37 and 54 pass the check and read nothing; a plain hole and a bad mode end before
        // it.
        EXPECT_EQ(host::ship::cycle_checks().size(), c.cycle ? 1u : 0u) << c.what;
        guerjo();
    }
}

TEST_F(HoleSlotReaders, WithoutTheKeyListTheOtherListsStillGetTheSlot) {
    slots();
    // Keys (2) and values (3) are left out, so the entries of the other four lists cannot depend
    // on either.
    Lists l({true, true, false, false, true, true});
    int ier = -1;
    ASSERT_EQ(read(sh2xrus, d_.plate, 300, 0, l, &ier), 0);
    for (std::size_t i : {0u, 1u, 4u, 5u}) EXPECT_EQ(l.count(i), 1) << i;
}

TEST_F(HoleSlotReaders, AFailingHostCallFailsTheSlotRead) {
    slots();
    Lists l;
    const int elements = host::model::slot(kModel)->elements();
    each_call_failing([&](const std::string& routine, int) {
        int ier = 0, result = -1;
        const int part = d_.plate, mode = 300, key = 0;
        const int r = sh2xrus(&kModel, &part, &mode, &key, &l.h[0], &l.h[1], &l.h[2], &l.h[3], &l.h[4], &l.h[5],
                              &result, &ier);
        call_made();
        // Emptied after each run, as in the hole test, so that stacks from one run do not pile up
        // in the next.
        l.clear();
        // A read changes nothing in the model, whatever fails.
        EXPECT_EQ(objects::pending_changes(), 0u) << routine;
        EXPECT_EQ(host::model::slot(kModel)->elements(), elements) << routine;
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
            return;
        }
        // The construction plane's reader passes over its link question and roll-back.
        if (routine == "IBIPVO" || routine == "GJ0PTO" || routine == "GJ2XRC" || routine == "GJ0RJO") return;
        // The other routines must fail the read with a code. The exact code is left open; it only
        // has to differ from 0.
        EXPECT_EQ(r, 1) << routine;
        EXPECT_NE(ier, 0) << routine;
    });
}

}  // namespace hole_slot_readers_test
