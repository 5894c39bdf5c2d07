// SIMPLIFY: what the command still holds released when it is left.
#include <cstdint>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "skinf/dialogue/simplify.h"

namespace {

using skinf::simplify::Sknmac;

// Undoes what the analysis and the result steps left in the model and in host storage. sknbak
// clears the command's temporary state, sknend closes the command and marks its result as kept,
// and skntno steps back through the panels. They share the helpers above them and the Sknmac
// record. Colours and retained faces are read from tables that free_analysis gives up, so
// restoring has to come before freeing.
constexpr int kSimplifyEndModel = 1;

}  // namespace

namespace skinf::simplify {

namespace {

// Entry k (from 1) of an integer table of the command.
std::int32_t simplify_entry(int handle, int k) {
    const auto* t = static_cast<const std::int32_t*>(host::table_data(handle));
    // A table that cannot be reached reads as 0, which release_retained takes as a count of no
    // faces.
    return t ? t[k - 1] : 0;
}

// The faces of a class stack get back the colours they had.
int restore_class(int stack, int count, int colours, int* ier) {
    // The bound is the count of recoloured faces, not the stack's size: a face pushed but never
    // coloured has no saved colour. A zero stack or colour handle makes this a successful no-op,
    // so a second call after free_analysis changes nothing.
    for (int k = 1; k <= count && stack && colours; ++k) {
        int face = 0;
        const int colour = simplify_entry(colours, k);
        if (host::read_handle(stack, k, &face, ier) || giccol(&kSimplifyEndModel, &face, &colour, ier)) return 1;
    }
    return 0;
}

}  // namespace

int restore_colours(const Sknmac& s, int* ier) {
    return restore_class(s.draftFaceStack, s.draftFaceCount, s.draftColHandle, ier) ||
           restore_class(s.curvFaceStack, s.curvFaceCount, s.curvColHandle, ier);
}

int release_retained(const Sknmac& s, int* ier) {
    if (!s.goodFaceHandle) return 0;
    const int count = simplify_entry(s.goodFaceHandle, 1);
    // Entry 1 is the count, so the faces start at entry 2: a count of 3 visits entries 2 to 4.
    for (int k = 2; k <= count + 1; ++k) {
        const int face = simplify_entry(s.goodFaceHandle, k);
        int ref = 0;
        if (giucnz(&face, &ref, ier)) return 1;
    }
    return 0;
}

void erase_word(std::int32_t& elem) {
    // A zero word means no element, so callers need not test first. The word is zeroed at the end
    // whatever gieras reports, which keeps a second call from erasing the same element again.
    if (!elem) return;
    int previous = 0, e = 0;
    const int off = 0;
    // The gueact setting is switched off around the erase, and the value it had is put back
    // afterwards.
    gueact(&off, &previous);
    gieras(&kSimplifyEndModel, &elem, &e);
    int restored = 0;
    gueact(&previous, &restored);
    elem = 0;
}

void drop_markers() {
    auto& m = skinf::simplify::sknma0();
    if (m.markerStack) {
        int size = 0, count = 0, e = 0;
        gusinf(&m.markerStack, &size, &count, &e);
        // The markers are erased before their stack is freed, because the stack is where their
        // handles are read from.
        for (int k = 1; k <= count; ++k) {
            std::int32_t marker = 0;
            if (!host::read_handle(m.markerStack, k, &marker, &e)) erase_word(marker);
        }
        gusend(&m.markerStack, &e);
    }
    // Resetting the record also zeroes the stack handle, which makes sknres open a new stack next
    // time.
    m = {};
}

void free_analysis(Sknmac& s) {
    // Handles are zeroed as they are freed, so this can be called repeatedly. The sample point
    // table is not among them: sknbak and skndec give that one back.
    int e = 0;
    for (std::int32_t* stack : {&s.skinFaceStack, &s.draftFaceStack, &s.curvFaceStack})
        if (*stack) gusend(stack, &e), *stack = 0;
    for (std::int32_t* table : {&s.draftColHandle, &s.curvColHandle, &s.goodFaceHandle})
        if (*table) detes(table, &e), *table = 0;
    s.draftColIndex = s.curvColIndex = s.goodFaceIndex = 0;
}

bool manual_reference() {
    int id = 0, ier = 0, len = 0;
    const int key_len = 5, pos = 1;
    char text[80];
    // A field that cannot be read counts as not manual. Only the first six characters are
    // compared, so what follows them in the buffer does not matter.
    if (gmiqid(&key_len, "VAREF", &id, &ier, 5) || gmikch(&id, &pos, &len, text, &ier, sizeof text)) return false;
    return std::strncmp(text, "CHOIX2", 6) == 0;
}

int release_analysis(Sknmac& s, int* ier) {
    // The failure is remembered rather than returned at once, so the stacks and tables are freed
    // in either case.
    const int failed = restore_colours(s, ier);
    free_analysis(s);
    return failed;
}

}  // namespace skinf::simplify

