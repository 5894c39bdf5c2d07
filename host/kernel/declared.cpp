// Declared results of the heavy kernels, played back into the element store.
#include "host/kernel/declared.h"

#include <deque>
#include <map>
#include <utility>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/internal.h"

namespace host::kernel {
namespace {

using Key = std::pair<std::string, std::string>;
std::map<Key, std::deque<Answer>>& answers() {
    // Built on first use, so an answer can be declared from another file's static initialisers
    // without depending on their order.
    static std::map<Key, std::deque<Answer>> a;
    return a;
}

// What a declared value stands for: itself, or an element made (false for one not made).
bool resolve(std::int32_t v, const std::vector<int>& elems, std::int32_t& out) {
    // Numbers above made(0), which is -0x40000000, stand for themselves. Lower ones name an
    // element: made(1) is one below made(0), so k is 1 and elems[0] is taken. A plain integer of
    // -0x40000000 or less can therefore not be declared.
    if (v > made(0)) return out = v, true;
    const auto k = static_cast<std::size_t>(made(0) - static_cast<std::int64_t>(v));
    if (k < 1 || k > elems.size()) return false;
    out = elems[k - 1];
    return true;
}

void free_lists(std::vector<int>& lists) {
    for (int& h : lists) {
        int ignored = 0;
        if (h) gusend(&h, &ignored);
    }
    lists.clear();
}

}  // namespace

void declare(std::string_view routine, std::string_view key, Answer answer) {
    answers()[{std::string(routine), std::string(key)}].push_back(std::move(answer));
}

void reset() noexcept { answers().clear(); }

bool is_declared(std::string_view routine, std::string_view key) {
    // Looks the key up in the same order as play, the exact key and then the empty one, but uses
    // up no answer and makes no journal entry.
    for (std::string_view k : {key, std::string_view()}) {
        auto it = answers().find({std::string(routine), std::string(k)});
        if (it != answers().end() && !it->second.empty()) return true;
    }
    return false;
}

std::string key_of(std::initializer_list<int> inputs) {
    // An empty list gives the empty key, which stands for the routine as a whole.
    std::string k;
    for (int v : inputs) {
        if (!k.empty()) k += ' ';
        k += std::to_string(v);
    }
    return k;
}

int play(std::string_view routine, std::string_view key, model::Model& m, Played& out, std::size_t ints) {
    out = {};
    // The journal comes first, so a fault injected there returns before an answer is taken from
    // the queue.
    if (int e = journal::enter(routine, key)) return e;
    auto it = answers().find({std::string(routine), std::string(key)});
    if (it == answers().end()) it = answers().find({std::string(routine), std::string()});
    if (it == answers().end() || it->second.empty())
        return post_error(kNotDeclared, {routine, key});
    // This must be a copy, since pop_front destroys the front answer. An answer is used up even if
    // playing it fails further down.
    const Answer a = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();

    // Each failure below restores this snapshot, so elements made before the failing step do not
    // stay in the model.
    const model::Snapshot before(m);
    for (const Created& c : a.creates) {
        // Integers go two to a word, rounded up, and the reals follow. Three integers take words 0
        // and 1, the third at byte 0 of word 1, and the first real is word 2.
        const std::size_t int_words = (c.ints.size() + 1) / 2;
        std::vector<model::Word> block(int_words + c.reals.size());
        for (std::size_t i = 0; i < c.reals.size(); ++i) model::set_real(block[int_words + i], c.reals[i]);
        for (std::size_t i = 0; i < c.ints.size(); ++i) {
            std::int32_t v = 0;
            // Only elements already made can be named, so a block may refer to earlier creations
            // but not to itself or later ones.
            if (!resolve(c.ints[i], out.made, v)) {
                before.restore(m);
                out = {};
                return post_error(kNotDeclared, {routine, "an element not made"});
            }
            model::set32(block[i / 2], (i % 2) * 4, v);
        }
        int elem = 0;
        if (const int code = model::add_element(m, c.type, c.form, block, &elem)) {
            before.restore(m);
            out = {};
            return code;
        }
        out.made.push_back(elem);
    }
    for (const auto& items : a.lists) {
        std::vector<int> elems;
        for (std::int32_t v : items) {
            std::int32_t e = 0;
            if (!resolve(v, out.made, e)) {
                // The lists are freed by hand on each failure path, apart from the restore of the
                // model.
                free_lists(out.lists);
                before.restore(m);
                out = {};
                return post_error(kNotDeclared, {routine, "an element not made"});
            }
            elems.push_back(e);
        }
        int h = 0, ier = 0;
        if (model::element_list(elems, &h, &ier)) {
            free_lists(out.lists);
            before.restore(m);
            out = {};
            return ier;
        }
        out.lists.push_back(h);
    }
    for (std::int32_t v : a.ints) {
        std::int32_t e = 0;
        if (!resolve(v, out.made, e)) {
            free_lists(out.lists);
            before.restore(m);
            out = {};
            return post_error(kNotDeclared, {routine, "an element not made"});
        }
        out.ints.push_back(e);
    }
    // A success must say every value the routine hands out: none is made up.
    if (a.code == 0 && out.ints.size() < ints) {
        free_lists(out.lists);
        before.restore(m);
        out = {};
        return post_error(kNotDeclared, {routine, "too few values"});
    }
    out.reals = a.reals;
    // A declared error is still a successful play: the return is 0, the created elements stay, and
    // the caller has to look at out.code.
    out.code = a.code;
    return 0;
}

void give_lists(const Played& p, std::initializer_list<int*> outs) {
    std::size_t k = 0;
    for (int* o : outs) *o = k < p.lists.size() ? p.lists[k++] : 0;
    // With no outputs given, this frees all the lists. The handles in p are not cleared, so a
    // second call with the same p would free them again.
    for (; k < p.lists.size(); ++k) {
        int h = p.lists[k], ignored = 0;
        gusend(&h, &ignored);
    }
}

}  // namespace host::kernel
