// Definitions of the current project through the host interface: loading and counting with the
// shortcuts of sets already loaded, the checks every routine makes, the answers of an object's
// property query, and the administration of attribute instances and ranges.
#include "pdhostif/tests/property_test_support.h"

namespace {

using namespace pdhostif_test;
// The bound entries, not the module's own declarations of the same names.
using pdhostif_test::gpiqpt, pdhostif_test::gpiqpa, pdhostif_test::gpiqpp, pdhostif_test::gpinpt,
    pdhostif_test::gpinpr, pdhostif_test::gpilpa, pdhostif_test::gpiwpa, pdhostif_test::gpidpa,
    pdhostif_test::gpiapr;
namespace journal = host::journal;

TEST_F(Properties, CountingLoadsOnceForTheSameSetAndAgainForAnother) {
    current("PROJ_A");
    journal::record(true);
    // The loads are running totals, not calls per step. The second step repeats the first pair and
    // leaves the total at 1; changing only the link to LNK2 raises it to 2.
    struct Step {
        const char *attribute, *link;
        int count, loads;  // the count, and PMIRPA calls so far
    } steps[] = {
        {"BEARING_LOADS", "LNK1", 2, 1},
        {"BEARING_LOADS", "LNK1", 2, 1},
        {"BEARING_LOADS", "LNK2", 1, 2},
        {"NO_SUCH_INSTANCE", "LNK1", 0, 3},  // code "00000000": nothing to count
        {"", "", 0, 4},                      // blank names: a part without a property attribute
    };
    for (const Step& s : steps) {
        // Starting from -1 makes a count of 0 an answer that was really written, which matters for
        // the last two steps.
        int count = -1;
        EXPECT_EQ(load_instance(s.attribute, s.link, &count), 0);
        EXPECT_EQ(count, s.count) << s.attribute << " " << s.link;
        EXPECT_EQ(journal::count("PMIRPA"), s.loads) << s.attribute << " " << s.link;
    }
    // Five steps but two counting calls: one for LNK1 and one for LNK2. The repeated step uses the
    // count already there, and the two steps without attributes have nothing to count.
    EXPECT_EQ(journal::count("PMINPA"), 2);
    int refused = -1;
    EXPECT_EQ(load_instance("BEARING LOADS", "LNK1", &refused), 16410);  // blanks inside are no name
    // The labels of the instance were prepared (and any of an earlier load freed) before each load.
    EXPECT_EQ(host::propmem::state().instance.label, ":0PA30PRO_ATT_INS_F");

    int count = -1, ier = -1;
    // The second pass must give the same count without a second PMIRPT call, as the types are
    // loaded by then.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(gpinpt(&count, &ier), 0);
        EXPECT_EQ(count, 2);
    }
    EXPECT_EQ(journal::count("PMIRPT"), 1);
    const std::string a = fixed("ENVA", 8), b = fixed("ENVB", 8);
    EXPECT_EQ(gpinpr(a.data(), &count, &ier, 8), 0);
    EXPECT_EQ(count, 1);
    // Three calls in all, for ENVA, ENVA and ENVB, reach PMINPR twice: the repeated environment is
    // answered from the count kept.
    EXPECT_EQ(gpinpr(a.data(), &count, &ier, 8), 0);
    EXPECT_EQ(gpinpr(b.data(), &count, &ier, 8), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(journal::count("PMINPR"), 2);
}

TEST_F(Properties, AProjectWithoutPropertyTypesCountsNone) {
    current("PROJ_B");
    int count = -1, ier = -1;
    // Having no types is an answer, not an error: the routine returns 0, and ier, which starts at
    // -1, must come back as 0.
    EXPECT_EQ(gpinpt(&count, &ier), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ier, 0);
}

TEST_F(Properties, ChecksAndFailuresGiveTheirErrors) {
    struct Case {
        const char* what;
        const char* project;  // current project, "" for none
        const char* fault;    // routine made to fail with 9001
        const char* environment;
        // A failing step's own code is not always the one reported. 9001 from PMINPR comes through
        // as it is, while a failing CRKTST is reported as 16410, like a refused name, and a
        // failing CRKSUP as 16600.
        int ier, texts;  // the error and its number of text parameters
    } cases[] = {
        {"no project", "", "", "ENVA", 16602, 1},
        {"refused name", "PROJ_A", "", "EN\tA", 16410, 0},
        {"name test fails", "PROJ_A", "CRKTST", "ENVA", 16410, 0},
        {"memory fails", "PROJ_A", "PMINPR", "ENVA", 9001, 0},
        {"labels cannot be prepared", "PROJ_A", "CRKSUP", "ENVA", 16600, 0},
    };
    for (const Case& c : cases) {
        // Each case starts without a project, so the first one really has none and the others set
        // their own.
        host::propmem::state().project.clear();
        if (*c.project) current(c.project);
        if (*c.fault) journal::fail(c.fault, 9001);
        const std::string env = fixed(c.environment, 8);
        int count = -1, ier = 0;
        EXPECT_EQ(gpinpr(env.data(), &count, &ier, 8), 1) << c.what;
        EXPECT_EQ(ier, c.ier) << c.what;
        // An error need not be pending after the failure, but if one is, it must be the error
        // returned in ier.
        EXPECT_EQ(host::pending_error() == 0 || host::pending_error() == c.ier, true) << c.what;
        EXPECT_EQ(text_count(), c.texts) << c.what;
        // The count starts at -1, so this also checks that a failing call sets its output to 0
        // instead of leaving it alone.
        EXPECT_EQ(count, 0) << c.what;
        journal::reset();
        guerjo();
    }
}

TEST_F(Properties, ARefusedNameCarriesTheTestsCodeAndTheHostMayWithdrawTheFailure) {
    current("PROJ_A");
    const std::string env = fixed("EN\x1f", 8);
    int flag = -1, ier = 0;
    EXPECT_EQ(gpiqpt(env.data(), &flag, &ier, 8), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(int_param(), 3);  // a character the name test refuses
    guerjo();
    host::set_withdraw_errors(true);
    // The same refused name as before: once the host withdraws errors, both the return value and
    // ier say success.
    EXPECT_EQ(gpiqpt(env.data(), &flag, &ier, 8), 0);
    EXPECT_EQ(ier, 0);
    // Switched off before the valid name is tried, so that the success of the last call comes from
    // the name and not from a withdrawn failure.
    host::set_withdraw_errors(false);
    const std::string good = fixed("ENVA", 8);
    EXPECT_EQ(gpiqpt(good.data(), &flag, &ier, 8), 0);
    EXPECT_EQ(flag, 1);
}

TEST_F(Properties, TheCountingOfTypesGivesNoProjectNameWithItsError) {
    int count = -1, ier = 0;
    // Without a project this gives 16602, as gpinpr does, but with no text parameter where gpinpr
    // gives one.
    EXPECT_EQ(gpinpt(&count, &ier), 1);
    EXPECT_EQ(ier, 16602);
    EXPECT_EQ(text_count(), 0);
}

TEST_F(Properties, TheObjectQueryTellsFoundNotFoundAndFailure) {
    current("PROJ_A");
    // The query needs the toolkit that the first open starts; in a module where no session was
    // opened it fails with 16628.
    open_session();
    struct Case {
        const char* row;
        const char* fault;
        // The return value and found are separate answers. A missing row is a success with found
        // 0, ROW-12 and ROW-15 are found with a count of 0 and no attribute name, and only the
        // failing PMIQPP returns 1.
        int r, ier, found, count;
        const char* attribute;
    } cases[] = {
        {"ROW-1", "", 0, 0, 1, 2, "BEARING_LOADS"},
        {"ROW-NONE", "", 0, 0, 0, 0, ""},  // 16611 withdrawn
        {"ROW-12", "", 0, 0, 1, 0, ""},
        {"ROW-15", "", 0, 0, 1, 0, ""},
        {"ROW-1", "PMIQPP", 1, 9002, 0, 0, ""},
    };
    for (const Case& c : cases) {
        if (*c.fault) journal::fail(c.fault, 9002);
        const std::string row = fixed(c.row, 42);
        // Filled with x so that the cases expecting an empty name prove that the routine blanked
        // it.
        std::string attribute(70, 'x');
        int count = -1, found = -1, ier = -1;
        EXPECT_EQ(gpiqpp(row.data(), attribute.data(), &count, &found, &ier, 42, 70), c.r) << c.row;
        EXPECT_EQ(ier, c.ier) << c.row;
        EXPECT_EQ(found, c.found) << c.row;
        EXPECT_EQ(count, c.count) << c.row;
        EXPECT_EQ(trimmed(attribute), c.attribute) << c.row;
        if (c.ier == 0) {
            // For the missing row, a cleared ier is not enough: the withdrawn 16611 must not stay
            // pending in the host either.
            EXPECT_EQ(host::pending_error(), 0) << c.row;
        }
        guerjo();
    }
    close_session();
}

TEST_F(Properties, TheCurrentInstanceIsReportedOrMinusOne) {
    current("PROJ_A");
    std::string attribute(70, 'x'), link(8, 'x');
    int count = 0, ier = 0;
    EXPECT_EQ(gpiqpa(attribute.data(), link.data(), &count, &ier, 70, 8), 0);
    // -1 stands for no instance and is kept apart from 0, which load_instance gives for a set
    // without attributes. The call itself succeeds.
    EXPECT_EQ(count, -1);
    EXPECT_EQ(attribute, std::string(70, ' '));
    ASSERT_EQ(load_instance("BEARING_LOADS", "LNK1"), 0);
    EXPECT_EQ(gpiqpa(attribute.data(), link.data(), &count, &ier, 70, 8), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(trimmed(attribute), "BEARING_LOADS");
    EXPECT_EQ(trimmed(link), "LNK1");
}

TEST_F(Properties, AnInstanceWrittenIsLoadedListedAndDeleted) {
    current("PROJ_A");
    const std::string inst = fixed("PUMP_DATA", 70), att = fixed("FLOW", 18), link = fixed("LNK9", 8);
    const int value = 5, type = 8;
    int ier = 0;
    ASSERT_EQ(gpiwpa(inst.data(), &value, att.data(), link.data(), &type, &ier, 70, 18, 8), 0) << ier;
    int count = 0;
    // The listing below takes no instance name, so the instance written has to be loaded first.
    ASSERT_EQ(load_instance("PUMP_DATA", "LNK9", &count), 0);
    EXPECT_EQ(count, 1);
    char names[4][18], units[4][8];
    int values[4], types[4];
    // Goes in as the room of the arrays, 4, and comes back as the number of entries, 1.
    int n = 4;
    ASSERT_EQ(gpilpa(&n, &names[0][0], values, types, &units[0][0], &ier, 18, 8), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(trimmed(std::string(names[0], 18)), "FLOW");
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(types[0], 8);

    int result = 0;
    // The delete takes the instance name in 18 characters, where the write above takes it in 70.
    const std::string attr18 = fixed("PUMP_DATA", 18);
    EXPECT_EQ(gpidpa(attr18.data(), link.data(), &result, &ier, 18, 8), 0);
    EXPECT_EQ(result, 1);
    // The same delete again finds nothing, which shows that the first one removed the instance.
    EXPECT_EQ(gpidpa(attr18.data(), link.data(), &result, &ier, 18, 8), 1);
    EXPECT_EQ(ier, host::propmem::kNotDefined);
}

TEST_F(Properties, RangesAddedAreCountedInTheirEnvironment) {
    current("PROJ_A");
    // Fixed fields of 18 characters without a terminator, passed as one flat block. A string
    // literal of 18 characters could not initialise them, as C++ also wants room for its
    // terminating null.
    const char names[2][18] = {{'A', 'X', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
                               {'B', 'X', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}};
    const std::string env = fixed("ENVC", 8), table = fixed("ENVC.PARTS", 27), column = fixed("C_X", 18);
    const int two = 2;
    int result = 0, ier = 0;
    ASSERT_EQ(gpiapr(&two, &names[0][0], env.data(), table.data(), column.data(), &result, &ier, 18, 8, 27, 18), 0);
    EXPECT_EQ(result, 2);
    int count = 0;
    EXPECT_EQ(gpinpr(env.data(), &count, &ier, 8), 0);
    EXPECT_EQ(count, 2);
    // Every attribute name is tested: a refused second name adds nothing.
    char bad[2][18];
    std::memcpy(bad, names, sizeof bad);
    // Position 3 lies among the blanks after BX, so the test must cover the whole field and not
    // stop at the end of the word.
    bad[1][3] = '\n';
    // An environment not used so far in this test: with no entry for it afterwards, the valid
    // first name was not added either.
    const std::string envd = fixed("ENVD", 8);
    EXPECT_EQ(gpiapr(&two, &bad[0][0], envd.data(), table.data(), column.data(), &result, &ier, 18, 8, 27, 18), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(host::propmem::state().projects["PROJ_A"].ranges.count("ENVD"), 0u);
}

}  // namespace
