#pragma once
// A command string of the command language run through the front end's command streams: bound to
// a label, declared, fetched and executed command by command, closed and the label dropped.
#include <cstddef>

namespace pdstream {
inline constexpr int kLocalStatus90 = 16176;   // the front end's local status 90 for a command
inline constexpr int kLocalStatus905 = 16485;  // the front end's local status 905 for a command
inline constexpr int kMaxCommandString = 32767;
}  // namespace pdstream

extern "C" {

// For extraction: around every command the current list-stream label's memory area is blanked,
// grown while the front end finds it too small and cut back to what was written plus 10 bytes.
int dmcsex(const char* label, const char* command, const int* length, int* ier,
           std::size_t label_len, std::size_t command_len);
// For insertion and deletion: the commands only.
int dmcsin(const char* label, const char* command, const int* length, int* ier,
           std::size_t label_len, std::size_t command_len);

}  // extern "C"
