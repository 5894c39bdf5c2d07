// The 3D graphic elements of a part, from an update list or the element itself.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host_fixture.h"
#include "module_fixture.h"

using namespace hulparts_test;
namespace model = host::model;

namespace {

// Update lists are built as stacks of integers, some of whose entries are handles of further
// stacks. Each handle made by stack() or passed to words() goes into owned_, and TearDown ends
// them one by one before the base fixture's own teardown.
class PartGraphics : public HostFixture {
protected:
    void TearDown() override {
        for (int& s : owned_) {
            int ier = 0;
            if (s) gusend(&s, &ier);
        }
        HostFixture::TearDown();
    }
    // Entries are four-byte big-endian integers. In a nested call the inner stacks are complete,
    // and owned, before the outer one is begun, so the outer stack only carries their handles.
    int stack(std::vector<int> words) {
        int& h = owned_.emplace_back(0);
        int ier = 0, four = 4;
        gusini(&four, &h, &ier);
        for (int w : words) {
            unsigned char b[4];
            host::store_be32(b, static_cast<std::uint32_t>(w));
            int at = 0;
            guspus(&h, b, &at, &ier);
        }
        return h;
    }
    // Takes over the list: the handle is registered for TearDown before reading, so a caller must
    // not end it as well. Positions in a list count from 1.
    std::vector<int> words(int& list, int count) {
        owned_.push_back(list);
        std::vector<int> out;
        for (int i = 1; i <= count; ++i) {
            unsigned char b[4];
            int ier = 0;
            gusrea(&list, &i, b, &ier);
            out.push_back(static_cast<int>(host::load_be32(b)));
        }
        return out;
    }
    std::deque<int> owned_;
};

TEST_F(PartGraphics, TheGraphicElementsOfAnUpdateListByFamily) {
    const int solid = element(17), surface = element(5), detail = element(28), line = element(2);
    const int shown = element(3), other = element(5);
    // Lines: (300, 39) with any elements; (300, 34) with a solid, a surface and a line;
    // (300, 26) whose graphics are in stack 5; (1, 34) not asked for; (300, 29) not graphic.
    const int codes = stack({300, 300, 300, 1, 300});
    const int kinds = stack({39, 34, -26, 34, 29});
    const int piles = stack({0, 0, 0, 0, 0});
    const int st4 = stack({stack({shown, other}), stack({solid, surface, line}), 0, stack({detail}), stack({solid})});
    const int st5 = stack({0, 0, stack({detail}), 0, 0});
    int count = 0, list = 0, ier = 0;
    ASSERT_EQ(j70x3ge(&kModel, &codes, &kinds, &piles, &st4, &st5, &count, &list, &ier), 0);
    EXPECT_EQ(words(list, count), (std::vector<int>{shown, other, solid, detail}));
    ASSERT_EQ(j70x3gs(&kModel, &codes, &kinds, &piles, &st4, &st5, &count, &list, &ier), 0);
    EXPECT_EQ(words(list, count), (std::vector<int>{shown, other, surface}));
    // Nothing found hands back no list.
    const int none = stack({1});
    // list still holds the handle of the result before, so the 0 expected below must be written by
    // this call.
    ASSERT_EQ(j70x3ge(&kModel, &none, &kinds, &piles, &st4, &st5, &count, &list, &ier), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, 0);
}

TEST_F(PartGraphics, ALineIsItsOwnGraphicAndASurfaceHasNone) {
    const struct {
        int type, form, count;
    } cases[] = {{2, 7, 1}, {3, 1, 1}, {22, 1, 1}, {5, 1, 0}, {24, 1, 0}};
    for (const auto& c : cases) {
        const int e = element(c.type, c.form);
        int list = 0, count = -1, ier = 0;
        // The list comes before the count here, the reverse of j70x3ge and j70x3gs; both are int
        // pointers, so a swap would compile.
        ASSERT_EQ(j70x3dg(&kModel, &e, &list, &count, &ier), 0);
        EXPECT_EQ(count, c.count) << c.type;
        if (c.count) {
            EXPECT_EQ(words(list, count), (std::vector<int>{e}));
        } else {
            EXPECT_EQ(list, 0);
        }
    }
}

}  // namespace
