// The start-up's decision on Dados/Dezavaza.mdb. The data folder is taken first (its wait shown while
// a calculation or another start-up holds it) and kept until the decision is made and carried out:
// nothing of the program moves a file meanwhile, so what the look found holds to the end. What
// another program does meanwhile is met by the check as damage, or by the disk as a refusal.
//
//   what stands there (one look)                 what is done
//   -------------------------------------------  ------------------------------------------------
//   private copies no living start-up holds      removed, before the look
//   nothing; a rebuilt copy, its original        the stopped repair finished (or the original put
//     not told among those kept                    back), told with the report the copy carries
//                                                  refused in words, nothing moved
//   nothing; a log beside it                     the log set aside, then a blank database offered
//   nothing                                      a blank database offered, after the folder is let go
//   a file with a log that is not its own        the log set aside, then open and check
//   a file                                       open and check: the wait for a file another
//                                                  program holds comes first, then the check
//     sound                                        its connection handed over
//     damaged, or holding someone else's SQL       repaired once, then the rebuilt file checked
//     in use past the wait, the disk's refusal,    refused in words
//       damaged after its repair
//     carrying a report no box has shown           told (the window's start-up), unless a living
//                                                    start-up is telling it
//
// No box that waits for a person is shown holding the folder: boxes are kept and shown once it is let
// go, and the offer of a blank database is asked then. A repair's report leaves the file only after
// its box was shown: a start-up killed in between leaves it to the next, which tells it again.
#include "data/decisao_partida.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "data/reparo_partida.h"
#include "data/decisao_reparo.h"
#include "dbengine/private_copy.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vendrix {

