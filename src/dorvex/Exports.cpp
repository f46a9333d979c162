// The exported functions: argument conventions, per-thread result buffers and the folder
// creation rule; what touches the disk is in the file-system layer.
#include "Dorvex.h"

#include <string>
#include <string_view>

#include "FileSystem.h"
#include "PathText.h"

using namespace dorvex;

namespace {

std::string_view arg(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Each text function has its own buffer per thread; the pointer stays valid until the same
// thread calls the same function again.
template <int Which>
const char* hold(std::string text)
{
    thread_local std::string buffer;
    buffer = text.empty() ? std::string(" ") : std::move(text);
    return buffer.c_str();
}

// Creates a folder and the missing ones above it, from the top down, stopping at the first
// that cannot be made.
bool createFolders(std::string folder)
{
    const std::size_t lastSep = os::lastNativeSeparator(folder);
    if (!folder.empty() && lastSep == folder.size() - 1)
        folder.pop_back();
    if (os::isRoot(folder) || os::folderExists(folder))
        return true;
    const std::size_t sep = os::lastNativeSeparator(folder);
    if (sep == std::string::npos)
        return os::makeOneFolder(folder);  // relative, below the current folder
    std::string parent = folder.substr(0, sep + 1);
    if (parent == folder)
        return true;
    return createFolders(parent) && os::makeOneFolder(folder);
}

uint8_t makeShortcut(os::Folder which, bool makeFolders, const char* linkName, const char* target,
                     const char* description, const char* workFolder)
{
    const auto folder = os::specialFolder(which);
    const auto link = os::toNativePart(arg(linkName));
    if (!folder || !link || link->empty())
        return 0;
    // The link name carries its own leading separator; none is added.
    const std::string full = *folder + *link;
    if (makeFolders) {
        const std::size_t sep = os::lastNativeSeparator(full);
        if (sep != std::string::npos && !createFolders(full.substr(0, sep + 1)))
            return 0;
    }
    return os::writeShortcut(full, arg(target), arg(description), arg(workFolder)) ? 1 : 0;
}

}  // namespace

extern "C" {

int32_t DORVEX_CALL FileMatch(const char* path)
{
    const auto native = os::toNative(arg(path));
    return native && !native->empty() && os::fileMatches(*native) ? -1 : 0;
}

int32_t DORVEX_CALL FolderMatch(const char* path)
{
    const auto native = os::toNative(arg(path));
    return native && !native->empty() && os::folderExists(*native) ? -1 : 0;
}

const char* DORVEX_CALL GetDriveName(const char* path) { return hold<1>(driveName(arg(path))); }
const char* DORVEX_CALL GetPathName(const char* path) { return hold<2>(pathName(arg(path))); }
const char* DORVEX_CALL GetFileName(const char* path) { return hold<3>(fileName(arg(path))); }
const char* DORVEX_CALL GetFileExt(const char* path) { return hold<4>(fileExt(arg(path))); }
const char* DORVEX_CALL ChgFileExt(const char* path, const char* newExt)
{
    return hold<5>(changeFileExt(arg(path), arg(newExt)));
}

void DORVEX_CALL MakeDir(const char* path)
{
    const auto whole = os::toNative(arg(path));
    if (!whole || whole->empty() || os::folderExists(*whole))
        return;
    // The last component of a path without a final separator is a file name.
    const std::string folder = pathName(arg(path));
    const auto native = os::toNative(folder);
    if (native && !native->empty())
        createFolders(*native);
}

int32_t DORVEX_CALL GetFiles(const char* folder, const char* mask)
{
    const std::string_view dir = arg(folder);
    if (dir.empty())
        return 0;
    std::string search(dir);
    if (!endsWithSeparator(dir))
        search += '\\';
    search += arg(mask);
    const auto native = os::toNative(search);
    return native ? os::countMatches(*native) : 0;
}

int32_t DORVEX_CALL CopyFile(const char* source, const char* destination, int32_t confirm)
{
    return os::copy(arg(source), arg(destination), (confirm & 0xFF) != 0);
}

int32_t DORVEX_CALL DeleteFile(const char* path, int32_t confirm)
{
    return os::remove(arg(path), (confirm & 0xFF) != 0);
}

// The five makers differ only in the folder and in whether missing sub-folders are made.
#define DORVEX_SHORTCUT(Export, FolderKind, MakeFolders)                                        \
    uint8_t DORVEX_CALL Export(const char* linkName, const char* target, const char* description, \
                               const char* workFolder)                                          \
    {                                                                                           \
        return makeShortcut(os::Folder::FolderKind, MakeFolders, linkName, target, description,  \
                            workFolder);                                                        \
    }

DORVEX_SHORTCUT(MakeProgramShortCut, Programs, true)
DORVEX_SHORTCUT(MakeStartMenuShortCut, StartMenu, true)
DORVEX_SHORTCUT(MakeStartUpShortCut, Startup, false)
DORVEX_SHORTCUT(MakeRecentShortCut, Recent, false)
DORVEX_SHORTCUT(MakeSendtoShortCut, SendTo, true)

}  // extern "C"
