// The host's library reads of external objects, as the model storage calls them.
#include "host/dmhost/library_reads.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/detail_updates.h"
#include "host/dmhost/external_reads.h"
#include "host/dmhost/element_descriptors.h"
#include "host/dmhost/library_writes.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/indexes.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

std::string_view field(const char* p, std::size_t len, std::size_t most) { return {p, std::min(len, most)}; }

// The model as it was before a read: the words past what it used (where the read goes) and its
// counts are put back on failure.
struct Before {
    hm::Model& m;
    std::int64_t index_used, data_used;
    std::vector<hm::Word> index_tail, data_tail;
    static std::vector<hm::Word> tail(const std::vector<hm::Word>& area, std::int64_t used) {
        const std::size_t from = std::min(area.size(), std::size_t(std::max<std::int64_t>(used, 0)));
        return {area.begin() + std::ptrdiff_t(from), area.end()};
    }
    explicit Before(hm::Model& model)
        : m(model), index_used(model.g(hm::ges::kIndexUsed)), data_used(model.g(hm::ges::kDataUsed)),
          index_tail(tail(model.indexe, index_used)), data_tail(tail(model.data, data_used)) {}
    static void put_back(std::vector<hm::Word>& area, std::int64_t used, const std::vector<hm::Word>& kept) {
        const std::size_t from = std::min(area.size(), std::size_t(std::max<std::int64_t>(used, 0)));
        area.resize(from);
        area.insert(area.end(), kept.begin(), kept.end());
    }
    void restore() {
        put_back(m.indexe, index_used, index_tail);
        put_back(m.data, data_used, data_tail);
        m.set_g(hm::ges::kIndexUsed, index_used);
        m.set_g(hm::ges::kDataUsed, data_used);
    }
};

// The current model, when the library is the one the catalogue names; else nullptr with the
// error posted.
hm::Model* reading_model(std::string_view lib, int* ier) {
    const std::span<const char> catalogue = host::dm::lbbcat();
    const std::string_view named =
        host::rtrim({catalogue.data() + host::dm::kCatalogueLibrary, host::dm::kLibraryName});
    if (lib.empty() || lib != named) return host::fail(ier, host::post_error(host::dm::kNoSuchLibrary, {lib})), nullptr;
    hm::Model* m = hm::slot(hm::current());
    if (!m) host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {hm::current()}));
    return m;
}

// What the readers share: the journal's entry, the library check, and the callback's words put
// after what the model holds. False with ier (the model as it was) on failure.
struct EntryWords {
    hm::Model* m = nullptr;
    std::optional<Before> before;
    int index_position = 0, data_position = 0, index_words = 0, data_words = 0;
};
// The words of one entry as a reader's callback delivers them: piece 1, the positions given, the
// index and data words read.
using EntryRead = std::function<int(int* piece1, const int* index_position, const int* data_position,
                                    int* index_words, int* data_words, int* ier)>;
EntryRead library_callback(LibraryReadCallback* callback) {
    return [callback](int* piece1, const int* ip, const int* dp, int* iw, int* dw, int* ier) {
        return callback(nullptr, nullptr, nullptr, nullptr, nullptr, piece1, ip, dp, iw, dw, ier);
    };
}
bool read_entry_words(std::string_view routine, std::string_view lib, const EntryRead& deliver, EntryWords& w,
                      int* ier) {
    // A reader that journals its own call names no routine here.
    if (!routine.empty())
        if (int e = host::journal::enter(routine, lib)) return host::fail(ier, e), false;
    w.m = reading_model(lib, ier);
    if (!w.m) return false;
    w.before.emplace(*w.m);
    w.index_position = int(w.before->index_used) + 1;
    w.data_position = int(w.before->data_used) + 1;
    int piece1[6] = {};
    if (deliver(piece1, &w.index_position, &w.data_position, &w.index_words, &w.data_words, ier)) {
        w.before->restore();
        return false;
    }
    return true;
}

