/*
 * Exercises the MULTIMDL routines that keep an axis system in a model: MDLSXA and MDLSXA2 set it,
 * MDLAXS reads it and MDLAXN removes it. Setting turns a work-area axis into model coordinates,
 * makes it current and notes the previously current axis in a record on the new element. Reading
 * and removing recognise the element by that record, and removing makes the noted axis current
 * again. Each test starts from fresh models in slots 1 and 2, and the failure tests use the host
 * journal to make a chosen routine fail.
 */
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/mmsession/objects.h"
#include "host/model/axis_systems.h"
#include "host/model/routines.h"
#include "session_fixture.h"

namespace {

using Axis = std::array<double, 12>;

// Takes the model, the placement, the wanted axis and the fixed flag. MDLSXA2 below has one more
// output, the element made or reused, which the tests need to look at that element.
inline const host::Bound<int(const int*, const double*, const double*, const int*, int*)> mdlsxa_axes{"MULTIMDL",
                                                                                                "MDLSXA"};
inline const host::Bound<int(const int*, const double*, const double*, const int*, int*, int*)> mdlsxa2{
    "MULTIMDL", "MDLSXA2"};
inline const host::Bound<int(const int*, const int*, int*, double*, int*, int*)> mdlaxs_axes{"MULTIMDL", "MDLAXS"};
inline const host::Bound<int(const int*, int*, int*, int*)> mdlaxn{"MULTIMDL", "MDLAXN"};

// Terms 0 to 2, 3 to 5 and 6 to 8 are the three vectors, and terms 9 to 11 the origin.
constexpr Axis kIdentityAxes{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// A quarter turn about z, at (15, 5, 0) of the work area.
constexpr Axis kTurned{0, -1, 0, 1, 0, 0, 0, 0, 1, 15, 5, 0};
// The model object placed 10 along x: the turned axis lies at (5, 5, 0) of the model.
constexpr Axis kShifted{1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0};
constexpr Axis kTurnedInModel{0, -1, 0, 1, 0, 0, 0, 0, 1, 5, 5, 0};
// The model object turned so that its x axis runs along y, placed 10 along x: in the model the
// turned axis points its first vector along -x and its second along -y, from (5, -5, 0).
constexpr Axis kTurnedPlacement{0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 0, 0};
// The origin is (15, 5, 0) - (10, 0, 0) = (5, 5, 0), measured along the placement's vectors: 5
// along (0, 1, 0) and -5 along (-1, 0, 0).
constexpr Axis kTurnedInTurnedModel{-1, 0, 0, 0, -1, 0, 0, 0, 1, 5, -5, 0};
// A mirror in x: an indirect axis.
constexpr Axis kMirrored{-1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};

// The helpers wrap the routines with their own expectations, so a test body shows only the values
// it is about. Two models are loaded so that a test can check one is untouched by work on the
// other; slot 9 is left for the empty-slot case.
class AxisSystemsTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        for (int n : {1, 2}) host::model::put(n, host::model::make_model(1000.0, 1.0));
    }

