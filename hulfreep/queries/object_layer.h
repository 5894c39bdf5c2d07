#pragma once
// How HULFREEP calls on the host's object layer and its lists: owned list handles, reading and
// appending 4-byte handles and 8-character names, and the family tests whose "not of the family"
// answer is no failure.
#include <cstddef>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"

namespace hulfreep {

inline constexpr int kNotOfFamily = 11210;
// The structure queries' own refusal: nothing found where the question needs something.
inline constexpr int kQueryRefused = 4;

// A host list handle freed at the end of its scope unless released to the caller.
class OwnedList {
public:
    OwnedList() = default;
    explicit OwnedList(int handle) noexcept : handle(handle) {}
    OwnedList(OwnedList&& other) noexcept : handle(other.release()) {}
    ~OwnedList() { reset(); }
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    void reset() noexcept;
    int release() noexcept {
        const int h = handle;
        handle = 0;
        return h;
    }
    int handle = 0;
};

// Frees a list whose handle is not 0 (its error dropped) and sets the handle to 0.
void free_list(int* handle) noexcept;
// The number of entries of a list (0 for handle 0), with its item size.
int list_count(int handle, int* count, int* ier, int* item_size = nullptr);
// The 4-byte handles of a list (none for handle 0).
int read_handles(int handle, std::vector<int>& out, int* ier);
// The 8-character names of a list.
int read_names(int handle, std::vector<host::Name8>& out, int* ier);
// Appends a handle or a name, creating the list when its handle is 0.
int push_handle(int* handle, int value, int* ier);
int push_name(int* handle, const host::Name8& name, int* ier);
// Appends an 8-byte big-endian double to a list of 8-byte items (which must exist).
int push_double(int list, double value, int* ier);

// The class of an object.
int class_of(const int* model, int object, host::Name8* cls, int* ier);

// Drops the pending error of an answer that is no failure, and clears ier. The object layer's
// pending changes stay: they are the caller's work, not the answer's.
void forget_error(int* ier) noexcept;

// Whether a class or part type is of a family (host ibipvo with one name). With tolerant, any
// error means "not of it" and is dropped; otherwise only kNotOfFamily is, and another error fails.
int of_family(std::string_view family, const host::Name8& name, bool* of, int* ier, bool tolerant = true);

// The trace bracket of a query entry: the routine's bracket with the trace labels "IN", "OK" and
// "ERR" (in lower case for the entries that write them so).
class QueryTrace {
public:
    QueryTrace(std::string_view name, int* ier, bool lower_labels = false) noexcept;
    int ok() noexcept;
    int fail() noexcept;
    int fail(int code) noexcept {
        *ier_ = code;
        return fail();
    }

private:
    void label(std::string_view text) const noexcept;
    host::Bracket bracket_;
    int* ier_;
    bool lower_;
};

}  // namespace hulfreep
