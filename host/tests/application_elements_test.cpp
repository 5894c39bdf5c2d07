// Application elements of a host model's elements: made under an element with a code and links,
// walked by code, relinked, picked; the meta model's relations answer as before beside them.
#include <string>
#include <utility>
#include <vector>

#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/objects.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host_fixture.h"

namespace {

namespace mm = host::mmsession;
namespace hm = host::model;

// Gives each test a cleared session and a new model in slot kModel with two plain host elements,
// part_ and other_, to serve as owners. The helpers wrap the calls under test: make creates an
// application element, links reads its links back, and walk collects an owner's application
// elements.
class ApplicationElements : public HostTest {
protected:
    static constexpr int kModel = 2;
    void SetUp() override {
        HostTest::SetUp();
        mm::reset();
        hm::clear_all();
        hm::put(kModel, hm::make_model(1e5, 1.0));
        const hm::Word w{};
        ASSERT_EQ(hm::add_element(*hm::slot(kModel), 1, 1, {&w, 1}, &part_), 0);
        ASSERT_EQ(hm::add_element(*hm::slot(kModel), 1, 1, {&w, 1}, &other_), 0);
    }
    void TearDown() override {
        // Dropping what the journal holds keeps an injected failure from reaching the next test.
        host::journal::reset();
        mm::reset();
        hm::clear_all();
        HostTest::TearDown();
    }
    // Returns the new element's number, or 0 when the call fails, with the reason left in ier. The
    // links are split into two parallel arrays, one of targets and one of kinds, as gmacel takes
    // them.
    int make(int owner, int code, std::vector<std::pair<int, int>> links, int* ier) {
        std::vector<int> elements, kinds;
        for (auto [e, k] : links) elements.push_back(e), kinds.push_back(k);
        const int n = static_cast<int>(links.size());
        int made = -1;
        return gmacel(&kModel, &owner, &code, &n, elements.data(), kinds.data(), &made, ier) ? 0 : made;
    }
    std::vector<std::pair<int, int>> links(int elem) {
        std::vector<std::pair<int, int>> out;
        int n = 0, ier = 0;
        EXPECT_EQ(gmarel(&kModel, &elem, &n, &ier), 0);
        // Link positions count from 1 to n, both ends included.
        for (int r = 1; r <= n; ++r) {
            int t = 0, k = 0;
            EXPECT_EQ(gmarln(&kModel, &elem, &r, &t, &k, &ier), 0);
            out.emplace_back(t, k);
        }
        return out;
    }
    // Follows the chain by handing the last element found back as the starting point, 0 for the
    // first call, until end is set. A code of 0 takes application elements of every code.
    std::vector<int> walk(int owner, int code) {
        std::vector<int> out;
        const int constant = 1;
        for (int e = 0, end = 0, ier = 0;;) {
            // The call writes its result to e, so the starting point is passed from a separate
            // copy.
            const int previous = e;
            EXPECT_EQ(gmasel(&kModel, &owner, &code, &previous, &constant, &e, &end, &ier), 0);
            if (end) return out;
            out.push_back(e);
        }
    }
    int part_ = 0, other_ = 0;
};

TEST_F(ApplicationElements, AreMadeUnderAnElementAndKeepTheirLinksInOrder) {
    int ier = 0;
    const int sub = make(part_, 300, {{7, 1}, {8, 2}, {9, 1}}, &ier);
    // The element foreign has the same code as sub but another owner, so the walks below show that
    // both owner and code select.
    const int group = make(part_, 500, {}, &ier), foreign = make(other_, 300, {}, &ier);
    ASSERT_NE(sub, 0);
    int type = 0, form = 0, owner = 0;
    ASSERT_EQ(girtps(&kModel, &sub, &type, &form, &ier), 0);
    EXPECT_EQ(type, mm::kApplicationElement);
    EXPECT_EQ(form, 300);
    ASSERT_EQ(gmares(&kModel, &sub, &owner, &ier), 0);
    EXPECT_EQ(owner, part_);
    EXPECT_EQ(links(sub), (std::vector<std::pair<int, int>>{{7, 1}, {8, 2}, {9, 1}}));

    EXPECT_EQ(walk(part_, 300), std::vector<int>{sub});
    EXPECT_EQ(walk(part_, 500), std::vector<int>{group});
    EXPECT_EQ(walk(part_, 0), (std::vector<int>{sub, group}));
    EXPECT_EQ(walk(other_, 0), std::vector<int>{foreign});

    // The group has no links yet, so position 3 lies beyond its last one and the insertion must be
    // refused.
    const int after = 3, target = 10, kind = 2, first = 1;
    ASSERT_EQ(gmalnk(&kModel, &group, &after, &target, &kind, &ier), 1) << "past the last";
    EXPECT_EQ(ier, mm::err::kBadPosition);
    guerjo();
    const int end = 0;
    ASSERT_EQ(gmalnk(&kModel, &group, &end, &target, &kind, &ier), 0);
    // Position 0 inserts in front: sub briefly holds {10,2}, {7,1}, {8,2}, {9,1}. Removing link 1
    // then brings back the original three, which the next check relies on.
    ASSERT_EQ(gmalnk(&kModel, &sub, &end, &target, &kind, &ier), 0);
    ASSERT_EQ(gmaunl(&kModel, &sub, &first, &ier), 0);
    EXPECT_EQ(links(sub), (std::vector<std::pair<int, int>>{{7, 1}, {8, 2}, {9, 1}}));
    EXPECT_EQ(links(group), (std::vector<std::pair<int, int>>{{10, 2}}));

    // An erased application element takes its links along and leaves the walk.
    ASSERT_EQ(gieras(&kModel, &sub, &ier), 0);
    int n = 0;
    EXPECT_EQ(gmarel(&kModel, &sub, &n, &ier), 1);
    EXPECT_EQ(walk(part_, 0), std::vector<int>{group});
    guerjo();
}

TEST_F(ApplicationElements, LinksTravelWithTheModelInItsFile) {
    int ier = 0;
    const int sub = make(part_, 300, {{part_, 1}, {other_, 2}}, &ier);
    // This second application element has no links, so the image below must count one linked
    // element, not two.
    make(part_, 500, {}, &ier);
    const std::vector<unsigned char> bytes = hm::image(*hm::slot(kModel));
    const std::string text(bytes.begin(), bytes.end());
    // The tag marks where the link data starts, and the offsets used below count from it. After
    // its 8 bytes come four-byte big-endian words: applications at +8 (0), linked elements at +12
    // (1), sub's number at +16 and its link count at +20 (2).
    const std::size_t magic = text.find("VLKREC02");
    ASSERT_NE(magic, std::string::npos);
    std::string why;
    auto back = hm::read_image(bytes, &why);
    ASSERT_TRUE(back) << why;
    const int copy = 3;
    hm::put(copy, std::move(back));
    int n = 0;
    ASSERT_EQ(gmarel(&copy, &sub, &n, &ier), 0);
    ASSERT_EQ(n, 2);
    const int second = 2;
    int target = 0, kind = 0;
    ASSERT_EQ(gmarln(&copy, &sub, &second, &target, &kind, &ier), 0);
    EXPECT_EQ(std::pair(target, kind), std::pair(other_, 2));
    // Comparing whole images catches anything lost or reordered in reading, beyond the one link
    // checked above.
    EXPECT_EQ(hm::image(*hm::slot(copy)), bytes) << "written again the same";

    // No applications, one linked element, its number and its count of links: a link kept for
    // no application element, or counts that do not match the bytes, are refused.
    const auto refused_as = [&bytes](std::size_t at, std::uint32_t value) {
        // Each case damages its own copy, so the changes do not add up.
        auto bad = bytes;
        host::store_be32(&bad[at], value);
        // The image is sealed again after the change, so that the reason compared below is the one
        // given for the records. An image that is accepted yields "read", which matches none of
        // the expected reasons.
        hm::seal(bad);
        std::string reason;
        return hm::read_image(bad, &reason) ? std::string("read") : reason;
    };
    // The result of rfind is 0 only when the reason starts with this text; what follows it is left
    // open. part_ exists in the model but is no application element, so links may not be kept for
    // it.
    EXPECT_EQ(refused_as(magic + 16, static_cast<std::uint32_t>(part_)).rfind("records: element", 0), 0u);
    EXPECT_EQ(refused_as(magic + 12, 0x7fffffff), "records: damaged record image") << "linked elements past the data";
    EXPECT_EQ(refused_as(magic + 12, 2), "records: damaged record image") << "a second linked element missing";
    EXPECT_EQ(refused_as(magic + 20, 0x7fffffff), "records: damaged record image") << "links past the data";
    // With the count lowered from 2 to 1, the second link's bytes are left over, and that must be
    // refused as well.
    EXPECT_EQ(refused_as(magic + 20, 1), "records: damaged record image") << "fewer links than kept";

    // Without links the model is written as before.
    ASSERT_EQ(gieras(&kModel, &sub, &ier), 0);
    const std::vector<unsigned char> plain = hm::image(*hm::slot(kModel));
    EXPECT_EQ(std::string(plain.begin(), plain.end()).find("VLKREC"), std::string::npos);
}

TEST_F(ApplicationElements, BadArgumentsAreRefusedWithNothingMade) {
    const int elements_before = hm::slot(kModel)->elements();
    struct Case {
        const char* what;
        int key, owner, code, count, error;
    };
    // SetUp clears all slots and fills only kModel, which leaves slot 5 empty. Code 40000 is above
    // 32767, the largest signed 16-bit value.
    const Case cases[] = {
        {"the meta model", mm::kMetaModel, 1, 300, 0, mm::err::kBadKey},
        {"an empty slot", 5, 1, 300, 0, mm::err::kBadKey},
        {"no such owner", kModel, 999, 300, 0, mm::err::kNoSuchObject},
        {"code 0", kModel, 1, 0, 0, mm::err::kBadRecord},
        {"code past 16 bits", kModel, 1, 40000, 0, mm::err::kBadRecord},
        {"a negative count", kModel, 1, 300, -1, mm::err::kBadPosition},
    };
    for (const Case& c : cases) {
        int made = -1, ier = 0;
        // The null arrays go with counts of 0 or -1, so there are no links to read from them. made
        // starts at -1, so the 0 expected below shows that a refused call sets it.
        EXPECT_EQ(gmacel(&c.key, &c.owner, &c.code, &c.count, nullptr, nullptr, &made, &ier), 1) << c.what;
        EXPECT_EQ(ier, c.error) << c.what;
        EXPECT_EQ(made, 0) << c.what;
        guerjo();
    }
    EXPECT_EQ(hm::slot(kModel)->elements(), elements_before);

    // A host element that is no application element is refused by the relation calls as before.
    int n = 0, ier = 0;
    EXPECT_EQ(gmarel(&kModel, &part_, &n, &ier), 1);
    EXPECT_EQ(ier, mm::err::kBadKey);
    guerjo();
    // An injected failure makes nothing.
    host::journal::fail("GMACEL", 9100, 1);
    // Owner, code and link are the same as in calls that succeed elsewhere, so the injected 9100
    // is the only reason to fail.
    EXPECT_EQ(make(part_, 300, {{7, 1}}, &ier), 0);
    EXPECT_EQ(ier, 9100);
    EXPECT_EQ(hm::slot(kModel)->elements(), elements_before);
    guerjo();
}

TEST_F(ApplicationElements, APickGivesAnApplicationElementOrSaysWhyNot) {
    int ier = 0;
    const int sub = make(part_, 300, {}, &ier);
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, o[3] = {0, 0, 0};
    const int one = 1;
    int plane = 0, view = 0, out = 0;
    // Makes a real view, so that the cases below can tell a valid view number from part_, which is
    // an element but no view.
    ASSERT_EQ(gcdbpl(&kModel, o, x, y, &one, &plane, &view, &out, &ier), 0);
    struct Case {
        int pick, view, element, end, error;
    };
    const Case cases[] = {
        {sub, 0, sub, 0, 0},
        {sub, view, sub, 0, 0},
        {0, 0, 0, 1, 0},                              // the user ended
        {part_, 0, 0, 0, mm::err::kNoSuchObject},     // no application element
        {sub, part_, 0, 0, mm::err::kNoSuchObject},   // no view
    };
    for (const Case& c : cases) {
        int element = -1, end = -1, error = -1;
        // The call itself returns 0 in every case: a pick that cannot be used is reported through
        // error, with element set to 0. The -1 start values show that all three results are
        // written each time.
        ASSERT_EQ(gmasln(&kModel, &c.pick, &c.view, &element, &end, &error, &ier), 0);
        EXPECT_EQ(element, c.element) << c.pick << " " << c.view;
        EXPECT_EQ(end, c.end) << c.pick << " " << c.view;
        EXPECT_EQ(error, c.error) << c.pick << " " << c.view;
    }
}

}  // namespace
