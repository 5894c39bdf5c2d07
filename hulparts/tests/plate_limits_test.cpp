// A deck plate welded to a longitudinal bulkhead between two frames: its support, plane and limits
// rebuilt from its record, its trace cut by the frames, its words and order settled and its end
// points taken from its contour; every temporary element erased on both exits.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/curve_forms.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/skins.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/plate_services.h"
#include "host/ship/plate_state.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"
#include "model_geometry.h"

namespace plate_limits_test {

using hulparts_test::live_elements;
using hulparts_test::point_of;
using hulparts_test::space_line;

namespace objects = host::objects;
namespace model = host::model;

const host::Bound<int(const int*, const int*, const int*, const int*, int*, int*, int*)> sh2mpls{"HULPARTS",
                                                                                               "SH2MPLS"};

using Plane = std::array<double, 9>;
constexpr double kDeckZ = 5000, kBulkheadY = 2000, kFrame10 = 6000, kFrame12 = 7200, kTight = 1e-9;

Plane plane_x(double x) { return {x, 0, 0, 0, 1, 0, 0, 0, 1}; }
Plane plane_y(double y) { return {0, y, 0, 1, 0, 0, 0, 0, 1}; }
Plane plane_z(double z) { return {0, 0, z, 1, 0, 0, 0, 1, 0}; }

// The planes the free-part module's own reference service gave: the name and offset asked for
// and the origin of the plane it made. The tap passes every call on.
struct OffsetPlanes {
    using Service = int (*)(const int*, const char*, const double*, double*, int*, int*, std::size_t);
    struct Asked {
        std::string name;
        double offset;
        std::array<double, 3> origin;
    };
    static std::vector<Asked>& asked() {
        static std::vector<Asked> a;
        return a;
    }
    static Service& own() {
        static Service s = nullptr;
        return s;
    }
    static int tap(const int* model, const char* name, const double* offset, double* matrix, int* family, int* ier,
                   std::size_t name_len) {
        const int r = own()(model, name, offset, matrix, family, ier, name_len);
        // The element matrix holds the x, then the y, then the z of the origin and the two axes.
        if (r == 0)
            asked().push_back({std::string(host::rtrim(std::string_view(name, name_len))), *offset,
                               {matrix[0], matrix[3], matrix[6]}});
        return r;
    }
    static bool install() {
        asked().clear();
        host::binder::unregister_module("HULFREEP");
        int e = 0;
        own() = reinterpret_cast<Service>(host::binder::resolve("HULFREEP", "SH2RRFPN", &e));
        if (!own()) return false;
        host::binder::register_routine("HULFREEP", "SH2RRFPN", reinterpret_cast<void*>(&tap));
        return true;
    }
    static void remove() { host::binder::unregister_module("HULFREEP"); }
};

struct Field {
    int number;
    enum Kind { kText, kReal, kInt } kind;
    std::string text;
    double real = 0;
    int integer = 0;
};
Field text(int f, std::string t) { return {f, Field::kText, std::move(t)}; }
Field real(int f, double v) { return {f, Field::kReal, {}, v}; }
Field integer(int f, int v) { return {f, Field::kInt, {}, 0, v}; }

class PlateLimits : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        host::kernel::reset();
        host::ship::reset_plates();
        for (const char* c : {"F2BPLATE", "F2PLNREF", "F2HUFORM", "F2PLIMIT", "F3DGRAPH", "F2CXLOCR"})
            objects::define_class(c);
        for (const char* c : {"J7DECKRF", "J7CROSRF", "J7LONGRF", "J7UNSPRF", "J7SURSUP"})
            objects::define_class(c, "F2PLNREF");
        objects::define_inverse("HAS", "BELONGS");
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble}});
        grid("J7DECKRF", "DECK 3", "D3", kDeckZ, plane_z(kDeckZ), "DECK");
        bulkhead_ = grid("J7LONGRF", "LBHD 1", "L1", kBulkheadY, plane_y(kBulkheadY), "LONG");
        host::ship::set_support_surface(kModel, bulkhead_, "LBHD 1 SURF", plane_y(kBulkheadY));
        frame10_ = grid("J7CROSRF", "FR10", "FR10", kFrame10, plane_x(kFrame10), "CROS");
        grid("J7CROSRF", "FR12", "FR12", kFrame12, plane_x(kFrame12), "CROS");
        host::ship::set_part_type_code("J7SHETY0", 7);
        lists_before_ = host::live_lists();
        record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
                {text(134, "START"), text(12, "FR10"), real(228, 0), text(229, "AFT"), integer(230, 1)},
                {text(135, "END"), text(12, "FR12"), real(228, 0), text(229, "AFT"), integer(230, 3)}});
        objects::checkpoint();
    }
    void TearDown() override {
        release();
        EXPECT_EQ(host::live_lists(), lists_before_);
        host::kernel::reset();
        host::ship::reset_plates();
        HostFixture::TearDown();
    }
    int grid(const char* cls, const char* name, const char* seqnum, double at, const Plane& plane,
             const char* family) {
        // The plane's surface is the element the object is made of.
        const Plane surface = model::plane_record(model::origin_then_axes(plane));
        int ier = 0, occ = 0, element = 0;
        EXPECT_EQ(giwpln(&kModel, surface.data(), &element, &ier), 0) << ier;
        const int o = objects::create(kModel, cls, &ier, "", name, name, element);
        objects::add_group({kModel, o}, "SEQNUM", &occ);
        objects::set_attribute({kModel, o}, "SEQNUM", occ, "SEQNUM", std::string(seqnum));
        objects::add_group({kModel, o}, "J7COTATI", &occ);
        objects::set_attribute({kModel, o}, "J7COTATI", occ, "J7COTATI", at);
        host::ship::set_named_plane(name, plane, family);
        return o;
    }
    static int stack_of(int size) {
        int h = 0, ier = 0;
        gusini(&size, &h, &ier);
        return h;
    }
    void group(int key, const std::vector<Field>& fields) {
        const int values = stack_of(52);
        for (const Field& f : fields) {
            unsigned char e[52] = {};
            host::store_be32(e, static_cast<std::uint32_t>(f.number));
            if (f.kind == Field::kText) host::copy_out(f.text, reinterpret_cast<char*>(e + 4), 48);
            if (f.kind == Field::kReal) host::store_be_f64(e + 4, f.real);
            if (f.kind == Field::kInt) host::store_be32(e + 4, static_cast<std::uint32_t>(f.integer));
            int at = 0, ier = 0;
            guspus(&values, e, &at, &ier);
        }
        unsigned char w[4];
        int at = 0, ier = 0;
        host::store_be32(w, static_cast<std::uint32_t>(key));
        guspus(&pile_, w, &at, &ier);
        host::store_be32(w, static_cast<std::uint32_t>(values));
        guspus(&stack_, w, &at, &ier);
    }
    // The record: the key-1 groups given, the construction plane, the part type.
    void record(const std::vector<std::vector<Field>>& edges, const std::string& plane = "DECK 3",
                std::vector<Field> part = {}) {
        release();
        pile_ = stack_of(4);
        stack_ = stack_of(4);
        for (const auto& g : edges) group(1, g);
        group(40, {text(11, plane), real(228, 0)});
        part.push_back(text(171, "J7SHETY0"));
        group(34, part);
    }
    void release() {
        int ier = 0;
        if (stack_) {
            int size = 0, n = 0;
            gusinf(&stack_, &size, &n, &ier);
            for (int i = 1; i <= n; ++i) {
                unsigned char w[4];
                gusrea(&stack_, &i, w, &ier);
                int h = static_cast<int>(host::load_be32(w));
                gusend(&h, &ier);
            }
            gusend(&stack_, &ier);
        }
        if (pile_) gusend(&pile_, &ier);
        pile_ = stack_ = 0;
    }
    // The i-th group's value of a field: its text, or its real or integer as text.
    std::string value(int i, int field) const {
        int ier = 0;
        unsigned char w[4];
        gusrea(&stack_, &i, w, &ier);
        const int values = static_cast<int>(host::load_be32(w));
        int size = 0, n = 0;
        gusinf(&values, &size, &n, &ier);
        for (int k = 1; k <= n; ++k) {
            unsigned char e[52];
            gusrea(&values, &k, e, &ier);
            if (static_cast<int>(host::load_be32(e)) != field) continue;
            if (field == 228) return std::to_string(host::load_be_f64(e + 4));
            if (field == 230) return std::to_string(static_cast<int>(host::load_be32(e + 4)));
            return std::string(host::rtrim(std::string_view(reinterpret_cast<char*>(e + 4), 48)));
        }
        return "(none)";
    }
    // The group of the start limit (field 134) after the call reordered the record.
    int group_of(int field) const {
        for (int i = 1; i <= 3; ++i)
            if (value(i, field) != "(none)") return i;
        return 0;
    }
    // The contour the host gives for the plate: a frame line, the trace line, the other frame line.
    void contour(double start_x, double end_x, double y = kBulkheadY) {
        contour_ = {space_line({start_x, 0, kDeckZ}, {start_x, 1, kDeckZ}), space_line({0, y, kDeckZ}, {1, y, kDeckZ}),
                    space_line({end_x, 0, kDeckZ}, {end_x, 1, kDeckZ})};
        host::ship::set_plate_contour(7, {contour_[0], contour_[1], contour_[2]});
    }
    int call(int keep, int* start, int* end, int* ier) {
        objects::checkpoint();
        return sh2mpls(&kModel, &pile_, &stack_, &keep, start, end, ier);
    }
    static void expect_at(int point, std::array<double, 3> want) {
        ASSERT_NE(point, 0);
        const auto got = point_of(point);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], kTight);
    }
    int pile_ = 0, stack_ = 0, bulkhead_ = 0, frame10_ = 0;
    std::array<int, 3> contour_{};
    std::size_t lists_before_ = 0;
};

