// The date and time of a view's last update (see update_dates.h).
#include "host/drafting/update_dates.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/drafting/internal.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

using namespace host::model;
using host::drafting::kTextBase;

namespace {

constexpr const char* kUpdateTime = "A10UPDTM";
constexpr std::size_t kUpdateDateSize = 22;
constexpr std::size_t kUpdateTimeSize = 8;
constexpr std::size_t kUpdateTextSize = kUpdateDateSize + kUpdateTimeSize;

}  // namespace

int host::drafting::set_update_time(Model& m, int view, std::string_view date,
                                    std::string_view time) {
    std::string text(kUpdateTextSize, ' ');
    std::memcpy(text.data(), date.data(), std::min(date.size(), kUpdateDateSize));
    std::memcpy(text.data() + kUpdateDateSize, time.data(), std::min(time.size(), kUpdateTimeSize));
    return set_parameter(m, kUpdateTime, kTextBase + int(kUpdateTextSize), 1, text.data(), view);
}

extern "C" {

int a10red(const int* n, const int* view, char* date, char* time, int* ier, std::size_t date_len,
           std::size_t time_len) {
    host::pad(date, date_len);
    host::pad(time, time_len);
    if (int e = host::journal::enter("A10RED", std::to_string(*view))) return host::fail(ier, e);
    Model* m = host::drafting::view_model(n, *view, ier);
    if (!m) return host::kFailed;
    std::span<const Word> b;
    if (!host::drafting::stored(*m, kUpdateTime, true, &b, *view))
        return refuse(ier, err::kBadValue, {kUpdateTime}, {*view});
    if (b.empty()) return host::succeed(ier);
    if (get32(b[1], 0) != kTextBase + int(kUpdateTextSize))
        return refuse(ier, err::kBadValue, {kUpdateTime}, {*view});
    std::string text(kUpdateTextSize, ' ');
    read_parameter_values(b, kTextBase + int(kUpdateTextSize), 1, text.data());
    std::memcpy(date, text.data(), std::min(date_len, kUpdateDateSize));
    std::memcpy(time, text.data() + kUpdateDateSize, std::min(time_len, kUpdateTimeSize));
    return host::succeed(ier);
}

}  // extern "C"
