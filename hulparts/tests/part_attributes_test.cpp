// A part's graphic attributes taken from another part or element, and a member's material taken
// from its type's catalogue.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/journal/journal.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/free_parts.h"
#include "host/ship/graphic_attributes.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

inline const host::Bound<int(const int*, const int*, const int*, int*)> sh2cagr{"HULPARTS", "SH2CAGR"};
// The trailing size_t is the length of the character argument, which is a fixed field and not a
// terminated string.
inline const host::Bound<int(const int*, const int*, const char*, int*, std::size_t)> sh2wmat{"HULPARTS",
                                                                                               "SH2WMAT"};

constexpr int kOne = 1;  // the fixture's model

// What sh2cagr carries over, as the host gives it back.
struct Look {
    int show, pick, colour, thickness, line_type, layer, shading;
    // Compares all seven fields, so a single attribute that is not carried over makes two looks
    // differ.
    bool operator==(const Look&) const = default;
};
// Visibility, pick, colour, thickness and line type come from one call; layer and shading need one
// each. The reserved word is read only because girvis returns it, and is left out of the
// comparison.
Look look_of(int e) {
    Look l{};
    int reserved = 0, ier = 0;
    girvis(&kOne, &e, &l.show, &l.pick, &l.colour, &reserved, &l.thickness, &l.line_type, &ier);
    girlay(&kOne, &e, &l.layer, &ier);
    girsha(&kOne, &e, &l.shading, &ier);
    return l;
}
// Sets the same seven attributes through one host routine apiece. It returns void because
// ASSERT_EQ can only be used in a function that does.
void dress(int e, const Look& l) {
    int ier = 0;
    const int m = kOne;
    gicsho(&m, &e, &l.show, &ier);
    gicpck(&m, &e, &l.pick, &ier);
    giccol(&m, &e, &l.colour, &ier);
    gicthk(&m, &e, &l.thickness, &ier);
    gictxt(&m, &e, &l.line_type, &ier);
    giclay(&m, &e, &l.layer, &ier);
    gicsha(&m, &e, &l.shading, &ier);
    ASSERT_EQ(ier, 0);
}

// In field order: show 0, pick 0, colour 5, thickness 3, line type 4, layer 7, shading 9.
constexpr Look kDressed{0, 0, 5, 3, 4, 7, 9};

// Supplies plates with a known number of graphic elements, and attribute values as text for
// comparison.
class PartAttributes : public ShipFixture {
protected:
    // A plate whose 3D graphic is n representation elements.
    int drawn_plate(const std::string& id, int n, std::vector<int>& graphics) {
        const int p = object("F2BPLATE", id), representation = object("F2PLAGRR");
        ship_objects::link({kModel, p}, "F2PHAGRR", "", {kModel, representation});
        for (int i = 0; i < n; ++i) {
            graphics.push_back(object("F8PEXSOL"));
            ship_objects::link({kModel, representation}, "HAS", "HAS_GRPH", {kModel, graphics.back()});
        }
        return p;
    }
    // Gives an attribute in printable form. A missing one is "(none)"; text loses its trailing
    // blanks and gains a bar, so blank text shows as "|" and is not mistaken for a missing value;
    // a number has six decimals, so 7850.5 becomes "7850.500000".
    static std::string text(int o, const char* group, const char* attribute) {
        const auto v = ship_objects::attribute({kModel, o}, group, 1, attribute);
        if (!v) return "(none)";
        if (const auto* s = std::get_if<std::string>(&*v)) return std::string(host::rtrim(*s)) + "|";
        return std::to_string(std::get<double>(*v));
    }
};

