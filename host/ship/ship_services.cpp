// The ship application services of the host.
#include "host/ship/member_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "host/ship/part_views.h"
#include "host/ship/cutout_services.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/face_services.h"
#include "host/ship/member_cuts.h"
#include "host/ship/part_refresh.h"
#include "host/model/internal.h"
#include "host/ship/deletion_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/work_settings.h"
#include "host/ship/graphic_attributes.h"
#include "host/ship/part_filing.h"
#include "host/ship/plane_queries.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/part_creation.h"
#include "host/ship/free_part_validation.h"
#include "host/ship/ship_axes.h"
#include "host/ship/planar_plates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/section_library.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_primitives.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/mmsession/objects.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/ship/face_updates.h"
#include "host/ship/member_sections.h"
#include "host/ship/part_limits.h"
#include "host/ship/part_positioning.h"
#include "host/ship/view_lists.h"
#include "host/ship/part_contacts.h"
#include "host/ship/part_links.h"
#include "host/ship/free_parts.h"
#include "host/ship/work_settings.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/plate_solids.h"
#include "host/ship/structure_links.h"
#include "host/ship/support_objects.h"
#include "host/ship/update_services.h"

namespace {

// Answers the ship application's calls for text parsing, stack editing, part and connection data,
// contours and display settings. Most part data comes from one static record that the set_
// functions fill and the extern "C" routines read by model and object number; reset() empties it
// together with the state of the neighbouring services. Lists travel as handles of host stacks
// with positions counted from 1, and integers in them are big-endian. Stack edits read all
// entries, change them in memory and write them back. Routines that build several stacks free them
// again when a later push fails.
bool g_debug = false;

}  // namespace

namespace host::ship {

void set_debug(bool on) noexcept { g_debug = on; }

}  // namespace host::ship

extern "C" {

// Hands an error code on to bftier with the routine name. The length passed on is cut to kNameLen,
// so a longer name is not read past that limit.
int j70xer(const int* ier, const char* name, std::size_t name_len) {
    if (host::journal::enter("J70XER")) return host::kFailed;
    const int n = static_cast<int>(std::min<std::size_t>(name_len, host::kNameLen));
    return bftier(ier, name, &n, name_len);
}

// The answer is the return value itself, 1 or 0, and there is no ier, so the result of entering
// the journal is not used.
int f2tdbg() {
    host::journal::enter("F2TDBG");
    return g_debug ? 1 : 0;
}

int j70xgw(const char* text, const int* length, char* words, int* lengths, int* count, int* ier,
           std::size_t text_len, std::size_t words_len) {
    *count = 0;
    if (int e = host::journal::enter("J70XGW")) return host::fail(ier, e);
    // A negative length counts as 0, and a length beyond the text is cut to the text, so the scan
    // stays inside the argument.
    const std::size_t n = std::min(text_len, static_cast<std::size_t>(std::max(*length, 0)));
    std::size_t i = 0;
    // Splits at runs of padding, and stops without an error once kMaxWords words are stored; the
    // rest of the text is then ignored. With blanks as padding, "AB  CD" of length 6 gives two
    // words of length 2.
    while (*count < host::ship::kMaxWords) {
        while (i < n && host::is_pad(text[i])) ++i;
        if (i == n) break;
        const std::size_t start = i;
        while (i < n && !host::is_pad(text[i])) ++i;
        // A word longer than kWordLen is shortened, not split: its remaining characters were
        // already passed over by the scan.
        const std::string_view w(text + start, std::min(i - start, static_cast<std::size_t>(host::ship::kWordLen)));
        host::CharOut(words + static_cast<std::size_t>(*count) * words_len, words_len).assign(w);
        // The length given is that of the stored word, so it is limited by the room of one output
        // element as well.
        lengths[*count] = static_cast<int>(std::min(w.size(), words_len));
        ++*count;
    }
    return host::succeed(ier);
}

int j70xti(const int* length, const char* word, int* value, int* ier, std::size_t word_len) {
    *value = 0;
    if (int e = host::journal::enter("J70XTI")) return host::fail(ier, e);
    const std::string_view w =
        host::trim(std::string_view(word, std::min(word_len, static_cast<std::size_t>(std::max(*length, 0)))));
    const char* first = w.data();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here; "+12" reads
    // as 12.
    if (!w.empty() && w.front() == '+') ++first;
    const auto [end, ec] = std::from_chars(first, w.data() + w.size(), *value);
    // The whole trimmed word must be a number that fits an int. "12A" stops at the letter, and
    // "99999999999" is out of range; both give value 0 and ier 1. The reset to 0 is needed because
    // from_chars has already stored 12 in the first case.
    if (w.empty() || ec != std::errc{} || end != w.data() + w.size()) {
        *value = 0;
        return host::fail(ier, 1);
    }
    return host::succeed(ier);
}

}  // extern "C"

