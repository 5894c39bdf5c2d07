// Attachment of the ship application's file areas to their declared directories.
#include "host/ship/area_attachment.h"

#include <filesystem>
#include <string>

#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/dmhost/dmhost.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/piping/piping.h"

extern "C" {

int j70fall(const char* application, const char* area, const char* status, int* work, int* ier,
            std::size_t application_len, std::size_t area_len, std::size_t status_len) {
    *work = 0;
    const host::CharArg app(application, application_len), a(area, area_len);
    if (int e = host::journal::enter("J70FALL", app.text())) return host::fail(ier, e);
    const std::string name = host::upper(a.text());
    if (name.empty() || name.size() > host::kNameLen)
        return host::fail(ier, host::post_error(host::ship::kAreaNotDeclared, {a.text()}));
    // Returns before the declaration is read, so for an area already attached neither the status
    // nor the directory is checked.
    if (host::dm::library_allocated(name)) return host::succeed(ier);
    // Area "abc" is looked up as "VLKAEC.DATA.QWT.PNX.ABC". Only the first value counts, and a
    // blank one is treated as no declaration.
    const auto d = host::decl::find("VLKAEC", "VLKAEC.DATA.QWT.PNX." + name);
    if (!d || d->values.empty() || host::trim(d->values.front()).empty())
        return host::fail(ier, host::post_error(host::ship::kAreaNotDeclared, {a.text()}));
    const std::string directory(host::trim(d->values.front()));
    std::error_code ec;
    // With any other status a missing directory passes here. The error code form does not throw: a
    // path that cannot be examined is reported as missing.
    if (host::equal(host::CharArg(status, status_len).text(), "OLD") &&
        !std::filesystem::is_directory(directory, ec))
        return host::fail(ier, host::post_error(host::ship::kAreaMissing, {directory}));
    // Comes before gifall, which is given only the name and not the directory.
    host::dm::set_library(name, "AREA", "", directory);
    // The 4 and 3 are the lengths of "AREA" and "OLD"; change them together with the texts.
    if (gifall("AREA", name.c_str(), "OLD", ier, 4, name.size(), 3)) return host::kFailed;
    host::piping::set_file_area(name, directory);
    return host::succeed(ier);
}

}  // extern "C"
