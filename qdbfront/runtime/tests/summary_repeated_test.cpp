// The summary for the caller given again and again for the same text and outcome, with the error
// trace switched on and off in between: the areas are the same each time, and the summary is
// logged exactly while the trace is on.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host/globals/globals.h"
#include "qdbfront/runtime/pools.h"
#include "qdbfront/runtime/tests/fixture.h"

namespace {

bool fixed_id_summary_repeated(char id[8]) {
    std::memcpy(id, "SYSID018", 8);
    return true;
}

struct Summary {
    qdb::Dbca op, mine, save, work;
};

Summary summarise(const std::string& text, int e) {
    Summary s;
    dberin(&s.op, "OPERATION", 9);
    if (e != 0) {
        const int npar = 0;
        dberd2(&s.op, "DBOPER", &e, &npar, " ", 6, 1);
    }
    std::memset(static_cast<void*>(&s.mine), 0x55, sizeof s.mine);
    dbgerr(&s.op, text.data(), &s.mine, &s.save, text.size());
    s.work = qdb::areas().work;
    return s;
}

bool same(const qdb::Dbca& a, const qdb::Dbca& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(SummaryRepeated, SameAreasWhateverTheErrorTrace) {
    qdb::set_system_id_source(fixed_id_summary_repeated);
    dbsvpi();
    int ier = 0;
    const int ten = 10;
    dbsvpa(&ten, &ier);
    host::set_gmacer_name("DBTESTER");
    const std::string pool = qdb::pools::name27("$LOG_PIRATE");
    auto logged = [&]() -> std::string {
        char value[1024];
        const int lid = 8, lm = 1024;
        int lr = 0, rc = 0;
        dbswre(pool.data(), "SYSID018", &lid, value, &lm, &lr, &rc, 27, 8, sizeof value);
        return rc == 0 ? std::string(value, 8) : "rc " + std::to_string(rc);
    };
    qdb::TraceSwitch& et = qdb::areas().dbctra;
    const int saved = et.level;
    // Two texts and their outcomes in turn, so that each lookup has another one between.
    struct Case {
        std::string text;
        int e, code;
    };
    const Case cases[] = {{"FETCH C1 USING DESCRIPTOR :L;", 430, 10}, {"FETCH C1 USING DESCRIPTOR :L;", 0, 0},
                          {"OPEN C1;", 2070, 15}, {"FETCH C1 USING DESCRIPTOR :L;", 430, 10}};
    et.level = 0;
    std::vector<Summary> first;
    for (const Case& c : cases) first.push_back(summarise(c.text, c.e));
    for (int level : {1, 0, 2, 0}) {
        et.level = level;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            // A mark that only a logged summary replaces.
            const int mark = 999, npar = 0;
            const int keep = et.level;
            et.level = 1;
            qdb::Dbca scratch;
            dberd2(&scratch, "DBMARK", &mark, &npar, " ", 6, 1);
            et.level = keep;
            const Summary s = summarise(c.text, c.e);
            SCOPED_TRACE(c.text + " " + std::to_string(c.e) + " level " + std::to_string(level));
            EXPECT_EQ(s.mine.dbcod, c.code);
            EXPECT_TRUE(same(s.mine, first[i].mine));
            EXPECT_TRUE(same(s.save, first[i].save));
            EXPECT_TRUE(same(s.op, first[i].op));
            EXPECT_TRUE(same(s.work, s.mine));
            // The operation's own report of an error is logged too while the trace is on.
            EXPECT_EQ(logged(), level >= 1 && (c.code != 0 || level >= 3) ? qdb::fmt_i(c.code, 8) : "     999");
        }
    }
    et.level = saved;
    dbsvpe();
    qdb::set_system_id_source(nullptr);
}