TEST_F(PartAttributes, PlainElementsTakeEachAttribute) {
    const int s = element(2), t = element(2);
    dress(s, kDressed);
    const Look before = look_of(t);
    // If a new element already looked like this, the test would pass without anything being
    // copied.
    ASSERT_NE(before, kDressed);
    int ier = -1;
    EXPECT_EQ(sh2cagr(&kModel, &s, &t, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(look_of(t), kDressed);
}

// The two source elements differ only in colour, 5 against 11, so a copy that mixed up the order
// or used one look for both would be noticed.
TEST_F(PartAttributes, PartsTakeThemElementByElementWhenTheirGraphicsMatch) {
    std::vector<int> gs, gt, gu;
    const int s = drawn_plate("P-1", 2, gs), t = drawn_plate("P-2", 2, gt), u = drawn_plate("P-3", 1, gu);
    dress(gs[0], kDressed);
    Look second = kDressed;
    second.colour = 11;
    dress(gs[1], second);
    // Kept from before the call, to show that the unmatched plate is left as it was.
    const Look plain = look_of(gu[0]);
    int ier = -1;
    EXPECT_EQ(sh2cagr(&kModel, &s, &t, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(look_of(gt[0]), kDressed);
    EXPECT_EQ(look_of(gt[1]), second);
    // One element against two: nothing is set.
    EXPECT_EQ(sh2cagr(&kModel, &s, &u, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(look_of(gu[0]), plain);
}

// Plates with two elements each are used, so the sweep passes through the matching and the
// copying. A failing run has to return 1 with ier 9100.
TEST_F(PartAttributes, AFailingHostCallFailsWithItsError) {
    std::vector<int> gs, gt;
    const int s = drawn_plate("P-1", 2, gs), t = drawn_plate("P-2", 2, gt);
    each_call_failing([&](const std::string& failing, int nth) {
        int ier = 0;
        const int r = sh2cagr(&kModel, &s, &t, &ier);
        call_made();
        EXPECT_EQ(r, failing.empty() ? 0 : 1) << failing << nth;
        EXPECT_EQ(ier, failing.empty() ? 0 : 9100) << failing << nth;
    });
}

// Adds a member whose type has two catalogue rows, of class MILD and HIGH, with MILD as the type's
// own class in MATCLAS.
class MemberMaterial : public PartAttributes {
protected:
    void SetUp() override {
        PartAttributes::SetUp();
        ship_objects::define_group("MATERI", {{"MATERIAL", ship_objects::Type::kText, 16}});
        ship_objects::define_group("J7MATMAT", {{"J7MATQUA", ship_objects::Type::kText, 16},
                                                {"J7MATCLA", ship_objects::Type::kText, 16},
                                                {"J7MATDEN", ship_objects::Type::kDouble, 0}});
        member = object("F8MEMPHY", "L-9");
        host::ship::set_part_type(kModel, member, "J7STIFF");
        // A row holds class, material, quality and density. The density is text here but is stored
        // on the member as a number.
        host::ship::set_material_rows("J7STIFF", {{"MILD", "S235", "A", "7850"}, {"HIGH", "S355", "AH36", "7850.5"}});
        host::ship::set_type_attribute("J7STIFF", "MATCLAS", "MILD");
        ship_objects::checkpoint();
    }
    int member = 0;
};

// The cases run on the same member in turn, so each must replace what the one before wrote. EXOTIC
// has no row: the call still succeeds, stores the class name, and leaves material and quality
// blank and the density 0 instead of HIGH's values.
TEST_F(MemberMaterial, TheClassPicksTheCatalogueRow) {
    struct Case {
        const char* cls;
        const char *material, *quality, *density;
    };
    for (const Case& c : {Case{"HIGH", "S355|", "AH36|", "7850.500000"}, Case{"EXOTIC", "|", "|", "0.000000"},
                          Case{"MILD", "S235|", "A|", "7850.000000"}}) {
        char cls[16];
        // The class goes into a fixed field of 16 characters, and its full size is passed as the
        // length.
        host::CharOut(cls, sizeof cls).assign(c.cls);
        int ier = -1;
        EXPECT_EQ(sh2wmat(&kModel, &member, cls, &ier, sizeof cls), 0) << c.cls;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(text(member, "MATERI", "MATERIAL"), c.material) << c.cls;
        EXPECT_EQ(text(member, "J7MATMAT", "J7MATQUA"), c.quality) << c.cls;
        EXPECT_EQ(text(member, "J7MATMAT", "J7MATCLA"), std::string(c.cls) + "|");
        EXPECT_EQ(text(member, "J7MATMAT", "J7MATDEN"), c.density) << c.cls;
        // One group of each, whichever class came before.
        EXPECT_EQ(ship_objects::occurrences({kModel, member}, "MATERI"), 1);
        EXPECT_EQ(ship_objects::occurrences({kModel, member}, "J7MATMAT"), 1);
    }
}

// The class asked for is the type's own. The first call gives the member its groups, so that the
// second has something to drop.
TEST_F(MemberMaterial, TheDefaultClassDropsTheMembersGroupsFirst) {
    char cls[16];
    host::CharOut(cls, sizeof cls).assign("MILD");
    int ier = 0;
    ASSERT_EQ(sh2wmat(&kModel, &member, cls, &ier, sizeof cls), 0);
    // Clears the record of the first call, so the counts below belong to the second alone.
    host::journal::reset();
    host::journal::record(true);
    ASSERT_EQ(sh2wmat(&kModel, &member, cls, &ier, sizeof cls), 0);
    // Two calls of each routine match the two groups, MATERI and J7MATMAT.
    EXPECT_EQ(host::journal::count("GJ0ADI"), 2);
    EXPECT_EQ(host::journal::count("GJ0AII"), 2);
    EXPECT_EQ(text(member, "MATERI", "MATERIAL"), "S235|");
    EXPECT_EQ(ship_objects::occurrences({kModel, member}, "J7MATMAT"), 1);
}

TEST_F(MemberMaterial, AFailingHostCallFailsAndFreesTheCatalogue) {
    char cls[16];
    host::CharOut(cls, sizeof cls).assign("HIGH");
    each_call_failing([&](const std::string& failing, int nth) {
        int ier = 0;
        const int r = sh2wmat(&kModel, &member, cls, &ier, sizeof cls);
        call_made();
        EXPECT_EQ(r, failing.empty() ? 0 : 1) << failing << nth;
        if (r) {
            EXPECT_EQ(ier, 9100) << failing << nth;
        }
        // Undoes what the run wrote to the member, so the next one starts from the state of the
        // checkpoint in SetUp.
        ship_objects::rollback();
    });
}

}  // namespace
}  // namespace hulparts_test
