// Whether a field is all blanks: a field of any size, with one other character (a NUL among
// them) at any place, read from storage of exactly its size.
#include <gtest/gtest.h>

#include <memory>

#include "qdbfront/sql/internal.h"

TEST(BlankFields, OneOtherCharacterAnywhereMakesAFieldNotBlank) {
    for (std::size_t n = 0; n <= 40; ++n)
        for (std::size_t x = 0; x <= n; ++x)
            for (char c : {'\0', 'A', '\t', '\xA0'}) {
                const auto field = std::make_unique<char[]>(n);
                for (std::size_t i = 0; i < n; ++i) field[i] = ' ';
                if (x < n) field[x] = c;
                EXPECT_EQ(qdb::sql::blank(field.get(), n), x == n) << n << " " << x << " " << int(c);
            }
}
