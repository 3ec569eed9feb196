#include "data/reparo_partida.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/numeros.h"
#include "base/registro_erros.h"
#include "base/substituicao_arquivo.h"
#include "data/decisao_reparo.h"
#include "data/perdas_reparo.h"
#include "dbengine/private_copy.h"

#include <filesystem>

namespace vendrix {

namespace fs = std::filesystem;

namespace {

// A count of rows or records as every whole number is shown.
std::string Contagem(std::uint64_t n) { return TextoInteiro(static_cast<double>(n)); }

} // namespace

namespace {

// Where a repair kept the original, what did not come back of the data (`perdas`, PerdasDoReparo)
// and what stayed in the original alone.
std::string OriginalGuardado(const db::Database::RepairReport& r, const std::vector<std::string>& perdas) {
    std::string texto = "\rO original foi guardado em " + r.keptOriginal + ".";
    texto += TextoPerdas(perdas);
    if (!r.unknownTables.empty())
        texto += "\rTabelas que não são do programa ficaram só no original: " + Lista(r.unknownTables) + ".";
    if (r.strayRecords)
        texto += "\rRegistros que não couberam em nenhuma tabela do programa ficaram só no original: " +
                 Contagem(r.strayRecords) + ".";
    if (!r.storedCode.empty())
        texto += "\rGatilhos e visões que não são do programa ficaram só no original: " +
                 NomesCodigoGuardado(r.storedCode) + ".";
    if (!r.foreignDefinitions.empty())
        texto += "\rAs definições das tabelas e índices que não eram as do programa ficaram só no original: " +
                 NomesCodigoGuardado(r.foreignDefinitions) + ".";
    return texto;
}

bool TemPerdas(const db::Database::RepairReport& r, const std::vector<std::string>& perdas) {
    return !perdas.empty() || !r.unknownTables.empty() || r.strayRecords > 0 || !r.storedCode.empty() ||
           !r.foreignDefinitions.empty();
}

// Why a repair replaced the file.
std::string TextoReparo(const std::string& arquivo, const db::Database::RepairReport& r, bool danificado) {
    const std::string nome = fs::path(arquivo).filename().string();
    std::vector<db::SchemaObject> estranhos = r.storedCode;
    estranhos.insert(estranhos.end(), r.foreignDefinitions.begin(), r.foreignDefinitions.end());
    return danificado ? "O arquivo " + nome + " estava danificado e foi reparado."
                      : "O arquivo " + nome + " guardava " + CodigoEstranho(estranhos) +
                            " e foi refeito só com as tabelas do programa.";
}

// What did not come back, read from the rebuilt file at `arquivo`; a disk that refuses that reading
// leaves the report alone to tell it, its error in `disco`, to be told after the repair's box.
std::vector<std::string> PerdasLidas(const db::Database::RepairReport& r, const std::string& arquivo,
                                     std::optional<ErroExecucao>& disco) {
    try {
        return PerdasDoArquivo(r, arquivo);
    } catch (const ErroExecucao& e) {
        if (!EhErroDisco(e.Numero)) throw;
        disco = e;
        return PerdasDoReparo(r, nullptr);
    }
}

// A repair changes the user's data: it is said, with why, where the original lies and what was lost.
// Its words; a disk's refusal met reading the losses is raised after the box, with those words.
std::string MensagemReparo(ContextoBase& ctx, const std::string& arquivo, const db::Database::RepairReport& r,
                           bool danificado) {
    std::optional<ErroExecucao> disco;
    const auto perdas = PerdasLidas(r, arquivo, disco);
    const std::string texto = TextoReparo(arquivo, r, danificado) + OriginalGuardado(r, perdas);
    ctx.dialogos->Informacao(TituloReparo, texto, TemPerdas(r, perdas) ? Icone::Exclamacao : Icone::Informacao);
    if (disco) throw ErroDiscoComSaldo(*disco, texto);
    return texto;
}

// The words for the finishing of a repair a stop left half done: `concluido` says whether the
// rebuilt copy took the file's place or the original went back.
std::string TextoReparoConcluido(const std::string& arquivo, bool concluido) {
    const std::string nome = fs::path(arquivo).filename().string();
    return concluido ? "O reparo do arquivo " + nome + " foi interrompido antes do fim e foi concluído agora."
                     : "O reparo do arquivo " + nome + " foi interrompido antes do fim e não pôde ser concluído: o "
                       "original foi posto de volta em " + arquivo + ".";
}

// A disk that refused once a repair had moved a file: its cause, then what stands where now. `feito`
// is what the repair or its finishing would have said of a rebuilt file in place.
ErroExecucao ErroDiscoNoReparo(const db::Database::RepairUnconfirmed& e, const std::string& arquivo,
                               const std::string& feito) {
    using Outcome = db::Database::RepairUnconfirmed::Outcome;
    std::string texto;
    std::optional<ErroExecucao> disco; // the disk's error told already
    switch (e.outcome) {
    case Outcome::Rebuilt:
        texto = feito + "\rA cópia refeita já está em " + arquivo + ", mas o disco não confirmou a gravação." +
                OriginalGuardado(e.report, PerdasLidas(e.report, arquivo, disco));
        break;
    case Outcome::OriginalBack:
        texto = TextoReparoConcluido(arquivo, false) +
                "\rO disco não confirmou a gravação. A cópia refeita, que não pôde ser usada, ficou em " + e.copy + ".";
        break;
    case Outcome::Interrupted: texto = TextoDeixado({e.copy, e.report.keptOriginal, {}}); break;
    }
    return ErroDiscoComSaldo(e, texto);
}

} // namespace

std::string TextoDeixado(const db::Database::RepairLeftOver& deixado) {
    const std::string copia = "Um reparo interrompido deixou a cópia refeita do banco de dados em " + deixado.copy;
    const auto& outros = deixado.unpaired;
    if (deixado.keptOriginal.empty() && outros.empty()) return copia + ", sem o original ao lado dela.";
    if (deixado.keptOriginal.empty())
        return copia + (outros.size() == 1 ? ", e não se sabe se o original guardado em " + outros.front() + " é o dela."
                                           : ", e não se sabe qual dos originais guardados em " + Lista(outros) + " é o dela.") +
               " Nada foi movido.";
    return "Um reparo interrompido deixou o original em " + deixado.keptOriginal + " e a cópia refeita em " +
           deixado.copy + "; o programa conclui o reparo ao ser aberto.";
}

void AvisaDepoisDoReparo(ContextoBase& ctx, const ErroExecucao& e, const std::string& reparo, const std::string& arquivo) {
    if (EhErroDisco(e.Numero) && !reparo.empty()) AvisaArquivoImproprio(ctx, ErroDiscoComSaldo(e, reparo), arquivo);
    else AvisaArquivoImproprio(ctx, e, arquivo);
}

Reparo ReparaBanco(ContextoBase& ctx, const std::string& arquivo, bool danificado, std::chrono::milliseconds espera,
                   std::string& feito) {
    db::Database::RepairReport relatorio;
    try {
        std::optional<TravaDados> trava;
        TomaPastaDados(ctx, arquivo, espera, trava);
        if (!db::Database::Repair(arquivo, EsquemaDoReparo(), &relatorio)) return Reparo::NaoFeito;
    } catch (const db::Database::RepairUnconfirmed& e) {
        AvisaArquivoImproprio(ctx, ErroDiscoNoReparo(e, arquivo, TextoReparo(arquivo, e.report, danificado)), arquivo);
        return Reparo::Avisado;
    } catch (const db::Database::RepairRefused& e) {
        // The file stays as it was: the box names the table whose rows the repair could not read whole.
        if (ctx.dialogos)
            ctx.dialogos->Critica("Arquivo corrompido ou com defeitos", "Arquivo de banco de dados dezavaza.mdb corrompido: " +
                                                                           e.Descricao + ".\rSolicite ajuda do Adm. de Sistema");
        return Reparo::Avisado;
    } catch (const ErroExecucao& e) {
        AvisaDepoisDoReparo(ctx, e, feito, arquivo);
        return Reparo::Avisado;
    }
    try {
        feito = MensagemReparo(ctx, arquivo, relatorio, danificado);
    } catch (const ErroExecucao& e) {
        AvisaArquivoImproprio(ctx, e, arquivo);
        return Reparo::Avisado;
    }
    return Reparo::Feito;
}

std::optional<bool> ConcluiReparoInterrompido(ContextoBase& ctx, const std::string& arquivo,
                                              const db::Database::RepairLeftOver& deixado, std::string& feito) {
    // A copy whose original cannot be told beside originals kept: nothing is moved, and no blank
    // database is offered over them.
    if (deixado.keptOriginal.empty() && !deixado.unpaired.empty()) {
        AvisaArquivoImproprio(ctx, ErroExecucao(NumeroErro::ArquivoNaoEncontrado, TextoDeixado(deixado)), arquivo);
        return std::nullopt;
    }
    std::optional<db::Database::InterruptedRepair> concluido;
    try {
        concluido = db::Database::FinishInterruptedRepair(arquivo, EsquemaDoReparo());
    } catch (const db::Database::RepairUnconfirmed& e) {
        AvisaArquivoImproprio(ctx, ErroDiscoNoReparo(e, arquivo, TextoReparoConcluido(arquivo, true)), arquivo);
        return std::nullopt;
    } catch (const ErroExecucao& e) {
        AvisaDepoisDoReparo(ctx, e, feito, arquivo);
        return std::nullopt;
    }
    if (!concluido) return false;
    // The report the rebuilt copy carries, as the repair itself would have said it.
    std::optional<ErroExecucao> disco;
    feito = TextoReparoConcluido(arquivo, concluido->finished) +
            (concluido->finished ? OriginalGuardado(concluido->report, PerdasLidas(concluido->report, arquivo, disco)) : "");
    ctx.dialogos->Informacao(TituloReparo, feito, Icone::Exclamacao);
    if (!disco) return concluido->finished;
    AvisaDepoisDoReparo(ctx, *disco, feito, arquivo);
    return std::nullopt;
}

bool PoeLogAlheioDeLado(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                        const std::function<void(const ErroExecucao&)>& avisa) {
    std::vector<std::string> postos;
    try {
        std::optional<TravaDados> trava;
        TomaPastaDados(ctx, arquivo, espera, trava);
        // Looked at again holding the folder: what stands there now is what is set aside.
        postos = db::Database::SetAsideForeignLog(db::ForeignLog(arquivo));
    } catch (const ErroExecucao& e) {
        avisa(e);
        return false;
    }
    if (!postos.empty() && ctx.dialogos)
        ctx.dialogos->Informacao(TituloPrograma,
                                 "Ao lado do banco de dados " + arquivo +
                                     " havia um log que não era dele, deixado por outra cópia do banco de dados.\r"
                                     "Nada dele foi lido no banco de dados; ele foi posto de lado em " + Lista(postos) + ".",
                                 Icone::Exclamacao);
    return true;
}

bool ContaReparoPendente(ContextoBase& ctx, db::Database& banco) {
    const auto relatorio = banco.PendingRepairReport(EsquemaDoReparo());
    if (!relatorio) return false;
    // A file that held no one else's SQL was rebuilt for its damage.
    const bool danificado = relatorio->storedCode.empty() && relatorio->foreignDefinitions.empty();
    MensagemReparo(ctx, banco.Path(), *relatorio, danificado);
    return true;
}

void EsqueceRelatorio(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                      const struct stat& relatado) {
    // Not removed, it is told again at the next start-up: twice is better than never.
    IgnoraFalha([&] {
        std::optional<TravaDados> trava;
        TomaPastaDados(ctx, arquivo, espera, trava);
        // Only from the file whose report was told: one repaired since carries a report of its own.
        const auto agora = ExaminaDestino(arquivo);
        if (!agora || !MesmoArquivo(*agora, relatado)) return;
        db::Database::Open(arquivo)->ForgetRepairReport(EsquemaDoReparo());
    });
}

} // namespace vendrix
