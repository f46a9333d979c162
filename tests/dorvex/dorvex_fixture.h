/*
 * Gives each test a fresh temporary directory, points the drive root and the XDG variables into it
 * before the test body runs, and removes it afterwards.
 */
#pragma once
// A scratch tree that stands for drive C: and for the user's XDG folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Dorvex.h"

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DorvexDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X characters, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "dorvex-XXXXXX").string();
        root = mkdtemp(pattern.data());
        setenv("DORVEX_DRIVE_ROOT", root.c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "home/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "home/config").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("DORVEX_DRIVE_ROOT");
        std::error_code ec;
        // With an error_code a failed removal does not throw out of TearDown.
        fs::remove_all(root, ec);
    }
    fs::path at(const std::string& relative) const { return root / relative; }
    void write(const std::string& relative, const std::string& bytes) const
    {
        // An ofstream makes no folders, so they have to exist first.
        fs::create_directories(at(relative).parent_path());
        std::ofstream(at(relative), std::ios::binary) << bytes;
    }
    fs::path root;
};