    // Gives 0 when the model's own axes are current, else the axis element.
    static int current_axis(int model) {
        int axis = -1, ier = 0;
        EXPECT_EQ(gircsa(&model, &axis, &ier), 0);
        return axis;
    }
    static std::vector<int> axis_elements(int model) {
        std::vector<int> out;
        const host::model::Model& m = *host::model::slot(model);
        // The search starts after element 0 and ends when next_element returns 0; type 8 is the
        // axis system.
        for (int e = 0; (e = host::model::next_element(m, e, 8)) != 0;) out.push_back(e);
        return out;
    }
    static int subtype_of(int model, int elem) {
        int type = 0, form = 0, ier = 0;
        EXPECT_EQ(girtps(&model, &elem, &type, &form, &ier), 0);
        EXPECT_EQ(type, 8);
        return form;
    }
    // An axis element made by the host, as another command leaves one.
    static int host_axis(int model, const Axis& a, int subtype) {
        int axis = 0, ier = 0;
        // The origin goes first, then two vectors. The third is not passed, so only the subtype
        // can say that an axis is indirect.
        EXPECT_EQ(gcwaxs(&model, a.data() + 9, a.data(), a.data() + 3, &subtype, &axis, &ier), 0)
            << host::error_message(ier);
        return axis;
    }
    static int kept(int model, const Axis& placement, const Axis& axis, int fixed = 0) {
        int made = 0, ier = -1;
        EXPECT_EQ(mdlsxa2(&model, placement.data(), axis.data(), &fixed, &made, &ier), 0)
            << host::error_message(ier);
        return made;
    }
    struct Read {
        int result, found, fixed;
        Axis axis;
    };
    // Outputs start at values the reader would not give, -1 for the flags and -7 for the axis
    // terms, so a test can tell an output left alone from one set to 0.
    static Read read(int model, int mode) {
        Read r{0, -1, -1, {}};
        r.axis.fill(-7);
        int ier = 0;
        r.result = mdlaxs_axes(&model, &mode, &r.found, r.axis.data(), &r.fixed, &ier);
        return r;
    }
    struct Removed {
        int result, removed, reset;
    };
    // The result is returned unchecked because some tests expect the removal to fail.
    static Removed remove(int model) {
        Removed r{0, -1, -1};
        int ier = 0;
        r.result = mdlaxn(&model, &r.removed, &r.reset, &ier);
        return r;
    }
    // The kept-axis record of an element: its integer and text, on the model's own key.
    static std::pair<int, std::string> kept_record(int model, int elem) {
        // The counts go in as the room available and come back as the number stored, which is why
        // ni enters as 4 and is then compared with 1.
        int exists = 0, ni = 4, nr = 0, nd = 0, nt = 4, ints[4] = {}, ier = 0;
        float reals[1];
        double doubles[1];
        char texts[32];
        const int record = 8;
        EXPECT_EQ(gmdrdv(&model, &elem, &record, &exists, &ni, ints, &nr, reals, &nd, doubles, &nt, texts, &ier, 8), 0)
            << host::error_message(ier);
        // A missing record or one of another shape gives -1, since 0 is a valid value: it notes
        // that the model's own axes were current.
        if (!exists || ni != 1 || nt != 1) return {-1, ""};
        return {ints[0], std::string(texts, 8)};
    }
    static void expect_axis(const Axis& got, const Axis& want) {
        for (std::size_t i = 0; i < 12; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << "term " << i + 1;
    }
};

TEST_F(AxisSystemsTest, KeptAxisIsMadeInModelCoordinatesReadBackAndRemoved) {
    const int axis = kept(1, kShifted, kTurned);
    ASSERT_GT(axis, 0);
    EXPECT_EQ(current_axis(1), axis);
    EXPECT_EQ(subtype_of(1, axis), 0);
    // The model's own axes were current: the record notes 0.
    EXPECT_EQ(kept_record(1, axis), (std::pair<int, std::string>{0, "AXS_KEPT"}));
    EXPECT_EQ(host::model::element_identifier(*host::model::slot(1), axis), "AXS_KEPT");

    // Mode 2 looks for a kept axis, mode 1 at the current one. Here they are the same element, so
    // both must give the same answer.
    for (int mode : {2, 1}) {
        const Read r = read(1, mode);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.found, 1) << "mode " << mode;
        EXPECT_EQ(r.fixed, 0);
        expect_axis(r.axis, kTurnedInModel);
    }

    // Recording starts just before the removal, so the AKKEPT count below covers that call and not
    // the setting.
    host::journal::record(true);
    const Removed rm = remove(1);
    EXPECT_EQ(rm.result, 0);
    EXPECT_EQ(rm.removed, 1);
    EXPECT_EQ(rm.reset, 1);
    EXPECT_EQ(current_axis(1), 0);
    EXPECT_TRUE(axis_elements(1).empty());
    EXPECT_EQ(host::journal::count("AKKEPT"), 1);
    // Nothing left to remove or to find.
    EXPECT_EQ(remove(1).removed, 0);
    const Read none = read(1, 2);
    EXPECT_EQ(none.found, 0);
    EXPECT_EQ(none.axis[0], -7) << "the axis output is left as it was";
}