// Which elements of a detail file read at base (elements base + 1 to base + n) form the detail:
// the detail itself, what lies in it, and the records those own.
std::vector<bool> detail_members(const hm::Model& m, int base, int n, int detail) {
    // Each element's children by workspace and, for the kinds an element owns, by owner.
    std::vector<int> count(std::size_t(n) + 2, 0), children(std::size_t(n) * 2);
    const auto parents = [&](int k, auto&& each) {
        const hm::Word* r = hm::record(m, base + k);
        if (!r) return;
        const hm::Header h = hm::header(r);
        each(h.workspace);
        const bool owned = h.type == hm::kind::kIdentifier || h.type == hm::kind::kParameter ||
                           h.type == hm::kind::kAnnotationData || h.type == hm::kind::kHatching;
        if (owned && h.owner != h.workspace) each(h.owner);
    };
    for (int k = 1; k <= n; ++k)
        parents(k, [&](int p) {
            if (p >= 1 && p <= n) ++count[std::size_t(p) + 1];
        });
    for (int p = 1; p <= n; ++p) count[std::size_t(p) + 1] += count[std::size_t(p)];
    std::vector<int> fill(count.begin(), count.end());
    for (int k = 1; k <= n; ++k)
        parents(k, [&](int p) {
            if (p >= 1 && p <= n) children[std::size_t(fill[std::size_t(p)]++)] = k;
        });
    std::vector<bool> in(std::size_t(n) + 1, false);
    std::vector<int> todo{detail};
    in[std::size_t(detail)] = true;
    while (!todo.empty()) {
        const int p = todo.back();
        todo.pop_back();
        for (int i = count[std::size_t(p)]; i < count[std::size_t(p) + 1]; ++i) {
            const int c = children[std::size_t(i)];
            if (!in[std::size_t(c)]) in[std::size_t(c)] = true, todo.push_back(c);
        }
    }
    // A shape's pattern record belongs to it alone; the host pattern it names, which the writer
    // keeps in its master, comes with it.
    for (int k = 1; k <= n; ++k) {
        const hm::Word* r = hm::record(m, base + k);
        if (!in[std::size_t(k)] || !r || hm::header(r).type != hm::kind::kShape || hm::header(r).length <= 3) continue;
        const int pr = hm::get32(hm::block(r)[3], 0);
        if (pr < 1 || pr > n) continue;
        in[std::size_t(pr)] = true;
        const hm::Word* p = hm::record(m, base + pr);
        if (!p || hm::header(p).type != hm::kind::kShapePattern || hm::header(p).length < 1) continue;
        const int host_pattern = hm::get32(hm::block(p)[0], 0);
        if (host_pattern >= 1 && host_pattern <= n && hm::is_kind(m, base + host_pattern, hm::kind::kPattern))
            in[std::size_t(host_pattern)] = true;
    }
    return in;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The object reader's body: the entry is one element alone (replacing one of the library's).
int read_entry_element(std::string_view routine, const char* library, const char* name, ObjectTypeRoutine* type,
                       bool replacing, LibraryReadCallback* callback, int* elem, int* ier, std::size_t library_len,
                       std::size_t name_len);
// The detail reader's body: the detail of the entry's name out of the writer's model file.
int read_detail_entry(std::string_view routine, std::string_view lib, std::string_view entry, const EntryRead& deliver,
                      int* elem, int* ier);

}  // namespace

extern "C" {

int lbro00(const char*, const char* library, const char* name, ObjectTypeRoutine* type,
           LibraryReadCallback* callback, int* elem, int* ier, std::size_t, std::size_t library_len,
           std::size_t name_len) {
    return read_entry_element("LBRO00", library, name, type, false, callback, elem, ier, library_len, name_len);
}

int lbfobj(const char*, const char* library, const char* name, LibraryReadCallback* callback, int* elem, int* ier,
           std::size_t, std::size_t library_len, std::size_t name_len) {
    return read_entry_element("LBFOBJ", library, name, nullptr, true, callback, elem, ier, library_len, name_len);
}

}  // extern "C"

