// The bytes of a database file as a test shapes them beneath the engine: its pages, the cells of its
// table leaves and where each cell's record lies, for the tests of the repair on hostile files.
#pragma once

#include "support/arquivos_pasta.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vendrix::teste {

inline void GravaBytes(const std::string& arquivo, const std::string& bytes) {
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::uint32_t Numero(const std::string& b, std::size_t at, int tamanho) {
    std::uint32_t v = 0;
    for (int i = 0; i < tamanho; ++i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

inline void PoeNumero(std::string& b, std::size_t at, int tamanho, std::uint32_t v) {
    for (int i = tamanho; i-- > 0; v >>= 8) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v & 0xFF);
}

// A varint read at `at`, which is moved past it.
inline std::uint64_t Varint(const std::string& b, std::size_t& at) {
    std::uint64_t v = 0;
    for (int n = 0; n < 9; ++n) {
        const auto c = static_cast<unsigned char>(b[at++]);
        if (n == 8) return v << 8 | c;
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) break;
    }
    return v;
}

// One cell of a table leaf: where its pointer and the cell lie in the file, the row's id, the
// record's length and the part of it the cell holds, and its first overflow page (0 for none).
struct CelulaFolha {
    std::size_t ponteiro = 0, celula = 0;
    std::int64_t id = 0;
    std::uint64_t registro = 0, local = 0;
    std::size_t transbordo = 0; // where the number of the first overflow page lies in the file
    std::uint32_t primeira = 0;
};

inline std::size_t TamanhoPagina(const std::string& b) {
    const std::uint32_t t = Numero(b, 16, 2);
    return t == 1 ? 65536 : t;
}

// The cells of every table leaf of the file but the first page's (the schema's), page by page.
inline std::vector<CelulaFolha> CelulasDasFolhas(const std::string& b) {
    const std::size_t tamanho = TamanhoPagina(b), util = tamanho - static_cast<unsigned char>(b[20]);
    std::vector<CelulaFolha> celulas;
    for (std::size_t p = 1; (p + 1) * tamanho <= b.size(); ++p) {
        const std::size_t inicio = p * tamanho;
        if (b[inicio] != 0x0D) continue;
        for (std::uint32_t k = 0, n = Numero(b, inicio + 3, 2); k < n; ++k) {
            CelulaFolha c;
            c.ponteiro = inicio + 8 + 2 * k;
            c.celula = inicio + Numero(b, c.ponteiro, 2);
            if (c.celula + 18 > b.size()) continue;
            std::size_t i = c.celula;
            c.registro = Varint(b, i);
            c.id = static_cast<std::int64_t>(Varint(b, i));
            const std::uint64_t maior = util - 35, menor = (util - 12) * 32 / 255 - 23;
            const std::uint64_t k2 = menor + (c.registro - menor) % (util - 4);
            c.local = c.registro <= maior ? c.registro : k2 <= maior ? k2 : menor;
            if (c.local < c.registro) {
                c.transbordo = i + c.local;
                c.primeira = Numero(b, c.transbordo, 4);
            }
            celulas.push_back(c);
        }
    }
    return celulas;
}

inline const CelulaFolha* CelulaDaLinha(const std::vector<CelulaFolha>& celulas, std::int64_t id) {
    for (const auto& c : celulas)
        if (c.id == id) return &c;
    return nullptr;
}

// A record lying whole in a table leaf of the file, as a reading of the file's format alone finds
// it, page by page, whichever tree reaches the page or none: within its leaf's cell count, its cell
// past the page's header and pointers and inside the page, its chain of overflow pages whole, its
// header and contents ending where its length says, and the last page of its chain naming no next.
struct RegistroInteiro {
    std::size_t pagina = 0; // numbered from 1
    std::int64_t id = 0;
    std::vector<std::uint64_t> tipos; // the serial type of each field
    std::string bytes;                // the record: its header and contents
    std::vector<std::size_t> cadeia;  // its overflow pages, in order
};

// The pointers of the table leaf at `inicio`: its cell count, but where its pointers would run over a
// cell they point at, no more than lie before the cell content its header names (a count raised
// past them reads pointers out of the gap).
inline std::uint32_t PonteirosDaFolha(const std::string& b, std::size_t inicio, std::size_t util) {
    const std::size_t n = std::min<std::size_t>(Numero(b, inicio + 3, 2), (util - 8) / 2);
    std::size_t menor = util;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t celula = Numero(b, inicio + 8 + 2 * k, 2);
        if (celula >= 8 + 2 * k + 2 && celula < menor) menor = celula;
    }
    const std::size_t conteudo = Numero(b, inicio + 5, 2) == 0 ? 65536 : Numero(b, inicio + 5, 2);
    if (8 + 2 * n <= menor || conteudo < 8) return static_cast<std::uint32_t>(n);
    return static_cast<std::uint32_t>(std::min(n, (conteudo - 8) / 2));
}