extern "C" {

int sknbak() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0;
    // A failure here does not stop the clean-up below; it only becomes the return value.
    const int failed = restore_colours(s, &ier) || release_retained(s, &ier);
    if (s.autoRefMode) {
        if (manual_reference()) {
            s.autoRefMode = 0;
        } else if (s.refFlag3 != 0) {
            // backCount is zeroed when sknsur completes the second panel and raised by each skntno
            // call. It cannot be 2 and 3 at once, so at most one of the two cases holds, and that
            // case picks which flag is cleared.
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
    // The place picked on a direction line is a temporary element the command made.
    erase_word(s.dirLineElem);
    free_analysis(s);
    if (s.pointWorkDesc[2]) {
        int e = 0;
        giares(&s.pointWorkDesc[2], &e);
        s.pointWorkDesc[2] = 0;
    }
    return failed;
}

int sknend() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0;
    // With this flag set, skntno leaves the result surface in the model; sknres clears it again
    // for a new computation.
    s.endFlag = 1;
    s.autoRefMode = s.refFlag2 = s.refFlag3 = 0;
    const int off = 0;
    if ((s.refSurface && giihlt(&kSimplifyEndModel, &s.refSurface, &off, &ier)) ||
        (s.skin && giihlt(&kSimplifyEndModel, &s.skin, &off, &ier)) || show_panel("PANEL2", 0, &ier) ||
        show_panel("PANEL3", 0, &ier)) {
        free_analysis(s);
        return 1;
    }
    s.panel1Shown = 1;
    const int failed = show_panel("PANEL1", 1, &ier) || release_retained(s, &ier) || restore_colours(s, &ier);
    // Comes after the colours have been restored, since it frees the tables that hold them.
    free_analysis(s);
    return failed;
}

int skntno() {
    using namespace skinf::simplify;
    Sknmac& s = sknmac();
    int ier = 0;
    ++s.fitMode;
    ++s.backCount;
    if (s.autoRefMode && manual_reference()) {
        s.autoRefMode = 0;
    } else if (s.autoRefMode) {
        if (s.backCount == 1 && s.refFlag3 <= 0 && s.refFlag2 <= 0 && s.autoRefSurface) {
            erase_word(s.autoRefSurface);
            s.autoRefMode = 0;
        }
        if (s.refFlag3 == 0) {
            if (s.autoRefSurface) erase_word(s.autoRefSurface), s.autoRefMode = 0;
        } else {
            const bool first = s.refFlag2 > 0 && s.backCount == 3, second = s.refFlag3 > 0 && s.backCount == 2;
            if (first || second) {
                if (s.autoRefSurface == s.refSurface) erase_word(s.refSurface);
                else erase_word(s.autoRefSurface);
                s.autoRefMode = 0;
                (first ? s.refFlag2 : s.refFlag3) = 0;
            }
        }
    } else if (s.refFlag2 > 0 && s.panel3Shown == 1 && s.resultSurface > 0 && !s.endFlag) {
        erase_word(s.resultSurface);
        s.refFlag2 = s.endFlag = 0;
    }
    // Read before the branches change it. After sknsur panel1Shown is 0, so one call hides PANEL2,
    // and the next finds panel2Shown at 0 and brings PANEL1 back.
    const int p = s.panel2Shown;
    int failed = 0;
    if (p != 1) {
        if (s.panel1Shown == 0) {
            s.panel1Shown = 1;
            s.panel2Shown = s.panel3Shown = 0;
            failed = show_panel("PANEL1", 1, &ier);
        }
    } else {
        const int off = 0;
        if (s.refSurface) failed = giihlt(&kSimplifyEndModel, &s.refSurface, &off, &ier);
        failed = failed || show_panel("PANEL2", 0, &ier);
        s.panel2Shown = 0;
        if (!failed && s.panel3Shown == 1) {
            failed = show_panel("PANEL3", 0, &ier);
            s.panel3Shown = 0;
            // The markers belong to the results panel and go when it is hidden.
            drop_markers();
        }
        if (!failed && s.panel1Shown == 1) failed = show_panel("PANEL1", 1, &ier);
    }
    if (!failed && s.panel1Shown == 1) failed = release_retained(s, &ier);
    for (std::int32_t* old : {&s.oldElem1, &s.oldElem2, &s.oldElem3, &s.oldElem4, &s.dirLineElem}) erase_word(*old);
    if (s.resultSurface > 0 && !s.endFlag) erase_word(s.resultSurface);
    // The analysis is given up only once the first panel is current. Stepping back from the second
    // panel alone keeps the retained faces for another computation.
    if (s.panel1Shown == 1) {
        if (!failed) failed = restore_colours(s, &ier);
        free_analysis(s);
    }
    return failed;
}

}  // extern "C"