TEST_F(PlateLimits, EndPointsAreTheContourCornersOnTheTrace) {
    contour(kFrame10, kFrame12, kBulkheadY + 10);
    const int before = live_elements();
    int start = 0, end = 0, ier = -1;
    ASSERT_EQ(call(1, &start, &end, &ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    expect_at(start, {kFrame10, kBulkheadY + 10, kDeckZ});
    expect_at(end, {kFrame12, kBulkheadY + 10, kDeckZ});
    // Only the two points stay: the trace, its limits, planes and copies are gone.
    EXPECT_EQ(live_elements(), before + 2);
}

TEST_F(PlateLimits, WithoutKeepingThePointsNothingIsLeft) {
    contour(kFrame10, kFrame12);
    const int before = live_elements();
    int start = -1, end = -1, ier = -1;
    ASSERT_EQ(call(0, &start, &end, &ier), 0) << ier;
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(live_elements(), before);
}

// The limits cut the trace where the frames stand (an offset moves the start plane along its
// normal); the first crossing is made with the straight trace and the frame's plane.
TEST_F(PlateLimits, AnOffsetLimitCutsTheTraceAtItsOffsetPlane) {
    record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
            {text(134, "START"), text(12, "FR10"), real(228, 25.0), text(229, "AFT"), integer(230, 1)},
            {text(135, "END"), text(12, "FR12"), real(228, 0), text(229, "AFT"), integer(230, 3)}});
    contour(kFrame10 + 25.0, kFrame12);
    int start = 0, end = 0, ier = -1;
    ASSERT_TRUE(OffsetPlanes::install());
    const int r = call(1, &start, &end, &ier);
    OffsetPlanes::remove();
    ASSERT_EQ(r, 0) << ier;
    expect_at(start, {kFrame10 + 25.0, kBulkheadY, kDeckZ});
    // The start limit's plane is frame 10's, 25 along its normal.
    ASSERT_EQ(OffsetPlanes::asked().size(), 1u);
    EXPECT_EQ(OffsetPlanes::asked()[0].name, "FR10");
    EXPECT_EQ(OffsetPlanes::asked()[0].offset, 25.0);
    EXPECT_NEAR(OffsetPlanes::asked()[0].origin[0], kFrame10 + 25.0, kTight);
}

