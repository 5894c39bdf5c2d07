// The host's services around reading an external object of the database into the model.
#include "host/dmhost/external_reads.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/element_descriptors.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/indexes.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

// Fortran-style text arrives with its length and no closing zero byte, so the view takes the
// shorter of that length and the field's width. It borrows the caller's storage: what must outlast
// the call, such as the identifier dmgeot records, is copied into a string.
std::string_view external_read_field(const char* p, std::size_t len, std::size_t most) {
    return {p, std::min(len, most)};
}

// The element objects of the models: by slot and element, the 42-character global identifier.
struct ElementObject {
    // Serial of the model the identifier was recorded in. A slot can come to hold another model,
    // so an entry counts only while this equals the serial of the model now in the slot.
    std::uint64_t serial = 0;
    std::string identifier;
};
// One table for the whole process, created at first use. Its order is slot, then element number,
// so a walk through one slot meets the lowest element first.
std::map<std::pair<int, int>, ElementObject>& element_objects() {
    static std::map<std::pair<int, int>, ElementObject> objects;
    return objects;
}

// A model whose words were put back keeps its elements' objects.
[[maybe_unused]] const bool kObjectsCarried = [] {
    // Entries recorded under the old serial take the model's new one, but only where the model
    // sits in the entry's slot and the element still has a record. An entry left out keeps the old
    // serial, and the lookups then pass over it.
    hm::add_side_data_carrier([](std::uint64_t from, const hm::Model& m) {
        for (auto& [key, object] : element_objects())
            if (object.serial == from && hm::slot(key.first) == &m && hm::record(m, key.second)) object.serial = m.serial;
    });
    return true;
}();

// On null the error is already posted and ier filled, so callers just return kFailed and post
// nothing more.
hm::Model* external_read_model(int* ier) {
    hm::Model* m = hm::slot(hm::current());
    if (!m) host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {hm::current()}));
    return m;
}

}  // namespace

namespace host::dm {

std::string element_object(int elem) {
    const hm::Model* m = hm::slot(hm::current());
    const auto it = element_objects().find({hm::current(), elem});
    // The end test must come before the serial test, which reads through the iterator. An entry
    // left by another model of the same slot reads as no element object.
    if (!m || it == element_objects().end() || it->second.serial != m->serial) return {};
    return it->second.identifier;
}

void forget_element_object(int elem) { element_objects().erase({hm::current(), elem}); }

// The serial travels with the entry unchanged, and an entry already under to is overwritten. When
// from has none, to keeps what it had. Adding to a std::map leaves its iterators valid, so reading
// through it during the assignment is sound.
void move_element_object(int from, int to) {
    const auto it = element_objects().find({hm::current(), from});
    if (it == element_objects().end()) return;
    element_objects()[{hm::current(), to}] = it->second;
    element_objects().erase({hm::current(), from});
}

void reset_element_objects() { element_objects().clear(); }

}  // namespace host::dm

extern "C" {

int giutas(const int* model, const int*, int* ier) {
    // A nonzero answer from the journal becomes the routine's failure before any work is done. The
    // other routines with an ier follow the same pattern.
    if (int e = host::journal::enter("GIUTAS", std::to_string(*model))) return host::fail(ier, e);
    return host::succeed(ier);
}

int dmnobj(const char* name, int* ier, std::size_t name_len) {
    if (int e = host::journal::enter("DMNOBJ", host::rtrim(external_read_field(name, name_len, 16))))
        return host::fail(ier, e);
    return host::succeed(ier);
}

// The answer is zeroed before the journal is entered, so a failed call leaves 0 as well, not an
// old element number.
int dmscang(const char* identifier, int* elem, int* ier, std::size_t identifier_len) {
    *elem = 0;
    if (int e = host::journal::enter("DMSCANG")) return host::fail(ier, e);
    const hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    // The argument is cut to 42 characters but not padded, while dmgeot stores exactly 42. One
    // passed with length 40 therefore matches nothing, even if only blanks are missing.
    const std::string id(external_read_field(identifier, identifier_len, 42));
    // The record is looked up as well because an entry can outlast its element. If several
    // elements carry the identifier, the lowest number wins.
    for (const auto& [key, object] : element_objects())
        if (key.first == hm::current() && object.serial == m->serial && object.identifier == id &&
            hm::record(*m, key.second)) {
            *elem = key.second;
            break;
        }
    return host::succeed(ier);
}

int giuvi2(int* ier) {
    if (int e = host::journal::enter("GIUVI2")) return host::fail(ier, e);
    return host::succeed(ier);
}

int supd36(const int* elem, int* ier) {
    if (int e = host::journal::enter("SUPD36", std::to_string(*elem))) return host::fail(ier, e);
    hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    // An unknown element is an error, unlike a known one that merely has no block.
    if (!hm::record(*m, *elem)) return host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {*elem}));
    hm::remove_element_block(*m, *elem, kLibraryBlock);
    return host::succeed(ier);
}

