#pragma once
// File areas of the ship application (HM016): j70fall attaches an area of an application to the
// directory its declaration names (root "VLKAEC", key "VLKAEC.DATA.QWT.PNX." and the area), so that
// the sequential-file services reach its files; the attachment is released with gifres under the
// area's name. Status "OLD" asks for a directory that exists. An area attached already stays so.
// The work word is the host's own and comes back 0. Errors: kAreaNotDeclared (T1 the area) when
// the key is missing, kAreaMissing (T1 the directory) when the directory is not there.
#include <cstddef>

extern "C" {

int j70fall(const char* application, const char* area, const char* status, int* work, int* ier,
            std::size_t application_len, std::size_t area_len, std::size_t status_len);

}  // extern "C"

namespace host::ship {

inline constexpr int kAreaNotDeclared = 31961;
inline constexpr int kAreaMissing = 31962;

}  // namespace host::ship
