#include "data/partida_fuzz_promessas.h"

#include "data/banco_dados.h"
#include "data/decisao_reparo.h"
#include "data/trava_dados.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace vendrix::teste {

namespace fs = std::filesystem;

namespace {

using Arquivos = std::map<std::string, std::string>;

const std::string Banco = BancoDaPartida;

bool ComecaCom(const std::string& nome, const std::string& inicio) { return nome.rfind(inicio, 0) == 0; }

// The side ("", "-wal" or "-shm") of a name a repair or a start-up gives a file it keeps: a kept
// original ("Dezavaza.mdb.bak", ".bak2", with "-wal" or "-shm") or a log set aside
// ("Dezavaza.mdb-wal.alheio", ".alheio2", ...); nullopt for any other name.
std::optional<std::string> LadoGuardado(const std::string& nome) {
    const std::string bak = Banco + ".bak";
    if (ComecaCom(nome, bak)) {
        std::string resto = nome.substr(bak.size());
        while (!resto.empty() && resto[0] >= '0' && resto[0] <= '9') resto.erase(0, 1);
        if (resto.empty() || resto == "-wal" || resto == "-shm") return resto;
    }
    for (const char* lado : {"-wal", "-shm"}) {
        const std::string alheio = Banco + lado + ".alheio";
        if (ComecaCom(nome, alheio)) {
            std::string resto = nome.substr(alheio.size());
            while (!resto.empty() && resto[0] >= '0' && resto[0] <= '9') resto.erase(0, 1);
            if (resto.empty()) return std::string(lado);
        }
    }
    return std::nullopt;
}

// What the run found at the path, or what a stopped repair's finishing put there: the rebuilt copy,
// when the original still lies under its kept name, or else the original put back.
std::optional<std::string> ArquivoSeguido(const Disposicao& achado, const Arquivos& agora) {
    if (const auto it = achado.arquivos.find(Banco); it != achado.arquivos.end()) return it->second;
    if (achado.copia.empty() || agora.count(achado.copia)) return std::nullopt;
    return achado.arquivos.at(agora.count(achado.original) ? achado.copia : achado.original);
}

// Whether the engine's open takes `conteudo`, standing alone at a path, as closed in good order.
bool AbertoComoFechadoEmOrdem(const std::string& conteudo, const fs::path& rascunho) {
    fs::remove_all(rascunho);
    fs::create_directories(rascunho);
    const fs::path arquivo = rascunho / Banco;
    EscrevePasta(rascunho, {{Banco, conteudo}});
    bool limpo = false;
    try {
        limpo = db::Database::Open(arquivo.string())->OpenedClean();
    } catch (const ErroExecucao&) {
        // A file the engine does not open was not opened by the run as closed in good order either:
        // the run repaired it or refused it, and its own open said so.
    }
    fs::remove_all(rascunho);
    return limpo;
}

// The folder a refused run must leave: as found, once a stopped repair is finished (its copy in
// place) or undone (its original put back).
Arquivos EsperadoDaRecusa(const Disposicao& achado, const Arquivos& agora) {
    Arquivos esperado = achado.arquivos;
    if (achado.copia.empty() || agora.count(achado.copia)) return esperado;
    const bool terminado = agora.count(achado.original) > 0;
    esperado[Banco] = achado.arquivos.at(terminado ? achado.copia : achado.original);
    if (!terminado) esperado.erase(achado.original);
    esperado.erase(achado.copia);
    return esperado;
}

} // namespace

bool FoiAchadoNoCaminho(const Disposicao& achado, const std::string& lado, const std::string& conteudo) {
    for (const std::string* nome : {&Banco, &achado.original, &achado.copia}) {
        if (nome->empty()) continue;
        const auto it = achado.arquivos.find(*nome + lado);
        if (it != achado.arquivos.end() && it->second == conteudo) return true;
    }
    return false;
}

void Quebrou(const std::string& promessa, const std::string& arquivo) {
    std::fprintf(stderr, "promessa quebrada: %s (%s)\n", promessa.c_str(), arquivo.c_str());
    std::abort();
}

bool SoOQuadroVerificado(const fs::path& dados, const Disposicao& achado, const fs::path& rascunho) {
    const auto agora = ArquivosDaPasta(dados);
    const auto seguido = ArquivoSeguido(achado, agora);
    if (!seguido) return false;
    // Rebuilt by the run: the original it kept is the file it found.
    for (const auto& [nome, conteudo] : agora)
        if (!achado.arquivos.count(nome) && LadoGuardado(nome) == std::string() && conteudo == *seguido) return false;
    return AbertoComoFechadoEmOrdem(*seguido, rascunho);
}

void VerificaPromessas(const fs::path& dados, const Disposicao& achado, bool usado, bool soOQuadro,
                       const std::function<bool(const std::string&)>& daCorrida) {
    const auto agora = ArquivosDaPasta(dados);
    for (const auto& [nome, conteudo] : agora) {
        if (nome == ArquivoTrava || nome == Banco || daCorrida(nome)) continue;
        if (const auto it = achado.arquivos.find(nome); it != achado.arquivos.end()) {
            if (conteudo != it->second) Quebrou("um arquivo guardado por outro reparo mudou", nome);
            continue;
        }
        const auto lado = LadoGuardado(nome);
        if (!lado) Quebrou("algo ficou na pasta de dados", nome);
        if (!FoiAchadoNoCaminho(achado, *lado, conteudo)) Quebrou("o original guardado não é o que foi achado", nome);
    }
    if (!usado) {
        // Refused: nothing of the folder changed but a log set aside, kept as found.
        for (const auto& [nome, conteudo] : EsperadoDaRecusa(achado, agora)) {
            const auto it = agora.find(nome);
            if (it != agora.end() && it->second != conteudo) Quebrou("uma partida recusada mudou a pasta", nome);
            if (it == agora.end() && nome == Banco) Quebrou("uma partida recusada tirou o banco de dados", nome);
        }
        return;
    }
    // Used: what stands at the path is whole, within what its open checked.
    const std::string arquivo = (dados / Banco).string();
    try {
        auto banco = db::Database::Open(arquivo);
        VerificaEsquemaDoPrograma(*banco);
        const auto esquema = EsquemaDoReparo();
        banco->CheckStructure(&esquema);
        if (!soOQuadro) banco->CheckIntegrity(&esquema);
    } catch (const ErroExecucao& e) {
        Quebrou("o arquivo com que a partida seguiu não está inteiro: " + e.Descricao, arquivo);
    }
}

} // namespace vendrix::teste
