/*
 * Tests temporary names, environment lookup through aliases, file existence and the byte routines.
 * UtilityTest starts ugn before a test and stops it afterwards, and puts KXELIB_TMP back, so tests
 * can change that variable freely. Two tests expect numbering to begin at 000.000, so they depend
 * on the counter starting over with each start. Some checks read the internal list and counter
 * directly. The byte routine tests run without the fixture.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kxelib/mpm/tests/message_fixture.h"
#include "kxelib/ugn/ugn_int.h"

namespace {

class UtilityTest : public MessageTest {
  protected:
    void SetUp() override {
        MessageTest::SetUp();
        const char* old = std::getenv("KXELIB_TMP");
        // Kept apart from the value, because a variable that was set but empty must be restored as
        // empty and not removed.
        had_tmp_ = old != nullptr;
        // Copied into a string, since the pointer from getenv may no longer hold after the setenv
        // calls in a test.
        if (old) old_tmp_ = old;
        ugn_Initialize();
    }
    void TearDown() override {
        ugn_Terminate();
        if (had_tmp_) {
            setenv("KXELIB_TMP", old_tmp_.c_str(), 1);
        } else {
            unsetenv("KXELIB_TMP");
        }
        MessageTest::TearDown();
    }
    static std::string Pid() {
        char pid[16];
        // At least four hex digits, padded with zeros: 300 gives 012c, while 70000 gives the five
        // digits 11170.
        std::snprintf(pid, sizeof pid, "%4.4x", ugn_GetPID());
        return pid;
    }
    static void AddAlias(const char* name, const char* alias, const char* value) {
        UGN_ALIAS record{};
        // The record starts zeroed and one byte is held back, so a name that fills the field still
        // ends in a zero.
        std::strncpy(record.name, name, sizeof record.name - 1);
        std::strncpy(record.alias, alias, sizeof record.alias - 1);
        record.value = value ? strdup(value) : nullptr;
        // ASSERT returns from this helper only; the calling test goes on after a failed add.
        ASSERT_NE(otm_AddObject(0, ugn__EnvAlias, &record), nullptr);
    }

  private:
    bool had_tmp_ = false;
    std::string old_tmp_;
};

TEST_F(UtilityTest, TempNamesCountUnderTheDirectory) {
    setenv("KXELIB_TMP", "/scratch/kxe", 1);
    EXPECT_EQ(std::string(ugn_TempFile()), "/scratch/kxe/t" + Pid() + "000.000");
    EXPECT_EQ(std::string(ugn_TempFile()), "/scratch/kxe/t" + Pid() + "001.000");
    // These 254 calls bring the total to 256. The first number has then run through 0 to 255, so
    // the next name wraps it to 000 and raises the second to 001.
    for (int i = 2; i < 256; ++i) ugn_TempFile();
    EXPECT_EQ(std::string(ugn_TempFile()), "/scratch/kxe/t" + Pid() + "000.001");
    EXPECT_EQ(ugn__TempList->count, 257);  // every name is remembered and freed at the stop
}

TEST_F(UtilityTest, TrailingSlashIsNotDoubled) {
    setenv("KXELIB_TMP", "/scratch/", 1);
    EXPECT_EQ(std::string(ugn_TempFile()), "/scratch/t" + Pid() + "000.000");
}

TEST_F(UtilityTest, WithoutAUsableVariableTheSystemDirectoryGivesAFreshName) {
    // 1201 characters, more than the routine accepts for a directory, so it must be passed over
    // like an unset or empty value.
    const std::string too_long = "/" + std::string(1200, 'd');
    for (const char* value : {static_cast<const char*>(nullptr), "", too_long.c_str()}) {
        if (value) {
            setenv("KXELIB_TMP", value, 1);
        } else {
            unsetenv("KXELIB_TMP");
        }
        const char* name = ugn_TempFile();
        ASSERT_NE(name, nullptr);
        // A last slash at position 0 would mean a name directly under the root, as an empty
        // directory joined with a slash would give.
        EXPECT_NE(std::string(name).rfind('/'), 0u) << name;  // not at the root
        EXPECT_EQ(std::string(name).find("dddd"), std::string::npos);
        EXPECT_EQ(ugn_FileExist(0, name), 0);
    }
    EXPECT_EQ(ugn__TempList->count, 3);  // remembered and freed at the stop
    // Names from the system directory do not use up the numbering.
    EXPECT_EQ(ugn__TempCount, 0);
}

TEST_F(UtilityTest, AliasTableRedirectsTheEnvironment) {
    setenv("KXE_TEST_REAL", "from-env", 1);
    unsetenv("KXE_TEST_NONE");
    AddAlias("KXE_TEST_A", "KXE_TEST_REAL", nullptr);  // alias to an environment variable
    AddAlias("KXE_TEST_B", "KXE_TEST_C", nullptr);     // alias to a record with a value
    AddAlias("KXE_TEST_C", "", "stored-c");
    AddAlias("KXE_TEST_D", "KXE_TEST_NONE", "own-d");  // alias gives nothing: own value
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"KXE_TEST_A", "from-env"},
                 {"KXE_TEST_B", "stored-c"},
                 {"KXE_TEST_D", "own-d"},
                 {"KXE_TEST_REAL", "from-env"},
                 {"KXE_TEST_NONE", nullptr}};
    for (const auto& c : cases) {
        const char* value = nullptr;
        // An unset name is not an error: the code is 0 and the null value alone tells.
        EXPECT_EQ(ugn_GetEnv(0, c.name, &value), 0);
        if (c.value) {
            EXPECT_STREQ(value, c.value) << c.name;
        } else {
            EXPECT_EQ(value, nullptr) << c.name;
        }
    }
}

TEST_F(UtilityTest, OnlyAMissingFileIsAbsent) {
    const std::string name = ::testing::TempDir() + "ugn_exist_test";
    std::FILE* file = std::fopen(name.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(ugn_FileExist(0, name.c_str()), 1);
    // A path below a regular file fails with ENOTDIR rather than ENOENT, which counts as present.
    EXPECT_EQ(ugn_FileExist(0, (name + "/below").c_str()), 1);  // fails, but not as missing
    std::remove(name.c_str());
    EXPECT_EQ(ugn_FileExist(0, name.c_str()), 0);
    EXPECT_EQ(ugn_FileExist(0, nullptr), 0);
}

TEST(ByteRoutines, MoveByteCopiesInTheGivenDirection) {
    char up[] = "abcdef";
    ugn_MoveByte(-4, up, up + 1);  // last byte first: a shift up by one
    EXPECT_STREQ(up, "aabcdf");
    char smear[] = "abcdef";
    ugn_MoveByte(4, smear, smear + 1);  // first byte first: repeats the leading byte
    EXPECT_STREQ(smear, "aaaaaf");
    char down[] = "abcdef";
    ugn_MoveByte(4, down + 1, down);
    EXPECT_STREQ(down, "bcdeef");
    double words[4] = {1, 2, 3, 4};
    double copy[4] = {};
    ugn_MoveByte(sizeof words, words, copy);
    EXPECT_EQ(copy[3], 4.0);
}

TEST(ByteRoutines, FillZeroAndSwap) {
    char bytes[6] = "xxxxx";
    // Only the low byte of 0x141 is used, 0x41, which is 'A'; the count comes back as the result.
    EXPECT_EQ(ugn_FillByte(3, 0x141, bytes), 3);
    EXPECT_STREQ(bytes, "AAAxx");
    // A negative count clears nothing here, unlike in ugn_MoveByte, where the sign gives the
    // direction.
    ugn_ZeroByte(-2, bytes);
    EXPECT_STREQ(bytes, "AAAxx");
    // Clears bytes 3 and 4, so the string now ends after the three letters.
    ugn_ZeroByte(2, bytes + 3);
    EXPECT_STREQ(bytes, "AAA");
    std::int32_t a[2] = {1, 2}, b[2] = {3, 4};
    ugn_SwapInt(2, a, b);
    EXPECT_EQ(a[0], 3);
    EXPECT_EQ(b[1], 2);
    double x[1] = {1.5}, y[1] = {-2.5};
    ugn_SwapDouble(1, x, y);
    EXPECT_EQ(x[0], -2.5);
    double values[] = {3.0, -1.0, 2.0, -1.0};
    std::qsort(values, 4, sizeof(double), ugn_DoubleCompare);
    // The list holds -1 twice, so the comparison has to cope with equal values.
    EXPECT_EQ(values[0], -1.0);
    EXPECT_EQ(values[3], 3.0);
}

TEST(ByteRoutines, CaseConversionInPlace) {
    char text[] = "Mixed Case 9";
    ugn_GetUpper(text);
    EXPECT_STREQ(text, "MIXED CASE 9");
    ugn_GetLower(text);
    EXPECT_STREQ(text, "mixed case 9");
}

}  // namespace
