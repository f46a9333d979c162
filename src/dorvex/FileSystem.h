#pragma once
// What the exports need of the operating system. Texts come in as the caller's ANSI bytes;
// "native" paths are what the file system takes (the same bytes on Windows, UTF-8 with "/"
// here).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvex::os {

// Nothing when the text cannot be a path here (not valid in the code page).
std::optional<std::string> toNative(std::string_view ansi);
// The same for a part of a path (a link name below a folder): separators only, no drive.
std::optional<std::string> toNativePart(std::string_view ansi);
// The last separator of a native path; npos when there is none.
std::size_t lastNativeSeparator(std::string_view native);
bool folderExists(const std::string& native);
// A root or drive that is there without being made (C:, \\, /).
bool isRoot(const std::string& native);
bool makeOneFolder(const std::string& native);

// An entry that is not a folder matches the path (which may hold * and ?).
bool fileMatches(const std::string& native);
// Entries of every kind that match the last component of the path, "." and ".." not counted.
std::int32_t countMatches(const std::string& native);

std::int32_t copy(std::string_view sourceAnsi, std::string_view destinationAnsi, bool confirm);
std::int32_t remove(std::string_view pathAnsi, bool confirm);

enum class Folder { Programs = 2, Startup = 7, Recent = 8, SendTo = 9, StartMenu = 11 };
// The current user's folder, without a final separator; nothing when there is none.
std::optional<std::string> specialFolder(Folder folder);
// Writes the shortcut file at the native path; true only when the file is there afterwards.
bool writeShortcut(const std::string& nativePath, std::string_view targetAnsi,
                   std::string_view descriptionAnsi, std::string_view workFolderAnsi);

}  // namespace dorvex::os