namespace {

int copy_entries(const int* source, const int* target, int* ier) {
    int size = 0, count = 0, tsize = 0, tcount = 0;
    if (gusinf(source, &size, &count, ier) || gusinf(target, &tsize, &tcount, ier)) return host::kFailed;
    // One buffer sized for the source serves both stacks, so unequal item sizes are refused before
    // anything is copied.
    if (size != tsize) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {tsize}));
    std::vector<unsigned char> item(static_cast<std::size_t>(size));
    // The target is not emptied first: the copies are added to what it holds. Copies pushed before
    // a failure stay in it. The count is taken once, before the loop.
    for (int i = 1; i <= count; ++i) {
        int at = 0;
        if (gusrea(source, &i, item.data(), ier) || guspus(target, item.data(), &at, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int j70xcop(const int* source, const int* target, int* ier) {
    if (int e = host::journal::enter("J70XCOP")) return host::fail(ier, e);
    return copy_entries(source, target, ier);
}

int j70xijx(int* stack, int* ier) {
    if (int e = host::journal::enter("J70XIJX")) return host::fail(ier, e);
    // A handle of 0 means there is no stack and succeeds, so the call can be repeated. The handle
    // is set to 0 only after the stack is freed; when that fails it keeps its value.
    if (*stack != 0 && gusend(stack, ier)) return host::kFailed;
    *stack = 0;
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// Every entry of a stack, each of its item size; false with ier set when the stack is unknown.
bool entries_of(const int* stack, std::vector<unsigned char>& all, int* size, int* count, int* ier) {
    if (gusinf(stack, size, count, ier)) return false;
    // The entries lie end to end in one buffer, entry i at byte (i - 1) * size. find_key, push_all
    // and edit_at all rely on this layout.
    all.resize(static_cast<std::size_t>(*size) * static_cast<std::size_t>(*count));
    for (int i = 1; i <= *count; ++i)
        if (gusrea(stack, &i, all.data() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(*size), ier))
            return false;
    return true;
}

// The k-th position of a key among the entries (0: none), and the key's count.
int find_key(const int* index, const unsigned char* key, std::size_t length, int k, int* count, int* ier) {
    *count = 0;
    std::vector<unsigned char> all;
    int size = 0, n = 0;
    if (!entries_of(index, all, &size, &n, ier)) return -1;
    // A key longer than an entry cannot match, and comparing it would read past the last entry.
    if (length > static_cast<std::size_t>(size)) return 0;
    // Compares the key with the start of each entry and goes on to the end, because the count
    // covers all matches. For entries A, B, A and key A, k = 2 gives position 3 and count 2; k = 3
    // gives 0, still with count 2. A failed read gives -1, which keeps it apart from a key that is
    // absent.
    int found = 0;
    for (int i = 0; i < n; ++i)
        if (std::memcmp(all.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(size), key, length) == 0 &&
            ++*count == k)
            found = i + 1;
    return found;
}

// An integer key as the entries hold it, or a text key as given.
std::vector<unsigned char> key_bytes(const void* key, int length) {
    // The length alone decides how the key is taken: 4 means an integer, turned to big-endian as
    // the entries store it, and any other length is copied byte for byte. A negative length gives
    // an empty key.
    std::vector<unsigned char> out(static_cast<std::size_t>(std::max(length, 0)));
    if (length == 4)
        host::store_be32(out.data(), static_cast<std::uint32_t>(*static_cast<const int*>(key)));
    else if (length > 0)
        std::memcpy(out.data(), key, out.size());
    return out;
}

int push_all(const int* stack, const std::vector<unsigned char>& all, int size, int* ier) {
    // The stack is emptied in place, so its handle stays valid for whoever holds it.
    if (gusemp(stack, ier)) return host::kFailed;
    for (std::size_t at = 0; at < all.size(); at += static_cast<std::size_t>(size)) {
        int pos = 0;
        if (guspus(stack, all.data() + at, &pos, ier)) return host::kFailed;
    }
    return host::kOk;
}

// Empties a stack and pushes the new entries: how a removal or an insertion is made. When that
// fails the entries it held go back, in the room they had.
int refill(const int* stack, const std::vector<unsigned char>& before, const std::vector<unsigned char>& after,
           int size, int* ier) {
    // The first failure has already set ier, so the entries are put back with a separate error
    // word that does not overwrite it. The caller still gets kFailed, whether or not the old
    // entries went back.
    if (!push_all(stack, after, size, ier)) return host::kOk;
    int ignored = 0;
    push_all(stack, before, size, &ignored);
    return host::kFailed;
}

// Edits the entries of a stack at a position (1 to count, or count + room) and puts them back.
template <typename Edit>
int edit_at(const int* stack, const int* position, int room, int* ier, Edit edit) {
    // The complete old content is kept beside the edited copy, since refill needs it to undo a
    // failed write.
    std::vector<unsigned char> all;
    int size = 0, count = 0;
    if (!entries_of(stack, all, &size, &count, ier)) return host::kFailed;
    // With room 0 the position must name an existing entry; with room 1 it may also be count + 1,
    // the place after the last. On an empty stack, then, a removal is always refused and an
    // insertion is possible only at 1.
    if (*position < 1 || *position > count + room)
        return host::fail(ier, host::post_error(host::err::kListPosition, {}, {*position, *stack, count}));
    std::vector<unsigned char> after = all;
    // The edit gets a byte offset, not a position: position 3 in a stack of 8-byte items becomes
    // 16.
    edit(after, static_cast<std::size_t>(*position - 1) * static_cast<std::size_t>(size), size);
    return refill(stack, all, after, size, ier) ? host::kFailed : host::succeed(ier);
}

}  // namespace

extern "C" {

// Gives the position of the k-th entry that starts with the key. A key that is absent, or has
// fewer than k matches, gives position 0 and success.
int j70ti3(const int* index, const void* key, const int* length, const int* k, int* position, int* ier) {
    *position = 0;
    if (int e = host::journal::enter("J70TI3")) return host::fail(ier, e);
    int count = 0;
    const auto kb = key_bytes(key, *length);
    const int p = find_key(index, kb.data(), kb.size(), *k, &count, ier);
    if (p < 0) return host::kFailed;
    *position = p;
    return host::succeed(ier);
}

// Counts matches by asking find_key for number 0. Its running count is at least 1 at every match,
// so no position is ever chosen and only the count matters.
int j70tin(const int* index, const void* key, const int* length, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("J70TIN")) return host::fail(ier, e);
    const auto kb = key_bytes(key, *length);
    if (find_key(index, kb.data(), kb.size(), 0, count, ier) < 0) return host::kFailed;
    return host::succeed(ier);
}

// The key is character text here and is compared as it stands, also at length 4, where key_bytes
// would reorder it as an integer. It gives the first match only.
int j70tii(const int* index, const char* key, const int* length, int* position, int* ier, std::size_t key_len) {
    *position = 0;
    if (int e = host::journal::enter("J70TII")) return host::fail(ier, e);
    const std::size_t n = std::min(key_len, static_cast<std::size_t>(std::max(*length, 0)));
    int count = 0;
    const int p = find_key(index, reinterpret_cast<const unsigned char*>(key), n, 1, &count, ier);
    if (p < 0) return host::kFailed;
    *position = p;
    return host::succeed(ier);
}

// Looks an integer key up and returns its position directly. There is no ier to report through, so
// a failed read calls guerjo and gives 0, the same answer as for an absent key.
int j70xran(const int* index, const int* key) {
    host::journal::enter("J70XRAN");
    int ier = 0, count = 0;
    const auto kb = key_bytes(key, 4);
    const int p = find_key(index, kb.data(), kb.size(), 1, &count, &ier);
    if (p < 0) guerjo();
    return std::max(p, 0);
}

// Removes one entry, and the entries after it move down by one. A caller deleting several by
// position should go from the highest to the lowest.
int j70stde(const int* stack, const int* position, int* ier) {
    if (int e = host::journal::enter("J70STDE")) return host::fail(ier, e);
    return edit_at(stack, position, 0, ier, [](std::vector<unsigned char>& after, std::size_t at, int size) {
        after.erase(after.begin() + static_cast<std::ptrdiff_t>(at), after.begin() + static_cast<std::ptrdiff_t>(at) + size);
    });
}

// Overwrites an existing entry. The caller's entry must be as long as the stack's item size,
// because that many bytes are read from it.
int j70stw2(const int* stack, const int* position, const void* entry, int* ier) {
    if (int e = host::journal::enter("J70STW2")) return host::fail(ier, e);
    const auto* e = static_cast<const unsigned char*>(entry);
    return edit_at(stack, position, 0, ier, [e](std::vector<unsigned char>& after, std::size_t at, int size) {
        std::copy(e, e + size, after.begin() + static_cast<std::ptrdiff_t>(at));
    });
}

// Inserts before the given position, so the entry there and those after it move up by one;
// position count + 1 appends. The entry is read for the stack's full item size.
int j70stwr(const int* stack, const int* position, const void* entry, int* ier) {
    if (int e = host::journal::enter("J70STWR")) return host::fail(ier, e);
    const auto* e = static_cast<const unsigned char*>(entry);
    return edit_at(stack, position, 1, ier, [e](std::vector<unsigned char>& after, std::size_t at, int size) {
        after.insert(after.begin() + static_cast<std::ptrdiff_t>(at), e, e + size);
    });
}

}  // extern "C"

namespace {

// What has been declared for the routines below. Pair keys are model number and object number,
// except role_names, which is keyed by role and name; triple keys are model, connection and part.
// A missing entry and a declared 0 often give a caller the same answer, but gwrsgr and gj2xrc
// treat them differently.
struct Declared {
    std::map<std::tuple<int, int, int>, int> link_values;  // kBrokenPart: broken
    std::map<std::tuple<int, int, int>, std::vector<double>> connection_values;
    std::map<std::pair<int, int>, int> pillars;
    std::map<std::pair<int, int>, std::string> part_types;
    std::map<std::pair<int, int>, int> compound_webs;
    std::map<std::pair<int, int>, std::array<int, 3>> compound_parts;
    std::map<std::pair<int, int>, std::pair<int, int>> compound_pairs;
    std::map<std::pair<int, int>, std::vector<int>> compound_members;  // by master
    std::map<std::pair<int, int>, std::vector<int>> compound_components;
    std::map<int, int> modes;
    std::map<std::pair<int, int>, std::pair<int, int>> element_data;
    std::map<std::pair<int, int>, int> supports;
    std::map<std::pair<int, int>, std::vector<host::ship::ContourItem>> contours;
    struct Context {
        int element;
        std::string name;
        int second;
    };
    std::map<std::pair<int, int>, std::vector<Context>> contexts;
    std::map<std::pair<int, int>, int> geometry_words;
    std::map<std::pair<std::string, std::string>, int> role_names;
    std::map<int, std::vector<unsigned char>> kept;  // by position
    std::map<std::pair<int, int>, int> highlights;
    std::map<std::pair<int, int>, std::vector<host::ship::ViewReference>> view_references;
};

// Built at the first call, so a setter may run before this file's other statics are initialised.
Declared& declared() {
    static Declared d;
    return d;
}

}  // namespace

namespace host::ship {

void set_model_mode(int model, int mode) { declared().modes[model] = mode; }
void set_element_data(int model, int element, int first, int second) {
    declared().element_data[{model, element}] = {first, second};
}
// Both gj7rptyp and gj7rtyp answer from this one entry.
void set_part_type(int model, int part, std::string_view type) {
    declared().part_types[{model, part}] = std::string(type);
}
void set_compound_web(int model, int part, int marker) { declared().compound_webs[{model, part}] = marker; }
void set_compound_parts(int model, int part, int compound, int web, int face) {
    declared().compound_parts[{model, part}] = {compound, web, face};
}
void set_compound_pair(int model, int web, int main_web, int second_web) {
    declared().compound_pairs[{model, web}] = {main_web, second_web};
}
// A later declaration for the same master replaces its list. The members are also searched by
// gj7icw2, which finds a group from a member as well as from its master.
void set_compound_members(int model, int master, std::initializer_list<int> members) {
    declared().compound_members[{model, master}] = std::vector<int>(members);
}
void set_compound_components(int model, int compound, std::initializer_list<int> components) {
    declared().compound_components[{model, compound}] = components;
}
void set_link_value(int model, int connection, int part, int value) {
    declared().link_values[{model, connection, part}] = value;
}
void set_broken(int model, int connection, int part) {
    // A broken link shares the map with ordinary values and is marked by the negated error code.
    // An ordinary value equal to -kBrokenPart would therefore be read by gj2xrc as broken, and a
    // later set_link_value ends the broken state.
    declared().link_values[{model, connection, part}] = -kBrokenPart;
}
void set_connection_values(int model, int connection, int part, std::vector<double> values) {
    declared().connection_values[{model, connection, part}] = std::move(values);
}
void set_pillar(int model, int section, int pillar) { declared().pillars[{model, section}] = pillar; }
void set_support(int model, int part, int support) { declared().supports[{model, part}] = support; }
void set_contour(int model, int part, std::initializer_list<ContourItem> items) {
    declared().contours[{model, part}] = items;
}
void set_contour(int model, int part, std::vector<ContourItem> items) {
    declared().contours[{model, part}] = std::move(items);
}
// Returns a copy, so a caller may change the contour while it walks the result. A part without a
// contour gives an empty list.
std::vector<ContourItem> contour_of(int model, int part) {
    const auto it = declared().contours.find({model, part});
    return it == declared().contours.end() ? std::vector<ContourItem>{} : it->second;
}
// Replaces the entries of the object, whereas add_reference_context appends to them. The order of
// declaration is the order in which gj7acshp and gj7acs list them.
void set_reference_context(int model, int object, std::initializer_list<ContextEntry> entries) {
    auto& c = declared().contexts[{model, object}];
    c.clear();
    for (const ContextEntry& e : entries) c.push_back({e.element, std::string(e.name), e.second});
}
void add_reference_context(int model, int object, const ContextEntry& e) {
    declared().contexts[{model, object}].push_back({e.element, std::string(e.name), e.second});
}
void set_view_references(int model, int view, std::initializer_list<ViewReference> references) {
    auto& r = declared().view_references[{model, view}];
    r.assign(references.begin(), references.end());
}
void set_geometry_word(int model, int element, int word) { declared().geometry_words[{model, element}] = word; }
// Reads only the declaration and gives 0 when there is none; gwrsgr goes further and asks
// part_representation in that case.
int geometry_word(int model, int element) {
    const auto it = declared().geometry_words.find({model, element});
    return it != declared().geometry_words.end() ? it->second : 0;
}
// Both halves of the key lose their trailing padding, so a padded and an unpadded spelling declare
// the same entry.
void set_role_name(std::string_view role, std::string_view name, int element) {
    declared().role_names[{std::string(host::rtrim(role)), std::string(host::rtrim(name))}] = element;
}
// Assigning a fresh record clears every map of this file at once, so a new map in Declared needs
// no line here. State kept elsewhere is cleared only through its own reset function, and a service
// that gains such state has to be added to this list.
void reset() {
    declared() = Declared{};
    reset_contours();
    reset_spaces();
    reset_design_words();
    reset_part_sides();
    reset_plate_family();
    reset_part_contacts();
    reset_structure_links();
    reset_support_objects();
    reset_plate_services();
    reset_plates();
    reset_sections();
    reset_member_services();
    reset_part_links();
    reset_member_data();
    reset_plate_solids();
    reset_free_parts();
    reset_part_views();
    reset_work_settings();
    reset_plate_extrusions();
    reset_member_sections();
    reset_part_limits();
    reset_plane_queries();
    reset_face_updates();
    reset_update_services();
    reset_face_services();
    reset_member_cuts();
    reset_part_refresh();
    reset_positioning();
    reset_part_deletion();
    reset_graphic_attributes();
    reset_part_filing();
    reset_cutouts();
    reset_part_creation();
    reset_profile_services();
    reset_free_plate_services();
    reset_ship_axes();
    reset_view_lists();
    host::kernel::primitives::reset_primitives();
    reset_validation();
    host::kernel::solids::reset();
    host::model::reset_libraries();
    g_debug = false;
}

}  // namespace host::ship

extern "C" {

// A model without a declared mode reports 0 and succeeds.
int girmod(const int* model, int* mode, int* ier) {
    *mode = 0;
    if (int e = host::journal::enter("GIRMOD")) return host::fail(ier, e);
    if (auto it = declared().modes.find(*model); it != declared().modes.end()) *mode = it->second;
    return host::succeed(ier);
}

int girele(const int* model, const int* element, int* first, int* second, int* ier) {
    *first = *second = 0;
    if (int e = host::journal::enter("GIRELE")) return host::fail(ier, e);
    if (auto it = declared().element_data.find({*model, *element}); it != declared().element_data.end()) {
        *first = it->second.first;
        *second = it->second.second;
    }
    return host::succeed(ier);
}

int gj7rptyp(const int* model, const int* part, char* type, int* ier, std::size_t type_len) {
    host::CharOut(type, type_len).clear();
    if (int e = host::journal::enter("GJ7RPTYP")) return host::fail(ier, e);
    if (auto it = declared().part_types.find({*model, *part}); it != declared().part_types.end())
        host::CharOut(type, type_len).assign(it->second);
    return host::succeed(ier);
}

int gj7icw(const int* model, const int* part, int* marker, int* second, int* third, int* ier) {
    *marker = *second = *third = 0;
    if (int e = host::journal::enter("GJ7ICW")) return host::fail(ier, e);
    // The declarations are laid over each other in a fixed order: the web marker first, then the
    // compound parts, which replace all three words, then the pair, which replaces the last two.
    // Parts of 5, 8, 9 with a pair of 11, 12 give 5, 11, 12.
    if (auto it = declared().compound_webs.find({*model, *part}); it != declared().compound_webs.end())
        *marker = it->second;
    if (auto it = declared().compound_parts.find({*model, *part}); it != declared().compound_parts.end()) {
        *marker = it->second[0];
        *second = it->second[1];
        *third = it->second[2];
    }
    if (auto it = declared().compound_pairs.find({*model, *part}); it != declared().compound_pairs.end()) {
        *second = it->second.first;
        *third = it->second.second;
    }
    // One word other than 0 is enough for the declarations to stand, and the object layer is then
    // not consulted.
    if (*marker != 0 || *second != 0 || *third != 0) return host::succeed(ier);
    // Undeclared: a compound of the object layer ("F2CMPWEB") holds its web, then its face, under
    // "F2CWHAWF".
    int compound = 0;
    // The part may be the compound itself or something a compound points to. The link search keeps
    // the first compound it meets, because the test against 0 stops later links from replacing it.
    if (const auto* o = host::objects::find({*model, *part}); o && o->cls == "F2CMPWEB") compound = *part;
    for (const auto& l : host::objects::links())
        if (compound == 0 && l.to == host::objects::Ref{*model, *part} && l.relation == "F2CWHAWF")
            if (const auto* o = host::objects::find(l.from); o && o->cls == "F2CMPWEB") compound = l.from.object;
    if (compound == 0) return host::succeed(ier);
    const auto held = host::objects::related({*model, compound}, "F2CWHAWF");
    *marker = compound;
    // The order of the relation decides the roles: the first object held becomes second and the
    // next becomes third. A compound that holds only one leaves third at 0.
    if (held.size() >= 1) *second = held[0].object;
    if (held.size() >= 2) *third = held[1].object;
    return host::succeed(ier);
}

int gj7icw2(const int* model, const int* part, int* word, int* master, int* members, int* count, int* ier) {
    *word = *master = *members = *count = 0;
    if (int e = host::journal::enter("GJ7ICW2", std::to_string(*part))) return host::fail(ier, e);
    // The map is ordered by model and then master, so when a part belongs to several groups the
    // one with the lowest master number answers.
    for (const auto& [key, list] : declared().compound_members) {
        if (key.first != *model) continue;
        const bool is_master = key.second == *part;
        if (!is_master && std::find(list.begin(), list.end(), *part) == list.end()) continue;
        *master = key.second;
        // A part that is only a member learns its master and gets no list; members and count stay
        // 0. The handle list is made for the master alone.
        if (!is_master) break;
        if (host::new_handle_list(list, members, ier)) return host::kFailed;
        *count = static_cast<int>(list.size());
        break;
    }
    return host::succeed(ier);
}

int gj7icw1(const int* model, const int* part, int* compound, int* web, int* components, int* count, int* ier) {
    *compound = *web = *components = *count = 0;
    if (int e = host::journal::enter("GJ7ICW1")) return host::fail(ier, e);
    const auto it = declared().compound_parts.find({*model, *part});
    // A part without a compound succeeds with all outputs 0 and no list made, so there is nothing
    // for the caller to free.
    if (it == declared().compound_parts.end() || it->second[0] == 0) return host::succeed(ier);
    std::vector<int> held;
    if (auto c = declared().compound_components.find({*model, it->second[0]});
        c != declared().compound_components.end())
        held = c->second;
    // The list is made even when no components were declared, and then it is empty with count 0.
    // The compound, web and count are filled in only after the list exists.
    if (host::new_handle_list(held, components, ier)) return host::kFailed;
    *compound = it->second[0];
    *web = it->second[1];
    *count = static_cast<int>(held.size());
    return host::succeed(ier);
}

int gj2xrc(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
           int* value, int* values, int* ier, std::size_t cls_len, std::size_t part_cls_len) {
    (void)cls, (void)part_cls, (void)cls_len, (void)part_cls_len;
    *value = 0;
    if (int e = host::journal::enter("GJ2XRC")) return host::fail(ier, e);
    if (auto it = declared().link_values.find({*model, *connection, *part}); it != declared().link_values.end()) {
        // A link marked by set_broken is reported as the error kBrokenPart with the part number,
        // not as a value. The code was stored negated, so it is compared negated.
        if (it->second == -host::ship::kBrokenPart)
            return host::fail(ier, host::post_error(host::ship::kBrokenPart, {}, {*part}));
        *value = it->second;
    } else {
        // Undeclared: 1 for a part linked to the connection as its slave.
        for (const auto& l : host::objects::links())
            if (l.from.model == *model && l.from.object == *connection && l.to.object == *part &&
                host::rtrim(l.role) == "SLAVE")
                *value = 1;
    }
    // The values only when some are declared: the callers that preset the word do not free it.
    *values = 0;
    const auto v = declared().connection_values.find({*model, *connection, *part});
    if (v == declared().connection_values.end()) return host::succeed(ier);
    // Each value takes one 8-byte item, written as a big-endian double.
    const int eight = 8;
    if (gusini(&eight, values, ier)) return host::kFailed;
    for (double d : v->second) {
        host::be_f64 word(d);
        int at = 0;
        // A half-filled stack is of no use to the caller: it is freed and its handle set to 0. The
        // freeing has its own error word, so ier keeps the reason of the failed push.
        if (guspus(values, &word, &at, ier)) {
            int e = 0;
            gusend(values, &e);
            *values = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int gj7ipil(const int* model, const int* section, int* pillar, int* ier) {
    *pillar = 0;
    if (int e = host::journal::enter("GJ7IPIL")) return host::fail(ier, e);
    if (auto it = declared().pillars.find({*model, *section}); it != declared().pillars.end()) *pillar = it->second;
    return host::succeed(ier);
}

int j70ride(const int* model, const int* object, char* identifier, int* length, int* ier, std::size_t identifier_len) {
    host::CharOut(identifier, identifier_len).clear();
    *length = 0;
    if (int e = host::journal::enter("J70RIDE")) return host::fail(ier, e);
    // An object of the object layer answers with its own identifier; only an element unknown there
    // is passed on to giride.
    if (const host::objects::Object* o = host::objects::find({*model, *object})) {
        host::CharOut(identifier, identifier_len).assign(o->identifier);
        *length = static_cast<int>(std::min(o->identifier.size(), identifier_len));
        return host::succeed(ier);
    }
    char buf[80];
    int len = 0;
    if (giride(model, object, &len, buf, ier, sizeof buf)) return host::kFailed;
    // The length from giride is held between 0 and the 80 characters of the buffer before it is
    // used. The length reported is also held to the caller's room: 24 characters for a
    // 16-character argument are reported as 16.
    host::CharOut(identifier, identifier_len).assign({buf, std::min<std::size_t>(static_cast<std::size_t>(std::max(len, 0)), 80)});
    *length = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(len, 0)), identifier_len));
    return host::succeed(ier);
}

int egrpil(const int* stack, const char* name, int* position, int* ier, std::size_t name_len) {
    *position = 0;
    if (int e = host::journal::enter("EGRPIL")) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(stack, &size, &count, ier)) return host::kFailed;
    // The buffer takes its size from the stack, so any item length can be searched.
    std::vector<char> item(static_cast<std::size_t>(size));
    for (int i = 1; i <= count; ++i) {
        if (gusrea(stack, &i, item.data(), ier)) return host::kFailed;
        // The first matching entry ends the search. A name that is not found leaves position 0,
        // and the call still succeeds.
        if (host::equal({item.data(), item.size()}, {name, name_len})) {
            *position = i;
            break;
        }
    }
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// Fresh stacks of the given item sizes; on failure those made are freed again.
int new_stacks(std::initializer_list<std::pair<int*, int>> stacks, int* ier) {
    // The handles are set to 0 one by one as the loop reaches them, but after a failure the
    // clean-up looks at the whole list. When several stacks are asked for, the caller must
    // therefore set all the handles to 0 beforehand, or a stale number further along would be
    // freed as if it had been made here.
    for (auto [handle, size] : stacks) {
        *handle = 0;
        if (gusini(&size, handle, ier)) {
            int e = 0;
            for (auto [made, unused] : stacks)
                if (*made) gusend(made, &e), *made = 0;
            return host::kFailed;
        }
    }
    return host::kOk;
}

// Writes an integer in the byte order that on_list and the other readers of 4-byte items expect.
int push_be32(const int* stack, int value, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(value));
    int at = 0;
    return guspus(stack, w, &at, ier);
}

// Skips handles of 0 and sets the freed ones to 0, so a second call does nothing more for them.
// Errors go to a local word, which keeps the caller's ier as it was.
void free_all(std::initializer_list<int*> stacks) {
    int e = 0;
    for (int* s : stacks)
        if (*s) gusend(s, &e), *s = 0;
}

}  // namespace

extern "C" {

int gj7rtyp(const int* model, const int* part, char* type, int* ier, std::size_t type_len) {
    host::CharOut(type, type_len).clear();
    if (int e = host::journal::enter("GJ7RTYP")) return host::fail(ier, e);
    if (auto it = declared().part_types.find({*model, *part}); it != declared().part_types.end())
        host::CharOut(type, type_len).assign(it->second);
    return host::succeed(ier);
}

// A part without a declared support gives 0 and succeeds; the class is not used in the lookup.
int f2rppn(const int* model, const int* part, const char* cls, int* support, int* ier, std::size_t cls_len) {
    (void)cls, (void)cls_len;
    *support = 0;
    if (int e = host::journal::enter("F2RPPN")) return host::fail(ier, e);
    if (auto it = declared().supports.find({*model, *part}); it != declared().supports.end()) *support = it->second;
    return host::succeed(ier);
}

int gj7rct(const int* model, const int* part, const char* cls, int* count, int* elements, int* limits, int* ier,
           std::size_t cls_len) {
    (void)cls, (void)cls_len;
    // The limits argument is read before it is written: -1 on entry says that the caller wants no
    // limits. The test must come before the outputs are cleared, and in that case the word is left
    // at -1.
    const bool limits_wanted = *limits != -1;
    *count = 0;
    *elements = 0;
    if (limits_wanted) *limits = 0;
    if (int e = host::journal::enter("GJ7RCT", std::to_string(*part))) return host::fail(ier, e);
    int scratch = 0;
    std::vector<int> copies;
    // Undoes a partly built answer: the element copies are erased from the model and the stacks
    // freed. ier is not touched, so it still tells of the failure that led here.
    auto undo = [&] {
        for (int c : copies) gieras(model, &c, &scratch);
        free_all({elements});
        if (limits_wanted) free_all({limits});
        *count = 0;
        return host::kFailed;
    };
    if (new_stacks({{elements, 4}}, ier)) return host::kFailed;
    if (limits_wanted && new_stacks({{limits, 4}}, ier)) return undo();
    if (auto it = declared().contours.find({*model, *part}); it != declared().contours.end())
        for (const host::ship::ContourItem& c : it->second) {
            // The caller erases what it is given: the contour itself stays the part's.
            int copy = 0;
            if (j70xdup(model, &c.element, &copy, ier)) return undo();
            // Noted before the push, so that a copy whose push fails is erased as well.
            copies.push_back(copy);
            // A copy is the element whole: its data records go with it.
            host::mmsession::copy_element_records(*model, c.element, copy);
            // One push to each list per contour item keeps them parallel: limit i belongs to
            // element i.
            if (push_be32(elements, copy, ier) || (limits_wanted && push_be32(limits, c.item, ier))) return undo();
            ++*count;
        }
    return host::succeed(ier);
}

int gj7acshp(const int* model, const int* object, int* elements, int* names, int* seconds, int* ier) {
    *elements = *names = *seconds = 0;
    if (int e = host::journal::enter("GJ7ACSHP")) return host::fail(ier, e);
    // Three parallel stacks, one position per context entry: the element, its name in 8 characters
    // and the second word. An object without a context gets three empty stacks, which the caller
    // has to free all the same.
    if (new_stacks({{elements, 4}, {names, 8}, {seconds, 4}}, ier)) return host::kFailed;
    if (auto it = declared().contexts.find({*model, *object}); it != declared().contexts.end())
        for (const auto& c : it->second) {
            const host::Name8 name(c.name);
            int at = 0;
            if (push_be32(elements, c.element, ier) || guspus(names, name.data(), &at, ier) ||
                push_be32(seconds, c.second, ier)) {
                // A failed push leaves the stacks of unequal length, so all three are given up
                // together.
                free_all({elements, names, seconds});
                return host::kFailed;
            }
        }
    return host::succeed(ier);
}

int gj7acs(const int* model, const int* object, int* limits, int* classes, int* ier) {
    *limits = *classes = 0;
    if (int e = host::journal::enter("GJ7ACS")) return host::fail(ier, e);
    if (new_stacks({{limits, 4}, {classes, 8}}, ier)) return host::kFailed;
    // Lists the same context entries as gj7acshp in the same order, but pairs each element with
    // its class in place of the declared name.
    if (auto it = declared().contexts.find({*model, *object}); it != declared().contexts.end())
        for (const auto& c : it->second) {
            const auto* o = host::objects::find({*model, c.element});
            // An element unknown to the object layer still takes its position, with a blank class,
            // so the two stacks stay in step.
            const host::Name8 cls(o ? std::string_view(o->cls) : std::string_view{});
            int at = 0;
            if (push_be32(limits, c.element, ier) || guspus(classes, cls.data(), &at, ier)) {
                free_all({limits, classes});
                return host::kFailed;
            }
        }
    return host::succeed(ier);
}

int f2alev(const int* model, const int* limit, const char*, double* x, double* y, double* z, int* ier,
           std::size_t) {
    *x = *y = *z = 0.0;
    // The model must exist before the recorded answer is looked up, since play needs it.
    host::model::Model* m = host::model::slot(*model);
    if (!m) return host::fail(ier, host::post_error(host::objects::err::kNoModel, {}, {*model}));
    host::kernel::Played p;
    // The coordinates are played back under the routine's name, with the limit number as the key.
    // An error code in the played answer is passed on as the result of this call.
    if (int e = host::kernel::play("F2ALEV", host::kernel::key_of({*limit}), *m, p)) return host::fail(ier, e);
    if (p.code) return host::fail(ier, p.code);
    // Fewer than three reals are refused with the number found, as reading them would go past the
    // end; further reals are ignored.
    if (p.reals.size() < 3)
        return host::fail(ier, host::post_error(host::kernel::kNotDeclared, {"F2ALEV", "3 reals"},
                                                {static_cast<int>(p.reals.size())}));
    *x = p.reals[0];
    *y = p.reals[1];
    *z = p.reals[2];
    return host::succeed(ier);
}

int j70xpli(const int* model, const int* mode, const int* view, int* elements, int* names, int* codes, int* count,
            int* ier) {
    (void)mode;
    *elements = *names = *codes = *count = 0;
    if (int e = host::journal::enter("J70XPLI")) return host::fail(ier, e);
    // Elements, 16-character names and codes share their positions, one per reference declared for
    // the view. A view without references gives empty stacks and count 0.
    if (new_stacks({{elements, 4}, {names, 16}, {codes, 4}}, ier)) return host::kFailed;
    if (auto it = declared().view_references.find({*model, *view}); it != declared().view_references.end())
        for (const auto& r : it->second) {
            const host::Fixed<16> name(r.name);
            int at = 0;
            if (push_be32(elements, r.element, ier) || guspus(names, name.data(), &at, ier) ||
                push_be32(codes, r.code, ier)) {
                free_all({elements, names, codes});
                *count = 0;
                return host::kFailed;
            }
            *count = at;
        }
    return host::succeed(ier);
}

int gwrsgr(const int* model, const int* element, int* word, int* ier) {
    *word = 0;
    if (int e = host::journal::enter("GWRSGR")) return host::fail(ier, e);
    // A declared word wins even when it is 0. Only without a declaration is part_representation
    // asked, and a code other than 0 from it becomes the error of this call.
    if (auto it = declared().geometry_words.find({*model, *element}); it != declared().geometry_words.end())
        *word = it->second;
    else if (int code = host::ship::part_representation(*model, *element, word))
        return host::fail(ier, code);
    return host::succeed(ier);
}

int sh2rcnxa(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
             const char* role, void* value, int* ier, std::size_t cls_len, std::size_t part_cls_len,
             std::size_t role_len) {
    (void)cls, (void)cls_len, (void)part, (void)part_cls, (void)part_cls_len;
    if (int e = host::journal::enter("SH2RCNXA")) return host::fail(ier, e);
    if (!host::objects::find({*model, *connection}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*connection, *model}));
    // The value is kept as sh2ccnxa sets it: in the role's own attribute group.
    std::optional<host::objects::Value> v;
    // The role argument may hold several names of 8 characters each; they are tried in order and
    // the first that has a value is taken. A length of 24 gives tries at 0, 8 and 16. The lower
    // bound of 1 lets an argument of length 0 through once, as a blank role.
    for (std::size_t at = 0; !v && at < std::max<std::size_t>(role_len, 1); at += 8) {
        const std::string_view r = host::CharArg(role + at, std::min<std::size_t>(8, role_len - at)).text();
        v = host::objects::attribute({*model, *connection}, r, 1, r);
        if (role_len <= 8) break;
    }
    // Without a value the call succeeds and leaves the caller's storage as it was, so a value
    // preset there remains in force.
    if (!v) return host::succeed(ier);
    // The caller's argument is untyped and 8 bytes long for each kind of value. A real is copied
    // as it is, an integer is turned into a real first, so 5 arrives as 5.0, and text fills 8
    // characters. Copying by bytes makes no demand on the alignment of the argument.
    if (const auto* d = std::get_if<double>(&*v)) {
        std::memcpy(value, d, sizeof *d);
    } else if (const auto* i = std::get_if<std::int64_t>(&*v)) {
        const double as_real = static_cast<double>(*i);
        std::memcpy(value, &as_real, sizeof as_real);
    } else if (const auto* text = std::get_if<std::string>(&*v)) {
        host::CharOut(static_cast<char*>(value), 8).assign(*text);
    }
    return host::succeed(ier);
}

}  // extern "C"

