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

// One start-up's decision on the file at one path. Its boxes go to `guardado_`, shown once the folder
// is let go; `reparo_` holds the words of a repair or finishing made, for the disk errors after it.
class Decisao {
public:
    Decisao(ContextoBase& ctx, std::string arquivo, const OpcoesPartida& opcoes, std::string& reparo)
        : ctx_(ctx), guardado_(ctx), arquivo_(std::move(arquivo)), opcoes_(opcoes), reparo_(reparo) {
        guardado_.dialogos = &caixas_;
    }
    Partida Executa(std::unique_ptr<db::Database>* aberto);

private:
    void Decide();
    void DecideVazio(const std::optional<db::Database::RepairLeftOver>& deixado);
    void DecideArquivo(bool contado, struct stat achado);
    bool DaLogDeLado();
    Verificacao Verifica();
    void TomaRelatorio(bool contado, const struct stat& achado);
    void Avisa(const ErroExecucao& e) { AvisaDepoisDoReparo(guardado_, e, reparo_, arquivo_); }
    std::int16_t OfereceBancoEmBranco();

    ContextoBase& ctx_;
    ContextoBase guardado_;
    CaixasGuardadas caixas_;
    const std::string arquivo_;
    const OpcoesPartida opcoes_;
    std::string& reparo_;
    // What the decision leaves for after the folder is let go.
    std::int16_t numero_ = 0;
    std::unique_ptr<db::Database> banco_;
    bool vazio_ = false;                  // nothing at the path: a blank database is to be offered
    std::string guardados_;               // what lies beside the empty path, as the offer names it
    std::optional<struct stat> relatado_; // the file whose report a box of the decision shows
    std::unique_ptr<VezDoRelatorio> vez_;
};

