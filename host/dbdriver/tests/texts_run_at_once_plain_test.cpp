// Texts run at once store and change what their translation does when SQLite runs it as given:
// the same rows with the same types and values, and the same texts failing, whether the driver
// binds their literals or not.
#include <sqlite3.h>

#include <cstring>
#include <memory>

#include "host/dbdriver/tests/driver_fixture.h"
#include "host/dbdriver/translate.h"

namespace qdbtest {
namespace {

using Db = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The returned handle owns the connection and closes it when it goes out of scope. Statements on
// it must be finalized by then, because sqlite3_close refuses to close a connection that still has
// some.
Db open_db(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    return {db, &sqlite3_close};
}

// Each cell of a query: its type and its value exactly (the bits of a real, the bytes of a text).
std::vector<std::string> cells(sqlite3* db, const std::string& query) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    // A query that does not prepare yields one cell holding the error message. There is no
    // statement to finalize then.
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &s, nullptr) != SQLITE_OK) return {sqlite3_errmsg(db)};
    while (sqlite3_step(s) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // The type code goes first so that equal bytes of different types stay apart: the
            // integer 5 gives "1:5", the text '5' gives "3:5". The type is read before the value,
            // since reading a number as a blob converts it and leaves its type undefined.
            std::string v = std::to_string(sqlite3_column_type(s, c)) + ":";
            if (sqlite3_column_type(s, c) == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(s, c);
                // std::to_string keeps six decimals, so 0.0000001 and 0.0000002 would both read
                // 0.000000; the eight raw bytes tell them apart.
                char bits[8];
                std::memcpy(bits, &d, 8);
                v += std::to_string(d) + "/" + std::string(bits, 8);
            } else {
                // SQLite returns a null pointer for NULL and for an empty blob, which std::string
                // must not be given. The explicit length keeps zero bytes, as in X'00'.
                v += std::string(static_cast<const char*>(sqlite3_column_blob(s, c)) ? static_cast<const char*>(sqlite3_column_blob(s, c)) : "",
                                 std::size_t(sqlite3_column_bytes(s, c)));
            }
            out.push_back(v);
        }
    sqlite3_finalize(s);
    return out;
}

class TextsRunAtOncePlain : public DriverTest {};

