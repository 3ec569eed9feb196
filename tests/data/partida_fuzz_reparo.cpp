#include "data/partida_fuzz_reparo.h"

#include "data/banco_dados.h"
#include "data/decisao_reparo.h"
#include "data/partida_fuzz_promessas.h"
#include "data/registros_achados.h"
#include "data/reparo_partida.h"
#include "dbengine/database.h"
#include "dbengine/private_copy.h"
#include "support/arquivos_pasta.h"

#include <map>
#include <optional>
#include <string>

namespace vendrix::teste {

namespace fs = std::filesystem;

namespace {

const std::string Guardado = "O original foi guardado em ";
const std::string Concluido = "foi interrompido antes do fim e foi concluído agora";
const std::string Log = "-wal";

// The kept original a repair's box names; nullopt when it names none.
std::optional<fs::path> OriginalNomeado(const std::string& texto) {
    const auto inicio = texto.find(Guardado);
    if (inicio == std::string::npos) return std::nullopt;
    const auto fim = std::min(texto.find('\r', inicio), texto.size());
    std::string nome = texto.substr(inicio + Guardado.size(), fim - inicio - Guardado.size());
    if (!nome.empty() && nome.back() == '.') nome.pop_back();
    return fs::path(nome);
}

// The words with every `parte` taken out of them (a path, whose folders may hold any word).
std::string Sem(const std::string& texto, const std::string& parte) {
    std::string resto = texto;
    if (parte.empty()) return resto;
    for (auto em = resto.find(parte); em != std::string::npos; em = resto.find(parte, em)) resto.erase(em, parte.size());
    return resto;
}

// Whether a repair's box names the table: by its name, or by the words a user knows it by.
bool NomeiaTabela(const std::string& texto, const std::string& tabela) {
    static const std::map<std::string, std::vector<std::string>> palavras = {
        {"Calculos", {"álculo"}}, {"Elementos", {"ôrma", "eça"}}, {"Secoes", {"eção", "eçõe"}},
        {"Segmentos", {"egmento"}}, {"Ferragem", {"itola"}}, {"Padrao", {"adrão"}}};
    if (texto.find(tabela) != std::string::npos) return true;
    const auto it = palavras.find(tabela);
    if (it == palavras.end()) return false;
    for (const auto& p : it->second)
        if (texto.find(p) != std::string::npos) return true;
    return false;
}

// A file and the log beside it, if any, copied as they stand into `pasta` under the database's name.
fs::path CopiaComLog(const fs::path& arquivo, const fs::path& pasta) {
    fs::create_directories(pasta);
    const fs::path copia = pasta / BancoDaPartida;
    fs::copy_file(arquivo, copia, fs::copy_options::overwrite_existing);
    if (fs::exists(arquivo.string() + Log)) fs::copy_file(arquivo.string() + Log, copia.string() + Log, fs::copy_options::overwrite_existing);
    return copia;
}

// The records whole in the kept original (`original`, with the log kept beside it, whose commits the
// repair read as its own) against the rows of the file the run went on with.
void VerificaRegistros(const fs::path& dados, const fs::path& original, const std::string& quadro, const fs::path& rascunho) {
    fs::remove_all(rascunho);
    const fs::path guardado = CopiaComLog(original, rascunho / "achado");
    std::string achado = ConteudoArquivo(guardado);
    if (fs::exists(guardado.string() + Log)) {
        // The log's commits, played into a copy as the engine plays them; a log the engine cannot play
        // tells nothing this reading can judge.
        const db::PrivateCopy jogado(guardado.string());
        achado = jogado.Plain() ? ConteudoArquivo(jogado.Path()) : std::string();
    }
    const fs::path usado = CopiaComLog(dados / BancoDaPartida, rascunho / "usado");
    const auto codificacao = CodificacaoDoArquivo(achado.size() < 100 ? std::string(100, '\0') : achado);
    const auto falta = RegistroQueNaoVoltou(RegistrosDoPrograma(achado), codificacao.value_or(1), usado.string(),
                                            [&](const std::string& t) { return NomeiaTabela(Sem(quadro, original.string()), t); });
    fs::remove_all(rascunho);
    if (falta)
        Quebrou("um registro inteiro no arquivo achado, que cabe numa só tabela do programa, não voltou a ela, e o "
                "quadro do reparo não nomeia a tabela",
                *falta + ", no original guardado em " + original.string());
}

// The words but the first line (why the file was rebuilt, or how its repair was finished).
std::string SemPrimeiraLinha(const std::string& texto) {
    const auto fim = texto.find('\r');
    return fim == std::string::npos ? std::string() : texto.substr(fim);
}

// The finishing's box (`quadro`, naming `original`) against what the program tells of the report the
// rebuilt copy carried, as found, told at a start-up that finds it pending.
void VerificaConclusao(const Disposicao& achado, const std::string& quadro, const fs::path& original, const fs::path& rascunho) {
    const auto copia = achado.arquivos.find(achado.copia);
    if (copia == achado.arquivos.end()) return;
    fs::remove_all(rascunho);
    fs::create_directories(rascunho);
    EscrevePasta(rascunho, {{BancoDaPartida, copia->second}});
    DialogosRoteirizados dialogos;
    ContextoBase ctx;
    ctx.CaminhoPrograma = rascunho.string() + "/";
    ctx.dialogos = &dialogos;
    std::optional<std::string> levado, contado;
    try {
        auto banco = db::Database::Open((rascunho / BancoDaPartida).string());
        const auto relatorio = banco->PendingRepairReport(EsquemaDoReparo());
        if (relatorio && ContaReparoPendente(ctx, *banco) && !dialogos.Mostradas.empty()) {
            levado = relatorio->keptOriginal;
            contado = dialogos.Mostradas.back().Texto;
        }
        banco->Close();
    } catch (const ErroExecucao&) {
        // A copy the engine cannot open carries no report it can tell: the finishing's check judged it.
    }
    fs::remove_all(rascunho);
    if (!contado) return;
    // The report names the original where the repair left it (or nowhere, an input's rows); the
    // finishing, where it lies now: the rest of the words is the report's.
    if (SemPrimeiraLinha(Sem(*contado, *levado)) != SemPrimeiraLinha(Sem(quadro, original.string())))
        Quebrou("a conclusão de um reparo interrompido não diz o que diz o relatório que a cópia levava",
                quadro + " // o relatório: " + *contado);
}

} // namespace

void VerificaReparos(const fs::path& dados, const Disposicao& achado, const std::vector<Mensagem>& quadros,
                     const fs::path& rascunho) {
    for (const auto& q : quadros) {
        if (q.Titulo != TituloReparo) continue;
        const auto original = OriginalNomeado(q.Texto);
        // A report carried from elsewhere names an original of another folder: not this run's.
        if (!original || original->lexically_normal().parent_path() != dados.lexically_normal()) continue;
        if (!fs::exists(*original)) Quebrou("o original guardado que o quadro do reparo nomeia não existe", original->string());
        if (!FoiAchadoNoCaminho(achado, "", ConteudoArquivo(*original)))
            Quebrou("o original guardado que o quadro do reparo nomeia não é o arquivo achado", original->string());
        if (q.Texto.find(Concluido) != std::string::npos) VerificaConclusao(achado, q.Texto, *original, rascunho);
        else VerificaRegistros(dados, *original, q.Texto, rascunho);
    }
}

} // namespace vendrix::teste
