// The commands that open the record screens, work on the current record and leave a screen.
#include "shell/principal.h"

#include "shell/estado_shell.h"

#include "base/erro.h"
#include "data/programa.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "shell/texto.h"

#include <QLabel>
#include <QToolBar>

#include <array>
#include <vector>

namespace vendrix::shell {

namespace {
void ExigeTela(const TelaRegistros* tela) {
    if (!tela) throw ErroExecucao(91, "Variável de objeto ou variável do bloco With não definida");
}
} // namespace

void Principal::RegistraComandosTelas() {
    auto* cargas = Tela(TipoTela::Cargas);
    auto* elementos = Tela(TipoTela::Elementos);
    auto* ferragem = Tela(TipoTela::Ferragem);
    // Without a result panel the calculation screen still opens, on its own.
    const bool calculo = cargas != nullptr;
    const bool algumaTela = cargas || elementos || ferragem;

    Registra(calculo, QStringLiteral("ID_Dimensionamento"), [this] { RotinaAbertura(); });
    Registra(calculo, QStringLiteral("ID_Dim_Portico"), [this] {
        if (estado_.TelaCalculo == 0) RotinaAbertura();
    });

    auto abreFormas = [this](std::int16_t tipo, const char* modo) {
        return [this, tipo, modo] {
            const std::int16_t anterior = ctx_.Forma.TipoPecaAtual;
            ctx_.Forma.TipoPecaAtual = tipo; // read by the editor while it loads
            if (!AbreTela("Abrindo Formas", [&] {
                    ExigeTela(Tela(TipoTela::Elementos));
                    Tela(TipoTela::Elementos)->Abre();
                })) {
                ctx_.Forma.TipoPecaAtual = anterior;
                return;
            }
            // The mode is set on the editor the opening loaded (it says so in TelaElementos).
            if (ctx_.TelaElementos) DefineModoEdicao("Visualizar");
            VerBarra(1);
            HabilitarFerramentas(QString::fromUtf8(modo));
        };
    };
    Registra(elementos, QStringLiteral("ID_FormasPilares"), abreFormas(0, "Formas Pilares"));
    Registra(elementos, QStringLiteral("ID_FormaVigas"), abreFormas(1, "Formas Vigas"));
    Registra(ferragem, QStringLiteral("ID_Bitolas"), [this] {
        if (!AbreTela("Abrindo Bitolas", [&] {
                ExigeTela(Tela(TipoTela::Ferragem));
                Tela(TipoTela::Ferragem)->Abre();
            }))
            return;
        VerBarra(1);
        HabilitarFerramentas(QStringLiteral("Bitolas"));
    });

    RegistraComandosRegistro(algumaTela);
}

void Principal::RegistraComandosRegistro(bool algumaTela) {
    // The record commands act on the screen shown; with none shown they do nothing. A failure leaves
    // the command for the registry, which puts the screen, its tools and the status bar back as the
    // click found them and tells it once (GuardaJanela).
    Registra(algumaTela, QStringLiteral("ID_Inserir"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela) return;
        if (tela == Tela(TipoTela::Cargas) && ctx_.dialogos) {
            if (!tela->TemPilares()) {
                ctx_.dialogos->Informacao("Não tem Pilar cadastrado", "Primeiro cadastre um pilar");
                return;
            }
            if (!tela->TemVigas()) {
                ctx_.dialogos->Informacao("Não tem viga cadastrada", "Primeiro cadastre uma viga");
                return;
            }
        }
        tela->Inserindo();
        HabilitarFerramentas(QStringLiteral("Inserir"));
    });
    Registra(algumaTela, QStringLiteral("ID_Alterar"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela || !tela->TemRegistroMostrado()) return;
        // An alteration the screen did not open (its record gone, said) leaves the tools as they are.
        if (tela->Alterando()) HabilitarFerramentas(QStringLiteral("Alterar"));
    });
    Registra(algumaTela, QStringLiteral("ID_Excluir"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela || !tela->TemRegistroMostrado()) return;
        tela->Excluindo();
        FerramentasDoRegistro();
    });
    Registra(algumaTela, QStringLiteral("ID_Gravar"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela) return;
        // Input that fails its checks, or a store refused (told in its words), keeps the edit open
        // with the tools of the edit, Gravar and Cancelar at hand for another try.
        if (tela->Gravando(true)) HabilitarFerramentas(QStringLiteral("Gravar"));
    });
    Registra(algumaTela, QStringLiteral("ID_Cancelar"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela) return;
        tela->Gravando(false);
        HabilitarFerramentas(QStringLiteral("Cancelar"));
    });
    Registra(algumaTela, QStringLiteral("ID_Retornar"), [this] { ComandoRetornar(); });
}

void Principal::FerramentasDoRegistro() {
    TelaRegistros* tela = TelaMostrada();
    if (!tela || EhVerdadeiro(ctx_.EmInsercao) || EhVerdadeiro(ctx_.EmAlteracao)) return;
    if (tela->TemRegistroMostrado()) return;
    for (const char* id : {"ID_Alterar", "ID_Excluir"}) ferramentas_->DefineFlagA(QString::fromLatin1(id), false);
}

