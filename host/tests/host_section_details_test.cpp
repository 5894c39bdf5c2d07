// A library section read into the model as a space detail of its name, and a placed instance of a
// detail exploded into copies of its elements.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/lists/handle_lists.h"
#include "host/model/section_library.h"
#include "host/model/space_details.h"
#include "host/tests/model_fixture.h"

namespace {

namespace hm = host::model;

// CHGPROF holds one section with geometry. EMPTY holds one section declared by name only and one
// declared without any geometry, so the two ways of having nothing to read are both covered. No
// library is selected until a test calls select.
class SectionDetails : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(n_, "model 10000 1\n");
        hm::reset_libraries();
        hm::LibraryObject tee;
        // The outline is closed by repeating its first point, so five points make four lines.
        tee.polylines = {{{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {0, 10, 0}, {0, 0, 0}}};
        tee.points = {{50, 50, 0}};
        hm::declare_library_object("CHGPROF", "section", "T 200 X 100", tee);
        hm::declare_library("EMPTY", "section", {"T 300 X 150"});
        hm::declare_library_object("EMPTY", "section", "L 100 X 10", {});
    }
    void TearDown() override {
        hm::reset_libraries();
        ModelTest::TearDown();
    }
    int select(const char* library) {
        int handle = 0, ier = 0;
        const int six = 6;
        const host::Name8 name(library);
        EXPECT_EQ(gilibr(name.data(), &handle, &six, &ier, 8), 0);
        return ier;
    }
    // The return value of glrdet is left aside; callers judge by the error code. The names go in
    // as fixed fields of 16 and 24 characters.
    int read(const char* name, int* detail) {
        int ier = 0;
        const host::Fixed<16> n(name);
        const host::Fixed<24> type("section");
        glrdet(&n_, n.data(), detail, type.data(), &ier, n.size(), type.size());
        return ier;
    }
    // Counts the elements the walk reaches in model 1, those inside details included, so a read
    // that left something behind changes the number. The walk starts from 0 and ends on 0.
    static int elements() {
        const hm::Model& m = *hm::slot(1);
        int n = 0;
        for (int e = hm::next_element(m, 0, 0); e; e = hm::next_element(m, e, 0)) ++n;
        return n;
    }
    static int workspace() { return static_cast<int>(hm::slot(1)->g(hm::ges::kWorkspace)); }
    const int n_ = 1;
};

