#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "host/endian.h"
#include "host/tests/host_fixture.h"

namespace {

// Parameters go into the error context at the host's offsets: integer count at 16 and values
// from 20, real count at 68 and values from 72, text count at 168, lengths from 172, texts from
// 192 (80 characters each).
TEST_F(HostTest, ParametersAreKeptInTheErrorContext) {
    const int ier = 16410, ni = 2, nr = 1, nt = 2;
    const std::array<int, 2> ints{7, -3};
    const double real = 1.5;
    const std::array<int, 2> tlen{3, 6};
    const char texts[] = "ENV     CUSTOMER";  // two fields of 8
    ASSERT_EQ(guepar(&ier, &ni, ints.data(), &nr, &real, &nt, tlen.data(), texts, 8), 0);

    const auto* g = host::gmacer().bytes().data();
    EXPECT_EQ(host::load_be32(g + 8), 16410u);
    EXPECT_EQ(host::load_be32(g + 16), 2u);
    EXPECT_EQ(std::int32_t(host::load_be32(g + 24)), -3);
    EXPECT_EQ(host::load_be32(g + 68), 1u);
    EXPECT_EQ(host::load_be_f64(g + 72), 1.5);
    EXPECT_EQ(host::load_be32(g + 168), 2u);
    EXPECT_EQ(host::load_be32(g + 176), 6u);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(g + 192), 4), "ENV ");
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(g + 272), 8), "CUSTOM  ");
    EXPECT_EQ(host::pending_error(), 16410);
    EXPECT_EQ(host::error_message(16410), "A host string or name routine refused \"ENV\" (code 7)");
}

// The exchange entry's call: one integer parameter, no real and no text.
TEST_F(HostTest, SingleIntegerParameter) {
    // A number no module words shows its parameter.
    const int ier = 2861, one = 1, code = 305004, zero = 0;
    const double none = 0.0;
    const char blanks[81] =
        "                                                                                ";
    EXPECT_EQ(guepar(&ier, &one, &code, &zero, &none, &zero, &zero, blanks, 80), 0);
    EXPECT_EQ(host::error_message(2861), "Host error 2861 (305004)");
}

TEST_F(HostTest, ParametersBeyondTheContextAreCut) {
    const int ier = 100, ni = 20, zero = 0, nt = 9;
    std::array<int, 20> ints{};
    for (int i = 0; i < 20; ++i) ints[std::size_t(i)] = i;
    std::string texts(9 * 100, 'x');  // nine texts of 100 characters
    std::array<int, 9> tlen;
    tlen.fill(100);
    EXPECT_EQ(guepar(&ier, &ni, ints.data(), &zero, nullptr, &nt, tlen.data(), texts.data(), 100),
              1);
    const host::HostArea g = host::gmacer();
    EXPECT_EQ(g.word(5), 12);
    EXPECT_EQ(g.word(43), 5);
    EXPECT_EQ(g.word(44), 80);
    const int bad = -1;
    EXPECT_EQ(guepar(&ier, &bad, ints.data(), &zero, nullptr, &zero, nullptr, "", 0), 1);
    EXPECT_EQ(g.word(5), 0);
}

TEST_F(HostTest, ReportShowsMessageRoutineAndTrace) {
    host::set_gmacer_name("GDQLPR");
    int ier = host::post_error(host::err::kNoSuchArea, {"GDQCPR"});
    const int code = 103, n = 7;
    bftier(&code, "SKTNFI;", &n, 7);
    EXPECT_EQ(gueror(&ier), 1);
    EXPECT_EQ(ier, host::err::kNoSuchArea);  // the failure stands, ier kept
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0], "*** Error 594 (GDQLPR): Work area GDQCPR does not exist");
    EXPECT_EQ(lines_[1], "    at SKTNFI; code 103");
    // A reported error is no longer pending.
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_TRUE(host::error_trace().empty());
}

// A command of the host program runs outside any routine: the report names none.
TEST_F(HostTest, ReportOutsideAnyRoutineNamesNone) {
    host::set_gmacer_name("");
    int ier = host::post_error(host::err::kNoSuchArea, {"GDQCPR"});
    EXPECT_EQ(gueror(&ier), 1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], "*** Error 594 - Work area GDQCPR does not exist");
}

// A module's number that reaches the user carries a text; an empty text parameter between two
// blanks leaves one blank.
TEST_F(HostTest, ModuleNumbersCarryTheirTexts) {
    const int zero = 0, one = 1;
    const struct {
        int code;
        const char* param;
        const char* text;
    } cases[] = {
        {21023, "", "View was created and computed"},
        {21023, "FRONT", "View FRONT was created and computed"},
        {16275, "VLKCON", "Environment VLKCON belongs to no project of the table of projects"},
        {21158, "    2.00000", "Scale of the view:     2.00000"},
        {30010, "PIPING", "Discipline PIPING: the setup cannot be added to the model"},
    };
    for (const auto& c : cases) {
        const int len = static_cast<int>(std::strlen(c.param));
        ASSERT_EQ(guepar(&c.code, &zero, nullptr, &zero, nullptr, &one, &len, c.param, std::strlen(c.param)), 0);
        EXPECT_EQ(host::error_message(c.code), c.text);
    }
}

