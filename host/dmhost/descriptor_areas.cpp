// The stored-object descriptor areas that the host keeps with the models of the session, and
// the building of one from the rows of a stored object.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/model/model_blocks.h"

namespace {

using host::dmareas::Owner;
using Key = std::tuple<Owner, int, int>;

// The areas that put stores, keyed by owner, model and number, so a detail and a session model of
// the same numbers don't collide. A model's own area uses number 0, the key dmgsda and dmgrda look
// up.
std::map<Key, std::vector<unsigned char>>& areas() {
    static std::map<Key, std::vector<unsigned char>> a;
    return a;
}

// Whole 8-byte words. The division loses nothing for stored areas because put rounds their size up
// to a multiple of 8.
int words_of(const std::vector<unsigned char>& a) { return int(a.size() / 8); }

// A model's own area follows the catalogue record it was loaded with: its block 140, once
// written, is the area.
constexpr int kCatalogueRecordBlock = 140;
// Gives a copy of block 140 for a model's own area, and nothing for the other owners. size_of and
// copy_of both ask here first, so a written block hides an area that put stored for the same
// model.
std::optional<std::vector<unsigned char>> record_block(Owner o, int model, int number) {
    if (o != Owner::model || number != 0) return std::nullopt;
    const auto b = host::model::model_block(model, kCatalogueRecordBlock);
    if (!b) return std::nullopt;
    std::vector<unsigned char> bytes(b->size() * sizeof(host::model::Word));
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!bytes.empty()) std::memcpy(bytes.data(), b->data(), bytes.size());
    return bytes;
}

int size_of(Owner o, int model, int number, int* size, int* ier) {
    *size = 0;
    // An empty block still counts as an area: the answer is then size 0 with success, not kNoArea.
    if (const auto r = record_block(o, model, number)) return *size = words_of(*r), host::succeed(ier);
    const auto it = areas().find({o, model, number});
    if (it == areas().end()) return host::fail(ier, host::dmareas::kNoArea);
    *size = words_of(it->second);
    return host::succeed(ier);
}

int copy_of(Owner o, int model, int number, void* to, int size, int* ier) {
    const auto r = record_block(o, model, number);
    const auto it = areas().find({o, model, number});
    if (!r && it == areas().end()) return host::fail(ier, host::dmareas::kNoArea);
    // The reference points into r or into the map, so r must live until the copy below is done.
    const std::vector<unsigned char>& a = r ? *r : it->second;
    // Both sides count 8-byte words, while the copy below counts bytes. A larger array is accepted
    // and its tail left as it was.
    if (size < words_of(a)) return host::fail(ier, host::dmareas::kArrayTooSmall);
    std::memcpy(to, a.data(), a.size());
    return host::succeed(ier);
}

// Appends exactly width characters, cutting a longer text and blank-padding a shorter one. The
// fixed record lengths in area_of depend on this: "ABC" at width 8 becomes "ABC" and 5 blanks.
void append(std::string& s, std::string_view text, std::size_t width) {
    s.append(text.substr(0, width));
    s.append(width - std::min(width, text.size()), ' ');
}
void append_be16(std::string& s, int v) {
    char b[2];
    host::store_be16(b, std::uint16_t(v));
    s.append(b, 2);
}
void append_be32(std::string& s, std::int32_t v) {
    char b[4];
    host::store_be32(b, std::uint32_t(v));
    s.append(b, 4);
}

constexpr std::string_view kPrefix = "AQLMAPIV01R02";

void record(std::string& s, std::string_view rec) {
    s.append(kPrefix);
    s.append(rec);
}

}  // namespace

