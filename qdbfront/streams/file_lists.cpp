// The file lists of the transaction: files written, files to delete at commit, the site's
// deletion mode, and DBLFDE, the deletion of a long field.
#include "qdbfront/streams/file_lists.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/long_field_leftovers.h"
#include "qdbfront/streams/streams.h"

namespace {

using qdb::Dbca;
using namespace qdb::streams;

const host::Bound<int(const char*, const char*, const int*, Dbca*, size_t, size_t)> dblede{"HM141", "DBLEDE"};
const host::Bound<int(const char*, const char*, const char*, const int*, const char*, const int*, Dbca*, size_t, size_t,
                      size_t, size_t)>
    dblejw{"HM141", "DBLEJW"};
const host::Bound<int(const int*, Dbca*)> dblejc{"HM141", "DBLEJC"};

// The transaction's journal of its files, kept by the driver beside the store, lets a later run
// settle what a killed one leaves. A journal that cannot be written costs only that.
void journal(char kind, std::string_view accmet, std::string_view written, std::string_view own) {
    const std::string acc = qdb::fixed(accmet.substr(0, std::min<std::size_t>(accmet.size(), 8)), 8);
    const int lw = static_cast<int>(written.size()), lo = static_cast<int>(own.size());
    Dbca d{};
    dblejw(&kind, acc.data(), written.data(), &lw, own.data(), &lo, &d, 1, 8, written.size(), own.size());
}
void journal_done(bool settled) {
    const int s = settled ? 1 : 0;
    Dbca d{};
    dblejc(&s, &d);
}

// The lists' storage; their counts are in the area.
std::vector<FileEntry>& deletes() {
    static std::vector<FileEntry> v;
    return v;
}
// Entries are appended and disabled in place, not removed one by one, so the positions kept in
// own_entries hold until empty_lists.
std::vector<FileEntry>& written() {
    static std::vector<FileEntry> v;
    return v;
}

// Per slot 1 to 10, the written-list position (1-based) of the entry that the slot's current
// write recorded, 0 when it recorded none.
std::array<std::size_t, 11>& own_entries() {
    static std::array<std::size_t, 11> v{};
    return v;
}

// The name is blank-filled to 256 bytes and length says how many count; accmet is fixed at 8
// bytes, which lets same_file compare it whole.
FileEntry entry(std::string_view accmet, int slot, std::string_view name) {
    FileEntry e{};
    std::memset(e.name, ' ', sizeof e.name);
    const std::string a = qdb::fixed(accmet.substr(0, 8), 8);
    std::memcpy(e.accmet, a.data(), 8);
    if (name.size() > sizeof e.name) name = name.substr(0, sizeof e.name);
    std::memcpy(e.name, name.data(), name.size());
    e.length = static_cast<std::int32_t>(name.size());
    e.slot = slot;
    return e;
}

// The count in the area follows the vector here; push_back may move the entries, so pointers from
// delete_list and written_list do not outlive an append.
void append(std::vector<FileEntry>& list, std::int32_t& count, const FileEntry& e) {
    list.push_back(e);
    count = static_cast<std::int32_t>(list.size());
}

// The eighth character is not looked at: "DBLFAIX1" and "DBLFAIX " both match "DBLFAIX".
bool kind_of(std::string_view accmet, std::initializer_list<std::string_view> kinds) {
    for (std::string_view k : kinds)
        if (accmet.substr(0, 7) == k) return true;
    return false;
}

void print(std::string_view what, std::string_view name) {
    if (file_lists().print) qdb::write_list(6, std::string(what) + std::string(name));
}

// An entry disabled by disable_write has length 0 and matches nothing, so a write that failed does
// not keep the old file from being deleted.
bool same_file(const FileEntry& a, const FileEntry& b) {
    return a.length > 0 && a.length == b.length && std::memcmp(a.accmet, b.accmet, 8) == 0 &&
           std::memcmp(a.name, b.name, static_cast<std::size_t>(a.length)) == 0;
}

// Deletes each entry through the driver, but none written again since (a long field deleted and
// written anew under its name); gives the failures.
int delete_files(const std::vector<FileEntry>& list, std::string_view line,
                 const std::vector<FileEntry>& kept = {}) {
    // With A and B to delete and A in kept, only B goes to the driver. A failure is counted and
    // the loop goes on with the next entry.
    int failed = 0;
    for (const FileEntry& e : list) {
        if (e.length <= 0) continue;
        if (std::any_of(kept.begin(), kept.end(), [&](const FileEntry& k) { return same_file(k, e); })) continue;
        const int len = e.length;
        print(line, std::string_view(e.name, static_cast<std::size_t>(len)));
        Dbca d{};
        if (dblede(e.accmet, e.name, &len, &d, 8, sizeof e.name) != 0 || d.dbcod != 0) ++failed;
    }
    return failed;
}

int move_files(const std::vector<FileEntry>& list, Dbca* first_failure) {
    int failed = 0;
    for (const FileEntry& e : list) {
        if (e.length <= 0) continue;
        const std::string from(e.name, static_cast<std::size_t>(e.length));
        const std::string to = own_name(from);
        print("dbcmwk -> ren=", from);
        const int lf = static_cast<int>(from.size()), lt = static_cast<int>(to.size());
        Dbca d{};
        // An error return without a code is given to report first, as the count below goes by
        // dbcod alone. The first failure is copied out and later ones are just counted.
        if (dblern(e.accmet, from.data(), &lf, to.data(), &lt, &d, 8, from.size(), to.size()) != 0 && d.dbcod == 0)
            report(&d, "DBLFRN", kNoDriver, {"HM141"});
        if (d.dbcod != 0 && failed++ == 0 && first_failure) std::memcpy(first_failure, &d, sizeof d);
    }
    return failed;
}

void empty_lists() {
    Ordewrma& a = file_lists();
    deletes().clear();
    written().clear();
    deletes().shrink_to_fit();
    written().shrink_to_fit();
    own_entries().fill(0);
    a.delete_count = a.written_count = 0;
    clear_operations();
}

// Under these modes the written list is kept and its files are deleted at rollback; under the
// others record_write records nothing.
bool undoes_writes() { return mode_is(kDeleteRr) || mode_is(kDeleteLogRoll) || mode_is(kDeleteBm); }

// accmet is padded to 8 bytes so that it cannot run into the name: the key for "DBLFVLK" and "x"
// is "DBLFVLK x".
std::string lf_key(std::string_view accmet, std::string_view data) {
    return qdb::fixed(accmet.substr(0, std::min<std::size_t>(accmet.size(), 8)), 8) + std::string(data);
}
// These keys belong to the current transaction and are emptied at its end; those in left live on
// across transactions until forget_left removes them.
std::vector<std::string>& finished() {
    static std::vector<std::string> v;
    return v;
}
std::set<std::string>& left() {
    static std::set<std::string> s;
    return s;
}

}  // namespace