Restauro Principal::GuardaJanela() {
    struct Ferramenta {
        QString Id;
        bool A, B;
        int Estado;
    };
    std::vector<Ferramenta> ferramentas;
    for (const QString& id : ferramentas_->Ids())
        ferramentas.push_back({id, ferramentas_->FlagA(id), ferramentas_->FlagB(id), ferramentas_->Estado(id)});
    std::array<bool, 5> barras{};
    for (std::size_t n = 0; n < barras.size(); ++n) barras[n] = barras_[n] && !barras_[n]->isHidden();
    std::array<QString, 3> paineis;
    for (std::size_t i = 0; i < paineis.size(); ++i) paineis[i] = paineis_[i]->text();
    const QString contador = contador_->text(), titulo = windowTitle();
    TelaRegistros* tela = TelaMostrada();
    const Restauro daTela = tela ? tela->GuardaEstado() : Restauro();
    return [=, this] {
        if (daTela) daTela();
        for (const Ferramenta& f : ferramentas) {
            ferramentas_->DefineFlagA(f.Id, f.A);
            ferramentas_->DefineFlagB(f.Id, f.B);
            if (ferramentas_->Estado(f.Id) != f.Estado) ferramentas_->DefineEstadoSilencioso(f.Id, f.Estado != 0);
        }
        for (std::size_t n = 0; n < barras.size(); ++n)
            if (barras_[n]) barras_[n]->setVisible(barras[n]);
        for (std::size_t i = 0; i < paineis.size(); ++i) paineis_[i]->setText(paineis[i]);
        MostraPosicaoRegistro(contador);
        setWindowTitle(titulo);
    };
}

bool Principal::AbreTela(const char* rotina, const std::function<void()>& abre) {
    bool aberta = false;
    PassoRegistrado(ctx_, rotina, [&] {
        abre();
        aberta = true;
    });
    return aberta;
}

void Principal::ComandoRetornar() {
    // A catalogue editor left in the middle of an insert or alteration: the edit goes only when the
    // user says so, and then as Cancelar gives it up; a cancel refused (told) keeps the editor.
    if ((ctx_.TelaElementos || ctx_.TelaFerragem) && (ctx_.EmInsercao || ctx_.EmAlteracao)) {
        TelaRegistros* tela = TelaAberta();
        if (tela && !tela->ConfirmaDescarte()) return;
        if (tela) tela->Gravando(false);
    } else if (!ctx_.TelaElementos && !ctx_.TelaFerragem && painel_) {
        // A gauge change pending in the reinforcement section is settled first; no answer stays there.
        if (!painel_->ConfirmaSaida()) return;
    }
    // The form-work editor narrowed the form-works to one kind of piece; every one comes back, read
    // before the editor goes: a read refused (told) keeps the editor as it was.
    std::unique_ptr<db::Recordset> todasFormas;
    if (ctx_.TelaElementos) todasFormas = ctx_.BancoDados->OpenDynaset("Elementos");
    estado_.Sinalizador = 0;
    MostraPosicaoRegistro({});
    DefineTextoPainel(3, {});
    ctx_.EmInsercao = Falso;
    ctx_.EmAlteracao = Falso;
    if (ctx_.TelaElementos) {
        PassoRegistrado(ctx_, "Retornar", [&] {
            ExigeTela(Tela(TipoTela::Elementos));
            Tela(TipoTela::Elementos)->Fecha();
        });
        ctx_.TabElementos = std::move(todasFormas);
        HabilitarFerramentas(QStringLiteral("Inicial"));
    } else if (ctx_.TelaFerragem) {
        PassoRegistrado(ctx_, "Retornar", [&] {
            ExigeTela(Tela(TipoTela::Ferragem));
            Tela(TipoTela::Ferragem)->Fecha();
        });
        HabilitarFerramentas(QStringLiteral("Inicial"));
    } else {
        ferramentas_->DefineFlagA(QStringLiteral("ID_Dim_Portico"), true);
        setWindowTitle(QString::fromUtf8(TituloPrincipal));
        // Each part of the result panel is closed on its own: one that fails is told and the others
        // still close.
        if (!painel_) {
            PassoRegistrado(ctx_, "Retornar", [&] {
                ExigeTela(Tela(TipoTela::Cargas));
                Tela(TipoTela::Cargas)->Fecha();
            });
        } else {
            for (int secao : {1, 2}) {
                PassoRegistrado(ctx_, "Retornar", [&] {
                    if (!painel_->Botao(secao)) return;
                    painel_->FechaSaida(Saida::Desenho);
                    painel_->DefineBotao(secao, false);
                });
            }
            PassoRegistrado(ctx_, "Retornar", [&] {
                if (!painel_->Botao(3)) return;
                if (estado_.TelaArmadura) painel_->FechaSaida(Saida::Desenho);
                else if (estado_.TelaMemoria) painel_->FechaSaida(Saida::Folha);
                else if (estado_.TelaTabela) painel_->FechaSaida(Saida::Tabela);
                painel_->Acopla(nullptr);
                painel_->DefineBotao(3, false);
            });
            PassoRegistrado(ctx_, "Retornar", [&] { painel_->Esconde(); });
        }
        estado_.TelaCalculo = Falso;
    }
    VerBarra(0);
    HabilitarFerramentas(QStringLiteral("Inicial"));
    ctx_.Forma.CodigoPecaAtual = 0;
    estado_.NumeroSecaoAtual = 0;
}

} // namespace vendrix::shell