inline std::vector<RegistroInteiro> RegistrosInteiros(const std::string& arquivo) {
    const std::size_t tamanho = TamanhoPagina(arquivo), util = tamanho - static_cast<unsigned char>(arquivo[20]);
    // A page the file's end cuts is read as far as its bytes go.
    const std::size_t paginas = (arquivo.size() + tamanho - 1) / tamanho;
    // A cell's numbers read at the file's end read zeros.
    const std::string b = arquivo + std::string(paginas * tamanho - arquivo.size() + 32, '\0');
    std::vector<RegistroInteiro> registros;
    for (std::size_t p = 2; p <= paginas; ++p) {
        const std::size_t inicio = (p - 1) * tamanho;
        if (b[inicio] != 0x0D) continue;
        const std::uint32_t n = PonteirosDaFolha(b, inicio, util);
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::size_t celula = Numero(b, inicio + 8 + 2 * k, 2);
            if (celula < 8 + 2 * std::size_t{n} || celula >= util) continue;
            std::size_t i = inicio + celula;
            const std::uint64_t comprimento = Varint(b, i);
            const auto id = static_cast<std::int64_t>(Varint(b, i));
            if (comprimento > (1u << 30)) continue;
            const std::uint64_t maior = util - 35, menor = (util - 12) * 32 / 255 - 23;
            const std::uint64_t k2 = menor + (comprimento - menor) % (util - 4);
            const std::uint64_t local = comprimento <= maior ? comprimento : k2 <= maior ? k2 : menor;
            // Nothing of a cell past the page's usable part, nor past the file's end.
            const std::size_t fim = i + local + (local < comprimento ? 4 : 0);
            if (fim - inicio > util || fim > arquivo.size()) continue;
            std::string registro = b.substr(i, local);
            std::size_t seguinte = local < comprimento ? Numero(b, i + local, 4) : 0;
            std::vector<std::size_t> cadeia;
            // Each page of the chain whole in the file.
            const std::size_t inteiras = arquivo.size() / tamanho;
            for (std::size_t passos = 0; registro.size() < comprimento && seguinte >= 1 && seguinte <= inteiras && passos < paginas; ++passos) {
                const std::size_t o = (seguinte - 1) * tamanho;
                cadeia.push_back(seguinte);
                registro += b.substr(o + 4, std::min<std::uint64_t>(comprimento - registro.size(), util - 4));
                seguinte = Numero(b, o, 4);
            }
            // The chain ends where the record does: its last page names no next one.
            if (registro.size() != comprimento || seguinte != 0) continue;
            registro += std::string(9, '\0'); // a varint read past the end reads zeros, and fails below
            std::size_t h = 0;
            const std::uint64_t cabecalho = Varint(registro, h);
            if (cabecalho > comprimento || cabecalho < h) continue;
            RegistroInteiro r{p, id, {}, registro.substr(0, comprimento), cadeia};
            std::uint64_t conteudo = 0;
            bool valido = true;
            while (valido && h < cabecalho) {
                const std::uint64_t t = Varint(registro, h);
                static const std::uint64_t inteiros[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
                valido = t != 10 && t != 11 && h <= cabecalho;
                conteudo += t < 10 ? inteiros[t] : (t - 12) / 2;
                r.tipos.push_back(t);
            }
            if (valido && h == cabecalho && cabecalho + conteudo == comprimento) registros.push_back(r);
        }
    }
    return registros;
}

} // namespace vendrix::teste
