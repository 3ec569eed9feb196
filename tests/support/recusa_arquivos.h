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
    // As `codigo`: the process is killed at the rename, as a power cut or a kill would stop it there.
    static constexpr int MataProcesso = -9;
    explicit RecusaArquivos(std::vector<std::string> nomes, int codigo = ENOSPC, int vezes = Sempre);
    ~RecusaArquivos();
    RecusaArquivos(const RecusaArquivos&) = delete;
    RecusaArquivos& operator=(const RecusaArquivos&) = delete;

    // How many renames were refused so far.
    int Recusados() const;
};

// A disk that refuses to open some files for writing (or to make them): while one of these lives, an
// open of a file of one of the names given that asks to write or to create is refused with `codigo`
// (ENOSPC: the disk is full). Opens for reading go through.
class RecusaAberturas {
public:
    explicit RecusaAberturas(std::vector<std::string> nomes, int codigo = ENOSPC);
    ~RecusaAberturas();
    RecusaAberturas(const RecusaAberturas&) = delete;
    RecusaAberturas& operator=(const RecusaAberturas&) = delete;

    // How many opens were refused so far.
    int Recusadas() const;
};

} // namespace vendrix::teste