namespace qdb::streams {

bool defers() noexcept { return qdb::sql::sa().exec_mode == 5; }

Ordewrma& file_lists() noexcept { return areas().ordewrma; }
bool mode_is(DeletionMode m) noexcept { return file_lists().mode[m] == 1; }
FileEntry* delete_list() noexcept { return deletes().data(); }
FileEntry* written_list() noexcept { return written().data(); }

void connect_file_lists() {
    static constexpr std::string_view kNames[6] = {"DELETE_YES", "DELETE_NO",       "DELETE_LOG",
                                                   "DELETE_RR",  "DELETE_LOG_ROLL", "DELETE_BM"};
    Ordewrma& a = file_lists();
    const auto d = host::decl::find("VLKQLM", "VLKQLM.DBLFAIX_ALGO");
    const std::string value = d && !d->values.empty() ? std::string(host::rtrim(d->values.front())) : "";
    int chosen = kDeleteRr;
    for (int m = 0; m < 6; ++m)
        if (value == kNames[m]) chosen = m;
    for (int m = 0; m < 6; ++m) a.mode[m] = m == chosen ? 1 : 0;
    // DELETE_LOG_ROLL gets the box too, although undoes_writes counts it among the modes that
    // delete written files.
    if (chosen != kDeleteRr && chosen != kDeleteBm) {
        const std::string stars(55, '*');
        qdb::write_list(6, stars);
        qdb::write_list(6, "* WARNING * WARNING * WARNING * WARNING * WARNING");
        qdb::write_list(6, "* VLKQLM.DBLFAIX_ALGO SHOULD BE EQUAL TO DELETE_RR");
        qdb::write_list(6, stars);
    }
    int flag = 0;
    orlftr(&flag);
    a.print = flag;
    leftovers_connected();
}

void connected_file_lists() {
    leftovers_connected();
    Ordewrma& a = file_lists();
    // The switches are copied as they stand, with no default mode and no warning box; a value
    // other than 1 turns the mode off.
    for (int m = 0; m < 6; ++m) a.mode[m] = qdb::sql::sa().del_switch[m] == 1 ? 1 : 0;
    a.print = qdb::sql::sa().commit_trace;
}

std::string new_name(std::string_view data) {
    std::string s(data);
    if (s.size() >= 6 && s.compare(s.size() - 6, 6, ".model") == 0) return s.substr(0, s.size() - 6) + ".NEW.model";
    return s + ".new";
}

// One step is undone: "abc.new.new" gives "abc.new", and a name with neither ending comes back
// unchanged.
std::string own_name(std::string_view name) {
    std::string s(name);
    if (s.size() >= 10 && s.compare(s.size() - 10, 10, ".NEW.model") == 0) return s.substr(0, s.size() - 10) + ".model";
    if (s.size() >= 4 && s.compare(s.size() - 4, 4, ".new") == 0) return s.substr(0, s.size() - 4);
    return s;
}

void record_write(std::string_view accmet, int slot, std::string_view data) {
    // An earlier write of the slot keeps its entry, but the slot's new write owns none of it.
    std::size_t* own = slot >= 1 && slot < static_cast<int>(own_entries().size()) ? &own_entries()[slot] : nullptr;
    if (own) *own = 0;
    if (!defers() || !kind_of(accmet, {"DBLFAIX", "DBLFVLK"}) || !undoes_writes()) return;
    // Under DELETE_BM the list holds the name the file is written under, and the journal gets that
    // name together with the final one.
    const std::string name = mode_is(kDeleteBm) ? new_name(data) : std::string(data);
    append(written(), file_lists().written_count, entry(accmet, slot, name));
    if (own) *own = written().size();
    journal('W', accmet, name, data);
}

void disable_write(int slot) {
    // Only the entry the operation's own init recorded: the slot may hold a write that recorded
    // nothing, after a finished write whose file must still be kept or moved.
    if (slot < 1 || slot >= static_cast<int>(own_entries().size())) return;
    // Length 0 takes the entry out of deletion, moving and same_file without shifting the others.
    // The slot comparison guards against a position that belongs to another slot's write.
    const std::size_t at = own_entries()[slot];
    auto& w = written();
    if (at >= 1 && at <= w.size() && w[at - 1].slot == slot) w[at - 1].length = 0;
}

// If the database commit failed, the written files go, in the modes that undo writes, and the
// delete list is dropped unused. The return value counts failed deletions; failed moves show in
// moved and in the journal.
int commit_files(bool committed, Dbca* moved) {
    int failed = 0, unmoved = 0;
    if (!committed) {
        if (undoes_writes()) failed = delete_files(written(), "dbcmwk -> del=");
    } else {
        // Deletions come before moves. Under DELETE_BM a rewritten long field has "a.model" in the
        // delete list and "a.NEW.model" in the written list: the old file is deleted, then the new
        // one takes its name. Under DELETE_RR both lists hold the same name, and passing written()
        // keeps the new file from being deleted.
        if (mode_is(kDeleteBm) || mode_is(kDeleteRr)) failed += delete_files(deletes(), "dbcmwk -> del=", written());
        if (mode_is(kDeleteBm)) unmoved = move_files(written(), moved);
    }
    empty_lists();
    journal_done(failed == 0 && unmoved == 0);
    return failed;
}

int rollback_files() {
    // The delete list is not used: its files were only noted so far, and they stay.
    const int failed = undoes_writes() ? delete_files(written(), "dbrlwk -> del=") : 0;
    empty_lists();
    journal_done(failed == 0);
    return failed;
}

void record_finished(std::string_view accmet, std::string_view data) { finished().push_back(lf_key(accmet, data)); }

// On commit the keys are simply dropped. After a rollback that keeps written files they move to
// left, where left_by_rollback finds them.
void end_finished(bool committed) {
    // Rolled back where the lists take the written files away, nothing is left.
    if (!committed && !(defers() && undoes_writes()))
        for (std::string& k : finished()) left().insert(std::move(k));
    finished().clear();
}

bool left_by_rollback(std::string_view accmet, std::string_view data) {
    return left().count(lf_key(accmet, data)) != 0;
}
void forget_left(std::string_view accmet, std::string_view data) { left().erase(lf_key(accmet, data)); }

}  // namespace qdb::streams

