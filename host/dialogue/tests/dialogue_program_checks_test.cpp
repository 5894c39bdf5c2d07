// The monitor refuses a compiled dialogue program whose tables break a rule of the format, names
// the rule, and keeps nothing of it.
#include <functional>

#include "dialogue_fixture.h"
#include "host/endian.h"

namespace dlgtest {
namespace {

using host::dialogue::Tables;

// Returns a word whose bytes lie in memory in big-endian order, the order in which the module's
// code, segment and group tables are kept. Whatever a damage writes into those tables has to pass
// through here, or the monitor would read another number than the one meant.
std::uint32_t be(std::uint32_t v) {
    std::uint32_t w;
    host::store_be32(&w, v);
    return w;
}
// The reverse of be(): reads entry i of a table as a number, so that a damage can shift the value
// the builder wrote, as CodeGap does with + 1.
std::uint32_t word(const std::vector<std::uint32_t>& v, std::size_t i) { return host::load_be32(&v[i]); }
// The 16-bit form, for the menu tables. A negative slot such as -(1024 + 3) goes through the
// unsigned conversion and keeps its two's complement bits.
std::uint16_t be16(int v) {
    std::uint16_t w;
    host::store_be16(&w, std::uint16_t(v));
    return w;
}
// The index of the first instruction with this operation code.
std::size_t first_op(const Tables& t, int op) {
    // Operation codes are compared after decoding, since the table words are big-endian and also
    // carry the operand.
    for (std::size_t i = 0; i < t.code.size(); ++i)
        if (host::dialogue::decode(t.code[i]).op == op) return i;
    // Index 0 also stands for "not found", so callers ask only for operations that build() puts
    // into the program.
    return 0;
}

// One way to spoil the sound module. The name becomes part of the test's name, so it must be
// unique and made of letters and digits; the rule is a piece of the expected error message, not
// the whole of it.
struct Damage {
    const char* name;
    std::function<void(Module&)> apply;
    const char* rule;
};

class ProgramChecks : public DialogueTest, public ::testing::WithParamInterface<Damage> {};

// SetUp has just built a fresh sound module, so the single damage applied here is the only reason
// for a refusal. It must come before register_module, because the module's entry hands over the
// tables as they stand at that moment.
TEST_P(ProgramChecks, DamagedTablesAreRefusedWithTheRuleBroken) {
    GetParam().apply(module());
    int ier = 0;
    EXPECT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kFailed);
    EXPECT_EQ(ier, host::err::kBadProgram);
    EXPECT_NE(host::error_message(ier).find(GetParam().rule), std::string::npos) << host::error_message(ier);
    EXPECT_EQ(host::dialogue::program("TESTDLG"), nullptr);
}

// A segment takes three words in code_segments and two in pool_segments, the first being its
// start, counted from 1, and the second its length. Index 3 of the code table and index 2 of the
// pool table are therefore both the start of segment 2.
const Damage kDamages[] = {
    {"CodeGap", [](Module& m) { m.tables.code_segments[3] = be(word(m.tables.code_segments, 3) + 1); },
     "segment 2 does not follow the code"},
    {"PoolGap", [](Module& m) { m.tables.pool_segments[2] = be(word(m.tables.pool_segments, 2) + 1); },
     "segment 2 does not follow the pool"},
    {"CodeLongerThanSegments",
     [](Module& m) {
         // The count is raised along with the table, so the two agree and the extra instruction is
         // simply one that no segment covers.
         m.tables.code.push_back(be(0));
         ++m.tables.instructions;
     },
     "does not end at the end of the code"},
    {"TokenPositionOffStart",
     [](Module& m) {
         const std::size_t i = first_op(m.tables, host::dialogue::kToken);
         const auto in = host::dialogue::decode(m.tables.code[i]);
         // The operand is the token's position in its pool; one further on lies inside the token's
         // text.
         m.tables.code[i] = be(host::dialogue::encode(in.op, in.operand + 1));
     },
     "is not a token start"},
    {"RoutineNumberOutOfRange",
     [](Module& m) {
         const std::size_t i = first_op(m.tables, host::dialogue::kCallLast);
         // Routine numbers count from 1 and kRoutines has seven names, so 8 is the first number
         // past the end.
         m.tables.code[i] = be(host::dialogue::encode(host::dialogue::kCallLast, 8));
     },
     "routine number 8 is outside 1..7"},
    {"RoutineNumberZero",
     [](Module& m) {
         const std::size_t i = first_op(m.tables, host::dialogue::kCall);
         m.tables.code[i] = be(host::dialogue::encode(host::dialogue::kCall, 0));
     },
     "routine number 0 is outside 1..7"},
    {"ExitStepOutOfRange",
     [](Module& m) {
         const std::size_t i = first_op(m.tables, host::dialogue::kCall);
         // The call is turned into an exit step, to show that its routine number is held to the
         // same range.
         m.tables.code[i] = be(host::dialogue::encode(host::dialogue::kExitStep, 8));
     },
     "routine number 8 is outside 1..7"},
    {"RoutineNumberBelowTheBuiltins",
     [](Module& m) {
         const std::size_t i = first_op(m.tables, host::dialogue::kCallback);
         // Negative numbers as such are accepted: the sound program has a call with -3 and a
         // callback with -9. Only one as low as -300 is refused.
         m.tables.code[i] = be(host::dialogue::encode(host::dialogue::kCallback, -300));
     },
     "routine number -300 is outside 1..7"},
    {"TokenOfAnotherRoutine",
     [](Module& m) {
         // STEP1's token stays; the call after it becomes one of STEP2.
         const std::size_t i = first_op(m.tables, host::dialogue::kToken);
         m.tables.code[i + 1] = be(host::dialogue::encode(host::dialogue::kCall, 3));
     },
     "the call token does not name routine 3 STEP2"},
    {"SegmentCountsOverflow",
     [](Module& m) {
         // Counts that sum past the range of an int must not wrap into a run that fits.
         m.tables.code_segments[1] = be(0x7FFFFFFFu);
         // Segment 1 starts at 1 with 0x7FFFFFFF instructions, so a 32-bit sum gives 0x80000000,
         // exactly the start written here for segment 2. Only a check made in a wider type sees
         // that this run cannot lie in the code.
         m.tables.code_segments[3] = be(0x80000000u);
     },
     "segment 2 does not follow the code"},
    {"LastSegmentNotCatalogue", [](Module& m) { m.tables.segment_names.replace(8, 8, "CATALOG "); },
     "the last segment is not $CATALOG"},
    {"PoolWithoutSegmentName", [](Module& m) { m.tables.segment_names.replace(0, 8, "WORX    "); },
     "segment 2's pool does not begin with its name"},
    {"TableOutOfOrder", [](Module& m) { std::swap(m.table[1], m.table[2]); }, "function table entry 2 names STEP1"},
    {"LastRoutineNotEntry",
     [](Module& m) { m.table[7].address = reinterpret_cast<host::dialogue::Routine>(&dlg_step0); },
     "last routine is not its first entry"},
    {"NoTableEnd", [](Module& m) { std::memcpy(m.table[8].name, "FINTABLX", 8); }, "does not end with FINTABLE"},
    {"MenuSlotOffToken", [](Module& m) { m.tables.menu_entries[1] = be16(-(1024 + 3)); },
     "menu slot 1 starts no catalogue entry"},
    {"MenuSlotBeyondMenus", [](Module& m) { m.tables.menu_entries[2] = be16(3); }, "opens menu 3, beyond the menus"},
    {"MenuRootNotMenu", [](Module& m) { m.tables.menu_entries[0] = be16(0); }, "the menu root is not a menu"},
    {"MenuOutsideSlots", [](Module& m) { m.tables.menus[1] = be16(4); }, "menu 1 is outside the slots"},
    {"GroupOutsideWords", [](Module& m) { m.tables.groups[3] = be(5); }, "command-word group 2 is outside"},
    {"FormatWord", [](Module& m) { m.format = "V3R9"; }, "format word V3R9 is not V4R1"},
    {"InstructionCountOutOfRange", [](Module& m) { m.tables.instructions = 0; }, "instruction count out of range"},
    {"NoFunctionTable", [](Module& m) { m.table.clear(); }, "no function table"},
    {"OnlyTheGlobalSegment",
     [](Module& m) {
         // One segment holding all the code and the pool, and no segment names.
         m.tables.segments = 1;
         // Start 1 and the full length keep the segment in step with the code and the pool, so
         // that the continuity checks hold and the missing second segment is what gets refused.
         m.tables.code_segments = {be(1), be(std::uint32_t(m.tables.instructions)), be(0)};
         m.tables.pool_segments = {be(1), be(std::uint32_t(m.tables.pool.size()))};
         // The global segment has no entry among the names, so one segment goes with zero names.
         m.tables.names = 0;
     },
     "no segment besides the global one"},
};

INSTANTIATE_TEST_SUITE_P(Tables, ProgramChecks, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the damage tests: the same module, left as built, must be accepted, or their
// refusals would prove nothing.
TEST_F(DialogueTest, SoundTablesAreRegisteredAndDecodedAsWritten) {
    int ier = 0;
    ASSERT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kOk) << host::error_message(ier);
    const host::dialogue::Program* p = host::dialogue::program("TESTDLG");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->segments.size(), 3u);
    // Segments are indexed from 0 and token positions from 1, so this is the first token of WORK:
    // its name, padded to 8 characters.
    EXPECT_EQ(p->token(1, 1), "WORK    ");
    EXPECT_EQ(p->members, (std::vector<std::string>{"TSTHELP", "TSTERRS"}));
    EXPECT_EQ(p->menu_entries[2], 2);
    const int cat = 2;
    // A negative slot is -(1024 + position) of a catalogue token. Negating it and taking off 1024
    // gives back the position that the builder returned for the WORK entry.
    EXPECT_EQ(host::dialogue::parse_call(p->token(cat, -p->menu_entries[1] - 1024)).routine, "WORK");
}

// A failure of the monitor during the registration is refused like damaged tables.
TEST_F(DialogueTest, InjectedMonitorFailureRefusesTheRegistration) {
    // The tables are sound here. GGGG60 is called after GGGG53 in the module's entry, so the
    // failure comes when the segments and code have already been handed over, and the program must
    // still not be kept.
    host::journal::fail("GGGG60", 5);
    int ier = 0;
    EXPECT_EQ(host::dialogue::register_module("TESTDLG", &ier), host::kFailed);
    EXPECT_NE(host::error_message(ier).find("the monitor failed on the menu"), std::string::npos);
    EXPECT_EQ(host::dialogue::program("TESTDLG"), nullptr);
}

}  // namespace
}  // namespace dlgtest
