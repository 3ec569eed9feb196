// Replacing the whole content of a file so that a crash, a full disk or a refused write leaves the
// old file or the new one, never a part of either: the bytes go to a new file beside it, which is
// renamed over the old only once all of it was written.
#pragma once

#include <string>
#include <string_view>

namespace vendrix {

enum class Sincronia {
    // The rename waits for nothing: enough against a program stopped half-way.
    Nenhuma,
    // The new file reaches the disk before the rename, and the rename after it: against a power cut too.
    Disco,
};

// Writes `dados` as the whole file at `caminho` (through a symbolic link, to the file it names).
// Raises a disk error (3043) on failure and leaves behind no new file and the old one as it was.
void SubstituiArquivo(const std::string& caminho, std::string_view dados, Sincronia sincronia);

} // namespace vendrix