// Through the free-part module itself: frame 10's surface is a plane whose origin lies off the
// axes, so that its element matrix read as origin and axes would be a plane at a slant. The start
// limit's word points across the trace: a plane at a slant would turn it.
TEST_F(PlateLimits, AnOffsetLimitIsThePlaneTheReferenceServiceGives) {
    const Plane surface = model::plane_record(model::origin_then_axes(Plane{kFrame10, 300, 700, 0, 1, 0, 0, 0, 1}));
    int plane = 0, ier = 0;
    ASSERT_EQ(giwpln(&kModel, surface.data(), &plane, &ier), 0);
    host::kernel::Answer geometry;
    geometry.ints = {plane};
    host::kernel::declare("F2RSGR", std::to_string(frame10_), geometry);
    for (const double offset : {25.0, -40.0}) {
        record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
                {text(134, "START"), text(12, "FR10"), real(228, offset), text(229, "PORTSIDE"), integer(230, 1)},
                {text(135, "END"), text(12, "FR12"), real(228, 0), text(229, "AFT"), integer(230, 3)}});
        contour(kFrame10 + offset, kFrame12);
        int start = 0, end = 0;
        ier = -1;
        ASSERT_EQ(call(1, &start, &end, &ier), 0) << ier << " " << offset;
        expect_at(start, {kFrame10 + offset, kBulkheadY, kDeckZ});
        EXPECT_EQ(value(group_of(134), 229), "PORTSIDE") << offset;
        int scratch = 0;
        gieras(&kModel, &start, &scratch);
        gieras(&kModel, &end, &scratch);
    }
}

