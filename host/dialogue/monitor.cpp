// The dialogue monitor stand-in: registration, checks, calls through the function table, and the
// task routines of the program.
#include "host/dialogue/monitor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace host::dialogue {

namespace {

// Bounds of what a registration may hand over: a count beyond them is refused before anything is
// read, so that a damaged count cannot make the monitor read or copy without end.
constexpr int kMaxSegments = 1024;
// 1,048,576 instruction words, which take_program reads at 4 bytes each.
constexpr int kMaxInstructions = 1 << 20;
// 4,194,304 characters; the pool is copied whole, so this also bounds the copy.
constexpr int kMaxPool = 1 << 22;
constexpr int kMaxRoutines = 4096;
// One limit shared by the five counts gggg60 is given.
constexpr int kMaxMenuItems = 4096;
// Size of the id array; it must stay at least kMaxParams, since invoke forms a pointer to each id
// it passes.
constexpr int kMaxArgs = 16;

// What one module has handed over so far. An entry with an error stays hidden from program() until
// register_module erases it.
struct Registration {
    Program program;
    std::string error;  // the first thing refused, "" when none
};

// Keyed by the trimmed, upper-case module name. Map entries do not move, so a Program pointer
// survives the registration of other modules.
std::map<std::string, Registration>& registry() {
    static std::map<std::string, Registration> r;
    return r;
}
// The module whose entry is running now, empty otherwise. The registration routines get no module
// argument and find their target through this name.
std::string& registering() {
    static std::string m;
    return m;
}
// Creates the entry when there is none, which is why the flag setters below test registering()
// first.
Registration& current() { return registry()[registering()]; }

// Keeps the first reason, so a later refusal in the same registration does not hide it.
void refuse(const std::string& why) {
    Registration& r = current();
    if (r.error.empty()) r.error = why;
}

// The index counts 4-byte words, not bytes: index 3 reads bytes 12 to 15.
int be32_at(const void* base, int i) { return int(load_be32(static_cast<const unsigned char*>(base) + 4 * i)); }
// The cast restores the sign: bytes FF FE load as 65534 and become -2.
int be16_at(const void* base, int i) {
    return int(std::int16_t(load_be16(static_cast<const unsigned char*>(base) + 2 * i)));
}

// The names lie back to back at a fixed width without terminators: with a width of 8, the third
// begins at byte 16.
std::vector<std::string> names_of(const char* p, int count, int len) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(rtrim(std::string_view(p + std::size_t(i) * std::size_t(len), std::size_t(len))));
    return out;
}

// Every count is checked before the data it governs is read. Failures go through refuse as well as
// the return value, because register_module discards what the module's entry returns and looks at
// the recorded error.
int take_program(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
                 const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
                 const char* names, const char* members, const FunctionEntry* const* table) {
    if (int e = journal::enter("GGGG53", registering())) {
        refuse("the monitor failed (" + std::to_string(e) + ")");
        return kFailed;
    }
    if (*segments < 1 || *segments > kMaxSegments) return refuse("segment count out of range"), kFailed;
    if (*instructions < 1 || *instructions > kMaxInstructions) return refuse("instruction count out of range"), kFailed;
    if (*pool_size < 0 || *pool_size > kMaxPool) return refuse("pool size out of range"), kFailed;
    if (*routines < 1 || *routines > kMaxRoutines) return refuse("routine count out of range"), kFailed;
    if (*name_len < 1 || *name_len > 12) return refuse("routine-name length out of range"), kFailed;
    // Both levels are tested because the program keeps *table itself, not a copy; the module's
    // table must outlive the program.
    if (!table || !*table) return refuse("no function table"), kFailed;
    Program& p = current().program;
    // Each segment has three words in the code table and two in the pool table: for s = 1 these
    // are words 3 to 5 and words 2 to 3.
    for (int s = 0; s < *segments; ++s) {
        Segment g;
        g.code_first = be32_at(code_segments, 3 * s);
        g.code_count = be32_at(code_segments, 3 * s + 1);
        g.reference = be32_at(code_segments, 3 * s + 2);
        g.pool_first = be32_at(pool_segments, 2 * s);
        g.pool_count = be32_at(pool_segments, 2 * s + 1);
        p.segments.push_back(g);
    }
    const auto* words = static_cast<const std::uint32_t*>(code);
    for (int i = 0; i < *instructions; ++i) {
        std::uint32_t w;
        // Copies the word with its bytes as they lie in memory, unlike the big-endian tables
        // above, and needs no alignment of the source.
        std::memcpy(&w, words + i, 4);
        p.code.push_back(decode(w));
    }
    // Copied by length, so zero bytes within the pool are kept.
    p.pool.assign(pool, std::size_t(*pool_size));
    p.routines = names_of(names, *routines, *name_len);
    p.members = names_of(members, 2, 8);
    p.table = *table;
    return kOk;
}

}  // namespace

