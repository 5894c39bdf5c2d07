// The command line of vlkhost: a command looked up in the table of main.cpp, its words checked
// against the forms its usage line gives, and the help, whole or of one command. A command line
// that is wrong says what is wrong and shows the usage line of the command it meant.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/vlkhost/commands.h"

namespace vlkhost {

namespace {

// Columns of the help texts, and where the list's one-line helps start.
constexpr std::size_t kWidth = 100;
constexpr std::size_t kColumn = 35;

constexpr std::string_view kModulePath = "The module path is VLK_MODULE_PATH (folders separated by ':').";
constexpr std::string_view kLibraries =
    "A library is a directory, named directly or as NAME=directory in VELKA_LIBRARIES (entries separated by ':').";

const Command* find(std::string_view name) {
    for (const Command& c : commands())
        if (c.name == name) return &c;
    return nullptr;
}

std::string usage_line(const Command& c) {
    return "usage: vlkhost " + std::string(c.name) + (c.arguments.empty() ? "" : " ") + std::string(c.arguments);
}

// The text in lines of at most kWidth columns, each after `indent` blanks.
std::string wrapped(std::string_view text, std::size_t indent) {
    std::string out, line;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t blank = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, blank - at);
        at = blank + 1;
        if (word.empty()) continue;
        if (!line.empty() && indent + line.size() + 1 + word.size() > kWidth) {
            out += std::string(indent, ' ') + line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + std::string(word);
    }
    if (!line.empty()) out += std::string(indent, ' ') + line + '\n';
    return out;
}

// The argument names of each count of words a command takes, fewest first: its usage line's
// arguments, with and without each group in brackets.
std::vector<std::vector<std::string_view>> forms(std::string_view arguments) {
    std::vector<std::vector<std::string_view>> all(1);
    std::vector<std::string_view> group;
    bool optional = false;
    const auto close = [&] {
        const std::size_t before = all.size();
        for (std::size_t k = 0; k < before; ++k) {
            if (optional) all.push_back(all[k]);
            all[k].insert(all[k].end(), group.begin(), group.end());
        }
        group.clear();
        optional = false;
    };
    for (std::size_t at = 0; at < arguments.size();) {
        const std::size_t blank = std::min(arguments.find(' ', at), arguments.size());
        std::string_view word = arguments.substr(at, blank - at);
        at = blank + 1;
        if (word.starts_with('[')) {
            close();
            optional = true;
            word.remove_prefix(1);
        }
        const bool ends = word.ends_with(']');
        if (ends) word.remove_suffix(1);
        if (!word.empty()) group.push_back(word);
        if (ends || !optional) close();
    }
    close();
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
    return all;
}

// What is wrong with a command's words, empty when one of its forms takes them.
std::string wrong_words(const Command& c, int argc, char** argv) {
    const auto n = static_cast<std::size_t>(argc);
    const std::vector<std::vector<std::string_view>> taken = forms(c.arguments);
    for (const auto& form : taken)
        if (form.size() == n) return {};
    // Fewer words than the next form takes: the names of those it lacks.
    for (const auto& form : taken)
        if (form.size() > n) {
            std::string names;
            for (std::size_t k = n; k < form.size(); ++k) names += (names.empty() ? "" : " ") + std::string(form[k]);
            return (form.size() - n == 1 ? "missing argument " : "missing arguments ") + names;
        }
    std::string extra;
    for (std::size_t k = taken.back().size(); k < n; ++k) extra += " '" + std::string(argv[k]) + "'";
    return (n - taken.back().size() == 1 ? "extra argument" : "extra arguments") + extra;
}

// Edits that turn one word into the other: characters put in, taken out, changed, or two
// neighbours swapped (the optimal string alignment distance), in rows as long as the second word.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

// The command whose name is nearest the word (in any case), when it is near enough to be meant.
const Command* nearest(std::string_view word) {
    std::string lower(word);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const Command* best = nullptr;
    std::size_t best_distance = 0;
    for (const Command& c : commands()) {
        const std::size_t d = distance(lower, c.name);
        if (d <= std::max<std::size_t>(2, c.name.size() / 3) && (!best || d < best_distance)) {
            best = &c;
            best_distance = d;
        }
    }
    return best;
}

int unknown_command(std::string_view word) {
    if (const Command* meant = nearest(word)) {
        std::fprintf(stderr, "vlkhost: unknown command '%.*s' (did you mean %.*s?)\n%s\n", int(word.size()),
                     word.data(), int(meant->name.size()), meant->name.data(), usage_line(*meant).c_str());
    } else {
        std::fprintf(stderr, "vlkhost: unknown command '%.*s'\nvlkhost help lists the commands\n", int(word.size()),
                     word.data());
    }
    return 2;
}

// The table of commands with their one-line helps, by family.
int list_commands(FILE* to) {
    std::string out = "usage: vlkhost COMMAND [ARGUMENT ...]   (vlkhost help COMMAND tells all of one command)\n";
    std::string_view family;
    for (const Command& c : commands()) {
        if (c.family.empty()) continue;
        if (c.family != family) out += std::string(c.family) + '\n';
        family = c.family;
        std::string head = "  " + std::string(c.name) + (c.arguments.empty() ? "" : " ") + std::string(c.arguments);
        head += head.size() < kColumn ? std::string(kColumn - head.size(), ' ') : '\n' + std::string(kColumn, ' ');
        out += head + std::string(c.summary) + '\n';
    }
    out += wrapped(std::string(kModulePath) + ' ' + std::string(kLibraries), 0);
    std::fputs(out.c_str(), to);
    return to == stdout ? 0 : 2;
}

}  // namespace

int command_line_error(std::string_view command, const std::string& what) {
    const Command* c = find(command);
    std::fprintf(stderr, "vlkhost: %.*s: %s\n%s\n", int(command.size()), command.data(), what.c_str(),
                 c ? usage_line(*c).c_str() : "");
    return 2;
}

int help(int argc, char** argv) {
    if (argc == 0) return list_commands(stdout);
    const Command* c = find(argv[0]);
    if (!c) return unknown_command(argv[0]);
    std::string out = usage_line(*c) + '\n' + wrapped(c->help, 2);
    if (c->arguments.find("MODULE") != std::string_view::npos || c->help.find("module path") != std::string_view::npos)
        out += std::string(kModulePath) + '\n';
    if (c->arguments.find("LIBRARY") != std::string_view::npos) out += wrapped(kLibraries, 0);
    std::fputs(out.c_str(), stdout);
    return 0;
}

int run_command_line(int argc, char** argv) {
    if (argc < 2) return list_commands(stderr);
    std::string_view word = argv[1];
    if (word == "--help" || word == "-h") word = "help";
    const Command* c = find(word);
    if (!c) return unknown_command(word);
    // A command whose words repeat ("...") checks them itself.
    if (c->arguments.find("...") == std::string_view::npos)
        if (const std::string wrong = wrong_words(*c, argc - 2, argv + 2); !wrong.empty())
            return command_line_error(c->name, wrong);
    return c->run(argc - 2, argv + 2);
}

}  // namespace vlkhost
