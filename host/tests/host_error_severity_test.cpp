/*
 * Posts a host error with two parameters, then checks the severity guersm gives and the
 * fixed-width message lines guerlm writes for it.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/errors/severity.h"
#include "host/model/model.h"
#include "host/tests/host_fixture.h"

namespace {

TEST_F(HostTest, SeverityAndLinesOfAHostError) {
    int severity = -1, a = -1, b = -1;
    const int none = 0;
    guersm(&none, &severity, &a, &b);
    EXPECT_EQ(severity, 0);
    const int code = host::post_error(host::model::err::kDamagedModel,
                                      {"/a/rather/long/library/path/of/models/PLAN.vlm", "checksum mismatch"});
    guersm(&code, &severity, &a, &b);
    EXPECT_EQ(severity, 2);
    std::string lines(kHostMessageLines * 70, '#');
    int count = 0;
    guerlm(&code, lines.data(), &count, &severity, 70);
    ASSERT_EQ(count, 2);
    // The text through the path takes 57 characters and " is damaged: " 13, so the first line is
    // exactly full.
    EXPECT_EQ(lines.substr(0, 70),
              "Model file /a/rather/long/library/path/of/models/PLAN.vlm is damaged: ");
    EXPECT_EQ(host::rtrim(lines.substr(70, 70)), "checksum mismatch");
    // Two lines of 70 fill 0 to 139; the filler must survive right after them.
    EXPECT_EQ(lines[140], '#');
    EXPECT_EQ(severity, 2);
}

}  // namespace
