// The utilities of part creation: a new plate's limit names brought in line with its limit
// objects, an object without graphics cleaned away, and a vector turned about an axis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/ship/part_creation.h"
#include "definition_record.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace creation_utilities_test {

using hulparts_test::DefField;
using hulparts_test::DefinitionRecord;
using hulparts_test::integer;
using hulparts_test::text;

// Fits a name to the 48 characters in which the record's texts are compared here. A longer string
// would be cut to that length.
std::string padded(std::string s) {
    s.resize(48, ' ');
    return s;
}
// The text of a field in the entry-th group under a key ("(none)" when it holds none).
std::string value_of(const DefinitionRecord& r, int key, int field, int entry = 1) {
    // Only the first text of the field is looked at. A field that is there but blank gives 48
    // blanks, so it stays distinct from a missing one.
    const auto t = r.texts(key, field, entry);
    return t.empty() ? "(none)" : t.front();
}

// The three routines are reached by library and routine name. The template argument fixes the
// parameter list of the calls, so it has to agree with the routine's own.
const host::Bound<int(const int*, const int*, const int*, const int*, int*)> sh2majl{"HULPARTS", "SH2MAJL"};
const host::Bound<int(const int*, const int*, int*, int*)> sh2cgeo{"HULPARTS", "SH2CGEO"};
const host::Bound<int(const int*, const double*, const double*, const double*, double*, int*)> sh2cori{"HULPARTS",
                                                                                                      "SH2CORI"};

class LimitNames : public hulparts_test::ShipFixture {
protected:
    // Four limit entries "OLD-1" to "OLD-4" with the connection words "W1" to "W4", a part entry
    // naming "OLD-2" in a text and in a longer text, and four limit objects "NEW-A" to "NEW-D".
    static void fill(DefinitionRecord& r) {
        // Each pass adds another group under key 1, so value_of finds limit i as entry i. Field
        // 229 holds the word that ties an entry to an object, and field 82 the name to be
        // replaced.
        for (int i = 1; i <= 4; ++i)
            r.group(1, {integer(230, i), text(229, "W" + std::to_string(i)), text(82, "OLD-" + std::to_string(i))});
        // The integer 5 in field 262 is there to stay: it shows that renaming the texts of a group
        // leaves its other values alone.
        r.group(34, {text(1, "OLD-2"), text(73, "OLD-2           AND MORE"), integer(262, 5)});
    }
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* id : {"NEW-A", "NEW-B", "NEW-C", "NEW-D"}) objects_.push_back(object("F2PLIMIT", id));
    }
    // Stacks the first count objects in the order NEW-A, NEW-B and so on, as 4-byte big-endian
    // numbers. The caller owns the stack and ends it with gusend.
    int limit_stack(std::size_t count) const {
        int h = 0, ier = 0;
        const int four = 4;
        gusini(&four, &h, &ier);
        for (std::size_t i = 0; i < count; ++i) {
            unsigned char w[4];
            host::store_be32(w, static_cast<std::uint32_t>(objects_[i]));
            int at = 0;
            guspus(&h, w, &at, &ier);
        }
        return h;
    }
    std::vector<int> objects_;
};

// One matching word fixes the pairing of all four, and the rest follow in order with a wrap at the
// end. When object 3 carries W1, entry 1 becomes NEW-C, entry 2 NEW-D, and entries 3 and 4 go on
// with NEW-A and NEW-B. Object 1 with W3 gives the same shift, seen from the other side.
TEST_F(LimitNames, EntriesArePairedWithTheObjectsInTheirCyclicOrder) {
    struct Case {
        int object;              // the object (1 to 4) that carries a word
        int word;                // the entry (1 to 4) whose word it is
        std::array<const char*, 4> names;  // the new names of entries 1 to 4
    };
    const Case cases[] = {
        {3, 1, {"NEW-C", "NEW-D", "NEW-A", "NEW-B"}},
        {1, 3, {"NEW-C", "NEW-D", "NEW-A", "NEW-B"}},
        {1, 1, {"NEW-A", "NEW-B", "NEW-C", "NEW-D"}},
        {4, 2, {"NEW-C", "NEW-D", "NEW-A", "NEW-B"}},
    };
    for (const Case& c : cases) {
        // Clears the word set by the previous case; two objects carrying words would no longer
        // test a single match.
        host::ship::reset_part_creation();
        host::ship::set_limit_word(kModel, objects_[std::size_t(c.object - 1)], "W" + std::to_string(c.word));
        // The routine renames in place, so every case needs a freshly filled record.
        DefinitionRecord r;
        fill(r);
        int limits = limit_stack(4), ier = -1;
        EXPECT_EQ(sh2majl(&kModel, &r.pile, &r.stack, &limits, &ier), 0);
        EXPECT_EQ(ier, 0);
        for (int g = 1; g <= 4; ++g) EXPECT_EQ(value_of(r, 1, 82, g), padded(c.names[std::size_t(g - 1)])) << c.object << g;
        // Every text naming an old limit follows, also one with more after the name.
        EXPECT_EQ(value_of(r, 34, 1), padded(c.names[1]));
        // The new name replaces the whole text: the words that followed "OLD-2" are gone and only
        // blanks follow the name.
        EXPECT_EQ(value_of(r, 34, 73), padded(c.names[1]));
        // The length 4 is given explicitly, because a string built from the literal alone would
        // end at its first zero byte.
        EXPECT_EQ(value_of(r, 34, 262).substr(0, 4), std::string("\0\0\0\5", 4));
        gusend(&limits, &ier);
    }
}

