/*
 * Creates axis elements in two models and follows the records attached to them through writing,
 * listing, deletion and the loss of their element or model. Records are addressed by model number,
 * element number and record number together, so equal element numbers in two models must not mix.
 * Further cases check which vectors and subtypes are refused, how an axis is stored, and what
 * remains of an erased element. The fixture clears session and models before and after each case,
 * because both are shared state.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "host/mmsession/mmsession.h"
#include "host/mmsession/objects.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host_fixture.h"

namespace {

namespace hm = host::model;
namespace mm = host::mmsession;

class AxisElementsTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        mm::reset();
        hm::clear_all();
        // Two equal models give their first axis the same element number, which the record cases
        // depend on.
        for (int n : {1, 2}) hm::put(n, hm::make_model(1000.0, 1.0));
        int ier = 0;
        ASSERT_EQ(gmuppl("MULTIMOD", &ier, 8), 0);
    }
    void TearDown() override {
        mm::reset();
        hm::clear_all();
        HostTest::TearDown();
    }
    // The origin (1, 2, 3) has different coordinates so that they can be told apart in the stored
    // data.
    static int axis(int n, int subtype = 0) {
        const double o[3] = {1, 2, 3}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int a = 0, ier = 0;
        EXPECT_EQ(gcwaxs(&n, o, x, y, &subtype, &a, &ier), 0) << host::error_message(ier);
        return a;
    }
    // Writes a record of one integer; the other kinds get count 0 and dummy arrays. Gives 0 on
    // success, else the error number.
    static int write(int n, int elem, int record, int value) {
        const int one = 1, none = 0;
        const float reals[1] = {};
        const double doubles[1] = {};
        int ier = 0;
        return gmdwri(&n, &elem, &record, &one, &value, &none, reals, &none, doubles, &none, " ", &ier, 1) == 0
                   ? 0
                   : ier;
    }
    // Folds three outcomes into one number: the stored value, -1 when the element has no such
    // record, and the negated error when the call itself fails.
    static int read(int n, int elem, int record) {
        int exists = 0, ni = 1, nr = 0, nd = 0, nt = 0, value = -1, ier = 0;
        float reals[1];
        double doubles[1];
        char texts[8];
        if (gmdrdv(&n, &elem, &record, &exists, &ni, &value, &nr, reals, &nd, doubles, &nt, texts, &ier, 8) != 0)
            return -ier;
        return exists ? value : -1;
    }
};

TEST_F(AxisElementsTest, RecordsOfAModelsElementsAreKeptUnderItsNumber) {
    const int a = axis(1), b = axis(2);
    ASSERT_EQ(a, b) << "the same element number in both models";
    // Written in falling order, so the rising list below shows that the numbers are sorted.
    for (int record : {40, 8, 3}) ASSERT_EQ(write(1, a, record, record * 10), 0);
    EXPECT_EQ(write(2, b, 8, 7), 0);
    EXPECT_EQ(read(1, a, 8), 80);
    EXPECT_EQ(read(2, b, 8), 7);

    // Listed in order; fewer numbers than the room asks for come back with the whole count.
    const int one = 1;
    // count goes in as the room, 2, and comes back as the number of records, 3; only 3 and 8 are
    // written.
    int count = 2, numbers[2] = {}, ier = 0;
    ASSERT_EQ(gmdrds(&one, &a, &count, numbers, &ier), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(numbers[0], 3);
    EXPECT_EQ(numbers[1], 8);

    const int eight = 8;
    ASSERT_EQ(gmddel(&one, &a, &eight, &ier), 0);
    EXPECT_EQ(read(1, a, 8), -1);
    EXPECT_EQ(gmddel(&one, &a, &eight, &ier), 1);
    EXPECT_EQ(ier, mm::err::kBadRecord);
    EXPECT_EQ(read(2, b, 8), 7) << "the other model's record stays";
}

TEST_F(AxisElementsTest, RecordsGoWithTheirElementOrModel) {
    const int a = axis(1);
    ASSERT_EQ(write(1, a, 8, 5), 0);
    int ier = 0;
    const int one = 1, nine = 9;
    int gone = a;
    ASSERT_EQ(gieras(&one, &gone, &ier), 0);
    // An erased element is an error, unlike a live element without the record, which gives -1.
    EXPECT_EQ(read(1, a, 8), -mm::err::kNoSuchObject);

    const int b = axis(2);
    ASSERT_EQ(write(2, b, 8, 5), 0);
    // The new model hands out the same element number again, so a leftover record would be found
    // under it.
    hm::put(2, hm::make_model(1000.0, 1.0));
    EXPECT_EQ(axis(2), b);
    EXPECT_EQ(read(2, b, 8), -1) << "a new model in the slot starts without records";

    EXPECT_EQ(write(nine, 1, 8, 5), mm::err::kBadKey);
    int count = 0;
    EXPECT_EQ(gmdrds(&nine, &one, &count, nullptr, &ier), 1);
    EXPECT_EQ(ier, mm::err::kBadKey);
}

TEST_F(AxisElementsTest, AxisElementsRefuseWhatSpansNoAxis) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double o[3] = {0, 0, 0}, far[3] = {0, 0, 5000}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, x2[3] = {2, 0, 0},
                 bad[3] = {nan, 0, 0};
    // The cases are two subtypes out of range, two parallel vectors (1, 0, 0) and (2, 0, 0), a
    // vector that is not a number, and an origin at 5000 in a model of 1000.
    struct Case {
        const double *origin, *first, *second;
        int subtype, error;
    } cases[] = {{o, x, y, 4, hm::err::kBadValue},       {o, x, y, -1, hm::err::kBadValue},
                 {o, x, x2, 0, hm::err::kBadValue},      {o, bad, y, 0, hm::err::kBadValue},
                 {far, x, y, 0, hm::err::kOutsideDimension}};
    const int n = 1;
    for (const Case& c : cases) {
        int a = -1, ier = 0;
        EXPECT_EQ(gcwaxs(&n, c.origin, c.first, c.second, &c.subtype, &a, &ier), 1);
        EXPECT_EQ(ier, c.error);
    }
    // Refused calls must leave no half-made element in the model.
    EXPECT_EQ(hm::next_element(*hm::slot(1), 0, 8), 0);
    // Only an axis element or the model's own axes (0) become current.
    const int master = static_cast<int>(hm::slot(1)->g(hm::ges::kMaster));
    int ier = 0;
    EXPECT_EQ(giccax(&n, &master, &ier), 1);
    EXPECT_EQ(ier, hm::err::kWrongKind);
}

TEST_F(AxisElementsTest, IndirectAxisHasItsThirdVectorReversed) {
    const int n = 1;
    for (int subtype : {0, 3}) {
        const int a = axis(1, subtype);
        int address = 0;
        ASSERT_EQ(giuchg(&n, &address), 0);
        ASSERT_EQ(adrtrd(&a, &address), 0);
        // Word 8 is the z of the third vector, 1 for x cross y and -1 when reversed; words 9 to 11
        // are the origin.
        const auto words = hm::data_words(address, 12);
        ASSERT_EQ(words.size(), 12u);
        EXPECT_EQ(hm::get_real(words[8]), subtype == 0 ? 1.0 : -1.0);
        EXPECT_EQ(hm::get_real(words[9]), 1.0);
        EXPECT_EQ(hm::get_real(words[11]), 3.0);
    }
}

TEST_F(AxisElementsTest, AnErasedElementKeepsItsNumberButNoType) {
    const int n = 1, a = axis(1);
    int ier = 0, gone = a;
    ASSERT_EQ(giuchg(&n, &ier), 0);
    ASSERT_EQ(gieras(&n, &gone, &ier), 0);
    int graphic = 0, version = -1, elem = 0, type = -1, subtype = -1, number = 0;
    // The number still maps to its graphic number and back after erasure, while the type queries
    // return 1 and give type 0.
    EXPECT_EQ(numigr(&n, &a, &graphic, &version), 0);
    EXPECT_EQ(giurec(&graphic, &elem, &ier), 0);
    EXPECT_EQ(elem, a);
    EXPECT_EQ(inuver(&a, &number, &version), 1);
    EXPECT_EQ(lectyp(&a, &type, &subtype), 1);
    EXPECT_EQ(type, 0);
    const int never = 10000;
    EXPECT_EQ(numigr(&n, &never, &graphic, &version), 1);
    EXPECT_EQ(giurec(&never, &elem, &ier), 1);
    EXPECT_EQ(ier, hm::err::kNoSuchElement);
}

}  // namespace
