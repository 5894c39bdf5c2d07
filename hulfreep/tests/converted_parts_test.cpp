// The last step of a conversion into a free part: solid, representation, connections, mark and
// the end data of a member.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/model/routines.h"
#include "host/kernel/declared.h"
#include "host/ship/face_services.h"
#include "host/ship/free_parts.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

inline const host::Bound<int(const int*, const int*, const int*, int*, char*, int*, std::size_t)> gj7sole{
    "HULFREEP", "GJ7SOLE"};

class ConvertedParts : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::kernel::reset();
        for (const char* c : {"F2COVER ", "F2COLLAR", "F2BHOLE ", "F2CXLOCR"}) objects::define_class(c);
        objects::checkpoint();
    }
    void TearDown() override {
        ShipFixture::TearDown();
        host::kernel::reset();
    }
    int run(int part, int flag) {
        int ier = -1;
        solid_ = -1;
        host::Name8 cls("XXXXXXXX");
        const int r = gj7sole(&kModel, &part, &flag, &solid_, cls.data(), &ier, 8);
        cls_ = std::string(cls.text());
        ier_ = ier;
        return r;
    }
    static bool live(int element) {
        int type = 0, form = 0, ier = 0;
        const int r = girtps(&kModel, &element, &type, &form, &ier);
        guerjo();
        return r == 0;
    }
    // The elements the model holds.
    static int hm_elements() {
        const auto& m = *host::model::slot(kModel);
        int n = 0;
        for (int e = 1; e <= m.elements(); ++e) n += host::model::record(m, e) != nullptr;
        return n;
    }
    // The end items a member has at (end, item): gj7ferp makes a new line element for each; the
    // member has none at the other pairs.
    void with_end_items(int member, std::initializer_list<std::pair<int, int>> items) {
        host::kernel::Answer line;
        line.creates.push_back({2, 1, {0, 0}});
        for (int end = 1; end <= 2; ++end)
            for (int item = 1; item <= 2; ++item) {
                const bool has = std::find(items.begin(), items.end(), std::pair{end, item}) != items.end();
                host::kernel::declare("GJ7FERP", host::kernel::key_of({member, end, item}),
                                      has ? line : host::kernel::Answer{});
            }
    }
    int solid_ = -1, ier_ = -1;
    std::string cls_;
};

TEST_F(ConvertedParts, AHoleIsLeftAsItIs) {
    const int h = object("F2BHOLE ");
    host::journal::record(true);
    EXPECT_EQ(run(h, 0), 0);
    EXPECT_EQ(ier_, 0);
    EXPECT_EQ(solid_, 0);
    EXPECT_EQ(cls_, "F2BHOLE");
    for (const char* r : {"SH2SOES", "GJ7FERP", "SH2SDAG", "SH2WRDS", "GJ7FPMV"}) EXPECT_EQ(host::journal::count(r), 0) << r;
}

TEST_F(ConvertedParts, APlateWithoutExtrusionIsFinishedWithoutSolidOrEnds) {
    host::journal::record(true);
    ASSERT_EQ(run(bulkhead, 0), 0) << ier_;
    EXPECT_EQ(cls_, "F2BPLATE");
    EXPECT_EQ(solid_, 0);
    // No solid to hand over, but the part is finished all the same; a plate has no end items.
    for (const char* r : {"SH2SDAG", "GJ7FERP", "GJ7FEWP1", "GJ7REND", "GJ7FEDP"}) EXPECT_EQ(host::journal::count(r), 0) << r;
    EXPECT_EQ(host::journal::count("SH2WRDS"), 1);
    EXPECT_EQ(host::journal::count("GJ7FPMV"), 1);
}

struct EndCase {
    const char* name;
    int flag;
    bool end1_has_data;
    std::vector<int> defaulted;  // the ends given default end data
};

class MemberEnds : public ConvertedParts, public testing::WithParamInterface<EndCase> {};

TEST_P(MemberEnds, AMemberGetsItsSolidAndKeepsItsEndItems) {
    const EndCase& c = GetParam();
    with_end_items(stiffener, {{1, 1}, {2, 2}});
    if (c.end1_has_data) host::ship::set_member_end(kModel, stiffener, 1, 3, "SNIPED");
    host::journal::record(true);
    ASSERT_EQ(run(stiffener, c.flag), 0) << ier_;
    EXPECT_EQ(cls_, "F8MEMPHY");
    ASSERT_NE(solid_, 0);
    EXPECT_EQ(host::ship::geometry_word(kModel, stiffener), solid_);
    int type = 0, form = 0, ier = 0;
    EXPECT_EQ(girtps(&kModel, &solid_, &type, &form, &ier), 0);
    EXPECT_EQ(type, 17);
    const host::ship::FreePartRecord* rec = host::ship::free_part(kModel, stiffener);
    ASSERT_NE(rec, nullptr);
    // The items come back where they were, in order, and are erased after.
    ASSERT_EQ(rec->items_back.size(), 2u);
    EXPECT_EQ(rec->items_back[0][0], 1);
    EXPECT_EQ(rec->items_back[0][1], 1);
    EXPECT_EQ(rec->items_back[1][0], 2);
    EXPECT_EQ(rec->items_back[1][1], 2);
    for (const auto& back : rec->items_back) EXPECT_FALSE(live(back[2]));
    EXPECT_EQ(rec->moved, 1);
    std::vector<int> defaulted;
    for (int end = 1; end <= 2; ++end)
        if (const host::ship::MemberEnd* e = host::ship::member_end(kModel, stiffener, end);
            e && e->word == 1 && e->end_word == "DEFAULT")
            defaulted.push_back(end);
    EXPECT_EQ(defaulted, c.defaulted);
    // Four end items asked for, before the solid; the representation and connections after it.
    const auto& calls = host::journal::calls();
    std::vector<std::string> order;
    for (const auto& call : calls)
        if (call.routine == "GJ7FERP" || call.routine == "SH2SOES" || call.routine == "SH2SDAG" ||
            call.routine == "SH2WRDS" || call.routine == "GJ7FPMV")
            if (order.empty() || order.back() != call.routine) order.push_back(call.routine);
    EXPECT_EQ(order, (std::vector<std::string>{"GJ7FERP", "SH2SOES", "SH2SDAG", "SH2WRDS", "GJ7FPMV"}));
    EXPECT_EQ(host::journal::count("GJ7FERP"), 4);
}

INSTANTIATE_TEST_SUITE_P(, MemberEnds,
                         testing::Values(EndCase{"ConvertedKeepsItsEnds", 1, false, {}},
                                         EndCase{"FinishedDefaultsBothEnds", 0, false, {1, 2}},
                                         EndCase{"FinishedDefaultsTheEndWithout", 0, true, {2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConvertedParts, AFailingCallLeavesNoEndItemBehind) {
    with_end_items(stiffener, {{1, 1}, {1, 2}, {2, 1}, {2, 2}});
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        const int before = hm_elements();
        const int r = run(stiffener, 0);
        call_made();
        if (routine.empty()) {
            EXPECT_EQ(r, 0);
            // The solid stays, with the representation it is.
            EXPECT_EQ(hm_elements(), before + 1);
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(ier_, 9100);
            // No end item is left; only a solid already made may stand.
            EXPECT_LE(hm_elements(), before + 1);
        }
        objects::rollback();
        host::ship::reset_free_parts();
        host::ship::reset_face_services();
        host::kernel::reset();
        with_end_items(stiffener, {{1, 1}, {1, 2}, {2, 1}, {2, 2}});
    });
}

}  // namespace
}  // namespace hulfreep_test
