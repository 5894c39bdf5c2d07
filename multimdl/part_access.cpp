// The part access program: started for a reference of storage method "PART" to fetch the part
// into a file under the user's home directory, the path of that file, and its removal once the
// model has been read.
//
// The program is the file that the setting VLK_PART_ACCESS names, or else "vlkptbm" found through
// PATH. It is started directly with the words of its command line as its arguments: no command
// interpreter ever sees the reference.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "multimdl/multimdl.h"

extern char** environ;

namespace {

constexpr std::string_view kProgram = "vlkptbm";
constexpr int kValueLen = 64;
constexpr int kHomeLen = 255;
constexpr int kTolerances = 29;
constexpr int kToleranceBytes = 8 * kTolerances;
constexpr char kStoredBlank = static_cast<char>(177);
// The characters a part file name must not carry.
constexpr char kQuoting[] = {'(', ')', '\'', '`'};
constexpr int kQuotingCount = sizeof kQuoting;

enum Descriptor { kHandle = 0, kOffset = 1, kSize = 2, kLength = 3 };

char* buffer_of(const char* origin, const int* desc) {
    return host::table_at<char>(origin, desc[kOffset], 1);
}

// A declaration of the root "VELKA" as text; false when it has none.
bool declaration(std::string_view key, std::string& value, int* status) {
    char text[kValueLen];
    const int key_len = static_cast<int>(key.size()), cap = kValueLen;
    int len = 0;
    *status = 0;
    if (g7aquv(key.data(), &key_len, "STRING", text, &cap, &len, status, key.size(), 6, sizeof text) || *status != 0)
        return false;
    value.assign(text, static_cast<std::size_t>(std::clamp(len, 0, kValueLen)));
    return true;
}

// The program run with the words of the line, waited for; its status is the exit code times 256,
// a signal counting as exit code 128 plus its number, a program that cannot be started as 127.
int run(std::string_view line) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) words.emplace_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (words.empty()) return 127 * 256;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const char* setting = std::getenv("VLK_PART_ACCESS");
    pid_t pid = 0;
    const int started = setting && *setting
                            ? posix_spawn(&pid, setting, nullptr, nullptr, argv.data(), environ)
                            : posix_spawnp(&pid, words[0].c_str(), nullptr, nullptr, argv.data(), environ);
    if (started != 0) return 127 * 256;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 127 * 256;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status) * 256;
    if (WIFSIGNALED(status)) return (128 + WTERMSIG(status)) * 256;
    return 127 * 256;
}

// Whether a path has a ".." among its parts.
bool climbs(std::string_view path) {
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t end = std::min(path.find('/', at), path.size());
        if (path.substr(at, end - at) == "..") return true;
        at = end + 1;
    }
    return false;
}

int record_failure(int code, const char* name) {
    const int n = 7;
    bftier(&code, name, &n, 7);
    return host::kFailed;
}

}  // namespace

