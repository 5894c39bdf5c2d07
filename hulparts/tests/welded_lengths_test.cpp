// The welded length of a plate: its edge offsets and its support's extent over the cosine of its
// local connection's angle, or the length a limiting plate carries; no temporary element stays.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "host_fixture.h"

namespace welded_lengths_test {

namespace objects = host::objects;

// The bound host routines take each argument by address. The tests look at two results: the
// returned int, 0 for success and 1 for a refusal, and the code left in the last argument.
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, double*, int*)> sh2xwidl{
    "HULPARTS", "SH2XWIDL"};
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, int*)> sh2uoef{"HULPARTS",
                                                                                                "SH2UOEF"};
const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, const void*, int*)>
    j70xmaf{"HULPARTS", "J70XMAF"};
const host::Bound<int(const int*, const int*, const int*, const double*, const int*, const int*, int*)> sh2xwidf{
    "HULPARTS", "SH2XWIDF"};

// Three different values with the sum 60, so a result that drops or doubles one of them cannot
// come out right. The two edge offsets go into the record; the extent is set on the support.
constexpr double kWeldedOffset = 10.0, kFreeOffset = 20.0, kExtent = 30.0;

// The record is a pair of parallel stacks: entry i of pile_ is a group's key, entry i of stack_
// the handle of the stack with that group's fields. The two must grow together. Positions count
// from 1, and the first group a derived fixture adds is entry 4.
class WeldedLength : public hulparts_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* c : {"F2BPLATE", "F2CXLOCS", "F2CXLPLA", "F8MEMPHY"}) objects::define_class(c);
        objects::define_inverse("HAS", "BELONGS");
        // A group declared here has one real attribute bearing the group's own name, hence the
        // same word twice in the attribute calls below.
        for (const char* g : {"F2LOREAG", "F2LIBULG", "F2LOREOF", "F2LOPOOF"})
            objects::define_group(g, {{g, objects::Type::kDouble, 0}});
        // Counted before the first stack is made, so TearDown compares with a state that has none
        // of the fixture's own.
        lists_before_ = host::live_lists();
        pile_ = stack_of(4);
        stack_ = stack_of(4);
        // Entry 1 the welded edge, entry 2 an attachment, entry 3 the free edge.
        group({{132, -1}, {228, kWeldedOffset}});
        // The -2 is stored as the integer 2, the order of this attachment, and 0.0 as a real.
        // Field 228 is thus present from the start, and a test can tell a written offset from this
        // zero.
        group({{230, -2}, {228, 0.0}});
        group({{133, -1}, {228, kFreeOffset}});
        int ier = 0;
        part_ = objects::create(kModel, "F2BPLATE", &ier);
        // The support is asked for as element(2), while points() walks the elements of type 1: a
        // count of 0 means no temporary point was left, although the support is still there.
        const int support = element(2);
        host::ship::set_support_reference(kModel, part_, support);
        host::ship::set_extent(kModel, support, kExtent, true);
        objects::checkpoint();
    }
    void TearDown() override {
        int ier = 0;
        // The field stacks are freed through values_, then the record's two stacks. The count
        // below holds only once they are gone, so a difference points to a stack left by the test
        // body or the routine it called.
        for (int h : values_) gusend(&h, &ier);
        gusend(&pile_, &ier);
        gusend(&stack_, &ier);
        EXPECT_EQ(host::live_lists(), lists_before_);
        HostFixture::TearDown();
    }
    // The size is that of one entry in bytes: 4 for a key or a handle, 52 for a field number and
    // its 48 bytes of value.
    static int stack_of(int size) {
        int h = 0, ier = 0;
        gusini(&size, &h, &ier);
        return h;
    }
    // The caller lays out the bytes, numbers in big-endian order. group overwrites its buffer
    // right after a push and relies on the entry having been taken by then.
    static void push(int s, const void* item) {
        int at = 0, ier = 0;
        guspus(&s, item, &at, &ier);
    }
    // A group of fields (key 1 unless given): a real value, or a text for -1, the integers 2 to 4
    // for -2 to -4; with a name field first when one is given.
    void group(std::initializer_list<std::pair<int, double>> fields, int key = 1, int name_field = 0,
               const char* name = "") {
        const int values = stack_of(52);
        if (name_field) {
            unsigned char e[52];
            host::store_be32(e, static_cast<std::uint32_t>(name_field));
            host::copy_out(name, reinterpret_cast<char*>(e + 4), 48);
            push(values, e);
        }
        for (auto [field, v] : fields) {
            unsigned char e[52] = {};
            host::store_be32(e, static_cast<std::uint32_t>(field));
            // The markers are tested before the real case, so some reals cannot be stored this
            // way: {228, -1} would become the text EDGE and {228, -2.5} the integer 2.
            if (v == -1)
                host::copy_out("EDGE", reinterpret_cast<char*>(e + 4), 48);
            else if (v <= -2 && v >= -4)
                host::store_be32(e + 4, static_cast<std::uint32_t>(-v));
            else
                host::store_be_f64(e + 4, v);
            push(values, e);
        }
        unsigned char w[4];
        // Key and handle are pushed in the same call; a push to one stack alone would shift every
        // later group against its key. Kept in values_, the handle can also be reached by group,
        // values_[0] being entry 1.
        host::store_be32(w, static_cast<std::uint32_t>(key));
        push(pile_, w);
        host::store_be32(w, static_cast<std::uint32_t>(values));
        push(stack_, w);
        values_.push_back(values);
    }
    // The angle is in radians, and a part of 0 stands for part_. A call adds a connection and
    // leaves earlier ones in place, so a test that tries several angles removes the old one first.
    // The closing checkpoint keeps the connection through later rollbacks.
    void local_connection(double angle, double edge_offset = 0, int part = 0) {
        int ier = 0, occurrence = 0;
        const int link = objects::create(kModel, "F2CXLOCS", &ier);
        objects::link({kModel, link}, "HAS", "LOG_LINK", {kModel, part ? part : part_});
        objects::add_group({kModel, link}, "F2LOREAG", &occurrence);
        objects::set_attribute({kModel, link}, "F2LOREAG", occurrence, "F2LOREAG", angle);
        objects::add_group({kModel, link}, "F2LOREOF", &occurrence);
        objects::set_attribute({kModel, link}, "F2LOREOF", occurrence, "F2LOREOF", edge_offset);
        objects::checkpoint();
    }
    // Field 228 of the i-th key-1 group (NaN when absent).
    double offset_of(int i) const { return real_of(i, 228); }
    // Follows the handle at entry i of stack_ and takes the first field with the number asked for,
    // reading the eight bytes after it as a real. Ask for real fields only: a text or an integer
    // would be read the same way and give a meaningless number.
    double real_of(int i, int field) const {
        int values = 0, ier = 0;
        unsigned char w[4];
        gusrea(&stack_, &i, w, &ier);
        values = static_cast<int>(host::load_be32(w));
        int size = 0, n = 0;
        gusinf(&values, &size, &n, &ier);
        for (int k = 1; k <= n; ++k) {
            unsigned char e[52];
            gusrea(&values, &k, e, &ier);
            if (static_cast<int>(host::load_be32(e)) == field) return host::load_be_f64(e + 4);
        }
        // NaN equals nothing, so an EXPECT_EQ on an absent field fails; the test of a dropped
        // length asks std::isnan instead.
        return std::nan("");
    }
    int points() const {
        int n = 0;
        const auto& m = *host::model::slot(kModel);
        for (int e = host::model::next_element(m, 0, 1); e; e = host::model::next_element(m, e, 1)) ++n;
        return n;
    }
    int pile_ = 0, stack_ = 0, part_ = 0;
    std::vector<int> values_;
    std::size_t lists_before_ = 0;
};