// Gives nullptr for an unknown module and for one with a recorded refusal alike. The pointer goes
// stale when the module is registered again or reset() runs.
const Program* program(std::string_view module) {
    auto it = registry().find(upper(trim(module)));
    return it == registry().end() || !it->second.error.empty() ? nullptr : &it->second.program;
}

// Ends the life of every Program, so pointers from program() must not be kept across it. The named
// information values are not touched here.
void reset() {
    registry().clear();
    fields().clear();
    panels().clear();
}

// This and the two setters below act on the module being registered; outside a registration they
// do nothing.
void take_back_steps() {
    if (!registering().empty()) current().program.back_steps = true;
}

void test_guards() {
    if (!registering().empty()) current().program.test_guards = true;
}

void step_cleanups() {
    if (!registering().empty()) current().program.step_cleanups = true;
}

// Runs the module's MTQDX entry, whose calls back into the gggg routines fill the registry entry,
// then judges the result. If the entry cannot be resolved, a program registered earlier stays;
// once the entry has run, a refusal leaves the module with no program.
int register_module(std::string_view module, int* ier) {
    *ier = 0;
    const std::string m = upper(trim(module));
    void* entry = binder::resolve(m, "MTQDX", ier);
    if (!entry) return kFailed;
    // The registration routines append to the program's vectors, so a second registration must
    // start from an empty entry; this also drops an old error.
    registry().erase(m);
    registering() = m;
    current();
    // The return value is ignored; the recorded error, the format word and check() decide.
    reinterpret_cast<int (*)()>(entry)();
    registering().clear();
    Registration& r = registry()[m];
    std::string why = r.error;
    // Catches an entry that never called gggg30. The order matters: check() sees only a program
    // with no recorded refusal and with a format word.
    if (why.empty() && r.program.format.empty()) why = "no format word was registered";
    if (why.empty()) why = check(r.program);
    if (!why.empty()) {
        // The reason is held in its own string, so it outlives the entry; r must not be used after
        // this.
        registry().erase(m);
        return fail(ier, post_error(err::kBadProgram, {m + ": " + why}));
    }
    return kOk;
}

