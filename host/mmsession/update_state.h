#pragma once
// What a model's update state is made from (HM158, HM022): the date of a reference's place, whether
// the place still holds the model, fields added to a descriptor area and the title of a reference.
#include <cstddef>
#include <cstdint>

extern "C" {

// Adds a field of count 1 and length characters (type "C") under a 4-character key.
int mdacre(const std::int64_t* area, const char* key, const char* type, const int* count,
           const int* length, const char* value, int* ier, std::size_t key_len,
           std::size_t type_len, std::size_t value_len);
// The date of the area's place as 14 characters "YYMMDDhh mm.ss" (UTC): 0 with it, 2 when the
// place has no date (not a file, or no file there), 1 on failure.
int mdmdat(const std::int64_t* area, char* date, int* ier, std::size_t date_len);
// 0 when the area's place of the method still holds a model, else 1.
int mdmlost(const char* method, const std::int64_t* area, std::size_t method_len);
// The title (title_len characters, blank padded) of a reference: its last part after a "/"; the
// path the part before it.
int g7mqnm(const char* method, const int* length, const char* reference, const int* title_len,
           char* title, int* path_len, char* path, int* ier, std::size_t method_len,
           std::size_t reference_len, std::size_t title_size, std::size_t path_size);

// A loaded model whose update record says its origin is newer is read again from its origin into
// its number: updated 1. mdlusup then takes the zone object's record off.
int mdlupdt(const int* zone, int* updated, int* ier);
int mdlusup(const int* zone, int* ier);
// A list (host list of ints) of the zone objects of the session's loaded models, with its count.
int g7mlso(int* list, int* count, int* ier);
// Clears the posted warnings.
int mdlwini();

}  // extern "C"

namespace host::mmsession {
inline constexpr int kNoOriginDate = 2;
inline constexpr std::size_t kDateLen = 14;
}  // namespace host::mmsession
