/*
 * Checks that message texts come from an installed table file and fall back to the compiled-in
 * ones where the table has none. SetUp writes a small big-endian table into a temporary directory:
 * a module index at the start, entries of position and length from byte 1024, and one text at
 * 2048. Install opens the file and loads the index, which a test must do before it expects table
 * texts. The remaining tests cover closing, writing the index back and termination.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kxelib/dof/dof.h"
#include "kxelib/mpm/tests/message_fixture.h"

namespace {

void PutBe32(std::vector<unsigned char>& file, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    // The highest byte goes first: 1024 is stored as 00 00 04 00.
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// A table with texts for the KXX catalogue (module 0) only: text index 8 (NOT_FOUND) replaced,
// index 9 with an empty entry, index 10 with a length no message could have.
class MessageTableTest : public MessageTest {
  protected:
    void SetUp() override {
        MessageTest::SetUp();
        char pattern[] = "/tmp/kxetableXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/messages.tbl";
        // The leading blank is the text's marker, which is not part of the message delivered.
        const std::string text = " Table: no file '%s'.\n";
        // The zero fill also gives index 9 its empty entry, with length 0.
        std::vector<unsigned char> file(2048 + text.size(), 0);
        // A negative offset means that the module has no texts in the table.
        for (int m = 0; m < kMpmIndexEntries; ++m) PutBe32(file, 4 * m, -1);
        PutBe32(file, 0, 1024);
        // An entry takes 8 bytes, so index 8 lies at 1024 + 64 = 1088, with its position first and
        // its length at 1092.
        PutBe32(file, 1024 + 8 * 8, 2048);
        PutBe32(file, 1024 + 8 * 8 + 4, static_cast<std::int32_t>(text.size()));
        PutBe32(file, 1024 + 8 * 10, 2048);
        // This length is above the buffer limit, so the entry is refused before any text is read.
        PutBe32(file, 1024 + 8 * 10 + 4, 0x7FFFFFFF);
        std::memcpy(file.data() + 2048, text.data(), text.size());
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    }
    void TearDown() override {
        // The table is closed before its directory is removed; closing again after a test has done
        // so is harmless.
        mpm_CloseTable(0);
        MessageTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // What an embedding program does: open the file and read its index.
    void Install() {
        ASSERT_EQ(dof_Open(DOF_READWRITE, path_.c_str(), 0, 0, &mpm__Table), 0);
        unsigned char index[kMpmIndexBytes];
        ASSERT_EQ(dof_ReadWrite(0, mpm__Table, kMpmIndexBytes, 0, index), 0);
        for (int m = 0; m < kMpmIndexEntries; ++m) {
            const unsigned char* b = index + 4 * m;
            // The top byte is widened to unsigned before the shift, so FF FF FF FF comes back as
            // -1 without overflowing an int.
            mpm__Index[m] = static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (b[1] << 16) |
                                                      (b[2] << 8) | b[3]);
        }
    }
    static std::string Text(KXX_CODE code) {
        char* text = nullptr;
        mpm_GetMessage(0, code, &text, "f");
        std::string result = text ? text : "<none>";
        std::free(text);
        return result;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(MessageTableTest, TextsComeFromTheTableWhereItHasThem) {
    Install();
    EXPECT_EQ(Text(KXX_NOT_FOUND), "Table: no file 'f'.\n");
    EXPECT_EQ(Text(KXX_OPEN_ERROR), "Error opening the file 'f'.\n");     // empty entry
    EXPECT_EQ(Text(KXX_CLOSE_ERROR), "Error closing the file 'f'.\n");    // damaged entry
    EXPECT_EQ(Text(MPM_OPENERROR), "Error opening file f for write.\n");  // module not in the table
    EXPECT_EQ(mpm_CloseTable(0), 0);
    EXPECT_EQ(mpm__Table, nullptr);
    // With the table closed, the same code gives the compiled-in text again.
    EXPECT_EQ(Text(KXX_NOT_FOUND), "File 'f' does not exist.\n");
}

TEST_F(MessageTableTest, ClosingWritesTheIndexBackOnRequest) {
    EXPECT_EQ(mpm_CloseTable(MPM_WRITEINDEX), 0);  // nothing installed: nothing written
    Install();
    // Module 5 has its index slot at byte 4 * 5 = 20, where the four bytes are expected in
    // big-endian order.
    mpm__Index[5] = 0x0102034D;
    EXPECT_EQ(mpm_CloseTable(MPM_WRITEINDEX), 0);
    std::ifstream in(path_, std::ios::binary);
    unsigned char head[24];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    EXPECT_EQ(std::vector<unsigned char>(head + 20, head + 24),
              (std::vector<unsigned char>{0x01, 0x02, 0x03, 0x4D}));
    // Module 0 still holds 1024, so the whole index was written back and not just the changed
    // slot.
    EXPECT_EQ(std::vector<unsigned char>(head, head + 4),
              (std::vector<unsigned char>{0x00, 0x00, 0x04, 0x00}));
}

TEST_F(MessageTableTest, TerminateClosesTheTable) {
    Install();
    mpm_Terminate();
    EXPECT_EQ(mpm__Table, nullptr);
    // TearDown terminates the manager once more, so it needs an initialized one again.
    mpm_Initialize();
}

}  // namespace