namespace {

int read_entry_element(std::string_view routine, const char* library, const char* name, ObjectTypeRoutine* type,
                       bool replacing, LibraryReadCallback* callback, int* elem, int* ier, std::size_t library_len,
                       std::size_t name_len) {
    *elem = 0;
    const std::string_view lib = host::rtrim(field(library, library_len, host::dm::kLibraryName));
    const std::string_view entry = host::rtrim(field(name, name_len, 16));
    EntryWords w;
    if (!read_entry_words(routine, lib, library_callback(callback), w, ier)) return 1;
    hm::Model* m = w.m;
    Before& before = *w.before;
    const int index_position = w.index_position, data_position = w.data_position;
    const int index_words = w.index_words, data_words = w.data_words;
    // One element alone: its index entry names its record, which the data words hold whole.
    const auto damaged = [&] {
        before.restore();
        return host::fail(ier, host::post_error(host::dm::kDamagedEntry, {entry}));
    };
    if (index_words != 1 || data_words < int(hm::kHeaderWords) ||
        m->indexe.size() < std::size_t(index_position) ||
        std::int64_t(m->data.size()) < std::int64_t(data_position) - 1 + data_words)
        return damaged();
    hm::Word& slot = m->indexe[std::size_t(index_position) - 1];
    const std::int64_t at = hm::get_int(slot);
    if (at < 1 || at - 1 + std::int64_t(hm::kHeaderWords) > data_words) return damaged();
    hm::Word* rec = m->data.data() + (data_position - 1) + (at - 1);
    const hm::Header h = hm::header(rec);
    if (std::int64_t(at) - 1 + std::int64_t(hm::kHeaderWords + h.length) > data_words) return damaged();
    // What every reader of the model trusts of a record is checked before it joins the model.
    if (!hm::header_fault(h).empty() || !hm::block_fault(h, hm::block(rec)).empty())
        return damaged();
    // The elements it names in the writer's model (a symbol's detail, a pattern) are not read
    // with it: here they would name whatever element has their number.
    const hm::ReferenceMap none_here = [](std::int32_t& e) { return e = 0, true; };
    if (!hm::renumber_references(rec, none_here) || !hm::block_fault(h, hm::block(rec)).empty()) return damaged();
    hm::set_int(slot, data_position - 1 + at);
    // The writer's workspace and owner are not this model's: the element joins the master.
    hm::set32(rec[2], 0, std::int32_t(m->g(hm::ges::kMaster)));
    hm::set32(rec[2], 4, 0);
    // The areas hold what they use, no more.
    m->indexe.resize(std::size_t(index_position));
    m->data.resize(std::size_t(data_position - 1 + data_words));
    m->set_g(hm::ges::kIndexUsed, index_position);
    m->set_g(hm::ges::kDataUsed, data_position - 1 + data_words);
    const int read = index_position;
    if (type && type(&read, ier)) {
        before.restore();
        return 1;
    }
    // The element read carries the entry's name; one fetched to replace an element of the
    // library is the library's too, as the element it replaces was.
    if (replacing) host::dm::set_library_block(*m, read, entry, lib);
    hm::set_identifier(read, entry);
    *elem = read;
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int lbiini(const void*, const int*, int* ier) {
    if (int e = host::journal::enter("LBIINI")) return host::fail(ier, e);
    return host::succeed(ier);
}

int lbro01(const char*, const char* library, const char* name, LibraryReadCallback* callback, int* elem, int* ier,
           std::size_t, std::size_t library_len, std::size_t name_len) {
    *elem = 0;
    const std::string_view lib = host::rtrim(field(library, library_len, host::dm::kLibraryName));
    const std::string_view entry = host::rtrim(field(name, name_len, 16));
    return read_detail_entry("LBRO01", lib, entry, library_callback(callback), elem, ier);
}

}  // extern "C"

namespace {

int read_detail_entry(std::string_view routine, std::string_view lib, std::string_view entry, const EntryRead& deliver,
                      int* elem, int* ier) {
    EntryWords w;
    if (!read_entry_words(routine, lib, deliver, w, ier)) return 1;
    hm::Model* m = w.m;
    Before& before = *w.before;
    const int base = w.index_position - 1, data_base = w.data_position - 1, n = w.index_words,
              data_words = w.data_words;
    const auto damaged = [&] {
        before.restore();
        return host::fail(ier, host::post_error(host::dm::kDamagedEntry, {entry}));
    };
    if (n < 1 || data_words < 0 || m->indexe.size() < std::size_t(base) + std::size_t(n) ||
        m->data.size() < std::size_t(data_base) + std::size_t(data_words))
        return damaged();
    m->indexe.resize(std::size_t(base) + std::size_t(n));
    m->data.resize(std::size_t(data_base) + std::size_t(data_words));
    m->set_g(hm::ges::kIndexUsed, base + n);
    m->set_g(hm::ges::kDataUsed, data_base + data_words);
    // The file's entries address its own words: each record must lie whole inside them.
    for (int k = 1; k <= n; ++k) {
        hm::Word& slot = m->indexe[std::size_t(base + k - 1)];
        const std::int64_t v = hm::get_int(slot);
        if (v == 0) continue;
        if (v == INT64_MIN) return damaged();
        const std::int64_t a = v < 0 ? -v : v;
        if (a - 1 + std::int64_t(hm::kHeaderWords) > data_words) return damaged();
        const hm::Header h = hm::header(m->data.data() + data_base + (a - 1));
        if (a - 1 + std::int64_t(hm::kHeaderWords + h.length) > data_words) return damaged();
        hm::set_int(slot, v < 0 ? -(a + data_base) : a + data_base);
    }
    if (!hm::check(*m).empty()) return damaged();
    // The detail of the entry's name; the writer's master stands for this model's.
    int detail = 0;
    std::vector<bool> master(std::size_t(n) + 1, false);
    for (int k = 1; k <= n; ++k) {
        const hm::Word* r = hm::record(*m, base + k);
        if (!r || hm::header(r).type != hm::kind::kWorkspace) continue;
        if (hm::header(r).form == hm::kind::kMasterForm)
            master[std::size_t(k)] = true;
        else if (!detail && same_name(host::rtrim(hm::get_text(hm::block(r).first(hm::kNameWords), 16)), entry))
            detail = k;
    }
    if (!detail) return damaged();
    // The writer keeps its details in its master: one inside what it holds would hold itself.
    const int detail_ws = hm::header(hm::record(*m, base + detail)).workspace;
    if (detail_ws < 1 || detail_ws > n || !master[std::size_t(detail_ws)]) return damaged();
    const std::vector<bool> in = detail_members(*m, base, n, detail);
    // A master inside the detail would bring what it holds into this model's master.
    for (int k = 1; k <= n; ++k)
        if (in[std::size_t(k)] && master[std::size_t(k)]) return damaged();
    const std::int32_t to_master = std::int32_t(m->g(hm::ges::kMaster));
    const hm::ReferenceMap renumber = [&](std::int32_t& e) {
        if (e < 1 || e > n) return false;
        if (master[std::size_t(e)]) return e = to_master, true;
        if (!in[std::size_t(e)]) return false;
        e += base;
        return true;
    };
    for (int k = 1; k <= n; ++k) {
        hm::Word& slot = m->indexe[std::size_t(base + k - 1)];
        if (!in[std::size_t(k)]) {
            // Whatever else the writer's model held is not read in.
            if (hm::get_int(slot) > 0) hm::set_int(slot, -hm::get_int(slot));
            continue;
        }
        if (hm::Word* r = hm::record(*m, base + k); r && !hm::renumber_references(r, renumber)) return damaged();
    }
    if (!hm::check(*m).empty()) return damaged();
    // The detail read carries the entry's name, whatever the case its workspace was named in.
    hm::set_identifier(base + detail, entry);
    *elem = base + detail;
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int glmdt2(const char*, const char* library, int* detail, DetailUpdateCallback* callback, const void*, const void*,
           const void*, const void*, const int* rename, int* ier, std::size_t, std::size_t library_len) {
    const std::string_view lib = host::rtrim(field(library, library_len, host::dm::kLibraryName));
    const int old = *detail, model = hm::current();
    hm::Model* m = hm::slot(model);
    const hm::Word* r = m ? hm::record(*m, old) : nullptr;
    if (!r || hm::header(r).type != hm::kind::kWorkspace || hm::header(r).form == hm::kind::kMasterForm)
        return host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {old}));
    char name[16];
    std::memset(name, ' ', sizeof name);
    int len = 0;
    lecide(&old, &len, name, sizeof name);
    const EntryRead deliver = [&](int* piece1, const int* ip, const int* dp, int* iw, int* dw, int* e) {
        return callback(&model, &old, name, piece1, ip, dp, iw, dw, e, sizeof name);
    };
    int fresh = 0;
    if (read_detail_entry("GLMDT2", lib, host::rtrim({name, sizeof name}), deliver, &fresh, ier)) return 1;
    // The dittos place the new version; the old one goes with what it held.
    for (const int p : hm::placements(*m, old)) {
        hm::set32(hm::block(hm::record(*m, p))[0], 0, fresh);
        if (*rename == 1) hm::set_identifier(p, "");
    }
    // The new version keeps the detail's library entry and its property values (a parametrized
    // detail is read back valued as it was here), and is found by its name.
    for (const int kind : {kLibraryBlock, kPropertyBlock}) {
        int at = 0, size = 0;
        if (!hm::element_block_at(*m, old, kind, &at, &size)) continue;
        const std::vector<hm::Word> words(hm::data_words(at, size).begin(), hm::data_words(at, size).end());
        hm::set_element_block(*m, fresh, kind, words);
    }
    hm::set_element_name(*m, hm::kind::kWorkspace, {name, sizeof name}, fresh);
    for (const int e : hm::workspace_elements(*m, old)) hm::erase_element(*m, e);
    hm::erase_element(*m, old);
    hm::reread_placements();
    host::dm::set_element_descriptors(fresh, host::dm::element_descriptors(old));
    host::dm::set_element_descriptors(old, {});
    host::dm::move_element_object(old, fresh);
    hm::set_identifier(old, "");
    hm::set_identifier(fresh, host::rtrim({name, sizeof name}));
    *detail = fresh;
    return host::succeed(ier);
}

}  // extern "C"