Verificacao Decisao::Verifica() {
    Verificacao v;
    try {
        v.banco = AbreBancoVerificado(arquivo_, AvisoDoContexto(guardado_, opcoes_.espera));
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

// Never read into the file: set aside. False when the disk refused (told).
bool Decisao::DaLogDeLado() {
    if (PoeLogAlheioDeLado(guardado_, arquivo_, opcoes_.espera, [this](const ErroExecucao& e) { Avisa(e); }))
        return true;
    numero_ = TesteAvisado;
    return false;
}

// A file checked sound that carries a report: this decision's repair told it, or, for the window's
// start-up, it is told now unless a living start-up has its turn. The report's file (`achado`) is
// remembered, so the report leaves it once the box was shown.
void Decisao::TomaRelatorio(bool contado, const struct stat& achado) {
    if (!contado && (!opcoes_.contaPendente || !banco_->PendingRepairReport(EsquemaDoReparo()))) return;
    fs::path pasta = fs::path(arquivo_).parent_path();
    vez_ = std::make_unique<VezDoRelatorio>((pasta.empty() ? std::string(".") : pasta.string()) + "/",
                                            static_cast<std::uint64_t>(achado.st_ino));
    if (!contado && (!vez_->Tomada() || !ContaReparoPendente(guardado_, *banco_))) return;
    relatado_ = achado;
}

// A file at the path, checked; repaired once when damaged or foreign, and checked again. `achado` is
// what the look found there; `contado`, whether it carries a report a box of this decision shows.
void Decisao::DecideArquivo(bool contado, struct stat achado) {
    auto v = Verifica();
    if (v.logAlheio) {
        if (!DaLogDeLado()) return;
        v = Verifica();
        if (v.logAlheio) v.numero = NumeroErro::ArquivoDanificado;
    }
    if (v.numero == NumeroErro::ArquivoDanificado) {
        switch (ReparaBanco(guardado_, arquivo_, !v.codigoGuardado, opcoes_.espera, reparo_)) {
        case Reparo::Avisado: numero_ = TesteAvisado; return;
        case Reparo::Feito: contado = true; break;
        case Reparo::NaoFeito: break;
        }
        // The rebuilt file is what stands there now.
        const auto refeito = ExaminaDestino(arquivo_);
        if (contado && refeito) achado = *refeito;
        v = Verifica();
        if (v.logAlheio || v.numero == NumeroErro::ArquivoDanificado) {
            numero_ = NumeroErro::ArquivoDanificado;
            if (contado) relatado_ = achado;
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
        banco_ = std::move(v.banco);
        TomaRelatorio(contado, achado);
        return;
    case NumeroErro::ErroDisco:
        // A disk that refused a read or a write says so with its cause, in its own box: the file is
        // not taken for a damaged one, and nothing is repaired.
        numero_ = NumeroErro::ErroDisco;
        if (v.descricao == DescricaoErro(NumeroErro::ErroDisco) && reparo_.empty()) return;
        Avisa(ErroExecucao(v.numero, v.descricao));
        numero_ = TesteAvisado;
        return;
    // Met by the open that follows, which says why the file cannot be written.
    case NumeroErro::ArquivoSomenteLeitura: numero_ = 0; return;
    // Whatever else kept the check from vouching for the file, the file is not used.
    default: numero_ = static_cast<std::int16_t>(v.numero); return;
    }
}

// Nothing at the path, and no repair stopped half way beside it (or only a rebuilt copy with no
// original at all, which is not taken for the database: named in the offer, and left where it is).
void Decisao::DecideVazio(const std::optional<db::Database::RepairLeftOver>& deixado) {
    // A log beside no file is no database's: a blank database made there would read it.
    if (!db::ForeignLog(arquivo_).empty() && !DaLogDeLado()) return;
    // A disk that would not let the kept originals be looked for offers none.
    guardados_ = deixado ? TextoDeixado(*deixado) : TextoOriginaisGuardados(db::Database::KeptOriginals(arquivo_));
    vazio_ = true;
    numero_ = NumeroErro::ArquivoNaoEncontrado;
}

// The look and the action, the data folder held.
void Decisao::Decide() {
    db::PrivateCopy::RemoveLeftovers(arquivo_);
    auto achado = ExaminaDestino(arquivo_);
    if (achado) return DecideArquivo(false, *achado);
    const auto deixado = db::Database::RepairLeftBehind(arquivo_);
    if (!deixado || (deixado->keptOriginal.empty() && deixado->unpaired.empty())) return DecideVazio(deixado);
    const auto refeito = ConcluiReparoInterrompido(guardado_, arquivo_, *deixado, reparo_);
    if (!refeito) {
        numero_ = TesteAvisado;
        return;
    }
    // What the finishing put in place; the rebuilt copy carries the report its box showed.
    achado = ExaminaDestino(arquivo_);
    if (!achado) {
        numero_ = NumeroErro::ArquivoNaoEncontrado;
        return;
    }
    DecideArquivo(*refeito, *achado);
}

// The offer of a blank database in place of a file that is not found, asked with the folder let go:
// 0 when the user accepted it (the creation ran, whatever its outcome), 3024 when declined.
std::int16_t Decisao::OfereceBancoEmBranco() {
    auto r = ctx_.dialogos->PerguntaSimNao("Banco de Dados Inexistente",
                                           "Banco de Dados não encontrado.\r" + (guardados_.empty() ? "" : guardados_ + "\r") +
                                               "Tente recuperar através do backup.\r"
                                               "Em último caso, pode-se criar um\rbanco de dados em branco.\r"
                                               "Quer criar um Banco de Dados em Branco?",
                                           Icone::Exclamacao, 2);
    if (r != RespostaSim) return NumeroErro::ArquivoNaoEncontrado;
    r = ctx_.dialogos->PerguntaSimNao("Criar um novo Banco de Dados",
                                      "Tem certeza absoluta que quer criar um novo banco de dados?", Icone::Pergunta, 1);
    if (r != RespostaSim) return NumeroErro::ArquivoNaoEncontrado;
    CriaBancoDados(ctx_, arquivo_, opcoes_.espera);
    return 0;
}

Partida Decisao::Executa(std::unique_ptr<db::Database>* aberto) {
    {
        std::optional<TravaDados> trava;
        try {
            try {
                TomaPastaDados(ctx_, arquivo_, opcoes_.espera, trava);
            } catch (const ErroDiscoTrava& e) {
                // The start-up says the disk's cause, as for any look at the folder or the file.
                throw ErroDoDisco(e.causa);
            }
            Decide();
        } catch (const ErroExecucao& e) {
            // The folder's wait, a look the disk refused: said, and nothing more is done.
            Avisa(e);
            banco_.reset();
            vazio_ = false;
            numero_ = TesteAvisado;
        }
    }
    caixas_.MostraEm(ctx_.dialogos);
    // The report leaves the file only now that its box was shown.
    if (relatado_) EsqueceRelatorio(ctx_, arquivo_, opcoes_.espera, *relatado_);
    vez_.reset();
    Partida p;
    if (vazio_ && opcoes_.ofereceBranco) {
        p.numero = OfereceBancoEmBranco();
        p.criado = p.numero == 0;
        return p;
    }
    p.numero = numero_;
    if (aberto && numero_ == 0) *aberto = std::move(banco_);
    return p;
}

} // namespace

Partida PartidaDoBanco(ContextoBase& ctx, const std::string& arquivo, const OpcoesPartida& opcoes,
                       std::unique_ptr<db::Database>* aberto, std::string& reparo) {
    return Decisao(ctx, arquivo, opcoes, reparo).Executa(aberto);
}

} // namespace vendrix
