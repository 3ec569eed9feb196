/*
 * Finds the program folder from the executable's link and normalises folder paths to end in '/'.
 */
#include "base/caminhos.h"

#include <filesystem>

namespace vendrix {

std::string PastaDoExecutavel() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to the current directory when the link cannot be read.
    if (ec) return DefinePastaPrograma(std::filesystem::current_path().string());
    return DefinePastaPrograma(exe.parent_path().string());
}

std::string DefinePastaPrograma(const std::string& pasta) {
    // An empty folder becomes "/".
    if (!pasta.empty() && pasta.back() == '/') return pasta;
    return pasta + "/";
}

} // namespace vendrix
