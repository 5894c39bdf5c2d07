// Dynamic storage: allocation and release through the host's class storage, and their reports.
#include "host/lists/memory.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

namespace {

// A base in host storage for the tests' requests.
struct Base {
    // The requests return offsets counted from this address, so the base must stay in place as
    // long as an offset is in use. The address a is declared before p because p is derived from
    // it.
    Base() : a(host::arena_alloc(64)), p(static_cast<char*>(host::ptr(a))) {}
    ~Base() { host::arena_free(a); }
    host::A32 a;
    char* p;
};

}  // namespace

TEST(Storage, AllocateResizeAndRelease) {
    Base base;
    const int kind = 0, size = 40, bigger = 4000;
    int offset = 0, handle = 0;
    qdb::Dbca d;
    dbalte(base.p, &kind, &size, &offset, &handle, &d);
    EXPECT_EQ(d.dbcod, 0);
    ASSERT_NE(handle, 0);
    // Offsets count from 1, so the first character of the storage lies at base + offset - 1.
    char* s = base.p + offset - 1;
    std::memcpy(s, "KEPT", 4);
    // A handle that is not zero turns the request into a resize. The contents are kept but the
    // storage may move, so the place has to be worked out again from the new offset.
    dbalte(base.p, &kind, &bigger, &offset, &handle, &d);
    EXPECT_EQ(std::string(base.p + offset - 1, 4), "KEPT");
    // The release sets the handle to zero; the old value is kept to try a second release with it.
    const int h = handle;
    dbdete(&handle, &d);
    EXPECT_EQ(d.dbcod, 0);
    EXPECT_EQ(handle, 0);
    // A handle that is no longer held is not freed: the release reports it.
    int stale = h;
    dbdete(&stale, &d);
    EXPECT_EQ(d.dbcod, 815);
    EXPECT_EQ(params(d), std::vector<std::string>{qdb::fmt_i(h, 10)});
    EXPECT_EQ(std::string(d.dbor.text, static_cast<std::size_t>(d.dbor.len)), "DYNAMIC_STORAGE_DESALLOCATION");
}

TEST(Storage, RefusedRequestIsReportedWithKindAndSize) {
    Base base;
    // Only class 4 is refused, the class from which these requests are served.
    auto prev = host::set_memory_refusal([](int cls, std::size_t) { return cls == 4; });
    const int kind = 0, size = 1000;
    int offset = 0, handle = 0;
    qdb::Dbca d;
    dbalte(base.p, &kind, &size, &offset, &handle, &d);
    host::set_memory_refusal(prev);
    EXPECT_EQ(d.dbcod, 810);
    EXPECT_EQ(d.dbcat, 9);
    // The kind is reported in 2 columns and the size in 10.
    EXPECT_EQ(params(d), (std::vector<std::string>{" 0", "      1000"}));
    EXPECT_EQ(std::string(d.dbrtn, 8), "DBALTE  ");
    EXPECT_EQ(handle, 0);
}

TEST(Storage, WordAlignedStorageForBytes) {
    Base base;
    const int extra = 3, size = 10;
    // The four shifts cover each remainder that a base address can have modulo 4.
    for (int shift : {0, 1, 2, 3}) {
        int pos = 0, handle = 0;
        qdb::Dbca d;
        const char* b = base.p + shift;  // base.p is 8-aligned
        dbaltx(b, &extra, &size, &pos, &handle, &d);
        ASSERT_EQ(d.dbcod, 0);
        // The caller's data begins 3 bytes behind a 4-byte boundary, inside the new storage.
        EXPECT_EQ(host::a32(b + pos - 1 - extra) % 4, 0u) << shift;
        EXPECT_EQ(host::memory_live(4) >= 1, true);
        ordete(&handle);
    }
    // Base at 4k + 1: (10 + 3 + 3) / 4 + 1 = 5 words.
    std::size_t asked = 0;
    // The hook refuses nothing; it only records the number of bytes, here 5 words of 4.
    auto prev = host::set_memory_refusal([&](int, std::size_t bytes) { asked = bytes; return false; });
    int pos = 0, handle = 0;
    qdb::Dbca d;
    dbaltx(base.p + 1, &extra, &size, &pos, &handle, &d);
    host::set_memory_refusal(prev);
    EXPECT_EQ(asked, 20u);
    ordete(&handle);
}

TEST(Storage, TraceBracket) {
    Base base;
    Capture cap;
    qdb::areas().dbtrac.level = 1;
    const int kind = 0, size = 8;
    int offset = 0, handle = 0;
    qdb::Dbca d;
    dbalte(base.p, &kind, &size, &offset, &handle, &d);
    // The level goes back to 0 before the release, so the three lines belong to the request alone.
    qdb::areas().dbtrac.level = 0;
    ordete(&handle);
    const auto t = cap.texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], "");
    EXPECT_EQ(t[1], "----------ENTREE DBALTE" + std::string(57, '-'));
    // The line for leaving also carries the return code: 23 + 6 + 6 + 45 = 80 columns.
    EXPECT_EQ(t[2], "----------SORTIE DBALTE------     0" + std::string(45, '-'));
}

TEST(Storage, EndOfClassReleasesEverything) {
    Base base;
    const int kind = 2, size = 4;
    int o1 = 0, h1 = 0, o2 = 0, h2 = 0;
    // Neither handle is released by the test itself; ordios has to free both, after which nothing
    // of class 4 may remain.
    oralte(base.p, &kind, &size, &o1, &h1);
    oralte(base.p, &kind, &size, &o2, &h2);
    EXPECT_GE(host::memory_live(4), 2u);
    ordios();
    EXPECT_EQ(host::memory_live(4), 0u);
}
