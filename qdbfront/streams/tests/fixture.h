#pragma once
// Helpers of the stream tests: a stream directory of its own per test, records in the stream
// format, file bytes, DBCA parameters, a base variable in host storage.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "host/dbdriver/dbca.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/tests/fixture.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace streamtest {

namespace fs = std::filesystem;

inline std::string be32(std::int32_t v) {
    std::string s(4, '\0');
    host::store_be32(s.data(), static_cast<std::uint32_t>(v));
    return s;
}
// A framed record of the record file layer.
inline std::string framed(const std::string& data) {
    return be32(static_cast<std::int32_t>(data.size())) + data + be32(static_cast<std::int32_t>(data.size()));
}
// A description record as a caller hands it over: tag, length field, body.
inline std::string desc(const std::string& body) {
    return "DESC" + be32(static_cast<std::int32_t>(body.size() + 8)) + body;
}
// A descriptor-area record with count n and a body after the count.
inline std::string dbda(std::int32_t n, const std::string& body) {
    return "DBDA" + be32(static_cast<std::int32_t>(body.size() + 12)) + be32(n) + body;
}
inline std::string header(std::string_view version = "V01R02") {
    return "HIXF    QLMAPI" + std::string(version) + "20261217120000    0N  ";
}
inline std::string app(const std::string& record) { return "AQLMAPIV01R02" + record; }
inline const std::string kAppend = std::string("AQLMAPIV01R02APPE") + std::string("\0\0\0\x15", 4);

using qdbtest::params;
inline std::string num(long long v) { return qdb::fmt_i(v, 11); }

inline std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}
inline void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Captures the output units while it lives.
class Capture {
public:
    Capture() {
        prev_ = qdb::set_output_sink([this](int, std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
    }
    ~Capture() { qdb::set_output_sink(std::move(prev_)); }
    std::vector<std::string> lines;

private:
    qdb::OutputSink prev_;
};

// A trace line expected from a trace level on.
struct TraceLine {
    int level;
    std::string text;
};
inline std::vector<std::string> lines_at(const std::vector<TraceLine>& lines, int level) {
    std::vector<std::string> v;
    for (const TraceLine& l : lines)
        if (l.level <= level) v.push_back(l.text);
    return v;
}
// The captured lines that begin with one of the prefixes; the heading of a dump right after one
// of them stands as "+".
inline std::vector<std::string> lines_of(const std::vector<std::string>& all,
                                         std::initializer_list<std::string_view> prefixes) {
    std::vector<std::string> v;
    bool after_ours = false;
    for (const std::string& l : all) {
        const bool ours = std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return l.starts_with(p); });
        if (ours) v.push_back(l);
        else if (after_ours && l.starts_with(" +")) v.push_back("+");
        after_ours = ours;
    }
    return v;
}

// Each test gets its own stream directory, declared as "VLKQLM.D_STREAM" and "VLKQLM.C_STREAM".
class StreamDir : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/streamtestXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        declare("");
        base_a = host::arena_alloc(8);
        base = static_cast<char*>(host::ptr(base_a));
    }
    void TearDown() override {
        // Every unit the test left open is closed, so that the next test starts clean.
        for (int u = qdb::streams::kUnitMin; u <= qdb::streams::kUnitMax; ++u) {
            if (qdb::streams::reg().ifcopn[u] == 0) continue;
            std::string name(qdb::streams::slot_name(u));
            int n = 0;
            qdb::Dbca d;
            oclos((name + " ").data(), &n, &d, 19);
            qdb::streams::free_slot(u);
        }
        host::arena_free(base_a);
        host::decl::reset();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // Declares the stream directories, and further declaration lines.
    void declare(const std::string& more) {
        host::decl::reset();
        std::string text = "[VLKQLM]\nVLKQLM.D_STREAM STRING \"" + dir.string() + "\"\nVLKQLM.C_STREAM STRING \"" +
                           dir.string() + "\"\n" + more;
        std::string err;
        ASSERT_TRUE(host::decl::load_text(text, &err)) << err;
    }
    // A 19-character stream name.
    static std::string N(std::string_view n) { return qdb::fixed(n, 19); }

    // Stream entries with the result number.
    int open(std::string_view name, int mode, bool append = false) {
        const std::string n = N(name);
        const int a = append ? 1 : 0;
        oopen2(n.data(), &a, &mode, &d, 19);
        return d.dbcod;
    }
    int close(std::string_view name, int* ildstr = nullptr) {
        int n = 0;
        oclos(N(name).data(), ildstr ? ildstr : &n, &d, 19);
        return d.dbcod;
    }
    int put_desc(std::string_view name, const std::string& rec, int* nocorl = nullptr) {
        int n = 0;
        wdesc(N(name).data(), rec.data(), nocorl ? nocorl : &n, &d, 19, rec.size());
        return d.dbcod;
    }
    int put_dbda(std::string_view name, const std::string& rec) {
        wdbda(N(name).data(), rec.data(), &d, 19, rec.size());
        return d.dbcod;
    }
    int put_data(std::string_view name, const std::string& row) {
        const int n = static_cast<int>(row.size());
        wdata(N(name).data(), &n, row.data(), &d, 19, row.size());
        return d.dbcod;
    }
    int roll(std::string_view name, int nocorl) {
        oroll(N(name).data(), &nocorl, &d, 19);
        return d.dbcod;
    }
    struct Got {
        int rc = 0;
        char type = ' ';
        std::string bytes;
        int number = 0;
    };
    Got read(std::string_view name, int nocori = 0, bool skip_rows = false) {
        Got g;
        int unused = 0, ix = 0, len = 0;
        const int l = skip_rows ? 1 : 0;
        rxxxx(N(name).data(), &l, &unused, &nocori, base, &ix, &len, &g.number, &g.type, &d, 19, 1, 1);
        g.rc = d.dbcod;
        if (g.rc == 0 && ix != 0) g.bytes.assign(base + ix - 1, static_cast<std::size_t>(len));
        return g;
    }

    fs::path dir;
    qdb::Dbca d;
    host::A32 base_a = 0;
    char* base = nullptr;
};

}  // namespace streamtest
