// The drop of a command's local pools, traced call by call when its routine asks for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace {

TEST(PoolDrop, TracesEachDropWithItsAnswer) {
    dbsvpi();
    int ier = 0;
    gspltc(&ier);
    ASSERT_EQ(ier, 0);
    // The routine's own trace level, from the variable named after it.
    const std::string pool = qdb::fixed("$LOCAL", 27);
    int rc = 0;
    const int ln = 6, lv = 1;
    dbswwr(pool.data(), "GSPLTD", &ln, "2", &lv, &rc, 27, 6, 1);
    ASSERT_EQ(rc, 0);
    std::vector<std::string> lines;
    auto prev = qdb::set_output_sink([&](int, std::string_view l) {
        lines.emplace_back(l);
        return true;
    });
    qdb::areas().dbtrac.level = 1;
    EXPECT_EQ(gspltd(&ier), 0);
    // Again, with both pools gone.
    EXPECT_EQ(gspltd(&ier), 0);
    qdb::areas().dbtrac.level = 0;
    qdb::set_output_sink(std::move(prev));
    gsclr1();
    const std::vector<std::string> expected = {
        "GSPLTD  -130- APPEL DBSWDR:" + pool,
        "GSPLTD  -133- RCDBSWDR)=          0",
        "GSPLTD  -142- APPEL DBSWDR:" + qdb::fixed("$LOCAL_DM", 27),
        "GSPLTD  -145- RCDBSWDR)=          0",
    };
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
    // The level was read from $LOCAL before it went: the second call writes nothing.
    EXPECT_EQ(lines.size(), expected.size());
}

}  // namespace
