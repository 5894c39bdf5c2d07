// The option table and its defaults, the options of a command built from the pools in their
// order of precedence, the parameters a procedure needs, and the order array.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/options.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace {

using qdb::cmd::hr;
using qdb::cmd::rec;

// Creates the pool if need be and writes one name with its value, for options and parameters
// alike. The result of the creation is overwritten, so an existing pool is no obstacle; only the
// write is asserted. Lengths go in twice, once as arguments of the routine and once as the
// trailing string lengths.
void write_options(const std::string& pool, const std::string& name, const std::string& value) {
    const std::string p = qdb::fixed(pool, 27);
    int rc = 0;
    dbswcr(p.data(), &rc, 27);
    const int ln = int(name.size()), lv = int(value.size());
    dbswwr(p.data(), name.data(), &ln, value.data(), &lv, &rc, 27, name.size(), value.size());
    ASSERT_EQ(rc, 0) << pool << " " << name;
}

// The result is ignored, so a pool that was never created may be dropped too.
void drop(const std::string& pool) {
    const std::string p = qdb::fixed(pool, 27);
    int rc = 0;
    dbswdr(p.data(), &rc, 27);
}

// Returns the options now in the shared context as name and value pairs, in their stored order.
// The fields are 36 and 14 characters, blank-padded and not terminated, hence the explicit widths
// and the trimming.
std::vector<std::pair<std::string, std::string>> context() {
    std::vector<std::pair<std::string, std::string>> out;
    const qdb::cmd::Gsccxt& c = rec().cxt;
    for (int i = 0; i < c.nopt; ++i)
        out.emplace_back(std::string(host::rtrim({c.name[i], 36})), std::string(host::rtrim({c.value[i], 14})));
    return out;
}

// Fixture for tests that build a command's options from pools. Pools, context and error area
// outlive a single test, so TearDown drops each pool the tests write.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        dbsvpi();
        int ier = 0;
        ASSERT_EQ(gsindf(&ier), 0);
        int rc = 0;
        // The padded name is a temporary that lives until the end of the call, so its data pointer
        // holds for the call but could not be kept.
        dbswcr(qdb::fixed("$GLOBAL_DM", 27).data(), &rc, 27);
        dbswdc("GLDM", qdb::fixed("$GLOBAL_DM", 27).data(), &rc, 4, 27);
        ASSERT_EQ(rc, 0);
    }
    void TearDown() override {
        for (const char* p : {"$LOCAL_DM", "$GLOBAL_DM_TEMP", "$GLOBAL_DM", "$DEFAULT_DM", "$LOCAL"}) drop(p);
        gscxtz();
        gsclr1();
    }
    // Builds the context for one procedure. The error code is cleared first, so what a test reads
    // in dbcod afterwards comes from this call.
    int vaco(const std::string& proc, int* ier) {
        const std::string p = qdb::fixed(proc, 8);
        hr().service.dbcod = 0;
        return gsvaco(p.data(), ier, 8);
    }
};

// Pins the size of the table so that a lost or added row is noticed.
TEST(OptionTable, HoldsTheTriplesOfEachProcedure) {
    const qdb::cmd::OptionTable& t = qdb::cmd::option_table();
    ASSERT_EQ(t.triples.size(), 135u);
    std::map<std::string, int> per;
    // Triples without a procedure are not counted. The five counts add up to 105, so 30 of the 135
    // triples are of that kind.
    for (const auto& tr : t.triples)
        if (!tr.proc.empty()) ++per[std::string(host::rtrim(tr.proc))];
    EXPECT_EQ(per, (std::map<std::string, int>{{"SELECT2", 26}, {"SELECT3", 24}, {"INSERT", 19}, {"UPDATE", 19},
                                                {"DELETE", 17}}));
    EXPECT_EQ(t.defaults.size(), 16u);
    EXPECT_EQ(t.applicable.size(), 39u);
}

