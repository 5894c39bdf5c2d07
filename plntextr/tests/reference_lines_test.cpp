// The reference lines of a view of the ship fixture: a deck plate below the view plane (z = 0)
// with two skins, and the structure's reference planes and faces. The traces on the skin facing
// the view come back as drawn lines with their names, and a failure at any host call leaves
// neither element nor list behind.
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/drafting/view_parameters.h"
#include "host/kernel/solid_sections.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/ship/plate_extrusions.h"
#include "host/strings/strings.h"
#include "plntextr/plntextr.h"
#include "deck_references.h"
#include "ship_fixture.h"

namespace {

namespace hm = host::model;
using P3 = std::array<double, 3>;

constexpr double kDeck = DeckReferences::kDeck;

class ReferenceLines : public ShipFixture {
  protected:
    void SetUp() override {
        ShipFixture::SetUp();
        deck_.set_plate(s_.p);
        setting(true);
        // 10:20:30 local time, so that the identifier's date field is known.
        std::tm tm{};
        tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 30, tm.tm_hour = 10, tm.tm_min = 20, tm.tm_sec = 30;
        tm.tm_isdst = -1;
        const std::time_t at = std::mktime(&tm);
        host::set_clock([at] { return at; });
    }
    void TearDown() override {
        host::set_clock(nullptr);
        host::ship::reset_plate_extrusions();
        host::decl::reset();
        ShipFixture::TearDown();
    }
    static void setting(bool lines) { reference_line_setting(lines); }
    hm::Model& m() { return *hm::slot(1); }

    struct Call {
        std::vector<int> lines;
        std::string stdout_text;
        int ier = -1, result = -1;
    };
    // With inject, that host call fails (its nth call) inside the routine.
    Call call(std::initializer_list<int> objects = {}, const std::string& inject = "", int nth = 1) {
        std::vector<plntextr::ObjectRecord> records;
        for (int o : objects) records.push_back(object_entry(o));
        int list = list_of(records);
        int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0, ier = 0;
        double scale = 1, angle = 0, origin[2], window[4];
        EXPECT_EQ(girvie(&n_, &view_, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, window,
                         &flag, &ier),
                  0);
        Call c;
        int lines = -1;
        if (!inject.empty()) host::journal::fail(inject, 77, nth);
        host::journal::record(record_);
        testing::internal::CaptureStdout();
        c.result = rtbrefl(&n_, &view_, &bplane, &list, &lines, &c.ier);
        c.stdout_text = testing::internal::GetCapturedStdout();
        host::journal::record(false);
        if (lines != 0) {
            c.lines = read_words(lines);
            int own = 0;
            gusend(&lines, &own);
        }
        return c;
    }
    static std::vector<int> read_words(int list) {
        std::vector<int> out;
        int size = 0, count = 0, ier = 0;
        gusinf(&list, &size, &count, &ier);
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            gusrea(&list, &i, &w, &ier);
            out.push_back(w);
        }
        return out;
    }
    // The kind of an element, its identifier, and a drafting element's points.
    int type_of(int e) { return hm::header(hm::record(m(), e)).type; }
    std::string identifier(int e) {
        char id[70];
        int length = 0, ier = 0;
        EXPECT_EQ(giride(&n_, &e, &length, id, &ier, sizeof id), 0);
        return std::string(id, sizeof id);
    }
    // The live geometry and drawing elements (not the store's own records: state parameters and
    // the data of texts).
    std::set<int> live() {
        std::set<int> out;
        for (int e = 1; e <= m().elements(); ++e)
            if (hm::record(m(), e) != nullptr && type_of(e) < hm::kind::kWorkspace) out.insert(e);
        return out;
    }

    DeckReferences deck_;
    int ier_ = 0;
    bool record_ = false;
};

// The trace's points in the view, read as the host stand-in draws a curve (a line string).
std::vector<std::array<double, 2>> drawn_points(const hm::Model& model, int e) {
    std::vector<std::array<double, 2>> out;
    const auto b = hm::block(hm::record(model, e));
    const int np = std::uint16_t(hm::get16(b[0], 0));
    for (int i = 0; i < np; ++i) out.push_back({hm::get_real(b[1 + 2 * i]), hm::get_real(b[2 + 2 * i])});
    return out;
}

// The traces of a reference as (x from, x to, y from, y to) in the view.
std::array<double, 4> extent(const std::vector<std::array<double, 2>>& points) {
    std::array<double, 4> r{1e300, -1e300, 1e300, -1e300};
    for (const auto& p : points) {
        r[0] = std::min(r[0], p[0]), r[1] = std::max(r[1], p[0]);
        r[2] = std::min(r[2], p[1]), r[3] = std::max(r[3], p[1]);
    }
    return r;
}

