// Host calls that every detail-space command makes: menus, prompts, messages, the trace, and
// the wait for a menu pick of a command that is not available.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "detlspc/internal.h"
#include "host/binder/call_by_name.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/space_copies.h"
#include "host/mmsession/mmsession.h"

namespace detlspc {

namespace {
// One area shared by every Trace object. A zero switch means that nothing is written.
struct TraceArea {
    int on = 0;
    char line[128];
};
TraceArea& trace_area() {
    static TraceArea t;
    return t;
}
}  // namespace

Trace::Trace(std::string_view routine) : routine_(routine) {
    // The length must stay equal to the size of the line buffer, which intdbg receives together
    // with the switch.
    static const int kind = 2, family = 37, length = 128;
    TraceArea& t = trace_area();
    intdbg(&kind, &family, &t.on, t.line, &length, sizeof t.line);
}

void Trace::line(std::string_view text) const {
    TraceArea& t = trace_area();
    // With the trace off, the text is not even copied, so a trace line costs little.
    if (t.on == 0) return;
    host::copy_out(text, t.line, sizeof t.line);
    static const int unit = 0;
    ywedbg(&unit, routine_.data(), t.line, routine_.size(), sizeof t.line);
}

void show_menu(int menu) { mnuaff(&menu); }
void erase_menu(int menu) { mnueff(&menu); }
void highlight(int menu, int item) { mnuslg(&menu, &item); }
void host_message(int number) { msgerr(&number); }
void numbered_message(int cls, int number) { nlser0(kMember.data(), &cls, &number, kMember.size()); }

void accepted_classes(std::initializer_list<int> classes) {
    const std::vector<int> c(classes);
    const int n = int(c.size());
    intaut(&n, c.data());
}

void prompt3(std::string_view key, std::string_view text) {
    const host::Fixed<32> k(key);
    const host::Fixed<80> t(text);
    // The same 80-character text is passed for both text arguments. The lengths follow at the end,
    // in the order of the strings.
    nlsl3(kMember.data(), k.data(), t.data(), t.data(), kMember.size(), k.size(), t.size(), t.size());
}

// To be called once the answer is known to be a menu pick. It returns the menu, and the caller
// reads the item from the interaction area.
int read_menu_pick() {
    static const int zero = 0;
    resvis();
    msgnet();
    msgcla(&zero);
    return interaction(ci::kMenu);
}

bool library_reader_bound() {
    const host::Name8 module("HM223"), routine("LB01RE");
    return bndexis(module.data(), routine.data(), module.size(), routine.size()) == 1;
}


int await_menu_pick() {
    for (;;) {
        accepted_classes({cls::kMenu, cls::kExit});
        prompt3("DETAIL.SELMENU", "SEL MENU;");
        oper();
        if (selcla()) continue;
        if (interaction(ci::kClass) == cls::kMenu) return read_menu_pick();
    }
}

void show_main_menu(bool reduced) {
    set_flag(tw::kReducedMenu, reduced);
    // The other form of the main menu goes first. kMainMenu must be set before the highlight,
    // which reads it.
    erase_menu(reduced ? 1 : 8);
    show_menu(reduced ? 8 : 1);
    set_word(tw::kMainMenu, reduced ? 8 : 1);
    highlight(word(tw::kMainMenu), word(tw::kMainItem));
}

bool space_has_library_block() {
    int ier = 0;
    const host::model::Model* m = host::model::current_model(&ier);
    const int space = m ? int(m->g(host::model::ges::kWorkspace)) : 0;
    const int code = kLibraryBlock;
    int index = 0, size = 0;
    // Without a model the space is 0 and adres1 is not called at all.
    return space && adres1(&space, &code, &index, &size) == 1;
}

int detail_table(const std::vector<host::model::DetailEntry>& entries, int* count, int* base, int* offset,
                 int* handle) {
    int ier = 0;
    *count = 0;
    *handle = 0;
    // Five words an entry and five spare: 3 entries take 20 words. On success the caller owns the
    // handle and frees it with detes.
    const int kind = 2, words = int(entries.size()) * 5 + 5;
    if (altes(base, &kind, &words, offset, handle, &ier)) {
        *handle = 0;
        return 1;
    }
    // The offset is counted from 1.
    int* t = base + *offset - 1;
    // The blanks pad short names: a name of 5 characters keeps 11 blanks behind it. The zero put
    // into the first word afterwards remains only when there are no entries.
    for (int k = 0; k < words; ++k) std::memcpy(&t[k], "    ", 4);
    t[0] = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        t[5 * i] = entries[i].element;
        std::memcpy(&t[5 * i + 1], entries[i].name.data(), std::min<std::size_t>(16, entries[i].name.size()));
    }
    *count = int(entries.size());
    return 0;
}

bool authorised_detail(int element, const host::Name8& command) {
    static const int one = 1;
    int record = 0, answer = 0, ier = 0;
    // A failure of either call counts as a refusal, just like an answer other than 1.
    return giurec(&element, &record, &ier) == 0 &&
           gmawmb(&one, &record, command.data(), &answer, &ier, command.size()) == 0 && answer == 1;
}

// The reverse of detail_table. The names come back 16 characters long, with their trailing blanks.
std::vector<host::model::DetailEntry> detail_table_entries(const int* base, int offset, int count) {
    std::vector<host::model::DetailEntry> out;
    const int* t = base + offset - 1;
    for (int i = 0; i < count; ++i)
        out.push_back({t[5 * i], std::string(reinterpret_cast<const char*>(t + 5 * i + 1), 16)});
    return out;
}

int await_main_pick() {
    // Picks in menus other than 1 are ignored.
    while (await_menu_pick() != 1) {
    }
    set_word(tw::kMainItem, interaction(ci::kItem));
    return 0;
}

}  // namespace detlspc
