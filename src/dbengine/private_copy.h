// A database file and its write-ahead log read through a copy of the program's own: the file and its
// log are copied, byte for byte, into a folder of the copy's own beside the file, and the copy is made
// plain there (the log's committed pages copied into it, as the engine does when it leaves the log).
// Whatever is read then reads the copy, which holds every commit of the log; the original, its log
// and the log's index beside it stay as they were, byte for byte, until whoever reads decides what
// to do with them. No connection opened on the original itself could promise that: the engine plays
// a log back into its file when its last connection closes, and rewrites the log's index as it opens
// it. The copy lies where the data lies, never in the system's temporary folder: a refusal there is
// the data disk's.
#pragma once

#include "dbengine/file_header.h"

#include <optional>
#include <string>
#include <vector>

namespace vendrix::db {

// Whether the engine reads the file through a write-ahead log: its header's read version (offset 19)
// is 2. The write version (offset 18) does not decide it: the engine reads a file whose read version
// is 1 from the file alone, and opens no log for it. A look or a read the disk refuses is the disk's
// error; nothing at the path, or a file shorter than a header, reads through no log.
bool KeepsWriteAheadLog(const std::string& path);
bool HeaderSaysLog(const FileHeader& header);

// The engine's log and the log's index ("-wal", "-shm") that stand beside `path` as plain files
// while the file at `path` keeps no log of its own (no file there, or a header that does not say
// "log"): no program of ours left them, so they are another copy's, and the engine would read the
// log into the file. None when the file keeps a log. A look the disk refuses is the disk's error.
std::vector<std::string> ForeignLog(const std::string& path);

// The folder a private copy of `path` lies in while it lives: "<path>.leitura-XXXXXX".
inline constexpr const char* PrivateCopyMark = ".leitura-";

class PrivateCopy {
public:
    // Copies `path` and its log (when there is one) and makes the copy plain. A read or a write the
    // disk refuses is the disk's error; nothing is left behind. The copy's folder is held (a lock
    // that ends with the process) from before anything is copied into it until this goes.
    explicit PrivateCopy(const std::string& path);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // The copy's path; it lies in a folder of its own.
    const std::string& Path() const { return path_; }
    // Whether the copy holds the log's commits, no log of its own, and a header that says so: the
    // engine may leave it as it was when not even the file's list of tables can be read, or fail to
    // commit the header that leaves the log.
    bool Plain() const { return plain_; }

    // Removes the private copies of `path` no living copy holds: those a process killed while it read
    // left behind. Never raises: a folder it cannot remove stays.
    static void RemoveLeftovers(const std::string& path);

private:
    std::string folder_, path_;
    int hold_ = -1;
    bool plain_ = false;
};

} // namespace vendrix::db
