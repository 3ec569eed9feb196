// What a test writes straight into a database file, beneath the engine: a leaf of a table damaged as a
// failing disk would leave it, and the mark of a file closed in good order set on a file that no
// connection of the program checked (a file damaged after its orderly close reads so).
#pragma once

#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "dbengine/value.h"

#include <cstddef>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vendrix::teste {

// The pages of a table's leaves, as the file lays them out under a root grown past one page, and
// the first row id each holds. `tamanho` is the file's page size.
inline std::vector<std::pair<long long, long long>> FolhasDaTabela(const std::string& arquivo, const std::string& tabela,
                                                                   long long& tamanho) {
    long long raiz = 0;
    {
        auto banco = db::Database::Open(arquivo);
        raiz = banco->OpenSnapshot("SELECT rootpage FROM sqlite_master WHERE name = ?", {db::Value(tabela)})->Long("rootpage");
    }
    std::ifstream in(arquivo, std::ios::binary);
    std::string cabecalho(100, '\0');
    in.read(cabecalho.data(), 100);
    auto numero = [](const std::string& p, std::size_t at, int bytes) {
        long long v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(p[at + static_cast<std::size_t>(i)]);
        return v;
    };
    auto varint = [](const std::string& p, std::size_t at) {
        long long v = 0;
        for (std::size_t i = 0; i < 9; ++i) {
            const auto b = static_cast<unsigned char>(p[at + i]);
            if (i == 8) return v << 8 | b;
            v = v << 7 | (b & 0x7f);
            if (!(b & 0x80)) break;
        }
        return v;
    };
    tamanho = numero(cabecalho, 16, 2);
    std::string pagina(static_cast<std::size_t>(tamanho), '\0');
    in.seekg((raiz - 1) * tamanho);
    in.read(pagina.data(), tamanho);
    std::vector<std::pair<long long, long long>> folhas;
    if (pagina[0] != 0x05) return folhas; // the root is a leaf: no interior page to read
    // Each cell names a leaf and the last row id under it; the right-most leaf follows the cells.
    long long primeira = 1;
    for (long long i = 0, n = numero(pagina, 3, 2); i < n; ++i) {
        const auto celula = static_cast<std::size_t>(numero(pagina, 12 + 2 * static_cast<std::size_t>(i), 2));
        folhas.emplace_back(numero(pagina, celula, 4), primeira);
        primeira = varint(pagina, celula + 4) + 1;
    }
    folhas.emplace_back(numero(pagina, 8, 4), primeira);
    return folhas;
}

// A leaf of the table between its first and its last, its 8-byte header kept and its cells
// overwritten: only a check of every page sees it. False when the table has fewer than three leaves.
inline bool DanificaFolhaDoMeio(const std::string& arquivo, const std::string& tabela) {
    long long tamanho = 0;
    const auto folhas = FolhasDaTabela(arquivo, tabela, tamanho);
    if (folhas.size() < 3) return false;
    std::fstream dados(arquivo, std::ios::binary | std::ios::in | std::ios::out);
    dados.seekp((folhas[folhas.size() / 2].first - 1) * tamanho + 8);
    dados << std::string(static_cast<std::size_t>(tamanho - 8), '\x5a');
    return static_cast<bool>(dados);
}

// Sets the mark of a file closed in good order: the header's user version (offset 60) made equal to
// its change counter (offset 24), as the program's orderly close leaves it.
inline void MarcaSemVerificar(const std::string& arquivo) {
    std::fstream dados(arquivo, std::ios::binary | std::ios::in | std::ios::out);
    char contador[4];
    dados.seekg(24);
    dados.read(contador, 4);
    dados.seekp(60);
    dados.write(contador, 4);
}

} // namespace vendrix::teste
