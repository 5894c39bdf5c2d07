#pragma once
// Helpers of the runtime tests: VARCHAR areas, DBCA fields, captured output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/dbdriver/dbca.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/runtime.h"

namespace qdbtest {

// A VARCHAR area of declared size d holding text (or the raw bytes given).
inline std::string vc(std::string_view text, std::size_t d) {
    std::string a(d, '#');
    qdb::vc_set_prefix(a.data(), static_cast<int>(text.size()));
    std::memcpy(a.data() + 2, text.data(), std::min(text.size(), d - 2));
    return a;
}
inline std::string vc_text(const std::string& a) {
    const int n = qdb::vc_prefix(a.data());
    return n < 0 ? "<neg>" : a.substr(2, static_cast<std::size_t>(n));
}
inline int vc_len(const std::string& a) { return qdb::vc_prefix(a.data()); }

// The parameters of a DBCA, split at their separators.
inline std::vector<std::string> params(const qdb::Dbca& d) {
    std::vector<std::string> out;
    std::string cur;
    for (int i = 0; i < d.dbparm.len; ++i) {
        const char c = d.dbparm.text[i];
        if (static_cast<unsigned char>(c) == qdb::kParmSeparator) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

// Captures every line written to the output units while it lives.
class Capture {
public:
    Capture() {
        prev_ = qdb::set_output_sink([this](int unit, std::string_view line) {
            lines.emplace_back(unit, std::string(line));
            return !fail_writes;
        });
    }
    ~Capture() { qdb::set_output_sink(std::move(prev_)); }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (auto& l : lines) t.push_back(l.second);
        return t;
    }
    std::vector<std::pair<int, std::string>> lines;
    bool fail_writes = false;

private:
    qdb::OutputSink prev_;
};

// A pool name of 27 characters.
inline std::string P(std::string_view s) { return qdb::pools::name27(s); }

// Tests on a fresh pool registry with room for ten pools, ended afterwards.
class PoolRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        dbsvpi();
        int ier = 0;
        const int ten = 10;
        dbsvpa(&ten, &ier);
    }
    void TearDown() override { dbsvpe(); }
    // Creates a pool (optionally declared GLOBAL) holding the variables given.
    static void pool(std::string_view name, std::vector<std::pair<std::string, std::string>> vars, bool global = false) {
        int rc = 0;
        const std::string p = P(name);
        dbswcr(p.data(), &rc, 27);
        if (global) dbswdc("GL__", p.data(), &rc, 4, 27);
        for (auto& [n, v] : vars) {
            const int li = static_cast<int>(n.size()), lv = static_cast<int>(v.size());
            dbswwr(p.data(), n.data(), &li, v.data(), &lv, &rc, 27, n.size(), v.size());
        }
    }
};

}  // namespace qdbtest
