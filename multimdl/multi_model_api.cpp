// The multi-model API that the host and other modules call: a model read into the work area from
// its reference, written through a reference, swapped in as the active model, made current or
// active for a routine, and a temporary model deleted.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/mmsession/mmsession.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/session_roll.h"
#include "host/mmsession/temporaries.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "multimdl/frame.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

const int kKeyMultiModelApi = mmdl::kAppKey;
constexpr int kPartKind = 216, kPartInTmp = 1042;
constexpr int kNotRestored = 110;
constexpr std::size_t kIdentLen = 80;

std::string trimmed(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1));
}

}  // namespace

extern "C" {

int g7mrea(int* model_var, const char* method_arg, int* ref_len, char* reference, const int* reuse,
           const int* options, const double* placement, const int* draw_flag, const int* kind, const int* image,
           int* model_object, int* ident_param, char* ident, int* ier, std::size_t method_len, std::size_t ref_size,
           std::size_t ident_size) {
    static int visu = 0;
    host::Bracket b("G7MREA", ier);
    const mmdl::Trace t("G7MREA");
    const std::string_view method(method_arg, std::min<std::size_t>(method_len, 4));
    t.line("LECTURE METHODE=" + std::string(method));
    bool rolled = false;
    const auto failed = [&]() {
        t.line("G7MREA *** ERROR -> ON RESTAURE LA SESSION ROLLEE");
        if (rolled) {
            // The restore must not hide why the read failed.
            const int code = *ier;
            const auto context = host::gmacer().bytes();
            const std::vector<unsigned char> saved(context.begin(), context.end());
            if (code != kNotRestored && *kind != 2) {
                int own = 0;
                ldm3crz("ROLL", &own, 4);
            }
            std::copy(saved.begin(), saved.end(), context.begin());
            *ier = code;
        }
        ldm2wrk();
        const int r = b.fail();
        if (r) t.line("LECTURE KO METHODE=" + std::string(method) + " IER=", *ier);
        return r;
    };
    if (*ref_len < 0 || static_cast<std::size_t>(*ref_len) > ref_size) {
        *ier = mmdl::error(host::mmsession::err::kBadReference, {*ref_len});
        return failed();
    }
    if (mmdl::rolled_out()) {
        t.line("ROLL DE LA SESSION POUR EVENTUEL REFUS");
        if (rolout(ier)) return failed();
        rolled = true;
    }
    if (method == "KWIL") {
        int mode = 1;
        static const int reserved = 4;
        mdlight(&mode, &reserved);
    }
    if (method == "PART") {
        if (*kind != 2) {
            ierprt();
            *ier = mmdl::error(kPartKind, {});
            return failed();
        }
        const std::string_view ref(reference, static_cast<std::size_t>(*ref_len));
        if (ref.substr(0, 5) == "/tmp/" && ref.find('/', 5) == std::string_view::npos) {
            *ier = mmdl::error(kPartInTmp, {});
            return failed();
        }
    }
    if (mwkains(model_var, method_arg, ref_len, reference, reuse, options, placement, draw_flag, kind, image, &visu,
                model_object, ier, method_len, ref_size))
        return failed();
    ldm2met();
    std::fill(ident, ident + std::min(ident_size, kIdentLen), ' ');
    if (giride(&kKeyMultiModelApi, model_object, ident_param, ident, ier, std::min(ident_size, kIdentLen))) return failed();
    t.line("MODELE " + std::to_string(*model_object) + " ->IDENT:" +
           trimmed(std::string_view(ident, std::min(ident_size, kIdentLen))));
    ldm2wrk();
    return b.ok();
}

int g7mwri(const int* number, const int* zone, const char* method, const int* ref_len, const char* reference,
           const int* option, int* ier, std::size_t method_len, std::size_t ref_size) {
    host::Bracket b("G7MWRI", ier);
    if (mrefwri(zone, number, method, ref_len, reference, option, ier, method_len, ref_size)) return b.fail();
    return b.ok();
}

}  // extern "C"

namespace {

constexpr int kNotShown = 6331, kNotSwappableMultiModelApi = 6326;
constexpr int kSwappableMultiModelApi = 1;
// The bytes of the module's block in `ensor` that tell the host the active model changed.
constexpr std::size_t kChangedSwitches[] = {36, 37, 41};

using ModelRoutine = int (*)(const int*, int*);

}  // namespace

extern "C" {

int g7mswa(const int* number, const int* model_object, const int* image, const int* axis, int* ier) {
    mmdl::Frame f("G7MSWA", ier);
    ldm2met();
    int visu = 0, state = 0, link = 0, count = 0, overlay = 0;
    if (gmuppl("MULTIMOD", ier, 8) || mdlwa(number, &visu, ier) ||
        mdlomap(&visu, model_object, &state, &link, &count, &overlay, ier))
        return f.fail();
    if (state == -1) return f.fail(mmdl::error(kNotShown, {*model_object, visu}));
    if (state != 0 && state != 1) return f.fail(mmdl::error(mmdl::kInconsistent, {10}));
    if (count == 0) return f.ok();
    int zone = 0, access = 0;
    if (gmares(&kKeyMultiModelApi, model_object, &zone, ier) || mmdl::access_state(zone, 20, &access, ier)) return f.fail();
    if (access != kSwappableMultiModelApi) return f.fail(mmdl::error(kNotSwappableMultiModelApi, {*model_object}));
    ldm2wrk();
    static const int unread = 0, swap = -2;
    if (giuchg(number, ier) || mdlochg(&visu, model_object, &unread, &swap, image, axis, &state, ier))
        return f.fail();
    for (const std::size_t s : kChangedSwitches) host::set_switch_byte(s, 1);
    return f.ok();
}

int g7mact(const int* model, ModelRoutine routine, int* ier) {
    mmdl::Frame f("G7MACT", ier);
    ldm2wrk();
    if (giuchg(model, ier) || routine(model, ier)) return f.fail();
    return f.ok();
}

int g7mtact(const int* model, ModelRoutine routine, int* ier) {
    mmdl::Frame f("G7MTACT", ier);
    if (mdlswa(model)) return f.fail(mmdl::error(host::mmsession::err::kNoHostModel, {*model}));
    int number = 0;
    if (giunum(&number)) return f.fail(mmdl::error(host::mmsession::err::kNoHostModel, {*model}));
    if (routine(&number, ier)) return f.fail();
    return f.ok();
}

int g7mtdel(const int* model, int* ier) {
    mmdl::Frame f("G7MTDEL", ier);
    if (tempdel(model, ier)) return f.fail();
    return f.ok();
}

}  // extern "C"
