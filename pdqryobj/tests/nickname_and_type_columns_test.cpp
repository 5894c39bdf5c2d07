// The columns a model or detail write takes from the host: the model's nickname (given, from the
// part number or from the host) appended and recorded for the model storage, and a detail's
// nickname and type letter; refusals and failing host calls.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/binder/binder.h"
#include "host/dmhost/detail_queries.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/routines.h"
#include "pdmodsto/pdmodsto.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/object_write_request.h"

namespace {

const host::Bound<decltype(dmgaam)> gaam{"PDQRYOBJ", "DMGAAM"};
const host::Bound<decltype(dmgaad)> gaad{"PDQRYOBJ", "DMGAAD"};
const host::Bound<decltype(dmnick)> nick{"PDMODSTO", "DMNICK"};

using objtest::Cols, objtest::Request, objtest::pad;

constexpr int kModelNicknameAndTypeColumns = 1, kDetail = 7;

class NicknameAndType : public ::testing::Test {
protected:
    void SetUp() override {
        host::journal::reset();
        host::dm::reset();
        guerjo();
        const double dimension = 1000, unit = 1;
        const int zero = 0;
        int ier = 0;
        ASSERT_EQ(
            gimcrd(&kModelNicknameAndTypeColumns, &dimension, &unit, &zero, &zero, &zero, &ier), 0);
        // Something recorded before, which each write must replace.
        const int three = 3;
        std::string f = pad("OLD", 8), t = pad("OLD NICKNAME", 80);
        ASSERT_EQ(nick(&three, &kModelNicknameAndTypeColumns, f.data(), t.data(), &ier, 8, 80), 0);
    }
    void TearDown() override {
        int ier = 0;
        gimdel(&kModelNicknameAndTypeColumns, &ier);
        host::dm::reset();
        host::journal::reset();
        guerjo();
    }

    // The pair the model storage holds for the next storing of the model.
    std::pair<std::string, std::string> recorded() {
        const int four = 4;
        int ier = 0;
        std::string f(8, '?'), t(80, '?');
        EXPECT_EQ(nick(&four, &kModelNicknameAndTypeColumns, f.data(), t.data(), &ier, 8, 80), 0)
            << ier;
        return {f, t};
    }
    static std::string name(const Request& q, int i) { return q.names.substr(std::size_t(i) * 18, 18); }
    static std::string text(const Request& q, int i) { return q.texts.substr(std::size_t(i) * 512, 512); }

