// The host's library writes of external objects, as the model storage calls them.
#include "host/dmhost/library_writes.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/element_descriptors.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

// Checks the library asked for against the name in a shared catalogue area, then has the caller's
// callback take the entry, and the callback's failure becomes the write's. One process-wide object
// holds that catalogue, the messages issued and the object states; lbbcat and set_object_state
// fill it, and reset_library_writes clears it. A detail write also lends its element a library
// block while the callback runs. Most of the routines around the writes only journal their call
// and report the result, whereas drpobj really removes a space detail and its elements from the
// current model.
struct LibraryWrites {
    char catalogue[host::dm::kCatalogueSize];
    std::vector<host::dm::LibraryMessage> messages;
    std::map<int, int> states;
    // Blanks make the trimmed library name empty, so until the catalogue is filled in, lbwelt and
    // lbwdet refuse with kNoSuchLibrary.
    LibraryWrites() { std::memset(catalogue, ' ', sizeof catalogue); }
};
LibraryWrites& library_writes() {
    static LibraryWrites s;
    return s;
}

// The view ends at the shorter of the length passed and the field's width: 80 characters passed
// for a 44-wide field give 44, 8 give 8. It points into the caller's storage, so it must not
// outlive the call.
std::string_view library_field(const char* p, std::size_t len, std::size_t most) { return {p, std::min(len, most)}; }

}  // namespace