TEST_F(LimitNames, NoStackNoMatchOrAFewerObjectsChangeOnlyWhatIsPaired) {
    // No stack, an empty one, and words that no entry carries: nothing changes.
    for (std::size_t n : {std::size_t{0}, std::size_t{4}}) {
        DefinitionRecord r;
        fill(r);
        if (n) host::ship::set_limit_word(kModel, objects_[0], "NO-SUCH");
        // A stack number of 0 stands for no stack, and it is then not ended below either.
        int limits = n ? limit_stack(n) : 0, ier = -1;
        EXPECT_EQ(sh2majl(&kModel, &r.pile, &r.stack, &limits, &ier), 0);
        EXPECT_EQ(ier, 0);
        for (int g = 1; g <= 4; ++g) EXPECT_EQ(value_of(r, 1, 82, g), padded("OLD-" + std::to_string(g)));
        if (limits) gusend(&limits, &ier);
    }
    // More objects than limit entries: the missing entries have no name to give away, and blank
    // texts stay blank.
    DefinitionRecord r;
    // One entry meets three objects. W1 sits on the second object, so OLD-1 becomes NEW-B, and the
    // names of the other two are used nowhere.
    r.group(1, {integer(230, 1), text(229, "W1"), text(82, "OLD-1")});
    r.group(34, {text(1, ""), text(171, "OLD-1")});
    // The first object still carries "NO-SUCH" from the loop above. That does no harm, since no
    // entry has this word.
    host::ship::set_limit_word(kModel, objects_[1], "W1");
    int limits = limit_stack(3), ier = -1;
    EXPECT_EQ(sh2majl(&kModel, &r.pile, &r.stack, &limits, &ier), 0);
    EXPECT_EQ(value_of(r, 1, 82), padded("NEW-B"));
    EXPECT_EQ(value_of(r, 34, 1), padded(""));
    EXPECT_EQ(value_of(r, 34, 171), padded("NEW-B"));
    gusend(&limits, &ier);
}

TEST_F(LimitNames, AnEntryWithNothingToRenameKeepsItsValueStack) {
    host::ship::set_limit_word(kModel, objects_[0], "W1");
    DefinitionRecord r;
        fill(r);
    int limits = limit_stack(4), ier = -1;
    // Read before the call and compared after it: this word of the stack has to stay the same even
    // though the text under key 34 changes to NEW-B.
    const int before = DefinitionRecord::words(r.stack)[4];
    EXPECT_EQ(sh2majl(&kModel, &r.pile, &r.stack, &limits, &ier), 0);
    EXPECT_EQ(DefinitionRecord::words(r.stack)[4], before);
    EXPECT_EQ(value_of(r, 34, 1), padded("NEW-B"));
    gusend(&limits, &ier);
}

TEST_F(LimitNames, AFailingCallNamesTheRoutineAndReleasesTheTable) {
    host::ship::set_limit_word(kModel, objects_[0], "W1");
    for (const char* failing : {"GIALCN", "GJ7RLIFO", "J70RIDE", "GUMCOP", "J70XCOP"}) {
        DefinitionRecord r;
        fill(r);
        int limits = limit_stack(4), ier = 0;
        // The failure is armed only after the record and the limit stack are built, so it strikes
        // the first such call within sh2majl. The reset below comes before gusend for the same
        // reason, to keep it out of the cleanup.
        host::journal::fail(failing, 9100, 1);
        EXPECT_EQ(sh2majl(&kModel, &r.pile, &r.stack, &limits, &ier), 1) << failing;
        EXPECT_EQ(ier, 9100) << failing;
        guerjo();
        host::journal::reset();
        gusend(&limits, &ier);
    }
}

