// The write context: opened with its name and kind, statements queued in order as records of
// words, the area grown (and moved) when a record does not fit, and every failure refused
// without writing past the area.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/dmhost/dmhost.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/module_areas.h"
#include "pdqryobj/write_context.h"
#include "pdsqlcor/areas.h"

namespace {

using Wap = int(const char*, const int*, const int*, const int*, const int*, int*, int*, int*, int*, int*, std::size_t);
const host::Bound<Wap> dmgwap{"PDQRYOBJ", "DMGWAP"};

// The module's own statement buffer.
char* statement_buffer() { return pdqrytest::areas().dmcord; }
bool open_context(std::string_view kind, pdqry::WriteQueue& q, int* ier) {
    using Open = bool (*)(std::string_view, pdqry::WriteQueue&, int*);
    static auto open = reinterpret_cast<Open>(
        pdqrytest::module_symbol("_ZN5pdqry18open_write_contextESt17basic_string_viewIcSt11char_traitsIcEERNS_10WriteQueueEPi"));
    return open(kind, q, ier);
}
bool queue(const std::string& text, pdqry::WriteQueue& q, int* ier) {
    using Queue = bool (*)(pdqry::WriteQueue&, int*);
    static auto put = reinterpret_cast<Queue>(pdqrytest::module_symbol("_ZN5pdqry15queue_statementERNS_10WriteQueueEPi"));
    char* b = statement_buffer();
    std::memset(b, ' ', pdsql::kStatementLen);
    std::memcpy(b, text.data(), text.size());
    return put(q, ier);
}

unsigned char* word_at(int w) { return host::ensor().bytes().data() + std::size_t(w - 1) * 4; }
int word(int w) { return std::int32_t(host::load_be32(word_at(w))); }

// The records of the queue, each as its words of text.
std::vector<std::string> queued(const pdqry::WriteQueue& q) {
    std::vector<std::string> out;
    int at = q.first_word() + pdqry::kFirstRecordWord;
    for (int i = 0; i < word(q.first_word() + pdqry::kCountWord); ++i) {
        const int step = word(at);
        out.emplace_back(reinterpret_cast<const char*>(word_at(at + 1)), std::size_t(4 * (step - 1)));
        at += step;
    }
    return out;
}

struct Appended {
    int result, ier;
    pdqry::WriteQueue q;
};
// DMGWAP as a writer calls it, the statement standing in the buffer.
Appended append(const std::string& text, const pdqry::WriteQueue& q) {
    char* b = statement_buffer();
    std::memset(b, ' ', pdsql::kStatementLen);
    std::memcpy(b, text.data(), text.size());
    Appended a{};
    a.result = dmgwap(pdqry::kWriteContextName, &q.pos, &q.next, &q.free, &q.size, &a.q.pos, &a.q.next, &a.q.free,
                      &a.q.size, &a.ier, 8);
    return a;
}

class WriteContext : public ::testing::Test {
protected:
    void SetUp() override {
        host::dm::reset();
        host::journal::reset();
        ASSERT_FALSE(open_context("WRTMODEL", q, &ier)) << ier;
    }
    void TearDown() override {
        host::dm::reset();
        host::journal::reset();
    }
    pdqry::WriteQueue q;
    int ier = -1;
};

TEST_F(WriteContext, OpensNamedAndEmpty) {
    EXPECT_EQ(ier, 0);
    const int s = q.first_word();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(word_at(s)), 16), "DATMGT03WRTMODEL");
    EXPECT_EQ(word(s + 102), 0);
    EXPECT_EQ(q.next, s + 103);
    EXPECT_EQ(q.free, 123);
    EXPECT_EQ(q.size, 113);
    // A context left over is dropped: the new one starts empty.
    ASSERT_FALSE(queue("DELETE FROM &$VIEWD_T", q, &ier));
    ASSERT_FALSE(open_context("WRTPART", q, &ier));
    EXPECT_EQ(word(q.first_word() + 102), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(word_at(q.first_word() + 2)), 8), "WRTPART ");
}

TEST_F(WriteContext, StatementsQueuedInOrderWordByWord) {
    const std::vector<std::string> texts = {"INSERT INTO &$VIEWI_T (A) VALUES ('O''Brien $X &$VIEWD_T')", "",
                                            "DELETE  X", std::string(600, 'u')};
    for (const std::string& t : texts) ASSERT_FALSE(queue(t, q, &ier)) << ier;
    const std::vector<std::string> got = queued(q);
    ASSERT_EQ(got.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        // n = (L + 3) div 4 words, the text then the buffer's blanks to the word boundary.
        const std::size_t words = (texts[i].size() + 3) / 4;
        EXPECT_EQ(got[i], texts[i] + std::string(4 * words - texts[i].size(), ' '));
    }
    EXPECT_EQ(got[2], "DELETE  X   ");  // nine characters: three words, three blanks
}

