// Whether a model is loaded in the session: the active model or one of its overlays, found by the
// DD name and title of its header in `vir`.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/mmsession/element_models.h"
#include "host/mmsession/headers.h"
#include "host/mmsession/references.h"
#include "host/mmsession/temporaries.h"
#include "host/mmsession/session_queries.h"
#include "host/mmsession/work_area.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "multimdl/frame.h"
#include "multimdl/multimdl.h"

namespace {

namespace hm = host::model;
namespace hdr = host::mmsession::header;

// The caller's title may run to 80 characters while a header keeps 72, so header_matches hands
// crcomp two different lengths.
constexpr int kDdnLen = 8, kTitleLen = 80, kHeaderTitleLen = 72;
constexpr int kNotFound = 756;     // element number, version, workspace or overlay not found
constexpr int kNotInWorkArea = 1;  // the model shows no visu object

// Element to identifier: (number, model object of its overlay, 0, workspace number).
bool to_identifier(const int* model, const int* element, int* identifier, int* ier) {
    int graphic = 0;
    if (giucnz(element, &graphic, ier)) return true;
    int view = 0, model_object = 0;
    // Only in view 1 is the overlay's model object looked up. Otherwise it stays 0, which
    // from_identifier takes as overlay 0, the active model.
    if (ldmvcur(&view) == 0 && view == 1) {
        const int overlay = jelovl(element);
        int overlay_element = 0, host_model = 0;
        if (mdlmdl(model, &overlay, &overlay_element, &model_object, &host_model, ier)) return true;
    }
    const auto not_found = [&] {
        *ier = mmdl::error(kNotFound, {*element});
        return true;
    };
    int number = 0, version = 0, workspace = 0, workspace_number = 0;
    if (inuver(&graphic, &number, &version) != 0 || recwsp(&graphic, &workspace) != 0)
        return not_found();
    // An element inside a workspace is named by both numbers. A workspace is its own workspace, so
    // its number moves to the last place and the first becomes 0: workspace 3 gives (0, model
    // object, 0, 3), and element 7 in it gives (7, model object, 0, 3). The version read along the
    // way is not kept.
    if (workspace != graphic) {
        if (inuver(&workspace, &workspace_number, &version) != 0) return not_found();
    } else {
        workspace_number = number;
        number = 0;
    }
    identifier[0] = number;
    identifier[1] = model_object;
    identifier[2] = 0;
    identifier[3] = workspace_number;
    return false;
}

// Identifier back to the element of the model that shows it.
bool from_identifier(const int* model, int* element, const int* identifier, int* ier) {
    *element = 0;
    const int number = identifier[0], model_object = identifier[1],
              workspace_number = identifier[3];
    const auto not_found = [&] {
        *ier = mmdl::error(kNotFound, {0});
        return true;
    };
    // The overlay the model object is loaded as (0: the active model).
    int overlay = 0, view = 0;
    // The model object has to be mapped back to an overlay because numeco takes an overlay number.
    // Outside view 1 it is ignored and the search runs in overlay 0.
    if (model_object != 0 && ldmvcur(&view) == 0 && view == 1) {
        int visu = 0, state = 0, link = 0, kind = 0, number_in_link = 0;
        if (mdlam(model, &visu, &state, ier)) return true;
        if (state == 0) {
            *ier = mmdl::error(kNotInWorkArea, {*model});
            return true;
        }
        if (mdlomap(&visu, &model_object, &state, &link, &kind, &number_in_link, ier)) return true;
        if (state != 1) return not_found();
        // Kind 0 stands for the active model whatever number_in_link holds; with another kind, a
        // number_in_link of 2 means overlay 2.
        overlay = kind == 0 ? 0 : number_in_link;
    }
    int workspace = 0, first = 0, second = 0, graphic = 0, version = 0;
    if (numeco(&overlay, &workspace_number, &workspace, &first, &second) != 0)
        return not_found();
    // Number 0 is how to_identifier marks a workspace, so the workspace itself is the answer and
    // numigr is not asked.
    if (number == 0) {
        graphic = workspace;
    } else if (numigr(&workspace, &number, &graphic, &version) != 0) {
        return not_found();
    }
    return giurec(&graphic, element, ier) != 0;
}

// Whether the header at offset shows the DD name and title; false for an offset outside `vir`.
bool header_matches(int offset, std::string_view ddn, std::string_view title) {
    const auto vir = host::mmsession::vir();
    // Header words count from 1, so the end just past the last title word is offset + kTitle +
    // kTitleWords - 1, and a header ending exactly at the end of `vir` passes. The sign is tested
    // first: cast to size_t, -1 would wrap round in the sum to a small value.
    if (offset < 0 ||
        static_cast<std::size_t>(offset) + hdr::kTitle + hdr::kTitleWords - 1 > vir.size())
        return false;
    const auto at = [&](std::size_t w) {
        return vir.subspan(static_cast<std::size_t>(offset) + w - 1);
    };
    std::string name = hm::get_text(at(hdr::kDdn).first(1), kDdnLen);
    name.resize(kDdnLen, ' ');
    // Both names are brought to eight characters, so "AB" equals a blank-padded "AB", and a longer
    // name is compared by its first eight only.
    std::string wanted(ddn.substr(0, kDdnLen));
    wanted.resize(kDdnLen, ' ');
    if (name != wanted) return false;
    std::string own = hm::get_text(at(hdr::kTitle).first(hdr::kTitleWords), kHeaderTitleLen);
    own.resize(kHeaderTitleLen, ' ');
    // Result starts at 1, and a failed crcomp counts as no match. Its ier stays local, so the
    // caller of header_matches sees only false.
    int ier = 0, result = 1;
    const int own_len = kHeaderTitleLen,
              title_len = static_cast<int>(std::min<std::size_t>(title.size(), kTitleLen));
    return crcomp(own.data(), &own_len, title.data(), &title_len, &ier, &result, own.size(),
                  title.size()) == 0 &&
           result == 0;
}

}  // namespace

