#pragma once
// The record lists that the structure readers append their groups to: six caller-owned stacks
// (0: not wanted) receiving per group 0, 300, the group key, its new stack of 52-byte field
// entries and two new stacks of 4-byte elements, all at the same position.
#include <array>
#include <string>
#include <string_view>

#include "host/callconv.h"

namespace hulparts {

class RecordLists {
  public:
    RecordLists(const int* l0, const int* l1, const int* l2, const int* l3, const int* l4, const int* l5)
        : lists_{*l0, *l1, *l2, *l3, *l4, *l5} {}

    bool keys_wanted() const { return lists_[2] != 0; }
    // Opens a group of a key whose element lists are made even without the key list, and one of a
    // key (1, ...) that is opened only with it; a group of the welding line gets no element lists.
    int open(int key, int* ier);
    int open_keyed(int key, int* ier);
    int open_without_lists(int key, int* ier);
    // The field entries of the open group (nothing when its values are not wanted): a text
    // blank-padded to 48, a real or an integer in the first bytes of a blank slot.
    int text(int field, std::string_view value, int* ier);
    int real(int field, double value, int* ier);
    int integer(int field, int value, int* ier);
    // The open group's value stack and element list (0 when not wanted), and its value count.
    int values() const { return values_; }
    int elements() const { return elements_; }
    int value_count(int* count, int* ier) const;
    // Removes the last group from every wanted list, ending the stacks it held.
    int take_back(int* ier);
    // The element list of the open group's second element list.
    int seconds() const { return seconds_; }
    // Where the open group's entries go, kept to write to an earlier group again.
    struct Group {
        int values = 0, elements = 0, seconds = 0;
    };
    Group current() const { return {values_, elements_, seconds_}; }
    void use(const Group& g) { values_ = g.values, elements_ = g.elements, seconds_ = g.seconds; }
    int list(int i) const { return lists_[static_cast<std::size_t>(i)]; }

  private:
    int push_new_stack(int list, int size, int* made, int* ier);
    int entry(int field, const unsigned char* value, std::size_t length, int* ier);
    std::array<int, 6> lists_;
    int values_ = 0, elements_ = 0, seconds_ = 0;
};

// The offsets of a part's plane connection in the open group: for a located one ("F2CXLOCS") its
// angle (238, 0.0 when it cannot be read) and offset (237), for another its offset (228); 0.0
// without a connection. The reads are asked quietly.
int plane_offsets(const int* model, int connection, const host::Name8& connection_cls, const int* part,
                  const host::Name8& part_cls, RecordLists& lists, int* ier);
// A class test whose "no" is an error of the host: asked quietly, a failure is a "no". The list
// form asks for any of count 8-character names.
bool quietly_of_kind(const char* kind, const host::Name8& cls);
bool quietly_in_list(const char* names, int count, const host::Name8& cls);
// The text of a label (48 characters) and the identifier of an object (its first keep characters).
int label_text(int number, std::string* text, int* ier);
int identifier_text(const int* model, int object, std::size_t keep, std::string* text, int* ier);

}  // namespace hulparts
