#pragma once
// A session of the front end through the module QDBFRONT (the shared connected session), with
// more lines of the environment's description when a test needs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "qdbfront/sql/tests/session_fixture.h"

namespace qdbtest {

using qdb::Dbca;

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
inline std::string first_param(const Dbca& d) {
    std::string p(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
    return trimmed(p.substr(0, p.find('\xFF')));
}
// The starts of the tokens of the statement analysed last, as its translation for the driver left
// them.
inline std::vector<int> token_starts() {
    using TkNm = int(void*, int*, int*, int*);
    using TkQr = int(void*, const int*, int*, int*, int*, int*);
    static const host::Bound<TkNm> dbtknm{"QDBFRONT", "DBTKNM"};
    static const host::Bound<TkQr> dbtkqr{"QDBFRONT", "DBTKQR"};
    int count = 0, pos = 0, ier = 0;
    dbtknm(nullptr, &count, &pos, &ier);
    std::vector<int> v;
    for (int k = 1; k <= count; ++k) {
        int start = 0, len = 0, kind = 0;
        dbtkqr(nullptr, &k, &start, &len, &kind, &ier);
        v.push_back(start);
    }
    return v;
}

// Connects (see Connected::connect) and leaves the test when it was skipped or failed.
#define QDB_CONNECT(...)                                  \
    do {                                                  \
        connect(__VA_ARGS__);                             \
        if (IsSkipped() || HasFatalFailure()) return;     \
    } while (0)

class Connected : public ConnectedSession {
protected:
    using Exec = int(const char*, Dbca*, Dbca*, std::size_t);
    using Conn = int(const char*, Dbca*, std::size_t);
    using Disc = int(Dbca*);
    using LabW = int(const char*, void*, const int*, Dbca*, std::size_t);
    using SvWr = int(char*, const char*, const int*, const char*, const int*, Dbca*, std::size_t, std::size_t, std::size_t);
    static inline const host::Bound<Exec> dbexec{"QDBFRONT", "DBEXEC"};
    static inline const host::Bound<Conn> dbconn{"QDBFRONT", "DBCONN"};
    static inline const host::Bound<Disc> dbdisc{"QDBFRONT", "DBDISC"};
    static inline const host::Bound<LabW> dblabw{"QDBFRONT", "DBLABW"};
    static inline const host::Bound<SvWr> dbsvwr{"QDBFRONT", "DBSVWR"};

    Connected()
        : ConnectedSession([](const char* s, Dbca* a, Dbca* d, std::size_t n) { return dbexec(s, a, d, n); },
                           [](const char* e, Dbca* a, std::size_t n) { return dbconn(e, a, n); },
                           [](Dbca* a) { return dbdisc(a); }) {}

    // extra: more of the schema, in the dialect ("&ENV" for the environment's owner); decl: more
    // lines of the environment's description ("&ENV" for its name), for which the session connects
    // again once the schema stands.
    void connect(const std::string& extra = "", const std::string& decl = "") {
        open_session("Q", "lf", extra);
        if (IsSkipped() || HasFatalFailure() || decl.empty()) return;
        std::string lines;
        for (std::size_t at = 0; at < decl.size(); ++at) {
            if (decl.compare(at, 4, "&ENV") == 0) {
                lines += env_;
                at += 3;
            } else {
                lines += decl[at];
            }
        }
        dbdisc(&ca);
        declare(lines);
        dbconn(env_.c_str(), &ca, env_.size());
        ASSERT_EQ(ca.dbcod, 0) << first_param(ca);
    }
    void TearDown() override { close_session(); }

    std::string t(const char* table) const { return env_ + "." + table; }
    void label(const char* name, Da& da) {
        char n[18];
        qdb::put_fixed(n, 18, name);
        const int len = int(qdb::sqlda_size(da.get()->sqln));
        Dbca lab{};
        dblabw(n, da.get(), &len, &lab, 18);
        ASSERT_TRUE(lab.dbcod == 0 || lab.dbcod == 845);
    }
    // Writes a variable of the global pool.
    void set_global(const std::string& name, const std::string& value) {
        char pool[27];
        qdb::put_fixed(pool, 27, "$GLOBAL");
        const int ln = int(name.size()), lv = int(value.size());
        Dbca d{};
        dbsvwr(pool, name.data(), &ln, value.data(), &lv, &d, 27, name.size(), value.size());
        ASSERT_EQ(d.dbcod, 0);
    }
};

}  // namespace qdbtest
