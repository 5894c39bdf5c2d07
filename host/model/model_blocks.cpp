// Numbered data blocks of whole models, kept with the model they were given to: a new model put
// into a slot starts without any.
#include "host/model/model_blocks.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/model.h"

namespace {

using host::model::Word;

// What one slot holds outside its Model. The serial ties the entry to the model it was made for:
// blocks and values count only while it equals the serial of the model now in the slot, so code
// that replaces a model need not clear anything here.
struct BlocksOf {
    std::uint64_t serial = 0;
    std::map<int, std::vector<Word>> blocks;
    std::vector<int> values;
};

// Keyed by slot number. Map entries stay where they are when others are added, so the pointer
// current_blocks returns stays good until reset_model_blocks clears the map.
std::map<int, BlocksOf>& model_blocks_held() {
    static std::map<int, BlocksOf> b;
    return b;
}

// The blocks of the current model, emptied when its slot holds another model now.
BlocksOf* current_blocks(int* ier) {
    const int n = host::model::current();
    const host::model::Model* m = host::model::slot(n);
    if (!m) {
        *ier = host::post_error(host::model::err::kBadSlot, {}, {n});
        return nullptr;
    }
    BlocksOf& b = model_blocks_held()[n];
    // A new entry starts with serial 0 and takes the model's serial here. If slot 3 was filled for
    // serial 7 and now holds serial 9, the old blocks and values are dropped together before the
    // caller sees them.
    if (b.serial != m->serial) b = BlocksOf{m->serial, {}, {}};
    return &b;
}

// Shared by ajodat and moddat for the model's own blocks. The flag exists says what must already
// be true of the number: false to add, true to replace.
int put_block(const char* routine, const int* number, const int* words, const void* data, bool exists, int* ier) {
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    BlocksOf* b = current_blocks(ier);
    if (!b) return host::kFailed;
    // One comparison covers both routines: adding block 5 when it is there gives true != false,
    // and replacing it when it is absent gives false != true; both are refused. The negative count
    // has to be caught before the cast to size_t below.
    if (*words < 0 || b->blocks.contains(*number) != exists)
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*number}));
    std::vector<Word> w(static_cast<std::size_t>(*words));
    // With a count of 0 data is not read, and an empty block is stored, which still counts as
    // existing.
    if (!w.empty()) std::memcpy(w.data(), data, w.size() * sizeof(Word));
    b->blocks[*number] = std::move(w);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

// There is no ier here, so a missing current model shows only as answer 0; the return value is 0
// either way.
int lecila(const int*, int* answer, int* index, int* size) {
    host::journal::enter("LECILA");
    *index = 0;
    *size = 0;
    *answer = host::model::slot(host::model::current()) ? 1 : 0;
    return 0;
}

int ajodat(const int* directory, const int* number, const int* words, const void* data, int* ier) {
    // The branch comes before the journal entry because put_block makes its own; entering first
    // would record the call twice.
    if (*directory <= 0) return put_block("AJODAT", number, words, data, false, ier);
    // A positive directory is an element of the current model: the words go at the end of its
    // block of that kind, which is made when it has none.
    if (int e = host::journal::enter("AJODAT")) return host::fail(ier, e);
    host::model::Model* m = host::model::slot(host::model::current());
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {host::model::current()}));
    if (*words < 0 || !host::model::record(*m, *directory))
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*directory, *number}));
    int at = 0, size = 0;
    std::vector<Word> w;
    if (host::model::element_block_at(*m, *directory, *number, &at, &size)) {
        // The old words are copied out of the model first, so that w can grow on its own and be
        // handed back whole.
        const auto old = host::model::data_words(at, size);
        w.assign(old.begin(), old.end());
    }
    const std::size_t had = w.size();
    // With 3 old words and 2 new ones w grows to 5, and the copy starts at word 3. When the
    // element has no such block, had is 0 and the new words become the whole block.
    w.resize(had + static_cast<std::size_t>(*words));
    if (*words > 0) std::memcpy(w.data() + had, data, static_cast<std::size_t>(*words) * sizeof(Word));
    host::model::set_element_block(*m, *directory, *number, w);
    return host::succeed(ier);
}

