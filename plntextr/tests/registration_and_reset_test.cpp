// Registration, reset and read-back of the plant disciplines over a drawing with one view: the
// work area each leaves, the framework calls made, the reports with their texts, and a reset that
// puts the representation objects back as they were before the collection.
#include <array>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "host/drafting/view_parameters.h"
#include "host/errors/members.h"
#include "host/errors/modes.h"
#include "host/extract/framework.h"
#include "host/journal/journal.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/objects/representation.h"
#include "host/tests/model_fixture.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace {

using Callback3 = int (*)(const int*, const int*, int*);

// The 40-byte work area read back as ten signed words. The tests in this file look at words 0 to
// 2: the setup, the enabled flag, and the first word that a registration routine may fill.
struct AreaWords {
    int w[10];
};

// The model holds one view and one pattern element, and the pattern serves both as the drawing
// setup in give_setup and as the marker a reset has to erase. Framework, journal and object state
// is global, so both SetUp and TearDown clear it. That lets a table test call TearDown and then
// SetUp at the start of each case: the calls stay paired with those gtest makes around the test.
class PlantRegistrationReset : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\npattern DOTS 2 3 1.5\n");
        const host::model::Model& m = *host::model::slot(1);
        view_ = host::model::next_element(m, 0, host::model::kind::kView);
        pattern_ = host::model::next_element(m, 0, host::model::kind::kPattern);
        host::objects::clear();
        host::objects::define_class("R6PHSGRR");
        host::extract::reset();
        host::journal::reset();
    }
    void TearDown() override {
        // An area left behind would change what the next registration or reset meets. The codes of
        // these deletes are dropped because a test writes few of the six areas, so deletes that
        // find nothing are expected.
        for (const char* name : {"RTUSRCOM", "RTARWCOM", "RTPIPCOM", "RTHVCCOM", "RTEQTCOM", "RTACDCOM"}) {
            int ier = 0;
            giadel(host::Fixed<8>(name).data(), &ier, 8);
        }
        host::extract::reset();
        host::journal::reset();
        host::objects::clear();
        guerjo();
        ModelTest::TearDown();
    }
    // The view gets a drawing setup that the framework answers for.
    int give_setup() {
        // The setup has to be known to the model before g6aasu can tie it to the view. The
        // returned number is what a registration is then expected to store in word 0.
        EXPECT_EQ(host::drafting::add_drawing_setup(*host::model::slot(1), pattern_), 0);
        int ier = 0;
        EXPECT_EQ(g6aasu(&n_, &view_, &pattern_, &ier), 0);
        return pattern_;
    }
    // A false result leaves the output untouched and is how the tests ask whether an area exists.
    // Words are stored big-endian, so each is assembled from its four bytes: word 2 comes from
    // bytes 8 to 11.
    bool read_area(const char* name, AreaWords* out) {
        unsigned char bytes[40];
        int ier = 0;
        const int len = 40, off = 0;
        if (giarea(host::Fixed<8>(name).data(), &len, &off, bytes, &ier, 8)) return false;
        for (int i = 0; i < 10; ++i) out->w[i] = static_cast<int>(host::load_be32(bytes + 4 * i));
        return true;
    }
    // The delete comes first so that the write does not meet an older area of the same name; its
    // code is overwritten by the write and not looked at. The structure is written byte for byte,
    // all 40 of them.
    void write_area(const char* name, const plntextr::WorkArea& a) {
        int ier = 0;
        const int len = 40;
        giadel(host::Fixed<8>(name).data(), &ier, 8);
        ASSERT_EQ(giawri(host::Fixed<8>(name).data(), &len, &a, &ier, 8), 0);
    }
    // Makes a host list whose record length is the size of T. Nothing here frees it, so the reset
    // under test or the test itself must. An empty initializer still gives a live list with a
    // handle, which is not the same as handle 0, meaning no list.
    template <class T>
    int list_of(std::initializer_list<T> items) {
        int size = sizeof(T), handle = 0, ier = 0, at = 0;
        EXPECT_EQ(gusini(&size, &handle, &ier), 0);
        for (const T& t : items) {
            // The choice is made at compile time because the two calls take different arguments:
            // an integer is passed by value, a record by address, and a record type would not fit
            // the first call.
            if constexpr (std::is_same_v<T, int>)
                EXPECT_EQ(host::push_handle(handle, t, &ier, &at), 0);
            else
                EXPECT_EQ(guspus(&handle, &t, &at, &ier), 0);
        }
        return handle;
    }
    // A handle counts as alive when gusinf can describe it, so a released list and a number that
    // was never a list look the same.
    static bool list_alive(int handle) {
        int size = 0, count = 0, ier = 0;
        return gusinf(&handle, &size, &count, &ier) == 0;
    }
    const int n_ = 1;
    int view_ = 0, pattern_ = 0;
};

