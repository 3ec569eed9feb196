// A disk that refuses some files, for the tests of what a step whose file cannot be stored or read
// back tells the user and leaves behind: while one of these lives, a file of one of the names given
// is refused with `codigo` (ENOSPC: the disk is full; EIO: an input/output error), the first `vezes`
// times or always, at the operation asked: put in place by a rename, as every result and drawing file
// is (the new file beside it is its writer's to remove); opened for reading (open, fopen); or read
// through read(). Every other call goes to the system as it came.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

namespace vendrix::teste {

class RecusaArquivos {
public:
    static constexpr int Sempre = -1;
    enum class Operacao { Renomeacao, Abertura, Leitura };
    explicit RecusaArquivos(std::vector<std::string> nomes, int codigo = ENOSPC, int vezes = Sempre,
                            Operacao operacao = Operacao::Renomeacao);
    ~RecusaArquivos();
    RecusaArquivos(const RecusaArquivos&) = delete;
    RecusaArquivos& operator=(const RecusaArquivos&) = delete;

    // How many calls were refused so far.
    int Recusados() const;
};

} // namespace vendrix::teste
