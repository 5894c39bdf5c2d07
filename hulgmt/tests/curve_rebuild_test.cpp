// Working copies of curves and curves rebuilt from stored curve data: which host maker each form
// takes, the geometry kept, and nothing left behind on a failure.
#include <cstring>

#include "host/kernel/curve_forms.h"
#include "host/model/curve_data.h"
#include "hulgmt/tests/hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Covers sh2ctmp, which makes a working copy of a curve, and sh2crap, which rebuilds a curve from
// the curve data chained to an element. Stored data is obtained by converting a line into a curve,
// copying that curve's words and wrapping them in a chain. Kernel answers are declared beforehand
// to steer the routines, and host journal counts or injected failures show which host routine was
// used. Kernel answers and journal failures last until reset, so the order of reset, declare and
// call matters.
class CurveRebuildTest : public HulgmtTest {
  protected:
    // Mode 1 yields both end points in one call; the values received in w1 and w2 are dropped.
    std::array<V3, 2> ends(int curve) {
        int s = 0, e = 0, ier = 0;
        const int mode = 1;
        V3 a{}, b{};
        double w1[3], w2[3];
        EXPECT_EQ(ysslmo(&curve, &mode, &s, a.data(), w1, &e, b.data(), w2, &ier), 0) << ier;
        return {a, b};
    }
    // The words of the block of a polynomial curve along a line, with its data index.
    std::vector<hm::Word> line_curve_words(V3 a, V3 b, int* index = nullptr) {
        const int l = line(a, b);
        int c = 0, ier = 0;
        EXPECT_EQ(gsctmp(&m_, &l, &c, &ier), 0);
        const auto blk = hm::block(hm::record(model(), c));
        // Copied into a vector because blk views the record, which may be erased below.
        std::vector<hm::Word> w(blk.begin(), blk.end());
        // A caller asking for the data index gets one that belongs to this curve, so the curve
        // stays in the model. Without that request it is erased, and the words alone remain.
        if (index) {
            int size = 0;
            const int code = kDataBlock;
            EXPECT_EQ(adres1(&c, &code, index, &size), 1);
        } else {
            hm::erase_element(model(), c);
        }
        hm::erase_element(model(), l);
        return w;
    }
    // A curve-data chain of an element holding a curve's words; block 75 there or not.
    int chain_for(int elem, const std::vector<hm::Word>& curve, bool checked) {
        // The chain is two header words, the curve words and one closing word, so 20 curve words
        // make 23. The count stands in the first header word and again in the closing word; the
        // second header word says whether the data was checked.
        std::vector<hm::Word> b(2);
        hm::set32(b[0], 0, int(curve.size()));
        hm::set32(b[0], 4, 1);
        hm::set32(b[1], 0, checked ? 1 : 0);
        b.insert(b.end(), curve.begin(), curve.end());
        hm::Word meta{};
        hm::set32(meta, 0, int(curve.size()));
        b.push_back(meta);
        int chain = 0;
        EXPECT_EQ(hm::add_element(model(), hm::kind::kCurveChain, 1, b, &chain), 0);
        // Tied to the element, since sh2crap is given the element and not the chain. The chain
        // number is returned so that a test can alter the stored words.
        hm::set_curve_chain(model(), elem, chain);
        return chain;
    }
};

