#include <memory>

#include "host/mmsession/mmsession.h"
#include "host/model/model.h"
#include "host_fixture.h"

namespace {

class ModelSessionTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::mmsession::reset();
        host::model::clear_all();
    }
    void TearDown() override {
        host::mmsession::reset();
        host::model::clear_all();
        HostTest::TearDown();
    }
};

TEST_F(ModelSessionTest, SessionVariablesKeepTheirValuesWithinRange) {
    int v = 7;
    const int write = 2, read = 1;
    for (int n : {1, 78, host::mmsession::kSessionVariables}) {
        v = n * 3;
        EXPECT_EQ(ldmvdyn(&n, &write, &v), 0);
        v = 0;
        EXPECT_EQ(ldmvdyn(&n, &read, &v), 0);
        EXPECT_EQ(v, n * 3);
    }
    struct Case {
        int number, mode;
    };
    for (const Case& c : {Case{0, 1}, Case{host::mmsession::kSessionVariables + 1, 1}, Case{-5, 2}, Case{1, 3}}) {
        v = 99;
        EXPECT_EQ(ldmvdyn(&c.number, &c.mode, &v), 1) << c.number << " mode " << c.mode;
        EXPECT_EQ(v, c.mode == 1 ? 0 : 99);
    }
    const int one = 1;
    EXPECT_EQ(ldmvdyn(&one, &read, &v), 0);
    EXPECT_EQ(v, 3) << "a refused write changed nothing";
}

TEST_F(ModelSessionTest, MetaModelAndWorkModelTakeTurnsAsCurrent) {
    host::model::put(3, host::model::make_model(1000.0, 1.0));
    ASSERT_EQ(ldm2met(), 0);
    EXPECT_EQ(host::model::current(), host::mmsession::kMetaModel);
    ASSERT_NE(host::model::slot(host::mmsession::kMetaModel), nullptr);
    ASSERT_EQ(ldm2wrk(), 0);
    EXPECT_EQ(host::model::current(), 3);
}

TEST_F(ModelSessionTest, MarksCloseOnlyTheirOwnBracket) {
    char a[16], b[16];
    ldmwdeb(a);
    ldmwdeb(b);
    EXPECT_EQ(host::mmsession::open_brackets(), 2);
    EXPECT_EQ(ldmwok(b), 0);
    EXPECT_EQ(ldmwok(b), 1) << "a mark closes once";
    EXPECT_EQ(ldmwfin(a), 0);
    EXPECT_EQ(host::mmsession::open_brackets(), 0);
    EXPECT_EQ(host::mmsession::failed_brackets(), 1);
}

}  // namespace