TEST_F(SectionDetails, TheSectionBecomesADetailOfItsNameHoldingItsLinesAndPoints) {
    select("CHGPROF");
    // The section's elements go into the detail's own workspace, yet the current workspace must be
    // the same after the read.
    const int current = workspace();
    int detail = 0;
    ASSERT_EQ(read("T 200 X 100", &detail), 0);
    ASSERT_NE(detail, 0);
    EXPECT_EQ(workspace(), current);
    const hm::Model& m = *hm::slot(1);
    EXPECT_EQ(hm::detail_name_of(m, detail), "T 200 X 100");
    int lines = 0, points = 0;
    for (int e = hm::next_element(m, 0, 0); e; e = hm::next_element(m, e, 0)) {
        // An element belongs to the detail when its header names the detail as its workspace. The
        // detail itself is left out of the count.
        if (hm::header(hm::record(m, e)).workspace != detail || e == detail) continue;
        lines += hm::header(hm::record(m, e)).type == hm::kind::kLine;
        points += hm::header(hm::record(m, e)).type == hm::kind::kPoint;
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(points, 1);
    // The model finds it by its name.
    int found = 0, ier = 0;
    const int one = 1, code = 1000, len = 16;
    // The name is padded with blanks to the 16 characters announced in len.
    ASSERT_EQ(girad1(&one, &code, &len, "T 200 X 100     ", &found, &ier, 16), 0);
    EXPECT_EQ(found, detail);
}

TEST_F(SectionDetails, WhatCannotBeReadMakesNothing) {
    struct Case {
        const char* what;
        const char* library;  // none: no library selected
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"no library selected", nullptr, "T 200 X 100", hm::kNoLibrary},
        {"not in the library", "CHGPROF", "T 300 X 150", hm::kNotInLibrary},
        {"declared by name only", "EMPTY", "T 300 X 150", hm::kNothingToRead},
        {"holding no geometry", "EMPTY", "L 100 X 10", hm::kNothingToRead},
        {"read before", "CHGPROF", "T 200 X 100", hm::kAlreadyRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh model with no library selected. The calls stay paired, since the
        // framework's own SetUp comes before the first of them and its TearDown after the last.
        TearDown();
        SetUp();
        // The first read has to succeed so that the second is refused as a repeat.
        if (std::string(c.what) == "read before") {
            select("CHGPROF");
            int first = 0;
            ASSERT_EQ(read("T 200 X 100", &first), 0);
        }
        if (c.library) select(c.library);
        // Counted after any first read, so that the elements it made are not blamed on the refused
        // one.
        const int before = elements();
        // Starts at -1 to show that a refused read writes 0.
        int detail = -1;
        EXPECT_EQ(read(c.name, &detail), c.code);
        EXPECT_EQ(detail, 0);
        EXPECT_EQ(elements(), before);
        guerjo();
    }
}

TEST_F(SectionDetails, AnInstanceExplodesIntoPlacedCopiesAndGoes) {
    select("CHGPROF");
    int detail = 0;
    ASSERT_EQ(read("T 200 X 100", &detail), 0);
    // The first nine numbers are the identity and the last three a shift of (-5, 3, 0), so the
    // corner (100, 10, 0) must end up at (95, 13, 0).
    const double scale = 1.0, t[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -5, 3, 0};
    int instance = 0, ier = 0;
    ASSERT_EQ(gcwdis(&n_, &detail, &scale, t, &instance, &ier), 0);
    int list = 0;
    ASSERT_EQ(giwxdi(&n_, &instance, &list, &ier), 0) << ier;
    int size = 0, count = 0;
    ASSERT_EQ(gusinf(&list, &size, &count, &ier), 0);
    // The list holds 4-byte handles, five of them: four lines and one point.
    EXPECT_EQ(size, 4);
    ASSERT_EQ(count, 5);
    const hm::Model& m = *hm::slot(1);
    std::vector<int> copies;
    // The handles are copied out before the list is freed. The copied elements stay in the model.
    ASSERT_EQ(host::read_handles(list, copies, &ier), 0);
    gusend(&list, &ier);
    std::vector<std::array<double, 3>> starts;
    for (int e : copies) {
        const hm::Word* r = hm::record(m, e);
        ASSERT_NE(r, nullptr);
        EXPECT_NE(hm::header(r).workspace, detail);
        const auto b = hm::block(r);
        // A point keeps its coordinates in the first three words. A line keeps a base point in
        // words 5 to 7 and a direction from word 2, and its start is the base plus word 0 times
        // the direction. The third coordinate takes the base alone, because the section is flat.
        if (hm::header(r).type == hm::kind::kPoint)
            starts.push_back({hm::get_real(b[0]), hm::get_real(b[1]), hm::get_real(b[2])});
        else
            starts.push_back({hm::get_real(b[5]) + hm::get_real(b[0]) * hm::get_real(b[2]),
                              hm::get_real(b[6]) + hm::get_real(b[0]) * hm::get_real(b[3]), hm::get_real(b[7])});
    }
    // The starts are compared in list order: the lines along the outline first, then the point,
    // (50, 50, 0) moved to (45, 53, 0).
    const std::vector<std::array<double, 3>> expected{{-5, 3, 0}, {95, 3, 0}, {95, 13, 0}, {-5, 13, 0}, {45, 53, 0}};
    for (std::size_t k = 0; k < expected.size(); ++k)
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(starts[k][i], expected[k][i], 1e-12) << k;
    // Exploding uses up the instance but leaves the detail in the model.
    EXPECT_EQ(hm::record(m, instance), nullptr);
    EXPECT_NE(hm::record(m, detail), nullptr);
}

TEST_F(SectionDetails, OnlyASpaceInstanceExplodes) {
    select("CHGPROF");
    int detail = 0;
    ASSERT_EQ(read("T 200 X 100", &detail), 0);
    const int before = elements();
    int list = -1, ier = 0;
    // The detail exists but is not an instance of one. The refusal must turn the list handle from
    // -1 to 0 and leave the number of elements as it was.
    EXPECT_EQ(giwxdi(&n_, &detail, &list, &ier), 1);
    EXPECT_EQ(ier, hm::err::kWrongKind);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(elements(), before);
}

}  // namespace
