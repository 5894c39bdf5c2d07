// The structure application's services in the host: stack edits, kept values, the display setters
// on element lists, the declared contours and contexts handed out, and the vector product.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/ship/ship_services.h"
#include "host/tests/host_fixture.h"

namespace {

namespace err_ship = host::err;

// Each test starts with one new model in slot kModel, while the journal, the ship state and the
// models are emptied before and after, because they outlive the fixture and would carry entries or
// armed failures into the next test.
class ShipServices : public HostTest {
  protected:
    static constexpr int kModel = 1;
    void SetUp() override {
        HostTest::SetUp();
        host::journal::reset();
        host::ship::reset();
        // Clearing comes before the put, or it would take the new model away again.
        host::model::clear_all();
        host::model::put(kModel, host::model::make_model(1e5, 1.0));
    }
    void TearDown() override {
        host::journal::reset();
        host::ship::reset();
        host::model::clear_all();
        HostTest::TearDown();
    }
    // Values are stored big-endian, four bytes an entry, the form read expects. The caller owns
    // the stack and has to release it.
    static int words(std::initializer_list<int> values) {
        int s = 0, ier = 0;
        const int four = 4;
        EXPECT_EQ(gusini(&four, &s, &ier), 0);
        for (int v : values) {
            unsigned char w[4];
            host::store_be32(w, static_cast<std::uint32_t>(v));
            int at = 0;
            guspus(&s, w, &at, &ier);
        }
        return s;
    }
    static std::vector<int> read(int s) {
        std::vector<int> out;
        int size = 0, n = 0, ier = 0;
        gusinf(&s, &size, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            unsigned char w[4];
            gusrea(&s, &i, w, &ier);
            out.push_back(static_cast<int>(host::load_be32(w)));
        }
        return out;
    }
    // The handle is set to 0 after the release and 0 is skipped, so this can be called for a stack
    // that was not handed out, or twice for the same variable.
    static void free(int& s) {
        int ier = 0;
        if (s) gusend(&s, &ier);
        s = 0;
    }
    static int point() {
        const double p[3] = {1, 2, 3};
        int e = 0, ier = 0;
        EXPECT_EQ(giwpt(&kModel, p, &e, &ier), 0);
        return e;
    }
};

TEST_F(ShipServices, AStackEntryIsReplacedInPlaceOnlyWithinTheStack) {
    int s = words({1, 2, 3});
    unsigned char zero[4] = {};
    const struct {
        int position, code;
        // The cases share one stack, so each expected content builds on the one before: {1, 2, 3}
        // becomes {1, 0, 3}, then {1, 0, 0}, and the refused positions 0, 4 and -1 leave that as
        // it is. Reordering the cases changes these lists.
        std::vector<int> after;
    } cases[] = {{2, 0, {1, 0, 3}}, {3, 0, {1, 0, 0}}, {0, err_ship::kListPosition, {1, 0, 0}},
                 {4, err_ship::kListPosition, {1, 0, 0}}, {-1, err_ship::kListPosition, {1, 0, 0}}};
    for (const auto& c : cases) {
        int ier = 0;
        EXPECT_EQ(j70stw2(&s, &c.position, zero, &ier), c.code ? 1 : 0) << c.position;
        EXPECT_EQ(ier, c.code) << c.position;
        EXPECT_EQ(read(s), c.after) << c.position;
        guerjo();
    }
    free(s);
}

TEST_F(ShipServices, KeptValuesComeBackAsWrittenWithinTheirBounds) {
    const unsigned char value[6] = {1, 2, 3, 4, 5, 6};
    int ier = 0;
    const int position = 293, six = 6, eight = 8;
    ASSERT_EQ(j70xmoo(&position, &six, value, &ier), 0);
    unsigned char back[8];
    // With each byte preset to 0xee, the two zeros expected behind the six kept bytes can only
    // come from the read.
    std::memset(back, 0xee, sizeof back);
    ASSERT_EQ(j70xreo(&position, &eight, back, &ier), 0);
    const unsigned char want[8] = {1, 2, 3, 4, 5, 6, 0, 0};
    EXPECT_EQ(std::memcmp(back, want, sizeof back), 0);
    const int other = 294;
    ASSERT_EQ(j70xreo(&other, &six, back, &ier), 0);
    // Nothing was written at 294. want + 6 points at the two zeros, so this compares the first two
    // bytes of the answer, which held 1 and 2 after the read before.
    EXPECT_EQ(std::memcmp(back, want + 6, 2), 0);
    // Out of bounds: refused, the kept value untouched.
    const struct {
        int position, length;
    } bad[] = {{0, 4}, {293, 0}, {293, 65}, {293, -4}};
    for (const auto& b : bad) {
        // 80 bytes exceed the longest length tried, 65, so a call that went ahead would still stay
        // inside the buffer.
        unsigned char big[80] = {};
        EXPECT_EQ(j70xmoo(&b.position, &b.length, big, &ier), 1) << b.position << " " << b.length;
        EXPECT_EQ(ier, err_ship::kBadLength);
        EXPECT_EQ(j70xreo(&b.position, &b.length, big, &ier), 1) << b.position << " " << b.length;
        guerjo();
    }
    ASSERT_EQ(j70xreo(&position, &six, back, &ier), 0);
    EXPECT_EQ(std::memcmp(back, value, 6), 0);
}

TEST_F(ShipServices, DisplaySettersTakeListsOfElementsOnly) {
    const int p = point(), q = point(), three = 3, layer = 7;
    int list = words({p, q}), ier = 0;
    ASSERT_EQ(j70stco(&kModel, &list, &three, &ier), 0);
    ASSERT_EQ(j70stla(&kModel, &list, &layer, &ier), 0);
    for (int e : {p, q}) {
        int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, type = 0, got = 0;
        ASSERT_EQ(girvis(&kModel, &e, &show, &pick, &colour, &reserved, &width, &type, &ier), 0);
        EXPECT_EQ(colour, 3);
        ASSERT_EQ(girlay(&kModel, &e, &got, &ier), 0);
        EXPECT_EQ(got, 7);
    }
    const int one = 1;
    ASSERT_EQ(j70sthl(&kModel, &list, &one, &ier), 0);
    EXPECT_TRUE(host::ship::highlighted(kModel, p) && host::ship::highlighted(kModel, q));
    free(list);
    // A stack of other items is refused before anything is set.
    int names = 0;
    // These entries are eight bytes long, where the element list above has four, and ELEMENTS
    // fills one exactly.
    const int eight = 8, five = 5;
    ASSERT_EQ(gusini(&eight, &names, &ier), 0);
    int at = 0;
    guspus(&names, "ELEMENTS", &at, &ier);
    EXPECT_EQ(j70stco(&kModel, &names, &five, &ier), 1);
    EXPECT_EQ(ier, err_ship::kBadLength);
    guerjo();
    free(names);
}

TEST_F(ShipServices, DeclaredContoursAndContextsAreHandedOutWholeOrNotAtAll) {
    int ier = 0;
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {10, 5, 0};
    const int bounded = 1;
    int ab = 0, bc = 0;
    ASSERT_EQ(gcwln(&kModel, a, &bounded, b, &bounded, &ab, &ier), 0);
    ASSERT_EQ(gcwln(&kModel, b, &bounded, c, &bounded, &bc, &ier), 0);
    host::ship::set_contour(kModel, 50, {{1, ab}, {2, bc}});
    // Names are handed out in eight characters, so A-NAME-LONGER comes back as A-NAME-L. A last
    // number of 0 keeps its place in its stack, giving {31, 0} beside the elements {21, 22}.
    host::ship::set_reference_context(kModel, 60, {{21, "A-NAME-LONGER", 31}, {22, "B", 0}});
    host::ship::set_contour_lines(kModel, 70, {{"WELDED EDGE", 41}, {"START", 42}});
    int count = 0, items = 0, elements = 0, names = 0, seconds = 0, lines = 0;
    const int part = 50, object = 60, element = 70;
    const host::Name8 cls("F2BPLATE");
    // The contour comes as copies of its elements, with the limits they stand for.
    ASSERT_EQ(gj7rct(&kModel, &part, cls.data(), &count, &elements, &items, &ier, 8), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(read(items), (std::vector<int>{1, 2}));
    const std::vector<int> copies = read(elements);
    ASSERT_EQ(copies.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        // A copy has its own handle but the same 64 bytes of values as its original.
        EXPECT_NE(copies[k], k == 0 ? ab : bc);
        unsigned char w[64], v[64];
        const int eight = 8, original = k == 0 ? ab : bc;
        ASSERT_EQ(girmat(&kModel, &copies[k], &eight, w, &ier), 0);
        ASSERT_EQ(girmat(&kModel, &original, &eight, v, &ier), 0);
        EXPECT_EQ(std::memcmp(w, v, sizeof w), 0) << k;
    }
    // The copies are the caller's to erase. The originals ab and bc stay, and the next call copies
    // them again.
    for (int c : copies) EXPECT_EQ(gieras(&kModel, &c, &ier), 0);
    free(items), free(elements);
    // The limits left out with -1.
    items = -1;
    ASSERT_EQ(gj7rct(&kModel, &part, cls.data(), &count, &elements, &items, &ier, 8), 0);
    EXPECT_EQ(items, -1);
    for (int c : read(elements)) EXPECT_EQ(gieras(&kModel, &c, &ier), 0);
    free(elements);
    ASSERT_EQ(gj7acshp(&kModel, &object, &elements, &names, &seconds, &ier), 0);
    EXPECT_EQ(read(elements), (std::vector<int>{21, 22}));
    EXPECT_EQ(read(seconds), (std::vector<int>{31, 0}));
    char name[8];
    const int first = 1;
    ASSERT_EQ(gusrea(&names, &first, name, &ier), 0);
    EXPECT_EQ(std::string(name, 8), "A-NAME-L");
    free(elements), free(names), free(seconds);
    // A push the host refuses: no stack is handed out, none is left.
    for (int nth = 1; nth <= 6; ++nth) {
        // Makes the nth push fail. The context has six entries, two on each of its three stacks,
        // hence the loop to 6; the contour has four, so with a later nth it can succeed, and both
        // outcomes are handled.
        host::journal::fail("GUSPUS", 9200, nth);
        int c = -1;
        items = elements = names = seconds = lines = 0;
        if (gj7rct(&kModel, &part, cls.data(), &c, &elements, &items, &ier, 8)) {
            EXPECT_EQ(c + items + elements, 0) << nth;
        } else {
            for (int e : read(elements)) gieras(&kModel, &e, &ier);
        }
        free(items), free(elements);
        guerjo();
        host::journal::fail("GUSPUS", 9200, nth);
        if (gj7acshp(&kModel, &object, &elements, &names, &seconds, &ier)) {
            EXPECT_EQ(elements + names + seconds, 0) << nth;
        }
        free(elements), free(names), free(seconds);
        guerjo();
        host::journal::fail("GUSPUS", 9200, nth);
        if (j70x3dt(&kModel, &element, &names, &lines, &c, &ier)) {
            EXPECT_EQ(names + lines + c, 0) << nth;
        }
        free(names), free(lines);
        guerjo();
        // A failure that no push reached must not stay armed for the next nth.
        host::journal::reset();
    }
}

TEST_F(ShipServices, TheVectorProductMayBeWrittenOverAnOperand) {
    double a[3] = {1, 0, 0};
    const double b[3] = {0, 1, 0};
    // The result must not be stored before all three components are known: with a[0] already
    // overwritten by 0, a[2] = a[0] * b[1] - a[1] * b[0] would give 0 in place of 1.
    gumvec(a, b, a);
    EXPECT_EQ(a[0], 0.0);
    EXPECT_EQ(a[1], 0.0);
    EXPECT_EQ(a[2], 1.0);
    const double u[3] = {2, 3, 4}, v[3] = {5, 6, 7};
    double r[3];
    gumvec(u, v, r);
    // The components are -3, 6 and -3, whole numbers that a double holds exactly, so plain
    // equality is enough.
    EXPECT_EQ(r[0], 3 * 7 - 4 * 6);
    EXPECT_EQ(r[1], 4 * 5 - 2 * 7);
    EXPECT_EQ(r[2], 2 * 6 - 3 * 5);
}

}  // namespace
