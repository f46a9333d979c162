// The file-system layer on Windows: the ANSI functions of the system, the shell's file
// operation and its link object.
#include "FileSystem.h"
// Before windows.h, whose CopyFile and DeleteFile macros would rename ours.
#include "Dorvex.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "PathText.h"

namespace dorvex::os {

namespace {

constexpr std::size_t kListBytes = 65536;

// The first entry that matches the path, if any.
bool findFirst(const std::string& path, WIN32_FIND_DATAA& data)
{
    HANDLE h = FindFirstFileA(path.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    return true;
}

// One path in the shell's list form: the text and two zero bytes.
bool fillList(std::vector<char>& list, std::string_view text)
{
    // Texts over 65534 bytes are refused, which leaves room for the two zeros that end the path
    // and the list; assign has cleared the whole buffer before the copy.
    if (text.size() > kListBytes - 2)
        return false;
    list.assign(kListBytes, '\0');
    std::copy(text.begin(), text.end(), list.begin());
    return true;
}

// Checks the arguments, then that the source exists, and only then starts the shell. The result is
// 0, one of the DORVEX_ERR codes or the shell's own nonzero code, passed on unchanged.
std::int32_t runOperation(UINT op, std::string_view from, std::string_view to, FILEOP_FLAGS flags)
{
    if (from.empty() || (op == FO_COPY && to.empty()))
        return DORVEX_ERR_BAD_ARGUMENT;
    std::vector<char> source, destination;
    if (!fillList(source, from) || (op == FO_COPY && !fillList(destination, to)))
        return DORVEX_ERR_BAD_ARGUMENT;
    // The shell may report success for a source that matched nothing.
    WIN32_FIND_DATAA data;
    if (!findFirst(std::string(from), data))
        return DORVEX_ERR_NOT_FOUND;
    SHFILEOPSTRUCTA request{};
    request.hwnd = nullptr;
    request.wFunc = op;
    request.pFrom = source.data();
    request.pTo = op == FO_COPY ? destination.data() : nullptr;
    request.fFlags = flags;
    request.fAnyOperationsAborted = FALSE;
    request.hNameMappings = nullptr;
    request.lpszProgressTitle = nullptr;
    const int rc = SHFileOperationA(&request);
    // A cancelled operation can leave the return code at 0, so the flag is looked at too.
    if (rc == 0 && request.fAnyOperationsAborted)
        return DORVEX_ERR_CANCELLED;
    return rc;
}

}  // namespace

// The bytes stay as they are and nullopt is never returned here, so for callers only the test for
// an empty text matters.
std::optional<std::string> toNative(std::string_view ansi) { return std::string(ansi); }
std::optional<std::string> toNativePart(std::string_view ansi) { return std::string(ansi); }

// Counts ":" as well, so "C:x" splits after the drive. lastDelimiter keeps a 0x5C inside a
// double-byte character from being taken for a separator.
std::size_t lastNativeSeparator(std::string_view native) { return lastDelimiter(native, "\\:"); }

// createFolders takes the final separator off "C:\", and the remaining "C:" ends its climb here.
bool isRoot(const std::string& native) { return native.size() < 3; }

bool folderExists(const std::string& native)
{
    const DWORD a = GetFileAttributesA(native.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool makeOneFolder(const std::string& native) { return CreateDirectoryA(native.c_str(), nullptr) != 0; }

bool fileMatches(const std::string& native)
{
    WIN32_FIND_DATAA data;
    return findFirst(native, data) && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::int32_t countMatches(const std::string& native)
{
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(native.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    std::int32_t n = 0;
    // FindFirstFileA has already delivered the first entry, so it is counted before the next one
    // is fetched.
    do {
        const std::string_view name(data.cFileName);
        if (name != "." && name != "..")
            ++n;
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return n;
}

std::int32_t copy(std::string_view sourceAnsi, std::string_view destinationAnsi, bool confirm)
{
    return runOperation(FO_COPY, sourceAnsi, destinationAnsi,
                        confirm ? FOF_ALLOWUNDO : FOF_ALLOWUNDO | FOF_NOCONFIRMATION);
}

std::int32_t remove(std::string_view pathAnsi, bool confirm)
{
    // FOF_FILESONLY limits a mask to files, and FOF_ALLOWUNDO sends what is deleted to the recycle
    // bin where that is possible.
    return runOperation(FO_DELETE, pathAnsi, {},
                        confirm ? FOF_ALLOWUNDO | FOF_FILESONLY
                                : FOF_ALLOWUNDO | FOF_FILESONLY | FOF_NOCONFIRMATION);
}

// The Folder values are passed on as the shell's CSIDL numbers, so they must not be renumbered.
std::optional<std::string> specialFolder(Folder folder)
{
    LPITEMIDLIST list = nullptr;
    if (SHGetSpecialFolderLocation(nullptr, static_cast<int>(folder), &list) != S_OK || !list)
        return std::nullopt;
    char path[MAX_PATH] = {};
    const BOOL ok = SHGetPathFromIDListA(list, path);
    // Freed before the result is tested, so that the failing path does not leak the list.
    CoTaskMemFree(list);
    if (!ok)
        return std::nullopt;
    return std::string(path);
}

// COM must be initialized on the calling thread; otherwise CoCreateInstance fails and the result
// is false.
bool writeShortcut(const std::string& nativePath, std::string_view targetAnsi,
                   std::string_view descriptionAnsi, std::string_view workFolderAnsi)
{
    // MAX_PATH includes the final zero, so 259 bytes is the longest path; this also keeps the
    // converted text within the wide buffer.
    if (nativePath.size() >= MAX_PATH)
        return false;
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    link->SetDescription(std::string(descriptionAnsi).c_str());
    link->SetPath(std::string(targetAnsi).c_str());
    link->SetWorkingDirectory(std::string(workFolderAnsi).c_str());
    bool saved = false;
    IPersistFile* file = nullptr;
    // QueryInterface hands out a reference of its own, so both file and link are released.
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t wide[MAX_PATH] = {};
        if (MultiByteToWideChar(CP_ACP, 0, nativePath.c_str(), -1, wide, MAX_PATH) > 0)
            saved = SUCCEEDED(file->Save(wide, TRUE));
        file->Release();
    }
    link->Release();
    return saved && GetFileAttributesA(nativePath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace dorvex::os
