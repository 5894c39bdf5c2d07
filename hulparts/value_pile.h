#pragma once
// Value piles: host stacks of 52-byte field entries (a big-endian field number, then 48 bytes of
// value: a text, a big-endian 32-bit integer or a big-endian 64-bit real), and the stacks of
// 4-byte big-endian words that record sets are made of.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hulparts {

inline constexpr int kEntryLen = 52;
// The application whose user data the part-data records are.
inline constexpr char kApplication[] = "J7ASMPV ";
inline constexpr std::size_t kValueLen = 48;

struct Entry {
    std::array<unsigned char, kEntryLen> bytes{};

    int field() const;
    void set_field(int f);
    std::string_view text() const;  // the 48 characters
    void set_text(std::string_view s);  // blank-filled to 48
    std::int32_t integer() const;
    void set_integer(std::int32_t v);
    double real() const;
    void set_real(double v);
};

// Host stack helpers, in the host calling convention's results (true on failure, ier set).
int new_stack(int item_size, int* handle, int* ier);
int push_entry(int pile, const Entry& e, int* ier);
int read_entry(int pile, int i, Entry& e, int* ier);
int push_word(int stack, int value, int* ier);
int read_word(int stack, int i, int* value, int* ier);
// Fails with kErrBadRequest unless the stack holds items of item_size bytes.
int of_items(int stack, int item_size, int* ier);
// The item size and count of a stack.
int stack_info(int stack, int* size, int* count, int* ier);
// Every word of a stack of 4-byte words, in order (none for handle 0).
int read_words(int stack, std::vector<int>& out, int* ier);
// Frees a stack whose handle is not 0 and sets the handle to 0; never fails.
void free_stack(int* handle);
// Frees a stack of stack handles (or piles) with every stack it holds.
void free_stack_of_stacks(int* handle);
// Erases the elements a stack holds (copies handed out by the host), with a word of its own, and
// frees the stack.
void erase_elements_of(const int* model, int* handle);

// The three coordinates of a point element.
int point_coordinates(const int* model, int point, std::array<double, 3>& xyz, int* ier);

// A stack made for the length of a scope (a pile read, the objects of a name found).
struct OwnedStack {
    int handle = 0;
    int count = 0;
    OwnedStack() = default;
    OwnedStack(const OwnedStack&) = delete;
    OwnedStack& operator=(const OwnedStack&) = delete;
    ~OwnedStack() { free_stack(&handle); }
};

// The offset "F2LOPOOF" handed on to the physical links of an element (a support or a limit)
// that belong to the part.
int pass_offset_to_links(const int* model, const int* part, const char* cls, const int* element, double offset,
                         int* ier);

}  // namespace hulparts
