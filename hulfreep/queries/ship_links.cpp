// HULFREEP's calls on the host's ship-object services.
#include "hulfreep/queries/ship_links.h"

#include <cstdio>
#include <vector>

#include "host/errors/errors.h"
#include "host/ship/ship_services.h"
#include "hulfreep/queries/object_layer.h"

namespace hulfreep {

// The host takes its arguments by address and the lengths of character arguments after ier; the
// wrappers below follow the same pattern, which lets callers pass plain values.
int part_type(const int* model, int object, host::Name8* type, int* ier) {
    return gj7rptyp(model, &object, type->data(), ier, type->size());
}

int role_connections(const int* model, int object, const host::Name8& cls, const host::Name8& connection_cls,
                     const host::Name8& role, int* connections, int* classes, int* pile, int* ier) {
    const int one = 1;
    int work = 0;
    const int status = gj7rcxms(model, &object, cls.data(), &one, &one, connection_cls.data(), role.data(),
                                connections, classes, pile, &work, ier, 8, 8, 8);
    // The status is taken before this release, so cleaning up cannot change the answer. The other
    // three lists stay with the caller.
    free_pile(&work);
    return status;
}

// A pile is a list whose entries are themselves list handles. The inner lists go first, since the
// outer one holds their handles: a pile of three takes four releases. A zero handle is accepted
// and does nothing.
void free_pile(int* pile) noexcept {
    if (*pile == 0) return;
    // Freed list by list, so that a pile is not left behind when reading it failed once.
    const host::KeptError kept;
    std::vector<int> held;
    int e = 0;
    // If the entries cannot be read, finppl is tried on the whole pile. If that fails too, held is
    // emptied so that no half-read handle is freed, and just the outer list is released.
    if (read_handles(*pile, held, &e)) {
        e = 0;
        if (finppl(pile, &e) == host::kOk) return;
        held.clear();
    }
    for (int& h : held) free_list(&h);
    free_list(pile);
}

int representation_type(const int* model, int part, host::Name8* type, int* ier) {
    return gj7rtyp(model, &part, type->data(), ier, type->size());
}

int geometry_element(const int* model, int part, int* element, int* ier) { return gwrsgr(model, &part, element, ier); }

int part_extrusion(const int* model, int part, int* temporary, double* point, int* word, double* length, int* ier) {
    return gj7rextp(model, &part, temporary, point, word, length, ier);
}

int mark_sheet_located(const int* model, int part, int* ier) {
    const int mode = 11, write = 1;
    // The same words as write_ship_data with 1 and 1, with a blank text.
    int w[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    char text[8];
    host::pad(text, sizeof text);
    return sh2wrds(model, &part, &mode, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], text,
                   ier, sizeof text);
}

bool debugging() { return f2tdbg() != 0; }

// The text is printed before the number, so 7 after "sh2sosp sort en erreur :" ends the line with
// ": 7". The flush gets the line out even if the process stops soon after.
void trace_failure(const char* text, int ier) {
    if (!debugging()) return;
    std::printf(" %s %d\n", text, ier);
    std::fflush(stdout);
}

int treat_contour(const int* model, int n, const int* curves, int kind, int* ier) {
    return f2ccsw(model, &n, curves, &kind, ier);
}

int link_side(const int* model, int link, const host::Name8& link_cls, int part, const host::Name8& part_cls,
              int* side, int* ier) {
    int count = 0;
    return gj2xrc(model, &link, link_cls.data(), &part, part_cls.data(), side, &count, ier, 8, 8);
}

int connection_value(const int* model, int connection, const host::Name8& cls, int part, const host::Name8& part_cls,
                     const char* role, double* value, int* ier) {
    // The call states a length of 8 for the role, so the C string is first put into an
    // eight-character name.
    const host::Name8 r(role);
    return sh2rcnxa(model, &connection, cls.data(), &part, part_cls.data(), r.data(), value, ier, 8, 8, 8);
}

int attached_objects(const int* model, int link, int* objects, int* classes, int* ier) {
    int seconds = 0;
    const int status = gj7acshp(model, &link, objects, classes, &seconds, ier);
    // The third list is of no use to callers and is released whatever the status; objects and
    // classes are left to them.
    free_list(&seconds);
    return status;
}

int refresh_cover(const int* model, int cover, int* ier) { return write_ship_data(model, cover, 1, 1, ier); }

// w must hold nine integers, as each one is passed by its own address, in a read as well as in a
// write.
int design_words(const int* model, int object, int mode, int write, int* w, char* text, std::size_t text_len,
                 int* ier) {
    return sh2wrds(model, &object, &mode, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], text,
                   ier, text_len);
}

