// The menu-and-prompt cycle of the detail space: menus, prompt lines, numbered messages, the
// interaction queue that `oper` takes from, and the classification into `comint`.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>

#include "host/callconv.h"
#include "host/dialogue/detail_space.h"
#include "host/dialogue/detail_space_services.h"
#include "host/dialogue/report_zone.h"
#include "host/journal/journal.h"

// Replays a menu-and-prompt dialogue without a screen. Queued interactions are taken one at a time
// by `oper`, which writes them into the shared area `comint`; the `selcla` family then checks the
// latest one against the classes set by `intaut`, and `msgcla` delivers a menu pick. Menus must be
// defined and shown before a pick from them is accepted. One static state object holds the queue,
// menus and highlighting, while `comint` and `travai` are raw areas addressed by byte offset. What
// a user would see is journalled and kept as output lines.
int travai[host::detail_space::tw::kSize / 4] = {};

namespace host::detail_space {

namespace {

// State that lives from one `reset` to the next. `last` is kept apart from `comint`, so the
// classification judges what `oper` took even if the program has since written over that area.
struct CycleState {
    std::deque<Interaction> queue;
    std::vector<std::string> output;
    std::map<int, Menu> menus;
    // Menu numbers in the order first shown, without duplicates: `mnuaff` checks before adding, so
    // one erase in `mnueff` is enough.
    std::vector<int> shown;
    std::vector<int> accepted;   // classes of the next prompt (intaut)
    Interaction last;            // what oper wrote
    bool have_pick = false;      // a menu pick for msgcla
    int pick_menu = 0, pick_item = 0;
    std::vector<int> marked, highlighted;  // mdosel, then shown by mdogen until resvis
};

// Built on first use. `reset` assigns into this same object, so a reference to it stays good, but
// iterators and element pointers into its containers do not.
CycleState& cycle() {
    static CycleState s;
    return s;
}

unsigned char* comint_bytes() noexcept { return reinterpret_cast<unsigned char*>(comint); }
unsigned char* travai_bytes() noexcept { return reinterpret_cast<unsigned char*>(travai); }

// Copies bytes instead of casting the pointer, so a double may start at an offset that is not a
// multiple of 8. The caller keeps `byte + sizeof(T)` within the area.
template <class T>
T load_at(const unsigned char* area, std::size_t byte) noexcept {
    T v;
    std::memcpy(&v, area + byte, sizeof v);
    return v;
}
// The type of `v` decides how many bytes are overwritten: 4 for an int, 8 for a double.
template <class T>
void store_at(unsigned char* area, std::size_t byte, T v) noexcept {
    std::memcpy(area + byte, &v, sizeof v);
}

std::string menu_words(const Menu& m) {
    std::string s;
    for (const auto& w : m.words) s += (s.empty() ? "" : " ") + w;
    return s;
}

// Word i starts at `i * kNameLen` in the field and loses its trailing blanks. Nothing is stored
// unless the whole menu could be read.
int define_menu(const char* member, int number, int count, const char* words, std::size_t words_len,
                const std::int16_t* items) {
    // A non-zero answer from the journal ends the call here, so an earlier menu of the same number
    // stays as it was.
    if (const int e = host::journal::enter("NLSMNU", std::to_string(number))) return e;
    (void)member;
    // The words come in one field; a count it does not hold is refused rather than read past.
    if (count < 1 || std::size_t(count) * kNameLen > words_len) return 1;
    Menu m;
    for (int i = 0; i < count; ++i) {
        m.words.emplace_back(rtrim({words + std::size_t(i) * kNameLen, kNameLen}));
        // Without a list of item numbers the words count from 1: three words give items 1, 2 and
        // 3. With a list, an item's number need not match its position.
        m.items.push_back(items ? items[i] : i + 1);
    }
    // Defining a number again replaces its words and items but leaves `shown` alone, so a menu on
    // screen is from then on checked against the new items.
    cycle().menus[number] = std::move(m);
    return 0;
}

// The prompt line's text: the default text; the member's own texts belong to the host's files.
int prompt_line(int line, const char* key, std::size_t key_len, const char* fallback, std::size_t fallback_len) {
    host::journal::enter(line == 2 ? "NLSL2" : "NLSL3", rtrim({key, key_len}));
    write_line("PROMPT " + std::to_string(line) + ": " + std::string(rtrim({fallback, fallback_len})));
    return 0;
}

// Ten significant digits, without trailing zeros: 2.5 gives "2.5" and 12345678901 gives
// "1.23456789e+10". The longest such text fits well within the buffer.
std::string number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Classification of what oper wrote against the classes intaut accepted; 1: prompt again.
int classify(const char* routine) {
    host::journal::enter(routine);
    CycleState& s = cycle();
    const Interaction& i = s.last;
    // With an empty list of accepted classes everything is refused. For accepted classes {1, 6},
    // an interaction of class 3 writes the refusal line and returns 1.
    if (std::find(s.accepted.begin(), s.accepted.end(), i.cls) == s.accepted.end()) {
        write_line("REFUSED: interaction of class " + std::to_string(i.cls) + " (line " + std::to_string(i.line) +
                   ")");
        return 1;
    }
    if (i.cls == cls::kMenu) {
        const auto it = s.menus.find(i.menu);
        const bool on_screen = std::find(s.shown.begin(), s.shown.end(), i.menu) != s.shown.end();
        // The test for an undefined menu comes first because the last condition reads through
        // `it`. The pick must name a defined menu, now on screen, and one of its item numbers.
        if (it == s.menus.end() || !on_screen ||
            std::find(it->second.items.begin(), it->second.items.end(), i.item) == it->second.items.end()) {
            write_line("REFUSED: menu " + std::to_string(i.menu) + " item " + std::to_string(i.item) +
                       " is not shown (line " + std::to_string(i.line) + ")");
            return 1;
        }
    }
    return 0;
}

}  // namespace

// These accessors take byte offsets, not int indexes: offset 8 is the third int of the area.
int comint_int(std::size_t byte) noexcept { return load_at<int>(comint_bytes(), byte); }
void set_comint_int(std::size_t byte, int v) noexcept { store_at(comint_bytes(), byte, v); }
double comint_real(std::size_t byte) noexcept { return load_at<double>(comint_bytes(), byte); }
int travai_int(std::size_t byte) noexcept { return load_at<int>(travai_bytes(), byte); }
void set_travai_int(std::size_t byte, int v) noexcept { store_at(travai_bytes(), byte, v); }
// A flag takes a single byte, any non-zero value reading as true; setting one leaves the three
// neighbouring bytes of its int untouched.
bool travai_flag(std::size_t byte) noexcept { return travai_bytes()[byte] != 0; }
void set_travai_flag(std::size_t byte, bool v) noexcept { travai_bytes()[byte] = v ? 1 : 0; }
double travai_real(std::size_t byte) noexcept { return load_at<double>(travai_bytes(), byte); }
void set_travai_real(std::size_t byte, double v) noexcept { store_at(travai_bytes(), byte, v); }

void push(Interaction i) { cycle().queue.push_back(std::move(i)); }
std::size_t pending() noexcept { return cycle().queue.size(); }

void write_line(std::string line) {
    // Journalled before the move below, which may leave `line` empty. The journal's answer does
    // not keep the line out of the output.
    host::journal::enter("OUTPUT", line);
    cycle().output.push_back(std::move(line));
}
const std::vector<std::string>& output() noexcept { return cycle().output; }

// Null when the number was never defined. The pointer survives the definition of other menus,
// since map nodes do not move, but not a `reset`.
const Menu* menu(int number) noexcept {
    const auto it = cycle().menus.find(number);
    return it == cycle().menus.end() ? nullptr : &it->second;
}
const std::vector<int>& shown() noexcept { return cycle().shown; }
const std::vector<int>& highlighted() noexcept { return cycle().highlighted; }

void reset_changes();  // pending_changes.cpp

// The state is static and outlives a run, so without this call queued interactions, shown menus
// and a pending pick would carry over into the next one.
void reset() {
    cycle() = CycleState{};
    std::memset(comint, 0, sizeof comint);
    std::memset(travai, 0, sizeof travai);
    reset_changes();
    forget_operation_exit();
    reset_report_zone();
}

}  // namespace host::detail_space

