// The batch reporter's commands: a batch program run (batch) and a user's logon written (logon-add).
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "host/report/report.h"
#include "host/vlkhost/commands.h"

namespace vlkhost {

// Runs a batch program. Only a module whose header says it is one is started, and only under the
// login name that header gives: a name given on the command line would be taken on trust.
int batch(const char* module, const char* parameter) {
    int ier = 0;
    const host::binder::Module* m = host::binder::load(module, &ier);
    if (!m) return report(ier);
    if (m->header.kind != host::frame::Kind::Batch || m->header.login.text().empty()) {
        std::fprintf(stderr, "vlkhost: %s is not a batch program with a login name\n", module);
        return 2;
    }
    void* fn = host::binder::start_routine(module, &ier);
    if (!fn) return report(ier);
    using Start = int (*)(const char*, const int*, std::size_t);
    const std::string param = parameter ? parameter : "";
    const int len = static_cast<int>(param.size());
    host::binder::ModuleScope running(m->block);
    return reinterpret_cast<Start>(fn)(param.c_str(), &len, param.size());
}

namespace {

// One line of standard input without its line end; asked for with no echo on a terminal.
bool read_password(const char* prompt, std::string& out) {
    const bool tty = ::isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (tty) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        if (::tcgetattr(STDIN_FILENO, &saved) != 0) return false;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) return false;
    }
    out.clear();
    int c;
    // The whole line is read; one past any password's length is kept to be refused as too long.
    while ((c = std::getchar()) != EOF && c != '\n')
        if (out.size() <= 256) out.push_back(char(c));
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputc('\n', stderr);
    }
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return c == '\n' || (c == EOF && !out.empty());
}

}  // namespace

int logon_add(const char* folder, const char* group, const char* user) {
    std::string password, again;
    const bool tty = ::isatty(STDIN_FILENO) == 1;
    bool read = read_password("Password: ", password);
    if (read && tty) read = read_password("Password again: ", again) && again == password;
    std::string why;
    const bool written = read && host::report::add_logon(folder, group, user, password,
                                                         host::report::interactive_limits(), why);
    ::explicit_bzero(password.data(), password.size());
    ::explicit_bzero(again.data(), again.size());
    if (!read) {
        std::fprintf(stderr, "vlkhost: %s\n", tty ? "the two passwords differ: give the same one twice"
                                         : "no password on standard input: give it there as one line");
        return 1;
    }
    if (!written) {
        std::fprintf(stderr, "vlkhost: the logon of %s is not written: %s\n", user, why.c_str());
        return 1;
    }
    std::printf("logon of %s of group %s written to %s/logons\n", user, group, folder);
    return 0;
}

}  // namespace vlkhost
