#include "data/banco_dados.h"

#include "base/caminhos.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/registro_erros.h"
#include "base/substituicao_arquivo.h"
#include "data/decisao_reparo.h"
#include "data/esquema.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#include <unistd.h>

namespace vendrix {

namespace fs = std::filesystem;

namespace {

void ValoresPadrao(db::Recordset& rs) {
    rs.SetField("Estrutura", 0);
    rs.SetField("Rotulada", false);
    rs.SetField("Beiral", true);
    rs.SetField("Fck", 25.0);
    rs.SetField("Aco", "CA50A");
    rs.SetField("Ferro1", 10.0);
    rs.SetField("Ferro2", 12.5);
    rs.SetField("Estribo", 4.2);
    rs.SetField("TiranteTensao", 250.0);
    rs.SetField("TiranteQde", 2.0);
    rs.SetField("TiranteBitola", 12.5);
    rs.SetField("EspacoTerca", 1.67);
    rs.SetField("PesoTerca", 7.0);
    rs.SetField("PesoCobertura", 18.0);
    rs.SetField("CargaAcidental", 15.0);
    rs.SetField("OpcaoParedes", true);
    rs.SetField("PressaoVento", 48.0);
    rs.SetField("CoefParEsq", 0.7);
    rs.SetField("CoefTa", 1.2);
    rs.SetField("CoefTb", 0.4);
    rs.SetField("CoefParDir", 0.5);
    rs.SetField("ModuloEc", 25000.0);
    rs.SetField("ModuloEs", 210000.0);
    rs.SetField("OpcaoFck", false);
    rs.SetField("GamaE", 1.4);
    rs.SetField("GamaC", 1.4);
    rs.SetField("GamaS", 1.15);
    rs.SetField("GamaF", 2.0);
    rs.SetField("Flecha", 250);
    rs.SetField("Cobrimento", 2.0);
    rs.SetField("UltimoCalculo", 0);
    rs.SetField("CalculoEfetuado", false);
    rs.SetField("Marca", false);
}

// The one row of defaults a blank database holds.
void AcrescentaPadrao(db::Database& banco) {
    auto padrao = banco.OpenTable("Padrao");
    padrao->AddNew();
    ValoresPadrao(*padrao);
    padrao->Update();
}

void ConstroiBanco(const std::string& caminho) {
    auto banco = db::Database::Create(caminho);
    banco->BeginTransaction();
    for (const auto& t : EsquemaBanco()) banco->Execute(ComandoCriaTabela(t));
    banco->Execute(ComandoCriaTabela(TabelaResultadosCalculo()));
    for (const auto& i : IndicesBanco()) banco->Execute(ComandoCriaIndice(i));
    {
        auto ferragem = banco->OpenTable("Ferragem");
        for (const auto& b : BitolasPadrao()) {
            ferragem->AddNew();
            ferragem->SetField("Bitola", b.Bitola);
            ferragem->SetField("Area", b.Area);
            ferragem->SetField("Peso", b.Peso);
            ferragem->Update();
        }
    }
    AcrescentaPadrao(*banco);
    banco->Commit();
    banco->Close();
}

const std::string kFalhaCriacao = "Não foi possível criar banco de dados 'Dezavaza.mdb'.";

void MensagemArquivoImproprio(ContextoBase& ctx) {
    ctx.dialogos->Critica("Arquivo não existe ou impróprio",
                          "Solicite ajuda do Adm. de Sistema\rBanco de dados não encontrado\rou com formato .mdb impróprio!");
}

// "a, b, c".
std::string Lista(const std::vector<std::string>& nomes) {
    std::string lista;
    for (const auto& n : nomes) lista += (lista.empty() ? "" : ", ") + n;
    return lista;
}

// What the file held that the program's schema does not: its triggers and views, its tables and
// indexes defined otherwise.
std::string CodigoEstranho(const std::vector<db::SchemaObject>& objetos) {
    const bool codigo = std::any_of(objetos.begin(), objetos.end(), [](const db::SchemaObject& o) {
        return o.type == "trigger" || o.type == "view";
    });
    const bool definicoes = std::any_of(objetos.begin(), objetos.end(), [](const db::SchemaObject& o) {
        return o.type == "table" || o.type == "index";
    });
    const char* const gatilhos = "gatilhos ou visões que não são do programa";
    const char* const tabelas = "tabelas ou índices definidos de outro modo que o programa os define";
    if (codigo && definicoes) return std::string(gatilhos) + " e " + tabelas;
    return definicoes ? tabelas : gatilhos;
}

// Where a repair kept the original and what stayed in it alone.
std::string OriginalGuardado(const db::Database::RepairReport& r) {
    std::string texto = "\rO original foi guardado em " + r.keptOriginal + ".";
    if (!r.incompleteTables.empty())
        texto += "\rNão foi possível recuperar todas as linhas das tabelas: " + Lista(r.incompleteTables) +
                 ".\rConfira esses dados antes de continuar.";
    if (!r.unknownTables.empty())
        texto += "\rTabelas que não são do programa ficaram só no original: " + Lista(r.unknownTables) + ".";
    if (r.strayRecords) texto += "\rRegistros que não couberam em nenhuma tabela do programa ficaram só no original: " + std::to_string(r.strayRecords) + ".";
    if (!r.storedCode.empty())
        texto += "\rGatilhos e visões que não são do programa ficaram só no original: " +
                 NomesCodigoGuardado(r.storedCode) + ".";
    if (!r.foreignDefinitions.empty())
        texto += "\rAs definições das tabelas e índices que não eram as do programa ficaram só no original: " +
                 NomesCodigoGuardado(r.foreignDefinitions) + ".";
    return texto;
}

bool TemPerdas(const db::Database::RepairReport& r) {
    return !r.incompleteTables.empty() || !r.unknownTables.empty() || !r.storedCode.empty() ||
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

// A repair changes the user's data: it is said, with why, where the original lies and what was lost.
void MensagemReparo(ContextoBase& ctx, const std::string& arquivo, const db::Database::RepairReport& r, bool danificado) {
    ctx.dialogos->Informacao(TituloReparo, TextoReparo(arquivo, r, danificado) + OriginalGuardado(r),
                             TemPerdas(r) ? Icone::Exclamacao : Icone::Informacao);
}

// The words for the finishing of a repair a stop left half done: `concluido` says whether the
// rebuilt copy took the file's place or the original went back.
std::string TextoReparoConcluido(const std::string& arquivo, bool concluido) {
    const std::string nome = fs::path(arquivo).filename().string();
    return concluido ? "O reparo do arquivo " + nome + " foi interrompido antes do fim e foi concluído agora."
                     : "O reparo do arquivo " + nome + " foi interrompido antes do fim e não pôde ser concluído: o "
                       "original foi posto de volta em " + arquivo + ".";
}

// The files a repair stopped between its renames left, as the messages say them.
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

// A disk that refused once a repair had moved a file: its cause, then what stands where now. `feito`
// is what the repair or its finishing would have said of a rebuilt file in place.
ErroExecucao ErroDiscoNoReparo(const db::Database::RepairUnconfirmed& e, const std::string& arquivo,
                               const std::string& feito) {
    using Outcome = db::Database::RepairUnconfirmed::Outcome;
    std::string texto;
    switch (e.outcome) {
    case Outcome::Rebuilt:
        texto = feito + "\rA cópia refeita já está em " + arquivo + ", mas o disco não confirmou a gravação." +
                OriginalGuardado(e.report);
        break;
    case Outcome::OriginalBack:
        texto = TextoReparoConcluido(arquivo, false) +
                "\rO disco não confirmou a gravação. A cópia refeita, que não pôde ser usada, ficou em " + e.copy + ".";
        break;
    case Outcome::Interrupted: texto = TextoDeixado({e.copy, e.report.keptOriginal, {}}); break;
    }
    return ErroDiscoComSaldo(e, texto);
}

// A file or folder that keeps the database from being used, or a disk that refused: said once, in
// the box of its kind. A data folder held past the wait has been told by the wait.
void AvisaArquivoImproprio(ContextoBase& ctx, const ErroExecucao& e, const std::string& arquivo) {
    if (AvisaAcaoDeOutroPrograma(ctx, e, arquivo) || !ctx.dialogos) return;
    if (EhErroDisco(e.Numero)) ctx.dialogos->Critica(TituloErroDisco, TextoErroDisco(e.Descricao));
    else ctx.dialogos->Critica("Arquivo não existe ou impróprio", e.Descricao + "\rSolicite ajuda do Adm. de Sistema");
}

// The data folder held as a run holds it, for a step that replaces the database file: no run of
// another process has the file open meanwhile.
void TomaPastaDados(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                    std::optional<TravaDados>& trava) {
    fs::path pasta = fs::path(arquivo).parent_path();
    if (pasta.empty()) pasta = ".";
    trava.emplace(pasta.string() + "/", ModoTrava::Exclusiva, AvisoDoContexto(ctx, espera));
}

// The rebuilt file's Padrao, left without its row (lost to the damage, or the table was missing), gets
// the blank database's, for the program reads it at every start. Written while the repair still holds
// the folder: no connection of another start-up has the file open before it. A failure leaves it to
// the start-up's own check of Padrao.
void RepoePadrao(const std::string& arquivo) {
    IgnoraFalha([&] {
        auto banco = db::Database::Open(arquivo);
        if (PadraoVazio(*banco)) AcrescentaPadrao(*banco);
    });
}

// Substituido: the file found damaged no longer stood at the path once the folder was held.
enum class Reparo { Feito, NaoFeito, Avisado, Substituido };

// A failure met after a repair of this start-up, or its finishing of one a stop left half done, said
// as AvisaArquivoImproprio says it: what the repair moved stands whatever the disk refused later, so a
// disk error says so with the repair's words (`reparo`, empty when no repair was made nor finished),
// in place of "nothing was stored". Any other failure is said as it stands, of its own kind.
void AvisaDepoisDoReparo(ContextoBase& ctx, const ErroExecucao& e, const std::string& reparo, const std::string& arquivo) {
    if (EhErroDisco(e.Numero) && !reparo.empty()) AvisaArquivoImproprio(ctx, ErroDiscoComSaldo(e, reparo), arquivo);
    else AvisaArquivoImproprio(ctx, e, arquivo);
}

// A repair that replaced the file, Padrao given its row (RepoePadrao). `feito` is what
// the repair's box said: a disk error met after it says that the repair stands. `achado` is what
// stood at the path when the file was found damaged: only that file, as it was, is repaired. Another
// start-up may have repaired it, or stopped half way through its repair, while this one waited for
// the folder; the file then at the path is not this one's to rebuild (Substituido).
Reparo ReparaBanco(ContextoBase& ctx, const std::string& arquivo, const std::optional<struct stat>& achado,
                   bool danificado, std::chrono::milliseconds espera, std::string& feito) {
    db::Database::RepairReport relatorio;
    try {
        std::optional<TravaDados> trava;
        TomaPastaDados(ctx, arquivo, espera, trava);
        if (const auto agora = ExaminaDestino(arquivo); !achado || !agora || !MesmoArquivoIntacto(*achado, *agora))
            return Reparo::Substituido;
        if (!db::Database::Repair(arquivo, EsquemaDoReparo(), &relatorio)) return Reparo::NaoFeito;
        RepoePadrao(arquivo);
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
    MensagemReparo(ctx, arquivo, relatorio, danificado);
    feito = TextoReparo(arquivo, relatorio, danificado) + OriginalGuardado(relatorio);
    return Reparo::Feito;
}

// A repair a stop left between its two renames is finished, or its original put back, before the
// file is looked for: said, with where the original lies, and those words left in `feito`, for a
// disk error met later in the start-up says them after its cause (as its own says the words `feito`
// holds already). False when that could not be done, the copy's original could not be told among
// those kept, or the disk refused a look for the repair's files (told).
bool ConcluiReparoInterrompido(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                               std::string& feito) {
    std::optional<db::Database::InterruptedRepair> concluido;
    try {
        if (!db::Database::RepairLeftBehind(arquivo)) return true;
        std::optional<TravaDados> trava;
        TomaPastaDados(ctx, arquivo, espera, trava);
        // A copy whose original cannot be told beside originals kept: nothing is moved, and no blank
        // database is offered over them.
        if (const auto deixado = db::Database::RepairLeftBehind(arquivo);
            deixado && deixado->keptOriginal.empty() && !deixado->unpaired.empty()) {
            AvisaArquivoImproprio(ctx, ErroExecucao(NumeroErro::ArquivoNaoEncontrado, TextoDeixado(*deixado)), arquivo);
            return false;
        }
        concluido = db::Database::FinishInterruptedRepair(arquivo, EsquemaDoReparo());
        if (concluido && concluido->finished) RepoePadrao(arquivo);
    } catch (const db::Database::RepairUnconfirmed& e) {
        AvisaArquivoImproprio(ctx, ErroDiscoNoReparo(e, arquivo, TextoReparoConcluido(arquivo, true)), arquivo);
        return false;
    } catch (const ErroExecucao& e) {
        AvisaDepoisDoReparo(ctx, e, feito, arquivo);
        return false;
    }
    if (!concluido) return true;
    feito = TextoReparoConcluido(arquivo, concluido->finished) +
            (concluido->finished ? OriginalGuardado(concluido->report) : "");
    ctx.dialogos->Informacao(TituloReparo, feito, Icone::Exclamacao);
    return true;
}

// The originals kept beside a database that is not found, as the messages say them; empty when none.
std::string TextoOriginaisGuardados(const std::vector<std::string>& guardados) {
    if (guardados.empty()) return "";
    return guardados.size() == 1 ? "Ao lado dele está o original guardado em " + guardados.front() + "."
                                 : "Ao lado dele estão os originais guardados em " + Lista(guardados) + ".";
}

// The offer of a blank database in place of a file that is not found: 0 when the user accepted it
// (the creation ran, whatever its outcome), 3024 when declined, TesteAvisado when the disk would not
// let the repair's files be looked for (told through `avisa`).
std::int16_t OfereceBancoEmBranco(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                                  const std::function<void(const ErroExecucao&)>& avisa) {
    // What a repair left beside it (a rebuilt copy with no original, the originals it kept) is told
    // before a blank database is offered. A disk that would not let those files be looked for offers
    // none.
    std::string deixado;
    try {
        deixado = TextoReparoDeixado(arquivo);
    } catch (const ErroExecucao& e) {
        avisa(e);
        return TesteAvisado;
    }
    auto r = ctx.dialogos->PerguntaSimNao("Banco de Dados Inexistente",
                                          "Banco de Dados não encontrado.\r" + (deixado.empty() ? "" : deixado + "\r") +
                                              "Tente recuperar através do backup.\r"
                                              "Em último caso, pode-se criar um\rbanco de dados em branco.\r"
                                              "Quer criar um Banco de Dados em Branco?",
                                          Icone::Exclamacao, 2);
    if (r != RespostaSim) return NumeroErro::ArquivoNaoEncontrado;
    r = ctx.dialogos->PerguntaSimNao("Criar um novo Banco de Dados",
                                     "Tem certeza absoluta que quer criar um novo banco de dados?", Icone::Pergunta, 1);
    if (r != RespostaSim) return NumeroErro::ArquivoNaoEncontrado;
    CriaBancoDados(ctx, arquivo, espera);
    return 0;
}

// TestaBancoDados's answer, within it, when what stands at the path is to be tested again.
constexpr std::int16_t OlharDeNovo = -2;

// A database not found at a look, decided holding the data folder: another start-up may be between
// the renames of its repair (waited for with the folder), or have been stopped there (its repair is
// finished now, `conclui`), or have put a file in place since the look. Whatever then stands at the
// path is tested again (OlharDeNovo); only a path found empty holding the folder is offered a blank
// database, and the folder is held until it is made, so it never replaces a database, nor is made
// beside a repair half done.
std::int16_t SemBancoNoCaminho(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                               const std::function<void(const ErroExecucao&)>& avisa,
                               const std::function<bool()>& conclui) {
    std::optional<TravaDados> trava;
    try {
        TomaPastaDados(ctx, arquivo, espera, trava);
        if (!conclui()) return TesteAvisado;
        if (ExaminaDestino(arquivo)) return OlharDeNovo;
    } catch (const ErroExecucao& e) {
        avisa(e);
        return TesteAvisado;
    }
    return OfereceBancoEmBranco(ctx, arquivo, espera, avisa);
}

// Whether the file found at the path before a check no longer stands there: another start-up's repair
// moved it meanwhile, so the check's verdict (a read of a name that went, a file replaced, or a file
// found sound that is no longer the database) says nothing of the database. A look the disk refuses
// raises its error.
bool SaiuDoCaminho(const std::string& arquivo, const std::optional<struct stat>& achado) {
    if (!achado) return false;
    const auto agora = ExaminaDestino(arquivo);
    return !agora || !MesmoArquivo(*agora, *achado);
}

} // namespace

bool PadraoVazio(db::Database& banco) { return banco.Count("Padrao") == 0; }

std::string TextoReparoDeixado(const std::string& arquivo) {
    if (const auto deixado = db::Database::RepairLeftBehind(arquivo)) return TextoDeixado(*deixado);
    return TextoOriginaisGuardados(db::Database::KeptOriginals(arquivo));
}

bool EsquemaCompleto(db::Database& banco) {
    for (const auto& t : EsquemaBanco())
        if (!banco.TableExists(t.Nome)) return false;
    return true;
}

std::string NomesCodigoGuardado(const std::vector<db::SchemaObject>& objetos) {
    std::vector<std::string> nomes;
    for (const auto& o : objetos)
        nomes.push_back((o.type == "trigger" ? "gatilho " : o.type == "view" ? "visão " : o.type == "table" ? "tabela " : "índice ") +
                        o.name);
    return Lista(nomes);
}

ErroCodigoGuardado::ErroCodigoGuardado(const std::vector<db::SchemaObject>& objetos)
    : ErroExecucao(NumeroErro::ArquivoDanificado,
                   "O banco de dados guarda " + CodigoEstranho(objetos) + " (" + NomesCodigoGuardado(objetos) +
                       "); aberto na janela do programa, ele é refeito só com as tabelas do programa e o "
                       "original é guardado.") {}

std::string MotivoBancoImproprio(const std::string& arquivo, const ErroExecucao& e) {
    if (e.Numero != NumeroErro::ArquivoDanificado) return e.Descricao;
    const auto tabela = db::Database::UnloadableTable(arquivo, EsquemaDoReparo());
    return tabela ? db::Database::RepairRefused(*tabela, db::Database::RepairRefused::Cause::Definition).Descricao
                  : e.Descricao;
}

void VerificaEsquemaDoPrograma(db::Database& banco) {
    // The program's schema has no trigger and no view: any the file holds is someone else's. So is a
    // table of the program's, or an index on one, stated otherwise than the program states it.
    auto estranhos = banco.StoredCode();
    const auto definicoes = banco.ForeignDefinitions(EsquemaDoReparo());
    estranhos.insert(estranhos.end(), definicoes.begin(), definicoes.end());
    if (!estranhos.empty()) throw ErroCodigoGuardado(estranhos);
    if (!EsquemaCompleto(banco)) LancaErro(NumeroErro::ArquivoDanificado);
}

bool CriaBancoDados(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera) {
    std::string motivo;
    try {
        // What stands at the path is looked at, and replaced, holding the folder: no repair nor
        // creation of another start-up moves a file there between the look and the replacement.
        std::optional<TravaDados> trava;
        TomaPastaDados(ctx, arquivo, espera, trava);
        // A file the disk would not show may be there: it is not replaced unasked.
        if (ExaminaDestino(arquivo)) {
            auto r = ctx.dialogos->PerguntaSimNao("Apaga Arquivo",
                                                  "Existe um Arquivo 'dezavaza.mdb'!\rApaga arquivo existente?",
                                                  Icone::Pergunta, 1);
            if (r != RespostaSim) return false;
        }
        ArquivoTemporario temporario(arquivo);
        temporario.Fecha();
        ConstroiBanco(temporario.Caminho().string());
        // Only a complete database replaces the old file.
        if (!temporario.Entrega(arquivo)) throw ErroDoDisco(errno);
    } catch (const ErroExecucao& e) {
        // A folder held past the wait has been told by the wait; anything else is said with it.
        if (e.Numero != ErroPastaEmUso) motivo = "\r" + e.Descricao;
        if (ctx.sons) ctx.sons->TocaSom(1);
        ctx.dialogos->Informacao("Operação mal sucedida", kFalhaCriacao + motivo);
        return false;
    } catch (const std::exception&) {
        if (ctx.sons) ctx.sons->TocaSom(1);
        ctx.dialogos->Informacao("Operação mal sucedida", kFalhaCriacao);
        return false;
    }
    ctx.dialogos->Informacao("Banco de Dados criado", "Banco de Dados 'Dezavaza.mdb' criado com sucesso!");
    return true;
}

bool EhAcaoDeOutroPrograma(const ErroExecucao& e) {
    return e.Numero == ErroPastaEmUso || e.Numero == NumeroErro::ArquivoEmUso ||
           e.Numero == NumeroErro::ArquivoSubstituido || dynamic_cast<const ErroTravaImpropria*>(&e);
}

bool AvisaAcaoDeOutroPrograma(ContextoBase& ctx, const ErroExecucao& e, const std::string& arquivoBanco) {
    if (!EhAcaoDeOutroPrograma(e)) return false;
    if (e.Numero == ErroPastaEmUso) return true;
    const std::string texto = e.Numero == NumeroErro::ArquivoEmUso ? TextoBancoEmUso(arquivoBanco) : e.Descricao;
    if (ctx.dialogos) ctx.dialogos->Informacao(TituloPrograma, texto, Icone::Critico);
    return true;
}

void TrataFalha(ContextoBase& ctx, const std::string& rotina, const std::exception& e) {
    const auto* erro = dynamic_cast<const ErroExecucao*>(&e);
    if (erro && AvisaAcaoDeOutroPrograma(ctx, *erro, ArquivoBancoDados(ctx.CaminhoPrograma))) return;
    TrataErro(ctx, rotina, erro ? erro->Descricao : e.what(), erro ? erro->Numero : NumeroErro::ErroBancoGenerico);
}

std::unique_ptr<db::Database> AbreBancoVerificado(const std::string& arquivo, const AvisoEspera& aviso) {
    std::unique_ptr<db::Database> banco;
    EsperaBancoLivre(arquivo, aviso, [&] {
        banco.reset();
        banco = db::Database::Open(arquivo);
        // Only the program's tables, as the program defines them, are checked: no definition of
        // anyone else's is evaluated.
        const auto esquema = EsquemaDoReparo();
        // The schema is judged before anything of the file is read through it.
        try {
            VerificaEsquemaDoPrograma(*banco);
        } catch (const ErroCodigoGuardado& estranho) {
            // A foreign file that is damaged too is told as damaged; its check can fail in no other
            // way that counts.
            try {
                banco->CheckOnOpen(&esquema);
            } catch (const ErroExecucao& e) {
                if (e.Numero == NumeroErro::ArquivoDanificado || e.Numero == NumeroErro::ArquivoEmUso ||
                    EhErroDisco(e.Numero))
                    throw;
            } catch (const std::exception&) {
            }
            throw;
        }
        banco->CheckOnOpen(&esquema);
    });
    return banco;
}

std::int16_t TestaBancoDados(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                             std::unique_ptr<db::Database>* aberto, std::string* reparoFeito) {
    bool reparado = false;
    // What a repair of this start-up, or its finishing of another's, said it did: handed in by the
    // caller when an earlier test of the same start-up made it.
    std::string reparo = reparoFeito ? *reparoFeito : std::string();
    auto avisa = [&](const ErroExecucao& e) { AvisaDepoisDoReparo(ctx, e, reparo, arquivo); };
    auto conclui = [&] {
        if (!ConcluiReparoInterrompido(ctx, arquivo, espera, reparo)) return false;
        if (reparoFeito && !reparo.empty()) *reparoFeito = reparo;
        return true;
    };
    // Files another start-up moved under a check are tested again as they stand, a bounded number of
    // times: each such move is a repair, or its finishing, made once.
    int movidos = 0;
    for (;;) {
        int numero = 0;
        std::string descricao;
        bool codigoGuardado = false;
        std::optional<struct stat> achado; // what stood at the path before its check
        try {
            achado = ExaminaDestino(arquivo);
            auto banco = AbreBancoVerificado(arquivo, AvisoDoContexto(ctx, espera));
            if (aberto) *aberto = std::move(banco);
        } catch (const ErroCodigoGuardado& e) {
            numero = e.Numero;
            codigoGuardado = true;
        } catch (const ErroExecucao& e) {
            numero = e.Numero;
            descricao = e.Descricao;
        } catch (const std::exception&) {
            numero = NumeroErro::ErroBancoGenerico;
        }
        // A check speaks of the file at the path only while that file stands there: one another
        // start-up moved away under it is tested again as the path now stands, and its connection is
        // not handed over. A repair decides for itself, holding the folder, whether the file it found
        // is still there.
        bool movido = false;
        try {
            movido = numero != NumeroErro::ArquivoDanificado && SaiuDoCaminho(arquivo, achado) && ++movidos < 16;
        } catch (const ErroExecucao& e) {
            // The disk that would not show the path says so, whatever the check found.
            numero = e.Numero;
            descricao = e.Descricao;
            if (aberto) aberto->reset();
        }
        if (movido) {
            if (aberto) aberto->reset();
            continue;
        }
        switch (numero) {
        case 0: return 0;
        case NumeroErro::ArquivoNaoEncontrado:
            if (const auto r = SemBancoNoCaminho(ctx, arquivo, espera, avisa, conclui); r != OlharDeNovo) return r;
            continue;
        case NumeroErro::ErroDisco:
            // A disk that refused a read or a write says so with its cause, in its own box: the file
            // is not taken for a damaged one, and nothing is repaired.
            if (descricao == DescricaoErro(NumeroErro::ErroDisco) && reparo.empty()) return NumeroErro::ErroDisco;
            avisa(ErroExecucao(numero, descricao));
            return TesteAvisado;
        case NumeroErro::ArquivoEmUso: return NumeroErro::ArquivoEmUso;
        case NumeroErro::ArquivoDanificado:
            if (reparado) return NumeroErro::ArquivoDanificado;
            // A file that holds SQL or definitions of someone else's is rebuilt as a damaged one is.
            switch (ReparaBanco(ctx, arquivo, achado, !codigoGuardado, espera, reparo)) {
            case Reparo::Avisado: return TesteAvisado;
            // What now stands there is tested as it is: a path found empty is decided holding the folder.
            case Reparo::Substituido: continue;
            case Reparo::Feito:
            case Reparo::NaoFeito: break;
            }
            reparado = true;
            if (reparoFeito) *reparoFeito = reparo;
            continue;
        // Met by the open that follows, which says why the file cannot be written.
        case NumeroErro::ArquivoSomenteLeitura: return 0;
        // Whatever else kept the check from vouching for the file, the file is not used.
        default: return static_cast<std::int16_t>(numero);
        }
    }
}

namespace {
// The start-up's connection, the one the test checked or, when the test could not hand one over (the
// file could not be written), a new one the open checks as the test does, which then says why: no
// file is used unchecked. Padrao and the indexes are given what they lack; false when the database
// is not usable, said.
bool AbreVerificado(Programa& ctx, const std::string& arquivo, std::unique_ptr<db::Database> verificado,
                    const std::function<void(const ErroExecucao&)>& avisa) {
    try {
        ctx.BancoDados = verificado ? std::move(verificado)
                                    : AbreBancoVerificado(arquivo, AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava));
        if (PadraoVazio(*ctx.BancoDados)) {
            AcrescentaPadrao(*ctx.BancoDados);
            ctx.dialogos->Informacao(TituloPrograma,
                                     "No banco de dados " + arquivo + ", " + TextoPadraoVazio +
                                         ".\rEla foi refeita com os valores de um banco de dados em branco.",
                                     Icone::Exclamacao);
        }
        EsperaBancoOcupado(*ctx.BancoDados, [&ctx] { return AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava); });
        // Without its indexes (a file locked by another program) a database still serves, only its
        // ordered lists open more slowly; a disk that refused a look, a read or the write is told.
        try {
            CriaIndicesFaltantes(*ctx.BancoDados);
        } catch (const ErroExecucao& e) {
            if (EhErroDisco(e.Numero)) throw;
        } catch (const std::exception&) {
        }
    } catch (const ErroExecucao& e) {
        ctx.BancoDados.reset();
        // A disk that refused says why; a file in use was told by the wait.
        if (EhErroDisco(e.Numero)) avisa(e);
        else if (e.Numero != NumeroErro::ArquivoEmUso) MensagemArquivoImproprio(ctx);
        return false;
    } catch (const std::exception&) {
        ctx.BancoDados.reset();
        MensagemArquivoImproprio(ctx);
        return false;
    }
    return true;
}
} // namespace

bool AbreBancoDados(Programa& ctx) {
    const std::string arquivo = ctx.CaminhoPrograma + "Dados/Dezavaza.mdb";
    const std::string pasta = ctx.CaminhoPrograma + "Dados/";
    if (::chdir(pasta.c_str()) != 0) {
        // A folder the disk could not reach is the disk's, not a database that is not there.
        const int causa = errno;
        if (NadaNoCaminho(causa)) MensagemArquivoImproprio(ctx);
        else AvisaArquivoImproprio(ctx, ErroDoDisco(causa), arquivo);
        return false;
    }
    // A side file of the engine's that stands there as a link or anything but a plain file: the
    // database is not opened at all, and the box names what stands in the way.
    try {
        if (const auto lado = db::Database::UnsafeCompanion(arquivo))
            throw ErroExecucao(NumeroErro::ArquivoDanificado, db::UnsafeCompanionText(*lado));
    } catch (const ErroExecucao& e) {
        AvisaArquivoImproprio(ctx, e, arquivo);
        return false;
    }
    // A blank database just created is tested again before use. The connection the test checked is
    // the one the program goes on with: the file is opened and its schema read once.
    std::unique_ptr<db::Database> verificado;
    // What a repair of this start-up said it did: every disk error of the rest of the start-up says
    // that it stands, and where the original is.
    std::string reparo;
    auto avisa = [&](const ErroExecucao& e) { AvisaDepoisDoReparo(ctx, e, reparo, arquivo); };
    // A look at the file the disk refused is the disk's error, never a file that is not there.
    auto existe = [&](bool& sim) {
        try {
            sim = ExaminaDestino(arquivo).has_value();
            return true;
        } catch (const ErroExecucao& e) {
            avisa(e);
            return false;
        }
    };
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        bool existia = false;
        if (!existe(existia)) return false;
        auto erro = TestaBancoDados(ctx, arquivo, ctx.Calculo.EsperaTrava, &verificado, &reparo);
        switch (erro) {
        case 0: break;
        case NumeroErro::ArquivoNaoEncontrado:
            ctx.dialogos->Critica("Arquivo não encontrado",
                                  "O arquivo dezavaza.mdb não foi encontrado.\rSolicite ajuda de uma pessoa experiente.");
            return false;
        case NumeroErro::ArquivoDanificado:
            ctx.dialogos->Critica("Arquivo corrompido ou com defeitos",
                                  "Arquivo de banco de dados dezavaza.mdb corrompido\rou não é .mdb. Solicite ajuda do Adm. de Sistema");
            return false;
        // The wait has told the user that the file is in use; the test has said why it stopped.
        case NumeroErro::ArquivoEmUso:
        case TesteAvisado: return false;
        default: MensagemArquivoImproprio(ctx); return false;
        }
        if (!existia && tentativa == 0) {
            bool criado = false;
            if (!existe(criado)) return false;
            if (!criado) {
                // The blank database could not be made: nothing to open.
                ctx.dialogos->Critica("Arquivo não encontrado",
                                      "O arquivo dezavaza.mdb não foi encontrado.\rSolicite ajuda de uma pessoa experiente.");
                return false;
            }
            continue;
        }
        break;
    }
    return AbreVerificado(ctx, arquivo, std::move(verificado), avisa);
}