namespace host::dmareas {

// varchar("ABC", 5) gives 00 03, "ABC" and two blanks: 7 bytes, since the prefix comes on top of
// the declared length. A negative length leaves no room for text.
std::string varchar(std::string_view text, int length) {
    std::string s;
    append_be16(s, int(text.size()));
    append(s, text, std::size_t(std::max(length, 0)));
    return s;
}
std::string fixed(std::string_view text, int length) {
    std::string s;
    append(s, text, std::size_t(std::max(length, 0)));
    return s;
}
std::string int2(int v) {
    std::string s;
    append_be16(s, v);
    return s;
}
std::string int4(std::int32_t v) {
    std::string s;
    append_be32(s, v);
    return s;
}
std::string real8(double v) {
    char b[8];
    host::store_be_f64(b, v);
    return std::string(b, 8);
}

// Builds the 58 bytes of version word, database name and stream head, then a DESC record, a DBDA
// record and a data record for each row, then the closing record. Without rows this is 58 + 21 =
// 79 bytes, padded to 80, or 10 words.
std::vector<unsigned char> area_of(const std::vector<Row>& rows, std::string_view database) {
    std::string s;
    append(s, "1", 8);
    append(s, database, 8);
    append(s, "HIXF    QLMAPIV01R02", 42);
    for (const Row& row : rows) {
        std::string desc = "DESC";
        // Length of the whole DESC record without its prefix: 4 + 4 + 8 + 8 + 8 + 27 + 8 + 8 + 8 =
        // 83. It must change with any field width here.
        append_be32(desc, 83);
        append(desc, row.coid, 8);
        append(desc, row.coid, 8);
        append(desc, row.compid, 8);
        append(desc, row.table, 27);
        append(desc, row.compid, 8);
        append(desc, row.relation, 8);
        desc += "RESERVED";
        record(s, desc);

        // Each value is followed by its length and its null indicator, as in a data area.
        std::string data, entries;
        for (const Column& c : row.columns) {
            const int at = int(data.size());
            append_be16(entries, c.type);
            append_be16(entries, c.length);
            // Positions count from 1 within the row's data. The indicator follows the value and
            // its 2-byte length, hence + 3: a first column of 4 bytes has its value at 1 and its
            // indicator at 7, and the next value starts at 9.
            append_be32(entries, at + 1);
            append_be32(entries, at + int(c.bytes.size()) + 3);
            // Limited to 30 so the stored name length agrees with the name as cut on the next
            // line.
            append_be16(entries, int(std::min<std::size_t>(c.name.size(), 30)));
            append(entries, c.name, 30);
            data += c.bytes;
            append_be16(data, c.length);
            append_be16(data, c.indicator);
        }
        const int n = int(row.columns.size());
        std::string dbda = "DBDA";
        // 16 bytes of DBDA head, 16 of SQLDA head and 44 per column (2 + 2 + 4 + 4 + 2 + 30). Two
        // columns give 120 here and 104 in the SQLDA length below.
        append_be32(dbda, 16 + 16 + 44 * n);
        append_be32(dbda, int(data.size()));
        append_be32(dbda, 0);
        dbda += "SQLDA   ";
        append_be32(dbda, 16 + 44 * n);
        append_be16(dbda, n);
        append_be16(dbda, n);
        dbda += entries;
        record(s, dbda);

        // This length covers the row's bytes alone, not itself or the 5 characters after it.
        append_be32(s, int(data.size()));
        s += "D    ";
        s += data;
    }
    s.append(kPrefix);
    // The explicit count of 8 is needed because the literal holds zero bytes, at which a plain
    // append would stop.
    s.append("TRAI\0\0\0\x15", 8);
    // The outer remainder keeps a size that is already a multiple of 8 from gaining 8 more blanks.
    s.append((8 - s.size() % 8) % 8, ' ');
    return {s.begin(), s.end()};
}

bool put(Owner owner, int model, int number, std::vector<unsigned char> area) {
    if (host::journal::enter("DMAREAS", "PUT") != 0) return false;
    // Rounds up to whole words with blanks, so 81 bytes become 88; words_of relies on it.
    area.resize((area.size() + 7) / 8 * 8, ' ');
    areas()[{owner, model, number}] = std::move(area);
    return true;
}
void remove(Owner owner, int model, int number) { areas().erase({owner, model, number}); }
// Areas of session models stay, even under the same model number.
void forget_model(int model) {
    std::erase_if(areas(), [model](const auto& a) {
        const auto& [owner, m, number] = a.first;
        return m == model && (owner == Owner::model || owner == Owner::detail);
    });
}
void clear() { areas().clear(); }

}  // namespace host::dmareas

extern "C" {

int dmgsda(const int* model, int* size, int* ier) {
    // size_of is not reached when the journal reports a fault, so the size is cleared here as
    // well.
    if (int e = host::journal::enter("DMGSDA")) return *size = 0, host::fail(ier, e);
    return size_of(Owner::model, *model, 0, size, ier);
}
int dmgrda(const int* model, void* area, const int* size, int* ier) {
    if (int e = host::journal::enter("DMGRDA")) return host::fail(ier, e);
    return copy_of(Owner::model, *model, 0, area, *size, ier);
}
int dmgsds(const int* model, const int* number, int* size, int* ier) {
    if (int e = host::journal::enter("DMGSDS")) return *size = 0, host::fail(ier, e);
    return size_of(Owner::detail, *model, *number, size, ier);
}
int dmgrds(const int* model, const int* number, void* area, const int* size, int* ier) {
    if (int e = host::journal::enter("DMGRDS")) return host::fail(ier, e);
    return copy_of(Owner::detail, *model, *number, area, *size, ier);
}
int dmgspa(const int* model, const int* number, int* size, int* ier) {
    if (int e = host::journal::enter("DMGSPA")) return *size = 0, host::fail(ier, e);
    return size_of(Owner::session_model, *model, *number, size, ier);
}
int dmgrpa(const int* model, const int* number, void* area, const int* size, int* ier) {
    if (int e = host::journal::enter("DMGRPA")) return host::fail(ier, e);
    return copy_of(Owner::session_model, *model, *number, area, *size, ier);
}

}  // extern "C"
