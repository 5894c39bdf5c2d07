// The drawing size of a piping object: the largest outside diameter among its pipe sizes.
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "host/objects/representation.h"
#include "plntextr/plntextr.h"

namespace {

// Reported through ier for a type outside the four handled here and for an object that yields no
// size list.
constexpr int kObjectSizeUnknown = 31234;

bool is_of_type(const host::Fixed<8>& type, const char* base) {
    const host::Fixed<8> b(base);
    return rtsubtp(type.data(), b.data(), type.size(), b.size()) != 0;
}

// Frees the list without letting its release touch the error being returned.
void free_size_list(int* list) {
    if (*list == 0) return;
    const int off = 0;
    int previous = 0, own = 0;
    // The setting handed back here is restored after the release, so 0 is in force for the gusend
    // call alone.
    gueact(&off, &previous);
    gusend(list, &own);
    int ignored = 0;
    gueact(&previous, &ignored);
    *list = 0;
}

}  // namespace

// The type selects which object and which attribute to read, gtbrae lists the PIPEOD column of
// that attribute, and the loop keeps the maximum: 60.3, 114.3, 88.9 gives 114.3. A read that fails
// midway leaves a partial maximum, so size counts only on success.
extern "C" int rtobsiz(const int* model, const int* object, const char* type, double* size, int* ier,
                       std::size_t type_len) {
    *size = 0;
    *ier = 0;
    // Text past 8 characters is ignored, and a shorter type_len is respected.
    const host::Fixed<8> kind(host::CharArg(type, type_len < 8 ? type_len : 8).raw());
    int sized = *object;
    const char* attribute = "PIPESIZE";
    // A segment carries no size of its own here: gtbssp finds its pipe, and the PIPE relation
    // leads from there to the sized object.
    if (is_of_type(kind, "SEGMNTPI")) {
        int pipe = 0;
        const host::Fixed<8> relation("PIPE");
        if (gtbssp(model, object, &pipe, ier) || gj0rrr(model, &pipe, relation.data(), &sized, ier, relation.size()))
            return host::kFailed;
    } else if (is_of_type(kind, "PIPEPART")) {
        if (gj0rrr(model, object, kind.data(), &sized, ier, kind.size())) return host::kFailed;
    } else if (is_of_type(kind, "NOZZLE")) {
        attribute = "NZIDATA";
    } else if (!is_of_type(kind, "PIPE")) {
        // A plain PIPE passes this test and is read directly, with the default attribute.
        return host::fail(ier, kObjectSizeUnknown);
    }
    const host::Fixed<8> att(attribute), column("PIPEOD");
    int list = 0;
    if (gtbrae(model, &sized, att.data(), column.data(), &list, ier, att.size(), column.size())) {
        free_size_list(&list);
        return host::kFailed;
    }
    if (list == 0) return host::fail(ier, kObjectSizeUnknown);
    int width = 0, count = 0;
    if (gusinf(&list, &width, &count, ier)) {
        free_size_list(&list);
        return host::kFailed;
    }
    for (int i = 1; i <= count; ++i) {
        host::be_f64 value;
        if (gusrea(&list, &i, &value, ier)) {
            free_size_list(&list);
            return host::kFailed;
        }
        // The maximum starts at 0, so an empty list succeeds with size 0.
        if (value > *size) *size = value;
    }
    int own = 0;
    gusend(&list, &own);
    return host::succeed(ier);
}
