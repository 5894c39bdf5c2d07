// The module registers its program with the monitor: the format word, the help and error members,
// the routine-name list and the function table that binds each name to its routine.
#include <gtest/gtest.h>

#include <string>

#include "dialogue_fixture.h"
#include "host/binder/binder.h"
#include "host/dialogue/monitor.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"

namespace hulfpdlg_test {
namespace {

std::string name_of(const host::dialogue::FunctionEntry& e) { return std::string(e.name, strnlen(e.name, 12)); }

class Registration : public DialogueFixture {};

TEST_F(Registration, TheProgramComesWithItsFormatMembersAndRoutineList) {
    EXPECT_EQ(program_->format, "V4R1");
    EXPECT_EQ(program_->members, (std::vector<std::string>{"", "HFPERRS"}));
    // Calls name routines by their place in this list.
    const std::vector<std::string> listed = {
        "IBLXOPT", "SHHFPIN", "SHHSFPP", "SHHSFP1", "TGKOBV0", "TGOSET2", "TGOSET9", "TGOSET7", "TGOSET3",
        "TGOSET0", "TGOSET1", "IBYVINT", "TGORAL",  "TGORAZ",  "TGKAVL0", "SHHVTFP", "SHHFCUO", "TGKHLT",
        "SHHVTFS", "SHHSSOL", "SHHSLIS", "SHHDSOL", "IBYOCJS", "SHHOKC",  "SHHSOFP", "TGKAVL1", "TGKOBV1",
        "SHHSREP", "F4IMSL",  "F4DMSL",  "F4PMSL",  "F4VMSL",  "F4NMSL",  "SHHTWS",  "SHHTWA",  "SHHSFP2",
        "SHHMSHA", "SHHPMV",  "SHHSWM",  "SHHSWD",  "SHHSWR",  "SHHSWB",  "TGOSET4", "TGOSET5", "SHHVCMP",
        "SHHTL",   "SHHASF",  "TGOCOP",  "SHHFSAP", "IBLFHLT", "SHHCTP",  "SHHSPL",  "SHHDHP",  "SHHERA",
        "SHHSST",  "TGOSET",  "SHHSPR",  "IBYOCSJ", "SHHAFP",  "SHHPFLT", "SHHFLG",  "TGOSET8", "TGOSET6",
        "SHHPFSP", "SHHRPIL", "SHHFSP",  "TGIOK1",  "SHHFPP",  "MTQDX"};
    EXPECT_EQ(program_->routines, listed);
}

TEST_F(Registration, TheFunctionTableNamesTheEntryThenEveryListedRoutineThenItsEnd) {
    const host::dialogue::FunctionEntry* t = program_->table;
    EXPECT_EQ(name_of(t[0]), "MTQDX");
    for (std::size_t n = 0; n < program_->routines.size(); ++n) {
        const std::string& listed = program_->routines[n];
        EXPECT_EQ(name_of(t[n + 1]), listed);
        // Every name of the list has its routine, the module's own or the host's.
        EXPECT_NE(t[n + 1].address, nullptr) << listed;
    }
    EXPECT_EQ(name_of(t[69]), "MTQDX");
    EXPECT_EQ(t[69].address, t[0].address);
    EXPECT_EQ(name_of(t[70]), "FINTABLE");
    EXPECT_EQ(t[70].address, nullptr);
}

TEST_F(Registration, TheHostsTaskRoutinesAreBoundToTheHostsOwn) {
    EXPECT_EQ(address("TGOSET"), reinterpret_cast<host::dialogue::Routine>(&tgoset));
    EXPECT_EQ(address("TGIOK1"), reinterpret_cast<host::dialogue::Routine>(&tgiok1));
    EXPECT_EQ(address("TGKOBV0"), reinterpret_cast<host::dialogue::Routine>(&tgkobv0));
}

// The entry examines none of the monitor's answers: each call is made and the entry answers 0
// whichever of them fails.
class RegistrationFailures : public DialogueFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RegistrationFailures, TheEntryMakesEveryCallAndAnswersZero) {
    host::journal::record(true);
    host::journal::fail(GetParam(), 9100);
    EXPECT_EQ(reinterpret_cast<int (*)()>(address("MTQDX"))(), 0);
    for (const char* r : {"GGGG30", "GGGG53", "GGGG60"}) EXPECT_EQ(host::journal::count(r), 1) << r;
}

INSTANTIATE_TEST_SUITE_P(EachMonitorCall, RegistrationFailures, ::testing::Values("GGGG30", "GGGG53", "GGGG60"),
                         [](const auto& info) { return std::string(info.param); });

// The start of the ship-structure objects succeeds only on the code 591 its host call leaves.
class ShipStart : public DialogueFixture {
protected:
    host::Bound<int()> shhin{"HULFPDLG", "SHHIN"};
};

TEST_F(ShipStart, TheCodeOfAStartedAreaIsClearedAndTheChangesRolledBack) {
    host::journal::record(true);
    EXPECT_EQ(shhin(), 0);
    EXPECT_EQ(host::pending_error(), 0);
    std::vector<std::string> called;
    for (const auto& c : host::journal::calls()) called.push_back(c.routine);
    EXPECT_EQ(called, (std::vector<std::string>{"GIUNUM", "GJ7INIT", "GJ0RJO"}));
}

TEST_F(ShipStart, AnyOtherCodeFailsAndStays) {
    host::journal::fail("GJ7INIT", 9100);
    EXPECT_EQ(shhin(), 1);
    // Nothing reported and nothing rolled back: the code is the caller's to handle.
    EXPECT_TRUE(lines_.empty());
}

}  // namespace
}  // namespace hulfpdlg_test