bool CriaIndicesFaltantes(db::Database& banco) {
    std::vector<const IndiceEsquema*> faltantes;
    for (const auto& i : IndicesBanco())
        if (!banco.IndexExists(i.Nome)) faltantes.push_back(&i);
    if (faltantes.empty()) return false;
    banco.BeginTransaction();
    try {
        for (const auto* i : faltantes) banco.Execute(ComandoCriaIndice(*i));
        banco.Commit();
    } catch (...) {
        banco.Rollback();
        throw;
    }
    return true;
}

namespace {
// Form-works whose insertion was never finished go, with their sections and segments. Most starts
// find none, and then the long tables of sections and segments are not searched.
void RemoveFormasInacabadas(db::Database& banco) {
    if (banco.Count("Elementos", db::Criteria::IsNull("NomePeca")) == 0) return;
    banco.BeginTransaction();
    try {
        banco.Execute("DELETE FROM Secoes WHERE CodigoPeca IN (SELECT CodigoPeca FROM Elementos WHERE NomePeca IS NULL)");
        banco.Execute("DELETE FROM Segmentos WHERE CodigoPeca IN (SELECT CodigoPeca FROM Elementos WHERE NomePeca IS NULL)");
        banco.Execute("DELETE FROM Elementos WHERE NomePeca IS NULL");
        banco.Commit();
    } catch (...) {
        banco.Rollback();
        throw;
    }
}
} // namespace

