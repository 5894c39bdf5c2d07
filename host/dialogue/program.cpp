// The compiled dialogue program: reading its words, its tokens, the checks of its tables, and the
// builder that writes them.
#include "host/dialogue/program.h"

#include <cstring>
#include <sstream>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/endian.h"

namespace host::dialogue {

namespace {

// Converts between big-endian table words and instructions, splits call tokens, finds tokens in
// segment pools, checks a program's tables and builds such tables. The builder appends to one code
// vector and one pool and remembers where the current segment starts in both, so its calls must
// come in program order, with a segment opened before its contents. Counts not yet known are
// written as 0 and patched on closing. Code stays in host byte order until build, while menu
// numbers are swapped as they are added. The checks run in order: the segment bounds are
// established before code or tokens are read through them.
std::uint32_t be(std::uint32_t v) {
    std::uint32_t w;
    store_be32(&w, v);
    return w;
}
// Keeps the low 16 bits, so a negative menu slot survives as two's complement: -1025 is stored as
// the bytes FB FF.
std::uint16_t be16(int v) {
    std::uint16_t w;
    store_be16(&w, std::uint16_t(v));
    return w;
}
// Cuts the name at 8 characters or fills it with blanks. The fixed width is what lets the name
// tables be joined without separators.
std::string pad8(std::string_view s) {
    std::string r(s.substr(0, 8));
    r.resize(8, ' ');
    return r;
}

}  // namespace

// The low half passes through a signed 16-bit type so that built-in numbers keep their sign:
// 0x0001FFFD gives operation 1 with operand -3.
Instruction decode(std::uint32_t be_word) {
    const std::uint32_t w = load_be32(&be_word);
    return {int(w >> 16), int(std::int16_t(w & 0xFFFFu))};
}

// "m.n(p<=v,q)" gives routine "M.N", params "P" and "Q", and bound "V" and "". The two vectors
// grow together, so an index into one fits the other. Without "(" both stay empty; without ")" the
// list runs to the end of the text. An empty piece between two commas still counts as a parameter
// with an empty name.
CallToken parse_call(std::string_view token) {
    CallToken c;
    const std::size_t open = token.find('(');
    c.routine = upper(trim(token.substr(0, open)));
    if (open == std::string_view::npos) return c;
    std::string_view list = token.substr(open + 1);
    if (const std::size_t close = list.rfind(')'); close != std::string_view::npos) list = list.substr(0, close);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view p = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        std::string_view left = p, right;
        // The longest mark must be tried first: "=>" also occurs inside "<=>", and finding it
        // there would leave a stray "<" on the left name.
        for (std::string_view mark : {"<=>", "=>", "<="}) {
            if (const std::size_t m = p.find(mark); m != std::string_view::npos) {
                left = p.substr(0, m);
                right = p.substr(m + mark.size());
                break;
            }
        }
        c.params.push_back(upper(trim(left)));
        c.bound.push_back(upper(trim(right)));
    }
    return c;
}

// Expects the segment's 1-based run to lie inside the pool; check establishes that before it asks
// for any token. The view points into the program's own string, so it lasts only as long as that
// string is unchanged.
std::string_view Program::segment_pool(int seg) const {
    const Segment& s = segment(seg);
    return std::string_view(pool).substr(std::size_t(s.pool_first - 1), std::size_t(s.pool_count));
}

// A token starts at position 1 or just behind a "!". The character before a 1-based position is at
// index position - 2: in "AB!CD" positions 1 and 4 are starts, 2 and 5 are not. An empty pool has
// no start at all.
bool Program::token_start(int seg, int position) const {
    const std::string_view p = segment_pool(seg);
    if (position < 1 || std::size_t(position) > p.size()) return false;
    return position == 1 || p[std::size_t(position) - 2] == '!';
}

std::string_view Program::token(int seg, int position) const {
    if (!token_start(seg, position)) return {};
    std::string_view p = segment_pool(seg).substr(std::size_t(position) - 1);
    // The last token has no "!" after it; find then gives npos and substr takes the rest of the
    // segment's pool.
    return p.substr(0, p.find('!'));
}

