// Descriptor areas of the modification commands: the columns a record carries bound from the
// table's own description, and a column taken out by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/runtime/internal.h"

namespace {

struct ColumnDescriptors {
    std::string name;
    int type;
    int len;
};

// An SQL descriptor area of 256 entries with the columns given.
std::vector<char> area_descriptors(const std::vector<ColumnDescriptors>& cols) {
    // 16 header bytes and 256 entries of 44 bytes make 11280, so the area has room for 256 columns
    // however few are given. The rest stays blank.
    std::vector<char> a(11280, ' ');
    std::memcpy(a.data(), "SQLDA   ", 8);
    // The length counts the header and the entries in use, not the whole buffer: two columns give
    // 16 + 88 = 104.
    host::store_be32(a.data() + 8, std::uint32_t(16 + 44 * cols.size()));
    host::store_be16(a.data() + 12, std::uint16_t(cols.size()));
    host::store_be16(a.data() + 14, std::uint16_t(cols.size()));
    for (std::size_t i = 0; i < cols.size(); ++i) {
        char* e = a.data() + 16 + 44 * i;
        host::store_be16(e, std::uint16_t(cols[i].type));
        host::store_be16(e + 2, std::uint16_t(cols[i].len));
        host::store_be32(e + 4, 0);
        host::store_be32(e + 8, 0);
        // The name's own length is kept beside the 30-byte padded field. names() cuts by it, so
        // trailing blanks never reach the comparison.
        host::store_be16(e + 12, std::uint16_t(cols[i].name.size()));
        qdb::put_fixed(e + 14, 30, cols[i].name);
    }
    return a;
}

std::vector<std::string> names(const std::vector<char>& a) {
    std::vector<std::string> out;
    const int n = std::int16_t(host::load_be16(a.data() + 14));
    for (int i = 0; i < n; ++i) {
        const char* e = a.data() + 16 + 44 * i;
        out.emplace_back(e + 14, std::size_t(host::load_be16(e + 12)));
    }
    return out;
}

TEST(Descriptors, RecordColumnsBoundInTheRecordsOrder) {
    const std::vector<char> table = area_descriptors({{"A", 452, 8}, {"B", 449, 20}});
    struct Case {
        int x_type;
        int ier;
    };
    // X is in the record but not in the table, and it is left out of the result either way. Only
    // its type decides the code: 8770 for 452, 0 for 453.
    for (const Case c : {Case{452, 8770}, Case{453, 0}}) {
        const std::vector<char> record = area_descriptors({{"B", 449, 20}, {"X", c.x_type, 4}, {"A", 452, 8}});
        std::vector<char> out(11280, ' ');
        int ier = -1;
        gsqlda(table.data(), record.data(), out.data(), &ier);
        EXPECT_EQ(ier, c.ier) << c.x_type;
        EXPECT_EQ(names(out), (std::vector<std::string>{"B", "A"}));
        EXPECT_EQ(host::load_be32(out.data() + 8), 16u + 88u);
        // The table's own entry is taken: its type and length.
        EXPECT_EQ(host::load_be16(out.data() + 16 + 2), 20u);
    }
    const std::vector<char> none = area_descriptors({{"Z", 453, 1}});
    std::vector<char> out(11280, ' ');
    int ier = 0;
    // With no column in common the count must come back as 0 along with 8760. The output starts as
    // blanks, so a count left unwritten would not read as 0.
    gsqlda(table.data(), none.data(), out.data(), &ier);
    EXPECT_EQ(ier, 8760);
    EXPECT_EQ(host::load_be16(out.data() + 14), 0u);
}

TEST(Descriptors, ColumnRemovedByItsTenCharacterName) {
    std::vector<char> a = area_descriptors({{"ABC", 452, 1}, {"LONGERNAME1", 452, 1}, {"D", 452, 1}});
    int ier = -1;
    // Removing the first entry moves the later ones up: names() reads from entry 0 and expects
    // LONGERNAME1 there.
    gsratt("ABC       ", a.data(), &ier, 10);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(names(a), (std::vector<std::string>{"LONGERNAME1", "D"}));
    // The stored name has 11 characters. Its first ten equal the argument, yet that is no match:
    // the result is 1 and the area keeps both columns.
    gsratt("LONGERNAME", a.data(), &ier, 10);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(names(a), (std::vector<std::string>{"LONGERNAME1", "D"}));
}

}  // namespace
