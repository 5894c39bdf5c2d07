// Slots of the label table copied out and written whole, and its capacity.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"

namespace {

using namespace pdstream;

// The slot of a 1-based number; null outside the table, so that no number reaches past it.
Slot* slot_at(const int* number) {
    return *number >= 1 && *number <= kLabelSlots ? &label_table().slot[*number - 1] : nullptr;
}

}  // namespace

extern "C" {

int dmqmax(int* n) {
    *n = kLabelSlots;
    return 0;
}

int dmlico(const int* number, char* name, int* handle, char* kind, std::size_t name_len, std::size_t kind_len) {
    const Slot* s = slot_at(number);
    if (s == nullptr) return 1;
    host::copy_out(std::string_view(s->name, kLabelName), name, name_len);
    *handle = s->handle;
    host::copy_out(std::string_view(s->kind, kLabelKind), kind, kind_len);
    return 0;
}

int dmecco(const int* number, const char* name, const int* handle, const char* kind, std::size_t name_len,
           std::size_t kind_len) {
    Slot* s = slot_at(number);
    if (s == nullptr) return 1;
    host::copy_out(std::string_view(name, std::min<std::size_t>(name_len, kLabelName)), s->name, kLabelName);
    s->handle = *handle;
    host::copy_out(std::string_view(kind, std::min<std::size_t>(kind_len, kLabelKind)), s->kind, kLabelKind);
    return 0;
}

}  // extern "C"
