// The process environment query reads no more of the name than the name argument holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "qdbfront/sql/queries.h"

namespace {

TEST(QueriesBounds, EnvironmentNameLongerThanItsArgument) {
    ::setenv("QDB_SQL19_BOUND", "found", 1);
    // The argument is the 15 characters of the name; LENGTH claims 40, and the bytes after the
    // argument must not join the name.
    const std::string buffer = "QDB_SQL19_BOUND" + std::string(25, 'X');
    const int length = 40;
    char value[16];
    std::memset(value, '#', sizeof value);
    int vallen = -1;
    dbqeix(buffer.data(), &length, value, &vallen, 15, sizeof value);
    ASSERT_EQ(vallen, 5);
    EXPECT_EQ(std::string(value, 6), "found#");
}

}  // namespace
