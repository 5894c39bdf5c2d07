// A curve brought in by its identifier when the element keeps stored curve data: the copy takes
// the stored geometry, a damaged chain is refused, and a failure leaves nothing behind.
#include <vector>

#include "host/kernel/curve_forms.h"
#include "host/lists/lists.h"
#include "host/lists/storage.h"
#include "host/model/curve_data.h"
#include "hulgmt/tests/hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class StoredCurveCopyTest : public HulgmtTest {
  protected:
    // The block words of a single curve along a line.
    std::vector<hm::Word> curve_words(V3 a, V3 b) {
        const int l = line(a, b);
        int c = 0, ier = 0;
        EXPECT_EQ(gsctmp(&m_, &l, &c, &ier), 0);
        const auto blk = hm::block(hm::record(model(), c));
        std::vector<hm::Word> w(blk.begin(), blk.end());
        hm::erase_element(model(), c);
        hm::erase_element(model(), l);
        return w;
    }
    // A curve element whose stored data is the curve from a to b; `count` the curve words block 3
    // names (0: all of them).
    int stored_curve(V3 a, V3 b, int count = 0) {
        const int l = line({0, 0, 0}, {1, 0, 0});
        int elem = 0, ier = 0;
        EXPECT_EQ(gsctmp(&m_, &l, &elem, &ier), 0);
        hm::erase_element(model(), l);
        stored_ = curve_words(a, b);
        std::vector<hm::Word> blk(2);
        hm::set32(blk[0], 0, int(stored_.size()));
        hm::set32(blk[0], 4, 1);
        blk.insert(blk.end(), stored_.begin(), stored_.end());
        hm::Word meta{};
        hm::set32(meta, 0, count ? count : int(stored_.size()));
        blk.push_back(meta);
        int chain = 0;
        EXPECT_EQ(hm::add_element(model(), hm::kind::kCurveChain, 1, blk, &chain), 0);
        hm::set_curve_chain(model(), elem, chain);
        return elem;
    }
    std::array<V3, 2> ends(int curve) {
        int s = 0, e = 0, ier = 0;
        const int mode = 1;
        V3 p{}, q{};
        double w1[3], w2[3];
        EXPECT_EQ(ysslmo(&curve, &mode, &s, p.data(), w1, &e, q.data(), w2, &ier), 0) << ier;
        return {p, q};
    }
    std::vector<hm::Word> stored_;
};

TEST_F(StoredCurveCopyTest, CopyTakesTheStoredCurveNotTheElementsOwn) {
    const int elem = stored_curve({1, 2, 3}, {4, 6, 3});
    host::journal::record(true);
    int copy = 0, ier = -1;
    ASSERT_EQ(sh2rlcv(&m_, &elem, &copy, &ier), 0) << ier;
    for (const char* r : {"LECCHN", "ALTES", "RESAT1", "LONCRB", "DEFCRV", "GIUPLA"}) EXPECT_EQ(host::journal::count(r), 1) << r;
    EXPECT_EQ(host::journal::count("SH2GDUP"), 0);
    host::journal::reset();
    ASSERT_NE(copy, 0);
    EXPECT_NE(copy, elem);
    EXPECT_EQ(type_of(copy), hm::kind::kCurve);
    const auto blk = hm::block(hm::record(model(), copy));
    EXPECT_EQ(std::vector<hm::Word>(blk.begin(), blk.end()), stored_);
    const auto e = ends(copy);
    expect_point(e[0], {1, 2, 3});
    expect_point(e[1], {4, 6, 3});
}

// A curve made here keeps its words in its own record: the copy is rebuilt from the chain the host
// gives it, which goes with the curve when the curve is erased.
TEST_F(StoredCurveCopyTest, APlainCurveIsRebuiltFromItsChain) {
    const int l = line({1, 0, 0}, {1, 4, 2});
    int elem = 0, ier = 0;
    ASSERT_EQ(gsctmp(&m_, &l, &elem, &ier), 0);
    const auto own = hm::block(hm::record(model(), elem));
    const std::vector<hm::Word> words(own.begin(), own.end());
    host::journal::record(true);
    int copy = 0;
    ASSERT_EQ(sh2rlcv(&m_, &elem, &copy, &ier), 0) << ier;
    EXPECT_EQ(host::journal::count("DEFCRV"), 1);
    EXPECT_EQ(host::journal::count("SH2GDUP"), 0);
    host::journal::reset();
    ASSERT_NE(copy, 0);
    const auto blk = hm::block(hm::record(model(), copy));
    EXPECT_EQ(std::vector<hm::Word>(blk.begin(), blk.end()), words);
    const int chain = hm::curve_chain(model(), elem);
    ASSERT_NE(chain, 0);
    hm::erase_element(model(), elem);
    EXPECT_EQ(hm::record(model(), chain), nullptr);
}