extern "C" {

int sh2lts(const int* model, const char* name, const double* value, const char* text, int* element, int* ier,
           std::size_t name_len, std::size_t text_len) {
    *element = 0;
    const std::string reference(host::CharArg(name, name_len).text());
    if (int e = host::journal::enter("SH2LTS", reference)) return host::fail(ier, e);
    if (!host::model::model_arg(model, ier)) return host::kFailed;
    if (reference.empty()) return host::fail(ier, host::post_error(host::model::err::kBadValue, {reference}));
    // An empty text changes what the value means: its 8 bytes are then characters and not a
    // number, which is why this branch must come before the test for a finite value.
    if (host::CharArg(text, text_len).text().empty()) {
        // No context: the value is the link role the name is resolved in.
        char role[sizeof *value];
        std::memcpy(role, value, sizeof role);
        const auto key = std::pair{std::string(host::CharArg(role, sizeof role).text()), reference};
        // A name that is not declared under the role gives element 0 with success, so callers have
        // to test the element.
        if (auto it = declared().role_names.find(key); it != declared().role_names.end()) *element = it->second;
        return host::succeed(ier);
    }
    if (!std::isfinite(*value)) return host::fail(ier, host::post_error(host::model::err::kBadValue, {reference}));
    // Named after the reference, the offset kept whole within the 16 characters.
    char at[32];
    // The sign is always written, so it divides the reference from the offset: FR12 with 250
    // becomes FR12+250.
    std::snprintf(at, sizeof at, "%+g", *value);
    const std::string suffix(at);
    // The reference is cut to make room for the offset. LONGITUDINALDECK has 16 characters, so
    // with +250 its first 12 are kept and the name becomes LONGITUDINAL+250. Long references that
    // differ only in their cut end get the same name.
    const std::string plane_name = reference.substr(0, suffix.size() < 16 ? 16 - suffix.size() : 0) + suffix;
    *element = host::objects::create(*model, "J7UNSPRF", ier, {}, plane_name.substr(0, 16), plane_name.substr(0, 16));
    return *element ? host::succeed(ier) : host::kFailed;
}

}  // extern "C"

