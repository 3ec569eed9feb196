// A disk that cannot look at some files, for the tests of what a step tells when the system refuses
// to say what stands at a path or what a folder holds. Its own library: it takes the place of stat,
// lstat, fstat, chdir and readdir in the test programs that use it, and only in those.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

namespace vendrix::teste {

// A disk that cannot look at some files: a look at a file of one of the names given, or at anything
// reached through a folder of one of those names, fails with `codigo` (EIO: an input/output error),
// whoever asks (the program, the library, the database engine). The looks refused are those by path
// (stat, lstat, and chdir into such a folder), by open descriptor (fstat), or both. Every other look
// goes to the system as it came. With `vez` given, only the look of that position among those
// (1 for the first) is refused, so a test can sweep every look in turn.
class ExameRecusado {
public:
    enum class Por { Caminho, Descritor, Ambos };
    explicit ExameRecusado(std::vector<std::string> nomes, int codigo = EIO, Por por = Por::Ambos, int vez = 0);
    ~ExameRecusado();
    ExameRecusado(const ExameRecusado&) = delete;
    ExameRecusado& operator=(const ExameRecusado&) = delete;
    int Recusados() const;
};

// A file system that keeps no time of a file's last change of state, as some foreign and network file
// systems do: a look at a file of one of the names given, by path or by descriptor, shows that time
// as 0 whatever happens to the file. Every other look goes to the system as it came.
class SemTempoDeMudanca {
public:
    explicit SemTempoDeMudanca(std::vector<std::string> nomes);
    ~SemTempoDeMudanca();
    SemTempoDeMudanca(const SemTempoDeMudanca&) = delete;
    SemTempoDeMudanca& operator=(const SemTempoDeMudanca&) = delete;
};

// A disk that cannot list some folders: a read of the entries (readdir) of a folder of one of the
// names given fails with `codigo`, whoever reads it. Every other folder is read as it came.
class ListagemRecusada {
public:
    explicit ListagemRecusada(std::vector<std::string> pastas, int codigo = EIO);
    ~ListagemRecusada();
    ListagemRecusada(const ListagemRecusada&) = delete;
    ListagemRecusada& operator=(const ListagemRecusada&) = delete;
    int Recusados() const;
};

} // namespace vendrix::teste
