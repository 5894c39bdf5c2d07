// The command service: the first word of a text names a program found on the search path, the
// other words are its arguments as they stand; no shell and no path of the text's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/dmhost/dmhost.h"

namespace {

class CommandService : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("cmdexv" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    int run(const std::string& text, int* ier) {
        const int len = int(text.size());
        int status = -1;
        return cmdexv(text.data(), &len, &status, ier, text.size());
    }
    std::filesystem::path dir_;
};

TEST_F(CommandService, OnlyAProgramNameFoundOnThePath) {
    const std::string d = dir_.string() + "/";
    struct Case {
        std::string text;
        int ier;
        const char* made;  // the file the program makes, null for none
    };
    const Case cases[] = {
        {"touch " + d + "a;b " + d + "$(id)", 0, "a;b"},
        {"/usr/bin/touch " + d + "c", 3, nullptr},
        {"../../usr/bin/touch " + d + "d", 3, nullptr},
        {"-touch " + d + "e", 3, nullptr},
        {"   ", 1, nullptr},
    };
    for (const Case& c : cases) {
        int ier = -1;
        EXPECT_EQ(run(c.text, &ier), c.ier ? 1 : 0) << c.text;
        EXPECT_EQ(ier, c.ier) << c.text;
        if (c.made) {
            EXPECT_TRUE(std::filesystem::exists(dir_ / c.made)) << c.text;
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2) << "a;b and $(id) only";
}

}  // namespace