int ajod36(const int* elem, const char* text, int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("AJOD36", std::to_string(*elem))) return host::fail(ier, e);
    hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    if (!hm::record(*m, *elem)) return host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {*elem}));
    char block[64];
    // The characters go through a fixed 64-byte buffer so that the block always has its full size
    // and lbrd36 finds its parts at offsets 0, 8 and 16.
    host::copy_out(external_read_field(text, text_len, sizeof block), block, sizeof block);
    std::vector<hm::Word> words(sizeof block / sizeof(hm::Word));
    // Copying the bytes into real words avoids reading a char array as words, which need not be
    // aligned for them.
    std::memcpy(words.data(), block, sizeof block);
    hm::set_element_block(*m, *elem, kLibraryBlock, words);
    return host::succeed(ier);
}

int dmgeot(const int* elem, const char* coid, const char* compid, const char* environment, const char* table,
           int* ier, std::size_t coid_len, std::size_t compid_len, std::size_t environment_len,
           std::size_t table_len) {
    const std::string_view id = external_read_field(coid, coid_len, 8);
    if (int e = host::journal::enter("DMGEOT", id)) return host::fail(ier, e);
    const hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    if (!hm::record(*m, *elem)) return host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {*elem}));
    // The global identifier: both identifiers, the environment and the table, each blank-padded.
    char gid[42];
    // The parts start at offsets 0, 8, 16 and 24, and 8 + 8 + 8 + 18 gives the 42. An environment
    // "PROD" fills 16 to 19 and blanks fill 20 to 23, so the table still starts at 24.
    host::copy_out(id, gid, 8);
    host::copy_out(external_read_field(compid, compid_len, 8), gid + 8, 8);
    host::copy_out(host::rtrim(external_read_field(environment, environment_len, 8)), gid + 16, 8);
    host::copy_out(host::rtrim(external_read_field(table, table_len, 18)), gid + 24, 18);
    // Recording again for the same element replaces its earlier identifier. The length is given
    // because gid has no closing zero byte.
    element_objects()[{hm::current(), *elem}] = {m->serial, std::string(gid, sizeof gid)};
    return host::succeed(ier);
}

int dmgrxd(const int*, const char* coid, const char*, int* ier, std::size_t coid_len, std::size_t) {
    if (int e = host::journal::enter("DMGRXD", external_read_field(coid, coid_len, 8))) return host::fail(ier, e);
    return host::succeed(ier);
}

int dmlrxd(const int*, const char* coid, const char*, int* ier, std::size_t coid_len, std::size_t) {
    if (int e = host::journal::enter("DMLRXD", external_read_field(coid, coid_len, 8))) return host::fail(ier, e);
    return host::succeed(ier);
}

int dmgrud(const int* elem, const char* format, const char* coid, const char* compid, const char* environment,
           const char* qualified, const int* version, int* ier, std::size_t format_len, std::size_t coid_len,
           std::size_t compid_len, std::size_t environment_len, std::size_t qualified_len) {
    if (int e = host::journal::enter("DMGRUD", external_read_field(coid, coid_len, 8))) return host::fail(ier, e);
    char ident[16];
    // Blanked first so that whatever lecide leaves unwritten is a blank and not an undefined byte;
    // all 16 characters go into the text below.
    std::memset(ident, ' ', sizeof ident);
    int len = 0;
    lecide(elem, &len, ident, sizeof ident);
    char record[48], table1[27], table2[27], text[256];
    std::memset(record, ' ', sizeof record);
    host::copy_out(external_read_field(coid, coid_len, 8), record + 16, 8);
    host::copy_out(external_read_field(compid, compid_len, 8), record + 24, 8);
    // Trailing blanks must go before the suffix is joined: "PROD    " gives "PROD.PART_LIST", not
    // a name with a gap before the dot. The longest result, 8 + 10 = 18 characters, fits the 27.
    host::copy_out(std::string(host::rtrim(external_read_field(environment, environment_len, 8))) + ".PART_LIST",
                   table1, sizeof table1);
    host::copy_out(external_read_field(qualified, qualified_len, 27), table2, sizeof table2);
    // Two blanks, the one-character format, then the identifier: with format "A" the identifier
    // begins at the fourth character.
    host::copy_out("  " + std::string(external_read_field(format, format_len, 1)) + std::string(ident, sizeof ident),
                   text, sizeof text);
    const int replace = 2, word = 0;
    // dmgudc receives ier itself, and its return value is this routine's result.
    return dmgudc(elem, &replace, record, table1, table2, &word, version, text, ier, sizeof record, sizeof table1,
                  sizeof table2, sizeof text);
}

int dmstda(int* ier) {
    if (int e = host::journal::enter("DMSTDA")) return host::fail(ier, e);
    return host::succeed(ier);
}

int dmdtda() {
    // There is no ier to report through, so the journal's answer is dropped and the call returns 0
    // regardless.
    host::journal::enter("DMDTDA");
    return 0;
}

int uapgen(const int* elem, int* ier) {
    if (int e = host::journal::enter("UAPGEN", std::to_string(*elem))) return host::fail(ier, e);
    return host::succeed(ier);
}

