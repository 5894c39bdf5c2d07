// The callbacks of the host's library writers while they write a detail or another external object
// into the library "DATABASE": they name the entry and write its words as a stored model file of
// the object the detail area names. A failure is left in the detail area for the write to report.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/model_saving.h"
#include "host/errors/errors.h"
#include "host/model/model.h"
#include "host/model/model_blocks.h"
#include "host/model/routines.h"
#include "host/strings/case.h"
#include "host/strings/strings.h"
#include "pdmodsto/detail_area.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/pdmodsto.h"
#include "host/dbdriver/dbca.h"

namespace {

namespace hm = host::model;
namespace da = pdmodsto::detail_area;

constexpr int kNotNamed = 16184;
constexpr std::size_t kName = 16, kWork = 64;

// The callback's failure: the code in the detail area and in ier, the name as its parameter.
int not_named(const char* name, int* ier) {
    *ier = host::post_error(kNotNamed, {std::string_view(name, kName)});
    da::set_error(*ier);
    return 1;
}

// The name as given, blank-padded to 16.
void take_name(const char* name, std::size_t len, char* out) {
    host::copy_out({name, std::min(len, kName)}, out, kName);
}

// A name compared without regard to case: in upper case, in place.
void upper16(char* text) {
    const int n = int(kName);
    int moved = 0, e = 0;
    kjmaju(text, &n, text, &moved, &e, kName, kName);
}

// A detail of this store: a workspace other than the master.
bool is_detail(const hm::Model& m, int elem) {
    const hm::Word* r = hm::record(m, elem);
    if (!r) return false;
    const hm::Header h = hm::header(r);
    return h.type == hm::kind::kWorkspace && h.form != hm::kind::kMasterForm;
}

// The entry's words written as the stored model file of the object the detail area names; the
// companion value and the code go to the detail area.
int write_entry(const std::vector<hm::Word>& index, const std::vector<hm::Word>& data, int* ier) {
    qdb::Dbca ca{};
    const int iw = int(index.size()), dw = int(data.size()), value4 = 0;
    const int r = dmbwdt(da::object_id(), da::third_id(), da::table(), &value4, index.data(), &iw, data.data(), &dw,
                         &ca, ier, da::kId, da::kId, da::kTable);
    int first = 0;
    std::memcpy(&first, &ca, sizeof first);
    da::set_companion(first);
    da::set_error(r ? *ier : 0);
    return r ? 1 : 0;
}

// Registers the entry's name with the host; its failure is the callback's.
bool registered(const char* name, int* ier) {
    int e = 0;
    if (dmgwud(name, &e, kName) == 0) return true;
    *ier = e;
    da::set_error(e);
    return false;
}

}  // namespace

extern "C" {

int dmlwfd(const char* name_arg, int* ier, std::size_t name_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLWFD");
    const pdmodsto::Entry t(block);
    *ier = 0;
    char work[kWork], name[kName];
    std::memset(work, ' ', kWork);
    da::set_error(0);
    take_name(name_arg, name_len, name);
    const int on = 1, off = 0;
    giujel(&on);
    const auto failed = [&] {
        giujel(&off);
        return t.exit(1, ier);
    };
    if (!registered(name, ier)) return failed();
    hm::Model* m = hm::slot(hm::current());
    if (!m) return *ier = host::post_error(hm::err::kBadSlot, {}, {hm::current()}), da::set_error(*ier), failed();

    if (da::named()) {
        char wanted[kName];
        std::memcpy(wanted, name, kName);
        upper16(wanted);
        int page = 0, fl = 0, order = 0, differ = 0, spage = 0, sfloat = 0, sorder = 0, e = 0;
        const int writing = 2, n = int(kName);
        if (orcptr(&writing, &page, &fl, &order, &differ, &spage, &sfloat, &sorder, &e) ||
            (page != spage && cvtcrc(&page, &spage, wanted, &n, &e, kName)))
            return not_named(name, ier), failed();
        int found = 0;
        for (int elem = 1; elem <= m->elements() && !found; ++elem) {
            if (!is_detail(*m, elem)) continue;
            char ident[kName];
            std::memset(ident, ' ', kName);
            int len = 0;
            lecide(&elem, &len, ident, kName);
            upper16(ident);
            if (std::memcmp(ident, wanted, kName) == 0) found = elem;
        }
        int at = 0, size = 0;
        const int library = kLibraryBlock;
        if (!found || adres1(&found, &library, &at, &size) != 1) return not_named(name, ier), failed();
        const std::span<const hm::Word> b = hm::data_words(at, size);
        std::memcpy(work, b.data(), std::min(kWork, b.size() * 8));
        const int words = int(kWork / 8);
        if (moddat(&found, &library, &words, work, ier)) return not_named(name, ier), failed();
    }
    // The model's words as they are after the naming.
    giujel(&off);
    const std::vector<hm::Word> index(m->indexe.begin(), m->indexe.begin() + std::min<std::int64_t>(
                                                                                 m->g(hm::ges::kIndexUsed), m->elements())),
        data(m->data.begin(), m->data.begin() + std::min<std::int64_t>(m->g(hm::ges::kDataUsed),
                                                                       std::int64_t(m->data.size())));
    if (write_entry(index, data, ier)) return t.exit(1, ier);
    return t.exit(0, ier);
}

int dmlwfa(const char* name_arg, const int* elem, const int* value, std::int64_t* word, int* ier,
           std::size_t name_len) {
    static host::dmtrace::Block block = host::dmtrace::block("DMLWFA");
    const pdmodsto::Entry t(block);
    *ier = 0;
    char name[kName];
    da::set_error(0);
    take_name(name_arg, name_len, name);
    const int on = 1, off = 0;
    giujel(&on);
    const auto done = [&](int r) {
        giujel(&off);
        return t.exit(r, ier);
    };
    if (!registered(name, ier)) return done(1);
    hm::Model* m = hm::slot(hm::current());
    const hm::Word* rec = m ? hm::record(*m, *elem) : nullptr;
    if (!rec) return *ier = host::post_error(hm::err::kNoSuchElement, {}, {*elem}), da::set_error(*ier), done(1);
    int entry = *value;
    if (da::named()) {
        // The name goes into the first 16 characters of the element's own data block.
        int at = 0, size = 0;
        const int data_block = kDataBlock;
        if (adres1(elem, &data_block, &at, &size) != 1 || size < 2) return not_named(name, ier), done(1);
        const std::span<hm::Word> area = hm::data_area();
        if (std::size_t(at) + 1 > area.size()) return not_named(name, ier), done(1);
        std::memcpy(area.data() + (at - 1), da::name(), kName);
        entry = 1;
    }
    // The element alone: one index entry, its record (header and data block) as the data words.
    const std::size_t n = hm::kHeaderWords + hm::header(rec).length;
    *word = std::int64_t(rec[0]);
    std::vector<hm::Word> index(1, 0);
    hm::set_int(index[0], entry);
    const std::vector<hm::Word> data(rec, rec + n);
    giujel(&off);
    if (write_entry(index, data, ier)) return t.exit(1, ier);
    return t.exit(0, ier);
}

}  // extern "C"
