// A private player data folder per test: XDG_DATA_HOME points at a fresh temporary folder,
// so the save files the game reads and writes are the test's own.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class SaveFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qm_frontend_XXXXXX";
        root_ = mkdtemp(tmpl);
        setenv("XDG_DATA_HOME", root_.c_str(), 1);
        folder_ = root_ + "/quillmoor";
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Path(const char *name) const { return folder_ + "/" + name; }
    std::vector<unsigned char> ReadBytes(const char *name) const {
        std::ifstream f(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const char *name, const std::vector<unsigned char> &bytes) const {
        std::ofstream f(Path(name), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool Exists(const char *name) const { return std::filesystem::exists(Path(name)); }

    std::string root_, folder_;
};