int cngeot(const int* model, int* ier) {
    if (int e = host::journal::enter("CNGEOT", std::to_string(*model))) return host::fail(ier, e);
    // The journal entry is this routine's own part; giuchg does the change and its result is
    // passed on.
    return giuchg(model, ier);
}

int rech39(int* ier) {
    if (int e = host::journal::enter("RECH39")) return host::fail(ier, e);
    return host::succeed(ier);
}

int recesc(const int* elem, int* found, int* ier) {
    *found = 0;
    if (int e = host::journal::enter("RECESC", std::to_string(*elem))) return host::fail(ier, e);
    const hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    if (!hm::record(*m, *elem)) return host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {*elem}));
    *found = *elem;
    return host::succeed(ier);
}

int lbrd36(const int* elem, char* member, char* second, char* library, int* ier, std::size_t member_len,
           std::size_t second_len, std::size_t library_len) {
    // All three outputs are blanked over their full lengths before anything can return, so a
    // failure or a missing block leaves blanks.
    std::memset(member, ' ', member_len);
    std::memset(second, ' ', second_len);
    std::memset(library, ' ', library_len);
    if (int e = host::journal::enter("LBRD36", std::to_string(*elem))) return host::fail(ier, e);
    const hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    int at = 0, size = 0;
    // Having no library block is a normal answer and not an error.
    if (!hm::element_block_at(*m, *elem, kLibraryBlock, &at, &size)) return host::succeed(ier);
    const std::span<const hm::Word> w = hm::data_words(at, size);
    char text[64];
    std::memset(text, ' ', sizeof text);
    // The copy stops at the shorter of block and buffer. A block of 16 bytes would give both names
    // and a blank library; anything past 64 is ignored.
    std::memcpy(text, w.data(), std::min(sizeof text, w.size() * sizeof(hm::Word)));
    // Each copy is also bounded by the caller's length: a member of 10 characters receives 8 and
    // keeps two blanks.
    std::memcpy(member, text, std::min<std::size_t>(member_len, 8));
    std::memcpy(second, text + 8, std::min<std::size_t>(second_len, 8));
    std::memcpy(library, text + 16, std::min<std::size_t>(library_len, 44));
    return host::succeed(ier);
}

int lbcnus(const int* elem, int* count, int* ier) {
    *count = 0;
    if (int e = host::journal::enter("LBCNUS", std::to_string(*elem))) return host::fail(ier, e);
    const hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    *count = int(hm::placements(*m, *elem).size());
    return host::succeed(ier);
}

int lb00me(const char* family, int* ier, std::size_t family_len) {
    if (int e = host::journal::enter("LB00ME", external_read_field(family, family_len, 8))) return host::fail(ier, e);
    return host::succeed(ier);
}

namespace {

// The occurrences of the old element made to place the new one.
int replace_placements(std::string_view routine, const int* old_elem, const int* new_elem, int* ier) {
    if (int e = host::journal::enter(routine, std::to_string(*old_elem))) return host::fail(ier, e);
    hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    // Both elements are checked before anything is written, so a refused call leaves every
    // occurrence as it was.
    if (!hm::record(*m, *old_elem) || !hm::record(*m, *new_elem))
        return host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {*old_elem, *new_elem}));
    // An occurrence places an element of its kind only: what replaces it must be one too.
    const hm::Header was = hm::header(hm::record(*m, *old_elem)), is = hm::header(hm::record(*m, *new_elem));
    if (is.type != was.type || is.form != was.form)
        return host::fail(ier, host::post_error(hm::err::kWrongKind, {}, {*new_elem, is.type}));
    // The first 32 bits of an occurrence's block hold the element it places. Replacing 12 by 40
    // turns that 12 into 40 in each occurrence and leaves element 12 itself in the model.
    for (const int p : hm::placements(*m, *old_elem)) hm::set32(hm::block(hm::record(*m, p))[0], 0, *new_elem);
    // The loop writes straight into the records, so the placements must be read again afterwards;
    // lbcnus counts from them.
    hm::reread_placements();
    return host::succeed(ier);
}

}  // namespace

int sylrep(const int* old_elem, const int* new_elem, int* ier) {
    return replace_placements("SYLREP", old_elem, new_elem, ier);
}

// Differs from sylrep only in the journal name; the shared body compares the two elements' type
// and form.
int sxlrep(const int* old_elem, const int* new_elem, int* ier) {
    return replace_placements("SXLREP", old_elem, new_elem, ier);
}

int supele(const int* elem, int* ier) {
    if (int e = host::journal::enter("SUPELE", std::to_string(*elem))) return host::fail(ier, e);
    hm::Model* m = external_read_model(ier);
    if (!m) return host::kFailed;
    // erase_element answers 0 on success; any other value is itself the error code to post.
    if (const int code = hm::erase_element(*m, *elem)) return host::fail(ier, host::post_error(code, {}, {*elem}));
    return host::succeed(ier);
}

}  // extern "C"