TEST_F(WriteContext, RoomAndGrowth) {
    struct Case {
        const char* label;
        int free_before;  // after earlier appends; -1: as opened
        int length;
        int grown_cells;
    };
    // At L + 1 = 4 x FREE - 4 the record still fits; one past, the area grows by L div 8 + 1
    // cells, or by the cells the record needs when that is more.
    for (const Case& c : {Case{"fits exactly", -1, 487, 0}, Case{"one past", -1, 488, 62},
                          Case{"whole buffer", -1, 4096, 513}, Case{"nothing free, remainder 5", 0, 5, 2},
                          Case{"nothing free, blank", 0, 0, 1}}) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(open_context("WRTMODEL", q, &ier));
        if (c.free_before == 0) {
            ASSERT_FALSE(queue(std::string(487, 'f'), q, &ier));
            ASSERT_EQ(q.free, 0);
        }
        const std::string text(std::size_t(c.length), 's');
        const pdqry::WriteQueue before = q;
        const Appended a = append(text, before);
        ASSERT_EQ(a.result, 0) << a.ier;
        const int n = (c.length + 3) / 4;
        EXPECT_EQ(a.q.size, before.size + c.grown_cells);
        EXPECT_EQ(a.q.free, before.free + 2 * c.grown_cells - n - 1);
        EXPECT_GE(a.q.free, 0);
        // The record ends within the area, and the next one starts at the area's free words.
        EXPECT_EQ(a.q.next + a.q.free - 1, a.q.first_word() + 2 * a.q.size - 1);
        EXPECT_EQ(word(a.q.next - n - 1), n + 1);
    }
}

TEST_F(WriteContext, GrowthMovesTheAreaWithItsRecords) {
    ASSERT_FALSE(queue("UPDATE &$VIEWU_T SET A=1", q, &ier));
    // A neighbour right after the area: growing moves it.
    int pos = 0, e = 0;
    const int kind = 3, size = 8;
    ASSERT_EQ(envget(&kind, &size, &pos, "NEIGHBR ", &e, 8), 0);
    ASSERT_EQ(pos, q.pos + q.size);
    const int offset = q.next - q.first_word();
    const Appended a = append(std::string(4096, 'g'), q);
    ASSERT_EQ(a.result, 0) << a.ier;
    EXPECT_NE(a.q.pos, q.pos);
    EXPECT_EQ(a.q.next - a.q.first_word(), offset + 1025);
    pdqry::WriteQueue moved = a.q;
    host::store_be32(word_at(moved.first_word() + 102), 2);  // the caller's count
    const std::vector<std::string> got = queued(moved);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "UPDATE &$VIEWU_T SET A=1");
    EXPECT_EQ(got[1], std::string(4096, 'g'));
}

TEST_F(WriteContext, FailuresWriteNothing) {
    const std::string big(4096, 'b');
    struct Case {
        const char* routine;  // the failing host call; null: bookkeeping outside the area
        std::string text;
        int ier;
    };
    for (const Case& c : {Case{"ENVGET", big, 16263}, Case{"CRKSUP", "DELETE", 16412},
                          Case{"CRKCOP", "DELETE", 16412}, Case{nullptr, "DELETE", 16128}}) {
        SCOPED_TRACE(c.routine ? c.routine : "outside");
        ASSERT_FALSE(open_context("WRTMODEL", q, &ier));
        pdqry::WriteQueue given = q;
        if (c.routine) host::journal::fail(c.routine, 5);
        else given.next = 1;  // the first word of ensor
        const std::int32_t first = word(1), at_next = word(q.next);
        const Appended a = append(c.text, given);
        host::journal::reset();
        EXPECT_EQ(a.result, 1);
        EXPECT_EQ(a.ier, c.ier);
        EXPECT_EQ(word(1), first);
        EXPECT_EQ(word(q.next), at_next);
    }
    // Without a context there is nothing to queue in.
    int e = 0;
    ASSERT_EQ(envfre("DATMGT03", &e, 8), 0);
    const Appended a = append("DELETE", q);
    EXPECT_EQ(a.result, 1);
    EXPECT_EQ(a.ier, 16128);
}

TEST_F(WriteContext, BookkeepingOutOfRangeIsRefused) {
    // Values no writer holds: refused before any arithmetic on them, the area as it was.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* label;
        void (*spoil)(pdqry::WriteQueue&);
    };
    for (const Case& c : {Case{"position", [](pdqry::WriteQueue& g) { g.pos = kMax; }},
                          Case{"stale position", [](pdqry::WriteQueue& g) { g.pos += 1; }},
                          Case{"free words", [](pdqry::WriteQueue& g) { g.free = kMax; }},
                          Case{"negative free words", [](pdqry::WriteQueue& g) { g.free = kMin; }},
                          Case{"size", [](pdqry::WriteQueue& g) { g.size = kMax; }},
                          Case{"next word", [](pdqry::WriteQueue& g) { g.next = kMax; }},
                          Case{"negative next word", [](pdqry::WriteQueue& g) { g.next = kMin; }}}) {
        SCOPED_TRACE(c.label);
        ASSERT_FALSE(open_context("WRTMODEL", q, &ier));
        pdqry::WriteQueue given = q;
        c.spoil(given);
        const std::int32_t at_next = word(q.next);
        const Appended a = append(std::string(600, 'o'), given);
        EXPECT_EQ(a.result, 1);
        EXPECT_EQ(a.ier, 16128);
        int kind = 0, size = 0, pos = 0, e = 0;
        ASSERT_EQ(envinq("DATMGT03", &kind, &size, &pos, &e, 8), 0);
        EXPECT_EQ(size, q.size);
        EXPECT_EQ(pos, q.pos);
        EXPECT_EQ(word(q.next), at_next);
    }
}

}  // namespace