int write_ship_data(const int* model, int part, int first, int second, int* ier) {
    const int option = 11, write = 1;
    // The seven words after the caller's two are written as zero.
    int w[9] = {first, second, 0, 0, 0, 0, 0, 0, 0};
    char text[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    return sh2wrds(model, &part, &option, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                   text, ier, sizeof text);
}

int design_done(const int* model, int part, int* done, int* ier) {
    const int option = 11, read = 0;
    int w[9] = {};
    char text[8];
    host::pad(text, sizeof text);
    *done = 0;
    // Four arguments come before w[0], which makes w[6] the eleventh. A failed read leaves done at
    // the 0 set above.
    if (sh2wrds(model, &part, &option, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], text,
                ier, sizeof text))
        return host::kFailed;
    // The eleventh argument of the call.
    *done = w[6];
    return host::kOk;
}

int compound_of(const int* model, int part, int* master, int* members, int* ier) {
    int word = 0, count = 0;
    *members = 0;
    // members was zeroed first, so a caller can test it for 0 when no list is given.
    return gj7icw2(model, &part, &word, master, members, &count, ier);
}

int contour_of(const int* model, int part, const char* cls, int* count, int* items, int* elements, int* ier) {
    // The host takes elements before items, the reverse of this function's own order. Both are int
    // pointers, so a swap would compile and exchange the two lists. cls must supply eight
    // characters.
    return gj7rct(model, &part, cls, count, elements, items, ier, 8);
}

int identifier_of(const int* model, int object, char* identifier80, int* ier) {
    int length = 0;
    // identifier80 needs room for 80 characters; the length the host reports is dropped.
    return j70ride(model, &object, identifier80, &length, ier, 80);
}

int element_word(const int* model, int element, int* first, int* ier) {
    int second = 0;
    return girele(model, &element, first, &second, ier);
}

int limits_of(const int* model, int object, int* limits, int* classes, int* ier) {
    return gj7acs(model, &object, limits, classes, ier);
}

int limit_offset(const int* model, int object, const host::Name8& cls, int definition, double* offset, int* ier) {
    // Four names of eight characters make the 32 passed as the last length; adding a class means
    // changing both.
    static constexpr char kOffsetClasses[] = "F2LOPOOFF2LOREOFF2LOREAGF2LICOTY";
    return sh2rcnxa(model, &object, cls.data(), &definition, "F2SECDEF", kOffsetClasses, offset, ier, 8, 8, 32);
}

int limit_point(const int* model, int limit, const host::Name8& cls, double* point, int* ier) {
    return f2alev(model, &limit, cls.data(), &point[0], &point[1], &point[2], ier, 8);
}

int copy_entries(int source, int target, int* ier) { return j70xcop(&source, &target, ier); }

int to_integer(int length, const char* word, int* value, int* ier) {
    // The length goes in twice, by address and as the character length, so word needs no
    // terminator.
    return j70xti(&length, word, value, ier, static_cast<std::size_t>(length));
}

int set_connection_value(const int* model, int connection, const host::Name8& cls, int part,
                         const host::Name8& part_cls, const host::Name8& role, double value, int* ier) {
    // The address of value is that of this function's own parameter, valid for the duration of the
    // call.
    return sh2ccnxa(model, &connection, cls.data(), &part, part_cls.data(), role.data(), &value, ier, 8, 8, 8);
}

}  // namespace hulfreep
