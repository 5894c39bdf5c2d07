// The extraction stand-in's own answers: points classified against boxes and half-spaces, list
// search by bytes, settings per object type, and the reports the framework records.
#include <array>
#include <string>

#include "host/extract/clipping_solids.h"
#include "host/extract/framework.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/tests/model_fixture.h"

namespace {

// Both tests work in model 1. The framework is reset before as well as after each test, because
// declared patterns and recorded reports would otherwise carry over: the second test counts
// exactly two reports and reads the first by index.
class ExtractionServices : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\n");
        host::extract::reset();
    }
    void TearDown() override {
        host::extract::reset();
        host::journal::reset();
        ModelTest::TearDown();
    }
    // Makes a point element, classifies it against the solid and erases it again, so that the
    // cases leave no points behind. The code starts at -1, which no case expects, so a call that
    // failed without writing its answer cannot pass for 0.
    int code_of(const std::array<double, 3>& p, int solid) {
        int point = 0, ier = 0, code = -1;
        EXPECT_EQ(giwpt(&n_, p.data(), &point, &ier), 0);
        EXPECT_EQ(gsoios(&n_, &point, &solid, &code, &ier), 0);
        gieras(&n_, &point, &ier);
        return code;
    }
    const int n_ = 1;
};

TEST_F(ExtractionServices, PointsAgainstBoxesAndHalfSpaces) {
    int ier = 0;
    const int box = host::extract::make_box_solid(1, {0, 0, 0}, {4, 2, 1}, &ier);
    const int half = host::extract::make_half_space(1, {1, 1, 1}, {0, 0, 2}, &ier);  // z <= 1
    struct Case {
        std::array<double, 3> p;
        int box, half;
    };
    // Code 0 is outside, 1 inside and 2 on the boundary. The point (4, 1, 0.5) lies on the box's
    // face x = 4, so it gives 2 there and 1 for the half-space; (0, 0, 1) is a corner of the box
    // and lies in the plane z = 1, so it gives 2 for both.
    const Case cases[] = {
        {{2, 1, 0.5}, 1, 1}, {{4, 1, 0.5}, 2, 1}, {{4.5, 1, 0.5}, 0, 1},
        {{2, -0.5, 0.5}, 0, 1}, {{0, 0, 1}, 2, 2}, {{2, 1, 1.5}, 0, 0}, {{-100, 50, -3}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p[0] << " " << c.p[1] << " " << c.p[2]);
        EXPECT_EQ(code_of(c.p, box), c.box);
        EXPECT_EQ(code_of(c.p, half), c.half);
    }
    // A point element is no solid, and a solid is no point.
    int point = 0, code = 0;
    const double o[3] = {0, 0, 0};
    giwpt(&n_, o, &point, &ier);
    EXPECT_EQ(gsoios(&n_, &point, &point, &code, &ier), 1);
    EXPECT_EQ(ier, host::extract::kNotASolid);
    EXPECT_EQ(gsoios(&n_, &box, &box, &code, &ier), 1);
    guerjo();
}

TEST_F(ExtractionServices, ListSearchBySettingsAndReports) {
    // Entries of 8 bytes: a big-endian word, then 4 characters.
    int size = 8, list = 0, ier = 0, at = 0;
    ASSERT_EQ(gusini(&size, &list, &ier), 0);
    for (int v : {5, 7, 5}) {
        unsigned char e[8];
        host::store_be32(e, static_cast<std::uint32_t>(v));
        std::memcpy(e + 4, v == 7 ? "SEVN" : "FIVE", 4);
        guspus(&list, e, &at, &ier);
    }
    const int first = 1, four = 4, fifth = 5, seven = 7, nine = 9;
    int position = -1;
    EXPECT_EQ(rtstkfi(&list, "I", &first, &four, &seven, &position, &ier, 1), 0);
    EXPECT_EQ(position, 2);
    // A value that is not found is no failure: the call still returns 0, and the position is 0,
    // which no entry has since positions start at 1.
    EXPECT_EQ(rtstkfi(&list, "I", &first, &four, &nine, &position, &ier, 1), 0);
    EXPECT_EQ(position, 0);
    // Characters 5 to 8 hold FIVE in entries 1 and 3; the first match is the one returned. Five
    // characters from there would need byte 9 of an 8-byte entry, so the next search fails.
    EXPECT_EQ(rtstkfi(&list, "C", &fifth, &four, "FIVE", &position, &ier, 1), 0);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(rtstkfi(&list, "C", &fifth, &fifth, "FIVE!", &position, &ier, 1), 1) << "past the entry";
    gusend(&list, &ier);
    guerjo();

    // Settings per type; the pattern list is made on first use and kept.
    host::extract::declare_pattern("PIPE", "O6XTRACT", 1);
    host::extract::declare_pattern("PIPE", "RTPSMLSZ", 0.25);
    host::extract::declare_pattern("PIPE", "RTPGRRTP", std::string("SINGLE3D"));
    int patstk = 0, i = 0;
    double r = 0;
    char text[8];
    EXPECT_EQ(rtadpat(&n_, &patstk, "PIPE    ", "O6XTRACT", &i, &ier, 8, 8), 0);
    EXPECT_NE(patstk, 0);
    EXPECT_EQ(rtadpat(&n_, &patstk, "PIPE    ", "RTPSMLSZ", &r, &ier, 8, 8), 0);
    EXPECT_EQ(rtadpat(&n_, &patstk, "PIPE    ", "RTPGRRTP", text, &ier, 8, 8), 0);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(r, 0.25);
    // The area has room for 8 characters and no terminator, so the text is compared by its length.
    EXPECT_EQ(std::string(text, 8), "SINGLE3D");
    EXPECT_EQ(rtadpat(&n_, &patstk, "NOZZLE  ", "O6XTRACT", &i, &ier, 8, 8), 1);
    EXPECT_EQ(ier, host::extract::kNoPattern);
    gusend(&patstk, &ier);
    guerjo();

    // Reports keep their texts at their stated lengths; g6auerr answers as told.
    const int code = 30040, one = 1, zero = 0, len = 8;
    int ipar[12] = {}, ltext[5] = {len};
    double rpar[12] = {};
    char texts[5][80];
    std::memset(texts, ' ', sizeof texts);
    std::memcpy(texts[0], "Raceway ", 8);
    EXPECT_EQ(g6auerr(&n_, &code, "rtaurin ", &zero, ipar, &zero, rpar, &one, ltext, texts[0], 8, 80), 0);
    // The same report is sent again with only this switch changed: the return value goes from 0 to
    // 1, and both calls are recorded.
    host::extract::set_error_stands(true);
    EXPECT_EQ(g6auerr(&n_, &code, "rtaurin ", &zero, ipar, &zero, rpar, &one, ltext, texts[0], 8, 80), 1);
    ASSERT_EQ(host::extract::reports().size(), 2u);
    EXPECT_EQ(host::extract::reports()[0].routine, "rtaurin");
    EXPECT_EQ(host::extract::reports()[0].texts, std::vector<std::string>{"Raceway "});
}

}  // namespace