// A discipline becomes active only with a setup on the view and the answer 1. With no setup, or
// with the answer 2, the callback still succeeds and writes the area, but no registration routine
// is called and word 1 stays 0.
TEST_F(PlantRegistrationReset, RegistrationWritesTheAreaTheSetupAndItsAnswerCallFor) {
    struct Case {
        const char* what;
        Callback3 callback;
        const char* area;
        const char* key;
        const char* routine;  // the registration routine expected, "" none
        bool setup;
        int answer;
        int active;
    };
    const Case cases[] = {
        {"no setup", rtaupin, "RTPIPCOM", "piping", "", false, 1, 0},
        {"piping enabled", rtaupin, "RTPIPCOM", "piping", "RTPDTI", true, 1, 1},
        {"raceway through rtcdti", rtaurin, "RTARWCOM", "raceway", "RTCDTI", true, 1, 1},
        {"conveyor through rtcdti", rtaucin, "RTACDCOM", "conveyor", "RTCDTI", true, 1, 1},
        {"user", rtauuin, "RTUSRCOM", "userdis", "RTUDTI", true, 1, 1},
        {"hvac", rtauhin, "RTHVCCOM", "hvac", "RTHDTI", true, 1, 1},
        {"equipment", rtauein, "RTEQTCOM", "equipmen", "RTEDTI", true, 1, 1},
        {"answer 2 is not enabled", rtauein, "RTEQTCOM", "equipmen", "", true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh model and framework, so the registrations and reports read
        // at the end belong to this case alone.
        TearDown();
        SetUp();
        const int setup = c.setup ? give_setup() : 0;
        host::extract::declare_discipline(setup, c.key, c.answer);
        // The third word is the one that tells: 31 in word 2 shows that the registration's words
        // reached the area, while 0 there shows that no registration took place. The keep markers
        // at words 0 and 1 leave the setup and the enabled flag as the callback set them.
        host::extract::set_registration_words({host::extract::kKeepWord, host::extract::kKeepWord, 31, 0, 0, 0,
                                               host::extract::kKeepWord, 0, 0, 0});
        int ier = 0;
        EXPECT_EQ(c.callback(&n_, &view_, &ier), 0);
        EXPECT_EQ(ier, 0);
        AreaWords a{};
        ASSERT_TRUE(read_area(c.area, &a));
        EXPECT_EQ(a.w[0], setup);
        EXPECT_EQ(a.w[1], c.active);
        EXPECT_EQ(a.w[2], c.active ? 31 : 0);
        const auto& regs = host::extract::registrations();
        EXPECT_EQ(regs.empty() ? std::string() : regs[0], std::string(c.routine));
        EXPECT_TRUE(host::extract::reports().empty());
    }
}

// Two kinds of failure are told apart. One reported through O6ERROR ends the callback with its
// code. One reported through G6AUERR ends it only if the error stands afterwards; otherwise the
// callback returns 0 and the area is still written.
TEST_F(PlantRegistrationReset, RegistrationFailuresGiveTheirCodeAndTheDisciplineWord) {
    struct Case {
        const char* what;
        Callback3 callback;
        const char* area;
        const char* inject;
        // Whether the framework keeps the error after it was reported. It makes the difference
        // between the paired 30040 and 30050 cases, which return 0 when it is false and 1 when it
        // is true.
        bool stands;
        int code;
        const char* service;
        const char* word;
        bool written;
        int result;
    };
    const Case cases[] = {
        {"setup name refused", rtaupin, "RTPIPCOM", "GJ0WMV", false, 30010, "O6ERROR", "Piping", false, 1},
        {"setup unreadable", rtaurin, "RTARWCOM", "G6ARSU", false, 30030, "O6ERROR", "Raceway ", false, 1},
        {"discipline lookup dealt with", rtaurin, "RTARWCOM", "G6ARDIS", false, 30040, "G6AUERR", "Raceway ", true, 0},
        {"discipline lookup stands", rtauein, "RTEQTCOM", "G6ARDIS", true, 30040, "G6AUERR", "Equipment", false, 1},
        {"registration dealt with", rtaucin, "RTACDCOM", "RTCDTI", false, 30050, "G6AUERR", "Conveyor", true, 0},
        {"registration stands", rtauhin, "RTHVCCOM", "RTHDTI", true, 30050, "G6AUERR", "HVAC", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const int setup = give_setup();
        // The disciplines of all the cases are enabled together, so that each callback gets past
        // the lookup and can reach the registration step where some failures are injected.
        for (const char* key : {"piping", "raceway", "equipmen", "conveyor", "hvac"})
            host::extract::declare_discipline(setup, key, 1);
        host::extract::set_error_stands(c.stands);
        // The injected 77 must not come out of the callback: the caller sees the callback's own
        // code, such as 30050, or 0 when the error was dealt with.
        host::journal::fail(c.inject, 77);
        int ier = 0;
        EXPECT_EQ(c.callback(&n_, &view_, &ier), c.result);
        EXPECT_EQ(ier, c.result ? c.code : 0);
        ASSERT_EQ(host::extract::reports().size(), 1u);
        const auto& r = host::extract::reports()[0];
        EXPECT_EQ(r.service, c.service);
        EXPECT_EQ(r.code, c.code);
        ASSERT_EQ(r.texts.size(), 1u);
        // The comparison is exact, so the blank that ends the raceway word counts.
        EXPECT_EQ(r.texts[0], c.word);
        AreaWords a{};
        EXPECT_EQ(read_area(c.area, &a), c.written);
        if (c.written && c.code == 30040) {
            EXPECT_EQ(a.w[1], 0) << "the failed lookup leaves the discipline off";
        }
    }
}

// The caller's message member and its five modes are given distinctive values first, so a callback
// that left its own family or modes in place would show in the last two checks.
TEST_F(PlantRegistrationReset, ARegistrationReplacesTheAreaLeftFromBeforeAndRestoresTheCallersModes) {
    int ier = 0;
    ASSERT_EQ(gueuse(host::Fixed<8>("CALLERS").data(), &ier, 8), 0);
    std::array<host::MessageMode, 5> modes{{{1, 9, 8, 7, 6}, {2, 5, 4, 3, 2}, {3, 1, 0, 1, 0}, {4, 2, 2, 2, 2},
                                            {5, 3, 3, 3, 3}}};
    host::set_message_modes(modes);
    write_area("RTPIPCOM", plntextr::WorkArea{});
    const int setup = give_setup();
    host::extract::declare_discipline(setup, "piping", 1);
    host::journal::record(true);
    EXPECT_EQ(rtaupin(&n_, &view_, &ier), 0);
    EXPECT_EQ(ier, 0);
    // Recording starts after the old area was written, so both writes counted here were made by
    // the callback.
    EXPECT_EQ(host::journal::count("GIAWRI"), 2);
    AreaWords a{};
    ASSERT_TRUE(read_area("RTPIPCOM", &a));
    EXPECT_EQ(a.w[0], setup);
    EXPECT_EQ(a.w[1], 1);
    EXPECT_EQ(host::message_member(), "CALLERS");
    EXPECT_EQ(host::message_modes(), modes);
}

// An injected -1 lets the callback carry on and write its area. A positive number such as 9451 at
// the same call makes the read-back below fail instead.
TEST_F(PlantRegistrationReset, AFamilyRefusedAtOpeningWithNoErrorNumberCountsAsOpened) {
    host::journal::fail("GUEUSE", -1);
    int ier = 0;
    EXPECT_EQ(rtaupin(&n_, &view_, &ier), 0);
    EXPECT_EQ(ier, 0);
    AreaWords a{};
    EXPECT_TRUE(read_area("RTPIPCOM", &a));
}

// The collection switched a flag on and changed a line mode, drew one member and made a marker:
// the reset puts both back, releases every list and the marker, and deletes the area.
TEST_F(PlantRegistrationReset, ResetUndoesTheCollectionAndReleasesEverything) {
    int ier = 0;
    const int flagged = host::objects::create(1, "R6PHSGRR", &ier);
    const int moded = host::objects::create(1, "R6PHSGRR", &ier);
    const int three = 3, seven = 7, one = 1;
    const host::Fixed<8> type("R6PHSGRR");
    // The object ends at mode 7 with 3 before it. The reset can only know the 3 from the previous
    // field of the entry built below, so a result of 3 shows that the entry was used.
    ASSERT_EQ(gj2gmv(&n_, &moded, type.data(), &three, &ier, 8), 0);  // before the collection
    ASSERT_EQ(gj2gmv(&n_, &moded, type.data(), &seven, &ier, 8), 0);
    ASSERT_EQ(gj0gag(&n_, &flagged, type.data(), &one, &ier, 8), 0);

    plntextr::LineModeEntry changed{};
    changed.object = moded;
    changed.previous = 3;
    plntextr::FlagEntry switched{};
    switched.object = flagged;
    // The lists are nested: the object record names the member list, whose record names the drawn
    // and piece lists. The second auxiliary handle is 0, so the reset must also cope with a list
    // that was not made.
    const int drawn = list_of<int>({5}), aux1 = list_of<plntextr::PieceRecord>({}), aux2 = 0;
    plntextr::MemberRecord member{};
    member.elem = 11;
    member.drawn = drawn;
    member.aux1 = aux1;
    member.aux2 = aux2;
    const int members = list_of<plntextr::MemberRecord>({member});
    plntextr::ObjectRecord object{};
    object.obj = 12;
    object.members = members;
    plntextr::WorkArea a{};
    a.valstk = list_of<plntextr::LineModeEntry>({changed});
    a.grpstk = list_of<plntextr::FlagEntry>({switched});
    a.objstk = list_of<plntextr::ObjectRecord>({object});
    a.patstk = list_of<int>({1});
    a.pcestk = list_of<plntextr::SymbolRecord>({});
    a.tmpelt = pattern_;
    // The handles are copied out because the area and the records that hold them are gone after
    // the reset.
    const std::vector<int> lists = {a.valstk, a.grpstk, a.objstk, a.patstk, a.pcestk, drawn, aux1, members};
    write_area("RTPIPCOM", a);

    EXPECT_EQ(rtauprz(&n_, &n_, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(host::extract::reports().empty());
    EXPECT_EQ(host::objects::line_mode(1, moded), 3);
    EXPECT_EQ(host::objects::representation_flag(1, flagged), 0);
    for (int h : lists) EXPECT_FALSE(list_alive(h)) << h;
    AreaWords left{};
    EXPECT_FALSE(read_area("RTPIPCOM", &left));
    // The pattern was the area's temporary element and the model's sole pattern, so finding none
    // means that the reset erased it.
    EXPECT_EQ(host::model::next_element(*host::model::slot(1), 0, host::model::kind::kPattern), 0);
    guerjo();
}

// Codes reported by a reset: n times 39000, then the final 39010 when asked.
std::vector<int> reset_codes(int n, bool final) {
    // For example, one failure with the final code gives 39000, 39010, and zero failures without
    // it gives an empty vector.
    std::vector<int> v(static_cast<std::size_t>(n), 39000);
    if (final) v.push_back(39010);
    return v;
}

// The limit is 40 counted failures. Each bad member list is reported twice, once for the read and
// once for the release, and only the read counts. So 40 bad lists give 80 reports and the reset
// completes. With 41, the last read passes the limit and gives 39010 in place of its own 39000;
// the tables are not released and the area stays.
TEST_F(PlantRegistrationReset, ResetPathsCallWhatTheStateOfTheAreaAsksFor) {
    struct Case {
        const char* what;
        Callback3 reset;
        const char* area;
        bool write;       // the area exists
        int bad_members;  // object records whose member list is no list
        std::vector<int> codes;
        bool area_left;
        int gtbdap;
    };
    // A member list that cannot be read is counted, and its release fails too (not counted).
    const Case cases[] = {
        {"empty lists", rtaurrz, "RTARWCOM", true, 0, {}, false, 1},
        {"no area (long form): giadel fails at the end", rtauhrz, "RTHVCCOM", false, 0, reset_codes(1, true), false, 1},
        {"no area (user)", rtauurz, "RTUSRCOM", false, 0, reset_codes(1, false), false, 1},
        {"40 counted failures go on", rtauerz, "RTEQTCOM", true, 40, reset_codes(80, false), false, 1},
        {"the 41st stops", rtaucrz, "RTACDCOM", true, 41, reset_codes(80, true), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        int objstk = 0;
        if (c.write) {
            plntextr::WorkArea a{};
            if (c.bad_members) {
                // The list is made for 28-byte records, which has to agree with the record pushed
                // below.
                int size = 28, ier = 0, at = 0;
                gusini(&size, &objstk, &ier);
                plntextr::ObjectRecord o{};
                o.members = 0x7fff0001;  // no such list
                for (int i = 0; i < c.bad_members; ++i) guspus(&objstk, &o, &at, &ier);
                a.objstk = objstk;
            }
            write_area(c.area, a);
        }
        host::journal::record(true);
        int ier = 0;
        EXPECT_EQ(c.reset(&n_, &n_, &ier), 0);
        std::vector<int> codes;
        for (const auto& r : host::extract::reports()) codes.push_back(r.code);
        EXPECT_EQ(codes, c.codes);
        // Calls starting with GUE are left out of the comparison. With zero handles no list or
        // element call may appear, and since the deletion of the area is not among the journalled
        // calls, it is checked by reading the area below.
        if (c.codes.empty()) {
            std::vector<std::string> calls;
            for (const auto& call : host::journal::calls())
                if (call.routine.rfind("GUE", 0) != 0) calls.push_back(call.routine);
            EXPECT_EQ(calls, (std::vector<std::string>{"GIAREA", "GTBDAP"}));
        }
        AreaWords left{};
        EXPECT_EQ(read_area(c.area, &left), c.area_left);
        EXPECT_EQ(host::journal::count("GTBDAP"), c.gtbdap);
        // After the early stop the object list is still alive and the test has to free it. In the
        // other cases the reset must have released it.
        if (c.area_left) {
            EXPECT_TRUE(list_alive(objstk)) << "lists after the final path stay";
            gusend(&objstk, &ier);
        } else if (objstk) {
            EXPECT_FALSE(list_alive(objstk));
        }
        guerjo();
    }
}

// A zero word is answered without reading the area. Any other word is copied to the output even
// when the area is missing: 5 comes back together with the result 1.
TEST_F(PlantRegistrationReset, ReadBackHandsItsWordBackAndChecksTheArea) {
    int ier = 0, out = -1;
    const int zero = 0, five = 5;
    host::journal::record(true);
    EXPECT_EQ(rtaupde(&n_, &n_, &zero, &out, &ier), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(host::journal::count("GIAREA"), 0);
    EXPECT_EQ(rtaupde(&n_, &n_, &five, &out, &ier), 1);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(ier, host::err::kNoSuchArea);
    ASSERT_EQ(host::extract::reports().size(), 1u);
    EXPECT_EQ(host::extract::reports()[0].service, "O6ERROR");
    EXPECT_TRUE(host::extract::reports()[0].texts.empty());
    guerjo();
    write_area("RTPIPCOM", plntextr::WorkArea{});
    EXPECT_EQ(rtaupde(&n_, &n_, &five, &out, &ier), 0);
    // The context that cannot open is still closed.
    host::journal::fail("GUEUSE", 9451);
    host::set_withdraw_errors(false);
    EXPECT_EQ(rtaupde(&n_, &n_, &five, &out, &ier), 1);
    guerjo();
}

TEST_F(PlantRegistrationReset, TrivialCallbacksAnswerWithoutWork) {
    // The outputs start at 9 so that a callback which left one unwritten would be noticed.
    int ier = 9, out = 9, third = 9, fourth = 9;
    const int in = 42;
    EXPECT_EQ(rtaurcl(&n_, &n_, &in, &in, &ier), 0);
    EXPECT_EQ(ier, 0);
    for (auto f : {rtaurif, rtauhif, rtaucif}) {
        out = ier = 9;
        EXPECT_EQ(f(&n_, &n_, &in, &out, &ier), 0);
        EXPECT_EQ(out, 0);
    }
    for (auto f : {rtaurha, rtauhha, rtaucha}) {
        out = ier = 9;
        EXPECT_EQ(f(&n_, &n_, &in, &out, &ier), 0);
        EXPECT_EQ(out, 42);
    }
    for (auto f : {rtauref, rtauhef, rtaucef}) {
        third = fourth = ier = 9;
        EXPECT_EQ(f(&n_, &in, &in, &third, &fourth, &ier), 0);
        EXPECT_EQ(third + fourth + ier, 0);
    }
    EXPECT_TRUE(host::journal::calls().empty());
}

}  // namespace
