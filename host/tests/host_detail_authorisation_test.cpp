// The host's authorisation of the detail commands, as the user declares it: gmawmb answers whether
// a command may use a detail, and the detail list a command asks for holds only those it may use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/decl/decl.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/space_copies.h"
#include "host/model/space_details.h"
#include "host/tests/model_fixture.h"

namespace {

namespace hm = host::model;

class DetailAuthorisation : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::decl::reset();
        host::decl::load_files();
        put(n_, "model 100000 1\ndetail FIRST form=4\nmaster\ndetail SECOND form=4\nmaster\n");
        details_ = hm::space_details(*hm::slot(n_));
        ASSERT_EQ(details_.size(), 2u);
    }
    void TearDown() override {
        host::decl::reset();
        ModelTest::TearDown();
    }
    int answer(int detail, const host::Name8& command, int* ier) {
        const int one = 1;
        int a = -1;
        *ier = 0;
        const int failed = gmawmb(&one, &detail, command.data(), &a, ier, command.size());
        EXPECT_EQ(failed, *ier ? 1 : 0);
        return a;
    }
    std::vector<int> listed(const host::Name8& command) {
        int list = 0, count = -1, ier = 0;
        EXPECT_EQ(d3talu1(command.data(), &list, &count, &ier, command.size()), 0) << ier;
        std::vector<int> out;
        for (int i = 1; i <= count; ++i) {
            hm::DetailListItem it{};
            EXPECT_EQ(gusrea(&list, &i, &it, &ier), 0);
            out.push_back(it.element);
        }
        gusend(&list, &ier);
        return out;
    }
    const int n_ = 1;
    std::vector<hm::DetailEntry> details_;
};

TEST_F(DetailAuthorisation, ACommandKeptFromADetailIsRefusedItAndListsOnlyTheOthers) {
    const int first = details_[0].element, second = details_[1].element;
    int ier = 0;
    EXPECT_EQ(answer(second, host::Name8("D_DITTO"), &ier), 1);
    EXPECT_EQ(listed(host::Name8("D_DITTO")), (std::vector<int>{first, second}));
    // A name that is no detail's, and one of another command, keep nothing from D_DITTO; a name
    // may be written padded to its field; a declaration without names keeps nothing from D_COPY.
    ASSERT_TRUE(host::decl::load_text("[VELKA]\nVELKA.DETAIL_REFUSED.D_DITTO STRING \"SECOND  \" OTHER\n"
                                      "VELKA.DETAIL_REFUSED.D_EXPLOD STRING FIRST\n"
                                      "VELKA.DETAIL_REFUSED.D_COPY STRING\n"));
    EXPECT_EQ(answer(second, host::Name8("D_DITTO"), &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(answer(first, host::Name8("D_DITTO"), &ier), 1);
    EXPECT_EQ(answer(second, host::Name8("D_COPY"), &ier), 1);
    EXPECT_EQ(answer(first, host::Name8("D_EXPLOD"), &ier), 0);
    EXPECT_EQ(listed(host::Name8("D_DITTO")), (std::vector<int>{first}));
    EXPECT_EQ(listed(host::Name8("D_COPY")), (std::vector<int>{first, second}));
    // The refusal goes by the detail's name, in whichever model holds it.
    put(n_, "model 100000 1\ndetail SECOND form=4\nmaster\ndetail THIRD form=4\nmaster\n");
    const auto now = hm::space_details(*hm::slot(n_));
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(listed(host::Name8("D_DITTO")), (std::vector<int>{now[1].element}));
}

TEST_F(DetailAuthorisation, AnElementThatIsNoDetailIsAnError) {
    int ier = 0;
    const int none = details_[1].element + 100;
    answer(none, host::Name8("D_DITTO"), &ier);
    EXPECT_EQ(ier, hm::err::kNoSuchElement);
    guerjo();
}

}  // namespace
