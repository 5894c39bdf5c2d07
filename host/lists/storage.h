#pragma once
// Pieces shared by the list, work-area and table routines of the host (not for modules).
#include <climits>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/errors/errors.h"

namespace host {

// Objects by handle. Handles count up from 1 and are not given again while the counter lasts, so
// a stale handle is refused instead of reaching another caller's object.
template <class T>
class HandleTable {
  public:
    int add(T item) {
        while (items_.contains(next_)) advance();
        const int h = next_;
        items_.emplace(h, std::move(item));
        advance();
        return h;
    }
    T* find(int handle) noexcept {
        auto it = items_.find(handle);
        return it == items_.end() ? nullptr : &it->second;
    }
    void erase(int handle) noexcept { items_.erase(handle); }
    std::size_t size() const noexcept { return items_.size(); }

  private:
    void advance() noexcept { next_ = next_ == INT_MAX ? 1 : next_ + 1; }
    std::unordered_map<int, T> items_;
    int next_ = 1;
};

// Fails with code after making it the pending error with these parameters.
inline int refuse(int* ier, int code, std::initializer_list<int> ints = {},
                  std::initializer_list<std::string_view> texts = {}) noexcept {
    return fail(ier, post_error(code, texts, ints));
}

std::size_t live_lists() noexcept;
std::size_t live_areas() noexcept;
std::size_t live_tables() noexcept;

}  // namespace host
