/*
 * Pins down the byte-level behaviour of the input and paging hooks, mostly where it departs from
 * the C library. The input tests put exact bytes into a temporary file through MemFile and read
 * them back with the hooks. The line cases go through lines, which calls the line hook until it
 * returns null. The paging test works on plain memory and needs no file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dxf/odio.h"

namespace {

// A stream over the given bytes, closed at the end of the test.
struct MemFile {
    explicit MemFile(const std::string& bytes) {
        f = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // A stream that was just written must be repositioned before it is read; this also puts
        // the hooks at byte 0.
        std::rewind(f);
    }
    ~MemFile() { std::fclose(f); }
    std::FILE* f;
};

std::vector<std::string> lines(const std::string& bytes, int cap) {
    MemFile m(bytes);
    std::vector<std::string> out;
    std::vector<char> buf(std::size_t(cap) + 1);
    while (char* p = odior_fgetdxfline(buf.data(), cap, m.f)) out.emplace_back(p);
    return out;
}

struct LineCase {
    const char* name;
    std::string bytes;
    int cap;
    std::vector<std::string> want;
};

// The first end byte is kept and a differing partner after it is swallowed, so "\r\n" gives "\r"
// but "\n\n" gives two lines. With capacity 256, a line of 300 comes back as 255 bytes, one byte
// is dropped, and 44 follow.
TEST(DxfLineHook, SplitsLinesAsTheToolkitExpects) {
    const std::string long_line = std::string(300, 'a') + "\n";
    const LineCase cases[] = {
        {"crlf then lf", "0\r\nSECTION\n", 256, {"0\r", "SECTION\n"}},
        {"lfcr and lone cr", "A\n\rB\rC", 256, {"A\n", "B\r", "C"}},
        {"no end on last line", "0\nEOF", 256, {"0\n", "EOF"}},
        {"long line loses one byte",
         long_line,
         256,
         {std::string(255, 'a'), std::string(44, 'a') + "\n"}},
        {"empty file: one empty read, then the end", "", 256, {""}},
        {"blank lines", "\n\n", 256, {"\n", "\n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines(c.bytes, c.cap), c.want) << c.name;
}

TEST(DxfLineHook, ZeroCapacityGivesNull) {
    MemFile m("0\n");
    char buf[4];
    EXPECT_EQ(odior_fgetdxfline(buf, 0, m.f), nullptr);
}

TEST(InputHooks, ByteAtEndAndByte255DifferOnlyByEof) {
    MemFile m(std::string(1, char(255)));
    EXPECT_EQ(odior_fgetc(m.f), 255);
    // The end shows only after a read has failed, so callers must ask after odior_fgetc, not
    // before.
    EXPECT_EQ(odior_feof(m.f), 0);
    EXPECT_EQ(odior_fgetc(m.f), 255);
    EXPECT_NE(odior_feof(m.f), 0);
}

TEST(InputHooks, LengthKeepsThePosition) {
    MemFile m(std::string(1000, 'x'));
    ASSERT_EQ(odior_fseek(m.f, 100, SEEK_SET), 0);
    EXPECT_EQ(odior_flength(m.f), 1000);
    EXPECT_EQ(odior_ftell(m.f), 100);
}

TEST(PagingHooks, CountIsSixteenBits) {
    std::vector<unsigned char> from(70000, 7), to(70000, 0);
    // 65548 modulo 65536 is 12, so index 11 is the last byte copied. Both buffers are larger than
    // the full count, so a copy of all of it would stay in bounds and fail the check on index 12.
    EXPECT_EQ(odvm_readbytes(to.data(), from.data(), 65536 + 12), 1);
    EXPECT_EQ(to[11], 7);
    EXPECT_EQ(to[12], 0);
    void* block = odvm_malloc(16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(odvm_writebytes(block, from.data(), 16), 1);
    EXPECT_EQ(static_cast<unsigned char*>(block)[15], 7);
    EXPECT_EQ(odvm_free(block), 1);
    EXPECT_EQ(odvm_init(), 1);
    EXPECT_EQ(odvm_term(), 1);
}

}  // namespace