// The bulkhead the plate stands on moved across the deck: the plate's end points go with it.
TEST_F(PlateLimits, ASupportPlaneMovedTakesTheEndPointsWithIt) {
    for (const double y : {kBulkheadY + 400.0, kBulkheadY - 250.0}) {
        host::ship::set_named_plane("LBHD 1", plane_y(y), "LONG");
        host::ship::set_support_surface(kModel, bulkhead_, "LBHD 1 SURF", plane_y(y));
        contour(kFrame10, kFrame12, y);
        const int before = live_elements();
        int start = 0, end = 0, ier = -1;
        ASSERT_EQ(call(1, &start, &end, &ier), 0) << ier << " " << y;
        expect_at(start, {kFrame10, y, kDeckZ});
        expect_at(end, {kFrame12, y, kDeckZ});
        EXPECT_EQ(live_elements(), before + 2);
        for (int* p : {&start, &end}) gieras(&kModel, p, &ier);
    }
}

// A support that moves parallel to the deck no longer meets it; a frame turned along the trace
// no longer cuts it and the plate has no free edge to end on.
TEST_F(PlateLimits, ASupportOrLimitMovedAwayIsRefused) {
    const struct {
        const char* name;
        Plane plane;
        int ier;
    } cases[] = {{"FR12", plane_y(kBulkheadY + 500), 7051}};
    for (const auto& c : cases) {
        host::ship::set_named_plane(c.name, c.plane, "CROS");
        contour(kFrame10, kFrame12);
        const int before = live_elements();
        int start = -1, end = -1, ier = 0;
        EXPECT_EQ(call(1, &start, &end, &ier), 1) << c.name;
        EXPECT_EQ(ier, c.ier) << c.name;
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 0);
        EXPECT_EQ(live_elements(), before) << c.name;
        guerjo();
    }
    host::ship::set_named_plane("FR12", plane_x(kFrame12), "CROS");
    host::ship::set_support_surface(kModel, bulkhead_, "LBHD 1 SURF", plane_z(kDeckZ + 300));
    const int before = live_elements();
    int start = -1, end = -1, ier = 0;
    EXPECT_EQ(call(1, &start, &end, &ier), 1);
    EXPECT_EQ(ier, 100407);
    EXPECT_EQ(live_elements(), before);
}

