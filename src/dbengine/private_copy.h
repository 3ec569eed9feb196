// A database file and its write-ahead log read through a copy of the program's own: the file and its
// log are copied, byte for byte, into a scratch folder, and the copy is made plain there (the log's
// committed pages copied into it, as the engine does when it leaves the log). Whatever is read then
// reads the copy, which holds every commit of the log; the original, its log and the log's index
// beside it stay as they were, byte for byte, until whoever reads decides what to do with them. No
// connection opened on the original itself could promise that: the engine plays a log back into its
// file when its last connection closes, and rewrites the log's index as it opens it.
#pragma once

#include <optional>
#include <string>

namespace vendrix::db {

// Whether reading the file goes through its write-ahead log: its header names that mode, or a log
// stands beside it (the engine reads any log it finds beside a file). A look the disk refuses is the
// disk's error.
bool KeepsWriteAheadLog(const std::string& path);

class PrivateCopy {
public:
    // Copies `path` and its log (when there is one) and makes the copy plain. A read or a write the
    // disk refuses is the disk's error; nothing is left behind.
    explicit PrivateCopy(const std::string& path);
    ~PrivateCopy();
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;

    // The copy's path; it lies in a folder of its own.
    const std::string& Path() const { return path_; }
    // Whether the copy holds the log's commits and no log of its own: the engine may leave it as it
    // was when not even the file's list of tables can be read.
    bool Plain() const { return plain_; }

private:
    std::string folder_, path_;
    bool plain_ = false;
};

} // namespace vendrix::db
