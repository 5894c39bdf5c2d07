// The extent of a part written into its record, and the inverse of a plane transformation.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/mmsession.h"
#include "host/model/model.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace model = host::model;

namespace {

// A module routine stores a box on an element of kModel, and extent() or a second routine reads it
// back. The pairs keep field numbers and order, so one comparison covers the whole record.
class PartExtent : public HostFixture {
protected:
    // The fields and values of an element's kind-28 record.
    static std::vector<std::pair<int, double>> extent(int elem) {
        std::vector<std::pair<int, double>> out;
        int pile = 0, ier = 0;
        const int kind = 28;
        // EXPECT and not ASSERT: gtest's ASSERT macros leave with a bare return, which does not
        // compile in a function returning a vector.
        EXPECT_EQ(j70xru(&kModel, &elem, &kind, &pile, &ier), 0);
        int size = 0, n = 0;
        gusinf(&pile, &size, &n, &ier);
        for (int i = 1; i <= n; ++i) {
            unsigned char e[52];
            gusrea(&pile, &i, e, &ier);
            // An entry is a four-byte big-endian field number, then the value. Field 103 is a
            // four-byte integer, widened to fit the pair; read as a real it would take in four
            // bytes that are not its own.
            const int f = static_cast<int>(host::load_be32(e));
            out.emplace_back(f, f == 103 ? static_cast<double>(host::load_be32(e + 4)) : host::load_be_f64(e + 4));
        }
        gusend(&pile, &ier);
        return out;
    }
};

TEST_F(PartExtent, TheBoxIsWrittenIntoTheExtentFields) {
    // A part element without 3D graphics: the box at the origin.
    const int part = element(1003);
    double low[3] = {9, 9, 9}, high[3] = {9, 9, 9};
    int ier = 0;
    ASSERT_EQ(j70ienc(&kModel, &part, low, high, &ier), 0);
    EXPECT_EQ(extent(part), (std::vector<std::pair<int, double>>{
                                {103, 0}, {104, 0}, {105, 0}, {106, 0}, {107, 0}, {108, 0}, {109, 0}}));
    // A bounded line is its own graphic: its box, lowest and highest per axis.
    const double p1[3] = {10, -5, 2}, p2[3] = {-4, 7, 2};
    int line = 0;
    ASSERT_EQ(model::make_line(*model::slot(kModel), p1, 1, p2, 1, &line), 0);
    ASSERT_EQ(j70ienc(&kModel, &line, low, high, &ier), 0);
    // Fields run low, high per axis: x of 10 and -4 gives 104 = -4 and 105 = 10, and the shared z
    // of 2 gives two equal fields.
    EXPECT_EQ(extent(line), (std::vector<std::pair<int, double>>{
                                {103, 0}, {104, -4}, {105, 10}, {106, -5}, {107, 7}, {108, 2}, {109, 2}}));
}

TEST_F(PartExtent, TheEnclosingBoxIsReadFromTheRecordOrComputed) {
    const double p1[3] = {1, 2, 3}, p2[3] = {4, 6, 8};
    int line = 0, ier = 0;
    ASSERT_EQ(model::make_line(*model::slot(kModel), p1, 1, p2, 1, &line), 0);
    double box[6];
    ASSERT_EQ(j70xrpe(&kModel, &line, box, &ier), 0);
    // The box is interleaved, low and high of x, then y, then z, and not one corner followed by
    // the other.
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{1, 4, 2, 6, 3, 8}));
    // Now stored: a damaged record missing a field is refused with 20004.
    EXPECT_EQ(extent(line).size(), 7u);
    int pile = 0, size = 52, at = 0;
    gusini(&size, &pile, &ier);
    unsigned char e[52] = {};
    host::store_be32(e, 104);
    host::store_be_f64(e + 4, 1.0);
    guspus(&pile, e, &at, &ier);
    const int kind = 28;
    ASSERT_EQ(j70xwu(&kModel, &line, &kind, &pile, &ier), 0);
    gusend(&pile, &ier);
    // The line can still be measured, so a return of 0 here would mean that the record had been
    // passed over and the box computed again.
    EXPECT_EQ(j70xrpe(&kModel, &line, box, &ier), 1);
    EXPECT_EQ(ier, 20004);
}

TEST_F(PartExtent, PlaneTransformationsInvertUnlessSingular) {
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    double out[6];
    int ier = -1;
    ASSERT_EQ(j70mat2(identity, out, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::vector<double>(out, out + 6), std::vector<double>(identity, identity + 6));
    // x' = 2x + y + 3, y' = x + y - 1 and back.
    const double t[6] = {2, 1, 1, 1, 3, -1};
    ASSERT_EQ(j70mat2(t, out, &ier), 0);
    const double x = 5, y = -2;
    const double xp = t[0] * x + t[2] * y + t[4], yp = t[1] * x + t[3] * y + t[5];
    EXPECT_NEAR(out[0] * xp + out[2] * yp + out[4], x, 1e-12);
    EXPECT_NEAR(out[1] * xp + out[3] * yp + out[5], y, 1e-12);
    // The determinant equals d, so the limit is a tolerance above 5e-07 and not an exact zero. A
    // singular matrix is reported in ier alone: the return value stays 0, and the 7s show whether
    // the output was touched.
    for (const double d : {0.0, 5e-07}) {
        const double singular[6] = {d, 0, 0, 1, 4, 4};
        double kept[6] = {7, 7, 7, 7, 7, 7};
        ASSERT_EQ(j70mat2(singular, kept, &ier), 0);
        EXPECT_EQ(ier, 1) << d;
        EXPECT_EQ(kept[0], 7);
    }
}

}  // namespace