namespace {

// A step takes at most kMaxParams arguments, each the address of an id.
constexpr std::size_t kMaxParams = 12;

// Builds a function type with one int* per index and casts to it, so three indices call fn(a, a +
// 1, a + 2).
template <std::size_t... I>
int call_with(Routine fn, int* a, std::index_sequence<I...>) {
    using Fn = int (*)(decltype((void)I, static_cast<int*>(nullptr))...);
    return reinterpret_cast<Fn>(fn)((a + I)...);
}
// Makes a table in which entry n calls with n arguments, since the count is known only at run time
// but a call's type is fixed at compile time.
template <std::size_t... N>
constexpr auto callers(std::index_sequence<N...>) {
    return std::array<int (*)(Routine, int*), sizeof...(N)>{
        [](Routine fn, int* a) { return call_with(fn, a, std::make_index_sequence<N>{}); }...};
}

// Calls the routine with exactly n arguments.
int invoke(Routine fn, std::array<int, kMaxArgs>& ids, std::size_t n) {
    // One more than kMaxParams, because zero arguments is a case too: entries 0 to 12.
    static constexpr auto by_count = callers(std::make_index_sequence<kMaxParams + 1>{});
    return by_count[std::min(n, kMaxParams)](fn, ids.data());
}

// Calls routine `number` with the ids of the token's variables; without a token, with `bare`
// ids, each 0 (no variable).
int call_with_token(const Program& p, int number, std::string_view token, std::size_t bare, int* answer,
                    int* ier) {
    *ier = 0;
    *answer = 0;
    if (number < 1 || number > int(p.routines.size()))
        return fail(ier, post_error(err::kNoRoutineAddress, {"number " + std::to_string(number)}));
    const std::string& name = p.routines[std::size_t(number - 1)];
    // The function table is indexed by the number itself while the names start at 0: routine 1 has
    // its name in routines[0] and its address in table[1].
    const FunctionEntry& e = p.table[number];
    if (!e.address) return fail(ier, post_error(err::kNoRoutineAddress, {name}));
    // Zeroed, so arguments passed without a token point to id 0.
    std::array<int, kMaxArgs> ids{};
    // The bare count applies only without a token; a token with no parameters calls the routine
    // with none.
    std::size_t n = token.empty() ? bare : 0;
    if (!token.empty()) {
        const CallToken c = parse_call(token);
        if (c.params.size() > kMaxParams)
            return fail(ier, post_error(err::kBadProgram, {name + ": more than 12 parameters"}));
        for (const std::string& v : c.params) {
            const Field* f = fields().by_key(v);
            // An undeclared name stops the call before the routine is journalled or run.
            if (!f) return fail(ier, post_error(err::kNoSuchVariable, {v}));
            ids[n++] = f->id;
        }
    }
    if (int code = journal::enter("step", name)) return fail(ier, code);
    *answer = invoke(e.address, ids, n);
    return kOk;
}

}  // namespace

int call_routine(const Program& p, int number, std::string_view token, int* answer, int* ier) {
    // A call without a token passes ids of no variable to whatever the routine takes.
    return call_with_token(p, number, token, 8, answer, ier);
}

// Runs a routine by name as the program itself would, borrowing the variables of its first call
// with a token. The routine number is its position in the list plus 1, so 0 can mean not found.
int call_step(std::string_view module, std::string_view routine, int* answer, int* ier) {
    *ier = 0;
    const Program* p = program(module);
    if (!p) return fail(ier, post_error(err::kNoProgram, {module}));
    int number = 0;
    for (std::size_t i = 0; i < p->routines.size() && !number; ++i)
        if (iequal(p->routines[i], trim(routine))) number = int(i) + 1;
    if (!number) return fail(ier, post_error(err::kNoRoutineAddress, {routine}));
    // The call token of the routine's first call with one in the program.
    for (std::size_t s = 0; s < p->segments.size(); ++s) {
        const Segment& g = p->segments[s];
        // Looks at neighbouring pairs, so the last instruction of a segment is never paired with
        // the next segment's first. code_first counts from 1: with code_first 5 and k = 0, the
        // pair is code[4] and code[5].
        for (int k = 0; k + 1 < g.code_count; ++k) {
            const Instruction a = p->code[std::size_t(g.code_first - 1 + k)];
            const Instruction b = p->code[std::size_t(g.code_first + k)];
            // Only a token directly before the call counts as its token.
            if (a.op == kToken && (b.op == kCall || b.op == kCallback) && b.operand == number)
                return call_routine(*p, number, p->token(int(s), a.operand), answer, ier);
        }
    }
    // The program never passes it variables: whatever it takes names none, rather than stray
    // addresses.
    return call_with_token(*p, number, {}, 8, answer, ier);
}

