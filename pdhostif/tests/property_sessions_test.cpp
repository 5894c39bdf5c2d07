// Property sessions: nesting, the release and reload of the attribute instance, the project
// change and the checkpoint of the property memory.
#include "pdhostif/tests/property_test_support.h"

namespace {

using namespace pdhostif_test;
// The bound entries, not the module's own declarations of the same names.
using pdhostif_test::gpisas, pdhostif_test::gpicom, pdhostif_test::gpirol, pdhostif_test::gpiqpj,
    pdhostif_test::gpicpj, pdhostif_test::gpiqpp, pdhostif_test::gpinpr;
namespace journal = host::journal;

// A module that no session was ever opened in: only a process running this one test has it.
bool fresh_module_expected() {
    // The test's name must appear in the filter text itself. The default filter * or one for the
    // whole suite does not contain it, and the test is then skipped.
    return GTEST_FLAG_GET(filter).find("BeforeTheFirstSession") != std::string::npos;
}

TEST_F(Properties, BeforeTheFirstSessionThereIsNoneAndAnUnopenedCloseReleasesNothing) {
    if (!fresh_module_expected()) GTEST_SKIP() << "run alone (ctest does): it needs a module no session was opened in";
    current("PROJ_A");
    const std::string row = fixed("ROW-1", 42);
    char attribute[70];
    int count = 0, found = 0, ier = 0;
    // The row exists and the project is set, so the error can only come from the missing session.
    EXPECT_EQ(gpiqpp(row.data(), attribute, &count, &found, &ier, 42, 70), 1);
    EXPECT_EQ(ier, 16628);
    const std::string project = fixed("PROJ_B", 80);
    char code[8];
    EXPECT_EQ(gpicpj(project.data(), code, &found, &ier, 80, 8), 1);
    EXPECT_EQ(ier, 16628);
    journal::record(true);
    // A close without an open takes load to -1 but leaves instance at 0, where a close that
    // releases an instance gives -1, and PMMWOP is not called.
    const Words w = close_session();
    EXPECT_EQ(w.load, -1);
    EXPECT_EQ(w.instance, 0);
    EXPECT_EQ(journal::count("PMMWOP"), 0);
    // The toolkit is started by the first open and stays so: the project check now passes.
    open_session();
    open_session();
    // The close does not stop the toolkit, so the project change that failed with 16628 above
    // succeeds next.
    EXPECT_EQ(close_session().toolkit, 1);
    EXPECT_EQ(gpicpj(project.data(), code, &found, &ier, 80, 8), 0);
}

TEST_F(Properties, NestedSessionsReleaseTheInstanceAtEachCloseAndReloadItAtTheNextOpen) {
    current("PROJ_A");
    no_session_open();
    const Words first = open_session();
    EXPECT_EQ(first.instance, 1);
    EXPECT_EQ(first.toolkit, 1);
    ASSERT_EQ(load_instance("BEARING_LOADS", "LNK1"), 0);
    const Words second = open_session();
    // Load is compared with the value of the first open, not with a fixed number.
    EXPECT_EQ(second.load, first.load + 1);

    journal::record(true);
    // The first session is still open here. The instance is released all the same: an inner close
    // does not wait for the outermost one.
    const Words closed = close_session();
    EXPECT_EQ(closed.load, first.load);
    EXPECT_EQ(closed.instance, -1);
    EXPECT_EQ(journal::count("PMMWOP"), 1);
    EXPECT_EQ(host::propmem::state().instance.state, 1);  // chosen, no longer loaded
    EXPECT_EQ(host::propmem::state().types.state, 0);

    // The next open reloads the instance that was chosen.
    journal::reset();
    // Recording starts anew after the reset, so the single PMIRPA call counted below belongs to
    // this open and not to the first loading.
    journal::record(true);
    const Words reopened = open_session();
    EXPECT_EQ(reopened.instance, 1);
    EXPECT_EQ(journal::count("PMIRPA"), 1);
    EXPECT_EQ(host::propmem::state().instance.state, 2);
    EXPECT_EQ(host::propmem::state().link, "LNK1");
    // Two closes, as three sessions were opened and one was closed in between.
    close_session();
    close_session();
}

TEST_F(Properties, AModeOtherThanOpenOrCloseOpensAndIsLeftAsOne) {
    current("PROJ_A");
    const Words before = open_session();
    // The mode is passed by address and also written back: 7 goes in and 1 comes out, while load
    // rises as for an ordinary open.
    int mode = 7, ier = -1;
    const Words w = sas(&mode, &ier);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(w.load, before.load + 1);
    close_session();
    close_session();
}

TEST_F(Properties, AFailingReloadFailsTheOpenWithTheMemorysCode) {
    current("PROJ_A");
    open_session();
    ASSERT_EQ(load_instance("BEARING_LOADS", "LNK1"), 0);
    // The close leaves the instance chosen but not loaded, so the next open has to reload it and
    // runs into the planted failure.
    const Words closed = close_session();
    journal::fail("PMIRPA", 9123);
    int mode = 1, ier = 0;
    EXPECT_EQ(gpisas(&mode, &ier), 1);
    EXPECT_EQ(ier, 9123);
    // The session was not opened: the next open reloads again.
    journal::record(true);
    // One more than after the close: had the failed open been counted, load would be two higher.
    EXPECT_EQ(open_session().load, closed.load + 1);
    EXPECT_EQ(journal::count("PMIRPA"), 1);
    close_session();
}

TEST_F(Properties, ChangingTheProject) {
    current("PROJ_A");
    open_session();
    struct Case {
        const char* name;
        int ier;
        const char* code;
        // The unknown PROJ_Z reaches PMMWEV and fails there or later, while the blank name and the
        // one with a control character are refused before it.
        bool written;  // pmmwev called
    } cases[] = {
        {"PROJ_A", 0, "PA000001", false},  // the current, loaded project: nothing changes
        {"PROJ_B", 0, "PB000002", true},
        {"", 16620, "", false},
        {"PROJ_Z", host::propmem::kUnknownProject, "", true},
        {"PROJ\x01", 16410, "", false},
    };
    for (const Case& c : cases) {
        // Setting the project comes before the journal is reset, so calls made on the way are not
        // counted for the case. It is needed at each pass because an earlier case may have changed
        // the project.
        current("PROJ_A");
        journal::reset();
        journal::record(true);
        const std::string p = fixed(c.name, 80);
        char code[8];
        int loaded = -1, ier = -1;
        const int r = gpicpj(p.data(), code, &loaded, &ier, 80, 8);
        EXPECT_EQ(ier, c.ier) << c.name;
        EXPECT_EQ(r, c.ier ? 1 : 0) << c.name;
        // The code buffer is not initialised, so for the failing cases this checks that the
        // routine blanks it.
        EXPECT_EQ(trimmed(std::string(code, 8)), c.code) << c.name;
        EXPECT_EQ(loaded, c.ier ? 0 : 1) << c.name;
        EXPECT_EQ(journal::count("PMMWEV"), c.written ? 1 : 0) << c.name;
        guerjo();
    }
    close_session();
}

TEST_F(Properties, GoingBackToTheCheckpointRestoresProjectInstanceAndRanges) {
    current("PROJ_A");
    open_session();
    ASSERT_EQ(load_instance("BEARING_LOADS", "LNK2"), 0);
    int count = 0, ier = 0;
    const std::string env = fixed("ENVB", 8);
    // Gives the ranges part of the memory something to restore: ENVB, whose count is 2.
    ASSERT_EQ(gpinpr(env.data(), &count, &ier, 8), 0);
    ASSERT_EQ(gpicom(&ier), 0);
    current("PROJ_B");
    // Changing the project drops the loaded instance, so the state of 2 below can only come from
    // going back.
    EXPECT_EQ(host::propmem::state().instance.state, 0);

    journal::record(true);
    ASSERT_EQ(gpirol(&ier), 0) << ier;
    EXPECT_EQ(host::propmem::state().project, "PROJ_A");
    EXPECT_EQ(host::propmem::state().instance.state, 2);
    EXPECT_EQ(host::propmem::state().link, "LNK2");
    EXPECT_EQ(host::propmem::state().ranges.state, 2);
    // The same count as ENVB had at the checkpoint, although no environment is passed to gpirol.
    EXPECT_EQ(host::propmem::state().ranges.count, 2);
    EXPECT_EQ(journal::count("PMINVR"), 0);  // no values were chosen
    close_session();
}

TEST_F(Properties, ACheckpointWithoutAnInstanceRestoresOnlyTheProject) {
    current("PROJ_A");
    int ier = 0;
    ASSERT_EQ(gpicom(&ier), 0);
    current("PROJ_B");
    journal::record(true);
    // With no instance and no ranges at the checkpoint, going back must not load or count
    // anything, so both journal counts stay 0.
    ASSERT_EQ(gpirol(&ier), 0);
    EXPECT_EQ(host::propmem::state().project, "PROJ_A");
    EXPECT_EQ(journal::count("PMIRPA"), 0);
    EXPECT_EQ(journal::count("PMINPR"), 0);
}

TEST_F(Properties, GoingBackWithoutACurrentProjectFailsWithItsName) {
    int ier = 0;
    // Taking a checkpoint without a project succeeds; only going back to it fails.
    ASSERT_EQ(gpicom(&ier), 0);
    EXPECT_EQ(gpirol(&ier), 1);
    EXPECT_EQ(ier, 16602);
    EXPECT_EQ(text_count(), 1);
    // Without the routine bracket the host is not asked to withdraw the failure.
    host::set_withdraw_errors(true);
    // Still 1 with withdrawing switched on, whereas gpiqpt turns its failure into a success under
    // the same setting.
    EXPECT_EQ(gpirol(&ier), 1);
}

TEST_F(Properties, TheProjectQueryBlanksItsOutputsWithoutAProject) {
    std::string project(80, 'x'), code(8, 'x');
    int loaded = -1, ier = -1;
    // No project is an answer here and not the error 16602 that the counting routines give.
    EXPECT_EQ(gpiqpj(project.data(), code.data(), &loaded, &ier, 80, 8), 0);
    EXPECT_EQ(project, std::string(80, ' '));
    EXPECT_EQ(loaded, 0);
    current("PROJ_B");
    EXPECT_EQ(gpiqpj(project.data(), code.data(), &loaded, &ier, 80, 8), 0);
    EXPECT_EQ(trimmed(project), "PROJ_B");
    // Compared untrimmed, as the code fills all eight characters. It is the code that changing to
    // PROJ_B also returns.
    EXPECT_EQ(code, "PB000002");
    EXPECT_EQ(loaded, 1);
}

}  // namespace
