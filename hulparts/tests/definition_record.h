#pragma once
// A decoded part definition as the structure writer hands it on: a value pile of group keys, its
// companion stack of field stacks, and the two element-stack lists (one stack of elements, or 0,
// for each entry), built group by group and freed with everything they hold.
#include <cstdint>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/lists/lists.h"
#include "host/tests/host_fixture.h"

namespace hulparts_test {

struct DefField {
    int number = 0;
    enum Kind { kText, kInt, kReal } kind = kText;
    std::string text;
    int integer = 0;
    double real = 0;
};
inline DefField text(int f, std::string t) { return {f, DefField::kText, std::move(t)}; }
inline DefField integer(int f, int v) { return {f, DefField::kInt, {}, v}; }
inline DefField real(int f, double v) { return {f, DefField::kReal, {}, 0, v}; }

class DefinitionRecord {
public:
    DefinitionRecord() { pile = stack_of(4), stack = stack_of(4), list1 = stack_of(4), list2 = stack_of(4); }
    ~DefinitionRecord() {
        int ier = 0;
        for (int* s : {&stack, &list1, &list2}) {
            for (int h : words(*s))
                if (h) gusend(&h, &ier);
        }
        for (int* s : {&pile, &stack, &list1, &list2})
            if (*s) gusend(s, &ier);
    }
    DefinitionRecord(const DefinitionRecord&) = delete;
    DefinitionRecord& operator=(const DefinitionRecord&) = delete;

    // A group of fields under a key, with the stack of elements made for it (none: 0).
    void group(int key, const std::vector<DefField>& fields, const std::vector<int>& elements = {}) {
        const int values = stack_of(52);
        for (const DefField& f : fields) {
            unsigned char e[52] = {};
            host::store_be32(e, static_cast<std::uint32_t>(f.number));
            if (f.kind == DefField::kInt) {
                host::store_be32(e + 4, static_cast<std::uint32_t>(f.integer));
            } else if (f.kind == DefField::kReal) {
                host::store_be_f64(e + 4, f.real);
            } else {
                std::string t = f.text;
                t.resize(48, ' ');
                std::copy(t.begin(), t.end(), e + 4);
            }
            int at = 0, ier = 0;
            guspus(&values, e, &at, &ier);
        }
        push(pile, key);
        push(stack, values);
        int made = 0;
        if (!elements.empty()) {
            made = stack_of(4);
            for (int el : elements) push(made, el);
        }
        push(list1, made);
        push(list2, 0);
    }
    // The fields of the entry-th group under a key: their numbers and 48-byte values.
    std::vector<std::pair<int, std::string>> fields(int key, int entry = 1) const {
        const std::vector<int> keys = words(pile), stacks = words(stack);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] != key || --entry != 0) continue;
            std::vector<std::pair<int, std::string>> out;
            int size = 0, n = 0, ier = 0, h = stacks[i];
            gusinf(&h, &size, &n, &ier);
            for (int k = 1; k <= n; ++k) {
                unsigned char e[52];
                gusrea(&h, &k, e, &ier);
                out.emplace_back(static_cast<int>(host::load_be32(e)), std::string(reinterpret_cast<char*>(e + 4), 48));
            }
            return out;
        }
        return {};
    }
    // The texts a field holds in the entry-th group under a key.
    std::vector<std::string> texts(int key, int field, int entry = 1) const {
        std::vector<std::string> out;
        for (const auto& [f, v] : fields(key, entry))
            if (f == field) out.push_back(v);
        return out;
    }
    static std::vector<int> words(int s) { return list_words(s); }

    int pile = 0, stack = 0, list1 = 0, list2 = 0;

private:
    static int stack_of(int size) {
        int h = 0, ier = 0;
        gusini(&size, &h, &ier);
        return h;
    }
    static void push(int s, int v) {
        unsigned char w[4];
        host::store_be32(w, static_cast<std::uint32_t>(v));
        int at = 0, ier = 0;
        guspus(&s, w, &at, &ier);
    }
};

}  // namespace hulparts_test