namespace host::dm {

int read_detail_copy(int detail, std::string_view name, DetailUpdateCallback* callback,
                     std::unique_ptr<host::model::Model>* copy, int* elem, int* ier) {
    *elem = 0;
    const int model = hm::current();
    hm::Model* m = hm::slot(model);
    if (!m) return host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {model}));
    char key[16];
    host::copy_out(name, key, sizeof key);
    const std::string lib = "DATABASE";
    const std::span<char> cat = lbbcat();
    const std::string library_before(cat.data() + kCatalogueLibrary, kLibraryName);
    host::copy_out(lib, cat.data() + kCatalogueLibrary, kLibraryName);
    const auto library_back = [&] { std::memcpy(cat.data() + kCatalogueLibrary, library_before.data(), kLibraryName); };
    Before before(*m);
    const EntryRead deliver = [&](int* piece1, const int* ip, const int* dp, int* iw, int* dw, int* e) {
        return callback(&model, &detail, key, piece1, ip, dp, iw, dw, e, sizeof key);
    };
    int read = 0;
    if (read_detail_entry("", lib, host::rtrim({key, sizeof key}), deliver, &read, ier)) return library_back(), 1;
    *copy = std::make_unique<hm::Model>(*m);
    // The model keeps only what it held; the name the read gave is not one of its elements'.
    hm::set_identifier(read, "");
    before.restore();
    library_back();
    *elem = read;
    return host::succeed(ier);
}

}  // namespace host::dm