// The kept axis is the wanted one seen from the model: carried back through the placement, it
// stands where it was asked for in the work area.
TEST_F(AxisSystemsTest, KeptAxisFollowsATurnedPlacement) {
    kept(1, kTurnedPlacement, kTurned);
    const Read r = read(1, 2);
    ASSERT_EQ(r.found, 1);
    expect_axis(r.axis, kTurnedInTurnedModel);
    Axis back{};
    // Composing with the placement leads back to the work area: 5 * (0, 1, 0) - 5 * (-1, 0, 0) +
    // (10, 0, 0) = (15, 5, 0), the origin asked for.
    fmat4(r.axis.data(), kTurnedPlacement.data(), back.data());
    expect_axis(back, kTurned);
}

// The subtype is the fixed flag plus 2 for an indirect axis, so a mirrored axis asked for as fixed
// gets 1 + 2 = 3.
TEST_F(AxisSystemsTest, SubtypeFollowsOrientationAndFixedFlag) {
    struct Case {
        Axis axis;
        int fixed, subtype;
    } cases[] = {{kTurned, 0, 0}, {kTurned, 1, 1}, {kMirrored, 0, 2}, {kMirrored, 1, 3}};
    for (const Case& c : cases) {
        const int axis = kept(1, kIdentityAxes, c.axis, c.fixed);
        EXPECT_EQ(subtype_of(1, axis), c.subtype);
        const Read r = read(1, 1);
        EXPECT_EQ(r.found, 1);
        EXPECT_EQ(r.fixed, c.fixed) << "subtype " << c.subtype;
        expect_axis(r.axis, c.axis);
        // The first two cases have the same geometry. Were the first axis left in place, the
        // second could be answered by reusing it, with the wrong subtype.
        EXPECT_EQ(remove(1).removed, 1);
    }
}

TEST_F(AxisSystemsTest, AxisEqualToAnExistingOneIsReusedWithoutRecord) {
    // Subtype 1 is fixed while the request below is not: equal geometry is enough for reuse, and
    // the fixed flag does not count.
    const int existing = host_axis(1, kTurned, 1);
    const int before = static_cast<int>(axis_elements(1).size());
    EXPECT_EQ(kept(1, kIdentityAxes, kTurned), existing);
    EXPECT_EQ(static_cast<int>(axis_elements(1).size()), before);
    EXPECT_EQ(current_axis(1), existing);
    // The reused element gets no record, which is what protects it: the remover must not delete an
    // axis it did not make.
    EXPECT_EQ(kept_record(1, existing).first, -1);
    // Not a kept axis: nothing to remove.
    EXPECT_EQ(read(1, 2).found, 0);
    EXPECT_EQ(remove(1).removed, 0);
}

TEST_F(AxisSystemsTest, ReplacedKeptAxisGivesBackTheAxisCurrentBeforeTheFirst) {
    const int base = host_axis(1, kMirrored, 0);
    const int one = 1;
    int ier = 0;
    ASSERT_EQ(giccax(&one, &base, &ier), 0);
    const int first = kept(1, kIdentityAxes, kTurned);
    EXPECT_EQ(kept_record(1, first).first, base);
    // The first kept axis goes before the second is set, so the second notes base again and not an
    // element that no longer exists.
    EXPECT_EQ(remove(1).reset, 1);
    EXPECT_EQ(current_axis(1), base);
    const int second = kept(1, kShifted, kTurned);
    EXPECT_EQ(kept_record(1, second).first, base);
    expect_axis(read(1, 2).axis, kTurnedInModel);
    EXPECT_EQ(remove(1).removed, 1);
    EXPECT_EQ(current_axis(1), base);
    EXPECT_EQ(axis_elements(1), std::vector<int>{base});
}

TEST_F(AxisSystemsTest, TwoModelsKeepTheirAxesApart) {
    const int a = kept(1, kIdentityAxes, kTurned);
    const int b = kept(2, kShifted, kMirrored);
    expect_axis(read(1, 2).axis, kTurned);
    Axis mirrored_in_model = kMirrored;
    // kShifted places the model 10 along x, so the origin goes from x = 1 to x = -9 while the
    // vectors stay.
    mirrored_in_model[9] -= 10;
    expect_axis(read(2, 2).axis, mirrored_in_model);
    EXPECT_EQ(remove(1).removed, 1);
    EXPECT_EQ(current_axis(2), b);
    const Read still = read(2, 2);
    EXPECT_EQ(still.found, 1);
    EXPECT_EQ(still.fixed, 0);
    EXPECT_EQ(kept_record(2, b), (std::pair<int, std::string>{0, "AXS_KEPT"}));
    EXPECT_NE(a, 0);
}

