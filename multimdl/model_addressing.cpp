// A model addressed by its zone object: a routine run on it, on a temporary copy that is written
// back unless the routine only consults it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "host/globals/globals.h"
#include "host/mmsession/headers.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/temporaries.h"
#include "host/mmsession/update_state.h"
#include "host/mmsession/view_resets.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "multimdl/frame.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

namespace hm = host::model;
namespace hdr = host::mmsession::header;

constexpr int kNotLoaded = 4, kNotSwappable = 6326;
constexpr int kSwappable = 1;
constexpr int kConsult = 1, kNoSizes = 0, kGivenSizes = 2, kUsedSizes = 3, kCapacity = 4, kKept = 5;
constexpr int kKeepAllocated = 1, kNoUpdate = 2;
constexpr int kTemporaryBit = 64;
constexpr int kVariable = 85;
// The 280 check of a damaged header chain in `vir`.
constexpr int kBrokenChain = 40;
// The 280 check of a routine that failed without saying why.
constexpr int kRoutineFailed = 50;

using AddressRoutine = int (*)(const int*, const int*, const std::int64_t*, int*, int*);

// A clean-up call whose own failure must not replace the error being reported.
template <class F>
void keeping_error(int* ier, F call) {
    const int code = *ier;
    const auto context = host::gmacer().bytes();
    const std::vector<unsigned char> saved(context.begin(), context.end());
    int own = 0;
    call(&own);
    std::copy(saved.begin(), saved.end(), context.begin());
    *ier = code;
}

// A word of the current model's global block.
std::int64_t ges_word(std::size_t word) {
    const hm::Model* m = hm::slot(hm::current());
    const std::size_t w = static_cast<std::size_t>(hm::decale(2)) + word;
    return m && w >= 1 && w <= m->ges.size() ? m->g(w) : 0;
}

bool size_of(std::int64_t v, int* out, int* ier) {
    if (v < 0 || v > INT_MAX) {
        *ier = host::post_error(hm::err::kBadValue, {},
                                {static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX))});
        return true;
    }
    *out = static_cast<int>(v);
    return false;
}

// The model current on entry made current again once the routine is done with the one it was
// given, and on the way out: the host takes the current model for the work model, and the copy
// and a model loaded for the call go away.
void current_again(int entry) {
    if (entry == host::mmsession::kMetaModel)
        ldm2met();
    else if (entry != 0)
        mdlswa(&entry);
}

bool make_current(int model, int* ier) {
    if (mdlswa(&model) == 0) return false;
    *ier = mmdl::error(host::mmsession::err::kNoHostModel, {model});
    return true;
}

// Bit 64 of session variable 85 set while the routine works on a temporary copy, and put back as
// it was after: a host that cannot read or write the variable fails the call rather than leave the
// bit behind unseen.
class TemporaryBit {
  public:
    bool set(int* ier) {
        if (ldmvdyn(&kVariable, &kRead, &before_)) return mmdl::session_step(1, "LDMVDYN", ier);
        int value = before_ | kTemporaryBit;
        if (ldmvdyn(&kVariable, &kWrite, &value)) return mmdl::session_step(1, "LDMVDYN", ier);
        set_ = true;
        return false;
    }
    bool put_back(int* ier) {
        if (!set_) return false;
        set_ = false;
        // The other bits as the routine left them; as set, when the host cannot say.
        int value = 0;
        if (ldmvdyn(&kVariable, &kRead, &value)) value = before_ | kTemporaryBit;
        value = (value & ~kTemporaryBit) | (before_ & kTemporaryBit);
        return mmdl::session_step(ldmvdyn(&kVariable, &kWrite, &value), "LDMVDYN", ier);
    }

  private:
    static constexpr int kRead = 1, kWrite = 2;
    int before_ = 0;
    bool set_ = false;
};

// Every model of the header chain of the work model's `vir` header loaded again into its visu
// object, then the first made current again. The chain is read as the host left it: a damaged
// one is refused before any model is touched.
bool reload_chain(int* ier) {
    if (mmdl::work_model(ier)) return true;
    std::vector<int> chain;
    if (!host::mmsession::header_chain(host::mmsession::vir(), hm::decale(26), &chain)) {
        *ier = mmdl::error(mmdl::kInconsistent, {kBrokenChain});
        return true;
    }
    static const int one = 1, none = -1, zero = 0;
    for (const int n : chain) {
        // The chain holds every model of the table: one the session has not loaded (a model held
        // for its reference, a temporary copy) has no visu object to be shown in.
        int element = 0, missing = 0, visu = 0;
        if (mdlqry(&n, &zero, &element, &missing, ier)) return true;
        if (missing) continue;
        if (giuchg(&n, ier) || mmdl::session_step(ldmbeg(&one), "LDMBEG", ier) ||
            mdlwa(&n, &visu, ier) ||
            mmdl::load_failed(mdlborn(&n, &visu, &none, &none, &zero, &zero, ier), ier))
            return true;
    }
    return giuchg(&chain.front(), ier) != 0;
}

}  // namespace