TEST_F(PlateLimits, RecordsWithoutTheirLimitsOrWithTheSupportAsALimit) {
    const struct {
        const char* what;
        const char* start;
        const char* end;
        int drop;  // the field left out of its group
        int result, ier;
    } cases[] = {
        {"no welded edge", "FR10", "FR12", 132, 1, 4}, {"no start", "FR10", "FR12", 134, 1, 4},
        {"no end", "FR10", "FR12", 135, 1, 4},         {"both the support", "LBHD 1", "LBHD 1", 0, 0, 0},
        {"one the support", "FR10", "LBHD 1", 0, 1, 20012},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<Field>> groups = {
            {text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
            {text(134, "START"), text(12, c.start), real(228, 0), text(229, "AFT"), integer(230, 1)},
            {text(135, "END"), text(12, c.end), real(228, 0), text(229, "AFT"), integer(230, 3)}};
        for (auto& g : groups) std::erase_if(g, [&](const Field& f) { return f.number == c.drop; });
        record(groups);
        contour(kFrame10, kFrame12);
        const int before = live_elements();
        int start = -1, end = -1, ier = -1;
        EXPECT_EQ(call(1, &start, &end, &ier), c.result) << c.what;
        EXPECT_EQ(ier, c.ier) << c.what;
        EXPECT_EQ(start, 0) << c.what;
        EXPECT_EQ(end, 0) << c.what;
        EXPECT_EQ(live_elements(), before) << c.what;
        guerjo();
    }
}

// The words of the ends point into the plate (forward at its aft end, aft at its forward end);
// a support word "HULT" with the start word "FRONT" on a deck exchanges the limits' order numbers.
TEST_F(PlateLimits, WordsTurnAlongTheTraceAndHullSupportsExchangeTheLimits) {
    contour(kFrame10, kFrame12);
    int start = 0, end = 0, ier = -1;
    ASSERT_EQ(call(0, &start, &end, &ier), 0) << ier;
    const int s = group_of(134), e = group_of(135);
    const std::string start_word = value(s, 229), end_word = value(e, 229);
    EXPECT_EQ(start_word, "FRONT");
    EXPECT_EQ(end_word, "AFT");
    EXPECT_EQ(value(s, 230), "1");
    EXPECT_EQ(value(e, 230), "3");
    // The same plate on a hull support word: the start word decides.
    host::ship::set_connection_word("LBHD 1", "HULT");
    record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
            {text(134, "START"), text(12, "FR10"), real(228, 0), text(229, "AFT"), integer(230, 1)},
            {text(135, "END"), text(12, "FR12"), real(228, 0), text(229, "AFT"), integer(230, 3)}});
    ASSERT_EQ(call(0, &start, &end, &ier), 0) << ier;
    EXPECT_EQ(value(group_of(134), 230), "3");
    EXPECT_EQ(value(group_of(135), 230), "1");
    // Ordered again by number, the end group comes first.
    EXPECT_LT(group_of(135), group_of(134));
}

// A plate running against the side its support word names is reversed: its start and end groups
// exchange their order numbers, and ordered again by them the end group comes first.
TEST_F(PlateLimits, APlateAgainstItsSupportWordRunsTheOtherWay) {
    contour(kFrame10, kFrame12);
    const struct {
        const char* word;
        const char* start_order;
        const char* end_order;
    } cases[] = {{"PORTSIDE", "1", "3"}, {"STARBOAR", "3", "1"}};
    for (const auto& c : cases) {
        record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, c.word), integer(230, 2)},
                {text(134, "START"), text(12, "FR10"), real(228, 0), text(229, "AFT"), integer(230, 1)},
                {text(135, "END"), text(12, "FR12"), real(228, 0), text(229, "AFT"), integer(230, 3)}});
        int start = 0, end = 0, ier = -1;
        ASSERT_EQ(call(0, &start, &end, &ier), 0) << ier << " " << c.word;
        EXPECT_EQ(value(group_of(134), 230), c.start_order) << c.word;
        EXPECT_EQ(value(group_of(135), 230), c.end_order) << c.word;
    }
}

TEST_F(PlateLimits, TheSideMarkFlipsWhenTheHostTurnsTheSide) {
    contour(kFrame10, kFrame12);
    const struct {
        std::string plane;
        char after;
    } cases[] = {{"DECK 3", '-'}, {"DECK 3          -", ' '}};
    for (const auto& c : cases) {
        host::ship::set_side_turn("DECK 3", "", "");
        record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
                {text(134, "START"), text(12, "FR10"), real(228, 0), text(229, ""), integer(230, 1)},
                {text(135, "END"), text(12, "FR12"), real(228, 0), text(229, ""), integer(230, 3)}},
               c.plane);
        int start = 0, end = 0, ier = -1;
        ASSERT_EQ(call(0, &start, &end, &ier), 0) << ier;
        std::string t = value(4, 11);
        t.resize(17, ' ');
        EXPECT_EQ(t[16], c.after) << c.plane;
        EXPECT_EQ(t.substr(0, 6), "DECK 3");
    }
}

