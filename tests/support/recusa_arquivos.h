// A disk that refuses some files, for the tests of what a step whose file cannot be stored or read
// back tells the user and leaves behind: while one of these lives, a file of one of the names given
// is refused with `codigo` (ENOSPC: the disk is full; EIO: an input/output error), the first `vezes`
// times or always, at the operation asked: put in place by a rename, as every result and drawing file
// is (the new file beside it is its writer's to remove); opened for reading (open, fopen); or read
// through read(), or at a position through pread() on a descriptor open for reading only (the reads
// made beside the database engine, which reads through its own descriptors open for writing). With
// `vez` given, only the call of that position among those (1 for the first) is
// refused, so a test can sweep every call in turn. Every other call goes to the system as it came.
#pragma once

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

namespace vendrix::teste {

class RecusaArquivos {
public:
    static constexpr int Sempre = -1;
    // As `codigo` of a rename: the process is killed there, as a power cut or a kill would stop it.
    static constexpr int MataProcesso = -9;
    enum class Operacao { Renomeacao, Abertura, Leitura };
    explicit RecusaArquivos(std::vector<std::string> nomes, int codigo = ENOSPC, int vezes = Sempre,
                            Operacao operacao = Operacao::Renomeacao, int vez = 0);
    ~RecusaArquivos();
    RecusaArquivos(const RecusaArquivos&) = delete;
    RecusaArquivos& operator=(const RecusaArquivos&) = delete;

    // How many calls were refused so far.
    int Recusados() const;
};

// A disk that refuses to open some files for writing (or to make them): while one of these lives, an
// open of a file of one of the names given that asks to write or to create is refused with `codigo`
// (ENOSPC: the disk is full), the first `vezes` times or always. Opens for reading go through.
class RecusaAberturas {
public:
    explicit RecusaAberturas(std::vector<std::string> nomes, int codigo = ENOSPC, int vezes = RecusaArquivos::Sempre);
    ~RecusaAberturas();
    RecusaAberturas(const RecusaAberturas&) = delete;
    RecusaAberturas& operator=(const RecusaAberturas&) = delete;

    // How many opens were refused so far.
    int Recusadas() const;
};

// A file system that makes no unnamed files: an open asking for one (O_TMPFILE) is refused with
// EOPNOTSUPP, as such a file system refuses it.
class SemArquivosSemNome {
public:
    SemArquivosSemNome();
    ~SemArquivosSemNome();
    SemArquivosSemNome(const SemArquivosSemNome&) = delete;
    SemArquivosSemNome& operator=(const SemArquivosSemNome&) = delete;
    // How many opens were refused so far.
    int Recusados() const;
};

// `passo`, while set (an empty one clears it), is told the target of every rename of the process
// just before the rename reaches the system: for a record of the order of the disk's operations
// (RegistroDisco, falha_sistema.h).
void AoRenomear(std::function<void(const std::string& para)> passo);

// `passo`, while set (an empty one clears it), is told the path of every open of the process that
// went through, just after the system made it and before the opener sees it: a test can hold a
// process there, its file open and nothing yet read.
void AoAbrir(std::function<void(const std::string& caminho)> passo);

} // namespace vendrix::teste