extern "C" {

int g7madr(const int* zone, const int* mode, AddressRoutine routine, const std::int64_t* area,
           int* ier) {
    mmdl::Frame f("G7MADR", ier);
    bool allocated = false, temporary_made = false, keep = false;
    const bool consult = mode[0] == kConsult;
    int status = 0, temporary = 0, entry = 0;
    bool swapped = false;
    const auto failed = [&]() {
        if (allocated && !(status & kKeepAllocated))
            keeping_error(ier, [&](int* own) { mdldal(zone, own); });
        if (temporary_made && !keep)
            keeping_error(ier, [&](int* own) { tempdel(&temporary, own); });
        if (swapped) current_again(entry);
        return f.fail();
    };

    if (giunum(&entry)) return f.fail(mmdl::error(host::mmsession::err::kNoHostModel, {0}));
    int found = 0, model = 0, type = 0, number = 0, overlays = 0, rank = 0;
    if (mdlaqry(zone, &found, &model, ier)) return failed();
    const bool in_work_area = found >= 1;
    if (!in_work_area) {
        if (mdlinf(zone, &type, &number, &overlays, &rank, ier)) return failed();
        if (type == -1) {
            int loaded = 0;
            mrefgen(zone, &loaded, ier);
            if (loaded != 1) {
                if (*ier == 0) *ier = mmdl::error(kNotLoaded, {});
                return failed();
            }
            allocated = true;
            // This host knows a loaded model by its number: the zone object's memory names it.
            if (mdlinf(zone, &type, &number, &overlays, &rank, ier)) return failed();
        }
        model = number;
    }

    int model_number = 0;
    if (consult) {
        // In the work area the routine gets the number that shows the model.
        model_number = in_work_area ? model : mmdl::kConsultMarker;
    } else {
        static const int vectors = 100, identity = 0;
        vectrf(&vectors);
        imatrf(&identity);
        int access = 0;
        swapped = true;  // the meta model is current from here on
        if (mmdl::meta_model(ier) || mmdl::open_application(ier) ||
            mmdl::access_state(*zone, 10, &access, ier))
            return failed();
        if (access != kSwappable) {
            *ier = mmdl::error(kNotSwappable, {*zone});
            return failed();
        }
        // Other modes hand the host the size record kept from the last call.
        static int sizes[3] = {0, 0, 0};
        switch (mode[0]) {
            case kNoSizes:
                sizes[0] = 0;
                break;
            case kGivenSizes:
            case kKept:
                keep = mode[0] == kKept;
                sizes[0] = 1;
                sizes[1] = mode[1];
                sizes[2] = mode[2];
                break;
            case kUsedSizes:
                if (make_current(model, ier) ||
                    size_of((ges_word(hm::ges::kIndexUsed) - 1) * mode[1], &sizes[1], ier) ||
                    size_of((ges_word(hm::ges::kDataUsed) - 1) * mode[1], &sizes[2], ier))
                    return failed();
                sizes[0] = 1;
                break;
            case kCapacity:
                if (make_current(model, ier) ||
                    size_of(ges_word(hm::ges::kIndexSize), &sizes[1], ier) ||
                    size_of(ges_word(hm::ges::kDataSize), &sizes[2], ier))
                    return failed();
                sizes[0] = 1;
                break;
            default:
                break;
        }
        if (tempcre(&model, sizes, &temporary, ier)) return failed();
        temporary_made = true;
        if (keep) {
            static const int one = 1;
            const std::string text = std::to_string(temporary);
            const int length = static_cast<int>(text.size());
            if (mdacre(area, "JTMP", "I", &one, &length, text.data(), ier, 4, 1, text.size())) {
                keep = false;  // the caller would not know of it
                return failed();
            }
        }
        model_number = mmdl::kTemporaryMarker;
        static const int check = 0;
        if (tempupd(&temporary, &check, ier)) return failed();
    }

    swapped = true;
    if (make_current(temporary_made ? temporary : model, ier)) return failed();
    TemporaryBit bit;
    if (!consult && bit.set(ier)) return failed();
    if (routine(&model_number, zone, area, &status, ier) != 0 && *ier == 0)
        *ier = mmdl::error(mmdl::kInconsistent, {kRoutineFailed});
    if (*ier != 0) {
        keeping_error(ier, [&](int* own) { bit.put_back(own); });
        return failed();
    }
    if (bit.put_back(ier)) return failed();
    current_again(entry);

    if (temporary_made && !(status & kNoUpdate)) {
        static const int write_back = 1;
        if (tempupd(&temporary, &write_back, ier)) return failed();
    }
    if (!in_work_area && reload_chain(ier)) return failed();
    // The flags fall only once the call went through, so that the failure exit tries again.
    if (temporary_made && !keep) {
        if (tempdel(&temporary, ier)) return failed();
        temporary_made = false;
    }
    if (allocated && !(status & kKeepAllocated)) {
        if (mdldal(zone, ier)) return failed();
        allocated = false;
    }
    current_again(entry);
    return f.ok();
}

}  // extern "C"
