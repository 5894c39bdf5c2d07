#pragma once
// The write context as a test finds it in the host's work area: its header cells and its queued
// statements, and the module's attribute writer that opens one.
#include <string>
#include <vector>

#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/globals/globals.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/tests/fixed_texts.h"
#include "pdqryobj/tests/module_areas.h"

namespace pdqrytest {

using AttributeWriter = decltype(dmgiwa);
// Not an entry of the module: found by its symbol.
inline AttributeWriter* attribute_writer() {
    static auto f = reinterpret_cast<AttributeWriter*>(module_symbol("dmgiwa"));
    return f;
}

inline unsigned char* ensor_at(int w) { return host::ensor().bytes().data() + std::size_t(w - 1) * 4; }
inline int ensor_word(int w) { return std::int32_t(host::load_be32(ensor_at(w))); }

struct OpenContext {
    bool open = false;
    int first = 0, pos = 0, size = 0;  // first: word 0 of the area, as an ensor word
    std::vector<std::string> queue;    // the statements, their trailing blanks dropped
    std::string cell(int c) const { return std::string(reinterpret_cast<const char*>(ensor_at(first + 2 * c)), 8); }
};
inline OpenContext open_context() {
    OpenContext a;
    int kind = 0, e = 0;
    if (envinq("DATMGT03", &kind, &a.size, &a.pos, &e, 8) != 0 || e != 0) return a;
    a.open = true;
    a.first = 2 * a.pos - 1;
    int at = a.first + 103;
    for (int i = 0; i < ensor_word(a.first + 102); ++i) {
        std::string s(reinterpret_cast<const char*>(ensor_at(at + 1)), std::size_t(4 * (ensor_word(at) - 1)));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        a.queue.push_back(s);
        at += ensor_word(at);
    }
    return a;
}

// The identifier literal of an 8-byte identifier.
inline std::string identifier_literal(const std::string& id) {
    return pdqtest::hex(id);
}

}  // namespace pdqrytest
