// The object reader of a library: the entry's words become one element after what the model
// holds, and a refused or damaged entry leaves the model as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmhost/library_reads.h"
#include "host/dmhost/library_writes.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/layout.h"
#include "host/model/model.h"

namespace {

namespace hm = host::model;

// What the test's callback puts at the positions the reader gives: the index words (relative data
// positions) and the data words, or a failure.
struct Entry {
    std::vector<std::int64_t> index;
    std::vector<hm::Word> data;
    int fail = 0;
};
Entry entry;

int put_entry(const void*, const void*, const void*, const void*, const void*, int*, const int* ip, const int* dp,
              int* iw, int* dw, int* ier) {
    if (entry.fail) return *ier = entry.fail, 1;
    hm::Model& m = *hm::slot(hm::current());
    m.indexe.resize(std::max<std::size_t>(m.indexe.size(), std::size_t(*ip - 1) + entry.index.size()));
    m.data.resize(std::max<std::size_t>(m.data.size(), std::size_t(*dp - 1) + entry.data.size()));
    for (std::size_t i = 0; i < entry.index.size(); ++i) hm::set_int(m.indexe[std::size_t(*ip - 1) + i], entry.index[i]);
    std::copy(entry.data.begin(), entry.data.end(), m.data.begin() + (*dp - 1));
    // No room past the words read: a look beyond them is a fault the sanitizer sees.
    m.data.shrink_to_fit();
    *iw = int(entry.index.size());
    *dw = int(entry.data.size());
    return *ier = 0, 0;
}

int refuse_type = 0;
int type_check(const int*, int* ier) { return refuse_type ? (*ier = refuse_type, 1) : (*ier = 0, 0); }

// A symbol's record of the writer's model: workspace 7, owner 9, a two-word block.
std::vector<hm::Word> symbol_record(std::size_t length = 2, int type = hm::kind::kSymbol, int layer = 0) {
    std::vector<hm::Word> r(hm::kHeaderWords + 2, 0);
    hm::set16(r[0], 0, std::int16_t(type));
    hm::set32(r[0], 4, std::int32_t(length));
    hm::set16(r[1], 4, std::int16_t(layer));
    hm::set32(r[2], 0, 7);
    hm::set32(r[2], 4, 9);
    hm::set_int(r[3], 1234);
    return r;
}

class LibraryReads : public ::testing::Test {
protected:
    void SetUp() override {
        hm::put(1, hm::make_model(1000.0, 1.0));
        set_catalogue("DATABASE");
        entry = {{1}, symbol_record()};
        refuse_type = 0;
    }
    void TearDown() override {
        hm::clear_all();
        host::dm::reset_library_writes();
        host::journal::reset();
    }
    static void set_catalogue(std::string lib) {
        lib.resize(host::dm::kLibraryName, ' ');
        std::memcpy(host::dm::lbbcat().data() + host::dm::kCatalogueLibrary, lib.data(), lib.size());
    }
    static int read(std::string lib, int* elem, int* ier) {
        lib.resize(44, ' ');
        const std::span<const char> c = host::dm::lbbcat();
        return lbro00(c.data(), lib.data(), "SYMBOL1         ", &type_check, &put_entry, elem, ier, c.size(), 44, 16);
    }
};

TEST_F(LibraryReads, EntryBecomesAnElementOfTheMaster) {
    hm::Model& m = *hm::slot(1);
    const int before = m.elements();
    const std::int64_t used = m.g(hm::ges::kDataUsed);
    int elem = 0, ier = -1;
    ASSERT_EQ(read("DATABASE", &elem, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(elem, before + 1);
    EXPECT_EQ(m.g(hm::ges::kIndexUsed), before + 1);
    EXPECT_EQ(m.g(hm::ges::kDataUsed), used + std::int64_t(entry.data.size()));
    const hm::Word* rec = hm::record(m, elem);
    ASSERT_NE(rec, nullptr);
    const hm::Header h = hm::header(rec);
    EXPECT_EQ(h.type, hm::kind::kSymbol);
    EXPECT_EQ(h.workspace, m.g(hm::ges::kMaster));
    EXPECT_EQ(h.owner, 0);
    EXPECT_EQ(hm::get_int(rec[3]), 1234);
    EXPECT_EQ(hm::check(m), "");
    EXPECT_EQ(m.indexe.size(), std::size_t(elem));
}

TEST_F(LibraryReads, RefusedOrDamagedEntryLeavesTheModel) {
    struct Case {
        const char* what;
        std::string library;
        Entry given;
        int refuse, inject, code;
    };
    std::vector<hm::Word> two_records = symbol_record();
    for (const hm::Word& w : symbol_record()) two_records.push_back(w);
    const Case cases[] = {
        {"library not the catalogue's", "OTHER", {{1}, symbol_record()}, 0, 0, host::dm::kNoSuchLibrary},
        {"two index entries", "DATABASE", {{1, 6}, two_records}, 0, 0, host::dm::kDamagedEntry},
        {"entry outside the data", "DATABASE", {{9}, symbol_record()}, 0, 0, host::dm::kDamagedEntry},
        {"no entry", "DATABASE", {{0}, symbol_record()}, 0, 0, host::dm::kDamagedEntry},
        {"record longer than the data", "DATABASE", {{1}, symbol_record(3)}, 0, 0, host::dm::kDamagedEntry},
        {"header past the data", "DATABASE", {{5}, symbol_record()}, 0, 0, host::dm::kDamagedEntry},
        {"no kind", "DATABASE", {{1}, symbol_record(2, 0)}, 0, 0, host::dm::kDamagedEntry},
        {"layer out of range", "DATABASE", {{1}, symbol_record(2, hm::kind::kSymbol, 300)}, 0, 0,
         host::dm::kDamagedEntry},
        {"view block too short", "DATABASE", {{1}, symbol_record(2, hm::kind::kView)}, 0, 0, host::dm::kDamagedEntry},
        {"callback failed", "DATABASE", {{1}, symbol_record(), 16161}, 0, 0, 16161},
        {"wrong kind", "DATABASE", {{1}, symbol_record()}, 27, 0, 27},
        {"reader failed", "DATABASE", {{1}, symbol_record()}, 0, 591, 591},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hm::put(1, hm::make_model(1000.0, 1.0));
        const hm::Model& m = *hm::slot(1);
        const std::vector<hm::Word> ges = m.ges, index = m.indexe, data = m.data;
        entry = c.given;
        refuse_type = c.refuse;
        if (c.inject) host::journal::fail("LBRO00", c.inject);
        int elem = -1, ier = 0;
        EXPECT_EQ(read(c.library, &elem, &ier), 1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(elem, 0);
        EXPECT_EQ(m.ges, ges);
        EXPECT_EQ(m.indexe, index);
        EXPECT_EQ(m.data, data);
    }
}

}  // namespace
