/*
 * Gives tests a fixture that connects to a database, creates the pool %%VELKA, and undoes both
 * afterwards. Its helpers turn C++ strings into the length-prefixed or blank-padded arguments the
 * bound routines take, and fold a return code and ier into one value to compare. The lengths of
 * character arguments follow at the end of a call, so a buffer and its length must change
 * together. Variables live in the pools and not in the fixture object, so a test that lists or
 * counts them has to mind what earlier tests wrote.
 */
#pragma once
// A session through the module PDVARVWS as other modules reach it, with the pool routines and
// the pools of the front end at hand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace pdvtest {

using qdb::Dbca;

// A length-prefixed text of declared length n.
inline std::string lp(const std::string& s, std::size_t n = 0) {
    // n is the least size of the whole buffer, prefix included, and not the length stored:
    // lp("$A") gives the bytes 00 02 24 41, and lp("$A", 6) adds two blanks that the prefix does
    // not count.
    std::string v(std::max(n, s.size() + 2), ' ');
    host::store_be16(v.data(), std::uint16_t(s.size()));
    std::memcpy(v.data() + 2, s.data(), s.size());
    return v;
}
// A text blank-padded or cut to n characters.
inline std::string fixed(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }
// Needs at least the two prefix bytes; filler past the stored length is left out.
inline std::string lp_text(const std::string& v) { return v.substr(2, host::load_be16(v.data())); }

class PoolSession : public qdbtest::Connected {
protected:
    using Write = int(const int*, const char*, const char*, int*, std::size_t, std::size_t);
    using Read = int(const int*, const char*, char*, int*, std::size_t, std::size_t);
    using Read2 = int(const int*, const char*, char*, int*, int*, std::size_t, std::size_t);
    using Fetch = int(const int*, char*, int*, char*, int*, int*, std::size_t, std::size_t);
    using Rewind = int(const int*, int*);
    using Del = int(const int*, const char*, int*, std::size_t);
    using Drop = int(const char*, int*, std::size_t);
    static inline const host::Bound<Write> dmparw{"PDVARVWS", "DMPARW"};
    static inline const host::Bound<Read> dmparr{"PDVARVWS", "DMPARR"};
    static inline const host::Bound<Read2> dmparr2{"PDVARVWS", "DMPARR2"};
    static inline const host::Bound<Fetch> dmparf{"PDVARVWS", "DMPARF"};
    static inline const host::Bound<Rewind> dmparb{"PDVARVWS", "DMPARB"};
    static inline const host::Bound<Del> dmpard{"PDVARVWS", "DMPARD"};
    static inline const host::Bound<Drop> dmpdpo{"PDVARVWS", "DMPDPO"};
    using Pool = int(char*, Dbca*, std::size_t);
    using Gp = int(const char*, char*, Dbca*, std::size_t, std::size_t);
    static inline const host::Bound<Pool> dbsvcr{"QDBFRONT", "DBSVCR"};
    static inline const host::Bound<Pool> dbsvdr{"QDBFRONT", "DBSVDR"};
    static inline const host::Bound<Gp> dbsvgp{"QDBFRONT", "DBSVGP"};

    void SetUp() override {
        host::journal::reset();
        QDB_CONNECT();
        make_pool("%%VELKA");
    }
    void TearDown() override {
        // The pool is dropped while the session is still open. The journal reset keeps a failure
        // armed in one test out of the next.
        drop_pool("%%VELKA");
        host::journal::reset();
        guerjo();
        close_session();
    }
    // The "GLOBAL" pool outlives a session: the macros of earlier tests go.
    void clear_global() {
        static const host::Bound<int(const int*, int*)> dmparb{"PDVARVWS", "DMPARB"};
        static const host::Bound<int(const int*, char*, int*, char*, int*, int*, std::size_t, std::size_t)> dmparf{
            "PDVARVWS", "DMPARF"};
        static const host::Bound<int(const int*, const char*, int*, std::size_t)> dmpard{"PDVARVWS", "DMPARD"};
        const int kind = 2;
        int ier = 0;
        // Names are gathered first and deleted afterwards, so no deletion falls between two steps
        // of the listing. A failed ASSERT leaves only this method; its caller goes on.
        std::vector<std::string> names;
        ASSERT_EQ(dmparb(&kind, &ier), 0);
        char name[64], value[1024];
        int ln = 0, lv = 0;
        while (dmparf(&kind, name, &ln, value, &lv, &ier, 64, 1024) == 0) names.emplace_back(name, std::size_t(ln));
        for (const std::string& n : names) {
            const std::string v = lp(n);
            ASSERT_EQ(dmpard(&kind, v.data(), &ier, v.size()), 0) << n;
        }
    }
    static void make_pool(const std::string& name) {
        host::Fixed<27> p(name);
        Dbca ca{};
        dbsvcr(p.data(), &ca, 27);
    }
    static void drop_pool(const std::string& name) {
        host::Fixed<27> p(name);
        Dbca ca{};
        dbsvdr(p.data(), &ca, 27);
    }
    static std::string global_pool() {
        char p[27];
        Dbca ca{};
        dbsvgp("GLOBAL    ", p, &ca, 10, 27);
        return std::string(host::rtrim(std::string_view(p, 27)));
    }
    int write(int kind, const std::string& name, const std::string& value) {
        const std::string n = lp(name), v = lp(value);
        int ier = 0;
        return dmparw(&kind, n.data(), v.data(), &ier, n.size(), v.size()) ? ier : 0;
    }
    // The value, or "ier N".
    std::string read(int kind, const std::string& name, std::size_t room = 1026) {
        const std::string n = lp(name);
        // The room includes the two length bytes, so 1026 leaves 1024 characters. The '#' filler
        // would show in the result if a length were stored without its text.
        std::string v(room, '#');
        int ier = 0;
        if (dmparr(&kind, n.data(), v.data(), &ier, n.size(), v.size())) return "ier " + std::to_string(ier);
        return lp_text(v);
    }
};

}  // namespace pdvtest