// The names begin with the second segment, so name index i belongs to segment index i + 1. The
// unnamed global segment is therefore never the answer, and the first match wins.
int Program::segment_named(std::string_view name) const {
    for (std::size_t i = 0; i < segment_names.size(); ++i)
        if (iequal(trim(segment_names[i]), trim(name))) return int(i) + 1;
    return -1;
}

std::string check(const Program& p) {
    using std::to_string;
    if (p.segments.size() < 2) return "the program has no segment besides the global one";
    if (!p.table) return "no function table";
    if (p.routines.empty()) return "the routine-name list is empty";
    // Segments follow each other without gaps in the code and in the pool.
    // Wide sums: damaged counts must not overflow into a run that looks contiguous.
    long long code_next = 1, pool_next = 1;
    for (std::size_t i = 0; i < p.segments.size(); ++i) {
        const Segment& s = p.segments[i];
        const std::string which = "segment " + to_string(i + 1);
        // With code counts 10 and 5 the third segment must start at 16. A segment needs at least
        // one instruction, whereas an empty pool run passes this test.
        if (s.code_first != code_next || s.code_count < 1)
            return which + " does not follow the code of the one before it";
        if (s.pool_first != pool_next || s.pool_count < 0)
            return which + " does not follow the pool of the one before it";
        code_next += s.code_count;
        pool_next += s.pool_count;
    }
    // The running positions are 1-based, so one less is the total covered. Equality here is what
    // keeps the code and pool indexing below within bounds.
    if (code_next - 1 != (long long)p.code.size()) return "the last segment does not end at the end of the code";
    if (pool_next - 1 != (long long)p.pool.size()) return "the last segment does not end at the end of the pool";
    if (p.segment_names.size() + 1 != p.segments.size())
        return "the segment names are not one for each segment after the first";
    if (!iequal(trim(p.segment_names.back()), kCatalogue)) return "the last segment is not $CATALOG";
    const int nroutines = int(p.routines.size());
    for (std::size_t si = 0; si < p.segments.size(); ++si) {
        const int seg = int(si);
        const std::string which = "segment " + to_string(si + 1);
        if (si > 0 && !iequal(p.token(seg, 1), trim(p.segment_names[si - 1])))
            return which + "'s pool does not begin with its name";
        const Segment& s = p.segments[si];
        for (int k = 0; k < s.code_count; ++k) {
            const Instruction in = p.code[std::size_t(s.code_first - 1 + k)];
            const std::string at = which + ", instruction " + to_string(k + 1);
            switch (in.op) {
                case kItemName: case kTextLiteral: case kSecondName: case kToken: case kAwaitList:
                    if (!p.token_start(seg, in.operand)) return at + ": pool position " + to_string(in.operand) + " is not a token start";
                    // The routine called with a token gets the ids of that token's variables: it
                    // must be the routine the token names.
                    if (in.op == kToken && k + 1 < s.code_count) {
                        // Since code_first is 1-based, code_first + k is the index of the
                        // instruction after the current one; the test on k + 1 keeps it in the
                        // same segment.
                        const Instruction next = p.code[std::size_t(s.code_first + k)];
                        // The range is tested here only so that the routine list can be indexed. A
                        // number outside it is reported when the loop reaches that instruction
                        // itself.
                        if ((next.op == kCall || next.op == kCallback) && next.operand >= 1 && next.operand <= nroutines &&
                            !iequal(parse_call(p.token(seg, in.operand)).routine,
                                    trim(p.routines[std::size_t(next.operand - 1)])))
                            return at + ": the call token does not name routine " + to_string(next.operand) + " " +
                                   p.routines[std::size_t(next.operand - 1)];
                    }
                    break;
                case kAwait:
                    // Operand 0 is accepted because open_item writes it for an empty key.
                    if (in.operand != 0 && !p.token_start(seg, in.operand))
                        return at + ": pool position " + to_string(in.operand) + " is not a token start";
                    break;
                case kExitStep: case kEndStep:
                    if (in.operand < 1 || in.operand > nroutines)
                        return at + ": routine number " + to_string(in.operand) + " is outside 1.." + to_string(nroutines);
                    break;
                case kCall: case kCallLast: case kCallback:
                    // Negative operands of 1 and 17 are the monitor's built-ins; 0 names nothing.
                    if (in.operand > nroutines || in.operand == 0 || in.operand < kLowestBuiltin ||
                        (in.op == kCallLast && in.operand < 1))
                        return at + ": routine number " + to_string(in.operand) + " is outside 1.." + to_string(nroutines);
                    break;
                case kTypeAt:
                    if (in.operand < 0 || in.operand > s.code_count)
                        return at + ": type part " + to_string(in.operand) + " is outside the segment";
                    break;
                default: break;
            }
        }
    }
    // The function table: the dialogue entry first, the routine names in order, then the end
    // entry with address 0.
    auto name_of = [](const FunctionEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); };
    // The table carries no length of its own. Entries 0 to nroutines + 1 are read, so it must hold
    // two more entries than there are routines, as function_table lays it out.
    const FunctionEntry* t = p.table;
    const std::string entry = name_of(t[0]);
    for (int n = 1; n <= nroutines; ++n)
        if (!iequal(name_of(t[n]), trim(p.routines[std::size_t(n - 1)])))
            return "function table entry " + to_string(n + 1) + " names " + name_of(t[n]) + ", not routine " +
                   to_string(n) + " " + p.routines[std::size_t(n - 1)];
    // A routine list may end with the dialogue entry itself; it is then the same routine.
    if (iequal(name_of(t[nroutines]), entry) && t[nroutines].address != t[0].address)
        return "the function table's last routine is not its first entry " + entry;
    if (name_of(t[nroutines + 1]) != kTableEnd || t[nroutines + 1].address)
        return "the function table does not end with FINTABLE at address 0";
    // The menu.
    if (!p.has_menu) return "no menu was registered";
    for (std::size_t g = 0; g < p.groups.size(); ++g)
        if (p.groups[g][0] < 1 || p.groups[g][1] < 1 ||
            (long long)p.groups[g][0] + p.groups[g][1] - 1 > (long long)p.words.size())
            return "command-word group " + to_string(g + 1) + " is outside the command words";
    const int nmenus = int(p.menus.size());
    // Entry 0 is the root, so slot k is found at index k. An empty list gives -1, which the root
    // test refuses before it reads entry 0.
    const int slots = int(p.menu_entries.size()) - 1;
    for (std::size_t m = 0; m < p.menus.size(); ++m) {
        const auto& mn = p.menus[m];
        if (mn[0] < 1 || mn[1] < 1 || mn[0] + mn[1] - 1 > slots || mn[2] < 1 || mn[2] > int(p.groups.size()) ||
            mn[3] < 0 || mn[3] > nmenus)
            return "menu " + to_string(m + 1) + " is outside the slots, groups or menus";
    }
    if (slots < 0 || p.menu_entries[0] < 1 || p.menu_entries[0] > nmenus) return "the menu root is not a menu";
    const int cat = int(p.segments.size()) - 1;
    for (int k = 1; k <= slots; ++k) {
        const int v = p.menu_entries[std::size_t(k)];
        if (v > 0 && v > nmenus) return "menu slot " + to_string(k) + " opens menu " + to_string(v) + ", beyond the menus";
        if (v > 0) continue;
        // A slot of -1034 gives position 10 in the catalogue segment's pool. The token there must
        // start with the name of a segment.
        const int pos = -v - kMenuBase;
        if (v == 0 || !p.token_start(cat, pos))
            return "menu slot " + to_string(k) + " starts no catalogue entry";
        if (p.segment_named(parse_call(p.token(cat, pos)).routine) < 0)
            return "menu slot " + to_string(k) + " names no segment";
    }
    return {};
}