// Reset tells whether the current axis was changed. Another axis was made current after the kept
// one, so the removal deletes its element and leaves the current axis alone.
TEST_F(AxisSystemsTest, KeptAxisNotCurrentIsRemovedAndTheCurrentOneStays) {
    const int axis = kept(1, kIdentityAxes, kTurned);
    const int other = host_axis(1, kMirrored, 0);
    const int one = 1;
    int ier = 0;
    ASSERT_EQ(giccax(&one, &other, &ier), 0);
    const Removed rm = remove(1);
    EXPECT_EQ(rm.removed, 1);
    EXPECT_EQ(rm.reset, 0);
    EXPECT_EQ(current_axis(1), other);
    EXPECT_EQ(axis_elements(1), std::vector<int>{other});
    EXPECT_NE(axis, other);
}

TEST_F(AxisSystemsTest, SavedAxisGoneFallsBackOnAFixedIndirectAxis) {
    const int one = 1;
    int ier = 0;
    const int saved = host_axis(1, kTurned, 0);
    ASSERT_EQ(giccax(&one, &saved, &ier), 0);
    const int axis = kept(1, kIdentityAxes, kMirrored, 1);  // itself fixed and indirect
    // The erase call takes a variable it may write to; the copy keeps saved intact for the record
    // check further down.
    int saved_copy = saved;
    ASSERT_EQ(gieras(&one, &saved_copy, &ier), 0);

    // Without another fixed indirect axis the kept one stays.
    Removed rm = remove(1);
    EXPECT_EQ(rm.result, 0);
    EXPECT_EQ(rm.removed, 0);
    EXPECT_EQ(rm.reset, 0);
    EXPECT_EQ(current_axis(1), axis);
    EXPECT_EQ(kept_record(1, axis).first, saved);

    // It was noted before the saved axis went: the element stands for it.
    const Axis far{-1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 9, 9};
    // Subtype 3 is fixed and indirect, the only kind this fallback accepts.
    const int fallback = host_axis(1, far, 3);
    rm = remove(1);
    EXPECT_EQ(rm.removed, 1);
    EXPECT_EQ(rm.reset, 1);
    EXPECT_EQ(current_axis(1), fallback);
}

// A kept axis needs a record with exactly one integer and the text AXS_KEPT; each case breaks one
// of these conditions.
TEST_F(AxisSystemsTest, DamagedKeptRecordsAreNotTakenForAKeptAxis) {
    const int one = 1;
    struct Case {
        const char* what;
        std::vector<int> ints;
        const char* text;
    } cases[] = {{"another text", {0}, "AXS_KEEP"}, {"two integers", {0, 0}, "AXS_KEPT"}, {"no text", {0}, ""}};
    for (const Case& c : cases) {
        const int axis = host_axis(1, kTurned, 0);
        const int record = 8, ni = static_cast<int>(c.ints.size()), none = 0, nt = *c.text ? 1 : 0;
        float reals[1] = {};
        double doubles[1] = {};
        int ier = 0;
        // The setter makes this call too, as the injected failures below show, so the damaged
        // records differ from real ones in content only.
        ASSERT_EQ(gmuppl("MULTIMOD", &ier, 8), 0);
        ASSERT_EQ(gmdwri(&one, &axis, &record, &ni, c.ints.data(), &none, reals, &none, doubles, &nt, c.text, &ier, 8),
                  0);
        EXPECT_EQ(read(1, 2).found, 0) << c.what;
        EXPECT_EQ(remove(1).removed, 0) << c.what;
        int gone = axis;
        ASSERT_EQ(gieras(&one, &gone, &ier), 0);
    }
}

