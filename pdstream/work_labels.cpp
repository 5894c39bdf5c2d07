// Names of work labels made of a few parts, freed, checked or varied as asked.
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/strings/strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"

namespace {

using namespace pdstream;

// A part without its leading and trailing blanks, into the name from position at (0-based).
bool put_part(const char* part, std::size_t part_len, int width, char* name, int at, int* ier) {
    const int mode = 3, in = int(part_len);
    char packed[12];
    int plen = int(sizeof packed), err = 0, moved = 0;
    const bool stripped = crksup(&mode, part, &in, packed, &plen, &err, part_len, sizeof packed) == 0 && err == 0;
    if (stripped && plen > width) err = 7;
    if (stripped && err == 0 && plen > 0)
        crkcop(packed, &plen, name + at, &moved, &err, sizeof packed, std::size_t(width));
    if (stripped && err == 0) return true;
    if (err == 0) err = 1;
    *ier = kBadName;
    const int one = 1, none = 0;
    guepar(ier, &one, &err, &none, nullptr, &none, nullptr, nullptr, 0);
    return false;
}

// The look-up's "no label" is an answer here, not an error: it does not stay pending.
void drop_lookup_miss() {
    if (host::pending_error() == kNoLabel) guerjo();
}

}  // namespace

extern "C" {

int dmuglb(const int* file_flag, const int* flag2, const char* part4, const char* part12, const int* mode,
           char* label, int* ier, std::size_t part4_len, std::size_t part12_len, std::size_t label_len) {
    *ier = 0;
    char name[kLabelName];
    std::memset(name, 'X', sizeof name);
    name[0] = *file_flag == 1 ? 'F' : ':';
    name[1] = *flag2 == 1 ? '1' : '0';
    name[18] = 'F';
    if (!put_part(part4, part4_len, 4, name, 2, ier) || !put_part(part12, part12_len, 12, name, 6, ier)) return 1;
    host::copy_out(std::string_view(name, sizeof name), label, label_len);
    if (*mode < 0 || *mode > 2) return host::fail(ier, kBadMode);
    int length = 0, address = 0;
    char kind[kLabelKind];
    const auto look = [&] {
        dmlbre(name, &length, kind, &address, ier, sizeof name, sizeof kind);
        return *ier;
    };
    const int found = look();
    if (found != 0 && found != kNoLabel) return 1;
    switch (*mode) {
        case 0:
            if (found == 0) {
                int ignored = 0;
                dmlbde(name, &ignored, sizeof name);
            }
            drop_lookup_miss();
            return host::succeed(ier);
        case 1:
            if (found == kNoLabel) {
                drop_lookup_miss();
                return host::succeed(ier);
            }
            *ier = kLabelTaken;
            {
                const int none = 0, one = 1, len = kLabelName;
                guepar(ier, &none, nullptr, &none, nullptr, &one, &len, name, sizeof name);
            }
            return 1;
        default:
            if (found == 0) {
                int r = 0;
                for (char digit = '1'; digit <= '9' && r == 0; ++digit) {
                    name[18] = digit;
                    r = look();
                }
                if (r == 0) return host::fail(ier, kNoLabel);
                if (r != kNoLabel) return 1;
            }
            drop_lookup_miss();
            host::copy_out(std::string_view(name, sizeof name), label, label_len);
            return host::succeed(ier);
    }
}

}  // extern "C"