// Each text goes through the driver into one database and, translated, straight through
// sqlite3_exec into another. Success and changed rows are compared after each text, the stored
// cells at the end.
TEST_P(TextsRunAtOncePlain, StoreWhatTheirTranslationStoresRunAsGiven) {
    // The local name hides the fixture's method, hence this->.
    const std::string t = this->t("DIFF");
    auto sql = [&](const std::string& text) {
        const qdb::drv::Translation& tr = qdb::drv::translate(text, 1, {Dialect::Sqlite, std::string(8, ' ')});
        // Translation has to succeed even for the texts with an unknown column or too many values,
        // so that their failure comes from SQLite on both sides.
        EXPECT_EQ(tr.sqlcode, 0) << text;
        return tr.sql;
    };
    const std::string create = "CREATE TABLE " + t +
                               " (K INTEGER, I INTEGER, X FLOAT, C CHAR(8), V VARCHAR(30), D DECIMAL(9,2), \"A'B\" "
                               "VARCHAR(10))";
    ASSERT_EQ(exec(create), 0) << sqlerrm();
    const Db plain = open_db(dir_ / "plain.sqlite");
    ASSERT_EQ(sqlite3_exec(plain.get(), sql(create).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    const std::string ins = "INSERT INTO " + t + " (K, I, X, C, V, D) VALUES (";
    // The order matters: later texts change and copy rows that earlier ones stored. No column is
    // unique, so the second pass inserts the same keys again.
    const std::string texts[] = {
        ins + "1, 0, 0.0, '0', '0', 0)",
        ins + "2, - 0, - 0.0, - 0.0, - 0.0, - 0.0)",
        ins + "3, -5, - 5, -5, - 5, -5)",
        ins + "4, 007, 1.50, 1.50, 1.5, 1.50)",
        ins + "5, 123456789012345678, 123456789012345678, 123456789012345678, 123456789012345678, 123456789012345678)",
        ins + "6, 1234567890123456789, 99999999999999999999, 9223372036854775807, 9223372036854775808, 1E5)",
        ins + "7, 1E5, 1.5E-3, 1E5, 1.5E3, 1E0)",
        ins + "8, '5', '5', 5, 5, '5')",
        ins + "9, ' 5', '5.0', 5.0, 5.0, '1e5')",
        ins + "10, '0x10', '1e5', 'it''s', 'a?b--c', '/*')",
        ins + "11, X'41', X'', X'4142', X'00', X'')",
        ins + "12, NULL, NULL, NULL, NULL, NULL)",
        ins + "13, .5, 5., 0.00000095367431640625, 12345678901.25, 0.1)",
        ins + "14, 1.0, 2.0, 1.0, 2.0, 2.50)",
        ins + "15, 7 / 2, 7.0 / 2, 7 / 2, 7.0 / 2, 7 / 2.0)",
        ins + "16, - 9223372036854775808, 1.7976931348623157E308, 123456789012345678901234567890, - 0.5, 0.125)",
        ins + "17, 4.0 - 4.0, - 1.0 * 0, 0.0 * - 1, - .0, - 0.)",
        ins + "18, 1, 1, 'MAX', 'ORDER BY 1', 1)",
        "INSERT INTO " + t + " (K, \"A'B\") VALUES (19, 'x''y')",
        "INSERT INTO " + t + " (K, \"A'B\", V) VALUES (20, - 0.0, '\"q\"')",
        "UPDATE " + t + " SET V = 'u1' WHERE C = 5",
        "UPDATE " + t + " SET V = 'u2' WHERE I = '5'",
        "UPDATE " + t + " SET X = X + 1.5 WHERE K IN (1, 2, 3)",
        "UPDATE " + t + " SET C = 'w' WHERE K IN (4, '5', 6.0)",
        "UPDATE " + t + " SET D = - 0.0, V = - 0.0 WHERE K = 12",
        "UPDATE " + t + " SET I = I * 2 WHERE V LIKE '5%'",
        "UPDATE " + t + " SET C = 'z' WHERE C = '0   '",
        "UPDATE " + t + " SET V = 'big' WHERE X > 1E300 OR I = 1234567890123456789",
        "DELETE FROM " + t + " WHERE X BETWEEN 1000 AND 1E4",
        "INSERT INTO " + t + " (K, V) SELECT K + 100, V FROM " + t + " WHERE K < 3",
        "INSERT INTO " + t + " (K, I) SELECT K + 300, COUNT(*) FROM " + t + " WHERE K < 50 GROUP BY 1",
        "INSERT INTO " + t + " (K, V) SELECT K + 400, V FROM " + t + " WHERE K < 20 ORDER BY 2 DESC, 1",
        "INSERT INTO " + t + " (K, I) SELECT MAX(K) + 1, MIN(I) FROM " + t + " WHERE V ^= '0'",
        "INSERT INTO " + t + " (K, NOPE) VALUES (1, 2)",
        "INSERT INTO " + t + " (K, I) VALUES (1, 2, 3)",
        "DELETE FROM " + t + " WHERE K = 999",
    };
    // Twice: the first time each shape of text is new, the second time it is kept.
    for (int pass = 0; pass < 2; ++pass)
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            const int ours = exec(text);
            const int theirs = sqlite3_exec(plain.get(), sql(text).c_str(), nullptr, nullptr, nullptr);
            // 430 is the driver's result for a statement that ran but changed no row, so it counts
            // as success here.
            EXPECT_EQ(ours == 0 || ours == 430, theirs == SQLITE_OK) << sqlerrm() << " / " << sqlite3_errmsg(plain.get());
            if (theirs == SQLITE_OK) {
                // The count is read only after a success, as a text that does not compile leaves
                // the previous statement's count in place. The rfind at position 0 is a prefix
                // test: an INSERT is never expected to give 430.
                EXPECT_EQ(ours == 430, sqlite3_changes(plain.get()) == 0 && text.rfind("INSERT", 0) != 0);
            }
        }
    // Commits, so that the second connection opened on the driver's file sees the rows.
    ASSERT_EQ(dbldcw(&ca), 0);
    const Db ours = open_db(dir_ / "db.sqlite");
    // K repeats after two passes and cannot order the rows; rowid follows the order of insertion,
    // which is the same in both databases.
    const std::string all = sql("SELECT K, I, X, C, V, D, \"A'B\" FROM " + t) + " ORDER BY rowid";
    const std::vector<std::string> want = cells(plain.get(), all), got = cells(ours.get(), all);
    ASSERT_EQ(got.size(), want.size());
    // More than 40 rows of seven columns. This also catches the query failing alike on both sides,
    // which would leave one equal error cell in each list.
    ASSERT_GT(want.size(), 7u * 40);
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "row " << i / 7 << " column " << i % 7;
}

// SQLite only, since the other side of the comparison is SQLite itself.
INSTANTIATE_TEST_SUITE_P(Backends, TextsRunAtOncePlain, ::testing::Values(Dialect::Sqlite), dialect_name);

}  // namespace
}  // namespace qdbtest