// Declares the fields listed at the head of the segment and then enters it. Reading stops at the
// first instruction outside a declaration group, so later declarations are not looked at.
void open_segment(const Program& p, int seg) {
    const Segment& g = p.segment(seg);
    const int first = g.code_first - 1;
    int k = 0;
    auto at = [&](int i) { return p.code[std::size_t(first + i)]; };
    // Declaration groups, each opened by a 14 with the number of instructions that follow.
    while (k < g.code_count && at(k).op == kDeclarations) {
        // An operand of 6 at k = 0 covers instructions 1 to 6 and gives end 7. A negative operand
        // counts as 0 and a large one stops at the segment's end, so the loop moves on each time
        // and stays within the code.
        const int end = std::min(g.code_count, k + 1 + std::max(0, at(k).operand));
        int i = k + 1;
        while (i < end) {
            std::vector<std::string> names;
            std::vector<int> kinds;
            int selection = 0;
            // Gathers one item up to its closing kEnd with operand 0, or to the group's end when
            // that comes first.
            while (i < end && !(at(i).op == kEnd && at(i).operand == 0)) {
                if (at(i).op == kItemName) names.emplace_back(p.token(seg, at(i).operand));
                if (at(i).op == kField) kinds.push_back(at(i).operand);
                if (at(i).op == kSelection) selection = at(i).operand;
                ++i;
            }
            ++i;
            // Names listed in one item share its kinds and its selection.
            for (const auto& n : names) fields().declare(n, seg, kinds).selection = selection;
        }
        k = end;
    }
    fields().enter(seg);
}

// Reverses open_segment: leaves first, then drops the segment's fields.
void close_segment(int seg) {
    fields().leave();
    fields().drop_segment(seg);
}

}  // namespace host::dialogue

namespace {

using host::dialogue::Field;
using host::dialogue::fields;

// Gives nullptr both when the journal fails and when the id is unknown; the task routines have no
// ier and answer kFailed for either.
Field* task_field(const char* routine, const int* id) {
    if (host::journal::enter(routine, std::to_string(*id))) return nullptr;
    return fields().by_id(*id);
}

int set_integer(const char* routine, const int* id, int value) {
    Field* f = task_field(routine, id);
    if (!f) return host::kFailed;
    host::dialogue::Value v;
    v.kind = host::dialogue::kInteger;
    v.integer = value;
    // The slot may lie past the end: slot 3 in a field of two values grows it to four, with slot 2
    // left at its default. The whole value is replaced, so an earlier text there is lost.
    const int i = host::dialogue::value_index(*f, 1);
    if (std::size_t(i) >= f->values.size()) f->values.resize(std::size_t(i) + 1);
    f->values[std::size_t(i)] = v;
    return host::kOk;
}

// The state is kept on the field and, if the panels hold an object of that key, there as well;
// without one the call still succeeds.
int set_available(const char* routine, const int* id, bool on) {
    Field* f = task_field(routine, id);
    if (!f) return host::kFailed;
    f->available = on;
    if (auto* o = host::dialogue::panels().find(f->key)) o->available = on;
    return host::kOk;
}

// Visibility is kept on the panel object alone, so for a field without one the call succeeds and
// changes nothing.
int set_visible(const char* routine, const int* id, bool on) {
    Field* f = task_field(routine, id);
    if (!f) return host::kFailed;
    if (auto* o = host::dialogue::panels().find(f->key)) o->visible = on;
    return host::kOk;
}

}  // namespace

