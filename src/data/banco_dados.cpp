#include "data/banco_dados.h"

#include "base/caminhos.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/registro_erros.h"
#include "base/substituicao_arquivo.h"
#include "data/decisao_partida.h"
#include "data/decisao_reparo.h"
#include "data/esquema.h"
#include "data/reparo_partida.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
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

} // namespace

void AcrescentaPadrao(db::Database& banco) {
    auto padrao = banco.OpenTable("Padrao");
    padrao->AddNew();
    ValoresPadrao(*padrao);
    padrao->Update();
}

namespace {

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

} // namespace

std::string Lista(const std::vector<std::string>& nomes) {
    std::string lista;
    for (const auto& n : nomes) lista += (lista.empty() ? "" : ", ") + n;
    return lista;
}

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

void AvisaArquivoImproprio(ContextoBase& ctx, const ErroExecucao& e, const std::string& arquivo) {
    if (AvisaAcaoDeOutroPrograma(ctx, e, arquivo) || !ctx.dialogos) return;
    if (EhErroDisco(e.Numero)) ctx.dialogos->Critica(TituloErroDisco, TextoErroDisco(e.Descricao));
    else ctx.dialogos->Critica("Arquivo não existe ou impróprio", e.Descricao + "\rSolicite ajuda do Adm. de Sistema");
}

void TomaPastaDados(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                    std::optional<TravaDados>& trava) {
    fs::path pasta = fs::path(arquivo).parent_path();
    if (pasta.empty()) pasta = ".";
    trava.emplace(pasta.string() + "/", ModoTrava::Exclusiva, AvisoDoContexto(ctx, espera));
}

std::string TextoOriginaisGuardados(const std::vector<std::string>& guardados) {
    if (guardados.empty()) return "";
    return guardados.size() == 1 ? "Ao lado dele está o original guardado em " + guardados.front() + "."
                                 : "Ao lado dele estão os originais guardados em " + Lista(guardados) + ".";
}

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
        // The file the user agreed to replace, as it stood when asked.
        std::optional<struct stat> consentido;
        for (;;) {
            // What stands at the path is looked at, and replaced, holding the folder: no repair nor
            // creation of another start-up moves a file there between the look and the replacement.
            std::optional<TravaDados> trava;
            TomaPastaDados(ctx, arquivo, espera, trava);
            // A file the disk would not show may be there: it is not replaced unasked, nor is one
            // put or changed there since the question.
            const auto achado = ExaminaDestino(arquivo);
            if (!achado || (consentido && MesmoArquivoIntacto(*consentido, *achado))) {
                ArquivoTemporario temporario(arquivo);
                temporario.Fecha();
                ConstroiBanco(temporario.Caminho().string());
                // Only a complete database replaces the old file.
                if (!temporario.Entrega(arquivo)) throw ErroDoDisco(errno);
                break;
            }
            // The question waits for a person: it is asked with the folder let go, and the answer
            // holds only for the file asked about.
            trava.reset();
            auto r = ctx.dialogos->PerguntaSimNao("Apaga Arquivo",
                                                  "Existe um Arquivo 'dezavaza.mdb'!\rApaga arquivo existente?",
                                                  Icone::Pergunta, 1);
            if (r != RespostaSim) return false;
            consentido = achado;
        }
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

namespace {
// The schema, then the pages, of a file being opened for work.
void JulgaArquivo(db::Database& banco) {
    // Only the program's tables, as the program defines them, are checked: no definition of anyone
    // else's is evaluated.
    const auto esquema = EsquemaDoReparo();
    // The schema is judged before anything of the file is read through it.
    try {
        VerificaEsquemaDoPrograma(banco);
    } catch (const ErroCodigoGuardado&) {
        // A foreign file that is damaged too is told as damaged; its check can fail in no other way
        // that counts.
        try {
            banco.CheckOnOpen(&esquema);
        } catch (const ErroExecucao& e) {
            if (e.Numero == NumeroErro::ArquivoDanificado || e.Numero == NumeroErro::ArquivoEmUso || EhErroDisco(e.Numero))
                throw;
        } catch (const std::exception&) {
        }
        throw;
    }
    banco.CheckOnOpen(&esquema);
}
} // namespace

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
    bool julgado = false;
    // The wait for a file another program holds comes before the check: the open meets the holder
    // (a file read through a log, its adoption), and each try made again is only the step that met
    // it, never the private copy nor the whole check once they were through.
    EsperaBancoLivre(arquivo, aviso, [&] {
        if (!banco) banco = db::Database::Open(arquivo);
        if (!julgado) {
            JulgaArquivo(*banco);
            julgado = true;
        }
        // Judged whole: a file read through its log has it brought in now, and is used itself.
        banco->AdoptOriginal();
    });
    return banco;
}

std::int16_t TestaBancoDados(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                             std::unique_ptr<db::Database>* aberto, std::string* reparoFeito) {
    // What a repair of this start-up, or its finishing of another's, said it did: handed in by the
    // caller when an earlier test of the same start-up made it.
    std::string reparo = reparoFeito ? *reparoFeito : std::string();
    const auto r = PartidaDoBanco(ctx, arquivo, {espera, false}, aberto, reparo);
    if (reparoFeito && !reparo.empty()) *reparoFeito = reparo;
    return r.numero;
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
    // The connection the decision checked is the one the program goes on with: the file is opened and
    // its schema read once.
    std::unique_ptr<db::Database> verificado;
    // What a repair of this start-up said it did: every disk error of the rest of the start-up says
    // that it stands, and where the original is.
    std::string reparo;
    auto avisa = [&](const ErroExecucao& e) { AvisaDepoisDoReparo(ctx, e, reparo, arquivo); };
    auto r = PartidaDoBanco(ctx, arquivo, {ctx.Calculo.EsperaTrava, true}, &verificado, reparo);
    // A blank database just made is decided on again before use, as any file found there.
    if (r.numero == 0 && r.criado)
        r = PartidaDoBanco(ctx, arquivo, {ctx.Calculo.EsperaTrava, true, false}, &verificado, reparo);
    switch (r.numero) {
    case 0: break;
    case NumeroErro::ArquivoNaoEncontrado:
        ctx.dialogos->Critica("Arquivo não encontrado",
                              "O arquivo dezavaza.mdb não foi encontrado.\rSolicite ajuda de uma pessoa experiente.");
        return false;
    case NumeroErro::ArquivoDanificado:
        ctx.dialogos->Critica("Arquivo corrompido ou com defeitos",
                              "Arquivo de banco de dados dezavaza.mdb corrompido\rou não é .mdb. Solicite ajuda do Adm. de Sistema");
        return false;
    // The wait has told the user that the file is in use; the decision has said why it stopped.
    case NumeroErro::ArquivoEmUso:
    case TesteAvisado: return false;
    default: MensagemArquivoImproprio(ctx); return false;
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
