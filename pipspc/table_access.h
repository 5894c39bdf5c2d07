#pragma once
// What every table reader of the module shares: owned host lists, reading list entries of any
// width into fields of ours, the process set-up bracket, and the first text of a table column.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"

namespace pipspc {

inline constexpr std::size_t kTextLen = 40;  // table names and texts read from tables
using Text40 = host::Fixed<kTextLen>;
using Code8 = host::Fixed<8>;

// A host list this routine holds, freed when the scope ends (a failure in that clean-up is not
// reported). release() hands it to the caller.
class OwnedList {
  public:
    OwnedList() = default;
    explicit OwnedList(int handle) : h_(handle) {}
    ~OwnedList() { reset(); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    int* out() {
        reset();
        return &h_;
    }
    int get() const { return h_; }
    const int* ptr() const { return &h_; }
    int release() {
        const int h = h_;
        h_ = 0;
        return h;
    }
    void reset();
    // Frees it now; true (ier set) when the host refuses.
    int free(int* ier);

  private:
    int h_ = 0;
};

// The number of entries of a list (0 for handle 0); true on a failing host service.
int list_count(int list, int* count, int* ier);
// Entry i (from 1) into n bytes at out: blank-padded, or cut, when the entry's width differs.
int read_entry(int list, int i, char* out, std::size_t n, int* ier);
// The 4-byte integer at entry i, and the 8-byte real.
int read_integer(int list, int i, int* value, int* ier);
int read_real(int list, int i, double* value, int* ier);
// Appends n bytes (blank-padded, or cut, to the list's width).
int append_entry(int list, const char* bytes, std::size_t n, int* ier);
int append_integer(int list, int value, int* ier);
// A new empty list of entries of the width.
int new_list(int width, int* list, int* ier);

// The first value of an object's attribute column as 40 characters (blanks first); found is false
// when the column gives no list or no row.
int first_text(int object, std::string_view attribute, std::string_view column, Text40* value, bool* found,
               int* ier);

// The object of a class found by its name (8), the name's length without its trailing blanks.
int object_by_name(std::string_view cls, std::string_view name, int* object, int* ier);

// Columns of an object's attribute, one new list each (0 for a column the object lacks).
int read_columns(int object, std::string_view attribute, std::initializer_list<const char*> columns,
                 std::vector<OwnedList>* lists, int* ier);

// A value of a standard's attribute as its 8-character code: a blank value gives a blank code;
// mode 1 takes its first 8 characters, mode 2 converts the design value (pcld2e), any other mode
// gives ier 5. A conversion's own ier (3: no such value) is left in ier.
int value_code(int mode, std::string_view standard, std::string_view attribute, std::string_view value, Code8* code,
               int* ier);

// Narrows a selection of rows (from 1) of an object's attribute table to those whose column
// equals the 40-character key, in the host's order; all_rows: the selection so far is every row.
int narrow_rows(int object, std::string_view attribute, std::string_view column, const Text40& key,
                bool all_rows, std::vector<int>* rows, int* ier);

// A design value given as a text made its code through an attribute of a standard (pcld2e): the
// text also serves as the integer and real key when it reads as a number, so that a standard
// whose design column holds numbers (ratings) converts it too.
int design_code(const Code8& standard, std::string_view attribute, const Text40& value, Code8* code, int* ier);

// The current object of a class (8): the one named as the object layer names the class (72); 0
// when there is none.
int current_object(std::string_view cls, int* object, int* ier);

// The value list of each wanted column (8-character names) of a table read whole (its list of
// column names and its list of value lists); 0 for a column the table lacks.
int pick_columns(int names, int values, const std::vector<std::string>& wanted, std::vector<int>* lists, int* ier);

// A debug text of a traced routine ("IN", "OK", "ERR").
void debug_text(std::string_view text);
// The failure exit of a traced routine: the code of the failure point and the exit text (13) on
// the error's trace, then the host's verdict on whether the failure stands.
int failure_exit(host::Bracket& bracket, std::string_view exit_text, int point, int* ier);

// The process set-up made the current document; the document that was current comes back when
// the scope ends, whichever way it ends, without touching the caller's ier.
class ProcessSetup {
  public:
    ProcessSetup() = default;
    ~ProcessSetup();
    ProcessSetup(const ProcessSetup&) = delete;
    ProcessSetup& operator=(const ProcessSetup&) = delete;
    // True (ier set) when a host service failed; no switch is then in force. context is handed to
    // the host as first argument.
    int open(int* ier, int context = 1);
    // Switches back now; true (ier set) when the host refuses.
    int close(int* ier);
    // The same for an outcome already in ier, which stays unless the switch fails.
    int close_keeping(int* ier);

  private:
    bool open_ = false;
    int context_ = 1, previous_ = 0, document_ = 0;
};

}  // namespace pipspc
