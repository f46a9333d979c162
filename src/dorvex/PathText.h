#pragma once
// The path functions work on the bytes of a text alone, never on the disk.
#include <string>
#include <string_view>

namespace dorvex {

bool isLeadByte(unsigned char b);

// Position of the last byte that is one of delims and a character of its own (never the
// second byte of a double-byte character); npos when there is none.
std::size_t lastDelimiter(std::string_view text, std::string_view delims);
// The text ends in a single-byte "\".
bool endsWithSeparator(std::string_view text);

std::string driveName(std::string_view path);
std::string pathName(std::string_view path);
std::string fileName(std::string_view path);
std::string fileExt(std::string_view path);
std::string changeFileExt(std::string_view path, std::string_view newExt);

}  // namespace dorvex