// A geometric element as a limit gets a reference object of its own, which the record names
// from then on; a surface end limit that the straight trace does not meet ends the call at once,
// with the start point alone.
TEST_F(PlateLimits, ElementAndSurfaceLimitsAreNamedByTheirReferenceObjects) {
    int plane = 0, ier = 0;
    const Plane x = model::plane_record(model::origin_then_axes(plane_x(kFrame12)));
    ASSERT_EQ(giwpln(&kModel, x.data(), &plane, &ier), 0);
    model::set_element_name(*model::slot(kModel), 0, "GPLANE", plane);
    const int surface = element(6);
    model::set_element_name(*model::slot(kModel), 0, "GFACE", surface);
    host::kernel::Answer offset;
    offset.creates.push_back({5, 1, {0, 0}});
    host::kernel::declare("GSSOSK", std::to_string(surface) + " 30", offset);
    host::kernel::Answer apart;
    apart.ints = {1};
    host::kernel::declare("GSOXLS", "", apart);
    const struct {
        const char* limit;
        double offset;
        const char* cls;
        int points;
    } cases[] = {{"GPLANE", 0.0, "J7UNSPRF", 2}, {"GFACE", 30.0, "J7SURSUP", 1}};
    for (const auto& c : cases) {
        record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
                {text(134, "START"), text(12, "FR10"), real(228, 0), text(229, "AFT"), integer(230, 1)},
                {text(135, "END"), text(12, c.limit), real(228, c.offset), text(229, "AFT"), integer(230, 3)}});
        contour(kFrame10, kFrame12);
        const int before = live_elements();
        int start = 0, end = 0;
        ier = -1;
        ASSERT_EQ(call(1, &start, &end, &ier), 0) << c.limit << " " << ier;
        EXPECT_EQ((start != 0) + (end != 0), c.points) << c.limit;
        const std::string renamed = value(group_of(135), 12);
        const auto named = objects::by_name(kModel, renamed);
        ASSERT_EQ(named.size(), 1u) << renamed;
        EXPECT_EQ(objects::find({kModel, named[0]})->cls, c.cls);
        EXPECT_EQ(objects::find({kModel, named[0]})->element, c.points == 2 ? plane : surface);
        // The reference object stays; the rest is the points handed over.
        EXPECT_EQ(live_elements(), before + 1 + c.points) << c.limit;
        int scratch = 0;
        gieras(&kModel, &start, &scratch);
        gieras(&kModel, &end, &scratch);
    }
}

// The element the record names under field 247 goes with a failure.
TEST_F(PlateLimits, AFailureWritesTheDebugLineAndErasesTheElementTheRecordNames) {
    record({{text(132, "EDGE"), text(12, "LBHD 1")}, {text(135, "END"), text(12, "FR12")}}, "DECK 3",
           {text(247, "GTEMP")});
    const int named = element(1);
    int ier = 0;
    const int length = 5;
    ASSERT_EQ(gicide(&kModel, &named, &length, "GTEMP", &ier, 5), 0);
    host::ship::set_debug(true);
    testing::internal::CaptureStdout();
    int start = 0, end = 0;
    EXPECT_EQ(call(1, &start, &end, &ier), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>   sh2mpls sort en erreur :4\n");
    host::ship::set_debug(false);
    int type = 0, form = 0;
    EXPECT_EQ(girtps(&kModel, &named, &type, &form, &ier), 1);
}

// A hull form as a limit: the hull service gives no curve for it.
TEST_F(PlateLimits, AHullLimitWithoutAHullCurveIsRefusedByItsEnd) {
    int ier = 0;
    objects::create(kModel, "F2HUFORM", &ier, "", "HULL FORM");
    host::kernel::declare("J70RCAH", "", host::kernel::Answer{});
    const struct {
        const char* start;
        const char* end;
        int ier;
    } cases[] = {{"HULL FORM", "FR12", 20001}, {"FR10", "HULL FORM", 20002}};
    for (const auto& c : cases) {
        record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
                {text(134, "START"), text(12, c.start), real(228, 0), text(159, "INSIDE"), integer(230, 1)},
                {text(135, "END"), text(12, c.end), real(228, 0), text(159, "INSIDE"), integer(230, 3)}});
        contour(kFrame10, kFrame12);
        const int before = live_elements();
        int start = -1, end = -1;
        ier = 0;
        EXPECT_EQ(call(1, &start, &end, &ier), 1) << c.start;
        EXPECT_EQ(ier, c.ier) << c.start;
        EXPECT_EQ(live_elements(), before) << c.start;
        guerjo();
    }
}

