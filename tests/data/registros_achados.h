// The records a reading of a found database file's format alone finds whole (paginas_hostis.h), each
// with its values and the one program table it fits, for the checks that judge what a repair brought
// back against what the file held. The program's tables are read from the program's own schema, never
// from the file nor from the repair.
#pragma once

#include "data/esquema.h"
#include "dbengine/name_collation.h"
#include "dbengine/paginas_hostis.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vendrix::teste {

// One field as the record stores it. A real that is not a number reads empty, as the engine reads it.
struct CampoAchado {
    enum class Tipo { Nulo, Inteiro, Real, Texto, Blob } tipo = Tipo::Nulo;
    std::int64_t inteiro = 0;
    double real = 0;
    std::string bytes; // a text, in the file's encoding, or a blob
};

// The fields of a whole record (its serial types already read), in their order.
inline std::vector<CampoAchado> CamposAchados(const RegistroInteiro& r) {
    std::size_t h = 0, valor = static_cast<std::size_t>(Varint(r.bytes, h));
    std::vector<CampoAchado> campos;
    for (const auto t : r.tipos) {
        static const std::size_t larguras[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
        const std::size_t largura = t < 10 ? larguras[t] : static_cast<std::size_t>((t - 12) / 2);
        const std::string bytes = r.bytes.substr(valor, largura);
        valor += largura;
        CampoAchado c;
        if (t >= 12) {
            c.tipo = t % 2 ? CampoAchado::Tipo::Texto : CampoAchado::Tipo::Blob;
            c.bytes = bytes;
        } else if (t == 8 || t == 9) {
            c.tipo = CampoAchado::Tipo::Inteiro;
            c.inteiro = t == 9;
        } else if (t >= 1 && t <= 6) {
            c.tipo = CampoAchado::Tipo::Inteiro;
            c.inteiro = static_cast<signed char>(bytes[0]);
            for (std::size_t i = 1; i < largura; ++i) c.inteiro = c.inteiro * 256 + static_cast<unsigned char>(bytes[i]);
        } else if (t == 7) {
            std::uint64_t bits = 0;
            for (const char b : bytes) bits = bits << 8 | static_cast<unsigned char>(b);
            std::memcpy(&c.real, &bits, sizeof bits);
            c.tipo = std::isnan(c.real) ? CampoAchado::Tipo::Nulo : CampoAchado::Tipo::Real;
        }
        campos.push_back(std::move(c));
    }
    return campos;
}

// Whether a record's fields fit a table of the program: as many as its columns; the counter left to
// the row's id (stored empty); a number in no text column; a text only in a column of text or of
// numeric affinity (the program's LONG, BIT and DATETIME); no blob anywhere (no column of the program's
// takes any value); nothing empty in a yes/no column.
inline bool CabeNaTabela(const std::vector<CampoAchado>& campos, const TabelaEsquema& tabela) {
    if (campos.size() != tabela.Colunas.size()) return false;
    using T = TipoColuna;
    using C = CampoAchado::Tipo;
    for (std::size_t k = 0; k < campos.size(); ++k) {
        const T tipo = tabela.Colunas[k].Tipo;
        const C c = campos[k].tipo;
        const bool numerica = tipo == T::Longo || tipo == T::Bit || tipo == T::DataHora;
        const bool cabe = tipo == T::Contador ? c == C::Nulo
                          : c == C::Nulo      ? tipo != T::Bit
                          : c == C::Texto     ? tipo == T::Texto || numerica
                                              : c != C::Blob && tipo != T::Texto;
        if (!cabe) return false;
    }
    return true;
}

// A record whole in the file that fits exactly one table of the program.
struct RegistroDoPrograma {
    const TabelaEsquema* tabela = nullptr;
    std::size_t pagina = 0; // numbered from 1
    std::int64_t id = 0;
    std::vector<CampoAchado> campos;
};

// The file's text encoding by its header: 1 UTF-8, 2 UTF-16 little-endian, 3 big-endian; nullopt for
// any other value.
inline std::optional<std::uint32_t> CodificacaoDoArquivo(const std::string& arquivo) {
    const std::uint32_t c = Numero(arquivo, 56, 4);
    return c >= 1 && c <= 3 ? std::optional(c) : std::nullopt;
}

// Whether the header names a page layout the format allows (a page of 512 to 65,536 bytes, a power of
// two, at least 480 of them usable): only then are the file's pages read.
inline bool PaginasLegiveis(const std::string& arquivo) {
    if (arquivo.size() < 100) return false;
    const std::size_t tamanho = TamanhoPagina(arquivo);
    return tamanho >= 512 && tamanho <= 65536 && (tamanho & (tamanho - 1)) == 0 &&
           tamanho - static_cast<unsigned char>(arquivo[20]) >= 480;
}

// The records whole in `arquivo` that fit exactly one program table, leaving out those whose chain of
// overflow pages shares a page with another record's (which of them the page is is the file's to
// settle, not the format's). None when the header names no layout or encoding the format allows.
inline std::vector<RegistroDoPrograma> RegistrosDoPrograma(const std::string& arquivo) {
    if (!PaginasLegiveis(arquivo) || !CodificacaoDoArquivo(arquivo)) return {};
    const auto inteiros = RegistrosInteiros(arquivo);
    std::map<std::size_t, std::size_t> donos;
    for (const auto& r : inteiros)
        for (const auto p : r.cadeia) ++donos[p];
    std::vector<RegistroDoPrograma> registros;
    for (const auto& r : inteiros) {
        if (std::any_of(r.cadeia.begin(), r.cadeia.end(), [&](std::size_t p) { return donos[p] > 1; })) continue;
        auto campos = CamposAchados(r);
        const TabelaEsquema* tabela = nullptr;
        std::size_t cabe = 0;
        for (const auto& t : EsquemaBanco())
            if (CabeNaTabela(campos, t)) tabela = &t, ++cabe;
        if (cabe == 1) registros.push_back({tabela, r.pagina, r.id, std::move(campos)});
    }
    return registros;
}

// Whether the file at `usado` holds each record as a row of its table, with the record's id and values
// as the engine stores them (a number converted by its column's affinity, a text in the file's own
// encoding), compared byte for byte; one in a table `nomeada` says is excused. The first record that is
// not there, said with its table, id and page; nullopt when all are, or the file at `usado` cannot be
// opened (what a run went on with is judged whole by other promises).
inline std::optional<std::string> RegistroQueNaoVoltou(const std::vector<RegistroDoPrograma>& registros,
                                                       std::uint32_t codificacao, const std::string& usado,
                                                       const std::function<bool(const std::string&)>& nomeada) {
    sqlite3* h = nullptr;
    const int aberto = sqlite3_open_v2(usado.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> banco(h, sqlite3_close_v2);
    if (aberto != SQLITE_OK) return std::nullopt;
    db::RegisterNameCollation(h);
    const unsigned char texto = codificacao == 2 ? SQLITE_UTF16LE : codificacao == 3 ? SQLITE_UTF16BE : SQLITE_UTF8;
    std::map<const TabelaEsquema*, std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>> consultas;
    for (const auto& r : registros) {
        if (nomeada(r.tabela->Nome)) continue;
        auto& consulta = consultas.try_emplace(r.tabela, nullptr, sqlite3_finalize).first->second;
        if (!consulta) {
            std::string sql = "SELECT count(*) FROM [" + std::string(r.tabela->Nome) + "] WHERE rowid = ?1";
            for (std::size_t k = 0; k < r.tabela->Colunas.size(); ++k)
                if (r.tabela->Colunas[k].Tipo != TipoColuna::Contador)
                    sql += " AND [" + std::string(r.tabela->Colunas[k].Nome) + "] IS ?" + std::to_string(k + 2) + " COLLATE BINARY";
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                return "a tabela " + std::string(r.tabela->Nome) + " não pôde ser lida no arquivo usado: " + sqlite3_errmsg(h);
            }
            consulta.reset(st);
        }
        sqlite3_stmt* st = consulta.get();
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        sqlite3_bind_int64(st, 1, r.id);
        for (std::size_t k = 0; k < r.campos.size(); ++k) {
            const auto& c = r.campos[k];
            const int n = static_cast<int>(k) + 2;
            // A whole number in a column of doubles is stored as the double it makes.
            const bool duplo = r.tabela->Colunas[k].Tipo == TipoColuna::Duplo;
            switch (c.tipo) {
            case CampoAchado::Tipo::Nulo: sqlite3_bind_null(st, n); break;
            case CampoAchado::Tipo::Inteiro:
                if (duplo) sqlite3_bind_double(st, n, static_cast<double>(c.inteiro));
                else sqlite3_bind_int64(st, n, c.inteiro);
                break;
            case CampoAchado::Tipo::Real: sqlite3_bind_double(st, n, c.real); break;
            case CampoAchado::Tipo::Texto: sqlite3_bind_text64(st, n, c.bytes.data(), c.bytes.size(), SQLITE_TRANSIENT, texto); break;
            case CampoAchado::Tipo::Blob: sqlite3_bind_blob64(st, n, c.bytes.data(), c.bytes.size(), SQLITE_TRANSIENT); break;
            }
        }
        const int passo = sqlite3_step(st);
        if (passo != SQLITE_ROW)
            return "a tabela " + std::string(r.tabela->Nome) + " não pôde ser lida no arquivo usado: " + sqlite3_errmsg(h);
        if (sqlite3_column_int64(st, 0) == 0)
            return std::string(r.tabela->Nome) + ", linha " + std::to_string(r.id) + " (página " + std::to_string(r.pagina) + ")";
    }
    return std::nullopt;
}

} // namespace vendrix::teste
