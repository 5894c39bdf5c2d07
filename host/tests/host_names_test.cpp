// The split of a qualified table name, and the call of a site's routine by name.
#include <gtest/gtest.h>

#include <string>

#include "host/binder/binder.h"
#include "host/binder/call_by_name.h"
#include "host/strings/names.h"

TEST(HostNames, QualifiedNamesSplit) {
    struct Case {
        std::string qualified;
        int err;
        const char* environment;
        const char* table;
    };
    // The environment takes at most 8 characters and the table at most 18. ENVIRONMENT9 has 12 and
    // gives 2, as an empty environment does. An empty table is accepted, as in "ENV.". On an error
    // both outputs are blank, even where the environment alone was good.
    const Case cases[] = {
        {"ENV1.$EXT_LF", 0, "ENV1    ", "$EXT_LF           "},
        {"ABCDEFGH.TABLE_OF_18_CHARS", 0, "ABCDEFGH", "TABLE_OF_18_CHARS "},
        {"NO_POINT_HERE", 1, "        ", "                  "},
        {".TABLE", 2, "        ", "                  "},
        {"ENVIRONMENT9.T", 2, "        ", "                  "},
        {"ENV.", 0, "ENV     ", "                  "},
        {"ENV.TABLE_NAME_OF_19_CH", 3, "        ", "                  "},
        {"ENV.TWO WORDS", 3, "        ", "                  "},
        {"ENV.TWO.POINTS", 3, "        ", "                  "},
    };
    for (const Case& c : cases) {
        std::string q = c.qualified;
        // 27 is 8 for the environment, 1 for the point and 18 for the table. The longest case has
        // 26 characters, so this pads with blanks and cuts nothing.
        q.resize(27, ' ');
        char env[8], table[18];
        int err = -1;
        // The return value only tells success from failure, as 0 or 1; err tells which failure.
        EXPECT_EQ(dbc2ex(q.data(), env, table, &err, 27, 8, 18), c.err != 0) << c.qualified;
        EXPECT_EQ(err, c.err) << c.qualified;
        // The outputs are fixed-width fields with no terminator, hence the explicit lengths.
        EXPECT_EQ(std::string(env, 8), c.environment) << c.qualified;
        EXPECT_EQ(std::string(table, 18), c.table) << c.qualified;
    }
}

namespace {
int called_with = 0;
int site_routine(void* a, void* b) {
    called_with = *static_cast<int*>(a) + *static_cast<int*>(b);
    return 0;
}
}  // namespace

TEST(HostNames, CallByName) {
    // The routine is registered under unpadded names, while the calls below pass them padded to 8
    // characters, so the lookup has to match the two forms.
    host::binder::register_routine("HMQ99", "SITER", reinterpret_cast<void*>(&site_routine));
    int x = 2, y = 40, ier = -1;
    void* args[2] = {&x, &y};
    struct Case {
        const char* load;
        const char* library;
        const char* entry;
        int nargs;
        int ier;
    };
    // An unknown module or entry gives 1; a library other than STEPLIB, or 17 arguments, gives 2.
    // args holds just two pointers, so the count of 17 has to be refused before the arguments are
    // read.
    for (const Case& c : {Case{"HMQ99   ", "STEPLIB ", "SITER   ", 2, 0}, Case{"HMQ98   ", "STEPLIB ", "SITER   ", 2, 1},
                          Case{"HMQ99   ", "STEPLIB ", "OTHER   ", 2, 1}, Case{"HMQ99   ", "MYLIB   ", "SITER   ", 2, 2},
                          Case{"HMQ99   ", "STEPLIB ", "SITER   ", 17, 2}}) {
        // Cleared for each case, so that the 42 (2 + 40) of the first call cannot hide a refused
        // call that still ran the routine.
        called_with = 0;
        EXPECT_EQ(lmcall(c.load, &ier, c.library, c.entry, &c.nargs, args, 8, 8, 8), c.ier) << c.load << c.entry;
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(called_with, c.ier == 0 ? 42 : 0);
    }
    host::binder::unregister_module("HMQ99");
}
