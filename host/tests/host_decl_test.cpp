// Host declaration service: the declaration text and the typed query.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "host/decl/decl.h"

namespace {

struct Query {
    int rc;
    std::string text;
    std::int32_t number;
};

Query query(const std::string& root, const std::string& key, int kind) {
    char value[16];
    std::memset(value, '#', sizeof value);
    int len = 0, rc = -1;
    const int kl = static_cast<int>(key.size());
    dclquv(root.data(), key.data(), &kl, &kind, value, &len, &rc, root.size(), key.size(), sizeof value);
    std::int32_t n = 0;
    std::memcpy(&n, value, 4);
    return {rc, std::string(value, sizeof value), n};
}

}  // namespace

TEST(HostDecl, TextAndQueries) {
    host::decl::reset();
    ASSERT_TRUE(host::decl::load_text("# comment\n[QLMNLS]\nQLMNLS.A STRING \"SAY \"\"HI\"\"\"  # note\n"
                                      "QLMNLS.N INTEGER 42\nQLMNLS.B LOGICAL .TRUE.\nQLMNLS.W STRING one two\n"
                                      "[VLKQLM]\nVLKQLM.X STRING first\nVLKQLM.X STRING second\n"));
    EXPECT_EQ(query("QLMNLS", "QLMNLS.A", 97).text, "SAY \"HI\"        ");
    EXPECT_EQ(query("QLMNLS", "QLMNLS.N", 96).number, 42);
    EXPECT_EQ(query("QLMNLS", "QLMNLS.B", 92).number, 1);
    EXPECT_EQ(query("QLMNLS", "QLMNLS.W", 97).text.substr(0, 4), "one ");
    EXPECT_EQ(query("VLKQLM", "VLKQLM.X", 97).text.substr(0, 7), "second ");  // the later one holds
    EXPECT_EQ(query("QLMNLS", "QLMNLS.MISSING", 97).rc, 1);
    EXPECT_EQ(query("VLKQLM", "QLMNLS.A", 97).rc, 1);  // another root
    EXPECT_EQ(query("QLMNLS", "QLMNLS.A", 96).rc, 2);  // not a number
    const auto d = host::decl::find("QLMNLS", "QLMNLS.W");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->values, (std::vector<std::string>{"one", "two"}));
    std::string error;
    EXPECT_FALSE(host::decl::load_text("[R]\nKEY STRING \"open\n", &error));
    EXPECT_EQ(error, "line 2: not a declaration");
    EXPECT_FALSE(host::decl::load_text("NOROOT STRING x\n", &error));
    host::decl::reset();
}
