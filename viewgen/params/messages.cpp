// Message parameters of the panel steps (see messages.h).
#include "viewgen/params/messages.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/callconv.h"
#include "host/errors/errors.h"

// Copies the three lists into fixed arrays and passes them to one guepar call as counts and
// pointers. Each list is cut at four entries, so a fifth value is dropped without an error.
int viewgen::attach_parameters(const int* ier, std::initializer_list<int> ints,
                               std::initializer_list<std::string_view> texts, std::initializer_list<double> reals) {
    std::array<int, 4> values{};
    std::array<char[80], 4> fields{};
    std::array<int, 4> lens{};
    const int ni = int(std::min(ints.size(), values.size()));
    const int nt = int(std::min(texts.size(), fields.size()));
    std::copy_n(ints.begin(), ni, values.begin());
    for (int i = 0; i < nt; ++i) {
        const std::string_view t = texts.begin()[i];
        host::pad(fields[std::size_t(i)], sizeof fields[0]);
        // A longer text is cut to 80 characters and its length is given as 80; a text of 3 keeps
        // 77 blanks behind it.
        const std::size_t n = std::min(t.size(), sizeof fields[0]);
        std::memcpy(fields[std::size_t(i)], t.data(), n);
        lens[std::size_t(i)] = int(n);
    }
    std::array<double, 4> real_values{};
    const int nr = int(std::min(reals.size(), real_values.size()));
    std::copy_n(reals.begin(), nr, real_values.begin());
    return guepar(ier, &ni, values.data(), &nr, real_values.data(), &nt, lens.data(), fields[0], sizeof fields[0]);
}
