// Writing a drawing file in place of any file of that name: the new file replaces the old one only
// once all of it is on the disk, so a failed save, a full disk or a crash leaves the old drawing
// byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace vendrix::cadengine {

// Throws the disk's error (3043, 3051) when the file could not be written: its description is the
// disk's cause followed by what stands at `path` (that the existing file was kept, when there was
// one); the caller, who says which file it was saving, adds no second sentence of its own.
void SaveDrawingFile(const std::string& path, std::string_view bytes);

// What a save refused or failed leaves at `path`, as a sentence to append to its message: that the
// existing file was not altered, or nothing when no file stands there (none, or a folder).
std::string ExistingFileKept(const std::string& path);

} // namespace vendrix::cadengine
