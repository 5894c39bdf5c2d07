#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kxelib/mpm/mpm_int.h"

namespace {

// One conversion found in the text, in text order.
struct MPM__WORK {
    std::size_t position;        // of its "%"
    std::size_t length;          // of the whole conversion
    MPM_CONVERSION* conversion;  // none for a percent sign
};

// The conversion records by argument number. Frees every result and the tree, also when a
// directive leaves by throwing.
struct MPM__WORKTREE {
    OTM_TREE* tree;
    ~MPM__WORKTREE() {
        if (!tree) return;
        tree->cursor = 0;
        while (auto* conversion = static_cast<MPM_CONVERSION*>(otm_CycleTree(0, tree))) {
            std::free(conversion->result);
        }
        otm_DeleteTree(0, tree);
    }
};

int mpm__Digits(const char* s, std::size_t* at) {
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(s[*at]))) {
        value = std::min<long>(value * 10 + (s[*at] - '0'), INT_MAX);
        ++*at;
    }
    return static_cast<int>(value);
}

// Width or precision: digits, "*" (-2: taken from the arguments) or absent (-1).
int mpm__Amount(const char* s, std::size_t* at) {
    if (std::isdigit(static_cast<unsigned char>(s[*at]))) return mpm__Digits(s, at);
    if (s[*at] == '*') {
        ++*at;
        return -2;
    }
    return -1;
}

bool mpm__IsDirective(const MPM_CONVERSION& conversion) {
    return conversion.name[-1] == '<';
}

// One printf conversion. Integer conversions take a 32-bit argument, also with "l".
char* mpm__Convert(const MPM_CONVERSION& c, va_list* args) {
    std::string format = "%";
    format.append(c.flags, static_cast<std::size_t>(c.nflags));
    if (c.width >= 0) format += std::to_string(c.width);
    if (c.precision >= 0) format += '.' + std::to_string(c.precision);
    const char kind = c.name[0];
    switch (kind) {
        case '%':
            return strdup("%");
        case 'n': {
            if (int* written = va_arg(*args, int*)) *written = 0;
            return strdup("");
        }
        case 'c':
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X': {
            const int value = va_arg(*args, int);
            if (c.length == 'h') format += 'h';
            format += kind;
            return mpm__Sprintf(format.c_str(), value);
        }
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': {
            const double value = va_arg(*args, double);
            format += kind;
            return mpm__Sprintf(format.c_str(), value);
        }
        case 's': {
            const char* value = va_arg(*args, const char*);
            format += 's';
            return mpm__Sprintf(format.c_str(), value ? value : "(null)");
        }
        default: {  // 'p'
            void* value = va_arg(*args, void*);
            format += 'p';
            return mpm__Sprintf(format.c_str(), value);
        }
    }
}

// A directive registered under the name, or none.
MPM_DIRECTIVE mpm__FindDirective(const MPM_CONVERSION& c) {
    if (!mpm__SpecTree || c.namelen >= kMpmSpecName) return nullptr;
    MPM_SPEC key{};
    std::memcpy(key.name, c.name, static_cast<std::size_t>(c.namelen));
    auto* spec = static_cast<MPM_SPEC*>(otm_GetObject(OTM_QUIET, mpm__SpecTree, &key));
    return spec ? spec->directive : nullptr;
}

// The expansion of s, newly allocated; none when it could not be had. The work lists and texts
// live on the heap: a failed allocation leaves by std::bad_alloc with all of them freed.
char* mpm__Expand(const char* s, va_list* args) {
    MPM__WORKTREE work{otm_CreateTree(0, sizeof(MPM_CONVERSION), mpm__ArgnumCompare, nullptr)};
    if (!work.tree) return nullptr;
    std::vector<MPM__WORK> found;
    int next = 1;
    for (std::size_t i = 0; s[i];) {
        if (s[i] != '%') {
            ++i;
            continue;
        }
        MPM_CONVERSION c{};
        std::size_t j = i + 1;
        std::size_t k = j;
        const int number = mpm__Digits(s, &k);
        const bool positional = k > j && s[k] == '$';
        if (positional) {
            c.argnum = number;
            j = k + 1;
        } else {
            c.argnum = next++;  // any digits are the width
        }
        c.flags = s + j;
        while (s[j] && std::strchr("+-# 0", s[j])) ++j;
        c.nflags = static_cast<std::int32_t>(s + j - c.flags);
        c.width = mpm__Amount(s, &j);
        c.precision = -1;
        if (s[j] == '.') {
            ++j;
            c.precision = mpm__Amount(s, &j);
        }
        if (s[j] && std::strchr("lLh", s[j])) c.length = s[j++];
        if (s[j] && std::strchr("cfnudgoxeGpXEis%", s[j])) {
            c.name = s + j;
            c.namelen = 1;
            ++j;
        } else if (const char* close = s[j] == '<' ? std::strchr(s + j + 1, '>') : nullptr) {
            c.name = s + j + 1;
            c.namelen = static_cast<std::int32_t>(close - c.name);
            j = static_cast<std::size_t>(close - s) + 1;
        } else {
            i = j;  // not a conversion: kept as written
            continue;
        }
        // A percent sign takes no argument, so it holds no argument number either: sharing one
        // with a positional conversion would print that conversion's argument in its place.
        if (!mpm__IsDirective(c) && c.name[0] == '%' && c.width != -2 && c.precision != -2) {
            if (!positional) --next;
            found.push_back({i, j - i, nullptr});
            i = j;
            continue;
        }
        // The first occurrence of an argument number decides its conversion.
        auto* record = static_cast<MPM_CONVERSION*>(otm_AddObject(0, work.tree, &c));
        if (record) found.push_back({i, j - i, record});
        i = j;
    }

    // Arguments are taken in ascending argument number, one record after another.
    work.tree->cursor = 0;
    while (auto* c = static_cast<MPM_CONVERSION*>(otm_CycleTree(0, work.tree))) {
        if (c->width == -2) c->width = va_arg(*args, int);
        if (c->precision == -2) c->precision = va_arg(*args, int);
        if (!mpm__IsDirective(*c)) {
            c->result = mpm__Convert(*c, args);
        } else if (MPM_DIRECTIVE directive = mpm__FindDirective(*c)) {
            directive(0, c, args);
        } else {
            // An unknown directive takes no argument and stays as written.
            c->result = mpm__Sprintf("%%<%.*s>", static_cast<int>(c->namelen), c->name);
        }
    }

    std::string out;
    std::size_t copied = 0;
    for (const MPM__WORK& entry : found) {
        out.append(s + copied, entry.position - copied);
        if (!entry.conversion) {
            out += '%';
        } else if (entry.conversion->result) {
            out += entry.conversion->result;
        }
        copied = entry.position + entry.length;
    }
    out.append(s + copied);
    auto* expanded = static_cast<char*>(std::malloc(out.size() + 1));
    if (!expanded) {
        mpm__NoMemory();
        return nullptr;
    }
    std::memcpy(expanded, out.c_str(), out.size() + 1);
    return expanded;
}

}  // namespace

// A text that could not be expanded is freed and none is left: the format with its marker is no
// text to print.
KXX_CODE mpm__FormatMessage(int /*options*/, char** text, va_list* args) {
    if (!text || !*text) return 0;
    const char* s = (*text)[0] ? *text + 1 : *text;
    char* expanded = nullptr;
    bool failed = false;
    try {
        expanded = mpm__Expand(s, args);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    // Raised once the work is freed, since a handler may leave by throwing; the text is still the
    // caller's then.
    if (failed) mpm__NoMemory();
    std::free(*text);
    *text = expanded;
    return 0;
}
