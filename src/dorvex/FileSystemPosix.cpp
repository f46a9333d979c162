// The file-system layer on this platform: CP932 paths become UTF-8 paths with "/", a drive
// letter or share stands under one root, shortcuts are desktop-entry files in the XDG folders
// and deleting moves to the desktop's trash (the undo of this platform).
#include "FileSystem.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Dorvex.h"

namespace fs = std::filesystem;

namespace dorvex::os {

namespace {

// Converts all of the text or nothing: an invalid byte sequence or a double-byte character cut off
// at the end gives nullopt, while an empty text gives an empty string.
std::optional<std::string> cp932ToUtf8(std::string_view text)
{
    if (text.empty())
        return std::string();
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // One input byte never needs more than three UTF-8 bytes, so a single iconv call has room
    // enough: 10 bytes in give a 34-byte buffer, and the resize below drops the part iconv left
    // unused.
    std::string out(text.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// Where drive letters and shares stand; DORVEX_DRIVE_ROOT moves them (tests), "/" otherwise.
std::string driveRoot()
{
    std::string root;
    if (const char* r = std::getenv("DORVEX_DRIVE_ROOT"))
        root = r;
    // Final slashes go because toNative appends text that starts with "/": "/mnt/" becomes "/mnt",
    // and "/" becomes an empty prefix.
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return root;
}

bool hasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Counts a first byte and the continuation bytes (10xxxxxx) after it, so that * and ? in matches
// move by whole characters.
std::size_t charLength(std::string_view s, std::size_t i)
{
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Windows' matching of a name: * any run, ? one character, letters without case, and a final
// ".*" also matches a name that has no extension.
bool matches(std::string_view pattern, std::string_view name)
{
    if (pattern.empty())
        return name.empty();
    if (pattern[0] == '*') {
        // Tries the shortest run first and goes on to the empty rest of the name, so a final *
        // also matches nothing at all.
        for (std::size_t i = 0;; i += charLength(name, i)) {
            if (matches(pattern.substr(1), name.substr(i)))
                return true;
            if (i >= name.size())
                return false;
        }
    }
    // This must stand before the test for an empty name. With "*.*" and "README", * takes all six
    // letters, and ".*" then meets an empty rest and matches.
    if (pattern == ".*" && name.empty())
        return true;
    if (name.empty())
        return false;
    if (pattern[0] == '?') {
        const std::size_t n = charLength(name, 0);
        return matches(pattern.substr(1), name.substr(n));
    }
    return fold(pattern[0]) == fold(name[0]) && matches(pattern.substr(1), name.substr(1));
}

struct Split {
    std::string folder;   // "." for a bare name
    std::string pattern;
};

// "/a/b*.txt" gives "/a" and "b*.txt", and "/x" gives "/" and "x". A final slash leaves the
// pattern empty, and findEntries then finds nothing.
Split split(const std::string& native)
{
    const std::size_t sep = native.rfind('/');
    if (sep == std::string::npos)
        return {".", native};
    return {sep == 0 ? "/" : native.substr(0, sep), native.substr(sep + 1)};
}

// Entries of the folder that match the last component, sorted by name as NTFS lists them.
std::vector<fs::path> findEntries(const std::string& native)
{
    std::vector<fs::path> found;
    const Split s = split(native);
    if (s.pattern.empty())
        return found;
    if (!hasWildcard(s.pattern)) {
        // lstat looks at the entry itself, so a symbolic link is found even when its target is
        // gone.
        struct stat st;
        if (::lstat(native.c_str(), &st) == 0)
            found.emplace_back(native);
        return found;
    }
    // With the error-code forms, a missing or unreadable folder ends the loop instead of throwing.
    std::error_code ec;
    for (fs::directory_iterator it(s.folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (matches(s.pattern, name))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool isFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// A file is replaced in one step, so a failed copy never leaves a half-written destination.
bool copyFileWhole(const fs::path& from, const fs::path& to)
{
    // The temporary file stands beside the destination because rename works only within one file
    // system. The process number keeps two processes apart: process 42 copying to "/d/a.txt" first
    // writes "/d/.dorvex-42-a.txt".
    const fs::path temp = to.parent_path() / (".dorvex-" + std::to_string(::getpid()) + "-" +
                                              to.filename().string());
    std::error_code ec;
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    return true;
}

bool copyEntry(const fs::path& from, const fs::path& to)
{
    if (!isFolder(from))
        return copyFileWhole(from, to);
    std::error_code ec;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

// The XDG variable counts only when it holds an absolute path, and is then used without the
// fallback. With HOME=/home/u and no variable, "/.local/share" gives "/home/u/.local/share";
// without HOME the result is empty.
std::string homeFolder(const char* xdgVariable, const char* fallback)
{
    if (const char* v = std::getenv(xdgVariable); v && *v == '/')
        return v;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    return std::string(home) + fallback;
}

std::string percentEncoded(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Works on single bytes, so a multi-byte character becomes several escapes; a space (0x20)
    // becomes %20.
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::string_view("/-_.~").find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Moves an entry into the user's trash with the record the desktop restores it from.
bool moveToTrash(const fs::path& entry)
{
    const std::string trash = homeFolder("XDG_DATA_HOME", "/.local/share") + "/Trash";
    // Only the suffix is left when homeFolder found nothing; going on would put the trash directly
    // below the root.
    if (trash == "/Trash")
        return false;
    std::error_code ec;
    fs::create_directories(trash + "/files", ec);
    fs::create_directories(trash + "/info", ec);
    const fs::path absolute = fs::absolute(entry, ec);
    if (ec)
        return false;
    const std::string base = entry.filename().string();
    for (int n = 1; n < 10000; ++n) {
        // The first try keeps the entry's own name, later ones add a number: "a.txt", "a.txt.2",
        // "a.txt.3".
        const std::string name = n == 1 ? base : base + "." + std::to_string(n);
        const std::string info = trash + "/info/" + name + ".trashinfo";
        // With O_EXCL, creating the record reserves the name, even against another process
        // trashing at the same time. A taken name leads to the next number; any other error ends
        // the attempt.
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        char when[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
        const std::string text = "[Trash Info]\nPath=" + percentEncoded(absolute.string()) +
                                 "\nDeletionDate=" + when + "\n";
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        const fs::path target = trash + "/files/" + name;
        if (written) {
            // The entry moves only once its record is completely written, so it does not land in
            // the trash without the data to restore it.
            fs::rename(entry, target, ec);
            if (!ec)
                return true;
            // Another file system: a copy in the trash, then the original goes.
            if (ec == std::errc::cross_device_link && copyEntry(entry, target)) {
                fs::remove_all(entry, ec);
                if (!ec)
                    return true;
            }
            std::error_code ignored;
            fs::remove_all(target, ignored);
        }
        ::unlink(info.c_str());
        return false;
    }
    return false;
}

// Desktop-entry string values: a line break and "\" are escaped.
std::string entryValue(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// The Exec key: the program as one quoted argument.
std::string execValue(const std::string& program)
{
    // Escaping has two layers, in this order: first the quoted argument, then entryValue for the
    // string value, which a reader undoes first. A $ becomes \$ and ends up as \\$.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A single % would start a field code in the Exec key, so it is doubled.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return entryValue(quoted + "\"");
}

}  // namespace

// Separators are replaced after the conversion: in CP932 the byte 0x5C can be the second half of a
// character, in UTF-8 it is always a backslash.
std::optional<std::string> toNativePart(std::string_view ansi)
{
    auto text = cp932ToUtf8(ansi);
    if (text)
        std::replace(text->begin(), text->end(), '\\', '/');
    return text;
}

// With no drive root set, "C:\a\b.txt" becomes "/a/b.txt" and "\\srv\pub\x" becomes "/srv/pub/x";
// with "/mnt" both stand below it. The drive letter is dropped, so all drives share one tree. An
// empty text comes back empty, so callers check for that as well as for nullopt.
std::optional<std::string> toNative(std::string_view ansi)
{
    auto text = toNativePart(ansi);
    if (!text || text->empty())
        return text;
    std::string path = *text;
    const bool share = path.size() >= 2 && path[0] == '/' && path[1] == '/';
    // "C:a" and "C:" have no slash after the colon, so one is added below: "/a" and "/".
    const bool drive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (share)
        path = driveRoot() + path.substr(1);
    else if (drive)
        path = driveRoot() + (path.size() > 2 && path[2] == '/' ? "" : "/") + path.substr(2);
    else if (path[0] == '/')
        path = driveRoot() + path;
    return path.empty() ? std::string("/") : path;
}

std::size_t lastNativeSeparator(std::string_view native) { return native.rfind('/'); }

bool isRoot(const std::string& native)
{
    // An empty text counts too: createFolders takes the final slash off "/", and its climb has to
    // end there.
    return native.find_first_not_of('/') == std::string::npos;
}

bool folderExists(const std::string& native)
{
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one level only and fails when the parent is missing or the name exists, which is why
// createFolders works from the top down. The umask narrows 0777.
bool makeOneFolder(const std::string& native) { return ::mkdir(native.c_str(), 0777) == 0; }

bool fileMatches(const std::string& native)
{
    const auto found = findEntries(native);
    return !found.empty() && !isFolder(found.front());
}

std::int32_t countMatches(const std::string& native)
{
    std::int32_t n = 0;
    for (const auto& p : findEntries(native)) {
        const std::string name = p.filename().string();
        // The directory iterator leaves these two out, but a path such as "/a/.." gets here
        // through the lookup of plain names.
        if (name != "." && name != "..")
            ++n;
    }
    return n;
}

// Works in two rounds: all pairs are planned and checked first, so a same file or a refused
// replacement is reported before any entry is copied. The second round stops at the first failure
// and keeps what was copied.
std::int32_t copy(std::string_view sourceAnsi, std::string_view destinationAnsi, bool confirm)
{
    const auto source = toNative(sourceAnsi);
    const auto destination = toNative(destinationAnsi);
    if (!source || !destination || source->empty() || destination->empty())
        return DORVEX_ERR_BAD_ARGUMENT;
    const auto found = findEntries(*source);
    if (found.empty())
        return DORVEX_ERR_NOT_FOUND;
    // Several sources, or a destination folder, take the entries by name; one file to a new
    // name is copied to that name.
    const fs::path dest(*destination);
    const bool intoFolder = hasWildcard(split(*source).pattern) || isFolder(dest);
    std::error_code ec;
    if (intoFolder)
        fs::create_directories(dest, ec);
    else if (dest.has_parent_path())
        fs::create_directories(dest.parent_path(), ec);
    std::vector<std::pair<fs::path, fs::path>> steps;
    for (const auto& from : found) {
        const fs::path to = intoFolder ? dest / from.filename() : dest;
        if (fs::exists(to, ec) && fs::equivalent(from, to, ec))
            return DORVEX_ERR_SAME_FILE;
        // Nobody can be asked here: with confirm nothing is replaced.
        if (confirm && fs::exists(to, ec))
            return DORVEX_ERR_CANCELLED;
        steps.emplace_back(from, to);
    }
    for (const auto& [from, to] : steps)
        if (!copyEntry(from, to))
            return DORVEX_ERR_FAILED;
    return 0;
}

std::int32_t remove(std::string_view pathAnsi, bool)
{
    const auto path = toNative(pathAnsi);
    if (!path || path->empty())
        return DORVEX_ERR_BAD_ARGUMENT;
    auto found = findEntries(*path);
    // A mask removes files only, while a folder named in full goes to the trash with its content.
    // A mask that matches nothing but folders therefore ends as not found.
    if (hasWildcard(split(*path).pattern))
        found.erase(std::remove_if(found.begin(), found.end(), isFolder), found.end());
    if (found.empty())
        return DORVEX_ERR_NOT_FOUND;
    for (const auto& entry : found)
        if (!moveToTrash(entry))
            return DORVEX_ERR_FAILED;
    return 0;
}

std::optional<std::string> specialFolder(Folder folder)
{
    std::string path;
    switch (folder) {
    case Folder::Programs:
    case Folder::StartMenu: path = homeFolder("XDG_DATA_HOME", "/.local/share") + "/applications"; break;
    case Folder::Startup: path = homeFolder("XDG_CONFIG_HOME", "/.config") + "/autostart"; break;
    case Folder::Recent: path = homeFolder("XDG_DATA_HOME", "/.local/share") + "/recent"; break;
    case Folder::SendTo: path = homeFolder("XDG_DATA_HOME", "/.local/share") + "/sendto"; break;
    }
    if (path.empty() || path[0] != '/')
        return std::nullopt;
    return path;
}

bool writeShortcut(const std::string& nativePath, std::string_view targetAnsi,
                   std::string_view descriptionAnsi, std::string_view workFolderAnsi)
{
    // The desktop reads .desktop files: a link name's .lnk ending becomes .desktop.
    std::string path = nativePath;
    // The ending is compared without case: "/x/Tool.LNK" becomes "/x/Tool.desktop". The length
    // test keeps the subtraction below from wrapping around.
    if (path.size() > 4) {
        std::string ending = path.substr(path.size() - 4);
        std::transform(ending.begin(), ending.end(), ending.begin(), fold);
        if (ending == ".lnk")
            path.replace(path.size() - 4, 4, ".desktop");
    }
    const fs::path file(path);
    const auto target = toNative(targetAnsi);
    const auto description = cp932ToUtf8(descriptionAnsi);
    const auto workFolder = toNative(workFolderAnsi);
    // Description and work folder may be empty but must convert. The link's folder must exist
    // already, since only the caller makes folders.
    if (!target || target->empty() || !description || !workFolder ||
        !folderExists(file.parent_path().string()))
        return false;
    std::error_code ec;
    // A regular file that may be executed becomes an application entry with Exec; a folder, a
    // document or a missing target becomes a link with a file URL.
    const bool program = fs::is_regular_file(*target, ec) &&
                         ::access(target->c_str(), X_OK) == 0;
    std::string text = "[Desktop Entry]\n";
    text += program ? "Type=Application\n" : "Type=Link\n";
    text += "Name=" + entryValue(file.stem().string()) + "\n";
    if (!description->empty())
        text += "Comment=" + entryValue(*description) + "\n";
    if (program)
        text += "Exec=" + execValue(*target) + "\n";
    else
        text += "URL=file://" + entryValue(percentEncoded(fs::absolute(*target, ec).string())) + "\n";
    if (!workFolder->empty())
        text += "Path=" + entryValue(*workFolder) + "\n";

    // Written beside the final file and renamed over it, so a reader never sees a half-written
    // entry.
    const std::string temp = path + ".part";
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose stands first so that the file is closed in every case, and because buffered bytes may
    // fail only then. rename runs only when writing and closing both succeeded.
    if (std::fclose(out) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return fs::is_regular_file(file, ec);
}

}  // namespace dorvex::os
