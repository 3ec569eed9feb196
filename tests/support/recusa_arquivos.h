// A disk that refuses some files, for the tests of what a step whose file cannot be stored tells the
// user and leaves behind: while one of these lives, a file of one of the names given, put in place
// by a rename as every result and drawing file is, is refused with `codigo` (ENOSPC: the disk is
// full), the first `vezes` times or always. The new file beside it is its writer's to remove.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

namespace vendrix::teste {

class RecusaArquivos {
public:
    static constexpr int Sempre = -1;
    explicit RecusaArquivos(std::vector<std::string> nomes, int codigo = ENOSPC, int vezes = Sempre);
    ~RecusaArquivos();
    RecusaArquivos(const RecusaArquivos&) = delete;
    RecusaArquivos& operator=(const RecusaArquivos&) = delete;

    // How many renames were refused so far.
    int Recusados() const;
};

} // namespace vendrix::teste