// gsvlic answers through ier while its return value stays 0. A known option with a wrong value
// gives 25 and error 220; an option the procedure does not have gives 21 and no error.
TEST_F(Options, TriplesAreCheckedOverTheirWholeFields) {
    struct Case {
        const char* proc;
        const char* opt;
        const char* val;
        int ier;
    };
    // Trailing blanks do not matter, since a value is padded to 14 anyway, but case does: "yes" is
    // refused. API/SQL gives 21 for AUTOCOMMIT although SELECT2 has that option.
    const Case cases[] = {
        {"SELECT2", "IF_SELECT_FAILS", "NEXT_COMM", 0},
        {"SELECT2", "IF_SELECT_FAILS", "NEXT_COMP", 25},
        {"SELECT2", "EXTRACT_COMPONENTS", "YES   ", 0},
        {"SELECT2", "EXTRACT_COMPONENTS", "yes", 25},
        {"SELECT2", "GEN_NEW_COID", "YES", 21},
        {"API/SQL", "AUTOCOMMIT", "ON", 21},
        {"DELETE", "FORCE_LIST", "COI", 0},
    };
    for (const Case& c : cases) {
        const std::string p = qdb::fixed(c.proc, 8), o = qdb::fixed(c.opt, 36), v = qdb::fixed(c.val, 14);
        int ier = -1;
        hr().service.dbcod = 0;
        EXPECT_EQ(gsvlic(p.data(), o.data(), v.data(), &ier, 8, 36, 14), 0);
        EXPECT_EQ(ier, c.ier) << c.proc << " " << c.opt << " " << c.val;
        EXPECT_EQ(hr().service.dbcod, c.ier == 25 ? 220 : 0) << c.opt;
    }
}

// With no option written to a pool, SELECT2 gets ten options, all from the defaults, and their
// order is part of the check.
TEST_F(Options, DefaultsFillTheContextInTableOrder) {
    int ier = 0;
    ASSERT_EQ(vaco("SELECT2", &ier), 0);
    EXPECT_EQ(context(), (std::vector<std::pair<std::string, std::string>>{
                             {"CUROUTSTREAM_CURSOR", "NEW"},
                             {"DENY_BLANK_CONSTRAINT_IF_NOT_EXIST", "NO"},
                             {"EXTRACT_COMPONENTS", "YES"},
                             {"IDENTIFICATION", "LOCAL"},
                             {"IF_SELECT_FAILS", "NEXT_COI"},
                             {"PROCESS_COMPONENTS", "SELECTED"},
                             {"PROCESS_LONG_FIELDS", "NO"},
                             {"AUTOCOMMIT", "OFF"},
                             {"SYMB_VAR", "NONE"},
                             {"PROCESS_LF_RELATIONS", "NO"},
                         }));
    // An option set that the procedure does not have is left out; a list option is added.
    write_options("$LOCAL_DM", "GEN_NEW_COID", "NO");
    write_options("$LOCAL_DM", "GENERATE_LIST", "COMP");
    // Ten defaults and GENERATE_LIST make 11; GEN_NEW_COID does not count. The added option comes
    // after the defaults.
    ASSERT_EQ(vaco("SELECT2", &ier), 0);
    EXPECT_EQ(context().size(), 11u);
    EXPECT_EQ(context().back(), (std::pair<std::string, std::string>{"GENERATE_LIST", "COMP"}));
    // The pools still hold both options, so an empty context shows that it is rebuilt for each
    // procedure and not added to.
    ASSERT_EQ(vaco("API/SQL", &ier), 0);
    EXPECT_TRUE(context().empty());
}