TEST_F(HostTest, ErrorActionZeroReportsNothing) {
    int ier = host::post_error(host::err::kAreaExists, {"SODIAGNO"});
    {
        host::SilentErrors quiet;
        EXPECT_EQ(gueror(&ier), 1);
    }
    EXPECT_TRUE(lines_.empty());
    int previous = -1;
    const int mode = 1;
    gueact(&mode, &previous);
    EXPECT_EQ(previous, 1);  // the scope put the previous action back
}

TEST_F(HostTest, NothingToReportForIerZero) {
    int ier = 0;
    EXPECT_EQ(gueror(&ier), 0);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(HostTest, WithdrawnErrorGivesSuccess) {
    host::set_withdraw_errors(true);
    int ier = host::post_error(20036);
    EXPECT_EQ(gueror(&ier), 0);
    EXPECT_EQ(ier, 0);
    ier = 12399;
    EXPECT_EQ(giufin(&ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(HostTest, DroppingClearsThePendingError) {
    host::gmacer().set_word(4, 20002);
    host::post_error(16800, {"GDQNPR", "GDQLPR"}, {1});
    const int code = 5, n = 4;
    bftier(&code, "ABCD", &n, 4);
    guerjo();
    EXPECT_EQ(host::pending_error(), 0);
    EXPECT_TRUE(host::error_trace().empty());
    for (std::size_t w : {4u, 5u, 18u, 43u}) EXPECT_EQ(host::gmacer().word(w), 0) << w;
    // Its words stay, without the parameters it was raised with.
    EXPECT_EQ(host::error_message(16800), "The list routine ? is called without the area that its count routine ? leaves");
}

TEST_F(HostTest, MessageTextsFillTheirParameters) {
    host::post_error(host::err::kRoutineNotFound, {"PDHOSTIF", "GDWPM2", "no such entry"});
    EXPECT_EQ(host::error_message(host::err::kRoutineNotFound),
              "Routine GDWPM2 not found in module PDHOSTIF: no such entry");
    host::post_error(host::err::kListPosition, {}, {4});
    EXPECT_EQ(host::error_message(host::err::kListPosition),
              "Position 4 is outside list ? of ? elements");
}

TEST_F(HostTest, TraceRecordsTheTextUpToItsLength) {
    host::post_error(1997);
    const int code = 1, n = 31, cut = 3;
    bftier(&code, "SKGRBK: PLUS DE MHN SUR JSKIN2;", &n, 31);
    bftier(&code, "MPADEL;", &cut, 7);
    const auto trace = host::error_trace();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].text, "SKGRBK: PLUS DE MHN SUR JSKIN2;");
    EXPECT_EQ(trace[1].text, "MPA");
}

}  // namespace

// The context an error is reported in is the one of the step that raised it.
namespace {

// A look-up under a bracket that leaves its name at exit; it fails with 16277 and the names it
// looked for, which its caller tolerates.
void tolerated_look_up() {
    int ier = 0;
    host::Bracket br("GDIENV", &ier, host::Bracket::kNameAtExit);
    host::post_error(16277, {"$VS_VLKCON.$EXT_LF", "$GLOBAL"});  // not found: the caller goes on
    br.ok();
}

}  // namespace

TEST_F(HostTest, AnErrorWithoutParametersIsNotGivenThoseOfATolerated) {
    host::set_gmacer_name("DMGREM");
    tolerated_look_up();
    EXPECT_EQ(host::gmacer_name(), "GDIENV  ");  // the bracket's own words stay as they are
    int ier = 16162;  // the read fails, with no parameters
    EXPECT_EQ(gueror(&ier), 1);
    ASSERT_EQ(lines_.size(), 1u);
    // The number is the stored model's read's: reported under another module's routine, it keeps
    // its words and what to do.
    EXPECT_EQ(lines_[0], "*** Error 16162 (DMGREM): Piece 2 of the stored model is not of the size its header "
                         "announces: the stored model is damaged; store it again (vlkhost model-store)");
}

TEST_F(HostTest, AReportedErrorKeepsTheContextItWasRaisedIn) {
    const struct {
        const char* what;
        bool same_number;  // the caller passes the callee's number on, or fails with one of its own
        bool kept_cleanup;  // the failing clean-up runs inside a KeptError
        const char* line;
    } cases[] = {
        {"re-post", true, false, "*** Error 16410 (DMBIRF): A host string or name routine refused \"ENV\" (code 7)"},
        {"own number", false, false, "*** Error 16554 (DMRBDD): Table ?: the component has no access row"},
        {"kept clean-up", true, true, "*** Error 16410 (DMBIRF): A host string or name routine refused \"ENV\" (code 7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lines_.clear();
        int ier = 0;
        {
            host::Bracket outer("DMRBDD", &ier);
            {
                int inner_ier = 0;
                host::Bracket inner("DMBIRF", &inner_ier);
                inner_ier = host::post_error(16410, {"ENV"}, {7});
                inner.fail();
                ier = inner_ier;
            }
            // A clean-up that works, and one whose failure is tolerated.
            {
                int e = 0;
                host::Bracket close("DMBPLF", &e);
                close.ok();
            }
            {
                std::optional<host::KeptError> keep;
                if (c.kept_cleanup) keep.emplace();
                int e = 0;
                host::Bracket purge("DMBPL2", &e);
                e = host::post_error(16300, {"LF"});
                purge.fail();
                if (c.kept_cleanup) guerjo();
            }
            if (!c.same_number) ier = 16554;
            outer.fail();
        }
        EXPECT_EQ(gueror(&ier), 1);
        ASSERT_FALSE(lines_.empty());
        EXPECT_EQ(lines_[0], c.line);
    }
}
