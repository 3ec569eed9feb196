// The database file read beside the engine, byte for byte as it lies on the disk: its 100-byte
// header and its pages. A refused open or read is the disk's error with its cause, never a file with
// nothing to tell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

namespace vendrix::db {

class RawFile {
public:
    explicit RawFile(const std::string& path);
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    // Whether all `size` bytes at `offset` were read: false past the end of the file.
    bool Read(void* into, std::size_t size, off_t offset) const;

private:
    int fd_;
};

// The 100-byte header of an SQLite file, as the file holds it now; nullopt for a shorter file.
using FileHeader = std::array<unsigned char, 100>;

std::optional<FileHeader> ReadHeader(const std::string& path);

// The big-endian word at `at` of the header.
std::uint32_t HeaderWord(const FileHeader& h, std::size_t at);

} // namespace vendrix::db