const std::string kDateField = "  102030 ";  // 10:20:30 written "(i8)" into nine characters

TEST_F(ReferenceLines, TheSkinFacingTheViewCarriesTheTraceAndAPlateSeenEdgeOnHasNone) {
    struct Case {
        const char* what;
        P3 reference, direction;
        double y_to;  // the trace's end along y: 3 on the second skin, 2 on the first, 0 none
    };
    const int fr = deck_.frame(2);
    for (const Case k : {Case{"below the view, towards it", {1, 2, kDeck}, {0, 0, 1}, 3},
                         Case{"below the view, away from it", {1, 2, kDeck}, {0, 0, -1}, 2},
                         Case{"in the view plane", {1, 2, 0}, {0, 0, 1}, 2},
                         Case{"seen edge on", {1, 2, kDeck}, {1, 0, 0}, 0}}) {
        SCOPED_TRACE(k.what);
        deck_.lay(k.reference, k.direction);
        host::ship::set_reference_groups(1, {fr});
        const Call c = call({s_.p, s_.w});
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(c.ier, 0);
        EXPECT_EQ(c.stdout_text, "");
        if (k.y_to == 0) {
            EXPECT_TRUE(c.lines.empty());
            continue;
        }
        ASSERT_EQ(c.lines.size(), 2u);
        const auto e = extent(drawn_points(m(), c.lines[0]));
        EXPECT_NEAR(e[0], 2.0, 1e-12);
        EXPECT_NEAR(e[1], 2.0, 1e-12);
        EXPECT_NEAR(e[2], 0.0, 1e-12);
        EXPECT_NEAR(e[3], k.y_to, 1e-12);
        // The name without its "*", the date field after column 61; the label at the middle.
        EXPECT_EQ(identifier(c.lines[0]), "FR" + std::string(59, ' ') + kDateField);
        ASSERT_EQ(type_of(c.lines[1]), hm::kind::kAnnotation);
        for (int e2 : c.lines) gieras(&n_, &e2, &ier_);
        // Both skins went with the plate; the fixture's skins are made again for the next case.
        EXPECT_EQ(hm::record(m(), deck_.first_skin), nullptr);
        EXPECT_EQ(hm::record(m(), deck_.second_skin), nullptr);
    }
}

TEST_F(ReferenceLines, OnlyReferencesThatCrossThePlateAndNotAlongItsDirectionAreTraced) {
    deck_.lay({1, 2, kDeck}, {0, 0, 1});
    // A face across the deck at y = 1 over x 1..3, named by its element only.
    const int web = deck_.face({1, 1, -6}, {2, 0, 0}, {0, 0, 4});
    const std::string web_name = "WEB-1";
    const int length = static_cast<int>(web_name.size());
    ASSERT_EQ(gicide(&n_, &web, &length, web_name.data(), &ier_, web_name.size()), 0);
    const std::vector<int> references{
        deck_.frame(2, "*FR2"),
        deck_.named_plane({0, 0, -3}, {1, 0, 0}, {0, 1, 0}, "DECK3"),  // along the plate's direction
        deck_.frame(10, "FR10"),                                          // beyond the plate
        web,
        deck_.face({1, 10, -6}, {2, 0, 0}, {0, 0, 4}),  // its box misses the plate's
    };
    host::ship::set_reference_groups(1, references);
    const Call c = call({s_.p});
    EXPECT_EQ(c.stdout_text, "");
    ASSERT_EQ(c.lines.size(), 4u);
    const auto frame_trace = extent(drawn_points(m(), c.lines[0]));
    const auto web_trace = extent(drawn_points(m(), c.lines[2]));
    for (auto [got, want] : {std::pair{frame_trace, std::array<double, 4>{2, 2, 0, 3}},
                             std::pair{web_trace, std::array<double, 4>{1, 3, 1, 1}}})
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
    EXPECT_EQ(identifier(c.lines[0]), "FR2" + std::string(58, ' ') + kDateField);
    EXPECT_EQ(identifier(c.lines[2]), "WEB-1" + std::string(56, ' ') + kDateField);
    EXPECT_EQ(type_of(c.lines[1]), hm::kind::kAnnotation);
    EXPECT_EQ(type_of(c.lines[3]), hm::kind::kAnnotation);
}

TEST_F(ReferenceLines, NoneAreMadeUnlessTheSettingAsksForThem) {
    setting(false);
    deck_.lay({1, 2, kDeck}, {0, 0, 1});
    host::ship::set_reference_groups(1, {deck_.frame(2)});
    host::journal::record(true);
    const Call c = call({s_.p});
    EXPECT_TRUE(c.lines.empty());
    EXPECT_EQ(host::journal::count("GJ7DGRP"), 0);
}

