#pragma once
// The compiled dialogue program: its tables as a dialogue module hands them to the monitor, the
// checks the monitor makes of them, and a builder that writes them.
//
// Words are 32-bit big-endian; an instruction has the operation code in its high half and a signed
// 16-bit operand in its low half. The menu tables are 16-bit big-endian integers. A pool position
// is 1-based within its segment's own pool, whose tokens are separated by "!".
//
// The function table is read only in-process, by the monitor: each entry is the routine's name of
// up to 12 characters, NUL-padded, and the routine's address, which is pointer-wide here.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host::dialogue {

using Routine = void (*)();

struct FunctionEntry {
    char name[12];
    std::uint32_t reserved;
    Routine address;
};

inline constexpr std::string_view kTableEnd = "FINTABLE";
inline constexpr std::string_view kCatalogue = "$CATALOG";

// A routine that a module's function table gives by name.
struct KnownRoutine {
    std::string_view name;
    Routine address;
};
// The function table of a dialogue module: its entry "MTQDX", the routine names in order, then
// the end entry with address 0. A name not among the known routines has address 0.
template <std::size_t N>
std::array<FunctionEntry, N + 2> function_table(const char* const (&names)[N], std::span<const KnownRoutine> known) {
    auto entry = [&](std::string_view name) {
        FunctionEntry e{};
        std::memcpy(e.name, name.data(), std::min(name.size(), sizeof e.name));
        for (const KnownRoutine& k : known)
            if (k.name == name) e.address = k.address;
        return e;
    };
    std::array<FunctionEntry, N + 2> t{};
    t[0] = entry("MTQDX");
    for (std::size_t n = 0; n < N; ++n) t[n + 1] = entry(names[n]);
    std::memcpy(t[N + 1].name, kTableEnd.data(), kTableEnd.size());
    return t;
}
inline constexpr int kLowestBuiltin = -9;  // calls 1 and 17 with -1 .. -9 are the monitor's built-ins
inline constexpr int kMenuBase = 1024;  // a menu slot -(1024 + p) starts the catalogue entry at p

// Operation codes the monitor knows. A segment's exit step runs when its dialogue is left, the
// global segment's end step when the whole dialogue ends.
enum Op : int {
    kEnd = 0, kCall = 1, kCallLast = 2, kExitStep = 3, kEndStep = 4, kContinuation = 5, kBranchEnd = 8, kCount = 9, kBlock = 10, kBlockEnd = 11,
    kAnswerBranch = 12, kReference = 13, kDeclarations = 14, kItemName = 15, kAwait = 16,
    kCallback = 17, kDialogueEnd = 18, kAwaitList = 19, kPanelBlock = 20, kNoValueItem = 21, kSelection = 22,
    kVariable = 23, kIndication = 24, kCloseKind = 30, kField = 33, kTypeAt = 44, kSecondName = 45,
    kElementType = 50, kToken = 100, kRepeatEnd = 120, kIntLiteral = 131, kTextLiteral = 132,
    kAttribute = 133,
};

// The attribute kind (133) of a sub-dialogue call object: the text (132) after it is the call.
inline constexpr int kSubDialogue = 430;

struct Instruction {
    int op;
    int operand;
};

constexpr std::uint32_t encode(int op, int operand) {
    return (std::uint32_t(op) << 16) | (std::uint32_t(operand) & 0xFFFFu);
}
Instruction decode(std::uint32_t be_word);  // from the word as stored (big-endian bytes)

struct Segment {
    int code_first = 0, code_count = 0, reference = 0;
    int pool_first = 0, pool_count = 0;
};

// A routine call token: "NAME    (A=>,B<=,C)" or a sub-dialogue call "MODULE.NAME(P<=V,...)".
struct CallToken {
    std::string routine;               // or the called sub-dialogue "MODULE.NAME"
    std::vector<std::string> params;   // the caller's variables in order (direction marks dropped)
    std::vector<std::string> bound;    // sub-dialogue calls and catalogue entries: the other side
};
CallToken parse_call(std::string_view token);

