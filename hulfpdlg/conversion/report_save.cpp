// "Save": the lines of a report column written to a plain text file that the user named. The
// file is written beside its final name and renamed over it only once whole, so that a failure
// leaves an older file of that name as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/interface_values.h"
#include "host/dialogue/named_lists.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "hulfpdlg/conversion/report_lines.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

namespace cv = hulfpdlg::conversion;

int srep_ier = 0;

// A new file beside path, private to this writer; empty when none can be made.
std::string temporary_beside(const std::string& path, std::FILE** file) {
    std::string name = path + ".XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return {};
    // An older file keeps its permissions, as writing over it would; a new one gets those an
    // ordinary new file of the user would.
    struct stat older {};
    if (stat(path.c_str(), &older) == 0 && S_ISREG(older.st_mode)) {
        fchmod(fd, older.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    *file = fdopen(fd, "w");
    if (!*file) {
        close(fd);
        std::remove(name.c_str());
        return {};
    }
    return name;
}

int save(const int* filename, const int* lines, int* ier) {
    std::string name(cv::kLineLen, ' ');
    int count = 0;
    if (gmiqva(filename, &count, ier)) return host::kFailed;
    if (count > 0) {
        host::Name8 key;
        if (cv::field_key(filename, &key, ier)) return host::kFailed;
        const int length = int(key.size());
        int integer = 0, text_len = 0;
        if (ibikch(&length, key.data(), &integer, &text_len, name.data(), ier, key.size(), name.size()))
            return host::kFailed;
    }
    hulfpdlg::HostList list;
    int size = 0, rows = 0;
    if (gmiqva(lines, &count, ier)) return host::kFailed;
    if (count > 0 && (cv::read_column(lines, false, &list, ier) || (list.handle() != 0 && gusinf(list.in(), &size, &rows, ier))))
        return host::kFailed;
    if (rows < 1) return host::kOk;
    const int name_len = size;
    sh2srep(list.in(), &name_len, name.data(), name.size());
    const std::string saved = cv::padded("FILE SAVED", 35);
    const int zero = 0, one = 1;
    int answer = 0;
    return giistp(saved.data(), &zero, &one, &zero, &answer, ier, saved.size());
}

}  // namespace

extern "C" {

int shhsrep(const int* filename, const int* lines) {
    srep_ier = 0;
    if (save(filename, lines, &srep_ier)) return cv::step_failed(&srep_ier);
    return host::kOk;
}

int sh2srep(const int* stack, const int* name_len, const char* name, std::size_t name_size) {
    // The name: the characters asked for, at most the field's, up to its last non-blank one.
    const int asked = std::max(0, std::min(*name_len, int(name_size)));
    int first = 0, last = 0, e = 0;
    if (asked == 0 || gumchn(name, &asked, &first, &last, &e, name_size) || last == 0) return host::kOk;
    const std::string path(name, std::size_t(last));

    std::FILE* out = nullptr;
    const std::string temporary = temporary_beside(path, &out);
    if (temporary.empty()) {
        std::printf("Couldn't open %s for writing\n", path.c_str());
        return host::kOk;
    }
    auto abandon = [&] {
        std::fclose(out);
        std::remove(temporary.c_str());
        return host::kOk;
    };
    int ier = 0, size = 0, count = 0;
    if (gusinf(stack, &size, &count, &ier)) {
        std::printf(" error in stack %d\n", ier);
        return abandon();
    }
    std::vector<char> line(std::size_t(std::max(size, 1)), ' ');
    for (int i = 1; i <= count; ++i) {
        if (gusrea(stack, &i, line.data(), &ier)) {
            std::printf(" error in stack %d\n", ier);
            return abandon();
        }
        const int negative = -size;
        int start = 0, significant = 0;
        crcchn(line.data(), &negative, &start, &significant, line.size());
        if ((significant > 0 && std::fwrite(line.data(), 1, std::size_t(significant), out) != std::size_t(significant)) ||
            std::fputc('\n', out) == EOF) {
            std::printf("Error unable to file %s\n", path.c_str());
            return abandon();
        }
    }
    const bool closed = std::fclose(out) == 0;
    if (!closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::printf("Error unable to file %s\n", path.c_str());
        std::remove(temporary.c_str());
    }
    return host::kOk;
}

}  // extern "C"
