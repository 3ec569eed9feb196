// The commands that open the record screens, work on the current record and leave a screen.
#include "shell/principal.h"

#include "shell/estado_shell.h"

#include "base/erro.h"
#include "data/programa.h"
#include "shell/texto.h"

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
            IgnoraFalha([&] { DefineModoEdicao("Visualizar"); });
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

    // The record commands act on the screen shown; with none shown they do nothing.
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
        // A failing step is skipped: the tools still follow the edit the screen began.
        IgnoraFalha([&] { tela->Inserindo(); });
        HabilitarFerramentas(QStringLiteral("Inserir"));
    });
    Registra(algumaTela, QStringLiteral("ID_Alterar"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela) return;
        if (tela->NumeroRegistros() == 0) return;
        // A step that fails is skipped; an alteration the screen did not open leaves the tools as they are.
        bool aberta = true;
        IgnoraFalha([&] { aberta = tela->Alterando(); });
        if (aberta) HabilitarFerramentas(QStringLiteral("Alterar"));
    });
    Registra(algumaTela, QStringLiteral("ID_Excluir"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela) return;
        if (tela->NumeroRegistros() == 0) return;
        tela->Excluindo();
    });
    Registra(algumaTela, QStringLiteral("ID_Gravar"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela) return;
        // Input that fails its checks keeps the tools of the edit; a save that fails after them goes
        // by what the checks left, and is reported (a disk that refused it in plain words).
        bool valido = false, falhou = true;
        PassoRegistrado(ctx_, "Gravar", [&] {
            valido = tela->Gravando(true);
            falhou = false;
        });
        if (falhou) valido = EhVerdadeiro(ctx_.DadosValidos);
        if (valido) HabilitarFerramentas(QStringLiteral("Gravar"));
    });
    Registra(algumaTela, QStringLiteral("ID_Cancelar"), [this] {
        TelaRegistros* tela = TelaMostrada();
        if (!tela) return;
        IgnoraFalha([&] { tela->Gravando(false); });
        HabilitarFerramentas(QStringLiteral("Cancelar"));
    });
    Registra(algumaTela, QStringLiteral("ID_Retornar"), [this] { ComandoRetornar(); });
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
    // user says so, and then as Cancelar gives it up.
    if ((ctx_.TelaElementos || ctx_.TelaFerragem) && (ctx_.EmInsercao || ctx_.EmAlteracao)) {
        TelaRegistros* tela = TelaAberta();
        // A question that could not be asked keeps the edit, as Não does.
        bool descarta = false;
        IgnoraFalha([&] { descarta = !tela || tela->ConfirmaDescarte(); });
        if (!descarta) return;
        IgnoraFalha([&] {
            if (tela) tela->Gravando(false);
        });
    } else if (!ctx_.TelaElementos && !ctx_.TelaFerragem && painel_) {
        // A gauge change pending in the reinforcement section is settled first; no answer stays there.
        bool sai = true;
        IgnoraFalha([&] { sai = painel_->ConfirmaSaida(); });
        if (!sai) return;
    }
    estado_.Sinalizador = 0;
    MostraPosicaoRegistro({});
    DefineTextoPainel(3, {});
    ctx_.EmInsercao = Falso;
    ctx_.EmAlteracao = Falso;
    if (ctx_.TelaElementos) {
        IgnoraFalha([&] {
            ExigeTela(Tela(TipoTela::Elementos));
            Tela(TipoTela::Elementos)->Fecha();
        });
        // The editor narrowed the form-works to one kind of piece; every one comes back.
        IgnoraFalha([&] { ctx_.TabElementos = ctx_.BancoDados->OpenDynaset("Elementos"); });
        HabilitarFerramentas(QStringLiteral("Inicial"));
    } else if (ctx_.TelaFerragem) {
        IgnoraFalha([&] {
            ExigeTela(Tela(TipoTela::Ferragem));
            Tela(TipoTela::Ferragem)->Fecha();
        });
        HabilitarFerramentas(QStringLiteral("Inicial"));
    } else {
        ferramentas_->DefineFlagA(QStringLiteral("ID_Dim_Portico"), true);
        setWindowTitle(QString::fromUtf8(TituloPrincipal));
        if (!painel_) {
            IgnoraFalha([&] {
                ExigeTela(Tela(TipoTela::Cargas));
                Tela(TipoTela::Cargas)->Fecha();
            });
        } else {
            for (int secao : {1, 2}) {
                IgnoraFalha([&] {
                    if (!painel_->Botao(secao)) return;
                    IgnoraFalha([&] { painel_->FechaSaida(Saida::Desenho); });
                    painel_->DefineBotao(secao, false);
                });
            }
            IgnoraFalha([&] {
                if (!painel_->Botao(3)) return;
                IgnoraFalha([&] {
                    if (estado_.TelaArmadura) painel_->FechaSaida(Saida::Desenho);
                    else if (estado_.TelaMemoria) painel_->FechaSaida(Saida::Folha);
                    else if (estado_.TelaTabela) painel_->FechaSaida(Saida::Tabela);
                });
                IgnoraFalha([&] { painel_->Acopla(nullptr); });
                painel_->DefineBotao(3, false);
            });
            IgnoraFalha([&] { painel_->Esconde(); });
        }
        estado_.TelaCalculo = Falso;
    }
    VerBarra(0);
    HabilitarFerramentas(QStringLiteral("Inicial"));
    ctx_.Forma.CodigoPecaAtual = 0;
    estado_.NumeroSecaoAtual = 0;
}

} // namespace vendrix::shell