    int aad(Request& q, int* ier, int detail = kDetail) {
        const std::string row = pad("ROWTEXT", 42);
        return gaad(&kModelNicknameAndTypeColumns, &q.nmas, &q.nobj, q.names.data(), q.texts.data(),
                    &detail, row.data(), ier, 18, 512, 42);
    }
};

const Cols kPartNicknameAndTypeColumns = {{"S_PART_NUMBER", "'A-100'"}, {"S_NAME", "'PUMP'"}};

struct ModelCase {
    const char* what;
    Cols master, object;
    std::optional<bool> part_switch;
    const char* host_nick;
    const char* appended;  // the value appended as C_NICKNAME, null for none
    const char* nick;      // the nickname recorded
};

TEST_F(NicknameAndType, AModelsNicknameIsAppendedAndRecorded) {
    const ModelCase cases[] = {
        {"given",
         kPartNicknameAndTypeColumns,
         {{"S_TYPE_REP", "'CATPART'"}, {"C_NICKNAME", "'PUMP 1'"}},
         true,
         "HOST",
         nullptr,
         "PUMP 1"},
        {"given NULL",
         kPartNicknameAndTypeColumns,
         {{"C_NICKNAME", "NULL"}},
         true,
         "HOST",
         nullptr,
         ""},
        {"given with a doubled quote",
         kPartNicknameAndTypeColumns,
         {{"C_NICKNAME", "'O''HARA'"}},
         {},
         "",
         nullptr,
         "O''HARA"},
        {"part number",
         kPartNicknameAndTypeColumns,
         {{"S_TYPE_REP", "'CATPART'"}},
         true,
         "HOST",
         "'A-100'",
         "A-100"},
        {"site answers no",
         kPartNicknameAndTypeColumns,
         {{"S_TYPE_REP", "'CATPART'"}},
         false,
         "HOST NICK",
         "'HOST NICK'",
         "HOST NICK"},
        {"no part number column", {{"S_NAME", "'PUMP'"}}, {}, true, "HOST", "'HOST'", "HOST"},
        {"no site switch", kPartNicknameAndTypeColumns, {}, {}, "O'HARA", "'O''HARA'", "O'HARA"},
        {"blank host nickname", kPartNicknameAndTypeColumns, {}, {}, "", "''", ""},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::dm::set_part_number_nickname(c.part_switch);
        host::dm::set_host_nickname(c.host_nick);
        Request q(c.master, c.object);
        const int nobj = q.nobj;
        int ier = -1;
        ASSERT_EQ(gaam(&q.nmas, &q.nobj, q.names.data(), q.texts.data(), &ier, 18, 512), 0) << ier;
        EXPECT_EQ(ier, 0);
        const int k = q.nmas + nobj;
        if (c.appended) {
            EXPECT_EQ(q.nobj, nobj + 1);
            EXPECT_EQ(name(q, k), pad("C_NICKNAME", 18));
            EXPECT_EQ(text(q, k), pad(c.appended, 512));
        } else {
            EXPECT_EQ(q.nobj, nobj);
            EXPECT_EQ(name(q, k), std::string(18, '#'));
        }
        EXPECT_EQ(recorded(), std::make_pair(pad("DATABASE", 8), pad(c.nick, 80)));
    }
}

TEST_F(NicknameAndType, ALongNicknameIsCutToEightyCharacters) {
    const std::string long_nick = std::string(79, 'N') + "XYZ";
    Request q(kPartNicknameAndTypeColumns, {{"C_NICKNAME", "'" + long_nick + "'"}});
    int ier = -1;
    ASSERT_EQ(gaam(&q.nmas, &q.nobj, q.names.data(), q.texts.data(), &ier, 18, 512), 0) << ier;
    EXPECT_EQ(recorded().second, long_nick.substr(0, 80));

    // Eighty quotes of the host's, each doubled, still make one literal.
    host::dm::set_host_nickname(std::string(80, '\''));
    Request h(kPartNicknameAndTypeColumns, {});
    ASSERT_EQ(gaam(&h.nmas, &h.nobj, h.names.data(), h.texts.data(), &ier, 18, 512), 0) << ier;
    EXPECT_EQ(text(h, h.nmas), pad("'" + std::string(160, '\'') + "'", 512));
}

struct Failure {
    const char* routine;
    std::optional<bool> part_switch;
    Cols object;
    int ier;
};

TEST_F(NicknameAndType, AFailingHostStringRoutineFailsTheModelNickname) {
    const Failure cases[] = {
        {"CRKSUP", {}, {{"C_NICKNAME", "'PUMP'"}}, 16410},
        {"CRKSUP", true, {}, 16410},
        {"CRKTST", {}, {}, 16410},
        {"CRKCCT", {}, {}, 16410},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.routine);
        host::dm::set_part_number_nickname(c.part_switch);
        host::journal::fail(c.routine, 5);
        Request q(kPartNicknameAndTypeColumns, c.object);
        int ier = 0;
        EXPECT_EQ(gaam(&q.nmas, &q.nobj, q.names.data(), q.texts.data(), &ier, 18, 512), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(host::pending_error(), c.ier);
        // Nothing recorded for a nickname that could not be settled.
        EXPECT_EQ(recorded().second, pad("OLD NICKNAME", 80));
        host::journal::reset();
        guerjo();
    }
}

struct DetailCase {
    int type, sub;
    int geometry;
    char letter;  // 0: refused with 16272
};

TEST_F(NicknameAndType, ADetailGetsItsNameAndTypeLetter) {
    const DetailCase cases[] = {
        {94, 0, 0, 'Y'},    {94, 9, 0, 'Y'},    {78, 4, 0, 'T'},   {78, 1, 0, 'L'},  {78, 2, 0, 'L'},
        {78, 8, 0, 'L'},    {78, 3, 0, 0},      {79, 5, 0, 'C'},   {1000, 3, 0, 'S'}, {1000, 4, 0, 'S'},
        {1000, 3, 1, 'G'},  {1000, 4, -2, 'G'}, {1000, 2, 1, 'D'}, {1000, 1, 0, 0},  {77, 1, 0, 0},
    };
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.sub << "/" << c.geometry);
        host::dm::set_detail(kModelNicknameAndTypeColumns, kDetail,
                             {"BRACKET O'NEIL", c.type, c.sub, 0, c.geometry});
        Request q(kPartNicknameAndTypeColumns, {{"S_TYPE_REP", "'DETAIL'"}});
        const int nobj = q.nobj, k = q.nmas + nobj;
        int ier = -1;
        host::journal::record(true);
        const int r = aad(q, &ier);
        // Only a space detail asks for its geometry.
        EXPECT_EQ(host::journal::count("DMGEOS"), c.type == 1000 && (c.sub == 3 || c.sub == 4) ? 1 : 0);
        host::journal::reset();
        if (c.letter == 0) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 16272);
            guerjo();
            continue;
        }
        ASSERT_EQ(r, 0) << ier;
        EXPECT_EQ(q.nobj, nobj + 2);
        EXPECT_EQ(name(q, k), pad("C_NICKNAME", 18));
        EXPECT_EQ(text(q, k), pad("'BRACKET O''NEIL'", 512));
        EXPECT_EQ(name(q, k + 1), pad("C_TYPE", 18));
        EXPECT_EQ(text(q, k + 1), pad(std::string("'") + c.letter + "'", 512));
    }
}