TEST_F(WeldedLength, OffsetsAndExtentOverTheCosineOfTheLocalAngle) {
    struct Case {
        const char* name;
        bool connected;
        double angle, welded;
    };
    // The sum is 60. At 60 degrees, with either sign, the length is 60 / 0.5 = 120; at 120 degrees
    // the cosine is -0.5 and its size gives 120 again. A cosine of 0.0501 gives about 1197.6.
    const double sum = kWeldedOffset + kFreeOffset + kExtent;
    const std::vector<Case> cases = {
        {"no local connection: angle 0", false, 0, sum},
        {"right angle to the plane", true, 0, sum},
        {"sixty degrees", true, std::numbers::pi / 3, sum / std::cos(std::numbers::pi / 3)},
        {"minus sixty degrees", true, -std::numbers::pi / 3, sum / std::cos(std::numbers::pi / 3)},
        {"cosine just above the smallest", true, std::acos(0.0501), sum / 0.0501},
        {"beyond a right angle: the cosine's size", true, 2 * std::numbers::pi / 3, sum / 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connected) local_connection(c.angle);
        const int none = 0;
        // Neither start value is a result of a good run, so a routine that leaves welded or ier
        // unwritten is caught.
        double welded = -1;
        int ier = -1;
        EXPECT_EQ(sh2xwidl(&kModel, &part_, &none, &pile_, &stack_, &welded, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_NEAR(welded, c.welded, 1e-9 * c.welded);
        EXPECT_EQ(points(), 0);
        // The next case brings its own connection.
        for (int o : objects::objects_of(kModel))
            if (objects::find({kModel, o})->cls == "F2CXLOCS") objects::remove({kModel, o});
        // Without the removal the next case would have two local connections. The case that needs
        // none stands first in the table, before any has been made.
        objects::checkpoint();
    }
}

TEST_F(WeldedLength, AnAngleAlmostInThePlaneIsRefused) {
    // The cosine 0.0499 is refused here and 0.0501 accepted in the test above, which pins the
    // limit between the two.
    local_connection(std::acos(0.0499));
    const int none = 0;
    double welded = -1;
    int ier = 0;
    EXPECT_EQ(sh2xwidl(&kModel, &part_, &none, &pile_, &stack_, &welded, &ier), 1);
    EXPECT_EQ(ier, 110106);
    EXPECT_EQ(welded, -1);
    EXPECT_EQ(points(), 0);
}

TEST_F(WeldedLength, ALimitingPlateCarryingTheLengthGivesIt) {
    int ier = 0, occurrence = 0;
    // Two limiting plates: the first is given the length 77.5, the second none. For the same part
    // the first call must give 77.5 and the second the measured 60.
    const int plate = objects::create(kModel, "F2BPLATE", &ier), bare = objects::create(kModel, "F2BPLATE", &ier);
    objects::add_group({kModel, plate}, "F2LIBULG", &occurrence);
    objects::set_attribute({kModel, plate}, "F2LIBULG", occurrence, "F2LIBULG", 77.5);
    objects::checkpoint();
    double welded = -1;
    // The record is not read: it may name nothing.
    const int no_record = 0;
    EXPECT_EQ(sh2xwidl(&kModel, &part_, &plate, &no_record, &no_record, &welded, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(welded, 77.5);
    // The bare plate has no length to give, so the part is measured from the record, and the real
    // stacks are passed this time.
    EXPECT_EQ(sh2xwidl(&kModel, &part_, &bare, &pile_, &stack_, &welded, &ier), 0);
    EXPECT_DOUBLE_EQ(welded, kWeldedOffset + kFreeOffset + kExtent);
}

TEST_F(WeldedLength, AFailingHostCallFailsNamedAndErasesTheTemporary) {
    local_connection(0.5);
    // The body runs once for each refused host routine, and an empty name is a run without a
    // refusal. The runs share one model and record, so what one leaves behind has to be cleared
    // before the next.
    each_call_failing([&](const std::string& routine, int) {
        const std::size_t lists = host::live_lists();
        const int none = 0;
        double welded = -1;
        int ier = -1;
        const int r = sh2xwidl(&kModel, &part_, &none, &pile_, &stack_, &welded, &ier);
        call_made();
        SCOPED_TRACE(routine);
        if (routine.empty() || routine == "GIAREA") {
            EXPECT_EQ(r, 0);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier, 9100);
        }
        // With the erase itself refused, the one temporary point has to stay; after any other
        // refusal none may be left.
        EXPECT_EQ(points(), routine == "GIERAS" ? 1 : 0);
        EXPECT_EQ(host::live_lists(), lists);
        EXPECT_EQ(objects::pending_changes(), 0u);
        if (routine == "GIERAS") {
            int ier2 = 0;
            const auto& m = *host::model::slot(kModel);
            int p = host::model::next_element(m, 0, 1);
            gieras(&kModel, &p, &ier2);
        }
    });
}

// The offsets of the attachment groups follow the welded length: with R 5 on a square local
// connection, W = 10 + 20 + 30 and G = 30 give 15 + 5 for order 2 and 15 - 5 for order 4.
class EdgeOffsets : public WeldedLength {
protected:
    // The 15 above is half of the welded length less the support's extent, (60 - 30) / 2. The base
    // SetUp has made groups 1 to 3, so the attachment of order 4 becomes entry 4.
    void SetUp() override {
        WeldedLength::SetUp();
        group({{230, -4}, {228, 10.0 + 1e-9}});  // already in place, within the offset tolerance
        int ier = 0;
        support_ = objects::create(kModel, "F2BPLATE", &ier);
        host::ship::set_support_reference(kModel, part_, support_);
        host::ship::set_extent(kModel, support_, kExtent, true);
        // Both links hang on the support, with the value 0 and the value 1 for the part. links_[0]
        // is the one expected to take the new offset, and links_[1] is the counterexample.
        for (int value : {0, 1}) {
            const int link = objects::create(kModel, "F2CXLPLA", &ier);
            objects::link({kModel, link}, "HAS", "PHS_LINK", {kModel, support_});
            host::ship::set_link_value(kModel, link, part_, value);
            links_.push_back(link);
        }
        local_connection(0, 5);
    }
    std::optional<double> link_offset(int link) const {
        const auto v = objects::attribute({kModel, link}, "F2LOPOOF", 1, "F2LOPOOF");
        if (!v) return std::nullopt;
        return std::get<double>(*v);
    }
    int support_ = 0;
    std::vector<int> links_;
};

TEST_F(EdgeOffsets, AttachmentOffsetsMovedAreStoredAndHandedToTheLinksOfThePart) {
    int ier = -1;
    EXPECT_EQ(sh2uoef(&kModel, &part_, &support_, &pile_, &stack_, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(offset_of(1), kWeldedOffset);
    EXPECT_DOUBLE_EQ(offset_of(2), 20.0);
    EXPECT_EQ(offset_of(3), kFreeOffset);
    // An exact comparison: had the computed 10 been written, the 1e-9 would be gone.
    EXPECT_EQ(offset_of(4), 10.0 + 1e-9);
    // Only the link that belongs to the part takes the new offset.
    ASSERT_TRUE(link_offset(links_[0]).has_value());
    EXPECT_DOUBLE_EQ(*link_offset(links_[0]), 20.0);
    EXPECT_FALSE(link_offset(links_[1]).has_value());
    EXPECT_EQ(points(), 0);
}

TEST_F(EdgeOffsets, AMemberGetsItsOffsetsButTouchesNoLink) {
    int ier = 0;
    const int member = objects::create(kModel, "F8MEMPHY", &ier);
    host::ship::set_support_reference(kModel, member, support_);
    // The link gets the value 0 for the member too, the value with which it takes a plate's
    // offset, so it is the part that makes the difference here.
    host::ship::set_link_value(kModel, links_[0], member, 0);
    local_connection(0, 5, member);
    EXPECT_EQ(sh2uoef(&kModel, &member, &support_, &pile_, &stack_, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_DOUBLE_EQ(offset_of(2), 20.0);
    EXPECT_FALSE(link_offset(links_[0]).has_value());
}

TEST_F(EdgeOffsets, AFailureWritesTheDebugLineWhenDebuggingIsOn) {
    host::ship::set_debug(true);
    host::journal::fail("GIRTOL", 9100);
    testing::internal::CaptureStdout();
    int ier = 0;
    EXPECT_EQ(sh2uoef(&kModel, &part_, &support_, &pile_, &stack_, &ier), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>   sh2uoef sort en erreur :9100\n");
    // The EXPECT checks above do not end the test, so debugging is switched off even when one
    // fails.
    host::ship::set_debug(false);
}

TEST_F(EdgeOffsets, AFailingHostCallFailsAndLeavesNoTemporary) {
    each_call_failing([&](const std::string& routine, int) {
        const std::size_t lists = host::live_lists();
        int ier = -1;
        const int r = sh2uoef(&kModel, &part_, &support_, &pile_, &stack_, &ier);
        call_made();
        SCOPED_TRACE(routine);
        if (routine.empty() || routine == "GIAREA") {
            EXPECT_EQ(r, 0);
        } else {
            EXPECT_EQ(r, 1);
            // A failure inside the value writer comes back as its own refusal.
            EXPECT_TRUE(ier == 9100 || ier == 12399) << ier;
        }
        EXPECT_EQ(host::live_lists(), lists);
        // A refused erase leaves its point; it is cleared for the next run.
        EXPECT_EQ(points(), routine == "GIERAS" ? 1 : 0);
        const auto& m = *host::model::slot(kModel);
        // The search starts from 0 again each time, because the point last found has just been
        // erased.
        for (int p = host::model::next_element(m, 0, 1); p; p = host::model::next_element(m, 0, 1)) {
            int scratch = 0;
            gieras(&kModel, &p, &scratch);
        }
        // The record is written back in place: each run starts from the stored offsets.
        const int two = 2, one = 1, key = 1, field = 228;
        // Entry 2 goes back to the offset 0. With 20 still stored, the next run would find the
        // attachment already in place.
        const double zero = 0;
        int own = 0;
        j70xmaf(&pile_, &stack_, &two, &key, &one, &field, &zero, &own);
        objects::rollback();
        objects::checkpoint();
    });
}

// A requested length for a plate limited at one end by a named plate (the record's fourth group).
class WeldedRequest : public WeldedLength {
protected:
    void SetUp() override {
        WeldedLength::SetUp();
        for (const char* c : {"F3DGRAPH"}) objects::define_class(c);
        int ier = 0;
        // The name is the same text that limiting_group stores in field 82; the two must change
        // together for the entry to name this plate.
        limiting_ = objects::create(kModel, "F2BPLATE", &ier, "", "BULB PLATE");
        objects::link({kModel, limiting_}, "HAS", "HAS_GRPH", {kModel, objects::create(kModel, "F3DGRAPH", &ier)});
        objects::checkpoint();
    }
    // Makes entry 4, with the integer 3 in field 230 and, when asked, a kept length of 50 in field
    // 47. A length can be kept in two places: here, and on the plate itself through carried.
    void limiting_group(bool with_length) {
        if (with_length)
            group({{230, -2 - 1}, {47, 50.0}}, 1, 82, "BULB PLATE");
        else
            group({{230, -2 - 1}}, 1, 82, "BULB PLATE");
    }
    void carried(double v) {
        int occurrence = 0;
        objects::add_group({kModel, limiting_}, "F2LIBULG", &occurrence);
        objects::set_attribute({kModel, limiting_}, "F2LIBULG", occurrence, "F2LIBULG", v);
        objects::checkpoint();
    }
    std::optional<double> carried_now() const {
        const auto v = objects::attribute({kModel, limiting_}, "F2LIBULG", 1, "F2LIBULG");
        if (!v) return std::nullopt;
        return std::get<double>(*v);
    }
    int request(double length) {
        int ier = -1;
        const int r = sh2xwidf(&kModel, &part_, &limiting_, &length, &pile_, &stack_, &ier);
        EXPECT_EQ(ier, 0);
        return r;
    }
    int limiting_ = 0;
};

TEST_F(WeldedRequest, ALengthNotYetKeptGoesOnThePlateAndInItsEntry) {
    limiting_group(false);
    EXPECT_EQ(request(64.0), 0);
    EXPECT_EQ(carried_now(), 64.0);
    EXPECT_EQ(real_of(4, 47), 64.0);
}

TEST_F(WeldedRequest, TheMeasuredLengthDropsWhatWasKept) {
    limiting_group(true);
    carried(50.0);
    // Measured from the other limit: 10 + 20 + 30 across a square plate.
    EXPECT_EQ(request(kWeldedOffset + kFreeOffset + kExtent), 0);
    EXPECT_FALSE(carried_now().has_value());
    EXPECT_TRUE(std::isnan(real_of(4, 47)));
}

TEST_F(WeldedRequest, AnotherLengthReplacesWhatWasKept) {
    limiting_group(true);
    carried(50.0);
    EXPECT_EQ(request(70.0), 0);
    EXPECT_EQ(carried_now(), 70.0);
    EXPECT_EQ(real_of(4, 47), 70.0);
}

TEST_F(WeldedRequest, ALengthKeptInTheRecordOnlyBecomesTheEdgeOffsets) {
    limiting_group(true);
    // The welded edge's first limit and its extent G 40; R 3 at 60 degrees on the construction plane.
    int ier = 0;
    // carried is not called in this test, so the 50 stands in the record alone. The name ties this
    // plate to fields 12 and 82, which are added to entry 1 below.
    const int first_limit = objects::create(kModel, "F2BPLATE", &ier, "", "FRAME 12");
    objects::link({kModel, first_limit}, "HAS", "HAS_GRPH", {kModel, objects::create(kModel, "F3DGRAPH", &ier)});
    host::ship::set_extent(kModel, first_limit, 40.0, true);
    const int link = objects::create(kModel, "F2CXLPLA", &ier);
    objects::link({kModel, link}, "HAS", "PHS_LINK", {kModel, first_limit});
    objects::checkpoint();
    // Entry 1 names the first limit in its field 12 and as its own limit.
    {
        unsigned char e[52];
        for (int field : {12, 82}) {
            host::store_be32(e, static_cast<std::uint32_t>(field));
            host::copy_out("FRAME 12", reinterpret_cast<char*>(e + 4), 48);
            push(values_[0], e);
        }
    }
    group({{237, 3.0}, {238, std::numbers::pi / 3}}, 40);
    EXPECT_EQ(request(100.0), 0);
    // 100 at 60 degrees is 50 across; less the extent 40 that leaves 10, so half is 5. R brings 3
    // * 0.5 = 1.5, added at the welded edge and taken off at the free one: 6.5 and 3.5.
    const double c = 0.5, half = (100.0 * c - 40.0) * 0.5;
    EXPECT_NEAR(offset_of(1), half + 3.0 * c, 1e-12);
    EXPECT_NEAR(offset_of(3), half - 3.0 * c, 1e-12);
    const auto passed = objects::attribute({kModel, link}, "F2LOPOOF", 1, "F2LOPOOF");
    ASSERT_TRUE(passed.has_value());
    EXPECT_NEAR(std::get<double>(*passed), half + 3.0 * c, 1e-12);
    EXPECT_FALSE(carried_now().has_value());
    EXPECT_EQ(points(), 0);
}

TEST_F(WeldedRequest, AFailingHostCallFailsNamed) {
    limiting_group(false);
    each_call_failing([&](const std::string& routine, int) {
        const std::size_t lists = host::live_lists();
        const double length = 64.0;
        int ier = -1;
        const int r = sh2xwidf(&kModel, &part_, &limiting_, &length, &pile_, &stack_, &ier);
        call_made();
        SCOPED_TRACE(routine);
        if (routine.empty() || routine == "GIAREA" || routine == "GJ0RJO") {
            EXPECT_EQ(r, 0);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_NE(ier, 0);
        }
        EXPECT_EQ(host::live_lists(), lists);
        // Each run starts from a plate keeping nothing and a record without the length.
        objects::rollback();
        objects::checkpoint();
        const int field = 47;
        int values = values_[3], own = 0, size = 0, n = 0;
        gusinf(&values, &size, &n, &own);
        // Goes from the last entry down, so that taking one out cannot shift an entry still to be
        // read.
        for (int i = n; i >= 1; --i) {
            unsigned char e[52];
            gusrea(&values, &i, e, &own);
            if (static_cast<int>(host::load_be32(e)) == field) j70stde(&values, &i, &own);
        }
    });
}

}  // namespace welded_lengths_test