extern "C" {

// Tries the active model as index 0, then overlays 1 to count, and stops at the first match. Index
// is 0 both for the active model and for no match, so callers must read found first.
int g7mtst(const int* model, const char* ddn, const char* title, int* found, int* index, int* ier,
           std::size_t ddn_len, std::size_t title_len) {
    host::Bracket b("G7MTST", ier);
    *ier = 0;
    *found = 0;
    *index = 0;
    const mmdl::Trace trace("G7MTST");
    int count = 0;
    const auto failed = [&] {
        count = 0;
        trace.line("SORTIE KO - IER = ", *ier);
        return b.fail();
    };
    if (giuchg(model, ier)) return failed();
    trace.line("TEST PRESENCE D'UN MODELE EN SESSION");
    if (gionum(model, &count, ier)) return failed();
    trace.line("NOMBRE D'OVERLAY =", count);
    for (int k = 0; k <= count; ++k) {
        int offset = hm::decale(25), own = 0;
        // The active model's header offset comes from decale(25), an overlay's from lecvir8. An
        // overlay whose offset can't be read is skipped without an error, so the later ones are
        // still searched.
        if (k > 0 && lecvir8(&k, &offset, &own) != 0) continue;
        if (!header_matches(offset, {ddn, ddn_len}, {title, title_len})) continue;
        *found = 1;
        *index = k;
        trace.line("MODELE TROUVE EN OVERLAY", k);
        return b.ok();
    }
    trace.line("MODELE NON TROUVE EN SESSION");
    return b.ok();
}

// Mode 1 fills identifier from element and mode 2 fills element from identifier, so each argument
// is input in one mode and output in the other. Any other mode touches neither and returns ok.
int g7mele(const int* model, const int* mode, int* element, int* identifier, int* ier) {
    host::Bracket b("G7MELE", ier);
    *ier = 0;
    if (giuchg(model, ier)) return b.fail();
    if (*mode == 1 && to_identifier(model, element, identifier, ier)) return b.fail();
    if (*mode == 2 && from_identifier(model, element, identifier, ier)) return b.fail();
    return b.ok();
}

}  // extern "C"