using namespace host::detail_space;

extern "C" {

// Numbers come by pointer and text lengths by value at the end, as in Fortran calls. The unnamed
// length belongs to `member`.
int nlsmnu(const char* member, const int* menu, const int* count, const char* words, std::size_t,
           std::size_t words_len) {
    return define_menu(member, *menu, *count, words, words_len, nullptr);
}

int nlsmni(const char* member, const int* menu, const int* count, const char* words, const std::int16_t* items,
           std::size_t, std::size_t words_len) {
    return define_menu(member, *menu, *count, words, words_len, items);
}

int mnuaff(const int* number) {
    host::journal::enter("MNUAFF", std::to_string(*number));
    const Menu* m = menu(*number);
    if (!m) return 1;
    auto& shown = cycle().shown;
    // Showing a menu again writes its line again but does not list it twice.
    if (std::find(shown.begin(), shown.end(), *number) == shown.end()) shown.push_back(*number);
    write_line("MENU " + std::to_string(*number) + ": " + menu_words(*m));
    return 0;
}

int mnueff(const int* number) {
    host::journal::enter("MNUEFF", std::to_string(*number));
    auto& shown = cycle().shown;
    const auto it = std::find(shown.begin(), shown.end(), *number);
    // Erasing a menu that is not shown succeeds without an output line. The definition is kept
    // either way, so the menu can be shown again.
    if (it == shown.end()) return 0;
    shown.erase(it);
    write_line("MENU " + std::to_string(*number) + " ERASED");
    return 0;
}

int mnuslg(const int* number, const int* item) {
    host::journal::enter("MNUSLG", std::to_string(*number) + " " + std::to_string(*item));
    return 0;
}

int nlsl2(const char*, const char* key, const char*, const char* fallback, std::size_t, std::size_t key_len,
          std::size_t, std::size_t fallback_len) {
    return prompt_line(2, key, key_len, fallback, fallback_len);
}

int nlsl3(const char*, const char* key, const char*, const char* fallback, std::size_t, std::size_t key_len,
          std::size_t, std::size_t fallback_len) {
    return prompt_line(3, key, key_len, fallback, fallback_len);
}

int nlser0(const char* member, const int* cls, const int* number, std::size_t member_len) {
    host::journal::enter("NLSER0", std::to_string(*number));
    write_line("MESSAGE " + std::string(host::rtrim({member, member_len})) + " " + std::to_string(*number) + " CLASS " +
               std::to_string(*cls));
    return 0;
}

int nlserf(const char* member, const int* cls, const int* number, const int* ni, const int* iv, const int* nr,
           const double* rv, const int* nt, const int* tlen, const char* tv, std::size_t member_len,
           std::size_t tv_len) {
    host::journal::enter("NLSERF", std::to_string(*number));
    std::string line = "MESSAGE " + std::string(host::rtrim({member, member_len})) + " " + std::to_string(*number) +
                       " CLASS " + std::to_string(*cls);
    for (int k = 0; k < *ni; ++k) line += " " + std::to_string(iv[k]);
    for (int k = 0; k < *nr; ++k) line += " " + number_text(rv[k]);
    for (int k = 0; k < *nt; ++k) {
        const std::size_t at = std::size_t(k) * std::size_t(*tlen);
        // Stops at the first text that would run past the buffer: with texts of 8 in a buffer of
        // 20, the third would end at 24 and is left out.
        if (at + std::size_t(*tlen) > tv_len) break;
        line += " \"" + std::string(host::rtrim({tv + at, std::size_t(*tlen)})) + "\"";
    }
    write_line(std::move(line));
    return 0;
}

int intaut(const int* count, const int* classes) {
    host::journal::enter("INTAUT");
    // Replaces the classes of the previous prompt. A negative count is taken as 0, which leaves
    // none accepted.
    cycle().accepted.assign(classes, classes + std::max(*count, 0));
    return 0;
}

// The next interaction, written into comint; the run ends when the queue is empty.
int oper() {
    host::journal::enter("OPER");
    CycleState& s = cycle();
    // Thrown before anything is written, so `comint` and `last` still hold the previous
    // interaction.
    if (s.queue.empty()) throw QueueEnd{};
    Interaction i = std::move(s.queue.front());
    s.queue.pop_front();
    set_comint_int(ci::kClass, i.cls);
    set_comint_int(ci::kKind, 0);
    // Each case writes just the words its class uses; the other words keep what earlier
    // interactions left, so a reader must look at the class first.
    switch (i.cls) {
        case cls::kPick:
        case cls::kOtherPick:
            set_comint_int(ci::kPicked, i.element);
            break;
        case cls::kKeyed: {
            const std::size_t n = std::min(i.values.size(), ci::kMaxKeyedValues);
            set_comint_int(ci::kKeyedType, i.keyed_type);
            set_comint_int(ci::kKeyedCount, int(n));
            for (std::size_t k = 0; k < n; ++k)
                std::memcpy(comint_bytes() + ci::kKeyedValues + 8 * k, &i.values[k], 8);
            const std::size_t len = std::min(i.text.size(), ci::kMaxText);
            set_comint_int(ci::kTextLength, int(len));
            // Blanks fill the whole field before the copy. Otherwise "XY" after "ABCDEF" would
            // read as "XYCDEF".
            std::memset(comint_bytes() + ci::kText, ' ', ci::kMaxText);
            std::memcpy(comint_bytes() + ci::kText, i.text.data(), len);
            break;
        }
        case cls::kExit:
            // The host hands the exit to the operation exit the function registered.
            if (const OperationExit exit = operation_exit()) {
                // Set ahead of the common assignment below so that routines called by the exit
                // already see this interaction. It is a copy because `i` is still needed
                // afterwards.
                s.last = i;
                int answer = 0;
                exit(&answer);
                write_line("OPERATION EXIT: " + std::to_string(answer));
            }
            break;
        case cls::kMenu:
            // The pick is only noted here; its menu and item reach `comint` when `msgcla` is
            // called.
            s.have_pick = true;
            s.pick_menu = i.menu;
            s.pick_item = i.item;
            break;
        default:
            break;
    }
    s.last = std::move(i);
    return 0;
}

// The three differ only in the name journalled. The check consumes nothing, so repeating it on
// unchanged state gives the same answer.
int selcla() { return classify("SELCLA"); }
int selcle() { return classify("SELCLE"); }
int selcl1() { return classify("SELCL1"); }

int msgnet() {
    host::journal::enter("MSGNET");
    return 0;
}

// The pending menu pick into the picked-menu and picked-item words.
int msgcla(const int*) {
    host::journal::enter("MSGCLA");
    CycleState& s = cycle();
    if (s.have_pick) {
        set_comint_int(ci::kMenu, s.pick_menu);
        set_comint_int(ci::kItem, s.pick_item);
        // Delivers a pick once; a further call leaves the two words as they are until `oper` takes
        // another menu pick.
        s.have_pick = false;
    }
    return 0;
}

int msgerr(const int* number) {
    host::journal::enter("MSGERR", std::to_string(*number));
    write_line("HOST MESSAGE " + std::to_string(*number));
    return 0;
}

int msgid() {
    host::journal::enter("MSGID");
    return 0;
}

int msgkey(const int* mode) {
    host::journal::enter("MSGKEY", std::to_string(*mode));
    return 0;
}

int bip() {
    host::journal::enter("BIP");
    return 0;
}

int visuin() { return host::journal::enter("VISUIN"), 0; }
int visreg() { return host::journal::enter("VISREG"), 0; }
int visrol() { return host::journal::enter("VISROL"), 0; }
int resvis() {
    host::journal::enter("RESVIS");
    cycle().marked.clear();
    cycle().highlighted.clear();
    return 0;
}
int mdosel(const int* elem) {
    host::journal::enter("MDOSEL", std::to_string(*elem));
    cycle().marked.push_back(*elem);
    return 0;
}
// Shows the marked elements highlighted: a line of the run's output.
int mdogen() {
    host::journal::enter("MDOGEN");
    CycleState& s = cycle();
    // Replaces the earlier highlighting instead of adding to it: with 4 highlighted and 7 and 9
    // marked, the line is "HIGHLIGHTED: 7 9". A second call with nothing marked leaves no element
    // highlighted.
    s.highlighted = std::move(s.marked);
    // A moved-from vector has unspecified content, so it is emptied explicitly before the next
    // `mdosel`.
    s.marked.clear();
    std::string line = "HIGHLIGHTED:";
    for (int e : s.highlighted) line += " " + std::to_string(e);
    write_line(std::move(line));
    return 0;
}
int detrvp() { return host::journal::enter("DETRVP"), 0; }
int mbusel(const int* elem) { return host::journal::enter("MBUSEL", std::to_string(*elem)), 0; }
int mbures(const int* elem) { return host::journal::enter("MBURES", std::to_string(*elem)), 0; }

}  // extern "C"