// The chain follows the curve: a copy made after the curve was relimited has the curve's new
// geometry, and a chain the host no longer has in mind (a model read again) is found by its owner,
// reused and erased with the curve rather than left behind.
TEST_F(StoredCurveCopyTest, APlainCurvesChainFollowsTheCurve) {
    const int l = line({0, 0, 0}, {4, 0, 0});
    int elem = 0, ier = 0, copy = 0;
    ASSERT_EQ(gsctmp(&m_, &l, &elem, &ier), 0);
    ASSERT_EQ(sh2rlcv(&m_, &elem, &copy, &ier), 0) << ier;
    const int at = point({1, 0, 0});
    const int option = 2, end = 1;
    int relimited = 0;
    ASSERT_EQ(sh2rlmp(&m_, &elem, &at, &option, &at, nullptr, &end, &relimited, &ier), 0) << ier;
    ASSERT_EQ(relimited, elem);
    ASSERT_EQ(sh2rlcv(&m_, &elem, &copy, &ier), 0) << ier;
    expect_point(ends(copy)[0], {1, 0, 0});
    expect_point(ends(copy)[1], {4, 0, 0});

    const auto chains = [&] {
        int n = 0;
        for (int e = hm::next_element(model(), 0, hm::kind::kCurveChain); e;
             e = hm::next_element(model(), e, hm::kind::kCurveChain))
            ++n;
        return n;
    };
    const int held = chains();
    hm::reset_curve_chains();
    ASSERT_EQ(sh2rlcv(&m_, &elem, &copy, &ier), 0) << ier;
    expect_point(ends(copy)[0], {1, 0, 0});
    EXPECT_EQ(chains(), held);
    hm::erase_element(model(), elem);
    EXPECT_EQ(chains(), 0);
}

// A curve without values names no curve data: error 6 with its identifier, and nothing made.
TEST_F(StoredCurveCopyTest, ACurveWithoutValuesGivesError6) {
    int elem = 0;
    ASSERT_EQ(hm::add_element(model(), hm::kind::kCurve, 1, {}, &elem), 0);
    const int before = geometry_count();
    int copy = -1, ier = 0;
    EXPECT_EQ(sh2rlcv(&m_, &elem, &copy, &ier), 1);
    EXPECT_EQ(ier, 6);
    EXPECT_EQ(copy, 0);
    EXPECT_EQ(geometry_count(), before);
    guerjo();
}

TEST_F(StoredCurveCopyTest, DamagedCurveDataIsRefused) {
    struct Case {
        const char* name;
        int damage;  // 0 chain names no curve data, 1 count past block 2
    } cases[] = {{"chain is no curve data", 0}, {"count past its block", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int elem = 0;
        if (c.damage == 0) {
            const int l = line({0, 0, 0}, {1, 0, 0});
            int ier = 0;
            EXPECT_EQ(gsctmp(&m_, &l, &elem, &ier), 0);
            hm::set_curve_chain(model(), elem, l);
        } else {
            elem = stored_curve({0, 0, 0}, {2, 0, 0}, 1000);
        }
        const int before = geometry_count();
        const std::size_t tables = host::live_tables();
        int copy = -1, ier = 0;
        EXPECT_EQ(sh2rlcv(&m_, &elem, &copy, &ier), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(copy, 0);
        EXPECT_EQ(geometry_count(), before);
        EXPECT_EQ(host::live_tables(), tables);
        guerjo();
    }
}

TEST_F(StoredCurveCopyTest, HostFailureLeavesNoElementAndNoTable) {
    struct Case {
        const char* routine;
        int fault;
        int want;  // the error the caller sees
    } cases[] = {{"GIUCNV", 77, 77}, {"GIUUTY", 77, 77}, {"LECCHN", 77, 77}, {"ALTES", 77, 36},
                 {"RESAT1", 77, 77}, {"DEFCRV", 77, 1997}, {"DEFCRV", 200, 7}, {"DEFCRV", 201, 7},
                 {"GIUPLA", 77, 77}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        SCOPED_TRACE(c.fault);
        const int elem = stored_curve({0, 0, 0}, {0, 5, 0});
        const int before = geometry_count();
        const std::size_t tables = host::live_tables();
        host::journal::fail(c.routine, c.fault);
        int copy = -1, ier = 0;
        EXPECT_EQ(sh2rlcv(&m_, &elem, &copy, &ier), 1);
        host::journal::reset();
        EXPECT_EQ(ier, c.want);
        EXPECT_EQ(copy, 0);
        EXPECT_EQ(geometry_count(), before);
        EXPECT_EQ(host::live_tables(), tables);
        guerjo();
    }
}

}  // namespace
}  // namespace hulgmt_test
