#include "data/partida_fuzz_disposicao.h"

#include "data/decisao_reparo.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"

#include <fstream>
#include <vector>

namespace vendrix::teste {

namespace fs = std::filesystem;

namespace {

std::size_t Byte(const std::string& bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

// The page size the header names; zero when it names none.
std::size_t TamanhoDaPagina(const std::string& bytes) {
    if (bytes.size() < 100) return 0;
    std::size_t pagina = (Byte(bytes, 16) << 8) | Byte(bytes, 17);
    if (pagina == 1) pagina = 65536;
    return pagina < 512 || (pagina & (pagina - 1)) != 0 ? 0 : pagina;
}

// The file's length by its header (page size times page count); zero when the header names none.
std::size_t TamanhoPeloCabecalho(const std::string& bytes) {
    const std::size_t pagina = TamanhoDaPagina(bytes);
    if (pagina == 0) return 0;
    const std::size_t paginas = (Byte(bytes, 28) << 24) | (Byte(bytes, 29) << 16) | (Byte(bytes, 30) << 8) | Byte(bytes, 31);
    return paginas == 0 || paginas > bytes.size() / pagina ? 0 : pagina * paginas;
}

const std::string Log = std::string(BancoDaPartida) + "-wal";

// The folder of a file found at the path: its pages, its log, and what the input's length adds.
std::map<std::string, std::string> PastaAchada(const std::string& bytes) {
    std::map<std::string, std::string> pasta;
    const std::size_t arquivo = TamanhoPeloCabecalho(bytes);
    if (arquivo == 0) {
        // Too short for a header: a log beside no file, or the file alone.
        pasta[bytes.size() < 100 && !bytes.empty() ? Log : BancoDaPartida] = bytes;
    } else {
        pasta[BancoDaPartida] = bytes.substr(0, arquivo);
        if (bytes.size() > arquivo) pasta[Log] = bytes.substr(arquivo);
    }
    if (bytes.size() % 3 == 1) pasta[std::string(BancoDaPartida) + ".bak"] = "deixado por um reparo anterior";
    if (bytes.size() % 3 == 2) pasta[std::string(BancoDaPartida) + ".bak-wal"] = "log deixado por um reparo anterior";
    return pasta;
}

FormaDaDisposicao FormaEscolhida(const std::string& bytes) {
    if (TamanhoPeloCabecalho(bytes) == 0) return FormaDaDisposicao::SemReparo;
    return static_cast<FormaDaDisposicao>(static_cast<unsigned char>(bytes[ByteDaDisposicao]) % FormasDaDisposicao);
}

// The input's lines of Tipo, Nome and Objeto, split by tabs (a missing field empty).
std::vector<std::vector<db::Value>> LinhasDoRelatorio(const std::string& texto) {
    std::vector<std::vector<db::Value>> linhas;
    std::size_t inicio = 0;
    while (inicio < texto.size() && linhas.size() < 64) {
        std::size_t fim = texto.find('\n', inicio);
        if (fim == std::string::npos) fim = texto.size();
        std::vector<db::Value> campos;
        std::size_t campo = inicio;
        for (int i = 0; i < 3; ++i) {
            std::size_t corte = i < 2 ? texto.find('\t', campo) : fim;
            if (corte == std::string::npos || corte > fim) corte = fim;
            campos.emplace_back(texto.substr(campo, corte - campo));
            campo = corte < fim ? corte + 1 : fim;
        }
        linhas.push_back(std::move(campos));
        inicio = fim + 1;
    }
    return linhas;
}

// The rebuilt copy made into the form chosen, at `caminho`.
void DaForma(const std::string& caminho, FormaDaDisposicao forma, const std::string& relatorio) {
    {
        auto copia = db::Database::Open(caminho);
        const std::string tabela = TabelaRelatorioReparo;
        if (forma == FormaDaDisposicao::RelatorioDaEntrada) {
            copia->Execute("DELETE FROM " + tabela);
            for (const auto& linha : LinhasDoRelatorio(relatorio))
                copia->Execute("INSERT INTO " + tabela + " (Tipo, Nome, Objeto) VALUES (?, ?, ?)", linha);
        } else if (forma == FormaDaDisposicao::CopiaAntiga) {
            copia->Execute("DROP TABLE " + tabela);
            copia->Execute("PRAGMA application_id = 0");
        }
        copia->Close();
    }
    if (forma != FormaDaDisposicao::CopiaDanificada) return;
    std::string conteudo = ConteudoArquivo(caminho);
    const std::size_t pagina = TamanhoDaPagina(conteudo);
    if (pagina == 0 || conteudo.size() < 2 * pagina) return;
    conteudo.replace(conteudo.size() - pagina, pagina, pagina, '\0');
    std::ofstream(caminho, std::ios::binary | std::ios::trunc) << conteudo;
}

// The program's repair of the file at `caminho`; false when it rebuilt nothing. A log it finds not
// to be the file's is left out, as the start-up sets it aside before it repairs.
bool Repara(const std::string& caminho, db::Database::RepairReport& relatorio) {
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            return db::Database::Repair(caminho, EsquemaDoReparo(), &relatorio);
        } catch (const db::Database::ForeignLogFound& alheio) {
            for (const auto& log : alheio.files) fs::remove(log);
        } catch (const ErroExecucao&) {
            // A repair refused (a table it cannot read, a side file in the way) leaves no copy: the
            // folder is laid out as found, and the start-up meets the same refusal itself.
            return false;
        }
    }
    return false;
}

} // namespace

void EscrevePasta(const fs::path& pasta, const std::map<std::string, std::string>& arquivos) {
    for (const auto& [nome, conteudo] : arquivos) std::ofstream(pasta / nome, std::ios::binary) << conteudo;
}

Disposicao DispoePasta(const std::string& bytes, const fs::path& rascunho) {
    Disposicao d{PastaAchada(bytes), {}, {}};
    const auto forma = FormaEscolhida(bytes);
    if (forma == FormaDaDisposicao::SemReparo) return d;
    auto arquivos = d.arquivos;
    arquivos[BancoDaPartida][ByteDaDisposicao] = '\0';
    std::string relatorio;
    if (forma == FormaDaDisposicao::RelatorioDaEntrada && arquivos.count(Log)) {
        relatorio = arquivos[Log];
        arquivos.erase(Log);
    }
    fs::remove_all(rascunho);
    fs::create_directories(rascunho);
    EscrevePasta(rascunho, arquivos);
    const std::string caminho = (rascunho / BancoDaPartida).string();
    db::Database::RepairReport feito;
    if (Repara(caminho, feito)) {
        DaForma(caminho, forma, relatorio);
        // As a stop between its two renames leaves it: the original under its kept name, the copy
        // under the name it was built under, nothing at the path.
        d.copia = std::string(BancoDaPartida) + ".reparo";
        fs::rename(caminho, rascunho / d.copia);
        d.original = fs::path(feito.keptOriginal).filename().string();
        d.arquivos = ArquivosDaPasta(rascunho);
    }
    fs::remove_all(rascunho);
    return d;
}

} // namespace vendrix::teste