void AbreTabelas(Programa& ctx) {
    auto& banco = *ctx.BancoDados;
    RemoveFormasInacabadas(banco);
    ctx.TabElementos = banco.OpenDynaset("Elementos");
    ctx.TabSecoes = banco.OpenDynaset("Secoes");
    ctx.TabSegmentos = banco.OpenDynaset("Segmentos");
    ctx.TabFerragem = banco.OpenDynaset("Ferragem", {}, {{"Bitola"}});
    ctx.TabCalculos = banco.OpenDynaset("Calculos", {}, {{"Nome"}, {"Obra"}});
    ctx.TabPadrao = banco.OpenTable("Padrao");
}

void FechaBancoDados(Programa& ctx) {
    ctx.TabElementos.reset();
    ctx.TabSecoes.reset();
    ctx.TabSegmentos.reset();
    ctx.TabFerragem.reset();
    ctx.TabCalculos.reset();
    ctx.TabPadrao.reset();
    // Closed in good order, the file need not have every page checked at the next start; a file
    // that cannot be written stays unmarked and is checked whole.
    if (ctx.BancoDados) IgnoraFalha([&] { ctx.BancoDados->MarkClosedCleanly(); });
    if (ctx.BancoDados) ctx.BancoDados->Close();
    ctx.BancoDados.reset();
}

} // namespace vendrix
