// Whether a model is loaded in the session: the active model or one of its overlays, found by the
// DD name and title of its header in `vir`.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/mmsession/headers.h"
#include "host/mmsession/session_queries.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "multimdl/frame.h"
#include "multimdl/multimdl.h"

namespace {

namespace hm = host::model;
namespace hdr = host::mmsession::header;

constexpr int kDdnLen = 8, kTitleLen = 80, kHeaderTitleLen = 72;

// Whether the header at offset shows the DD name and title; false for an offset outside `vir`.
bool header_matches(int offset, std::string_view ddn, std::string_view title) {
    const auto vir = host::mmsession::vir();
    if (offset < 0 || static_cast<std::size_t>(offset) + hdr::kTitle + hdr::kTitleWords - 1 > vir.size())
        return false;
    const auto at = [&](std::size_t w) { return vir.subspan(static_cast<std::size_t>(offset) + w - 1); };
    std::string name = hm::get_text(at(hdr::kDdn).first(1), kDdnLen);
    name.resize(kDdnLen, ' ');
    std::string wanted(ddn.substr(0, kDdnLen));
    wanted.resize(kDdnLen, ' ');
    if (name != wanted) return false;
    std::string own = hm::get_text(at(hdr::kTitle).first(hdr::kTitleWords), kHeaderTitleLen);
    own.resize(kHeaderTitleLen, ' ');
    int ier = 0, result = 1;
    const int own_len = kHeaderTitleLen, title_len = static_cast<int>(std::min<std::size_t>(title.size(), kTitleLen));
    return crcomp(own.data(), &own_len, title.data(), &title_len, &ier, &result, own.size(), title.size()) == 0 &&
           result == 0;
}

}  // namespace

extern "C" {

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

}  // extern "C"
