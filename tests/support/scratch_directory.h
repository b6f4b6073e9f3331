// A directory of the test's own below the system's temporary directory, removed with
// everything in it when the test ends; read-only entries are made writable again first.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The full path of an entry, in the platform's own form.
    std::string path(const std::string& name = "") const;
    std::string file(const std::string& name) const;       // makes an empty file
    std::string directory(const std::string& name) const;  // makes a directory
    // How many entries the directory holds, not counting what lies below them.
    size_t entryCount() const;
    // Clears the owner's (and everybody's) write permission: the read-only attribute on Windows.
    static void makeReadOnly(const std::string& path);

private:
    std::filesystem::path root_;
};

// The current directory for the length of a test, and back afterwards.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper() : saved_(std::filesystem::current_path()) {}
    ~CurrentDirectoryKeeper() { std::filesystem::current_path(saved_); }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    std::filesystem::path saved_;
};
