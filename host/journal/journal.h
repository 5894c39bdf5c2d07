#pragma once
// Call journal and fault injection of the host stand-in.
//
// A stand-in routine calls host::journal::enter() first with its name and, where a caller's
// argument tells calls apart, a key. Tests read which routines ran (record(true)) and tell a
// routine to fail on its n-th call from now, optionally only for calls with a given key:
//
//   host::journal::fail("CRKCCT", 7);          // the next CRKCCT gives error word 7
//   if (int e = host::journal::enter("CRKCCT")) return host::fail(err, e);
//
// With nothing recorded and nothing injected a call costs one test.
#include <string>
#include <string_view>
#include <vector>

namespace host::journal {

struct Call {
    std::string routine;
    std::string key;
};

// Records the call (while recording) and gives the code injected for it, 0 for none. An injected
// fault is used up by the call it hits.
int enter(std::string_view routine, std::string_view key = {});

// The routine's nth call from now (1 = the next) gives code; with a key, only calls of that key
// are counted.
void fail(std::string_view routine, int code, int nth = 1, std::string_view key = {});

// Recording on or off (off at start); the calls recorded since the last reset.
void record(bool on);
const std::vector<Call>& calls();
int count(std::string_view routine);

// Forgets the calls and every fault not used up; recording goes off.
void reset();

}  // namespace host::journal
