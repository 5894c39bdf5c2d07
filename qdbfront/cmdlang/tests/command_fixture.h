#pragma once
// Puts a command text where the analysis finds the current command, as a fetch leaves it.
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace cmdtest {

// Holds the command's record in host storage for the life of the object.
class CurrentCommand {
public:
    CurrentCommand(std::string_view text, int nbsub) {
        a_ = host::arena_alloc(text.size() + 2);
        char* p = static_cast<char*>(host::ptr(a_));
        host::store_be16(p, static_cast<std::uint16_t>(text.size()));
        std::memcpy(p + 2, text.data(), text.size());
        qdb::cmd::Gscurc& c = qdb::cmd::hr().gscurc;
        c.loff = static_cast<std::int32_t>(std::int64_t(a_) - std::int64_t(host::a32(c.buf)) + 1);
        c.nbsub = nbsub;
        c.isub = c.ipos = 1;
        std::memcpy(c.proces, "QLM               ", 18);
    }
    ~CurrentCommand() {
        qdb::cmd::hr().gscurc.loff = 0;
        qdb::cmd::hr().gscurc.nbsub = 0;
        host::arena_free(a_);
    }
    CurrentCommand(const CurrentCommand&) = delete;
    CurrentCommand& operator=(const CurrentCommand&) = delete;

private:
    host::A32 a_ = 0;
};

// The number of sub-commands as the stream reader counts them: ";" outside quotes and comments.
inline int count_subcommands(std::string_view t) {
    int n = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '\'' || c == '"') {
            const std::size_t q = t.find(c, i + 1);
            if (q == std::string_view::npos) break;
            i = q;
        } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            const std::size_t q = t.find("*/", i + 2);
            if (q == std::string_view::npos) break;
            i = q + 1;
        } else if (c == ';') {
            ++n;
        }
    }
    return n;
}

// A value of a pool as the front end reads it back, or "<rc>" when the read fails.
inline std::string pool_value(const std::string& pool, const std::string& name) {
    const std::string p = qdb::fixed(pool, 27);
    char buf[1024];
    const int ln = int(name.size()), lm = 1024;
    int lr = 0, rc = 0;
    dbswre(p.data(), name.data(), &ln, buf, &lm, &lr, &rc, 27, name.size(), sizeof buf);
    return rc == 0 ? std::string(buf, std::size_t(lr)) : "<" + std::to_string(rc) + ">";
}

}  // namespace cmdtest
