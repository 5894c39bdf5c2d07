#pragma once
// The date and time of a view's last update, as texts kept with the view.
#include <cstddef>
#include <string_view>

#include "host/model/model.h"

extern "C" {

// The date (22 characters, beginning "YYYY.DDD") and time (8 characters) of the view's last
// update; blanks when it was never updated.
int a10red(const int* n, const int* view, char* date, char* time, int* ier, std::size_t date_len,
           std::size_t time_len);

}  // extern "C"

namespace host::drafting {
// Records the view's last update; 0 or the host error.
int set_update_time(host::model::Model& m, int view, std::string_view date, std::string_view time);
}  // namespace host::drafting