extern "C" {

int prtname(char* reference, const int* ref_len, const char* origin, int* desc, int* position, int* ier,
            std::size_t ref_size, std::size_t origin_size) {
    static_cast<void>(origin_size);
    *ier = 0;
    // One character more than a home may have: a longer value cut short would name another folder.
    char home[kHomeLen + 1];
    const int mode = 2, name_len = 4;
    int home_len = 0, e = 0;
    if (cfsenv(&mode, "HOME", &name_len, home, &home_len, &e, 4, sizeof home) || e != 0 || home_len > kHomeLen)
        return host::fail(ier, 2);
    home_len = std::max(home_len, 0);
    const int len = std::clamp(*ref_len, 0, static_cast<int>(ref_size));
    // The last "/" at or before position len - 8.
    int at = 0;
    for (int k = len - 8; k >= 1 && at == 0; --k)
        if (reference[k - 1] == '/') at = k;
    if (at == 0) return host::fail(ier, 3);
    // The part file stays in the part folder: a ".." in the last part would name a file elsewhere,
    // which the removal would then delete.
    if (climbs({reference + at - 1, static_cast<std::size_t>(len - at + 1)})) return host::fail(ier, 3);
    *position = at;
    const int last = len - at + 1;
    const int need = last + home_len + 10;
    if (need > desc[kSize]) {
        const int bytes = 0;
        int index = desc[kOffset], handle = desc[kHandle];
        if (altes(origin, &bytes, &need, &index, &handle, &e) || e != 0) return host::fail(ier, 4);
        desc[kHandle] = handle, desc[kOffset] = index, desc[kSize] = need;
    }
    std::replace(reference + at - 1, reference + len, kStoredBlank, '_');
    std::string path(home, static_cast<std::size_t>(home_len));
    path += "/.Part";
    path.append(reference + at - 1, static_cast<std::size_t>(last));
    char* buf = buffer_of(origin, desc);
    std::memcpy(buf, path.data(), path.size());
    buf[path.size()] = '\0';
    const int plen = static_cast<int>(path.size()), count = kQuotingCount, zero = 0;
    chdecal(kQuoting, &count, buf, &plen, "_", &zero, sizeof kQuoting, path.size(), 1);
    desc[kLength] = plen;
    return host::succeed(ier);
}

int mpapre(int* ref_len, char* reference, const char* origin, int* desc, int* ier, std::size_t ref_size,
           std::size_t origin_size) {
    *ier = 0;
    desc[kHandle] = 0, desc[kLength] = 0;
    const auto failed = [&](int s, int code) {
        *ier = code;
        return record_failure(s + 100 * code, "MPAPRE;");
    };
    int len = std::clamp(*ref_len, 0, static_cast<int>(ref_size));
    if (len > 0 && reference[len - 1] == '\0') *ref_len = --len;
    const std::size_t rlen = static_cast<std::size_t>(len);
    std::string env, machine;
    int status = 0;
    if (!declaration("VELKA.ENVTV5", env, &status)) {
        *ier = status;
        guerjo();
        return failed(5, 1040);
    }
    if (!declaration("VELKA.MACHV5", machine, &status)) machine.clear();
    // The tolerance block of the current model, as the host holds its words.
    const std::span<const host::model::Word> toler = host::model::toler();
    const std::size_t first = static_cast<std::size_t>(std::max(host::model::decale(5), 0));
    if (toler.size() < first + kTolerances) return failed(1, host::model::err::kBadSlot);
    int size = static_cast<int>(machine.size() + env.size() + rlen) + 477;
    const int bytes = 0;
    int e = 0;
    if (altes(origin, &bytes, &size, &desc[kOffset], &desc[kHandle], &e) || e != 0) return failed(1, 36);
    desc[kSize] = size;
    std::string line(kProgram);
    line += ' ';
    if (!machine.empty()) line += machine + ' ';
    line += env + ' ';
    const std::size_t ref_at = line.size();
    line.append(reference, rlen);
    line += ' ';
    std::string text(2 * kToleranceBytes, '0');
    const int mode = 0, count = kToleranceBytes;
    codedec(&mode, &count, toler.data() + first, text.data());
    line += text;
    {
        const int n = static_cast<int>(rlen), nq = kQuotingCount, shift = 128;
        chdecal(kQuoting, &nq, line.data() + ref_at, &n, " ", &shift, sizeof kQuoting, rlen, 1);
    }
    char* buf = buffer_of(origin, desc);
    std::memcpy(buf, line.data(), line.size());
    buf[line.size()] = '\0';
    desc[kLength] = static_cast<int>(line.size());

    int warning = 0;
    int code = run(line);
    if (code != 0) {
        code = std::min(code > 256 ? code / 256 + 1010 : code, 1043);
        // Exit codes 10 to 19 are warnings: the part file is there all the same.
        if (code < 1020 || code > 1029) return failed(2, code);
        warning = code;
    }
    int position = 0;
    if (prtname(reference, &len, origin, desc, &position, ier, ref_size, origin_size)) {
        switch (*ier) {
            case 2: return failed(2, 256);
            case 3: return failed(3, 14);
            default: return failed(4, 36);
        }
    }
    *ier = warning;
    return host::kOk;
}

int mpadel(const int* length, const char* buffer, int* ier, std::size_t buffer_size) {
    static_cast<void>(length);
    *ier = 0;
    const char* end = static_cast<const char*>(std::memchr(buffer, '\0', buffer_size));
    const std::string path(buffer, end ? static_cast<std::size_t>(end - buffer) : buffer_size);
    if (path.empty() || ::unlink(path.c_str()) != 0) {
        *ier = 256;
        return record_failure(100 * 256 + 1, "MPADEL;");
    }
    return host::kOk;
}

}  // extern "C"