// Raises the pools one at a time, from the defaults through $GLOBAL_DM and $GLOBAL_DM_TEMP to
// $LOCAL_DM, and reads the same option after each step.
TEST_F(Options, PoolsTakePrecedenceInTheirOrder) {
    const std::string opt = "IF_SELECT_FAILS";
    // Validates again on each call, because gsarco reads the context and would not see a pool
    // written since the last validation.
    auto value = [&] {
        int ier = 0;
        EXPECT_EQ(vaco("SELECT2", &ier), 0);
        char v[14];
        gsarco(opt.data(), v, &ier, opt.size(), sizeof v);
        return std::string(host::rtrim({v, 14}));
    };
    EXPECT_EQ(value(), "NEXT_COI");
    write_options("$GLOBAL_DM", opt, "NEXT_COMM");
    EXPECT_EQ(value(), "NEXT_COMM");
    // Puts the global pool back to the default's value, so that NEXT_COMM in the next step can
    // only come from $GLOBAL_DM_TEMP. Each step has to change the answer to prove anything.
    write_options("$GLOBAL_DM", opt, "NEXT_COI");
    write_options("$GLOBAL_DM_TEMP", opt, "NEXT_COMM");
    EXPECT_EQ(value(), "NEXT_COMM");
    write_options("$LOCAL_DM", opt, "NEXT_COI");
    EXPECT_EQ(value(), "NEXT_COI");
}

// Each refusal has its own pair of codes: 11 with 240 for a missing option, 25 with 220 for a
// wrong value. An unknown procedure gives 2090.
TEST_F(Options, RefusalsOfTheValidation) {
    int ier = 0;
    // FORCE_LIST has no default.
    EXPECT_EQ(vaco("SELECT3", &ier), 1);
    EXPECT_EQ(ier, 11);
    EXPECT_EQ(hr().service.dbcod, 240);
    write_options("$LOCAL_DM", "IF_SELECT_FAILS", "NEXT_COMP");
    EXPECT_EQ(vaco("SELECT2", &ier), 1);
    EXPECT_EQ(ier, 25);
    EXPECT_EQ(hr().service.dbcod, 220);

    // A procedure the validation does not know.
    std::memcpy(rec().apio.proc, "TRANSLA3", 8);
    EXPECT_EQ(gsvali(&ier), 1);
    EXPECT_EQ(hr().service.dbcod, 2090);
    // A blank procedure is accepted. The error of the call before is cleared first, to show that
    // this one reports nothing.
    std::memcpy(rec().apio.proc, "        ", 8);
    hr().service.dbcod = 0;
    EXPECT_EQ(gsvali(&ier), 0);
    EXPECT_EQ(hr().service.dbcod, 0);
}