extern "C" {

// The file is deleted now, put on the delete list, logged or left alone, depending on execution
// mode and deletion mode; the row goes through ordeif if no error stands in own. The caller gets
// the outcome through dbgerr, as the function itself returns 0.
int dblfde(const char* accmet, const char* adatac, const int* ldatac, Dbca* zonerg, Dbca* zonerl, size_t accmet_len,
           size_t adatac_len) {
    static constexpr std::string_view kText = "DELETE OF A LONG-FIELD";
    Dbca& own = areas().dbcelf;
    const std::string text = qdb::fixed(kText, 254);
    dberin(&own, text.data(), 254);
    const std::string acc = qdb::fixed(std::string_view(accmet, accmet_len < 8 ? accmet_len : 8), 8);
    // A negative length becomes 0, and one beyond adatac_len is cut to it: with 300 announced and
    // 256 held, 256 are used.
    const int len = *ldatac < 0 ? 0 : static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(*ldatac), adatac_len));
    const std::string_view data(adatac, static_cast<std::size_t>(len));
    const std::string operid = qdb::fixed("DELETE_QLMLFDB", 18);
    int slot = 0;
    bool found = false;
    char state = ' ';
    dblfgn(acc.data(), operid.data(), 'D', &slot, &found, &state, &own);
    dblfsi(slot, acc.data(), adatac, len, operid.data(), 'D');
    Ordewrma& a = file_lists();
    if (kind_of(acc, {"DBLFTRV"})) a.trv = 1;
    // Outside deferred execution, or for another accmet, this stays true and the file goes at
    // once.
    bool at_once = true;
    if (defers() && kind_of(acc, {"DBLFAIX", "DBLFTRV", "DBLFVLK"})) {
        if (mode_is(kDeleteLog) || mode_is(kDeleteLogRoll)) {
            // A failed log entry is not the deletion's failure, nor does it keep the row.
            orrmlf(acc.data(), adatac, &len, &own, 8, static_cast<size_t>(len));
            own.dbcod = 0;
        } else if (mode_is(kDeleteRr) || mode_is(kDeleteBm)) {
            print("dblfde -> log=", data);
            append(deletes(), a.delete_count, entry(acc, 0, data));
            journal('D', acc, data, data);
        }
        // Under DELETE_NO neither branch above ran, so the file stays while the row is still
        // removed below.
        at_once = mode_is(kDeleteYes);
    }
    if (at_once) {
        print("dblfde -> del=", data);
        if (dblede(acc.data(), adatac, &len, &own, 8, static_cast<size_t>(len)) != 0 && own.dbcod == 0)
            report(&own, "DBLFDE", kNoDriver, {"HM141"});
    }
    // A failed immediate deletion leaves dbcod set, so ordeif is not called and the row stays.
    if (own.dbcod == 0) {
        // The row goes inside the transaction; its failure is not the deletion's.
        ordeif(acc.data(), adatac, &len, &own, 8, static_cast<size_t>(len));
        own.dbcod = 0;
        areas().dbclfc.state[10] = 'P';
    } else {
        free_operation(11);
    }
    dbgerr(&own, text.data(), zonerg, zonerl, 254);
    return 0;
}

}  // extern "C"
