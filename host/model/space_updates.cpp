// The host's update of a space detail from its library or the database: the look-up of its
// entry, the date check, the work lists of the details fetched, and the merge of their versions.
#include "host/model/space_updates.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/detail_updates.h"
#include "host/dmhost/element_descriptors.h"
#include "host/strings/names.h"
#include "host/dialogue/detail_space.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/indexes.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/section_library.h"
#include "host/model/space_details.h"

using namespace host::model;
namespace ds = host::detail_space;

namespace {

// The update steps hand work to one another as fixed-width records on the caller's piles: lbfand
// pushes what it found for dtumod and dtures, dtulib lists the details that detmrg merges, and
// detmrg leaves a record for dtuerr when a placed detail is missing. Library entries and database
// entries are read into the same structure, so the later steps treat both alike. Names, libraries
// and dates take exactly these widths, blank-padded, because the records are cut apart by offset.
constexpr std::size_t kUpdNameLen = 16, kUpdLibraryLen = 44, kUpdDateLen = 16;
// A found record is 64 bytes of numbers, name and date followed by the 44 of the library, 108 in
// all. A work record is 16 of name and 44 of library, then 8 blanks, 68 in all. pile_records
// refuses a pile whose record size differs from the one asked for.
constexpr std::size_t kFoundRecord = 108, kWorkRecord = 68, kDetailRecord = 48, kEntryRecord = 24;
constexpr int kMissingPlaced = -1993;

// Shared by the whole process: set_environment_code writes it and envcod hands it out.
int environment_code = 0;

// The answer of a stage the stand-in only journals: an injected 2 gives 2, another code 1.
int update_stage(std::string_view routine) {
    const int e = host::journal::enter(routine);
    return e == 0 ? 0 : e == 2 ? 2 : 1;
}

// The result is exactly `most` characters, whatever the input: a longer field is cut without
// notice and a shorter one filled, so "ABC" at 16 gets 13 blanks. The offsets used on the records
// depend on this. The text needs no terminating zero.
std::string padded_field(const char* p, std::size_t len, std::size_t most) {
    std::string s(p, std::min(len, most));
    s.resize(most, ' ');
    return s;
}

// A library entry read: the model file named after the detail, and the detail in it.
struct LibraryEntry {
    // Null until an entry is read; placed_names and merge_one follow it unchecked, so a caller
    // first makes sure that detail is not 0.
    std::unique_ptr<Model> model;
    // An element number within this entry's own model, not within the current model; 0 means that
    // there is no entry.
    int detail = 0;
    std::string date;
    // The failure's error was posted by the routine that failed.
    bool posted = false;
};

// Case and trailing blanks do not count, so a padded name and a trimmed one find the same detail.
// The first match is returned, 0 when there is none.
int model_detail(const Model& m, std::string_view name) {
    for (const auto& d : space_details(m))
        if (host::iequal(host::rtrim(d.name), host::rtrim(name))) return d.element;
    return 0;
}

// The model storage module's routines the database's entries are read through.
using StoredDateRoutine = int(const char* environment, const char* table, const char* coid, const char* compid,
                              char* lastmod, int* ier, std::size_t environment_len, std::size_t table_len,
                              std::size_t coid_len, std::size_t compid_len, std::size_t lastmod_len);
const host::Bound<StoredDateRoutine> stored_date{"PDMODSTO", "DMLDET"};
const host::Bound<DetailUpdateCallback> stored_words{"PDMODSTO", "DMGRF2"};
// A plain function around the bound routine, because read_detail_copy is given a function's
// address.
int read_stored_words(const int* model, const int* detail, const char* name, int* piece1, const int* ip,
                      const int* dp, int* iw, int* dw, int* ier, std::size_t name_len) {
    return stored_words(model, detail, name, piece1, ip, dp, iw, dw, ier, name_len);
}

constexpr int kNoRow = 430;  // the database front end's "no more rows"

// The database's entry of a detail of the model: the stored object its descriptor (key "1" and
// the name) names, dated by its row's last modification. Detail 0 when the model has no such
// detail, the detail no such descriptor or the database no such row.
int read_stored_entry(std::string_view name, LibraryEntry& out) {
    int ier = 0;
    const Model* m = current_model(&ier);
    // The comma marks the error as posted and returns its code in one step; callers then pass the
    // code on with host::fail instead of posting a refusal of their own.
    if (!m) return out.posted = true, ier;
    const int detail = model_detail(*m, name);
    if (!detail) return 0;
    // The name is padded before the comparison, so the key has 17 characters and "AB" cannot match
    // the descriptor of "ABC". It is compared from the third character of the descriptor's text.
    const std::string key = "1" + padded_field(name.data(), name.size(), kUpdNameLen);
    const auto descriptors = host::dm::element_descriptors(detail);
    const auto d = std::find_if(descriptors.begin(), descriptors.end(), [&](const host::dm::ElementDescriptor& x) {
        return x.text.size() >= 2 + key.size() && x.text.compare(2, key.size(), key) == 0;
    });
    // The lengths are checked because bytes 16 to 31 of the record are passed on as two keys of 8,
    // and 27 bytes of table2 as one field. A shorter descriptor counts as no entry, not as an
    // error.
    if (d == descriptors.end() || d->record.size() < 32 || d->table2.size() < 27) return 0;
    char environment[8], table[18], lastmod[19];
    int split = 0;
    if (dbc2ex(d->table2.data(), environment, table, &split, 27, sizeof environment, sizeof table))
        return err::kDamagedModel;
    if (stored_date(environment, table, d->record.data() + 16, d->record.data() + 24, lastmod, &ier,
                    sizeof environment, sizeof table, 8, 8, sizeof lastmod)) {
        // A missing row is an ordinary answer, returned as 0 with the detail still 0; another
        // database error goes back to the caller.
        if (ier != kNoRow) return out.posted = true, ier;
        guerjo();
        return 0;
    }
    // The row's time stamp as the library's dates read: its figures, blank-padded.
    std::string date;
    // Separators are dropped: a 19-character stamp with 14 figures gives those 14 and two blanks,
    // the same form that read_entry gives a file's date, so that dtudat can compare the two as
    // text.
    for (const char c : std::string_view(lastmod, sizeof lastmod))
        if (c >= '0' && c <= '9' && date.size() < kUpdDateLen) date += c;
    date.resize(kUpdDateLen, ' ');
    int read = 0;
    if (host::dm::read_detail_copy(detail, name, &read_stored_words, &out.model, &read, &ier))
        return out.posted = true, ier;
    // Set only once the copy has been read, so a failure leaves the detail at 0.
    out.detail = read;
    out.date = date;
    return 0;
}

// 0 and the entry (detail 0 when the library has none of the name); else the host error.
int read_entry(std::string_view library, std::string_view name, LibraryEntry& out) {
    // This library name stands for the database and is compared exactly, capitals included; any
    // other goes through the library table.
    if (host::rtrim(library) == "DATABASE") return read_stored_entry(host::rtrim(name), out);
    const std::string ddn = resolve_library(host::rtrim(library));
    // An unknown library is an error, while a known library without the file is a success with
    // detail 0.
    if (ddn.empty()) return err::kUnknownLibrary;
    const std::string path = model_path(library_dir(ddn), host::rtrim(name));
    std::error_code ec;
    // A blank name is no entry either. The error code argument keeps the file test from throwing.
    if (host::rtrim(name).empty() || !std::filesystem::is_regular_file(path, ec)) return 0;
    std::string why;
    out.model = read_file(path, &why);
    if (!out.model) return err::kDamagedModel;
    // A file that holds no detail of its own name leaves the detail at 0 and so counts as no
    // entry.
    for (const auto& d : space_details(*out.model))
        if (host::iequal(host::rtrim(d.name), host::rtrim(name))) out.detail = d.element;
    struct stat st {};
    const std::time_t t = ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
    std::tm tm{};
    // The file's time is taken in UTC, so the date does not change with the machine's time zone.
    gmtime_r(&t, &tm);
    char date[64];
    std::snprintf(date, sizeof date, "%04d%02d%02d%02d%02d%02d  ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    // The 14 figures and two blanks of the format fill the 16 characters exactly.
    out.date.assign(date, kUpdDateLen);
    return 0;
}

// Gives the whole pile or nothing: an unreadable pile, another record size or one failed read all
// return an empty list, which callers cannot tell from an empty pile. Entries are numbered from 1.
std::vector<std::string> pile_records(int pile, std::size_t size) {
    std::vector<std::string> out;
    int ier = 0, s = 0, n = 0;
    if (gusinf(&pile, &s, &n, &ier) || std::size_t(s) != size) return out;
    for (int i = 1; i <= n; ++i) {
        std::string r(size, ' ');
        if (gusrea(&pile, &i, r.data(), &ier)) return {};
        out.push_back(std::move(r));
    }
    return out;
}

// Non-zero when the push failed. The string must already have the pile's full record length, as no
// length is passed with it.
int push_record(int pile, const std::string& r, int* ier) {
    int at = 0;
    return guspus(&pile, r.data(), &at, ier);
}

// A 108-byte record: pass, kind, the detail's name, a date and the library.
std::string found_record(int pass, int kind, std::string_view name, std::string_view date, std::string_view library) {
    std::string r(kFoundRecord, ' ');
    // Writes the most significant byte first on every machine, so 1 becomes the bytes 0, 0, 0, 1.
    // The unsigned copy keeps the shifts well defined for negative values.
    const auto put_int = [&](std::size_t at, int v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) r[at + std::size_t(k)] = char((u >> (24 - 8 * k)) & 0xFF);
    };
    put_int(0, pass);
    put_int(4, kind);
    // The name starts at byte 12, the date at 28 and the library at 64; readers of the record cut
    // it at the same offsets. Bytes 8 to 11 and 44 to 63 stay blank.
    r.replace(12, kUpdNameLen, padded_field(name.data(), name.size(), kUpdNameLen));
    r.replace(28, kUpdDateLen, padded_field(date.data(), date.size(), kUpdDateLen));
    r.replace(64, kUpdLibraryLen, padded_field(library.data(), library.size(), kUpdLibraryLen));
    return r;
}

// The names of the details that an entry's detail places.
std::vector<std::string> placed_names(const LibraryEntry& e) {
    // Each name appears once, in the order of its first ditto. Only details placed directly are
    // listed, not those that they place in turn.
    std::vector<std::string> out;
    for (const int k : workspace_elements(*e.model, e.detail)) {
        const Word* r = record(*e.model, k);
        if (header(r).type != kind::kSpaceDitto) continue;
        // The first word of a ditto's block holds the number of the detail it places, a number of
        // the entry's model; the name is what carries over to the current model.
        const std::string n = detail_name_of(*e.model, get32(block(r)[0], 0));
        if (!n.empty() && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

// One detail of the model takes what its entry's detail holds. False with the name of a placed
// detail the model lacks (missing) or nothing (a damaged entry).
bool merge_one(Model& m, int detail, const LibraryEntry& e, std::string* missing) {
    // Another workspace kept in the detail's is not what the detail holds.
    std::vector<int> members = workspace_elements(*e.model, e.detail);
    std::erase_if(members, [&](int k) { return header(record(*e.model, k)).type == kind::kWorkspace; });
    // The new elements take the numbers after the model's, in the entry's order.
    std::map<std::int32_t, std::int32_t> made;
    // Numbers are settled before anything is added, so an element can refer to one that comes
    // later. In a model of 500 elements, members 12, 15 and 20 become 501, 502 and 503.
    for (std::size_t i = 0; i < members.size(); ++i) made[members[i]] = m.elements() + 1 + std::int32_t(i);
    // References to the entry's detail itself lead to the model's detail being updated.
    made[e.detail] = detail;
    const std::int32_t master = std::int32_t(e.model->g(ges::kMaster));
    // Turns a reference of the entry into one of the model, tried in this order: a member being
    // copied, the master workspace, then a placed detail found by name. Anything else fails;
    // `missing` is filled only when a named detail is absent from the model, which lets callers
    // tell that case from a damaged entry.
    const ReferenceMap renumber = [&](std::int32_t& ref) {
        if (const auto it = made.find(ref); it != made.end()) return ref = it->second, true;
        if (ref == master) return ref = std::int32_t(m.g(ges::kMaster)), true;
        const std::string placed = detail_name_of(*e.model, ref);
        if (placed.empty()) return false;
        const int here = model_detail(m, placed);
        if (!here) {
            *missing = placed;
            return false;
        }
        return ref = here, true;
    };
    for (const int k : members) {
        // The entry's words, renumbered as the model numbers them, become the new element's.
        const Word* from = record(*e.model, k);
        // A copy is renumbered, so the entry keeps its own numbers. It takes the header words and
        // the block together, since both are needed below.
        std::vector<Word> words(from, from + kHeaderWords + block_length(from));
        // A failure here or in the addition leaves the elements already added in the model; both
        // callers then put back the state they saved.
        if (!renumber_references(words.data(), renumber)) return false;
        const Header h = header(words.data());
        int n = 0;
        // The number given must be the one foretold in the map, otherwise references already
        // written would point to the wrong elements.
        if (add_element_in(m, h.type, h.form, std::span<const Word>(words).subspan(kHeaderWords), detail, h.owner, &n) ||
            n != made[k])
            return false;
        set_attributes(record(m, n), h);
    }
    // With the detail itself taken out, the map's values are just the new elements. The loop below
    // can then erase every other element of the detail, except workspaces. Erasing comes after
    // adding, so the old contents remain until all the new ones are in.
    made.erase(e.detail);
    for (const int old : workspace_elements(m, detail))
        if (header(record(m, old)).type != kind::kWorkspace && std::none_of(made.begin(), made.end(), [&](const auto& p) { return p.second == old; }))
            erase_element(m, old);
    // The origin stays; its date becomes the version's.
    int at = 0, size = 0;
    // Two words for the 16-character date and six for the 44-character library, 8 in all, zero
    // when the detail has no such block yet.
    std::vector<Word> words(2 + (kUpdLibraryLen + 7) / 8);
    if (element_block_at(m, detail, kLibraryBlock, &at, &size)) {
        const auto w = data_words(at, size);
        words.assign(w.begin(), w.end());
    }
    if (words.size() < 2) words.resize(2);
    // Only the first two words change; the library's name behind them is kept.
    std::memcpy(words.data(), e.date.data(), kUpdDateLen);
    set_element_block(m, detail, kLibraryBlock, words);
    return true;
}

}  // namespace

namespace host::model {
void set_environment_code(int code) noexcept { environment_code = code; }
}  // namespace host::model

extern "C" {

// Reports whether an entry exists and its date. A missing entry is a success with found 0 and a
// blank date; a failure means that the library or the entry could not be read. Both outputs are
// set first, so they are defined on every return.
int lbfrea(const char* library, const char* name, char* date, int* found, int* ier, std::size_t library_len,
           std::size_t name_len, std::size_t date_len) {
    *found = 0;
    host::copy_out("", date, date_len);
    if (const int e = host::journal::enter("LBFREA")) return host::fail(ier, e);
    LibraryEntry entry;
    const std::string lib = padded_field(library, library_len, kUpdLibraryLen);
    if (const int code = read_entry(lib, padded_field(name, name_len, kUpdNameLen), entry))
        return entry.posted ? host::fail(ier, code) : refuse(ier, code, {host::rtrim(lib)});
    *found = entry.detail != 0;
    if (*found) host::copy_out(entry.date, date, date_len);
    return host::succeed(ier);
}

// A detail taken from a library for a ditto: the user keys its name and, after a blank, the
// library; the bound reader says whether the library holds it. A detail the model holds already
// is the one placed; another is read in as a new detail, which its library block names.
int lbrea1(const void*, const char* reader, int* detail, int* ier, std::size_t reader_len) {
    *detail = 0;
    if (const int e = host::journal::enter("LBREA1")) return host::fail(ier, e);
    // The reader's name counts for at most 8 characters, without trailing blanks.
    const std::string routine(host::rtrim(host::CharArg(reader, std::min<std::size_t>(reader_len, 8)).raw()));
    auto* read = reinterpret_cast<DetailEntryReader*>(host::binder::resolve("HM223", routine, ier));
    if (!read) return host::kFailed;
    std::string name, lib;
    const int classes[] = {ds::cls::kKeyed, ds::cls::kMenu, ds::cls::kExit};
    const int n = 3;
    for (;;) {
        intaut(&n, classes);
        ds::write_line("PROMPT 3: KEY DETAIL NAME AND LIBRARY;");
        oper();
        if (selcla()) continue;
        // Leaving by the menu or the exit returns failure with a success code in ier and detail 0,
        // which sets it apart from an error.
        if (ds::comint_int(ds::ci::kClass) != ds::cls::kKeyed) return host::succeed(ier), host::kFailed;
        if (ds::comint_int(ds::ci::kKeyedType) != 1) continue;
        // The length is held within the text buffer before it is used to read from it.
        const int len = std::clamp(ds::comint_int(ds::ci::kTextLength), 0, int(ds::ci::kMaxText));
        const std::string_view text = host::trim({reinterpret_cast<const char*>(comint) + ds::ci::kText, std::size_t(len)});
        // "plate LIBA" gives the name PLATE and the library LIBA. Without a blank the whole text
        // is the name and the library is empty. Only the name is put in capitals.
        const std::size_t gap = text.find(' ');
        name = host::upper(text.substr(0, gap));
        lib = gap == std::string_view::npos ? std::string() : std::string(host::trim(text.substr(gap)));
        // Text that is too long is asked for again, because padded_field would cut it and another
        // detail might be found.
        if (name.size() <= kUpdNameLen && lib.size() <= kUpdLibraryLen) break;
        ds::write_line("HOST MESSAGE 36");
    }
    const std::string l = padded_field(lib.data(), lib.size(), kUpdLibraryLen);
    const std::string d = padded_field(name.data(), name.size(), kUpdNameLen);
    char date[kUpdDateLen];
    int found = 0;
    if (read(l.data(), d.data(), date, &found, ier, l.size(), d.size(), sizeof date)) return host::kFailed;
    if (!found) return refuse(ier, kNotInLibrary, {name});
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    // This comes after the reader's answer, so a name the library lacks is refused even when the
    // model holds that detail.
    if (const int here = model_detail(*m, name)) return *detail = here, host::succeed(ier);
    LibraryEntry entry;
    // The bound reader returned only a date; the contents to be merged are read here.
    if (const int code = read_entry(l, d, entry))
        return entry.posted ? host::fail(ier, code) : refuse(ier, code, {lib});
    if (!entry.detail) return refuse(ier, kNotInLibrary, {name});
    // Made in a new detail, which is current only while it is made.
    const Snapshot before(*m);
    // The workspace in use is noted before giwdet makes the new detail current, and gicdet goes
    // back to it whether or not the merge succeeded.
    const int model = current(), was = int(m->g(ges::kWorkspace)), zero = 0, length = int(name.size());
    int made = 0;
    if (giwdet(&model, &zero, &length, name.data(), &made, ier, name.size())) return host::kFailed;
    std::string missing;
    const bool merged = merge_one(*m, made, entry, &missing);
    int e = 0;
    gicdet(&model, &was, &e);
    if (!merged) {
        // The snapshot was taken before the detail was made, so the empty detail goes too, along
        // with whatever the merge had added.
        before.restore(*m);
        return missing.empty() ? refuse(ier, err::kDamagedModel, {name}) : refuse(ier, kNotInLibrary, {missing});
    }
    // merge_one wrote the date but found no origin to keep in a new detail, so the block is
    // written again in full: the date in words 0 and 1, the library from word 2.
    std::vector<Word> block(2 + (kUpdLibraryLen + sizeof(Word) - 1) / sizeof(Word));
    std::memcpy(block.data(), entry.date.data(), kUpdDateLen);
    std::memcpy(block.data() + 2, l.data(), kUpdLibraryLen);
    set_element_block(*m, made, kLibraryBlock, block);
    set_element_name(*m, kind::kWorkspace, name, made);
    set_identifier(made, name);
    *detail = made;
    return host::succeed(ier);
}

// Returns 0 when the entry was found and pushed onto s3, 1 for a host error given in code, and 2
// with status 2 when there is no entry or status 1 when the push failed.
int lbfand(DetailEntryReader* reader, const int* s3, const char* library, const char* name, char* found_date,
           int* code, int* status, const int*, const int*, std::size_t library_len, std::size_t name_len,
           std::size_t date_len) {
    *code = 0;
    *status = 0;
    if (const int e = host::journal::enter("LBFAND")) return *code = e, 1;
    int found = 0, ier = 0;
    const std::string lib = padded_field(library, library_len, kUpdLibraryLen), n = padded_field(name, name_len, kUpdNameLen);
    // An unknown library is reported as -1, other errors by their own code.
    if (reader(lib.data(), n.data(), found_date, &found, &ier, lib.size(), n.size(), date_len)) {
        *code = ier == err::kUnknownLibrary ? -1 : ier;
        return 1;
    }
    if (!found) return *status = 2, 2;
    const std::string date = padded_field(found_date, date_len, kUpdDateLen);
    if (push_record(*s3, found_record(0, 0, n, date, lib), &ier)) return *status = 1, 2;
    return 0;
}

// Compares the detail's stored date with the one found: result 1 when they are equal, 2 when the
// stored one is later, 0 when it is earlier or blank.
int dtudat(const char* stored, const char* found, int* result, int* code, const int*, const int*,
           std::size_t stored_len, std::size_t found_len) {
    *result = 0;
    *code = 0;
    if (const int e = host::journal::enter("DTUDAT")) return *code = e, 1;
    const std::string s = padded_field(stored, stored_len, kUpdDateLen), f = padded_field(found, found_len, kUpdDateLen);
    if (host::rtrim(s).empty()) return 0;
    // Comparing as text gives the order in time, because the figures run from year to second at
    // fixed widths.
    const int c = s.compare(f);
    *result = c == 0 ? 1 : c > 0 ? 2 : 0;
    return 0;
}

// Turns the latest found record of s3 into a detail record on s1. Returns 1 when s3 gives no
// record and 2 when the push fails.
int dtumod(const int* s1, const int* s3, int* code) {
    *code = 0;
    if (const int a = update_stage("DTUMOD")) return a;
    const auto found = pile_records(*s3, kFoundRecord);
    if (found.empty()) return 1;
    std::string r(kDetailRecord, ' ');
    r.replace(0, kUpdNameLen, found.back().substr(12, kUpdNameLen));
    r.replace(16, kUpdDateLen, found.back().substr(28, kUpdDateLen));
    // The detail record has room for only the first 16 of the library's 44 characters.
    r.replace(32, 16, found.back().substr(64, 16));
    int ier = 0;
    return push_record(*s1, r, &ier) ? 2 : 0;
}

int dtuflg(const int*, const int*, const int*, int* kind) {
    *kind = 0;
    return update_stage("DTUFLG");
}
int dtuint(const int*) { return update_stage("DTUINT"); }

// The list item is copied to the front of a zero-filled record. DetailListItem must not grow
// beyond the 24 bytes of kEntryRecord, or the copy would run past the string.
int dtutet(const int* s2, const void* entry) {
    if (const int a = update_stage("DTUTET")) return a;
    std::string r(kEntryRecord, '\0');
    std::memcpy(r.data(), entry, sizeof(DetailListItem));
    int ier = 0;
    return push_record(*s2, r, &ier);
}

// Puts a detail and the details it places directly on the work pile s5, each with its library. The
// records already there are read first, so repeated calls extend one list. nested is 2 when the
// list then holds more than one detail, otherwise 0.
int dtulib(const int* s3, const int* s5, const char* name, const char* library, int* nested, std::size_t name_len,
           std::size_t library_len) {
    *nested = 0;
    if (const int a = update_stage("DTULIB")) return a;
    (void)s3;
    const std::string n = padded_field(name, name_len, kUpdNameLen), lib = padded_field(library, library_len, kUpdLibraryLen);
    LibraryEntry entry;
    if (read_entry(lib, n, entry) || !entry.detail) return 1;
    auto work = pile_records(*s5, kWorkRecord);
    int ier = 0;
    const auto add = [&](const std::string& detail, const std::string& from) {
        const std::string key = padded_field(detail.data(), detail.size(), kUpdNameLen);
        // A name already listed is left alone and counts as success, so its first library stands
        // and two details placing the same third one list it once.
        for (const auto& r : work)
            if (r.compare(0, kUpdNameLen, key) == 0) return 0;
        std::string r = key + padded_field(from.data(), from.size(), kUpdLibraryLen);
        r.resize(kWorkRecord, ' ');  // the pile takes whole records
        work.push_back(r);
        return push_record(*s5, r, &ier);
    };
    // The placing detail goes on before those it places; detmrg relies on this when it walks the
    // pile backwards.
    if (add(n, lib)) return 1;
    int e = 0;
    const Model* m = current_model(&e);
    for (const std::string& placed : placed_names(entry)) {
        // A placed detail comes from where the model's detail of that name came from.
        std::string from = lib;
        if (const int d = m ? model_detail(*m, placed) : 0) {
            int at = 0, size = 0;
            // Words 0 and 1 of the block are the date, so only a longer block names a library.
            // Otherwise the library of the placing detail is used.
            if (element_block_at(*m, d, kLibraryBlock, &at, &size) && size > 2) {
                const auto w = data_words(at, size);
                from = padded_field(reinterpret_cast<const char*>(w.data() + 2), (w.size() - 2) * sizeof(Word), kUpdLibraryLen);
            }
        }
        if (add(placed, from)) return 1;
    }
    *nested = work.size() > 1 ? 2 : 0;
    return 0;
}

int dtuinc(const int*, const int*, int* kind) {
    *kind = 0;
    return update_stage("DTUINC");
}
// A stage answer of 1 comes with code 30231; an answer of 2 leaves the code at 0.
int dtupla(const int*, const int*, int* code) {
    *code = 0;
    const int a = update_stage("DTUPLA");
    if (a == 1) *code = 30231;
    return a;
}

// Writes one line for each found record, with the padding removed from name, library and date. An
// empty or unreadable pile writes nothing and still returns 0.
int dtures(const int* s3, const int*) {
    if (const int a = update_stage("DTURES")) return a;
    for (const auto& r : pile_records(*s3, kFoundRecord))
        ds::write_line("UPDATE " + std::string(host::rtrim(r.substr(12, kUpdNameLen))) + " FROM " +
                       std::string(host::rtrim(r.substr(64, kUpdLibraryLen))) + " OF " +
                       std::string(host::rtrim(r.substr(28, kUpdDateLen))));
    return 0;
}

// Returns 0 once the user has answered, with result 1 for YES and 0 for NO, and 2 when a menu was
// picked.
int dtucon(const int*, int* result) {
    *result = 0;
    if (const int a = update_stage("DTUCON")) return a;
    static const int classes[] = {ds::cls::kYes, ds::cls::kNo, ds::cls::kMenu, ds::cls::kExit};
    static const int n = 4;
    for (;;) {
        intaut(&n, classes);
        ds::write_line("PROMPT 3: YES:CONFIRM UPDATE // NO:CANCEL;");
        oper();
        if (selcla()) continue;
        const int c = ds::comint_int(ds::ci::kClass);
        if (c == ds::cls::kMenu) return 2;
        if (c == ds::cls::kYes || c == ds::cls::kNo) {
            *result = c == ds::cls::kYes;
            return 0;
        }
    }
}

// Merges every detail of the work pile or none. Returns 0 when done, 1 for an error in code, 2
// when the work pile gives no records and 3 when the model lacks a listed detail.
int detmrg(DetailEntryReader*, const int* s4, const int* s5, const int*, const int*, const char*, const char*,
           const int*, const int*, int* code, const int*, const int*, std::size_t, std::size_t) {
    *code = 0;
    if (const int e = host::journal::enter("DETMRG")) return e == 2 || e == 3 ? e : (*code = e, 1);
    int ier = 0;
    Model* m = current_model(&ier);
    if (!m) return *code = ier, 1;
    const auto work = pile_records(*s5, kWorkRecord);
    if (work.empty()) return 2;
    const Model before = *m;
    // The side data is saved separately because the copy of the model is not enough to bring it
    // back.
    const ElementSideData side = element_side_data(*m);
    const auto undo = [&] {
        // Assigning the saved copy also brings back its old serial, so the serial in use is noted
        // first and a new one set afterwards. The side data is carried over from the noted serial
        // and then replaced by what was saved, and the placements are read again from the restored
        // model.
        const std::uint64_t serial = next_model_serial(), from = m->serial;
        *m = before;
        m->serial = serial;
        carry_element_side_data(from, *m);
        put_element_side_data(*m, side);
        reread_placements();
    };
    // Every version is read before the model changes: a version that cannot be read changes nothing.
    std::vector<LibraryEntry> entries(work.size());
    for (std::size_t i = 0; i < work.size(); ++i) {
        const std::string name = work[i].substr(0, kUpdNameLen), lib = work[i].substr(kUpdNameLen, kUpdLibraryLen);
        // The model is still untouched in this loop, so these returns need no undo.
        if (!model_detail(*m, name)) return 3;
        if (const int c = read_entry(lib, name, entries[i])) return *code = c, 1;
        if (!entries[i].detail) return *code = err::kDamagedModel, 1;
    }
    // The details placed go first, so that the versions placing them find them merged.
    for (std::size_t i = work.size(); i-- > 0;) {
        const std::string name = work[i].substr(0, kUpdNameLen), lib = work[i].substr(kUpdNameLen, kUpdLibraryLen);
        // Looked up again, since the merges before this one have added and erased elements.
        const int detail = model_detail(*m, name);
        if (!detail) return undo(), 3;
        const LibraryEntry& entry = entries[i];
        std::string missing;
        if (!merge_one(*m, detail, entry, &missing)) {
            undo();
            if (missing.empty()) return *code = err::kDamagedModel, 1;
            // The record names the missing detail, not the one being merged, together with the
            // library and date of the version that places it. It goes on s4, where dtuerr reads
            // it.
            push_record(*s4, found_record(0, 1, missing, entry.date, lib), &ier);
            return *code = kMissingPlaced, 1;
        }
    }
    // Done once, after the last merge, for all the details changed.
    reread_placements();
    return 0;
}

// Returns 0 when at least one error line was written and 1 when s4 gave no records.
int dtuerr(const int* s4, const int* kind, int* code) {
    *code = 0;
    if (const int a = update_stage("DTUERR")) return a;
    int shown = 0;
    for (const auto& r : pile_records(*s4, kFoundRecord)) {
        ds::write_line("UPDATE ERROR " + std::to_string(*kind) + ": " + std::string(host::rtrim(r.substr(12, kUpdNameLen))) +
                       " " + std::string(host::rtrim(r.substr(64, kUpdLibraryLen))));
        ++shown;
    }
    return shown ? 0 : 1;
}

// Finds a detail of the current model by name. An unknown name is refused with detail 0.
int recdet(const char* name, int* detail, int* ier, std::size_t name_len) {
    *detail = 0;
    if (const int e = host::journal::enter("RECDET")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    *detail = model_detail(*m, padded_field(name, name_len, kUpdNameLen));
    if (!*detail) return refuse(ier, err::kNoSuchElement, {}, {0});
    return host::succeed(ier);
}

// The journal's answer is ignored, so the call succeeds and the code is set even when a failure is
// injected.
int envcod(int* code) {
    host::journal::enter("ENVCOD");
    *code = environment_code;
    return 0;
}

// This routine and the six after it only record the call: the comma drops the journal's answer, so
// they return 0 whatever it is.
int taspln() { return host::journal::enter("TASPLN"), 0; }
int tasadr() { return host::journal::enter("TASADR"), 0; }
int tasind() { return host::journal::enter("TASIND"), 0; }
int tasdat() { return host::journal::enter("TASDAT"), 0; }
int procot() { return host::journal::enter("PROCOT"), 0; }
int lbsvis(const int* mode) { return host::journal::enter("LBSVIS", std::to_string(*mode)), 0; }
int oper1() { return host::journal::enter("OPER1"), 0; }

}  // extern "C"
