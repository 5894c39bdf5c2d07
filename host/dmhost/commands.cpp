// The command service: a command text's words become a program and its arguments, started
// directly; no shell ever sees the text.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"

extern char** environ;

extern "C" {

int cmdexv(const char* text, const int* len, int* status, int* ier, std::size_t text_len) {
    *status = 0;
    if (int e = host::journal::enter("CMDEXV")) return host::fail(ier, e);
    const std::string_view t(text, std::min<std::size_t>(std::size_t(std::max(*len, 0)), text_len));
    std::vector<std::string> words;
    for (std::size_t i = 0; i < t.size();) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\0')) ++i;
        const std::size_t b = i;
        while (i < t.size() && t[i] != ' ' && t[i] != '\0') ++i;
        if (i > b) words.emplace_back(t.substr(b, i - b));
    }
    if (words.empty()) return host::fail(ier, 1);
    // The program is looked up on the search path: the text names no file of its own choosing
    // and no option of the spawn.
    if (words[0].find('/') != std::string::npos || words[0][0] == '-') return host::fail(ier, 3);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return host::fail(ier, 2);
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0)
        if (errno != EINTR) return host::fail(ier, 2);
    *status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + (WIFSIGNALED(ws) ? WTERMSIG(ws) : 0);
    return host::succeed(ier);
}

}  // extern "C"