class EmptyRepresentation : public hulparts_test::ShipFixture {};

TEST_F(EmptyRepresentation, AnObjectWithoutGeometryIsDeleted) {
    struct Case {
        bool representation, geometry;
        int deleted;
    };
    // An object counts as empty when either step of the chain is missing, the representation
    // itself or the geometry linked to it. Geometry hangs on the representation, so there is no
    // case with geometry alone.
    for (const Case c : {Case{true, true, 0}, Case{true, false, 1}, Case{false, false, 1}}) {
        const int plate = object("F2BPLATE");
        if (c.representation) {
            const int rep = object("F2PLAGRR");
            host::objects::link({kModel, plate}, "HAS", "HAS_GRPH", {kModel, rep});
            if (c.geometry) host::objects::link({kModel, rep}, "HAS", "HAS_GRPH", {kModel, object("F8GMBR")});
        }
        int deleted = -1, ier = -1;
        EXPECT_EQ(sh2cgeo(&kModel, &plate, &deleted, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(deleted, c.deleted);
        // The flag and the model have to agree: the object can no longer be found exactly when
        // deleted is 1.
        EXPECT_EQ(host::objects::find({kModel, plate}) == nullptr, c.deleted == 1);
    }
}

// The plate has no representation and would be deleted, but GJ0EDX fails. The flag then has to be
// 0, not the initial -1, so that a caller does not take the plate for gone.
TEST_F(EmptyRepresentation, AFailedDeletionKeepsTheObjectAndItsFlag) {
    const int plate = object("F2BPLATE");
    host::journal::fail("GJ0EDX", 9100, 1);
    int deleted = -1, ier = 0;
    EXPECT_EQ(sh2cgeo(&kModel, &plate, &deleted, &ier), 1);
    EXPECT_EQ(ier, 9100);
    EXPECT_EQ(deleted, 0);
    EXPECT_NE(host::objects::find({kModel, plate}), nullptr);
}

class VectorTurn : public hulparts_test::ShipFixture {};

// The axis runs along z from a to b, 5 long and away from the origin, yet neither its length nor
// its place may affect the result. A quarter turn takes (2, 0, 1) to (0, 2, 1): x goes to y, and
// the part along the axis stays 1.
TEST_F(VectorTurn, TheVectorTurnsAboutTheAxisAndKeepsItsLength) {
    const double a[3] = {10, 20, 30}, b[3] = {10, 20, 35};
    struct Case {
        double angle;
        std::array<double, 3> v, expected;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {0.0, {1, 2, 3}, {1, 2, 3}},
        {pi / 2, {2, 0, 1}, {0, 2, 1}},
        {-pi / 2, {2, 0, 1}, {0, -2, 1}},
        {pi, {0, 3, -4}, {0, -3, -4}},
    };
    const int before = hulparts_test::live_elements();
    for (const Case& c : cases) {
        // sh2cori overwrites the vector it is given, so it works on a copy of the constant case.
        std::array<double, 3> v = c.v;
        int ier = -1;
        EXPECT_EQ(sh2cori(&kModel, a, b, &c.angle, v.data(), &ier), 0);
        EXPECT_EQ(ier, 0);
        // A tolerance is needed because pi / 2 is not exact in a double, so its cosine is a tiny
        // number instead of 0.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-9) << c.angle;
    }
    // Whatever elements the turn makes as helpers must be erased again by the time it returns.
    EXPECT_EQ(hulparts_test::live_elements(), before);
}

TEST_F(VectorTurn, AFailingCallLeavesTheVectorAndNoElement) {
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, angle = 1.0;
    const int before = hulparts_test::live_elements();
    each_call_failing([&](const std::string& failing, int nth) {
        std::array<double, 3> v = {1, 0, 0};
        int ier = 0;
        const int r = sh2cori(&kModel, a, b, &angle, v.data(), &ier);
        call_made();
        // A run without a routine name is the one in which nothing is made to fail, so the error
        // checks below do not apply to it.
        if (failing.empty()) return;
        EXPECT_EQ(r, 1) << failing << nth;
        EXPECT_EQ(ier, 9100) << failing << nth;
        // GIERAS is left out because the vector may already hold its turned value when an erasure
        // fails. The element count below still has to match in that case.
        if (failing != "GIERAS") {
            EXPECT_EQ(v, (std::array<double, 3>{1, 0, 0})) << failing << nth;
        }
        EXPECT_EQ(hulparts_test::live_elements(), before) << failing << nth;
    });
}

}  // namespace creation_utilities_test