// A plate used as a limit stands for its support at its distance from it: a bracket plate 1200
// forward of frame 10 ends the deck plate 5 short of it. It depends on the start limit, so its
// negative offset is written back positive.
TEST_F(PlateLimits, APartUsedAsALimitIsCutAtItsSupportPlaneAndItsOffsetTurnsPositive) {
    int ier = 0;
    const int bracket = objects::create(kModel, "F2BPLATE", &ier, "", "PL2", "PL2");
    objects::link({kModel, bracket}, "HAS", "HAS_GRPH", {kModel, objects::create(kModel, "F3DGRAPH", &ier)});
    host::ship::set_limit_support(kModel, bracket, frame10_, 1200.0);
    record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
            {text(134, "START"), text(12, "FR10"), real(228, 0), text(229, "AFT"), integer(230, 1)},
            {text(135, "END"), text(12, "PL2"), real(228, -5.0), text(229, "AFT"), integer(230, 3)}});
    contour(kFrame10, kFrame10 + 1195.0);
    int start = 0, end = 0;
    ier = -1;
    ASSERT_TRUE(OffsetPlanes::install());
    const int r = call(1, &start, &end, &ier);
    OffsetPlanes::remove();
    ASSERT_EQ(r, 0) << ier;
    EXPECT_EQ(value(group_of(135), 228), std::to_string(5.0));
    EXPECT_EQ(value(group_of(134), 228), std::to_string(0.0));
    // The end plane is made 1195 from the support's plane.
    ASSERT_EQ(OffsetPlanes::asked().size(), 1u);
    EXPECT_EQ(OffsetPlanes::asked()[0].name, "FR10");
    EXPECT_EQ(OffsetPlanes::asked()[0].offset, 1195.0);
    EXPECT_NEAR(OffsetPlanes::asked()[0].origin[0], kFrame10 + 1195.0, kTight);
    expect_at(end, {kFrame10 + 1195.0, kBulkheadY, kDeckZ});
    int scratch = 0;
    gieras(&kModel, &start, &scratch);
    gieras(&kModel, &end, &scratch);
}

// A point element the kernel hands out, its data block as the store keeps it.
host::kernel::Created point_at(double x, double y, double z) {
    host::kernel::Created c{1, 1, {}};
    for (double v : {x, y, z}) {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        c.ints.push_back(static_cast<std::int32_t>(bits >> 32));
        c.ints.push_back(static_cast<std::int32_t>(bits & 0xffffffffu));
    }
    return c;
}

