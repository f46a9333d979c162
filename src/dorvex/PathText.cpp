/*
 * Splits Windows-style path texts into drive, folder, name and extension, and swaps extensions.
 * The cuts rest on lastDelimiter, which walks from the front because only the bytes before it show
 * whether a byte is the second half of a double-byte character. driveName makes a similar walk of
 * its own, since it needs the second separator and not the last. No state is kept, and text
 * results are new strings.
 */
#include "PathText.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace dorvex {

bool isLeadByte(unsigned char b)
{
#ifdef _WIN32
    return IsDBCSLeadByte(b) != 0;
#else
    // Lead bytes of code page 932.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
#endif
}

std::size_t lastDelimiter(std::string_view text, std::string_view delims)
{
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // A lead byte hides the byte after it: in 83 5C 5C only the last 5C counts. As the last
        // byte of the text it stands alone.
        if (isLeadByte(b) && i + 1 < text.size()) {
            ++i;  // the second byte belongs to the character
            continue;
        }
        if (delims.find(static_cast<char>(b)) != std::string_view::npos)
            found = i;
    }
    return found;
}

bool endsWithSeparator(std::string_view text)
{
    return !text.empty() && lastDelimiter(text, "\\") == text.size() - 1;
}

std::string driveName(std::string_view path)
{
    if (path.size() >= 2 && path[1] == ':')
        return std::string(path.substr(0, 2));
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // Server, "\", share: stop at the second separator after the leading pair. A double-byte
        // name whose second byte is 0x5C does not end the server or share name.
        int separators = 0;
        std::size_t end = path.size();
        for (std::size_t i = 2; i < path.size(); ++i) {
            const auto b = static_cast<unsigned char>(path[i]);
            if (isLeadByte(b) && i + 1 < path.size()) {
                ++i;
                continue;
            }
            if (b == '\\' && ++separators == 2) {
                end = i;
                break;
            }
        }
        std::string_view drive = path.substr(0, end);
        // "\\srv\" gives "\\srv", while a bare "\\" stays whole.
        if (end == path.size() && endsWithSeparator(drive) && drive.size() > 2)
            drive.remove_suffix(1);
        return std::string(drive);
    }
    return {};
}

std::string pathName(std::string_view path)
{
    const std::size_t last = lastDelimiter(path, "\\:");
    if (last == std::string_view::npos)
        return {};
    std::string_view folder = path.substr(0, last + 1);
    // A root keeps its separator (C:\, a leading \, the \\ of a share); any other folder loses it.
    if (path[last] == '\\' && last > 0) {
        // "C:\a\b.txt" has separators at 4 and 2, so the one at 4 goes and "C:\a" is left. In
        // "C:\x" the colon stands right before the separator, so "C:\" stays.
        const std::string_view before = folder.substr(0, last);
        const std::size_t prev = lastDelimiter(before, "\\:");
        const bool rootBefore = prev != std::string_view::npos && prev == last - 1;
        if (!rootBefore)
            folder.remove_suffix(1);
    }
    return std::string(folder);
}

std::string fileName(std::string_view path)
{
    const std::size_t last = lastDelimiter(path, "\\:");
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string fileExt(std::string_view path)
{
    // Looking for "\" and ":" as well keeps a dot in a folder name out: "a.b\c" has no extension.
    const std::size_t last = lastDelimiter(path, ".\\:");
    if (last == std::string_view::npos || path[last] != '.')
        return {};
    return std::string(path.substr(last));
}

std::string changeFileExt(std::string_view path, std::string_view newExt)
{
    const std::size_t last = lastDelimiter(path, ".\\:");
    // newExt brings its own dot: "c.txt" with ".bak" gives "c.bak", and an empty one strips the
    // extension.
    std::string result(last != std::string_view::npos && path[last] == '.' ? path.substr(0, last)
                                                                            : path);
    result.append(newExt);
    return result;
}

}  // namespace dorvex