namespace {

constexpr int kMaxKept = 64;

// Positions count from 1 and have no upper bound, since the store is a map; a length must lie
// between 1 and kMaxKept. Either fault is reported as a bad length, with the length as its number.
int kept_bounds(const int* position, const int* length, int* ier) {
    if (*position < 1 || *length < 1 || *length > kMaxKept)
        return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*length}));
    return host::kOk;
}

}  // namespace

extern "C" {

int j70xreo(const int* position, const int* length, void* value, int* ier) {
    if (int e = host::journal::enter("J70XREO")) return host::fail(ier, e);
    if (kept_bounds(position, length, ier)) return host::kFailed;
    auto* out = static_cast<unsigned char*>(value);
    // The output is zeroed over the full length first. Reading 8 bytes where 4 were kept gives
    // those 4 followed by 4 zeros, and a position never written gives zeros and success.
    std::fill(out, out + *length, 0);
    if (auto it = declared().kept.find(*position); it != declared().kept.end())
        std::copy_n(it->second.begin(), std::min<std::size_t>(it->second.size(), static_cast<std::size_t>(*length)), out);
    return host::succeed(ier);
}

int j70xmoo(const int* position, const int* length, const void* value, int* ier) {
    if (int e = host::journal::enter("J70XMOO")) return host::fail(ier, e);
    if (kept_bounds(position, length, ier)) return host::kFailed;
    const auto* in = static_cast<const unsigned char*>(value);
    // Replaces what stood at the position, its length included: keeping 4 bytes over an earlier 8
    // drops the last 4 of the old value.
    declared().kept[*position].assign(in, in + *length);
    return host::succeed(ier);
}

}  // extern "C"

