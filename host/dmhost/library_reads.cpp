// The host's library reads of external objects, as the model storage calls them.
#include "host/dmhost/library_reads.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/library_writes.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/layout.h"
#include "host/model/model.h"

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

}  // namespace

extern "C" {

int lbro00(const char*, const char* library, const char* name, ObjectTypeRoutine* type,
           LibraryReadCallback* callback, int* elem, int* ier, std::size_t, std::size_t library_len,
           std::size_t name_len) {
    *elem = 0;
    const std::string_view lib = host::rtrim(field(library, library_len, host::dm::kLibraryName));
    const std::string_view entry = host::rtrim(field(name, name_len, 16));
    if (int e = host::journal::enter("LBRO00", lib)) return host::fail(ier, e);
    const std::span<const char> catalogue = host::dm::lbbcat();
    const std::string_view named =
        host::rtrim({catalogue.data() + host::dm::kCatalogueLibrary, host::dm::kLibraryName});
    if (lib.empty() || lib != named) return host::fail(ier, host::post_error(host::dm::kNoSuchLibrary, {lib}));
    hm::Model* m = hm::slot(hm::current());
    if (!m) return host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {hm::current()}));
    Before before(*m);
    // The entry's words go after what the model holds.
    const int index_position = int(before.index_used) + 1, data_position = int(before.data_used) + 1;
    int piece1[6] = {}, index_words = 0, data_words = 0;
    if (callback(nullptr, nullptr, nullptr, nullptr, nullptr, piece1, &index_position, &data_position, &index_words,
                 &data_words, ier)) {
        before.restore();
        return 1;
    }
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
    *elem = read;
    return host::succeed(ier);
}

}  // extern "C"