extern "C" {

// The word is stored before it is compared, so the refusal can quote it.
int gggg30(const char* format, std::size_t format_len) {
    host::dialogue::current().program.format = std::string(host::CharArg(format, format_len).text());
    if (host::journal::enter("GGGG30", host::dialogue::registering()))
        return host::dialogue::refuse("the monitor failed on the format word"), host::kFailed;
    if (host::dialogue::current().program.format != "V4R1")
        return host::dialogue::refuse("format word " + host::dialogue::current().program.format + " is not V4R1"),
               host::kFailed;
    return host::kOk;
}

// The unnamed parameters are not read, but they hold the argument positions that put members and
// table in the right place.
int gggg53(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void*, const int*, void*, const int*, const char* members, void*,
           const host::dialogue::FunctionEntry* const* table, std::size_t, std::size_t, std::size_t, std::size_t) {
    return host::dialogue::take_program(segments, code_segments, pool_segments, instructions, code, pool_size, pool,
                                        routines, name_len, names, members, table);
}

int gggg51(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void*, const int*, void*, const int*, const char* members, void*,
           const host::dialogue::FunctionEntry* const* table, std::size_t, std::size_t, std::size_t, std::size_t) {
    return host::dialogue::take_program(segments, code_segments, pool_segments, instructions, code, pool_size, pool,
                                        routines, name_len, names, members, table);
}

int gggg60(const int* groups, const void* group_table, const int* words, const int* word_len, const char* command_words,
           const int* slots, const void* menu_entries, const int* menus, const void* menu_table, const int* names,
           const int* name_len, const char* segment_names, const int*, void*, std::size_t, std::size_t) {
    using host::dialogue::kMaxMenuItems;
    if (host::journal::enter("GGGG60", host::dialogue::registering()))
        return host::dialogue::refuse("the monitor failed on the menu"), host::kFailed;
    // Zero is accepted for all five counts, unlike the segment, instruction and routine counts in
    // take_program.
    for (int n : {*groups, *words, *slots, *menus, *names})
        if (n < 0 || n > kMaxMenuItems) return host::dialogue::refuse("menu count out of range"), host::kFailed;
    // The two name tables below are cut at a fixed width of 8, so another width would split the
    // names wrongly.
    if (*word_len != 8 || *name_len != 8) return host::dialogue::refuse("menu name length is not 8"), host::kFailed;
    host::dialogue::Program& p = host::dialogue::current().program;
    for (int g = 0; g < *groups; ++g)
        p.groups.push_back({host::dialogue::be32_at(group_table, 2 * g), host::dialogue::be32_at(group_table, 2 * g + 1)});
    p.words = host::dialogue::names_of(command_words, *words, 8);
    // Reads one entry more than the slot count: with 3 slots, entries 0 to 3.
    for (int k = 0; k <= *slots; ++k) p.menu_entries.push_back(host::dialogue::be16_at(menu_entries, k));
    for (int m = 0; m < *menus; ++m) {
        // A menu is five signed halfwords, so the one at m = 1 starts at index 5.
        std::array<int, 5> v{};
        for (int j = 0; j < 5; ++j) v[std::size_t(j)] = host::dialogue::be16_at(menu_table, 5 * m + j);
        p.menus.push_back(v);
    }
    p.segment_names = host::dialogue::names_of(segment_names, *names, 8);
    // Set after all parts are copied, so a refused menu is not marked as present.
    p.has_menu = true;
    return host::kOk;
}

int gggg40() { return host::journal::enter("GGGG40") ? host::kFailed : host::kOk; }
int gggg41() { return host::journal::enter("GGGG41") ? host::kFailed : host::kOk; }
int gggg70() { return host::journal::enter("GGGG70") ? host::kFailed : host::kOk; }
// Unlike its neighbours, it succeeds even when the journal reports a failure. A negative length
// counts as 0.
int gggg20(const char* text, const int* len, std::size_t text_len) {
    const std::size_t n = std::min(text_len, std::size_t(std::max(0, *len)));
    host::journal::enter("GGGG20", std::string_view(text, n));
    return host::kOk;
}

// Clears the values, event counts and pick, but leaves the row pointer and the modified count.
int tgoraz(int* id) {
    Field* f = task_field("TGORAZ", id);
    if (!f) return host::kFailed;
    f->values.clear();
    f->events = f->events_cleared = 0;
    f->element = f->second = f->window = 0;
    return host::kOk;
}
int tgoset0(int* id) { return set_integer("TGOSET0", id, 0); }
int tgoset1(int* id) { return set_integer("TGOSET1", id, 1); }
int tgoset2(int* id) { return set_integer("TGOSET2", id, 2); }
int tgoset3(int* id) { return set_integer("TGOSET3", id, 3); }
int tgoset4(int* id) { return set_integer("TGOSET4", id, 4); }
int tgoset5(int* id) { return set_integer("TGOSET5", id, 5); }
int tgoset6(int* id) { return set_integer("TGOSET6", id, 6); }
int tgoset7(int* id) { return set_integer("TGOSET7", id, 7); }
int tgoset8(int* id) { return set_integer("TGOSET8", id, 8); }
int tgoset9(int* id) { return set_integer("TGOSET9", id, 9); }
// The source is looked up first and without a journal entry, so an unknown source fails before
// anything is journalled or changed.
int tgoset(int* to, int* from) {
    const Field* b = fields().by_id(*from);
    return b ? set_integer("TGOSET", to, host::dialogue::current_integer(*b)) : host::kFailed;
}
// Clears the values and the row pointer but keeps the pick, the other way round from tgoraz.
int tgoral(int* id) {
    Field* f = task_field("TGORAL", id);
    if (!f) return host::kFailed;
    f->values.clear();
    f->pointer = 0;
    return host::kOk;
}
int tgkhlt(int* id) {
    Field* f = task_field("TGKHLT", id);
    if (!f) return host::kFailed;
    if (auto* o = host::dialogue::panels().find(f->key)) ++o->redisplays;
    return host::kOk;
}
// The return code is the answer to a test: an unknown id and a value other than 1 both give
// kFailed.
int tgiok1(int* id) {
    const Field* f = task_field("TGIOK1", id);
    return f && host::dialogue::current_integer(*f) == 1 ? host::kOk : host::kFailed;
}
int tgoevt(int* id) {
    Field* f = task_field("TGOEVT", id);
    if (!f) return host::kFailed;
    ++f->events;
    return host::kOk;
}
int tgomdr(int* id) {
    Field* f = task_field("TGOMDR", id);
    if (!f) return host::kFailed;
    ++f->modified;
    return host::kOk;
}
int tgkavl0(int* id) { return set_available("TGKAVL0", id, false); }
int tgkavl1(int* id) { return set_available("TGKAVL1", id, true); }
int tgkobv0(int* id) { return set_visible("TGKOBV0", id, false); }
int tgkobv1(int* id) { return set_visible("TGKOBV1", id, true); }
// Only the source is journalled; an unknown target fails with nothing copied.
int tgocop(int* from, int* to) {
    Field* a = task_field("TGOCOP", from);
    Field* b = a ? fields().by_id(*to) : nullptr;
    if (!b) return host::kFailed;
    b->values = a->values;
    // A single pick copied into a variable of fields becomes its one row.
    if (b->values.empty() && a->element != 0 && !b->kinds.empty()) {
        b->values.assign(std::size_t(row_width(*b)), host::dialogue::Value{});
        // Columns beyond the declared kinds repeat the last one: kinds A and B over a width of 3
        // give A, B, B.
        for (std::size_t i = 0; i < b->values.size(); ++i) b->values[i].kind = b->kinds[std::min(i, b->kinds.size() - 1)];
        b->values[0].integer = a->element;
    }
    // The current row stays on a row the copy holds.
    const int rows = int(b->values.size() / std::size_t(std::max(1, row_width(*b))));
    // Pointer 5 on a copy of 3 rows becomes 3, an unset pointer becomes 1 when there is a row, and
    // an empty copy gets 0.
    b->pointer = std::min(a->pointer != 0 ? a->pointer : (b->values.empty() ? 0 : 1), rows);
    b->element = a->element;
    b->second = a->second;
    b->window = a->window;
    b->point[0] = a->point[0];
    b->point[1] = a->point[1];
    return host::kOk;
}
int tgkcur0(int* id) {
    Field* f = task_field("TGKCUR0", id);
    if (!f) return host::kFailed;
    // Clears the mark on all fields first, so that one field at most is current.
    for (auto& [k, g] : fields().all()) g.current = false;
    f->current = true;
    host::dialogue::panels().make_current(f->key);
    return host::kOk;
}

}  // extern "C"