// gsvali takes the procedure from the shared record, builds its options and then looks for the
// parameters those options call for.
TEST_F(Options, ParametersEachProcedureNeeds) {
    struct Case {
        const char* proc;
        std::vector<std::pair<std::string, std::string>> options;  // into $LOCAL_DM
        std::vector<std::string> parameters;                      // into $LOCAL
        int ier;
        int error;
        const char* param;
    };
    // The first parameter found missing is the one named. INSERT without any names $CURINSTREAM;
    // once that is there and GENERATE_LIST is set, it names $GENERATE_LIST_STREAM. With
    // EXTRACT_COMPONENTS at SIMULATE, SELECT3 no longer needs $CUROUTSTREAM.
    const Case cases[] = {
        {"INSERT", {}, {}, 2, 715, "$CURINSTREAM"},
        {"INSERT", {}, {"$CURINSTREAM"}, 0, 0, ""},
        {"INSERT", {{"GENERATE_LIST", "COI"}}, {"$CURINSTREAM"}, 2, 715, "$GENERATE_LIST_STREAM"},
        {"UPDATE", {{"SUBTRACT_LIST", "COMP"}}, {"$CURINSTREAM"}, 2, 715, "$SUBTRACT_LIST_STREAM"},
        {"DELETE", {{"FORCE_LIST", "COI"}}, {}, 2, 715, "$FORCE_LIST_STREAM"},
        {"DELETE", {{"FORCE_LIST", "COI"}}, {"$FORCE_LIST_STREAM"}, 0, 0, ""},
        {"SELECT3", {{"FORCE_LIST", "COMP"}}, {"$FORCE_LIST_STREAM"}, 2, 715, "$CUROUTSTREAM"},
        {"SELECT3", {{"FORCE_LIST", "COMP"}, {"EXTRACT_COMPONENTS", "SIMULATE"}}, {"$FORCE_LIST_STREAM"}, 0, 0, ""},
        // Past its options, SELECT2 resolves its orders: none is an error.
        {"SELECT2", {{"EXTRACT_COMPONENTS", "NO"}}, {}, 5, 2070, " 100"},
        {"SELECT2", {{"EXTRACT_COMPONENTS", "SIMULATE"}}, {}, 5, 2070, " 100"},
        {"EXPORTLF", {}, {"$SOURCE_ACCESS_METHOD", "$SOURCE_ACCESS_METHOD_DATA"}, 0, 0, ""},
        {"IMPORTLF", {}, {"$SOURCE_ACCESS_METHOD", "$SOURCE_ACCESS_METHOD_DATA"}, 2, 715, "$TARGET_ACCESS_METHOD"},
        {"DELETELF", {}, {"$CURRENT_ACCESS_METHOD"}, 2, 715, "$CURRENT_ACCESS_METHOD_DATA"},
        {"API/SQL", {}, {}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Both pools are dropped and made anew for each case, so no option or parameter carries
        // over. The UNUSED entry makes sure that they exist even when a case writes nothing.
        drop("$LOCAL_DM");
        drop("$LOCAL");
        write_options("$LOCAL", "UNUSED", "X");
        write_options("$LOCAL_DM", "UNUSED", "X");
        for (const auto& [o, v] : c.options) write_options("$LOCAL_DM", o, v);
        // The same value serves for stream names and access methods, as these cases depend only on
        // whether a parameter is there.
        for (const std::string& p : c.parameters) write_options("$LOCAL", p, "STREAM");
        qdb::put_fixed(rec().apio.proc, 8, c.proc);
        hr().service.dbcod = 0;
        int ier = 0;
        const int failed = gsvali(&ier);
        EXPECT_EQ(failed, c.ier ? 1 : 0) << c.proc << " " << c.param;
        EXPECT_EQ(ier, c.ier) << c.proc << " " << c.param;
        // A list option set nowhere leaves its look-up's report behind; the validation passes.
        if (c.error) {
            EXPECT_EQ(hr().service.dbcod, c.error) << c.proc << " " << c.param;
            const qdb::Dbca& d = hr().service;
            // The length is signed; a negative one is raised to 0 before the conversion, which
            // would otherwise turn it into a huge size.
            const std::string first(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
            // Parameters are separated by the byte FF, so the first ends there or at the end of
            // the text. Only trailing blanks are trimmed, which keeps the leading one of " 100".
            EXPECT_EQ(host::rtrim(first.substr(0, first.find('\xFF'))), c.param) << c.proc;
        }
    }
}

// Writes an order through the routine's own interface.
int write_order(const std::string& text, const std::string& objet, int mode) {
    // Each buffer is larger than its text by at least two bytes, the same margin read_order has
    // over 8192 and 64.
    std::vector<char> t(text.size() + 64), o(objet.size() + 2);
    qdb::cmd::vc_put(t.data(), t.size(), text);
    qdb::cmd::vc_put(o.data(), o.size(), objet);
    // Fixed numbers stored with each order. The negative one shows on reading back that the sign
    // is kept.
    const int a = 1, b = 2, c = 3, d = -4;
    int ier = 0;
    gsordw(t.data(), o.data(), o.data(), &a, &b, &c, &d, "Y", &mode, &ier, t.size(), o.size(), o.size(), 1);
    return ier;
}

// Reads the order at the current position and moves on to the next, returning text and object
// joined by a bar. Past the last order both are empty, so the result is "|" and ier is 100.
std::string read_order(int* ier, int* last = nullptr) {
    char text[8194], objet[66], vue[66], flag = ' ';
    int a = 0, b = 0, c = 0, d = 0;
    gsordr(text, objet, vue, &a, &b, &c, &d, &flag, ier, sizeof text, sizeof objet, sizeof vue, 1);
    if (last) *last = d;
    return std::string(qdb::cmd::vc_view(text)) + "|" + std::string(qdb::cmd::vc_view(objet));
}

// The array is shared state without a fixture, so each part starts with gsordi and gsorda, and the
// test ends with gsordi.
TEST(OrderArray, GrowsKeepsOrderAndWraps) {
    int ier = 0;
    gsordi(&ier);
    gsorda(&ier);
    // The 200 texts alone come to 18492 bytes: 90 fixed characters each and 492 digits. What is
    // stored beside each text takes the array past 20 blocks of 1024.
    for (int k = 1; k <= 200; ++k) ASSERT_EQ(write_order("STATEMENT " + std::to_string(k) + std::string(80, '.'), "O", 1), 0);
    EXPECT_GT(rec().apio.size, 1024 * 20);
    EXPECT_EQ(rec().apio.size % 1024, 0);
    // Mode 2 puts the order in front of the others, where mode 1 appends; it is therefore the
    // first one read back.
    ASSERT_EQ(write_order("FIRST", "F", 2), 0);
    rec().apio.cur = 1;
    int d = 0;
    EXPECT_EQ(read_order(&ier, &d), "FIRST|F");
    EXPECT_EQ(d, -4);
    // The 200 appended orders follow in the order they were written. One more read reports the end
    // with 100, and the one after that starts again at the front.
    for (int k = 1; k <= 200; ++k) ASSERT_EQ(read_order(&ier), "STATEMENT " + std::to_string(k) + std::string(80, '.') + "|O");
    EXPECT_EQ(read_order(&ier), "|");
    EXPECT_EQ(ier, 100);
    EXPECT_EQ(read_order(&ier), "FIRST|F");
    // A statement ending in what looks like a header is read back whole.
    gsordi(&ier);
    gsorda(&ier);
    // Joined character by character, because a zero byte inside a literal would end the text
    // there. The result is 11 bytes long.
    const std::string tricky = std::string("X") + '\0' + '\1' + "ABCDEFGY";
    ASSERT_EQ(write_order(tricky, "T", 1), 0);
    rec().apio.cur = 1;
    EXPECT_EQ(read_order(&ier), tricky + "|T");
    // The orders may not pass 32767 bytes in all.
    gsordi(&ier);
    gsorda(&ier);
    for (int k = 0; k < 3; ++k) ASSERT_EQ(write_order(std::string(8000, 'S'), "O", 1), 0);
    EXPECT_EQ(write_order(std::string(8000, 'S'), "O", 1), 0);
    // Four texts take 32000 bytes and still fit; a fifth would need 40000. It is refused with 1
    // and the count stays at 4.
    EXPECT_EQ(write_order(std::string(8000, 'S'), "O", 1), 1);
    EXPECT_EQ(rec().apio.count, 4);
    gsordi(&ier);
}

TEST(OrderArray, OptionLookUpComparesThirtySixCharacters) {
    gscxtz();
    qdb::cmd::Gsccxt& c = rec().cxt;
    // Fills all 36 characters of the name, so no blank marks where it ends.
    qdb::put_fixed(c.name[0], 36, std::string(36, 'N'));
    qdb::put_fixed(c.value[0], 14, "V");
    c.nopt = 1;
    int slot = 0, ier = 0;
    const std::string forty = std::string(36, 'N') + "    ";
    orspar(forty.data(), &slot, &ier, forty.size());
    // Slots count from 1, and the four blanks beyond the 36th character do not prevent the match.
    EXPECT_EQ(slot, 1);
    const std::string other = std::string(36, 'N') + "X";
    orspar(other.data(), &slot, &ier, other.size());
    // The first 36 characters agree, but a 37th that is not blank makes it a different name.
    EXPECT_EQ(ier, 1);
    char v[20];
    EXPECT_EQ(gsarco("ABSENT", v, &ier, 6, sizeof v), 1);
    // The buffer was never initialised and is wider than a stored value of 14, so the blanks show
    // that a failed look-up clears its full length.
    EXPECT_EQ(std::string(v, 20), std::string(20, ' '));
    gscxtz();
}

}  // namespace