TEST_F(NicknameAndType, ADetailWithANicknameOfItsOwnIsRefusedBeforeTheHostIsAsked) {
    host::dm::set_detail(kModelNicknameAndTypeColumns, kDetail, {"BRACKET", 94, 0, 0, 0});
    Request q(kPartNicknameAndTypeColumns,
              {{"S_TYPE_REP", "'DETAIL'"}, {"C_NICKNAME_X", "'MINE'"}});
    const Request before = q;
    host::journal::record(true);
    int ier = 0;
    EXPECT_EQ(aad(q, &ier), 1);
    EXPECT_EQ(ier, 16271);
    EXPECT_EQ(host::journal::count("DMJIRI"), 0);
    EXPECT_EQ(q.nobj, before.nobj);
    EXPECT_EQ(q.names, before.names);
}

TEST_F(NicknameAndType, AFailingHostCallFailsTheDetailWithItsCode) {
    host::dm::set_detail(kModelNicknameAndTypeColumns, kDetail, {"BRACKET", 1000, 3, 0, 1});
    for (const char* routine : {"DMJIRI", "DMJTPS", "DMGEOS", "CRKCOP", "CRKCCT"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 33);
        Request q(kPartNicknameAndTypeColumns, {{"S_TYPE_REP", "'DETAIL'"}});
        int ier = 0;
        EXPECT_EQ(aad(q, &ier), 1);
        const bool string_routine = std::string(routine).rfind("CRK", 0) == 0;
        EXPECT_EQ(ier, string_routine ? 16410 : 33);
        host::journal::reset();
        guerjo();
    }
    // A detail the host does not know.
    Request q(kPartNicknameAndTypeColumns, {});
    int ier = 0;
    EXPECT_EQ(aad(q, &ier, kDetail + 1), 1);
    EXPECT_EQ(ier, host::dm::kNoDetail);
}

}  // namespace
