// Long fields kept as numbered table rows: the four statements on such a table, with the token
// list of each loaded into the statement analyser.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/long_field_rows.h"
#include "qdbfront/streams/streams.h"

namespace {

using qdb::streams::TokenList;

constexpr int kText = 200;

struct Work {
    char owner[8];
    char table[18];
    int owner_len = 0, table_len = 0;
    char text[kText];
    TokenList tokens;
};
Work& work() {
    static Work w = [] {
        Work x;
        std::memset(x.text, ' ', kText);
        return x;
    }();
    return w;
}

int keyword(std::string_view w) {
    struct K {
        std::string_view word;
        int kind;
    };
    static constexpr K table[] = {{"AND", 508},    {"BY", 516},    {"DELETE", 537}, {"FROM", 560},
                                  {"INSERT", 573}, {"INTO", 576},  {"ORDER", 607},  {"SELECT", 632},
                                  {"VALUES", 657}, {"WHERE", 663}};
    for (const K& k : table)
        if (k.word == w) return k.kind;
    return 0;  // a name
}

int sign(char c) {
    switch (c) {
    case '(': return 104;
    case ')': return 105;
    case ',': return 106;
    case '.': return 107;
    case '?': return 108;
    case '=': return 111;
    default: return -1;
    }
}

// Builds the text at fixed positions and its tokens, piece by piece.
class Builder {
public:
    explicit Builder(Work& w) : w_(w) {
        std::memset(w_.text, ' ', kText);
        w_.tokens.count = 0;
    }
    // Constant text: its keywords, names and signs.
    Builder& text(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            const char c = s[i];
            if (c == ' ') {
                ++i;
            } else if (sign(c) >= 0) {
                token(sign(c), at_ + static_cast<int>(i), 1);
                ++i;
            } else {
                std::size_t j = i;
                while (j < s.size() && s[j] != ' ' && sign(s[j]) < 0) ++j;
                token(keyword(s.substr(i, j - i)), at_ + static_cast<int>(i), static_cast<int>(j - i));
                i = j;
            }
        }
        put(s);
        return *this;
    }
    // A name in a field of its own width, its token of the name's real length.
    Builder& name(const char* n, int len, int width) {
        token(0, at_, len);
        put(std::string_view(n, static_cast<std::size_t>(width)));
        return *this;
    }
    Builder& literal(const char* x) {
        token(3, at_, 19);
        put(std::string_view(x, 19));
        return *this;
    }

private:
    void token(int kind, int start, int len) {
        TokenList& t = w_.tokens;
        t.kinds[t.count] = kind;
        t.starts[t.count] = start;
        t.lengths[t.count] = len;
        ++t.count;
    }
    void put(std::string_view s) {
        std::memcpy(w_.text + at_ - 1, s.data(), s.size());
        at_ += static_cast<int>(s.size());
    }
    Work& w_;
    int at_ = 1;
};

bool kind_is(const char* kind, std::size_t len, std::string_view word) {
    return len >= word.size() && std::string_view(kind, word.size()) == word;
}

}  // namespace

namespace qdb::streams {

const TokenList& long_field_row_tokens() { return work().tokens; }

}  // namespace qdb::streams

extern "C" {

int dbtrad(const char* kind, const char* qtable, const char* coidx, const char* compidx, char* stmt, int* ier,
           size_t kind_len, size_t qtable_len, size_t, size_t, size_t stmt_len) {
    Work& w = work();
    *ier = 0;
    const int n = static_cast<int>(qtable_len < 27 ? qtable_len : 27);
    // The qualified name holds exactly one point.
    if (std::count(qtable, qtable + n, '.') != 1) {
        *ier = 1;
        return 0;
    }
    const int omax = 8, tmax = 18;
    char owner[8], table[18];
    int olen = 0, tlen = 0;
    dbspli(qtable, &n, owner, &omax, &olen, table, &tmax, &tlen, ier, qtable_len, 8, 18);
    if (*ier != 0) return 0;
    std::memcpy(w.owner, owner, 8);
    std::memcpy(w.table, table, 18);
    w.owner_len = olen;
    w.table_len = tlen;
    // The head of a statement, through the qualified table, and the condition on the object.
    std::optional<Builder> b;  // a kind of none of the four leaves the previous statement
    auto head = [&](std::string_view verb) -> Builder& {
        b.emplace(w);
        return b->text(verb).name(w.owner, olen, 8).text(".").name(w.table, tlen, 18);
    };
    auto object = [&](Builder& b) -> Builder& {
        return b.text(" WHERE $COID = ").literal(coidx).text(" AND $COMPID = ").literal(compidx);
    };
    if (kind_is(kind, kind_len, "SEL_LF_ORDER_1"))
        object(head("SELECT $DATA,$RECNO,$SEQNO FROM ")).text(" ORDER BY $RECNO,$SEQNO");
    else if (kind_is(kind, kind_len, "SEL_LF_1"))
        head("SELECT $COID,$COMPID,$RECNO,$SEQNO,$DATA FROM ");
    else if (kind_is(kind, kind_len, "INS_LF_1"))
        head("INSERT INTO ").text(" ($COID,$COMPID,$RECNO,$SEQNO,$DATA) VALUES (?,?,?,?,?)");
    else if (kind_is(kind, kind_len, "DELETE_LF_1"))
        object(head("DELETE FROM "));
    const TokenList& t = w.tokens;
    dbtkld(&t.count, t.kinds, t.lengths, t.starts, ier);
    if (*ier != 0) return 0;
    int code = 0;
    dbk2vf(stmt, w.text, &code, stmt_len, kText);
    // A statement longer than the varying text is cut.
    const std::size_t significant = host::rtrim(std::string_view(w.text, kText)).size();
    if (code == 0 && stmt_len >= 2 && significant > stmt_len - 2) code = 1;
    *ier = code > 0 ? 2070 : code;
    return 0;
}

}  // extern "C"