TEST_F(ReferenceLines, AShipObjectListOfWiderRecordsIsRefused) {
    deck_.lay({1, 2, kDeck}, {0, 0, 1});
    host::ship::set_reference_groups(1, {deck_.frame(2)});
    struct Wide {
        plntextr::ObjectRecord record;
        unsigned char more[12];
    };
    Wide w{};
    w.record = object_entry(s_.p);
    std::memset(w.more, 0x5a, sizeof w.more);
    int list = list_of(std::vector<Wide>{w});
    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0, ier = 0, lines = -1;
    double scale = 1, angle = 0, origin[2], window[4];
    ASSERT_EQ(girvie(&n_, &view_, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, window, &flag,
                     &ier),
              0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(rtbrefl(&n_, &view_, &bplane, &list, &lines, &ier), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " rtbrefl : error in reference line creation= 593\n");
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(lines, 0);
    guerjo();
}

// The lines are drawn with background plane 1 current; a failure meanwhile gives the caller's
// plane back as the way through does.
TEST_F(ReferenceLines, TheBackgroundPlaneComesBackAfterAFailureWhileDrawing) {
    const int fr = deck_.frame(2);
    for (const char* routine : {"", "GIXPRD", "GICIDE", "GDO2PT"}) {
        SCOPED_TRACE(routine);
        deck_.skin_parts.clear();
        deck_.lay({1, 2, kDeck}, {0, 0, 1});
        host::ship::set_reference_groups(1, {fr});
        const int two = 2;
        int plane = 0;
        ASSERT_EQ(gicbrp(&n_, &two, &ier_), 0);
        const Call c = call({s_.p}, routine);
        host::journal::reset();
        EXPECT_EQ(c.stdout_text.empty(), *routine == 0) << c.stdout_text;
        ASSERT_EQ(girbrp(&n_, &plane, &ier_), 0);
        EXPECT_EQ(plane, 2);
        for (int e : c.lines) gieras(&n_, &e, &ier_);
        for (int e : deck_.skin_parts) gieras(&n_, &e, &ier_);
        guerjo();
    }
}

TEST_F(ReferenceLines, AFailureAtAnyHostCallIsReportedAndLeavesNoElementOrList) {
    const int fr = deck_.frame(2);
    const auto prepare = [&] {
        deck_.skin_parts.clear();
        deck_.lay({1, 2, kDeck}, {0, 0, 1});
        host::ship::set_reference_groups(1, {fr});
    };
    prepare();
    const std::set<int> before = live();
    record_ = true;
    const Call ok = call({s_.p});
    record_ = false;
    ASSERT_EQ(ok.lines.size(), 2u);
    for (int e : ok.lines) gieras(&n_, &e, &ier_);
    // Made whole, the lines are all that stays of what the call made.
    for (int e : live()) EXPECT_TRUE(before.count(e)) << "element " << e << " of type " << type_of(e) << " left";
    std::vector<std::string> calls;
    for (const auto& k : host::journal::calls()) calls.push_back(k.routine);
    host::journal::reset();
    ASSERT_GT(calls.size(), 50u);
    std::map<std::string, int> seen;
    for (const std::string& routine : calls) {
        const int nth = ++seen[routine];
        // Roll-backs and erasures are the clean-up's own.
        if (routine == "GJ0RJO" || routine == "GIERAS") continue;
        SCOPED_TRACE(routine + " #" + std::to_string(nth));
        prepare();
        const std::set<int> start = live();
        const Call c = call({s_.p}, routine, nth);
        host::journal::reset();
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(c.ier, 0);
        const bool reported = c.stdout_text == " rtbrefl : error in reference line creation= 77\n";
        const bool setting_unread = c.stdout_text.rfind(" rtbstup ", 0) == 0;
        // A text that cannot be made loses only its label.
        const bool label_lost = routine == "GYCTTC";
        EXPECT_TRUE(reported || setting_unread || label_lost || c.stdout_text.empty()) << c.stdout_text;
        if (reported || setting_unread) {
            EXPECT_TRUE(c.lines.empty());
        }
        if (label_lost) {
            EXPECT_EQ(c.lines.size(), 1u);
        }
        for (int e : c.lines) gieras(&n_, &e, &ier_);
        // What this call made is gone; of the fixture, only the skins it was handed may go.
        const std::set<int> left = live();
        for (int e : start)
            if (!deck_.skin_parts.count(e)) {
                EXPECT_TRUE(left.count(e)) << "lost element " << e;
            }
        for (int e : left) EXPECT_TRUE(start.count(e)) << "element " << e << " of type " << type_of(e) << " left behind";
        for (int e : deck_.skin_parts)
            if (left.count(e)) gieras(&n_, &e, &ier_);
        guerjo();
    }
}

}  // namespace