// A deck plate on the hull: its trace is the hull's curve in the deck, an arc. Frame 10 cuts it
// once; frame 12 at four points, two of them at the start point: the nearest of the others ends
// the plate, and every point not taken is erased.
TEST_F(PlateLimits, ACurvedTraceEndsAtTheNearestCrossingAwayFromItsStart) {
    int ier = 0;
    const int hull = objects::create(kModel, "F2HUFORM", &ier, "", "HULL FORM", "HULL FORM");
    const double rows[9] = {0, 1, 0, 0, 0, 1, kDeckZ, 0, 0};
    const double centre[3] = {6600, 2000, kDeckZ}, radius = 800, from = 0, to = 360;
    const double dy = std::sqrt(800.0 * 800.0 - 600.0 * 600.0);
    auto declare = [&] {
        int circle = 0, arc = 0;
        EXPECT_EQ(giwcir(&kModel, rows, centre, &radius, &from, &to, &circle, &ier), 0);
        EXPECT_EQ(gsctmp(&kModel, &circle, &arc, &ier), 0);
        int scratch = 0;
        gieras(&kModel, &circle, &scratch);
        host::kernel::Answer trace;
        trace.lists.push_back({arc});
        host::kernel::declare("J70RCAH", "", trace);
        host::kernel::Answer first, second;
        first.creates = {point_at(kFrame10, 2000 + dy, kDeckZ)};
        first.lists = {{host::kernel::made(1)}};
        second.creates = {point_at(kFrame10 + 1e-4, 2000 + dy, kDeckZ), point_at(kFrame12, 2000 - dy, kDeckZ),
                          point_at(kFrame10, 2000 + dy + 1e-4, kDeckZ), point_at(kFrame12, 2000 + dy, kDeckZ)};
        second.lists = {{host::kernel::made(1), host::kernel::made(2), host::kernel::made(3), host::kernel::made(4)}};
        host::kernel::reset();
        host::kernel::declare("J70RCAH", "", trace);
        host::kernel::declare("GSOXMB", "", first);
        host::kernel::declare("GSOXMB", "", second);
        return arc;
    };
    // The hull's curve goes with the call once it is handed out; nothing else is left.
    auto left = [&](int arc) {
        int type = 0, form = 0, scratch = 0;
        const bool alive = girtps(&kModel, &arc, &type, &form, &scratch) == 0;
        guerjo();
        return live_elements() - (alive ? 1 : 0);
    };
    (void)hull;
    auto plate = [&] {
        record({{text(132, "EDGE"), text(12, "HULL FORM"), real(228, 0), text(229, ""), integer(230, 2)},
                {text(134, "START"), text(12, "FR10"), real(228, 0), text(229, "AFT"), integer(230, 1)},
                {text(135, "END"), text(12, "FR12"), real(228, 0), text(229, "AFT"), integer(230, 3)}});
    };
    plate();
    contour(kFrame10, kFrame12, 2000 + dy);
    const int arc = declare();
    const int before = live_elements() - 1;
    int start = 0, end = 0;
    ier = -1;
    ASSERT_EQ(call(1, &start, &end, &ier), 0) << ier;
    expect_at(start, {kFrame10, 2000 + dy, kDeckZ});
    expect_at(end, {kFrame12, 2000 + dy, kDeckZ});
    int scratch = 0;
    gieras(&kModel, &start, &scratch);
    gieras(&kModel, &end, &scratch);
    EXPECT_EQ(left(arc), before);
    // Each run's plate and hull curve are made after the run before, out of the failures' reach.
    plate();
    int curve = declare();
    each_call_failing([&](const std::string& routine, int nth) {
        const int made_before = live_elements() - 1;
        const std::size_t lists = host::live_lists();
        int s = -1, e = -1, err = -1;
        const int r = call(0, &s, &e, &err);
        call_made();
        if (routine.empty()) {
            ASSERT_EQ(r, 0) << err;
        }
        if (r) {
            EXPECT_NE(err, 0) << routine << " " << nth;
        }
        // What a list holds that cannot be read cannot be let go of.
        if (routine != "GIERAS" && routine != "GUSREA") {
            EXPECT_EQ(left(curve), made_before) << routine << " " << nth;
            EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
        }
        int gone = 0;
        gieras(&kModel, &curve, &gone);
        guerjo();
        plate();
        curve = declare();
    });
    // The lists the unreadable runs left are theirs, not the teardown's to find.
    release();
    lists_before_ = host::live_lists();
}

TEST_F(PlateLimits, AFailureAtEachHostCallLeavesNoTemporaryAndTheObjectsAsTheyWere) {
    contour(kFrame10, kFrame12);
    const std::size_t links_before = objects::links().size();
    each_call_failing([&](const std::string& routine, int nth) {
        const int before = live_elements();
        int start = -1, end = -1, ier = -1;
        const int r = call(1, &start, &end, &ier);
        call_made();
        if (routine.empty()) {
            ASSERT_EQ(r, 0) << ier;
        }
        // Failed: the error, no points. Carried on past the failure (a tolerated step): the points.
        if (r) {
            EXPECT_NE(ier, 0) << routine << " " << nth;
            EXPECT_EQ(start, 0) << routine << " " << nth;
            EXPECT_EQ(end, 0) << routine << " " << nth;
        } else {
            int scratch = 0;
            gieras(&kModel, &start, &scratch);
            gieras(&kModel, &end, &scratch);
        }
        // An erasure that fails is ignored for the trace and its curves, and an element whose
        // entry in a host list cannot be read cannot be found to be erased: those may stay.
        if (routine != "GIERAS" && routine != "GUSREA") {
            EXPECT_EQ(live_elements(), before) << routine << " " << nth;
        }
        EXPECT_EQ(objects::links().size(), links_before) << routine;
        // A fresh record for the next run.
        record({{text(132, "EDGE"), text(12, "LBHD 1"), real(228, 0), text(229, ""), integer(230, 2)},
                {text(134, "START"), text(12, "FR10"), real(228, 0), text(229, "AFT"), integer(230, 1)},
                {text(135, "END"), text(12, "FR12"), real(228, 0), text(229, "AFT"), integer(230, 3)}});
    });
}

}  // namespace plate_limits_test
