#include <string>

#include "host/lists/lists.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/update_state.h"
#include "host/model/routines.h"
#include "scene.h"

namespace {

namespace mm = host::mmsession;
namespace hm = host::model;

inline const host::Bound<int(int*)> g7mupt{"MULTIMDL", "G7MUPT"};

constexpr int kRecordUpdate = 253;
constexpr int kMarkType = 2;  // the kind of element the stored origins carry

// Models 1 and 2 loaded, each shown by a model object of its own zone object (its model memory in
// number 11 and 12) whose origin is a place of the host's user storage; the origins hold one
// element more than the models.
class ModelUpdateTest : public mmdl_test::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (int n : {1, 2}) {
            hm::put(n, hm::make_model(1000.0, 1.0));
            hm::put(memory_of(n), hm::make_model(1000.0, 1.0));
            auto origin = hm::make_model(1000.0, 1.0);
            int e = 0;
            ASSERT_EQ(hm::add_element(*origin, kMarkType, 0, {}, &e), 0);
            const std::string place = "origin" + std::to_string(n);
            mm::store("USER", place, hm::image(*origin));
            zones[n] = mm::make_object(42, 1);
            const int memory[6] = {7, 0, 0, 0, 0, memory_of(n)};
            mm::write_record(zones[n], 401, memory, {});
            std::int64_t area = 0;
            int ier = 0, code = 0, item = 20;
            char name[80];
            const int len = static_cast<int>(place.size());
            ASSERT_EQ(mdabeg(&area, &ier), 0);
            ASSERT_EQ(
                mrefmda("USER", &len, place.data(), &area, name, &code, &ier, 4, place.size(), 80),
                0);
            ASSERT_EQ(mdmdef(&zones[n], &item, &area, &ier), 0);
            ASSERT_EQ(mdaend(&area, &ier), 0);
            const int mo = mm::make_object(43, 1, 0, 0, zones[n]);
            ASSERT_EQ(host::mmsession::create_active(n, mo, &ier), 0)
                << host::error_message(ier);
            // The work area shows model 1 through a visu object of its own.
            if (n == 1) {
                const int visu = mm::make_object(40, 3, 3, 1000);
                mm::add_relation(visu, mm::loaded(1)->element, 5);
                const int minus_one = -1;
                mm::write_record(visu, 2, std::span(&minus_one, 1), {});
                scene.link(visu, mo);
            }
        }
        int one = 1, ier = 0;
        ASSERT_EQ(giuchg(&one, &ier), 0);
    }
    // The zone object's model memory, apart from the number that shows it until the model is
    // activated there again.
    static int memory_of(int n) { return n + 10; }
    static bool marked(int number) {
        const hm::Model* m = hm::slot(number);
        return m && hm::next_element(*m, 0, kMarkType) != 0;
    }
    bool updated(int n) const {
        int zone = zones[n], type = 0, number = 0, overlays = 0, rank = 0, ier = 0;
        return mdlinf(&zone, &type, &number, &overlays, &rank, &ier) == 0 && type == 1 && marked(number);
    }
    void out_of_date(int n) const {
        const int state[1] = {1};
        mm::write_record(zones[n], kRecordUpdate, state, {});
    }
    int zones[3] = {};
};

TEST_F(ModelUpdateTest, OnlyModelsWithANewerOriginAreReadAgain) {
    struct Case {
        bool first, second;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SetUp();
        if (c.first) out_of_date(1);
        if (c.second) out_of_date(2);
        int ier = -1;
        ASSERT_EQ(g7mupt(&ier), 0) << host::error_message(ier);
        EXPECT_EQ(updated(1), c.first);
        EXPECT_EQ(updated(2), c.second);
        // The work area's model read again is active in its number again.
        EXPECT_EQ(marked(1), c.first);
        // A model read again is up to date: its record goes.
        EXPECT_FALSE(mm::has_record(zones[1], kRecordUpdate));
        EXPECT_FALSE(mm::has_record(zones[2], kRecordUpdate));
        EXPECT_EQ(mm::open_brackets(), 0);
        TearDown();
    }
}

TEST_F(ModelUpdateTest, KeptOrLostStatesAreNotUpdates) {
    for (int state : {2, 3}) {
        const int ints[1] = {state};
        mm::write_record(zones[2], kRecordUpdate, ints, {});
        int ier = -1;
        ASSERT_EQ(g7mupt(&ier), 0) << host::error_message(ier);
        EXPECT_FALSE(updated(2));
        EXPECT_TRUE(mm::has_record(zones[2], kRecordUpdate));
    }
}

TEST_F(ModelUpdateTest, DamagedOriginFailsAndKeepsTheModel) {
    mm::store("USER", "origin2", {1, 2, 3});
    out_of_date(2);
    int ier = 0;
    EXPECT_EQ(g7mupt(&ier), 1);
    EXPECT_EQ(ier, mm::err::kDamagedPlace);
    EXPECT_FALSE(updated(2));
    EXPECT_TRUE(mm::has_record(zones[2], kRecordUpdate));
}

TEST_F(ModelUpdateTest, HostFailuresPassThrough) {
    for (const char* routine : {"GMUPPL", "MDLMEM", "G7MLSO", "MDLUPDT", "MDLUSUP", "MDLWA"}) {
        out_of_date(2);
        host::journal::fail(routine, 9999);
        int ier = 0;
        EXPECT_EQ(g7mupt(&ier), 1) << routine;
        EXPECT_EQ(ier, 9999) << routine;
        EXPECT_EQ(mm::open_brackets(), 0) << routine;
    }
}

TEST_F(ModelUpdateTest, AWarningPostedBeforeTheRunIsNotItsError) {
    out_of_date(2);
    const int code = 1234;
    int ier = 0, own = 0;
    ASSERT_EQ(mdlwput(&code, &own), 0);
    host::journal::fail("MDLUSUP", 9999);
    EXPECT_EQ(g7mupt(&ier), 1);
    EXPECT_EQ(ier, 9999);
}

}  // namespace
