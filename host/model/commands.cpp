// Host routines around commands and element data: the command bracket, the colours of logical
// colours, element references and the place of an element's data block in the data area.
#include <string>

#include "host/model/indexes.h"
#include "host/journal/journal.h"
#include "host/model/curve_data.h"
#include "host/model/internal.h"
#include "host/model/routines.h"
#include "host/model/model_blocks.h"

using namespace host::model;

namespace {

CommandBracket& bracket() noexcept {
    static CommandBracket b;
    return b;
}

}  // namespace

namespace host::model {
const CommandBracket& command_bracket() noexcept { return bracket(); }
}  // namespace host::model

extern "C" {

int giuace(const int* code, const char* routine, int* ier, std::size_t routine_len) {
    if (int e = host::journal::enter("GIUACE", std::to_string(*code))) return host::fail(ier, e);
    if (*code < 0 || *code > 2) return refuse(ier, err::kBadValue, {}, {*code});
    if (*code == 0) {
        // A command changes the current model: there must be one.
        if (!current_model(ier)) return host::kFailed;
        bracket().routine = host::CharArg(routine, std::min<std::size_t>(routine_len, host::kNameLen)).str();
    }
    bracket().code = *code;
    if (*code == 2) bracket().routine.clear();
    return host::succeed(ier);
}

int girmcm(const int* n, int* mode, int* ier) {
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    *mode = static_cast<int>(m->g(ges::kColourMode));
    return host::succeed(ier);
}

int girmco(const int* n, const int* group, const int* mode, int* colour, int* ier) {
    const Model* m = model_arg(n, ier);
    if (!m) return host::kFailed;
    for (const int e : colour_assignments(*m)) {
        const auto b = block(record(*m, e));
        if (get32(b[0], 0) == *colour && get32(b[0], 4) == *group && get32(b[1], 0) == *mode) {
            *colour = get32(b[1], 4);
            break;
        }
    }
    return host::succeed(ier);
}

int giucnz(const int* elem, int* ref, int* ier) {
    if (int e = host::journal::enter("GIUCNZ")) return host::fail(ier, e);
    Model* m = current_model(ier);
    if (!m) return host::kFailed;
    if (!element_arg(*m, *elem, ier)) return host::kFailed;
    *ref = *elem;
    return host::succeed(ier);
}

int adres1(const int* ref, const int* code, int* index, int* size) {
    if (*code == kPropertyBlock || *code == kLibraryBlock || *code == kSkinOrientationBlock ||
        *code == kIsoparametricBlock)
        return element_block(ref, *code, index, size);
    if (*ref == 0 && (*code == kModelRecordBlock || *code == kModelLinksBlock)) {
        const auto b = model_block(current(), *code);
        if (!b) return 0;
        *index = 1;
        *size = int(b->size());
        return 1;
    }
    Model* m = slot(current());
    if (*code == kProductDescriptors) return m ? product_descriptor_answer(*m, *ref) : 1;
    if (m && is_kind(*m, *ref, kind::kCurveChain)) return chain_block(*m, *ref, *code, index, size) ? 1 : 0;
    if (!m || *code != kDataBlock) return 0;
    const Word* r = record(*m, *ref);
    if (!r) return 0;
    *index = static_cast<int>(r - m->data.data()) + static_cast<int>(kHeaderWords) + 1;
    *size = static_cast<int>(header(r).length);
    return 1;
}

}  // extern "C"