ProgramBuilder::ProgramBuilder(std::vector<std::string> routines) : routines_(std::move(routines)) {}

// Counts are known only when the next segment opens, so the previous one is completed here and the
// last one in build. The first call opens the global segment, whose name argument is not used;
// later names are recorded and become the first token of their pool.
void ProgramBuilder::segment(std::string_view name, int reference) {
    if (!segments_.empty()) {
        segments_.back().code_count = int(code_.size()) - seg_start_;
        segments_.back().pool_count = int(pool_.size() - pool_start_);
    }
    Segment s;
    s.code_first = int(code_.size()) + 1;
    s.pool_first = int(pool_.size()) + 1;
    s.reference = reference;
    // The starts kept here are 0-based and those in the Segment 1-based; here() and the counts are
    // computed from the 0-based ones.
    seg_start_ = int(code_.size());
    pool_start_ = pool_.size();
    segments_.push_back(s);
    if (segments_.size() > 1) {
        names_.emplace_back(name);
        token(pad8(name));
    }
}

// Positions are relative to the segment: with the pool "VIEW!A", asking for "A" gives 6, and "B"
// is appended as "VIEW!A!B" and gives 8. The text must not contain "!", since it would be read
// back as separate tokens.
int ProgramBuilder::token(std::string_view text) {
    // The same token is written once per segment.
    std::string_view seg = std::string_view(pool_).substr(pool_start_);
    std::size_t at = 0;
    while (at <= seg.size() && !seg.empty()) {
        const std::size_t end = seg.find('!', at);
        // Whole tokens are compared, so "AB" is not found inside "ABC".
        if (seg.substr(at, end - at) == text) return int(at) + 1;
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    // The separator goes in front of every token but the segment's first, and before the position
    // is taken, so that the position names the token's first character.
    if (pool_.size() > pool_start_) pool_ += '!';
    const int pos = int(pool_.size() - pool_start_) + 1;
    pool_ += text;
    return pos;
}

void ProgramBuilder::begin_declarations() {
    // There is one such index, not a stack, so a group must be ended before the next begins.
    decl_at_ = code_.size();
    op(kDeclarations, 0);
}

void ProgramBuilder::variable(std::string_view key, std::vector<int> kinds) {
    op(kItemName, token(key));
    op(kVariable, 0);
    // here() is the number of this instruction itself, so adding 2 skips the count and names the
    // first field. At the start of a segment, a variable of two fields has its type instruction at
    // 3 with operand 5, and the fields at 5 and 6.
    op(kTypeAt, here() + 2);
    // The count takes in the closing kEnd as well as the fields, hence the extra 1.
    op(kCount, int(kinds.size()) + 1);
    for (int k : kinds) op(kField, k);
    op(kEnd, 0);
}

// Same layout as a variable with a single integer field; the selection kind travels in the operand
// of the second instruction.
void ProgramBuilder::selection(std::string_view key, int kind) {
    op(kItemName, token(key));
    op(kSelection, kind);
    op(kTypeAt, here() + 2);
    op(kCount, 2);
    op(kField, kInteger);
    op(kEnd, 0);
}

void ProgramBuilder::item(std::string_view key) {
    op(kItemName, token(key));
    op(kNoValueItem, 0);
    op(kTypeAt, here() + 2);
    op(kCount, 2);
    // An item holds no value, so this stands where a variable has its fields and the count stays
    // 2.
    op(kCloseKind, 0);
    op(kEnd, 0);
}

void ProgramBuilder::end_declarations() {
    // The count leaves out the declaration instruction itself: a group with one variable of one
    // field gets 6.
    code_[decl_at_] = encode(kDeclarations, int(code_.size() - decl_at_ - 1));
}

void ProgramBuilder::variables(int kind, std::string_view list) {
    std::istringstream in{std::string(list)};
    std::string w;
    while (in >> w) {
        int n = 1;
        if (const auto open = w.find('('); open != std::string::npos) {
            // For "KEY(3)" stoi reads "3)" and stops at the parenthesis. It throws when no number
            // follows, and a blank inside the parentheses would split the key into two words.
            n = std::stoi(w.substr(open + 1));
            w = w.substr(0, open);
        }
        variable(w, std::vector<int>(std::size_t(n), kind));
    }
}

void ProgramBuilder::items(std::string_view list) {
    std::istringstream in{std::string(list)};
    std::string w;
    while (in >> w) item(w);
}

void ProgramBuilder::prologue() {
    op(kCall, -3);
    op(kCall, -1);
    op(kCallback, -2);
}

// An unknown name gives 0. call writes that as the operand without complaint, and check then
// refuses the instruction.
int ProgramBuilder::routine_number(std::string_view name) const {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (iequal(routines_[i], trim(name))) return int(i) + 1;
    return 0;
}

void ProgramBuilder::call(std::string_view token_text, bool last) {
    const CallToken c = parse_call(token_text);
    // The token must come directly before its call, because check pairs a token only with the
    // instruction that follows it. A routine without parameters gets no token.
    if (!c.params.empty()) op(kToken, token(token_text));
    op(last ? kCallLast : kCall, routine_number(c.routine));
}

void ProgramBuilder::predicate(std::string_view token_text) { call(token_text); }

void ProgramBuilder::open_answer_branch() {
    open_.push_back(code_.size());
    op(kAnswerBranch, 0);
}

void ProgramBuilder::close_answer_branch() {
    op(kBranchEnd, 0);
    // Answer branches and items share one stack, and each closer rewrites the opening instruction
    // with its own operation code. They must therefore be closed innermost first, each by its
    // matching closer.
    const std::size_t at = open_.back();
    open_.pop_back();
    // The closing kBranchEnd is counted too: a branch holding two instructions gets 3.
    code_[at] = encode(kAnswerBranch, int(code_.size() - at - 1));
}

void ProgramBuilder::open_item(std::string_view key) {
    op(kAwait, key.empty() ? 0 : token(key));
    // The index remembered is that of the count instruction, not of the await before it, since
    // close_item patches the count.
    open_.push_back(code_.size());
    op(kCount, 0);
}

void ProgramBuilder::open_field(std::string_view key) {
    op(kPanelBlock, 2);
    op(kAwaitList, token(key));
    open_.push_back(code_.size());
    op(kCount, 0);
}

void ProgramBuilder::close_item(int stage) {
    op(kBranchEnd, stage);
    const std::size_t at = open_.back();
    open_.pop_back();
    code_[at] = encode(kCount, int(code_.size() - at - 1));
}

void ProgramBuilder::command_group(std::vector<std::string> words) {
    // Taken before the words are appended, so it is the 1-based number of the group's first word:
    // after 4 words, a group of 3 is recorded as 5 and 3.
    groups_.push_back(std::uint32_t(words_.size() + 1));
    groups_.push_back(std::uint32_t(words.size()));
    for (auto& w : words) words_.push_back(std::move(w));
}

void ProgramBuilder::menu(int first_slot, int slots, int group, int parent, int reference) {
    for (int v : {first_slot, slots, group, parent, reference}) menus_.push_back(be16(v));
    ++menu_count_;
}

// Entries accumulate over calls, and the very first one given is the menu root; the slots follow
// from 1.
void ProgramBuilder::menu_entries(std::vector<int> entries) {
    for (int v : entries) entries_.push_back(be16(v));
}

Tables ProgramBuilder::build() const {
    Tables t;
    // The last segment's counts are filled in on a copy, so the builder is unchanged and can be
    // extended and built again.
    std::vector<Segment> segs = segments_;
    if (!segs.empty()) {
        segs.back().code_count = int(code_.size()) - seg_start_;
        segs.back().pool_count = int(pool_.size() - pool_start_);
    }
    for (const Segment& s : segs) {
        for (int v : {s.code_first, s.code_count, s.reference}) t.code_segments.push_back(be(std::uint32_t(v)));
        for (int v : {s.pool_first, s.pool_count}) t.pool_segments.push_back(be(std::uint32_t(v)));
    }
    for (std::uint32_t w : code_) t.code.push_back(be(w));
    t.pool = pool_;
    for (const auto& r : routines_) t.routine_names += pad8(r);
    for (const auto& w : words_) t.command_words += pad8(w);
    for (std::uint32_t g : groups_) t.groups.push_back(be(g));
    // Entries and menus were made big-endian when added; swapping them here as well would undo
    // that.
    t.menu_entries = entries_;
    t.menus = menus_;
    for (const auto& n : names_) t.segment_names += pad8(n);
    t.segments = int(segs.size());
    t.instructions = int(code_.size());
    t.routines = int(routines_.size());
    t.words = int(words_.size());
    t.menu_count = menu_count_;
    t.names = int(names_.size());
    // Each group occupies two words, its first word number and its count.
    t.group_count = int(groups_.size() / 2);
    // Includes the root, so it is one more than the number of slots.
    t.entry_count = int(entries_.size());
    return t;
}

}  // namespace host::dialogue