// The fixed flag must be 0 or 1, and neither the placement nor the axis may be singular. Made
// starts at -1 to show that a refusal sets it to 0.
TEST_F(AxisSystemsTest, RefusedArgumentsChangeNothing) {
    const int model = 1, two = 2;
    int ier = 0, made = -1;
    const Axis singular{};
    EXPECT_EQ(mdlsxa2(&model, kIdentityAxes.data(), kTurned.data(), &two, &made, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    EXPECT_EQ(made, 0);
    const int zero = 0;
    EXPECT_EQ(mdlsxa_axes(&model, singular.data(), kTurned.data(), &zero, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    EXPECT_EQ(mdlsxa_axes(&model, kIdentityAxes.data(), singular.data(), &zero, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadValue);
    const int empty = 9;
    EXPECT_EQ(mdlsxa_axes(&empty, kIdentityAxes.data(), kTurned.data(), &zero, &ier), 1);
    EXPECT_EQ(ier, host::model::err::kBadSlot);
    EXPECT_TRUE(axis_elements(1).empty());
    EXPECT_EQ(current_axis(1), 0);
}

// A host failure at each call of the axis setter fails it and leaves no new axis behind.
TEST_F(AxisSystemsTest, InjectedFailuresOfTheSetterLeaveTheModelAsItWas) {
    constexpr int kInjected = 4242;
    const int one = 1;
    int ier = 0;
    // An axis other than the model's own is current beforehand, so a failure that fell back to 0
    // would be noticed.
    const int base = host_axis(1, kMirrored, 0);
    ASSERT_EQ(giccax(&one, &base, &ier), 0);
    // Some of these calls come when the element already exists, such as writing its record or
    // making it current, so the setter has to erase it again to pass.
    for (const char* routine : {"GIUCHG", "GMUPPL", "RECTRD2", "GIRCSA", "GICAXM", "GCWAXS", "GIUCNZ", "GMDWRI",
                                "GICCAX"}) {
        host::journal::fail(routine, kInjected);
        const int fixed = 0;
        EXPECT_EQ(mdlsxa_axes(&one, kIdentityAxes.data(), kTurned.data(), &fixed, &ier), 1) << routine;
        EXPECT_EQ(ier, kInjected) << routine;
        EXPECT_EQ(axis_elements(1), std::vector<int>{base}) << routine;
        EXPECT_EQ(current_axis(1), base) << routine;
        // Clears the injected failure, which could otherwise reach the host calls of the next
        // round.
        host::journal::reset();
    }
}

TEST_F(AxisSystemsTest, InjectedFailuresOfTheRemoverReachItsBranches) {
    constexpr int kInjected = 4243;
    const int one = 1;
    // Kept_left says whether the reader still finds a kept axis afterwards, which depends on the
    // record and not on the element.
    struct Case {
        const char* routine;
        int result, removed, reset;
        bool kept_left;
    } cases[] = {
        {"GIUCHG", 1, 0, 0, true},  {"GIRCSA", 1, 0, 0, true},
        // Making the saved axis current fails and there is no fixed indirect axis to fall back on.
        {"GICCAX", 0, 0, 0, true},
        {"GMDDEL", 1, 0, 1, true},
        // The record is gone but the element stays.
        {"GIERAS", 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        const int axis = kept(1, kIdentityAxes, kTurned);
        host::journal::fail(c.routine, kInjected);
        int removed = -1, reset = -1, ier = 0;
        EXPECT_EQ(mdlaxn(&one, &removed, &reset, &ier), c.result) << c.routine;
        if (c.result == 1) {
            EXPECT_EQ(ier, kInjected) << c.routine;
        }
        EXPECT_EQ(removed, c.removed) << c.routine;
        EXPECT_EQ(reset, c.reset) << c.routine;
        EXPECT_EQ(read(1, 2).found, c.kept_left ? 1 : 0) << c.routine;
        host::journal::reset();
        // Whatever is left goes, so that each case starts from the model's own axes.
        remove(1);
        // After the GIERAS case the element has no record, so remove can't find it and it is
        // erased directly. The list is built before the loop, so erasing does not disturb the
        // walk.
        for (int e : axis_elements(1)) {
            int gone = e;
            gieras(&one, &gone, &ier);
        }
        // Axis 0 makes the model's own axes current, so the next kept axis notes 0 and not a
        // leftover.
        int own = 0;
        giccax(&one, &own, &ier);
        EXPECT_NE(axis, 0);
    }
}

// Mode 1 depends on the current axis, so this failure must reach the caller. Found starts at -1 in
// read, so the 0 shows that the reader sets it even when it fails.
TEST_F(AxisSystemsTest, InjectedFailureOfTheCurrentAxisReadFailsTheReader) {
    host::journal::fail("GIRCSA", 4244);
    const Read r = read(1, 1);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.found, 0);
}

}  // namespace
