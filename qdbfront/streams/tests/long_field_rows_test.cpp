// Statements on long fields kept as table rows: text at fixed positions and the token list.
#include "qdbfront/streams/long_field_rows.h"
#include "qdbfront/streams/tests/fixture.h"

using namespace streamtest;

namespace {

const std::string kCoid = "X'0102030405060708'", kCompid = "X'1112131415161718'";

struct Built {
    int ier;
    std::string text;
};

// The buffer is two bytes of big-endian length followed by the text, so the default 202 leaves
// room for 200 characters. The '#' fill and the -99 make a buffer or code that was left unset show
// up in the comparisons.
Built build(std::string_view kind, std::string_view qtable, std::size_t stmt_len = 202) {
    std::string stmt(stmt_len, '#');
    int ier = -99;
    dbtrad(kind.data(), qtable.data(), kCoid.data(), kCompid.data(), stmt.data(), &ier, kind.size(), qtable.size(),
           19, 19, stmt.size());
    // The length is read as signed, so a negative one yields an empty text instead of a huge count
    // for substr.
    const int n = static_cast<std::int16_t>(host::load_be16(stmt.data()));
    return {ier, n < 0 ? "" : stmt.substr(2, static_cast<std::size_t>(n))};
}

// Each entry is kind, start counted from 1, and length. The list is shared and describes the
// latest statement, so call this straight after its build.
std::vector<std::array<int, 3>> tokens() {
    const auto& t = qdb::streams::long_field_row_tokens();
    std::vector<std::array<int, 3>> v;
    for (int i = 0; i < t.count; ++i) v.push_back({t.kinds[i], t.starts[i], t.lengths[i]});
    return v;
}

TEST(LongFieldRows, DeleteStatementAndItsTokens) {
    const Built b = build("DELETE_LF_1", "OWN.LFTAB");
    EXPECT_EQ(b.ier, 0);
    EXPECT_EQ(b.text, "DELETE FROM OWN     .LFTAB              WHERE $COID = " + kCoid + " AND $COMPID = " + kCompid);
    // Owner and table are padded to 8 and 18 characters in the text, but their tokens cover only
    // the names: OWN starts at 13 with length 3, the point stands at 21 and WHERE at 41.
    EXPECT_EQ(tokens(), (std::vector<std::array<int, 3>>{{537, 1, 6}, {560, 8, 4}, {0, 13, 3}, {107, 21, 1},
                                                         {0, 22, 5}, {663, 41, 5}, {0, 47, 5}, {111, 53, 1},
                                                         {3, 55, 19}, {508, 75, 3}, {0, 79, 7}, {111, 87, 1},
                                                         {3, 89, 19}}));
}

TEST(LongFieldRows, EveryKind) {
    struct Case {
        const char* kind;
        std::string text;
        std::size_t count;
    };
    const std::string where = " WHERE $COID = " + kCoid + " AND $COMPID = " + kCompid;
    const std::vector<Case> cases = {
        {"SEL_LF_ORDER_1", "SELECT $DATA,$RECNO,$SEQNO FROM OWNER8XX.TABLE_OF_EIGHTEEN_" + where + " ORDER BY $RECNO,$SEQNO", 23},
        {"SEL_LF_1", "SELECT $COID,$COMPID,$RECNO,$SEQNO,$DATA FROM OWNER8XX.TABLE_OF_EIGHTEEN_", 14},
        {"INS_LF_1", "INSERT INTO OWNER8XX.TABLE_OF_EIGHTEEN_ ($COID,$COMPID,$RECNO,$SEQNO,$DATA) VALUES (?,?,?,?,?)", 28},
    };
    for (const Case& c : cases) {
        const Built b = build(c.kind, "OWNER8XX.TABLE_OF_EIGHTEEN_LONGER");  // the table cut to 18
        EXPECT_EQ(b.ier, 0) << c.kind;
        EXPECT_EQ(b.text, c.text) << c.kind;
        const auto t = tokens();
        ASSERT_EQ(t.size(), c.count) << c.kind;
        // Every token lies on its text.
        for (const auto& k : t) {
            const std::string piece = c.text.substr(static_cast<std::size_t>(k[1] - 1), static_cast<std::size_t>(k[2]));
            EXPECT_EQ(piece.find(' '), std::string::npos) << c.kind << " " << piece;
        }
    }
    // A kind of none of the four gives the text of the previous call again.
    EXPECT_EQ(build("UPDATE_LF_1", "A.B").text, cases.back().text);
}

TEST(LongFieldRows, Failures) {
    // The name must be owner and table joined by exactly one point.
    EXPECT_EQ(build("SEL_LF_1", "NOPOINT").ier, 1);
    EXPECT_EQ(build("SEL_LF_1", "A.B.C").ier, 1);
    // 22 bytes less the two of the length leave 20 characters, exactly "SELECT $COID,$COMPID": the
    // call reports 2070 and keeps the part that fits.
    const Built b = build("SEL_LF_1", "O.T", 22);
    EXPECT_EQ(b.ier, 2070);
    EXPECT_EQ(b.text, "SELECT $COID,$COMPID");
}

}  // namespace
