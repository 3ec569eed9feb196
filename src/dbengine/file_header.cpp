/*
 * Reads an SQLite file beside the engine through a read-only descriptor. RawFile holds that
 * descriptor for its lifetime, ReadHeader reads the file's first 100 bytes through a temporary
 * RawFile, and HeaderWord decodes a big-endian word from those bytes. A refused open or read
 * throws the disk's error with the system's cause.
 */
#include "dbengine/file_header.h"

#include "base/erro.h"
#include "base/erro_disco.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vendrix::db {

RawFile::RawFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) throw ErroDoDisco(errno);
}

RawFile::~RawFile() { ::close(fd_); }

bool RawFile::Read(void* into, std::size_t size, off_t offset) const {
    const ssize_t n = ::pread(fd_, into, size, offset);
    if (n < 0) throw ErroDoDisco(errno);
    return static_cast<std::size_t>(n) == size;
}

std::optional<FileHeader> ReadHeader(const std::string& path) {
    FileHeader h{};
    // The RawFile lasts only for this statement, so its descriptor is closed before the header is
    // returned.
    if (!RawFile(path).Read(h.data(), h.size(), 0)) return std::nullopt;
    return h;
}

std::uint32_t HeaderWord(const FileHeader& h, std::size_t at) {
    // Bytes 00 00 10 00 at `at` give 0x00001000, which is 4096.
    return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) | (std::uint32_t{h[at + 2]} << 8) |
           std::uint32_t{h[at + 3]};
}

} // namespace vendrix::db
