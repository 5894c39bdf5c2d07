// The model headers of the host area `vir`, written afresh from the model table whenever they are
// read, and the drawing bracket around the overlays of the current model.
#include "host/mmsession/headers.h"

#include <array>
#include <map>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"

namespace host::mmsession {
namespace {

namespace hm = host::model;

constexpr int kNoDrawing = 414;

// The model they were given to, told apart by its serial: another model may take the slot.
struct Names {
    std::uint64_t serial = 0;
    std::string ddn, title;
};

std::map<int, Names>& names() {
    static std::map<int, Names> n;
    return n;
}

std::vector<hm::Word>& area() {
    static std::vector<hm::Word> a(static_cast<std::size_t>(hm::kSlots) * hm::kModelHeaderWords);
    return a;
}

hm::Word& word(int n, std::size_t w) {
    return area()[static_cast<std::size_t>(hm::model_header_offset(n)) + w - 1];
}

}  // namespace

std::span<const hm::Word> vir() {
    std::fill(area().begin(), area().end(), hm::Word{});
    std::vector<int> in;
    for (int n = 1; n <= hm::kSlots; ++n)
        if (n != kMetaModel && hm::slot(n)) in.push_back(n);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const int n = in[i];
        hm::set_int(word(n, header::kNext), hm::model_header_offset(in[(i + 1) % in.size()]));
        hm::set_int(word(n, header::kNumber), n);
        const auto l = loaded(n);
        hm::set_int(word(n, header::kOverlays), l ? static_cast<std::int64_t>(l->overlays.size()) : 0);
        static const Names none;
        const auto it = names().find(n);
        const Names& nm = it != names().end() && it->second.serial == hm::slot(n)->serial ? it->second : none;
        hm::set_text(std::span(&word(n, header::kDdn), 1), nm.ddn);
        hm::set_text(std::span(&word(n, header::kTitle), header::kTitleWords), nm.title);
    }
    return area();
}

bool header_chain(std::span<const hm::Word> vir, std::int64_t first, std::vector<int>* numbers) {
    numbers->clear();
    const auto word = [&](std::int64_t offset, std::size_t w, std::int64_t* out) {
        if (offset < 0 || static_cast<std::uint64_t>(offset) + w > vir.size()) return false;
        *out = hm::get_int(vir[static_cast<std::size_t>(offset) + w - 1]);
        return true;
    };
    const std::size_t most = vir.size() / hm::kModelHeaderWords;
    std::int64_t offset = first;
    do {
        std::int64_t number = 0, next = 0;
        if (numbers->size() == most || !word(offset, header::kNumber, &number) ||
            !word(offset, header::kNext, &next) || number < 1 || number > hm::kSlots)
            return false;
        numbers->push_back(static_cast<int>(number));
        offset = next;
    } while (offset != first);
    return true;
}

void set_model_name(int n, std::string_view ddn, std::string_view title) {
    const hm::Model* m = hm::slot(n);
    if (!m) return;
    names()[n] = Names{m->serial, std::string(ddn.substr(0, 8)), std::string(title.substr(0, 72))};
}

void reset_headers() { names().clear(); }

}  // namespace host::mmsession

using namespace host::mmsession;

extern "C" {

int datbon() { return host::journal::enter("DATBON") ? 1 : 0; }

int datbevt(const int*, const char*, std::size_t) { return host::journal::enter("DATBEVT") ? 1 : 0; }

int datboff() { return host::journal::enter("DATBOFF") ? 1 : 0; }

int mdldro(const int* overlay, const int* mode, int* answer, int* ier) {
    *answer = 0;
    if (int e = host::journal::enter("MDLDRO")) return host::fail(ier, e);
    if (*mode != 1) return host::succeed(ier);
    for (int n = 1; n <= host::model::kSlots; ++n) {
        const auto l = loaded(n);
        if (!l) continue;
        for (const auto& o : l->overlays)
            if (o.element == *overlay) {
                *answer = has_record(o.model_object, kNoDrawing) ? 0 : 1;
                return host::succeed(ier);
            }
    }
    return refuse(ier, err::kNoHostModel, {*overlay});
}

int ovldel(const int*, const int*, int* ier) {
    if (int e = host::journal::enter("OVLDEL")) return host::fail(ier, e);
    return host::succeed(ier);
}

int ovlres(int* ier) {
    if (int e = host::journal::enter("OVLRES")) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
