// From a reference element to the element it names, or back, and the first of the elements the
// host makes for the name found there.
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/detail_space.h"
#include "host/kernel/skin_kernels.h"
#include "host/model/reference_links.h"
#include "host/model/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

// The host word of `comint` that the reference reader takes.
constexpr std::size_t kReferenceWordByte = 308;

bool lookup(int model, int* element, int* reference, int* first, int* type,
            hulgmt::OwnedStack& made, int* ier) {
    char name[8];
    int other = 0;
    if (*element != 0) {
        int sub = 0;
        if (girtps(&model, element, type, &sub, ier)) return true;
        if (*type == host::model::kReferenceType) {
            const int word = host::detail_space::comint_int(kReferenceWordByte);
            int extra = 0;
            if (decnfr(element, &word, reference, &extra, ier) ||
                reacle(reference, &other, name, ier, sizeof name))
                return true;
        }
    } else if (reacle(reference, element, name, ier, sizeof name)) {
        return true;
    }
    if (*reference == 0) return false;
    const int option = 1;
    if (reacle(reference, &other, name, ier, sizeof name) ||
        gcwtit(&model, element, &option, name, made.out(), ier, sizeof name))
        return true;
    std::vector<int> elems;
    if (made.entries(elems, ier)) return true;
    if (!elems.empty()) {
        int sub = 0;
        *first = elems.front();
        if (girtps(&model, first, type, &sub, ier)) return true;
    }
    return false;
}

}  // namespace

extern "C" {

int sh2rcge(const int* model, int* element, int* reference, int* first, int* type, int* ier) {
    *ier = 0;
    *first = 0;
    hulgmt::OwnedStack made;
    if (lookup(*model, element, reference, first, type, made, ier)) {
        // What the host made for the name goes with the failure.
        if (made.handle() != 0) {
            const int mode = 1;
            int scratch = 0;
            gisras(model, made.get(), &mode, &scratch);
        }
        *first = 0;
        return host::kFailed;
    }
    return 0;
}

}  // extern "C"
