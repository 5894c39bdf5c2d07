// The lists that replace a swept solid's profile curves: the routine has no entry of its own, so
// it is tested with the sources it runs on.
#include <array>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/model/element_erasers.h"
#include "host/model/model.h"
#include "hulfreep/tests/ship_fixture.h"

// The module's header would clash here with the host's ship services that the fixture includes.
extern "C" int sh2ssc(const int* model, const int* solid, const int* oldcurves, const int* newcurves, const int* pick,
                      int* removal, int* insertion, int* ier);

namespace hulfreep_test {
namespace {

namespace hm = host::model;

class ReplacementLists : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        solid = element(hm::kind::kSolid);
        for (int& e : e_) e = element(2);
        hm::set_built_on(*hm::slot(kModel), solid, {e_[0], e_[1], e_[2], e_[3]});
    }
    void TearDown() override {
        hm::reset_built_on();
        ShipFixture::TearDown();
    }
    int solid = 0, ier = 0;
    std::array<int, 6> e_{};
};

TEST_F(ReplacementLists, OldCurvesOutNewCurvesInAfterTheAnchor) {
    const int a = e_[0], old1 = e_[1], old2 = e_[2], b = e_[3], n1 = e_[4], n2 = e_[5], n3 = 9999;
    struct Case {
        std::vector<int> olds, news;
        int pick;
        std::vector<int> removal, insertion;
    };
    const Case cases[] = {
        {{old1}, {n1, n2}, 0, {solid, 1, 1, old1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, solid, a, 1, 2, n1, n2}},
        {{old1, old2}, {n1, n2, n3}, 2, {solid, 1, 2, old1, old2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, solid, a, 1, 1, n2}},
        // The anchor is the element before the first old curve met, whichever old curve it is.
        {{old2, old1}, {n1}, 0, {solid, 1, 2, old2, old1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, solid, a, 1, 1, n1}},
        // No old curve in the solid: the anchor is its last element.
        {{n1}, {n2}, 0, {solid, 1, 1, n1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, solid, b, 1, 1, n2}},
    };
    for (const Case& c : cases) {
        int olds = 0, news = 0;
        auto fill = [](int* list, const std::vector<int>& v) {
            *list = list_of({});
            for (int x : v) {
                unsigned char w[4];
                host::store_be32(w, static_cast<std::uint32_t>(x));
                int at = 0, e = 0;
                guspus(list, w, &at, &e);
            }
        };
        fill(&olds, c.olds);
        fill(&news, c.news);
        int removal = -1, insertion = -1;
        ASSERT_EQ(::sh2ssc(&kModel, &solid, &olds, &news, &c.pick, &removal, &insertion, &ier), 0) << ier;
        EXPECT_EQ(handles(removal), c.removal) << c.pick;
        EXPECT_EQ(handles(insertion), c.insertion) << c.pick;
        for (int* l : {&olds, &news, &removal, &insertion}) free_list(l);
    }
}

TEST_F(ReplacementLists, APickPastTheNewCurvesAndAFailingCallAreRefused) {
    int olds = list_of({e_[1]}), news = list_of({e_[4]});
    const int pick = 2;
    int removal = -1, insertion = -1;
    EXPECT_NE(::sh2ssc(&kModel, &solid, &olds, &news, &pick, &removal, &insertion, &ier), 0);
    EXPECT_EQ(removal, 0);
    EXPECT_EQ(insertion, 0);
    const int all = 0;
    each_call_failing([&](const std::string& failing, int nth) {
        const int r = ::sh2ssc(&kModel, &solid, &olds, &news, &all, &removal, &insertion, &ier);
        call_made();
        if (!failing.empty()) {
            EXPECT_NE(r, 0) << failing << nth;
            EXPECT_EQ(ier, 9100) << failing << nth;
        }
        free_list(&removal);
        free_list(&insertion);
    });
    free_list(&olds);
    free_list(&news);
}

}  // namespace
}  // namespace hulfreep_test
