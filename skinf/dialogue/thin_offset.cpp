// The steps of THIN OFS: the side vector shown on the skin, the thickness remembered between
// commands, the offset through the kernel with its diagnostics shown when it fails, and faces
// taken out of the source skin to try again.
#include <array>
#include <cstring>
#include <string_view>

#include "host/decl/user_values.h"
#include "host/endian.h"
#include "host/dialogue/fields.h"
#include "host/drafting/draft_elements.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/vector_routines.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/skinf.h"

namespace {

using skinf::engine::OwnedList;

constexpr double kVectorLength = 20.0;
constexpr int kSkinHasFillets = 20153, kNoDiagnostics = 20152;
// Codes from this value up make compute_offset show the diagnostics: 3000 does, while 2999 is only
// left in ERR_OFFS.
constexpr int kDiagnosedFrom = 3000;
constexpr int kDiagnosticThickness = 5;
// Colours and fields go by the same index as the three stacks of show_diagnostics, so the order
// here must follow the order in which gbpse1 hands the stacks out.
constexpr std::array<int, 3> kDiagnosticColours{1, 3, 4};
constexpr std::array<const char*, 3> kDiagnosticFields{"PILDIAG1", "PILDIAG2", "PILDIAG3"};
constexpr int kAllDiagnostics = 7;

// The id of a field of the running dialogue, by its key.
int offset_field(std::string_view key, int& id, int* ier) {
    // The length goes to the host twice, by address here and by value after the error word, so the
    // key needs no closing zero.
    const int len = static_cast<int>(key.size());
    return gmiqid(&len, key.data(), &id, ier, key.size());
}

// True on failure, with the host's code in ier. The kind that the host reports is dropped, so the
// key must be that of an integer field.
int read_offset_int(std::string_view key, int& value, int* ier) {
    int id = 0, kind = 0, n = 0;
    double real = 0;
    char text[1];
    const int pos = 1;
    return offset_field(key, id, ier) || gmikey(&id, &pos, &kind, &value, &real, &n, text, ier, 0);
}

// The host call takes an integer and a real together and the kind says which one counts; the real
// here is only a filler.
int write_offset_int(std::string_view key, int value, int* ier) {
    int id = 0;
    const int pos = 1, kind = host::dialogue::kInteger, none = 0;
    const double real = 0;
    return offset_field(key, id, ier) || gmokey(&id, &pos, &kind, &value, &real, &none, " ", ier, 1);
}

int read_offset_real(std::string_view key, double& value, int* ier) {
    int id = 0, kind = 0, n = 0, integer = 0;
    char text[1];
    const int pos = 1;
    return offset_field(key, id, ier) || gmikey(&id, &pos, &kind, &integer, &value, &n, text, ier, 0);
}

int read_selection(std::string_view key, int& element, int* ier, int* designation = nullptr) {
    int id = 0, second = 0;
    if (offset_field(key, id, ier) || gmisel(&id, &element, &second, ier)) return 1;
    // The designation is not 0 when a part of the element was picked rather than the whole;
    // callers that don't need it leave the pointer out.
    if (designation) *designation = second;
    return 0;
}

int record_selection_of(std::string_view key, int element, int* ier) {
    int id = 0;
    return offset_field(key, id, ier) || gmosel(&id, &element, ier);
}

// Overwrites ier with the message code. Both callers ignore the result and go on to return 0, so
// the message by itself does not fail their step.
int report_with_skin(int code, int skin, int* ier) {
    *ier = code;
    const int one = 1, none = 0;
    guepar(ier, &one, &skin, &none, nullptr, &none, nullptr, " ", 1);
    return gueror(ier);
}

// The vector element of the given direction at a point, scaled to the display length.
int draw_vector(int point, std::array<double, 3> direction, double scale, int& vector, int* ier) {
    // The direction comes by value, so the scaling leaves the caller's array alone. A negative
    // scale turns the vector round: reverse_side_vector passes -20.
    const int three = 3, model = 1, style = 0, colour = 4;
    devor(direction.data(), &three);
    for (double& d : direction) d *= scale;
    return gcwtve(&model, &point, direction.data(), &style, &colour, &vector, ier);
}

// Works out a base point and a direction on the skin, or on the picked face if there is one, and
// draws the vector there. The vector is recorded in VECT_VU, where the reversing and erasing steps
// look for it.
int draw_side_vector(int* ier) {
    const int model = 1;
    int skin = 0, designation = 0, face = 0;
    if (read_selection("SKIN", skin, ier, &designation)) return 1;
    if (designation != 0) {
        // A sub-element picked: the face of the skin at the picked place.
        int id = 0, point = 0;
        const int length = 2, mode = 1;
        if (offset_field("SKIN", id, ier) || gmiseg(&id, &length, &mode, &point, ier)) return 1;
        OwnedList faces;
        int count = 0;
        const int failed = gsoxmb(&model, &point, &skin, &count, faces.handle(), ier);
        if (failed) {
            // The code of the search is kept aside and the erase reports into another word, so the
            // caller sees why the search failed and the picked point is still removed.
            const int code = *ier;
            int ignored = 0;
            gieras(&model, &point, &ignored);
            return *ier = code, 1;
        }
        if (gieras(&model, &point, ier)) return 1;
        // With no face found at the point, face stays 0 and the vector is placed as for a whole
        // skin. With several, the one popped is used.
        if (count != 0) {
            int empty = 0;
            if (host::pop_handle(*faces.handle(), &face, &empty, ier)) return 1;
        }
    }
    int base = 0, vector = 0;
    std::array<double, 3> direction{};
    if (sksbpl(&skin, &face, &base, direction.data(), ier)) return 1;
    if (draw_vector(base, direction, kVectorLength, vector, ier)) return 1;
    if (face != 0 && gieras(&model, &face, ier)) return 1;
    // The base point only serves to place the vector, so it goes once the vector is drawn.
    if (gieras(&model, &base, ier)) return 1;
    if (record_selection_of("VECT_VU", vector, ier)) return 1;
    int fillets = 0, work = 0;
    skinf::engine::OwnedList table;
    // The fillet check comes last and only gives a message: the vector is already drawn and
    // recorded, and the step still succeeds.
    if (ytcrvi(&skin, &fillets, table.handle(), &work, ier)) return 1;
    if (fillets > 0) report_with_skin(kSkinHasFillets, skin, ier);
    return 0;
}

// Reads back what remember_thickness stored, so the two must keep the same pair of names and the
// same eight bytes.
int propose_thickness(int* ier) {
    const int eight = 8;
    double t = 0;
    // Never keyed yet: nothing to propose but 0.
    int absent = 0;
    vexget("FRMTOF  ", "FRMTOFF7", &eight, &t, &absent, 8, 8);
    int id = 0;
    const int pos = 1, kind = host::dialogue::kReal, none = 0, zero = 0;
    return offset_field("OFFSET", id, ier) || gmokey(&id, &pos, &kind, &zero, &t, &none, " ", ier, 1) ||
           gmomdr(&id, ier);
}

// Stores the thickness as keyed, without the side: the sign stays in SENSVECT and is applied only
// in compute_offset.
int remember_thickness(int* ier) {
    const int eight = 8;
    double t = 0;
    return read_offset_real("OFFSET", t, ier) || vexput("FRMTOF  ", "FRMTOFF7", &eight, &t, ier, 8, 8);
}

int erase_side_vector(int* ier) {
    const int model = 1;
    int vector = 0;
    return read_selection("VECT_VU", vector, ier) || gieras(&model, &vector, ier);
}

// 1 becomes -1 and back. A 0 would stay 0, which compute_offset treats as the positive side.
int flip_side_sign(int* ier) {
    int sign = 0;
    return read_offset_int("SENSVECT", sign, ier) || write_offset_int("SENSVECT", -sign, ier);
}

int reverse_side_vector(int* ier) {
    const int model = 1;
    int vector = 0;
    if (read_selection("VECT_VU", vector, ier)) return 1;
    // A vector is a line element: its direction, then its origin.
    std::array<unsigned char, 8 * 8> buffer{};
    const int words = 8;
    if (girmat(&model, &vector, &words, buffer.data(), ier)) return 1;
    std::array<double, 3> direction{}, origin{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first two of the eight words are skipped: the direction is in bytes 16 to 39 and the
        // origin in bytes 40 to 63, as big-endian reals.
        direction[i] = host::load_be_f64(&buffer[8 * (2 + i)]);
        origin[i] = host::load_be_f64(&buffer[8 * (5 + i)]);
    }
    int point = 0, reversed = 0;
    // The old vector may go only now that its direction and origin have been copied out. The point
    // made here is temporary and is erased after the new vector is drawn.
    if (gieras(&model, &vector, ier) || giwpt(&model, origin.data(), &point, ier)) return 1;
    if (draw_vector(point, direction, -kVectorLength, reversed, ier) ||
        record_selection_of("VECT_VU", reversed, ier) || gieras(&model, &point, ier))
        return 1;
    // The sign changes last, so a failure in the drawing above leaves SENSVECT as it was.
    return flip_side_sign(ier);
}

int erase_diagnostics(int* ier) {
    const int model = 1, one = 1;
    for (const char* key : kDiagnosticFields) {
        int id = 0, count = 0;
        if (offset_field(key, id, ier) || gmiqva(&id, &count, ier)) return 1;
        // A field without a value was never filled, and a stack of 0 means that the kernel gave
        // nothing of that sort; both are passed over.
        if (count == 0) continue;
        int stack = 0;
        if (read_offset_int(key, stack, ier)) return 1;
        if (stack == 0) continue;
        // What the kernel drew may already be gone: the clean-up goes on whatever it meets.
        host::SilentErrors quiet;
        int ignored = 0;
        // The elements go before the stack that lists them: once the stack is freed, their handles
        // could no longer be read from it.
        if (gisras(&model, &stack, &one, &ignored)) guedis(&ignored, &ignored);
        if (gusend(&stack, &ignored)) guedis(&ignored, &ignored);
    }
    return 0;
}

int show_diagnostics(int skin, int* ier) {
    const int model = 1;
    std::array<int, 3> stacks{};
    int work = 0, failed = 0, code = 0;
    {
        host::SilentErrors quiet;
        // The silence covers only this call; it ends with the block so that the messages below can
        // appear.
        failed = gbpse1(&model, &work, &stacks[0], &stacks[1], &stacks[2], &code);
    }
    // Having no diagnostics does not fail the step: the code and a message are shown, and ERR_OFFS
    // already holds the error of the offset itself.
    if (failed) {
        const int eight = 8;
        guedis(&code, &eight);
        report_with_skin(kNoDiagnostics, skin, ier);
        return 0;
    }
    for (std::size_t k = 0; k < stacks.size(); ++k) {
        if (stacks[k] == 0) continue;
        int size = 0, n = 0;
        if (gusinf(&stacks[k], &size, &n, ier)) return 1;
        for (int i = 1; i <= n; ++i) {
            int e = 0;
            if (host::read_handle(stacks[k], i, &e, ier) || gicthk(&model, &e, &kDiagnosticThickness, ier) ||
                giccol(&model, &e, &kDiagnosticColours[k], ier))
                return 1;
        }
    }
    // Stacks of 0 are written too, so that a handle from an earlier offset does not stay in a
    // field and erase_diagnostics skips it.
    for (std::size_t k = 0; k < stacks.size(); ++k)
        if (write_offset_int(kDiagnosticFields[k], stacks[k], ier)) return 1;
    return 0;
}

int compute_offset(int* ier) {
    const int model = 1;
    // Cleared first, so that a step which stops early does not leave the code of the previous
    // offset in the field.
    if (write_offset_int("ERR_OFFS", 0, ier)) return 1;
    int sign = 0;
    double t = 0;
    if (read_offset_int("SENSVECT", sign, ier) || read_offset_real("OFFSET", t, ier)) return 1;
    // The thickness is keyed without regard to side: 2.5 with a sign of -1 goes to the kernel as
    // -2.5.
    if (sign < 0) t = -t;
    int skin = 0, id = 0, count = 0;
    if (read_selection("SKIN", skin, ier) || offset_field("SOU_SKIN", id, ier) || gmiqva(&id, &count, ier)) return 1;
    // The first time, the picked skin becomes the source skin and is recorded as such, since
    // mask_face works on SOU_SKIN. Later offsets start from the recorded one, with the faces taken
    // out of it.
    if (count == 0) {
        if (gmosel(&id, &skin, ier)) return 1;
    } else if (read_selection("SOU_SKIN", skin, ier)) {
        return 1;
    }
    {
        const std::array<unsigned char, 4> bits{0, 0, 0, kAllDiagnostics};
        const int four = 4, offset = 0;
        host::SilentErrors quiet;
        int made = 0;
        // If giawri fails, its code is shown and the same four bytes go through giamod instead;
        // only a failure of that second call ends the step.
        if (giawri("SODIAGNO", &four, bits.data(), &made, 8)) {
            const int eight = 8;
            guedis(&made, &eight);
            if (giamod("SODIAGNO", &four, &offset, bits.data(), ier, 8)) return 1;
        }
    }
    int e = 0, result = 0;
    gssosk(&model, &skin, &t, &result, &e);
    // The outcome is judged from e and result, not from what gssosk returns. With e 3105 and
    // result 0, ERR_OFFS gets 3105 and the diagnostics are shown; with e 3105 and a result, e
    // drops to 0 and nothing more is done to the result.
    if (e != 0) {
        const int eight = 8;
        guedis(&e, &eight);
        // A result in spite of the error stands as it came out.
        if (result != 0) e = 0;
    } else if (result != 0) {
        const int zero = 0, one = 1;
        if (skskg2(&model, &result, &zero, &one, ier) || skgssu(&model, &result, ier)) return 1;
    }
    if (write_offset_int("ERR_OFFS", e, ier)) return 1;
    return e >= kDiagnosedFrom ? show_diagnostics(skin, ier) : 0;
}

// Takes a face out of the source skin, or hands the last one back.
int mask_face(std::string_view face_key, bool taking_out, int* ier) {
    const int model = 1;
    int skin = 0, face = 0, result = 0;
    if (read_selection("SOU_SKIN", skin, ier) || read_selection(face_key, face, ier)) return 1;
    // The face is noted in FACENDEL before it is taken out, because that is where restore_face
    // looks for the one to hand back.
    if (taking_out && record_selection_of("FACENDEL", face, ier)) return 1;
    OwnedList listed;
    // The same call serves both directions; only the steps around it depend on taking_out.
    if (gsfmsk(&model, &skin, &face, &result, listed.handle(), ier)) return 1;
    if (taking_out) {
        const int on = 1;
        if (giihlt(&model, &skin, &on, ier)) return 1;
    }
    if (record_selection_of("SOU_SKIN", skin, ier)) return 1;
    // Handing a face back also clears the diagnostics, while taking one out leaves them on
    // display.
    return taking_out ? 0 : erase_diagnostics(ier);
}

int remove_face(int* ier) { return mask_face("FACE_DEL", true, ier); }
int restore_face(int* ier) { return mask_face("FACENDEL", false, ier); }

}  // namespace

extern "C" {

// The entries depend on each other through the dialogue fields: sktvec must have filled VECT_VU
// before sktinv or sktnet, sktexe fills SOU_SKIN for sktdel, and sktdel fills FACENDEL for skndel.
int sktvec() { return skinf::dialogue::debug_step(draw_side_vector); }
int sktoff() { return skinf::dialogue::debug_step(propose_thickness); }
int sktnet() { return skinf::dialogue::debug_step(erase_side_vector); }
int sktinv() { return skinf::dialogue::debug_step(reverse_side_vector); }
int sktsns() { return skinf::dialogue::debug_step(flip_side_sign); }
int sktmus() { return skinf::dialogue::debug_step(remember_thickness); }
int sktexe() { return skinf::dialogue::debug_step(compute_offset); }
int sktdsu() { return skinf::dialogue::debug_step(erase_diagnostics); }
int sktdel() { return skinf::dialogue::debug_step(remove_face); }
int skndel() { return skinf::dialogue::debug_step(restore_face); }

}  // extern "C"
