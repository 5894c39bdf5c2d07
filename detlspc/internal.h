#pragma once
// What the detail space's routines share: the state words of `travai` and `comint`, the trace,
// the host calls they all make, and the commands of the menus.
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/detail_space.h"
#include "host/model/space_details.h"

namespace detlspc {

namespace ci = host::detail_space::ci;
namespace tw = host::detail_space::tw;
namespace cls = host::detail_space::cls;

inline int word(std::size_t byte) { return host::detail_space::travai_int(byte); }
inline void set_word(std::size_t byte, int v) { host::detail_space::set_travai_int(byte, v); }
inline bool flag(std::size_t byte) { return host::detail_space::travai_flag(byte); }
inline void set_flag(std::size_t byte, bool v) { host::detail_space::set_travai_flag(byte, v); }
inline int interaction(std::size_t byte) { return host::detail_space::comint_int(byte); }
inline void set_interaction(std::size_t byte, int v) { host::detail_space::set_comint_int(byte, v); }

// The message member of the detail space.
inline const host::Name8 kMember{"DETLSPC"};

// The module's debug trace: a switch and a line, written under the routine's 8-character name.
class Trace {
public:
    explicit Trace(std::string_view routine);
    void line(std::string_view text) const;

private:
    host::Name8 routine_;
};

// Host calls with literal arguments.
void show_menu(int menu);
void erase_menu(int menu);
void highlight(int menu, int item);
void host_message(int number);
void numbered_message(int cls, int number);
void accepted_classes(std::initializer_list<int> classes);
void prompt3(std::string_view key, std::string_view text);
// The menu pick just made, read into the picked-menu and picked-item words (resvis, msgnet,
// msgcla 0); gives the picked menu.
int read_menu_pick();
// Whether the library reader can be bound.
bool library_reader_bound();

// A host table of detail entries (five words each: the detail, then its 16 characters) from
// base at the offset, blank-filled with five words to spare; 0, or 1 when it cannot be made.
int detail_table(const std::vector<host::model::DetailEntry>& entries, int* count, int* base, int* offset,
                 int* handle);

// Whether the host lets a command use a detail: its record read (giurec) and the host's answer
// (gmawmb); a failing call keeps the detail out.
bool authorised_detail(int element, const host::Name8& command);
// The entries of a detail table made by detail_table, from base at the offset.
std::vector<host::model::DetailEntry> detail_table_entries(const int* base, int offset, int count);

// The main menu switched to menu 8 (reduced) or 1 (full): the other erased, this one shown with
// the main-menu item highlighted.
void show_main_menu(bool reduced);
// Whether the current space is a detail that came from a library: it carries a block 36.
bool space_has_library_block();

// Waits for a menu pick (prompt "SEL MENU;"); gives its menu.
int await_menu_pick();
// A command not available here: waits for a menu pick of the main menu and leaves its item as
// the next command.
int await_main_pick();

}  // namespace detlspc