extern "C" {

int lbwelt(const char*, const char* library, const char* name, const int* elem, LibraryElementCallback* callback,
           int* ier, std::size_t, std::size_t library_len, std::size_t name_len) {
    const std::string_view lib = host::rtrim(library_field(library, library_len, host::dm::kLibraryName));
    if (int e = host::journal::enter("LBWELT", lib)) return host::fail(ier, e);
    const std::string_view named = host::rtrim(
        {library_writes().catalogue + host::dm::kCatalogueLibrary, host::dm::kLibraryName});
    // Both names have lost their trailing blanks, so a short name matches its padded form. The
    // empty test is needed because a blank name would otherwise equal a blank catalogue.
    if (lib.empty() || lib != named) return host::fail(ier, host::post_error(host::dm::kNoSuchLibrary, {lib}));
    char entry[16];
    host::copy_out(library_field(name, name_len, 16), entry, sizeof entry);
    const int first = 1;
    std::int64_t word = 0;
    // The callback reports its code through ier itself, so this path returns without writing to
    // it. The word it hands back is dropped.
    if (callback(entry, elem, &first, &word, ier, sizeof entry)) return 1;
    return host::succeed(ier);
}

int lbwdet(const char*, const char* library, const char* name, const int* elem, LibraryDetailCallback* callback,
           RollRoutine*, RollRoutine*, int* ier, std::size_t, std::size_t library_len,
           std::size_t name_len) {
    namespace hm = host::model;
    const std::string_view lib = host::rtrim(library_field(library, library_len, host::dm::kLibraryName));
    if (int e = host::journal::enter("LBWDET", lib)) return host::fail(ier, e);
    const std::string_view named = host::rtrim(
        {library_writes().catalogue + host::dm::kCatalogueLibrary, host::dm::kLibraryName});
    if (lib.empty() || lib != named) return host::fail(ier, host::post_error(host::dm::kNoSuchLibrary, {lib}));
    char entry[16];
    host::copy_out(library_field(name, name_len, 16), entry, sizeof entry);
    // The entry being written carries its library block (its name, then the library) for the
    // callback to find; the model's detail is given back as it was.
    hm::Model* m = hm::slot(hm::current());
    int at = 0, size = 0;
    // The block is lent only to an element that exists and has none yet; one that already carries
    // a library block keeps it, and nothing is removed from it afterwards. The position and size
    // found are not used.
    const bool lent = m && hm::record(*m, *elem) && !hm::element_block_at(*m, *elem, kLibraryBlock, &at, &size);
    // Taken before the block is added, since adding it can lengthen the data and raise the used
    // count; both are put back after the callback.
    const std::size_t data_before = m ? m->data.size() : 0;
    const std::int64_t used_before = m ? m->g(hm::ges::kDataUsed) : 0;
    if (lent) host::dm::set_library_block(*m, *elem, {entry, sizeof entry}, lib);
    // The result is held, not returned at once, so that the lent block comes off after a failed
    // callback too.
    const int failed = callback(entry, ier, sizeof entry);
    if (lent) {
        // First the element lets go of the block, then the data is cut to its former length. Data
        // the callback itself appended to this model would be cut off with it.
        hm::remove_element_block(*m, *elem, kLibraryBlock);
        m->data.resize(data_before);
        m->set_g(hm::ges::kDataUsed, used_before);
    }
    if (failed) return 1;
    return host::succeed(ier);
}

int dmgeoc(const int* elem, const int*, int* state, int* ier) {
    *state = 0;
    if (int e = host::journal::enter("DMGEOC", std::to_string(*elem))) return host::fail(ier, e);
    const auto it = library_writes().states.find(*elem);
    // An element with no state set keeps the 0 stored above, which a failure forced through the
    // journal also leaves.
    if (it != library_writes().states.end()) *state = it->second;
    return host::succeed(ier);
}

int g3qlm(const int*, const int* elem, const int*, int* ier) {
    if (int e = host::journal::enter("G3QLM", std::to_string(*elem))) return host::fail(ier, e);
    return host::succeed(ier);
}

int lbmsgs(const int* family, const int* number) {
    host::journal::enter("LBMSGS");
    // The journal's result is not looked at, so the message is recorded even when a test makes
    // this call fail.
    library_writes().messages.push_back({*family, *number});
    return 0;
}

int glberr(const int*) {
    host::journal::enter("GLBERR");
    return 0;
}

int dmgwxd(const int*, const char* coid, const char*, const int*, const int*, const char*, void*, int* ier,
           std::size_t coid_len, std::size_t, std::size_t) {
    if (int e = host::journal::enter("DMGWXD", library_field(coid, coid_len, 8))) return host::fail(ier, e);
    return host::succeed(ier);
}

int dmgwax(const int*, const int*, const char* coid, const char*, const char*, int* ier, std::size_t coid_len,
           std::size_t, std::size_t) {
    if (int e = host::journal::enter("DMGWAX", library_field(coid, coid_len, 8))) return host::fail(ier, e);
    return host::succeed(ier);
}

int dmgwvd(const char*, const char* coid, const char*, void*, int* ier, std::size_t, std::size_t coid_len,
           std::size_t) {
    if (int e = host::journal::enter("DMGWVD", library_field(coid, coid_len, 8))) return host::fail(ier, e);
    return host::succeed(ier);
}

int dmd158(const int* elem, int* count, int* handle, int* ier) {
    *count = 0;
    *handle = 0;
    if (int e = host::journal::enter("DMD158")) return host::fail(ier, e);
    *count = int(host::dm::element_descriptors(*elem).size());
    return host::succeed(ier);
}

int giuvdt() {
    host::journal::enter("GIUVDT");
    return 0;
}

int drpobj(const int* elem) {
    if (int e = host::journal::enter("DRPOBJ", std::to_string(*elem))) return e;
    // A space detail of the current model goes with the elements it holds; the library's
    // objects are the library's to drop.
    host::model::Model* m = host::model::slot(host::model::current());
    const host::model::Word* r = m ? host::model::record(*m, *elem) : nullptr;
    // Anything but a workspace of form 4, a missing element or no current model included, gives 0
    // with the model untouched.
    if (!r || host::model::header(r).type != host::model::kind::kWorkspace || host::model::header(r).form != 4) return 0;
    namespace ges = host::model::ges;
    // The model space becomes current in place of the dropped detail, else its file could not
    // be written again.
    if (m->g(ges::kWorkspace) == *elem) {
        const int n = host::model::current();
        int ier = 0;
        gicmas(&n, &ier);
    }
    // A workspace made while the detail was current is a detail of its own: it stays.
    for (int e = host::model::next_element(*m, 0, 0); e; e = host::model::next_element(*m, e, 0)) {
        const host::model::Header h = host::model::header(host::model::record(*m, e));
        // With detail 7 dropped, a line in workspace 7 is erased, but a workspace made in 7 stays.
        // The detail itself is passed over here and erased once the loop is done.
        if (e != *elem && h.workspace == *elem && h.type != host::model::kind::kWorkspace)
            host::model::erase_element(*m, e);
    }
    host::model::erase_element(*m, *elem);
    // A current draft, view, plane, filter or set that went with it is current no more.
    for (const std::size_t w : {ges::kDraft, ges::kView, ges::kBplane, ges::kFilter, ges::kSet})
        if (m->g(w) != 0 && !host::model::record(*m, static_cast<int>(m->g(w)))) m->set_g(w, 0);
    return 0;
}

}  // extern "C"

namespace host::dm {

// The span is over the shared object's own bytes, so a name written through it is what the next
// write compares with. A reset blanks those bytes in place and the span stays usable.
std::span<char> lbbcat() noexcept { return library_writes().catalogue; }
const std::vector<LibraryMessage>& library_messages() { return library_writes().messages; }
void reset_library_writes() { library_writes() = LibraryWrites{}; }
void set_object_state(int elem, int state) { library_writes().states[elem] = state; }

// Lays out 64 characters: the entry name in 0 to 15, the library in 16 to 59, and four blanks at
// the end. Longer names are cut to their fields.
void set_library_block(host::model::Model& m, int elem, std::string_view entry, std::string_view library) {
    char text[64];
    std::memset(text, ' ', sizeof text);
    host::copy_out(entry.substr(0, std::min<std::size_t>(entry.size(), 16)), text, 16);
    host::copy_out(library.substr(0, std::min(library.size(), kLibraryName)), text + 16, kLibraryName);
    std::vector<host::model::Word> words(sizeof text / sizeof(host::model::Word));
    // Copied as bytes into real words, since the character array need not be aligned for them.
    std::memcpy(words.data(), text, sizeof text);
    host::model::set_element_block(m, elem, kLibraryBlock, words);
}

}  // namespace host::dm
