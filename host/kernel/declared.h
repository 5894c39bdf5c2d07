#pragma once
// Declared results of the heavy kernels: the kernels that the modules only orchestrate (skin
// fillets, relimits, offsets, skin making) answer what a test declared for the routine and its
// inputs: the elements the call creates in the store, the lists it hands out, further integers
// and reals, and its code.
//
//   host::kernel::Answer a;
//   a.creates.push_back({130, 1, mesh_ints});    // made in the model; made(1) names it
//   a.lists.push_back({made(1)});                 // a host list of 4-byte items handed out
//   host::kernel::declare("GSSTSK", "12 1 14 -1", a);
//
// A call whose routine and key (or routine alone, declared with key "") have no answer fails with
// kNotDeclared. Answers declared more than once for a key are played in order; the last stays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/model/model.h"

namespace host::kernel {

inline constexpr int kNotDeclared = 9471;  // texts 1 and 2: the routine and the key of the call

// Stands, in a declared block, list or integer, for the k-th element (1-based) the call created.
constexpr std::int32_t made(int k) noexcept { return -0x40000000 - k; }

// An element a call creates: type, form and its data block as 32-bit integers, two to a word
// (big-endian).
struct Created {
    Created() = default;
    Created(int t, int f, std::vector<std::int32_t> i = {}, std::vector<double> r = {})
        : type(t), form(f), ints(std::move(i)), reals(std::move(r)) {}
    int type = 0, form = 1;
    std::vector<std::int32_t> ints;
    std::vector<double> reals;  // words after the integers' (a point's coordinates)
};

struct Answer {
    int code = 0;  // the call's error word; the outputs are handed out all the same
    std::vector<Created> creates;
    std::vector<std::vector<std::int32_t>> lists;
    std::vector<std::int32_t> ints;
    std::vector<double> reals;
};

void declare(std::string_view routine, std::string_view key, Answer answer);
// Whether an answer stands declared for the routine and key (or the routine alone).
bool is_declared(std::string_view routine, std::string_view key);
void reset() noexcept;

// The key of a call from its integer inputs: "12 1 14 -1".
std::string key_of(std::initializer_list<int> inputs);

// What a call handed out: the elements made, the handles of the lists, the integers and reals.
struct Played {
    int code = 0;
    std::vector<int> made, lists;
    std::vector<std::int32_t> ints;
    std::vector<double> reals;
};
// Plays the answer declared for the call into model m (journal entry and fault injection
// included). Gives 0 with the outputs in out (out.code the declared code), or the host error of
// a call that cannot be played: the injected fault, kNotDeclared (posted; also for an answer of
// code 0 with fewer than `ints` integers, the values the routine hands out), or the store's
// code; nothing made is left behind then.
int play(std::string_view routine, std::string_view key, model::Model& m, Played& out, std::size_t ints = 0);

// Hands the lists of a played answer to a routine's outputs, in order (a missing one is 0), and
// frees those declared beyond them.
void give_lists(const Played& p, std::initializer_list<int*> outs);

}  // namespace host::kernel