namespace {

namespace fs = std::filesystem;

// The boxes of the decision, kept while the folder is held and shown once it is let go. A question
// cannot wait for its answer: asked holding the folder, it is a fault of the program.
class CaixasGuardadas : public Dialogos {
public:
    std::int32_t Mostra(const Mensagem& m) override {
        if (m.Botoes != Botoes::Ok) throw std::logic_error("a question asked holding the data folder: " + m.Titulo);
        caixas_.push_back(m);
        return RespostaOk;
    }
    void MostraEm(Dialogos* dialogos) const {
        if (!dialogos) return;
        for (const auto& m : caixas_) dialogos->Mostra(m);
    }

private:
    std::vector<Mensagem> caixas_;
};

// One open and check of the file at the path, as every start checks it.
struct Verificacao {
    int numero = 0;
    std::string descricao;
    bool codigoGuardado = false; // someone else's SQL or definitions, rebuilt as a damaged file is
    bool logAlheio = false;      // a log beside it that is not its own
    std::unique_ptr<db::Database> banco;
};

Verificacao Verifica(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera) {
    Verificacao v;
    try {
        v.banco = AbreBancoVerificado(arquivo, AvisoDoContexto(ctx, espera));
    } catch (const ErroCodigoGuardado& e) {
        v.numero = e.Numero;
        v.codigoGuardado = true;
    } catch (const db::Database::ForeignLogFound&) {
        v.logAlheio = true;
    } catch (const ErroExecucao& e) {
        v.numero = e.Numero;
        v.descricao = e.Descricao;
    } catch (const std::logic_error&) {
        throw;
    } catch (const std::exception&) {
        v.numero = NumeroErro::ErroBancoGenerico;
    }
    return v;
}

// What the decision leaves for after the folder is let go.
struct Decidido {
    std::int16_t numero = 0;
    std::unique_ptr<db::Database> banco;
    bool vazio = false;          // nothing at the path: a blank database is to be offered
    std::string guardados;       // the originals kept beside the empty path, as the offer names them
    std::optional<struct stat> relatado; // the file whose report a box of the decision shows
    std::unique_ptr<VezDoRelatorio> vez;
};

std::string PastaDe(const std::string& arquivo) {
    fs::path pasta = fs::path(arquivo).parent_path();
    return (pasta.empty() ? std::string(".") : pasta.string()) + "/";
}

// A file checked sound that carries a report: this decision's repair told it, or, for the window's
// start-up, it is told now unless a living start-up has its turn. The report's file (`achado`) is
// remembered, so the report leaves it once the box was shown.
void TomaRelatorio(ContextoBase& ctx, const std::string& arquivo, const OpcoesPartida& opcoes, bool contado,
                   const struct stat& achado, Decidido& d) {
    if (!contado && (!opcoes.contaPendente || !d.banco->PendingRepairReport(EsquemaDoReparo()))) return;
    d.vez = std::make_unique<VezDoRelatorio>(PastaDe(arquivo), static_cast<std::uint64_t>(achado.st_ino));
    if (!contado && (!d.vez->Tomada() || !ContaReparoPendente(ctx, *d.banco))) return;
    d.relatado = achado;
}

// A file at the path, checked; repaired once when damaged or foreign, and checked again.
// `achado` is what the look found there; `contado`, whether it carries a report a box of this
// decision shows.
void DecideArquivo(ContextoBase& ctx, const std::string& arquivo, const OpcoesPartida& opcoes, std::string& reparo,
                   bool contado, struct stat achado, Decidido& d) {
    auto avisa = [&](const ErroExecucao& e) { AvisaDepoisDoReparo(ctx, e, reparo, arquivo); };
    auto v = Verifica(ctx, arquivo, opcoes.espera);
    if (v.logAlheio) {
        // Never read into the file: set aside, and the file checked without it.
        if (!PoeLogAlheioDeLado(ctx, arquivo, opcoes.espera, avisa)) {
            d.numero = TesteAvisado;
            return;
        }
        v = Verifica(ctx, arquivo, opcoes.espera);
        if (v.logAlheio) v.numero = NumeroErro::ArquivoDanificado;
    }
    if (v.numero == NumeroErro::ArquivoDanificado) {
        switch (ReparaBanco(ctx, arquivo, !v.codigoGuardado, opcoes.espera, reparo)) {
        case Reparo::Avisado: d.numero = TesteAvisado; return;
        case Reparo::Feito: contado = true; break;
        case Reparo::NaoFeito: break;
        }
        // The rebuilt file is what stands there now.
        const auto refeito = ExaminaDestino(arquivo);
        if (contado && refeito) achado = *refeito;
        v = Verifica(ctx, arquivo, opcoes.espera);
        if (v.logAlheio || v.numero == NumeroErro::ArquivoDanificado) {
            d.numero = NumeroErro::ArquivoDanificado;
            if (contado) d.relatado = achado;
            return;
        }
    }
    switch (v.numero) {
    case 0:
        // A rebuilt file's Padrao, left without its row (lost to the damage, or the table was
        // missing), gets the blank database's, for the program reads it at every start; written
        // before any other start-up has the file. A failure leaves Padrao to the start-up's own check.
        if (contado) IgnoraFalha([&] {
            if (PadraoVazio(*v.banco)) AcrescentaPadrao(*v.banco);
        });
        d.banco = std::move(v.banco);
        TomaRelatorio(ctx, arquivo, opcoes, contado, achado, d);
        return;
    case NumeroErro::ErroDisco:
        // A disk that refused a read or a write says so with its cause, in its own box: the file is
        // not taken for a damaged one, and nothing is repaired.
        if (v.descricao == DescricaoErro(NumeroErro::ErroDisco) && reparo.empty()) {
            d.numero = NumeroErro::ErroDisco;
            return;
        }
        avisa(ErroExecucao(v.numero, v.descricao));
        d.numero = TesteAvisado;
        return;
    // Met by the open that follows, which says why the file cannot be written.
    case NumeroErro::ArquivoSomenteLeitura: d.numero = 0; return;
    // Whatever else kept the check from vouching for the file, the file is not used.
    default: d.numero = static_cast<std::int16_t>(v.numero); return;
    }
}

// The look and the action, the data folder held. Boxes go to ctx (kept for later).
void Decide(ContextoBase& ctx, const std::string& arquivo, const OpcoesPartida& opcoes, std::string& reparo,
            Decidido& d) {
    db::PrivateCopy::RemoveLeftovers(arquivo);
    auto achado = ExaminaDestino(arquivo);
    bool contado = false;
    if (!achado) {
        const auto deixado = db::Database::RepairLeftBehind(arquivo);
        // A rebuilt copy with no original at all beside it is not taken for the database: it is named
        // in the offer, and left where it is.
        if (!deixado || (deixado->keptOriginal.empty() && deixado->unpaired.empty())) {
            // A log beside no file is no database's: a blank database made there would read it.
            auto avisa = [&](const ErroExecucao& e) { AvisaDepoisDoReparo(ctx, e, reparo, arquivo); };
            if (!db::ForeignLog(arquivo).empty() && !PoeLogAlheioDeLado(ctx, arquivo, opcoes.espera, avisa)) {
                d.numero = TesteAvisado;
                return;
            }
            // A disk that would not let the kept originals be looked for offers none.
            d.guardados = deixado ? TextoDeixado(*deixado) : TextoOriginaisGuardados(db::Database::KeptOriginals(arquivo));
            d.vazio = true;
            d.numero = NumeroErro::ArquivoNaoEncontrado;
            return;
        }
        const auto refeito = ConcluiReparoInterrompido(ctx, arquivo, *deixado, reparo);
        if (!refeito) {
            d.numero = TesteAvisado;
            return;
        }
        // What the finishing put in place; the rebuilt copy carries the report its box showed.
        achado = ExaminaDestino(arquivo);
        if (!achado) {
            d.numero = NumeroErro::ArquivoNaoEncontrado;
            return;
        }
        contado = *refeito;
    }
    DecideArquivo(ctx, arquivo, opcoes, reparo, contado, *achado, d);
}

// The offer of a blank database in place of a file that is not found, asked with the folder let go:
// 0 when the user accepted it (the creation ran, whatever its outcome), 3024 when declined.
std::int16_t OfereceBancoEmBranco(ContextoBase& ctx, const std::string& arquivo, std::chrono::milliseconds espera,
                                  const std::string& guardados) {
    auto r = ctx.dialogos->PerguntaSimNao("Banco de Dados Inexistente",
                                          "Banco de Dados não encontrado.\r" + (guardados.empty() ? "" : guardados + "\r") +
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

} // namespace

Partida PartidaDoBanco(ContextoBase& ctx, const std::string& arquivo, const OpcoesPartida& opcoes,
                       std::unique_ptr<db::Database>* aberto, std::string& reparo) {
    Decidido d;
    CaixasGuardadas caixas;
    {
        std::optional<TravaDados> trava;
        ContextoBase guardado = ctx;
        guardado.dialogos = &caixas;
        try {
            try {
                TomaPastaDados(ctx, arquivo, opcoes.espera, trava);
            } catch (const ErroDiscoTrava& e) {
                // The start-up says the disk's cause, as for any look at the folder or the file.
                throw ErroDoDisco(e.causa);
            }
            Decide(guardado, arquivo, opcoes, reparo, d);
        } catch (const ErroExecucao& e) {
            // The folder's wait, a look the disk refused: said, and nothing more is done.
            AvisaDepoisDoReparo(guardado, e, reparo, arquivo);
            d.banco.reset();
            d.numero = TesteAvisado;
        }
    }
    caixas.MostraEm(ctx.dialogos);
    // The report leaves the file only now that its box was shown.
    if (d.relatado) EsqueceRelatorio(ctx, arquivo, opcoes.espera, *d.relatado);
    d.vez.reset();
    Partida p;
    if (d.vazio && opcoes.ofereceBranco) {
        p.numero = OfereceBancoEmBranco(ctx, arquivo, opcoes.espera, d.guardados);
        p.criado = p.numero == 0;
        return p;
    }
    p.numero = d.numero;
    if (aberto && d.numero == 0) *aberto = std::move(d.banco);
    return p;
}

} // namespace vendrix