// The program as the monitor keeps it, read from the tables of the registration.
struct Program {
    std::string format;
    std::vector<Segment> segments;
    std::vector<Instruction> code;
    std::string pool;
    std::vector<std::string> routines;
    std::vector<std::string> members;
    const FunctionEntry* table = nullptr;
    // Menu.
    std::vector<std::array<int, 2>> groups;  // first command word, count
    std::vector<std::string> words;
    std::vector<int> menu_entries;           // root, then one per slot
    std::vector<std::array<int, 5>> menus;   // first slot, slots, group, parent, reference
    std::vector<std::string> segment_names;  // one per segment after the first
    bool has_menu = false;
    // Operation 2 names the alternative's back step, called when the user backs out of it; by
    // default it is a step called in turn.
    bool back_steps = false;
    // The test steps before a block's alternatives are called to decide which are offered; by
    // default every alternative is.
    bool test_guards = false;
    // The clean-up steps (17) named within an alternative are called when the user leaves that
    // alternative's step; by default they are called when the segment's dialogue is left.
    bool step_cleanups = false;

    // The pool of a segment (0-based index) and its token at a 1-based position ("" when none).
    std::string_view segment_pool(int seg) const;
    std::string_view token(int seg, int position) const;
    bool token_start(int seg, int position) const;
    const Segment& segment(int seg) const { return segments[std::size_t(seg)]; }
    // The segment (0-based) whose name is given, -1 when none.
    int segment_named(std::string_view name) const;
};

// The first rule of the program's tables that does not hold, "" when all hold.
std::string check(const Program& p);

// The tables of a program in the form the registration passes them.
struct Tables {
    std::vector<std::uint32_t> code_segments;  // three words per segment
    std::vector<std::uint32_t> pool_segments;  // two words per segment
    std::vector<std::uint32_t> code;
    std::string pool;
    std::string routine_names;  // 8 characters each
    std::string command_words;  // 8 characters each
    std::vector<std::uint32_t> groups;
    std::vector<std::uint16_t> menu_entries;
    std::vector<std::uint16_t> menus;
    std::string segment_names;  // 8 characters each
    int segments = 0, instructions = 0, routines = 0, words = 0, menu_count = 0, names = 0;
    int group_count = 0, entry_count = 0;
};

// Writes a program: segments, their declarations and bodies, and the menu. A segment's pool
// begins with its name; the global segment's with the first token given.
class ProgramBuilder {
public:
    explicit ProgramBuilder(std::vector<std::string> routines);

    void segment(std::string_view name, int reference);
    int token(std::string_view text);  // a token of the current segment's pool: its position
    void op(int code, int operand) { code_.push_back(encode(code, operand)); }
    int here() const { return int(code_.size()) - seg_start_ + 1; }  // next instruction's number

    // A group of declarations: begin, then variables and items, then end.
    void begin_declarations();
    void variable(std::string_view key, std::vector<int> kinds);
    void item(std::string_view key);  // an event, command, choice, prompt or panel
    // A selection prompt of a selection kind (with kMultiSelection: it takes several picks).
    void selection(std::string_view key, int kind);
    void end_declarations();
    // Declares each variable of a list "KEY KEY(n) ..." with the kind, n fields where given.
    void variables(int kind, std::string_view list);
    void items(std::string_view list);  // each key of a blank-separated list as an item
    // The prologue every segment's body opens with: built-ins -3 and -1, clean-up -2.
    void prologue();

    // A call of routine `name` with the variables of its call token (none when it has none).
    void call(std::string_view token_text, bool last = false);
    void predicate(std::string_view token_text);  // a call whose answer decides the next branch
    void open_answer_branch();                     // 12 with its count to patch
    void close_answer_branch();
    void open_item(std::string_view key);  // 16 and its 9, the branch follows
    void open_field(std::string_view key);  // an option field's change: 20 2, then 19 and its 9
    void close_item(int stage = 0);        // the 8 naming the stage to go on at, count patched
    void open_block() { op(kBlock, 0); }
    void close_block() { op(kBlockEnd, 0); }
    void end_body() { op(kEnd, 0); }

    // The menu: command words in groups, menus, slots, and a catalogue entry per slot.
    void command_group(std::vector<std::string> words);
    void menu(int first_slot, int slots, int group, int parent, int reference);
    void menu_entries(std::vector<int> entries);

    Tables build() const;
    int routine_number(std::string_view name) const;

private:
    std::vector<std::string> routines_;
    std::vector<std::uint32_t> code_;
    std::string pool_;
    std::vector<Segment> segments_;
    std::vector<std::string> names_;
    int seg_start_ = 0;
    std::size_t pool_start_ = 0;
    std::vector<std::size_t> open_;  // instructions whose counts are patched on closing
    std::size_t decl_at_ = 0;
    std::vector<std::string> words_;
    std::vector<std::uint32_t> groups_;
    std::vector<std::uint16_t> menus_;
    std::vector<std::uint16_t> entries_;
    int menu_count_ = 0;
};

}  // namespace host::dialogue
