// The host's answers about a library detail that is being brought up to date.
#include "host/dmhost/detail_updates.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/model/indexes.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace hm = host::model;

// The current model when the element is one of its detail workspaces; else nullptr, error posted.
hm::Model* updated_detail_model(const int* detail, int* ier) {
    // Common check of the routines below: the current model must exist and the element must be a
    // workspace other than the master. On failure ier is already set, so callers return kFailed
    // without posting again.
    hm::Model* m = hm::slot(hm::current());
    if (!m) return host::fail(ier, host::post_error(hm::err::kBadSlot, {}, {hm::current()})), nullptr;
    const hm::Word* r = hm::record(*m, *detail);
    // The null test must come first, as header reads the record.
    if (!r || hm::header(r).type != hm::kind::kWorkspace || hm::header(r).form == hm::kind::kMasterForm)
        return host::fail(ier, host::post_error(hm::err::kNoSuchElement, {}, {*detail})), nullptr;
    return m;
}

}  // namespace

extern "C" {

int dtluse(const int* detail, int* uses, int* ier) {
    *uses = 0;
    // The element number is the journal key, so an entry can be told apart by detail.
    if (int e = host::journal::enter("DTLUSE", std::to_string(*detail))) return host::fail(ier, e);
    const hm::Model* m = updated_detail_model(detail, ier);
    if (!m) return host::kFailed;
    *uses = int(hm::placements(*m, *detail).size());
    return host::succeed(ier);
}

int dmjdat(const int* detail, int* present, char* date, char* time, char* text, int* ier, std::size_t date_len,
           std::size_t time_len, std::size_t text_len) {
    *present = 0;
    // The outputs get an empty text before anything can fail, so no early return leaves the
    // caller's old date, time or text in place.
    host::copy_out("", date, date_len);
    host::copy_out("", time, time_len);
    host::copy_out("", text, text_len);
    if (int e = host::journal::enter("DMJDAT", std::to_string(*detail))) return host::fail(ier, e);
    const hm::Model* m = updated_detail_model(detail, ier);
    if (!m) return host::kFailed;
    int at = 0, size = 0;
    // A detail without the library block is a valid answer: success, with present still 0.
    if (!hm::element_block_at(*m, *detail, kLibraryBlock, &at, &size)) return host::succeed(ier);
    const auto w = hm::data_words(at, size);
    // A view of the bytes of w, which must therefore stay alive until the three copies below are
    // done.
    const std::string_view b(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(hm::Word));
    // substr throws when it starts past the end, so the start is clamped. A block of 16 bytes
    // gives date and time and an empty text; one of 20 gives 4 characters of text.
    const auto part = [&](std::size_t from, std::size_t n) { return b.substr(std::min(from, b.size()), n); };
    *present = 1;
    host::copy_out(part(0, 8), date, date_len);
    host::copy_out(part(8, 8), time, time_len);
    host::copy_out(part(16, 44), text, text_len);
    return host::succeed(ier);
}

int dmsca3(const int* detail, int* ier) {
    if (int e = host::journal::enter("DMSCA3", std::to_string(*detail))) return host::fail(ier, e);
    // Only the outcome of the check matters here; the model is not changed.
    if (!updated_detail_model(detail, ier)) return host::kFailed;
    return host::succeed(ier);
}

}  // extern "C"
