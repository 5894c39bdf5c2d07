// SIMPLIFY: what the command still holds released when it is left.
#include <cstdint>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "skinf/dialogue/simplify.h"

namespace {

using skinf::simplify::Sknmac;

constexpr int kSimplifyEndModel = 1;

// Entry k (from 1) of an integer table of the command.
std::int32_t simplify_entry(int handle, int k) {
    const auto* t = static_cast<const std::int32_t*>(host::table_data(handle));
    return t ? t[k - 1] : 0;
}

// The faces of a class stack get back the colours they had.
int restore_class(int stack, int count, int colours, int* ier) {
    for (int k = 1; k <= count && stack && colours; ++k) {
        int face = 0;
        const int colour = simplify_entry(colours, k);
        if (gusrea(&stack, &k, &face, ier) || giccol(&kSimplifyEndModel, &face, &colour, ier)) return 1;
    }
    return 0;
}

int restore_colours(const Sknmac& s, int* ier) {
    return restore_class(s.draftFaceStack, s.draftFaceCount, s.draftColHandle, ier) ||
           restore_class(s.curvFaceStack, s.curvFaceCount, s.curvColHandle, ier);
}

// The host's reference conversion applied to each retained face.
int release_retained(const Sknmac& s, int* ier) {
    if (!s.goodFaceHandle) return 0;
    const int count = simplify_entry(s.goodFaceHandle, 1);
    for (int k = 2; k <= count + 1; ++k) {
        const int face = simplify_entry(s.goodFaceHandle, k);
        int ref = 0;
        if (giucnz(&face, &ref, ier)) return 1;
    }
    return 0;
}

// Erases an element word when set, with the error action off; the word becomes 0.
void erase_word(std::int32_t& elem) {
    if (!elem) return;
    int previous = 0, e = 0;
    const int off = 0;
    gueact(&off, &previous);
    gieras(&kSimplifyEndModel, &elem, &e);
    int restored = 0;
    gueact(&previous, &restored);
    elem = 0;
}

// The markers of the last computation erased and their list freed.
void drop_markers() {
    auto& m = skinf::simplify::sknma0();
    if (m.markerStack) {
        int size = 0, count = 0, e = 0;
        gusinf(&m.markerStack, &size, &count, &e);
        for (int k = 1; k <= count; ++k) {
            std::int32_t marker = 0;
            if (!gusrea(&m.markerStack, &k, &marker, &e)) erase_word(marker);
        }
        gusend(&m.markerStack, &e);
    }
    m = {};
}

// Frees the stacks and tables of the analysis, each when it is held.
void free_analysis(Sknmac& s) {
    int e = 0;
    for (std::int32_t* stack : {&s.skinFaceStack, &s.draftFaceStack, &s.curvFaceStack})
        if (*stack) gusend(stack, &e), *stack = 0;
    for (std::int32_t* table : {&s.draftColHandle, &s.curvColHandle, &s.goodFaceHandle})
        if (*table) detes(table, &e), *table = 0;
    s.draftColIndex = s.curvColIndex = s.goodFaceIndex = 0;
}

// Whether VAREF stands on MANUAL.
bool manual_reference() {
    int id = 0, ier = 0, len = 0;
    const int key_len = 5, pos = 1;
    char text[80];
    if (gmiqid(&key_len, "VAREF", &id, &ier, 5) || gmikch(&id, &pos, &len, text, &ier, sizeof text)) return false;
    return std::strncmp(text, "CHOIX2", 6) == 0;
}

}  // namespace

extern "C" {

int sknbak() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0;
    const int failed = restore_colours(s, &ier) || release_retained(s, &ier);
    if (s.autoRefMode) {
        if (manual_reference()) {
            s.autoRefMode = 0;
        } else if (s.refFlag3 != 0) {
            const bool first = s.refFlag2 > 0 && s.backCount == 3, second = s.refFlag3 > 0 && s.backCount == 2;
            if (first || second) {
                erase_word(s.autoRefSurface != s.refSurface ? s.autoRefSurface : s.refSurface);
                s.autoRefMode = 0;
                (first ? s.refFlag2 : s.refFlag3) = 0;
            }
        } else if (s.autoRefSurface) {
            erase_word(s.autoRefSurface);
            s.autoRefMode = 0;
        }
    }
    drop_markers();
    free_analysis(s);
    if (s.pointWorkDesc[2]) {
        int e = 0;
        giares(&s.pointWorkDesc[2], &e);
        s.pointWorkDesc[2] = 0;
    }
    return failed;
}

}  // extern "C"
