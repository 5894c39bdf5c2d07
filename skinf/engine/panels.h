#pragma once
// Panel objects of the form tools' panels. The objects stay from one command to the next, so an
// object that stands is not made again: a second making would fail and leave the panel unusable.
#include <cstring>
#include <initializer_list>
#include <utility>

#include "host/dialogue/fields.h"

namespace skinf::engine {

inline int panel_exists(const char* name, bool& answer, int* ier) {
    int e = 0;
    if (hmkqee(name, &e, ier, std::strlen(name))) return 1;
    answer = e != 0;
    return 0;
}

// Makes the object unless it stands, with its attributes when it is made.
inline int panel_object(const char* parent, const char* cls, const char* name, int* ier,
                        std::initializer_list<std::pair<const char*, int>> attributes = {}) {
    bool there = false;
    if (panel_exists(name, there, ier)) return 1;
    if (there) return 0;
    if (hmkcre(parent, cls, name, ier, std::strlen(parent), std::strlen(cls), std::strlen(name))) return 1;
    for (const auto& [attribute, value] : attributes)
        if (hmkati(attribute, &value, ier, std::strlen(attribute))) return 1;
    return 0;
}

inline int panel_available(const char* name, int on, int* ier) { return hmkavl(name, &on, ier, std::strlen(name)); }

// The id of a dialogue variable of the running segments.
inline int variable_id(const char* key, int& id, int* ier) {
    const int len = int(std::strlen(key));
    return gmiqid(&len, key, &id, ier, std::size_t(len));
}

}  // namespace skinf::engine
