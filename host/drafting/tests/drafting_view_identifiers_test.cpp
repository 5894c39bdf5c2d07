// The identifier kept with a view: read back from the model file, checked before a view is given
// one, and offered to a new view by the automatic identification.
#include <string>

#include "host/drafting/records.h"
#include "host/drafting/view_identifiers.h"
#include "host/tests/model_fixture.h"

namespace {

// Checks how a view's identifier is stored, tested for use and offered to another view. The model
// has two views in one draft, so that one can bear an identifier while the other asks for it. The
// helpers expect their calls to succeed and hand back just the answer, which leaves refused writes
// to the tests themselves. Element numbers found at set-up are used again after the model is read
// back from its file, so the tests also rely on the file keeping them.
class DraftingViewIdentifiers : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        put(1, "draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -10 10 10 -10\nview 1 0 0 0 -10 10 10 -10\n");
        int draft = 0, v = 0, end = 0, ier = 0;
        const int any_plane = 0;
        gircdr(&n_, &draft, &ier);
        // The scan goes on from the element it is given: 0 leads to the first view, and the first
        // view to the second.
        gisvi1(&n_, &any_plane, &draft, &v, &first_, &end, &ier);
        gisvi1(&n_, &any_plane, &draft, &first_, &second_, &end, &ier);
    }
    // Gives the identifier cut to the length reported, since the buffer has no terminator. A view
    // without one gives an empty string.
    std::string identifier(int view) {
        char id[8];
        int len = -1, ier = 0;
        EXPECT_EQ(a10ris(&n_, &view, id, &len, &ier, sizeof id), 0);
        return std::string(id, std::size_t(len));
    }
    // The verdict lies in the flag, not in the return value: 1 for free, -1 for borne by a view,
    // -2 for refused. The call succeeds in all three cases.
    int answer(const char* id, int len) {
        int flag = 0, ier = 0;
        EXPECT_EQ(a10aiv(&n_, id, &len, &flag, &ier, 8), 0);
        return flag;
    }
    const int n_ = 1;
    int first_ = 0, second_ = 0;
};

TEST_F(DraftingViewIdentifiers, AnIdentifierSetIsReadBackAlsoFromTheModelFile) {
    EXPECT_EQ(identifier(first_), "");
    int ier = 0;
    const int two = 2;
    ASSERT_EQ(a10mis(&n_, &first_, "AB      ", &two, &ier, 8), 0);
    ASSERT_EQ(write(1, "IDS", &ier), 0) << host::error_message(ier);
    host::model::clear_all();
    ASSERT_EQ(read(1, "IDS", &ier), 0) << host::error_message(ier);
    EXPECT_EQ(identifier(first_), "AB");
    // Nine characters are one more than an identifier holds, and a negative length is no length;
    // AB must outlive both attempts.
    const int nine = 9, minus = -1;
    EXPECT_NE(a10mis(&n_, &first_, "ABCDEFGHI", &nine, &ier, 9), 0);
    EXPECT_NE(a10mis(&n_, &first_, "A", &minus, &ier, 1), 0);
    EXPECT_EQ(identifier(first_), "AB");
}

TEST_F(DraftingViewIdentifiers, TheCheckTellsAFreeABorneAndARefusedIdentifier) {
    int ier = 0;
    const int one = 1;
    ASSERT_EQ(a10mis(&n_, &first_, "B", &one, &ier, 1), 0);
    struct Case {
        const char* id;
        int len;
        int flag;
    };
    // B with seven blanks after it is the same identifier as B, so trailing blanks do not count,
    // while a blank inside, as in A B, is refused.
    for (const Case& c : {Case{"C", 1, 1}, Case{"B", 1, -1}, Case{"B       ", 8, -1}, Case{"", 0, -2},
                          Case{"A B", 3, -2}, Case{"ABCDEFGHI", 9, -2}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(answer(c.id, c.len), c.flag);
    }
}

TEST_F(DraftingViewIdentifiers, AnOfferedIdentifierComesBackWhenFreeElseTheNextFreeLetters) {
    int ier = 0, result = -1, len = 0;
    char id[8];
    const int one = 1, type = 2;
    ASSERT_EQ(a10as2(&n_, "C       ", &one, &type, &result, id, &len, &ier, 8, 8), 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(std::string(id, std::size_t(len)), "C");
    // A and B are borne: the automatic letters pass them by.
    ASSERT_EQ(a10mis(&n_, &first_, "A", &one, &ier, 1), 0);
    ASSERT_EQ(a10mis(&n_, &second_, "B", &one, &ier, 1), 0);
    // C was offered above but no view took it, so it is still free: with A and B borne it is the
    // next letter, and the result of -1 tells that the offer itself was not used.
    ASSERT_EQ(a10as2(&n_, "B       ", &one, &type, &result, id, &len, &ier, 8, 8), 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(std::string(id, std::size_t(len)), "C");
}

TEST_F(DraftingViewIdentifiers, AViewIsFoundByItsNameWithoutAnAttributeCode) {
    int ier = 0, found = 0;
    const int len = 6, one = 1, none = 0;
    ASSERT_EQ(gicide(&n_, &second_, &len, "VIEW B", &ier, 6), 0);
    ASSERT_EQ(girad1(&one, &none, &len, "VIEW B", &found, &ier, 6), 0);
    EXPECT_EQ(found, second_);
    const int seven = 7;
    // The stored name is only the beginning of this one, which is not enough for a match.
    EXPECT_NE(girad1(&one, &none, &seven, "VIEW BX", &found, &ier, 7), 0);
    guerjo();
}

}  // namespace
