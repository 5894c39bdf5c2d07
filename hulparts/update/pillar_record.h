#pragma once
// Helpers the pillar routines share: value slots of a record, 16-character names and the offset a
// location connection holds for a pillar.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/lists/lists.h"
#include "host/ship/ship_services.h"
#include "hulparts/value_pile.h"

namespace hulparts::pillar {

inline constexpr std::size_t kNameLen = 16;
using Slot = std::array<unsigned char, 48>;

// A text blank-padded to the slot; a real in the slot's first 8 bytes, the rest filled with rest.
Slot text_slot(std::string_view text);
Slot real_slot(double value, unsigned char rest);
// An identifier of the host's reader cut to 16 characters (a length below 0 counts as 0).
std::string cut16(const char* identifier, int length);
// The 16-character name of an object; blanks for 0.
int name16(const int* model, int object, std::string* name, int* ier);
// The index-th real of a field in the record's first entry under a key (0 when not a real).
int record_real(const int* pile, const int* stack, int key, int field, int index, double* value, int* ier);
// The offset "F2LOPOOF" a connection holds for the pillar; 0 for no connection.
int connection_offset(const int* model, int connection, const int* pillar, const char* pillar_cls, double* offset,
                      int* ier);

// The connections of an object in a role (gj7rcxms, word 1), released with their piles.
struct PillarFound {
    int connections = 0, classes = 0, elements = 0, fourth = 0;
    PillarFound() = default;
    PillarFound(const PillarFound&) = delete;
    PillarFound& operator=(const PillarFound&) = delete;
    ~PillarFound() { release(); }
    void release() {
        int scratch = 0;
        for (int* s : {&connections, &classes}) {
            if (*s && gusend(s, &scratch)) free_stack(s);
            *s = 0;
        }
        for (int* s : {&elements, &fourth})
            if (finppl(s, &scratch)) free_stack_of_stacks(s);
    }
    int read(const int* model, int object, const char* cls, int count, const char* type, const char* role, int* ier) {
        release();
        const int word = 1;
        return gj7rcxms(model, &object, cls, &word, &count, type, role, &connections, &classes, &elements, &fourth,
                        ier, 8, 8, 8);
    }
    // The connections with their classes and the first element each holds (0 when none).
    int list(std::vector<int>& out, std::vector<host::Name8>& classes_out, std::vector<int>& firsts, int* ier) const {
        std::vector<int> per;
        if (read_words(connections, out, ier) || read_words(elements, per, ier))
            return host::kFailed;
        classes_out.assign(out.size(), host::Name8());
        firsts.assign(out.size(), 0);
        for (std::size_t i = 0; i < out.size(); ++i) {
            int at = static_cast<int>(i) + 1;
            if (gusrea(&classes, &at, classes_out[i].data(), ier)) return host::kFailed;
            std::vector<int> held;
            if (i < per.size() && read_words(per[i], held, ier)) return host::kFailed;
            if (!held.empty()) firsts[i] = held.front();
        }
        return host::kOk;
    }
};

}  // namespace hulparts::pillar
