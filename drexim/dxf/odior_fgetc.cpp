#include "dxf/odio.h"

// End of file comes back as 255 (EOF cut to 8 bits); the caller tells it apart with odior_feof.
int odior_fgetc(std::FILE* stream) {
    return std::fgetc(stream) & 0xff;
}