namespace {

// Applies a setter to every element of a list of 4-byte element numbers.
template <typename Set>
int on_list(const char* routine, const int* list, int* ier, Set set) {
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    // The items are read into a buffer of 4 bytes, so a list of any other item size is refused.
    if (size != 4) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {size}));
    for (int i = 1; i <= count; ++i) {
        unsigned char w[4];
        if (gusrea(list, &i, w, ier)) return host::kFailed;
        const int element = static_cast<std::int32_t>(host::load_be32(w));
        // Stops at the first element whose setter fails; the elements before it keep their new
        // setting. No error is posted here, so a setter that fails has to fill ier itself.
        if (set(element)) return host::kFailed;
    }
    return host::succeed(ier);
}

}  // namespace

namespace host::ship {

// An element set to 0 and one never set are both not highlighted.
bool highlighted(int model, int element) {
    const auto it = declared().highlights.find({model, element});
    return it != declared().highlights.end() && it->second != 0;
}

}  // namespace host::ship

extern "C" {

// The highlight is held in this file's own record and read back by highlighted(). The element
// numbers are not checked against the model, so this setter cannot fail.
int j70sthl(const int* model, const int* list, const int* value, int* ier) {
    return on_list("J70STHL", list, ier, [&](int e) {
        declared().highlights[{*model, e}] = *value;
        return host::kOk;
    });
}

// This setter and the three after it pass each element on to a host routine that takes the value
// by address. They hand that routine the caller's ier, so its error reaches the caller unchanged.
int j70stpk(const int* model, const int* list, const int* value, int* ier) {
    return on_list("J70STPK", list, ier, [&](int e) { return gicpck(model, &e, value, ier); });
}

int j70stns(const int* model, const int* list, const int* value, int* ier) {
    return on_list("J70STNS", list, ier, [&](int e) { return gicsho(model, &e, value, ier); });
}

int j70stco(const int* model, const int* list, const int* value, int* ier) {
    return on_list("J70STCO", list, ier, [&](int e) { return giccol(model, &e, value, ier); });
}

int j70stla(const int* model, const int* list, const int* value, int* ier) {
    return on_list("J70STLA", list, ier, [&](int e) { return giclay(model, &e, value, ier); });
}

}  // extern "C"
