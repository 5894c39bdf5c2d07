// Generated graphic elements: the kind name in the first word, then the definitions of the
// defining points, word for word, so that the element keeps its shape after they are erased.
#include "host/model/generated_graphics.h"

#include <map>
#include <span>
#include <utility>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {
// Display values are held outside the model's words, keyed by model number and element number, in
// one map shared by the whole process. set_display_values writes an entry, gj0dvr reads it and
// gj0dcg drops it when it makes an element under the same key, so values must be set after the
// element is created.
std::map<std::pair<int, int>, std::vector<int>>& generated_display_values() {
    static std::map<std::pair<int, int>, std::vector<int>> values;
    return values;
}
}  // namespace

extern "C" int gj0dvr(const int* model, const int* element, const int* count, int* values, int* ier) {
    if (int e = host::journal::enter("GJ0DVR", std::to_string(*element))) return host::fail(ier, e);
    int type = 0, form = 0;
    if (girtps(model, element, &type, &form, ier)) return host::kFailed;
    if (type != host::model::kind::kGraphicPrimitive)
        return host::fail(ier, host::post_error(host::model::err::kWrongKind, {}, {*element}));
    const auto& table = generated_display_values();
    const auto it = table.find({*model, *element});
    // An element without an entry, or a position past the end of its stored values, reads 1. With
    // {0, 1} stored and a count of 4 the caller gets 0, 1, 1, 1; a count of zero or less writes
    // nothing.
    for (int i = 0; i < *count; ++i)
        values[i] = it != table.end() && std::size_t(i) < it->second.size() ? it->second[std::size_t(i)] : 1;
    return host::succeed(ier);
}

extern "C" int gj0dcg(const int* model, const char* kind, const int* points, int* element, int* ier,
                      std::size_t kind_len) {
    *element = 0;
    const host::Fixed<8> name(host::CharArg(kind, kind_len).text());
    if (int e = host::journal::enter("GJ0DCG", std::string(name.text()))) return host::fail(ier, e);
    host::model::Model* m = host::model::slot(*model);
    if (!m) return host::fail(ier, host::post_error(host::model::err::kBadSlot, {}, {*model}));
    int size = 0, count = 0;
    if (gusinf(points, &size, &count, ier)) return host::kFailed;
    // The block starts with the one word that holds the kind, and each point's words are appended
    // behind it.
    std::vector<host::model::Word> block(1);
    host::model::set_text(block, name.text());
    for (int i = 1; i <= count; ++i) {
        unsigned char word[4];
        if (gusrea(points, &i, word, ier)) return host::kFailed;
        const int point = static_cast<int>(host::load_be32(word));
        int words = 0;
        if (girsiz(model, &point, &words, ier)) return host::kFailed;
        // The old length is where this point's words go, and it has to be taken before the resize.
        // The address is formed only after it, since growing the vector may move its storage. Two
        // points of three words land at 1 and 4 and leave a block of 7 words.
        const std::size_t at = block.size();
        block.resize(at + static_cast<std::size_t>(words));
        if (words > 0 && girmat(model, &point, &words, block.data() + at, ier)) return host::kFailed;
    }
    // The element is added only once every point has been read, so an unreadable point returns
    // before this routine has added anything to the model.
    if (int e = host::model::add_element(*m, host::model::kind::kGraphicPrimitive, 1, block, element))
        return host::fail(ier, e);
    // A new graphic shows by its own values: an earlier one at the same number (another model in
    // the slot, an element erased and its number given again) leaves it none.
    generated_display_values().erase({*model, *element});
    return host::succeed(ier);
}

namespace host::model {
void set_display_values(int model, int elem, std::vector<int> values) {
    generated_display_values()[{model, elem}] = std::move(values);
}

// Errors of the host routines end in a local ier and come back as an empty string, so the caller
// cannot tell a missing model from an element of another type.
std::string generated_kind(int model, int elem) {
    const Model* m = slot(model);
    int words = 0, ier = 0, type = 0, form = 0;
    if (!m || girtps(&model, &elem, &type, &form, &ier) || type != kind::kGraphicPrimitive) return "";
    if (girsiz(&model, &elem, &words, &ier) || words < 1) return "";
    std::vector<Word> block(static_cast<std::size_t>(words));
    if (girmat(&model, &elem, &words, block.data(), &ier)) return "";
    return std::string(host::rtrim(get_text(std::span<const Word>(block).first(1), 8)));
}
}  // namespace host::model

namespace {
// The data block of a generated element, refused for any other element.
int read_generated_block(const int* model, const int* element, std::vector<host::model::Word>* block, int* ier) {
    int type = 0, form = 0, words = 0;
    if (girtps(model, element, &type, &form, ier)) return host::kFailed;
    if (type != host::model::kind::kGraphicPrimitive)
        return host::fail(ier, host::post_error(host::model::err::kWrongKind, {}, {*element, type}));
    if (girsiz(model, element, &words, ier)) return host::kFailed;
    // The block gets its full length before girmat writes through its data pointer; an element of
    // no words leaves it empty, which callers must allow for.
    block->assign(static_cast<std::size_t>(words), host::model::Word{});
    if (words > 0 && girmat(model, element, &words, block->data(), ier)) return host::kFailed;
    return host::succeed(ier);
}
}  // namespace

extern "C" int gj0drt(const int* model, const int* element, char* kind, int* ier, std::size_t kind_len) {
    // Cleared before the first check, so that a failed call leaves no earlier kind in the caller's
    // buffer.
    host::CharOut(kind, kind_len).clear();
    if (int e = host::journal::enter("GJ0DRT", std::to_string(*element))) return host::fail(ier, e);
    std::vector<host::model::Word> block;
    if (read_generated_block(model, element, &block, ier)) return host::kFailed;
    if (!block.empty())
        host::CharOut(kind, kind_len).assign(host::model::get_text(std::span<const host::model::Word>(block).first(1), 8));
    return host::succeed(ier);
}

extern "C" int gj0drg(const int* model, const int* element, int* list, int* ier) {
    *list = 0;
    if (int e = host::journal::enter("GJ0DRG", std::to_string(*element))) return host::fail(ier, e);
    std::vector<host::model::Word> block;
    if (read_generated_block(model, element, &block, ier)) return host::kFailed;
    // The list's item size has to match the 4-byte big-endian handle pushed below.
    const int size = 4;
    if (gusini(&size, list, ier)) return host::kFailed;
    // The points were kept as their coordinates, three words each, after the kind.
    for (std::size_t at = 1; at + 3 <= block.size(); at += 3) {
        double p[3];
        for (std::size_t k = 0; k < 3; ++k) p[k] = host::model::get_real(block[at + k]);
        int point = 0, where = 0;
        // A failure leaves the loop instead of returning, so that the unfinished list is freed
        // below. A block of 7 words gives points at 1 and 4; trailing words short of a full triple
        // are ignored.
        if (giwpt(model, p, &point, ier)) break;
        const host::be_i32 word(point);
        if (guspus(list, &word, &where, ier)) break;
    }
    if (*ier == 0) return host::succeed(ier);
    // Freeing the list reports into its own status, which keeps the error that stopped the loop in
    // ier for the caller.
    int own = 0;
    gusend(list, &own);
    *list = 0;
    return host::kFailed;
}