TEST_F(CurveRebuildTest, WorkingCopyTakesTheMakerOfItsForm) {
    int index = 0;
    const std::vector<hm::Word> words = line_curve_words({0, 0, 0}, {3, 4, 0}, &index);
    struct Case {
        const char* name;
        int kind;  // 0 line, 1 space curve, 2 composite outside and 3 inside temporary mode
        const char* maker;
    } cases[] = {{"line", 0, "GSCTMP"}, {"space curve", 1, "GIRTPS"}, {"composite", 2, "DEFCRV"},
                 {"composite in temporary mode", 3, "DFTCRV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::kernel::reset();
        int curve = 0, ier = 0;
        if (c.kind == 0) curve = line({0, 0, 0}, {3, 4, 0});
        if (c.kind == 1) {
            const int l = line({0, 0, 0}, {3, 4, 0});
            EXPECT_EQ(gsctmp(&m_, &l, &curve, &ier), 0);
        }
        if (c.kind >= 2) {
            curve = composite({line({0, 0, 0}, {3, 4, 0})});
            // The answer names the size and data index of the prepared curve, which runs between
            // the same points as the composite. The copy can therefore be checked against the same
            // two ends.
            host::kernel::Answer blocks;
            blocks.ints = {int(words.size()), index, index};
            host::kernel::declare("CCVPO2", "", blocks);
        }
        // Set after the curve is built, so the mode affects the copying alone; it goes back to 0
        // before the copy's ends are read.
        model().set_g(hm::ges::kTempMode, c.kind == 3 ? 1 : 0);
        host::journal::record(true);
        int copy = 0;
        ASSERT_EQ(sh2ctmp(&m_, &curve, &copy, &ier), 0) << ier;
        // Read before the reset that follows, which clears the journal. At least one call is asked
        // for, so further calls to the same maker are allowed.
        EXPECT_GE(host::journal::count(c.maker), 1);
        host::journal::reset();
        model().set_g(hm::ges::kTempMode, 0);
        EXPECT_NE(copy, curve);
        EXPECT_EQ(type_of(copy), hm::kind::kCurve);
        const auto e = ends(copy);
        expect_point(e[0], {0, 0, 0});
        expect_point(e[1], {3, 4, 0});
    }
}

TEST_F(CurveRebuildTest, FailedWorkingCopyLeavesNoCurve) {
    int index = 0;
    const std::vector<hm::Word> words = line_curve_words({0, 0, 0}, {1, 0, 0}, &index);
    for (const char* r : {"GIRTOL", "GIRENV", "GIUCNV", "CCVPO2", "DEFCRV", "GIUPLA"}) {
        SCOPED_TRACE(r);
        host::kernel::reset();
        host::kernel::Answer blocks;
        blocks.ints = {int(words.size()), index, index};
        // Declared anew in each pass because the kernel reset above drops the answer.
        host::kernel::declare("CCVPO2", "", blocks);
        const int curve = composite({line({0, 0, 0}, {1, 0, 0})});
        const int before = geometry_count();
        host::journal::fail(r, 77);
        int copy = -1, ier = 0;
        EXPECT_EQ(sh2ctmp(&m_, &curve, &copy, &ier), 1);
        host::journal::reset();
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(copy, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(CurveRebuildTest, StoredCurveDataIsRebuiltIntoANewCurve) {
    // The point merely carries the chain; its own position has no part in the rebuilt curve.
    const int element = point({0, 0, 0});
    chain_for(element, line_curve_words({1, 2, 3}, {4, 6, 3}), true);
    int curve = 0, ier = 0;
    ASSERT_EQ(sh2crap(&m_, &element, &curve, &ier), 0) << ier;
    EXPECT_EQ(type_of(curve), hm::kind::kCurve);
    const auto e = ends(curve);
    expect_point(e[0], {1, 2, 3});
    expect_point(e[1], {4, 6, 3});
}

TEST_F(CurveRebuildTest, UncheckedDataGoesOnUnlessTheElementIsRefused) {
    // Without block 75: verli1 false, then recare with code 4 and, on 1, with code 5; an answer 2
    // fails.
    struct Case {
        int verli1, recare4, recare5;
        bool fails;
    } cases[] = {{1, 0, 0, false}, {0, 0, 0, false}, {0, 2, 0, true}, {0, 1, 2, true}, {0, 1, 1, false}};
    // With {0, 1, 2} code 4 answers 1, code 5 is asked and its 2 refuses the element. With {0, 1,
    // 1} the second answer lets it through, and with {0, 0, 0} the first already does.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.verli1 << c.recare4 << c.recare5);
        host::kernel::reset();
        const int element = point({0, 0, 0});
        chain_for(element, line_curve_words({0, 0, 0}, {1, 1, 1}), false);
        host::kernel::Answer v, r4, r5;
        v.ints = {c.verli1};
        r4.ints = {c.recare4};
        r5.ints = {c.recare5};
        // The two RECARE answers are keyed by element and code, so each question gets its own.
        host::kernel::declare("VERLI1", "", v);
        host::kernel::declare("RECARE", host::kernel::key_of({element, 4}), r4);
        host::kernel::declare("RECARE", host::kernel::key_of({element, 5}), r5);
        const int before = geometry_count();
        int curve = 0, ier = 0;
        EXPECT_EQ(sh2crap(&m_, &element, &curve, &ier), c.fails ? 1 : 0) << ier;
        EXPECT_EQ(geometry_count(), before + (c.fails ? 0 : 1));
    }
}

TEST_F(CurveRebuildTest, ElementWithoutSoundCurveDataIsRefused) {
    // No chain at all, or block 3 naming more curve words than block 2 holds (nothing past block 2
    // may be read).
    const std::vector<hm::Word> words = line_curve_words({0, 0, 0}, {2, 0, 0});
    const int held = int(words.size()), kNoChain = 0x7fff0000;
    // The accepted range ends at held, and 0 and below are refused too. The largest int is there
    // because adding anything to it would overflow. kNoChain equals none of the counts tried, so
    // it can mark the case without a chain.
    for (const int count : {kNoChain, -1, 0, held + 1, held + 100000, 2147483647}) {
        SCOPED_TRACE(count);
        const int element = point({0, 0, 0});
        if (count != kNoChain) {
            const int chain = chain_for(element, words, true);
            auto b = hm::block(hm::record(model(), chain));
            // The last word is overwritten while the first header word keeps the true count, so
            // the two disagree.
            hm::set32(b[b.size() - 1], 0, count);
        }
        const int before = geometry_count();
        int curve = -1, ier = 0;
        EXPECT_EQ(sh2crap(&m_, &element, &curve, &ier), 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(curve, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(CurveRebuildTest, FailedRebuildLeavesNoCurve) {
    for (const char* r : {"GIUCNZ", "LECCHN", "MNPEXT", "EMBOUR", "ALTES", "VOILES", "DEFCRV", "VISELE", "GIUPLA"}) {
        SCOPED_TRACE(r);
        const int element = point({0, 0, 0});
        chain_for(element, line_curve_words({0, 0, 0}, {2, 0, 0}), true);
        const int before = geometry_count();
        // Armed once the element and its chain are complete, since preparing them calls host
        // routines as well.
        host::journal::fail(r, 77);
        int curve = -1, ier = 0;
        EXPECT_EQ(sh2crap(&m_, &element, &curve, &ier), 1);
        host::journal::reset();
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(curve, 0);
        EXPECT_EQ(geometry_count(), before);
    }
}

}  // namespace
}  // namespace hulgmt_test