int moddat(const int* directory, const int* number, const int* words, const void* data, int* ier) {
    if (*directory <= 0) return put_block("MODDAT", number, words, data, true, ier);
    // A positive directory is an element of the current model: its block of that kind.
    if (int e = host::journal::enter("MODDAT")) return host::fail(ier, e);
    host::model::Model* m = host::model::slot(host::model::current());
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {host::model::current()}));
    // A negative count becomes an empty vector here, since -1 cast to size_t would ask for an
    // enormous one. Both paths below still refuse it.
    std::vector<Word> w(static_cast<std::size_t>(std::max(*words, 0)));
    if (!w.empty()) std::memcpy(w.data(), data, w.size() * sizeof(Word));
    // A workspace's block 1 is its name: one word of 8 characters or two of 16.
    Word* ws = host::model::record(*m, *directory);
    int at = 0, size = 0;
    // The name is written this way only when the workspace has no element block 1; if it has one,
    // that block is replaced like any other.
    if (*number == 1 && ws && host::model::header(ws).type == host::model::kind::kWorkspace &&
        !host::model::element_block_at(*m, *directory, 1, &at, &size)) {
        // The block must hold kNameWords words, because first() below takes that many whatever the
        // count given.
        if (*words < 1 || *words > int(host::model::kNameWords) ||
            host::model::block_length(ws) < host::model::kNameWords)
            return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*directory, *number}));
        host::model::set_text(host::model::block(ws).first(host::model::kNameWords),
                              std::string_view(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(Word)));
        return host::succeed(ier);
    }
    // The sign is tested first, so a negative count cannot replace the block with the empty w.
    if (*words < 0 || !host::model::replace_element_block(*m, *directory, *number, w))
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*directory, *number}));
    return host::succeed(ier);
}

int supdat(const int*, const int* number, int* ier) {
    if (int e = host::journal::enter("SUPDAT")) return host::fail(ier, e);
    BlocksOf* b = current_blocks(ier);
    if (!b) return host::kFailed;
    // erase gives the number of entries removed, 0 or 1, so one lookup both deletes and detects a
    // missing block.
    if (b->blocks.erase(*number) == 0)
        return host::fail(ier, host::post_error(host::model::err::kBadValue, {}, {*number}));
    return host::succeed(ier);
}

int ajolng(const int*, const int* value, int* ier) {
    if (int e = host::journal::enter("AJOLNG")) return host::fail(ier, e);
    BlocksOf* b = current_blocks(ier);
    if (!b) return host::kFailed;
    // Values are appended in call order and repeats are kept.
    b->values.push_back(*value);
    return host::succeed(ier);
}

}  // extern "C"

namespace host::model {

// Looks up with find rather than current_blocks, so reading neither makes an entry nor empties a
// stale one; a serial that differs reads as no block. The result is a copy that later changes do
// not touch.
std::optional<std::vector<Word>> model_block(int n, int number) {
    const Model* m = slot(n);
    const auto it = model_blocks_held().find(n);
    if (!m || it == model_blocks_held().end() || it->second.serial != m->serial) return std::nullopt;
    const auto b = it->second.blocks.find(number);
    if (b == it->second.blocks.end()) return std::nullopt;
    return b->second;
}

std::vector<int> workspace_values(int n) {
    const Model* m = slot(n);
    const auto it = model_blocks_held().find(n);
    if (!m || it == model_blocks_held().end() || it->second.serial != m->serial) return {};
    return it->second.values;
}

// Takes what model_block returned, so the pair can save and restore a block. Unlike put_block it
// overwrites or removes whether or not the number exists, and an empty slot is passed over without
// an error.
void put_model_block(int n, int number, const std::optional<std::vector<Word>>& block) {
    const Model* m = slot(n);
    if (!m) return;
    BlocksOf& b = model_blocks_held()[n];
    if (b.serial != m->serial) b = BlocksOf{m->serial, {}, {}};
    if (block)
        b.blocks[number] = *block;
    else
        b.blocks.erase(number);
}

void reset_model_blocks() { model_blocks_held().clear(); }

}  // namespace host::model
