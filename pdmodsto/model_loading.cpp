// Shared steps of the loads of a stored model into the current host model.
#include "pdmodsto/model_loading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "host/dmhost/code_pages.h"
#include "host/dmhost/data_formats.h"
#include "host/dmhost/model_saving.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/model/model_blocks.h"
#include "host/model/routines.h"
#include "pdmodsto/entry.h"

namespace pdmodsto {

namespace hm = host::model;

namespace {
// Position i here pairs a block kind with blocks_[i], so take and the destructor must walk the
// list in the same order, and its length must match that array.
constexpr int kLoadBlocks[2] = {kModelRecordBlock, kModelLinksBlock};
}

void ModelBackup::take() {
    words_ = *m_;
    // The slot is noted so that the destructor writes name, origin and blocks back where they came
    // from, even if another model has become current by then.
    slot_ = hm::current();
    nickname_ = host::mmsession::nickname(slot_);
    loaded_ = host::mmsession::loaded_model(slot_);
    for (int i = 0; i < 2; ++i) blocks_[i] = hm::model_block(slot_, kLoadBlocks[i]);
}

ModelBackup::~ModelBackup() {
    // There is no copy when take was not called or keep has dropped it; the destructor then
    // changes nothing.
    if (!words_) return;
    m_->ges = std::move(words_->ges);
    m_->indexe = std::move(words_->indexe);
    m_->data = std::move(words_->data);
    host::mmsession::put_nickname(slot_, nickname_);
    host::mmsession::put_loaded_model(slot_, loaded_);
    for (int i = 0; i < 2; ++i) hm::put_model_block(slot_, kLoadBlocks[i], blocks_[i]);
}

ElementBlocksAt::ElementBlocksAt(const hm::Model* m, int elem, std::initializer_list<int> kinds) : elem_(elem) {
    for (const int kind : kinds) {
        At b{kind};
        if (m) hm::element_block_at(*m, elem, kind, &b.at, &b.size);
        blocks_.push_back(b);
    }
}

void ElementBlocksAt::put_back() const {
    // Positions go back into whichever model is current at this call, not necessarily the one the
    // constructor measured.
    const hm::Model* m = hm::slot(hm::current());
    if (!m) return;
    for (const At& b : blocks_) hm::put_element_block_at(*m, elem_, b.kind, b.at, b.size);
}

void put_global_block(hm::Model& m, const unsigned char* block, std::size_t s0) {
    constexpr std::size_t kKept = 28;
    unsigned char* ges = reinterpret_cast<unsigned char*>(m.ges.data());
    const hm::Word sizes[2] = {m.ges[hm::ges::kDataSize - 1], m.ges[hm::ges::kIndexSize - 1]};
    unsigned char kept[kKept];
    std::memcpy(kept, ges, kKept);
    std::memcpy(ges, block, std::min(s0, m.ges.size() * 8));
    std::memcpy(ges, kept, kKept);
    // The sizes describe this model's own areas, not the stored ones, so they are set again
    // separately after the copy, which may have reached them.
    m.ges[hm::ges::kDataSize - 1] = sizes[0];
    m.ges[hm::ges::kIndexSize - 1] = sizes[1];
}

bool convert_codes(const int* lengths, const int* values, int error, int* ier) {
    constexpr int kNoCodeRow = 5020;
    // A missing code row is not a failure: it falls through to the defaults below. Any other error
    // ends the conversion with that number.
    if (error != 0 && error != kNoCodeRow) return *ier = error, true;
    int stored[3] = {values[0], values[1], values[2]};
    if (error == kNoCodeRow || lengths[0] == -2) {
        int indicator = 0;
        if (orcpmd(&indicator, ier)) return true;
        const int defaults[2][3] = {{2, 1, 1}, {1, 2, 1}};
        std::copy_n(defaults[indicator == 1 ? 0 : 1], 3, stored);
    }
    const int reading = 1;
    int differ = 0, local[3];
    if (orcptr(&reading, &stored[0], &stored[1], &stored[2], &differ, &local[0], &local[1], &local[2], ier))
        return true;
    // Equal codes leave the model untouched; only a difference runs trccds, and vlkamem follows
    // only if that succeeds.
    if (!differ) return false;
    return trccds(stored, local, ier) || vlkamem(ier);
}

void set_switches(std::size_t from, std::size_t to, unsigned char v) {
    // The switch block begins at the module's switch byte 36.
    for (std::size_t k = from; k <= to; ++k) host::set_switch_byte(35 + k, v);
}

int no_fit(std::initializer_list<int> ints, int* ier) {
    *ier = err::kNoFit;
    const std::vector<int> v(ints);
    char texts[4 * 8];
    for (std::size_t i = 0; i < 4 && i < v.size(); ++i) {
        char one[16];
        // Sizes are rounded up to whole units: 1000 words give 1127 / 128 = 8, printed as "=" and
        // 8 in seven columns. The upper clamp keeps the text at exactly 8 characters.
        const long long units = std::clamp((v[i] + 127LL) / 128, 0LL, 9999999LL);
        std::snprintf(one, sizeof one, "=%7lld", units);
        std::memcpy(texts + 8 * i, one, 8);
    }
    const int ni = int(v.size()), nr = 0, nt = 4, tl[4] = {8, 8, 8, 8};
    guepar(ier, &ni, v.data(), &nr, nullptr, &nt, tl, texts, 8);
    return 1;
}

}  // namespace pdmodsto
