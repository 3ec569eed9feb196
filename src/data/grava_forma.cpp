#include "data/grava_forma.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/calculo_peso.h"
#include "data/calculo_preservado.h"
#include "data/descarte_resultados.h"
#include "data/leitura_secao.h"
#include "data/mara_forma.h"
#include "data/medidas_forma.h"
#include "data/modelos_padrao.h"
#include "data/programa.h"
#include "data/recusa_secao.h"
#include "data/secao_posicao.h"
#include "data/secoes_forma.h"
#include "data/tela_forma.h"
#include "data/transacao.h"
#include "data/verifica_linhas.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"

#include <cmath>

namespace vendrix {

namespace {

const char* const CamposSecao[8] = {"B1", "B2", "B3", "B4", "D1", "D2", "D3", "D4"};

// A box whose text is empty stores 0; one that holds no number leaves the field as it was.
void CampoDaCaixa(db::Recordset& rs, const char* campo, const std::string& texto) {
    if (texto.empty()) {
        rs.SetField(campo, 0.0);
        return;
    }
    if (auto v = ValorCaixa(texto)) rs.SetField(campo, *v);
}

// The name of the first box whose number no drawing can place; empty when there is none.
std::string CampoForaDoIntervalo(const TelaForma& tela) {
    auto foraDoIntervalo = [](const std::string& texto) {
        auto v = ValorCaixa(texto);
        return v && !MedidaNoIntervalo(*v);
    };
    for (int k = 1; k <= 18; ++k)
        if (foraDoIntervalo(tela.TextoP(k))) return NomeMedida(k);
    for (int i = 0; i < 8; ++i)
        if (foraDoIntervalo(tela.TextoT(i))) return CamposSecao[i];
    if (foraDoIntervalo(tela.TextoD(0))) return "Espacamento";
    if (foraDoIntervalo(tela.TextoD(1))) return "Nervura";
    return {};
}

// A store refused in words: nothing of it is kept.
bool Recusa(Programa& ctx, const std::string& motivo) {
    ctx.dialogos->Informacao("Valor inválido", "Esta fôrma não será gravada!\r\n" + motivo);
    return false;
}

bool ModeloViga(const std::string& c) { return c == "V001" || c == "V002" || c == "V003"; }

// The depth of the beam section whose depth places the first segments; a form-work without it
// cannot be given segments.
double AlturaSecao(Programa& ctx, std::int16_t numero) {
    if (!LerSecao(ctx, numero)) throw ErroExecucao(NumeroErro::SemRegistroAtual, "Não encontrei secao para pegar dados");
    return ctx.Forma.GeometriaSecao.H;
}

// Weighs the form-work CodigoPecaAtual just laid out (`segmentado`: in segments) and stores its
// weight; false, after its message, for a weight no piece has.
bool GravaPeso(Programa& ctx, TelaForma& tela, const std::string& nome, const std::string& modeloCodigo,
               bool segmentado) {
    auto& f = ctx.Forma;
    const std::int32_t codigo = f.CodigoPecaAtual;
    const bool viga = ModeloViga(modeloCodigo);
    if (!viga && modeloCodigo != "P001" && modeloCodigo != "P002") return true;
    // Weighed and written by its own key: another form-work of the same name is never touched. The
    // weight is this form-work's: the calculation's piece weights stay as they are.
    const double peso = [&] {
        const CalculoPreservado calculo(ctx);
        CalculoPesoPorCodigo(ctx, codigo, viga ? 1 : 0);
        return (viga ? f.PesoMetroViga : f.PesoMetroPilar) * f.ComprimentoPeca / 100;
    }();
    // A piece of some length laid out in segments weighs something: a weight of 0 or less comes of
    // measures that leave its parts overlapping or running backwards.
    if (!(peso > 0) && !(peso == 0 && (!segmentado || f.ComprimentoPeca == 0))) {
        const auto nulas = MedidasDeComprimentoNulas(modeloCodigo, f.MedidasPeca);
        return Recusa(ctx, "A fôrma " + TextoForma(nome, codigo) + " pesaria " + TextoInteiro(peso) + " kg" +
                               (nulas.empty() ? "" : " com " + TextoMedidas(nulas, f.MedidasPeca)) + ".");
    }
    // PesoPeca keeps the weight as weighed, whatever an insert or an alteration found in the weight
    // box: the box only shows it, in whole kilograms, and a value read back from it would be
    // rounded, or the one shown before the store.
    tela.DefineValorD(2, peso);
    auto& el = *ctx.TabElementos;
    el.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(codigo)));
    if (!el.NoMatch()) {
        el.Edit();
        el.SetField("PesoPeca", peso);
        el.Update();
    }
    return true;
}

} // namespace

DisposicaoSegmentos DispoeSegmentosModelo(const std::string& codigo, std::span<const double> M, double H) {
    if (M.size() < 19) LancaErro(NumeroErro::IndiceForaDoIntervalo); // measures not loaded
    DisposicaoSegmentos d;
    if (codigo == "V001") {
        // The first stretch of the span part, from the measures and section 2.
        const double X = M[5] - std::tan(GrausParaRadianos(M[7])) * H;
        d.ComprimentoTrecho2 = X;
        d.Segmentos = {{-M[1], 0, 1, 2},
                       {0, X, 2, 2},
                       {X, X + M[2], 2, 3},
                       {X + M[2], X + M[2] + M[3], 4, 5},
                       {X + M[2] + M[3], X + M[2] + M[3] + M[4], 6, 7}};
    } else if (codigo == "V002") {
        const double a = GrausParaRadianos(M[5]);
        const double Hr = H - std::sin(a) * M[4];
        d.AlturaRebaixada = Hr;
        const double C = std::cos(a) * M[4];
        d.ComprimentoTrecho2 = C - std::tan(a) * Hr;
        const double T = std::tan(a) * Hr;
        const double P1 = T - M[1], P2 = T, P3 = C, P4 = C + M[2], P5 = C + M[2] + M[3];
        d.Segmentos = {{P1 == P2 ? 0 : P1, P2, 1, 2}, {P2, P3, 3, 4}, {P3, P4, 4, 5}, {P4, P5, 5, 6}};
    } else if (codigo == "V003") {
        const double a = GrausParaRadianos(M[7]);
        const double C = std::cos(a) * M[5];
        d.ComprimentoTrecho2 = C - std::tan(a) * (H - std::sin(a) * M[5]);
        const double T = C - *d.ComprimentoTrecho2;
        const double C2 = C + M[2], C3 = C2 + M[3];
        d.Segmentos = {{T - M[1] == T ? 0 : T - M[1], T, 1, 2}, {T, C, 3, 4}, {C, C2, 4, 5}, {C2, C3, 6, 7},
                       {C3, C3 + M[4], 8, 9}};
    } else if (codigo == "P001") {
        d.Segmentos = {{0, -M[7], 1, 1}, {-M[7], -(M[7] + M[8]), 2, 2}};
    }
    return d;
}

std::vector<SegmentoForma> SegmentosDoModelo(Programa& ctx, const std::string& codigo, double H) {
    auto& f = ctx.Forma;
    DisposicaoSegmentos d = DispoeSegmentosModelo(codigo, f.MedidasPeca, H);
    if (d.ComprimentoTrecho2) f.ComprimentoTrecho2 = *d.ComprimentoTrecho2;
    if (d.AlturaRebaixada) f.DimensoesPeca.AlturaRebaixada = *d.AlturaRebaixada;
    return std::move(d.Segmentos);
}

bool GravaFormaDados(Programa& ctx, TelaForma& tela) {
    auto& f = ctx.Forma;
    const std::string nome = tela.TextoP(0);
    if (AparaEspacos(nome).empty()) {
        ctx.dialogos->Informacao("Falta nome no elemento", "Esta fôrma não será gravada!\r\nO nome dela está em branco!");
        return false;
    }
    // A measure a drawing cannot place is refused before anything is written.
    if (const std::string campo = CampoForaDoIntervalo(tela); !campo.empty()) {
        return Recusa(ctx, "O valor de " + campo + " deve estar entre 0 e " + TextoNumero(MedidaMaximaForma) + ".");
    }
    const std::int32_t codigo = f.CodigoPecaAtual;
    auto& banco = *ctx.BancoDados;
    banco.Execute("DELETE FROM Segmentos WHERE CodigoPeca = ?", {static_cast<long long>(codigo)});

    f.MedidasPeca.assign(19, 0.0);
    for (int k = 1; k <= 18; ++k)
        if (auto v = ValorCaixa(tela.TextoP(k))) f.MedidasPeca[static_cast<std::size_t>(k)] = *v;

    const std::string modeloCodigo = CodigoModelo(f.ModeloAtual);
    if (const auto recusa = RecusaSemComprimento("A fôrma " + TextoForma(nome, codigo), modeloCodigo, f.MedidasPeca);
        !recusa.empty())
        return Recusa(ctx, recusa);
    const int figura = tela.FiguraSecaoVisivel();
    if (figura > 0) f.TipoSecaoPeca = static_cast<std::int16_t>(figura);
    // A form-work left without sections of its model (a repair that lost them) is given them again.
    if (const ModeloPadrao* m = PadraoDoModelo(modeloCodigo)) LancaSecoesModelo(ctx, codigo, *m);
    // The sections first: the Mara stored with the measures is the one they and these sections give,
    // whatever the last sketch left.
    try {
        GravaSecoesForma(ctx, tela, FalhaPasso::Propaga);
    } catch (const ErroExecucao& e) {
        // A section the sections are worked out from with a measure that holds no value is said
        // below, in words, as any section the store refuses.
        if (e.Numero != NumeroErro::UsoInvalidoNull || !RecusaSecoesForma(ctx)) throw;
    }
    // No section is stored that has no area or holds a measure no form-work takes.
    if (auto recusa = RecusaSecoesForma(ctx)) return Recusa(ctx, recusa->Texto);
    const double mara = MaraDaForma(ctx, modeloCodigo);

    auto& el = *ctx.TabElementos;
    el.SetField("NomePeca", nome);
    CampoDaCaixa(el, "Espacamento", tela.TextoD(0));
    CampoDaCaixa(el, "Nervura", tela.TextoD(1));
    el.SetField("TipoPeca", f.TipoPecaAtual);
    el.SetField("Modelo", f.ModeloAtual.substr(0, 8));
    for (int k = 1; k <= 18; ++k) el.SetField(NomeMedida(k), f.MedidasPeca[static_cast<std::size_t>(k)]);
    if (figura > 0) el.SetField("TipoSecao", figura);
    for (int i = 0; i < 8; ++i) CampoDaCaixa(el, CamposSecao[i], tela.TextoT(i));
    el.SetField("Mara", mara);
    f.MaraPeca = mara;
    el.SetField("Marca", false);
    el.Update();

    double altura = 0;
    if (modeloCodigo == "V001") altura = AlturaSecao(ctx, 2);
    else if (modeloCodigo == "V002" || modeloCodigo == "V003") altura = AlturaSecao(ctx, 4);
    auto& seg = *ctx.TabSegmentos;
    const auto segmentos = SegmentosDoModelo(ctx, modeloCodigo, altura);
    for (const auto& s : segmentos) {
        seg.AddNew();
        seg.SetField("CodigoPeca", static_cast<long long>(codigo));
        seg.SetField("Inicio", s.Inicio);
        seg.SetField("Fim", s.Fim);
        seg.SetField("SecaoIni", s.SecaoIni);
        seg.SetField("SecaoFim", s.SecaoFim);
        seg.SetField("Marca", false);
        seg.Update();
    }

    // The form-work as stored is held to what a calculation's run takes, by the run's own check,
    // before anything is worked out from it: no form-work is stored that the run would refuse.
    if (auto recusa = VerificaForma(LeForma(banco, codigo))) {
        ctx.dialogos->Informacao("Valor inválido", TextoRecusaForma(*recusa));
        return false;
    }

    return GravaPeso(ctx, tela, nome, modeloCodigo, !segmentos.empty());
}

bool GravaForma(Programa& ctx, TelaForma& tela, const std::function<void()>& antes) {
    const std::int32_t codigo = ctx.Forma.CodigoPecaAtual;
    // The form-work's row in edit, as the screen has it.
    auto editaLinha = [&] {
        auto& el = *ctx.TabElementos;
        el.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(codigo)));
        if (!el.NoMatch()) el.Edit();
    };
    // A store refused or failed is undone: the row goes back in edit, as the screen had it, for
    // another try.
    auto deVoltaEmEdicao = [&] {
        IgnoraFalha(editaLinha);
        ctx.Forma.CodigoPecaAtual = codigo;
        return false;
    };
    try {
        {
            Transacao t(ctx);
            // A store the disk refused may have found no way to read the row back into edit while
            // the disk still refused, and another step may have left the cursor in edit on another
            // form-work: the row of this one is put in edit now, for this try.
            const auto& el = *ctx.TabElementos;
            if (el.GetEditMode() == db::EditMode::None || el.Long("CodigoPeca") != codigo) editaLinha();
            FormaAntesDaEdicao forma(ctx, codigo);
            if (antes) antes();
            if (GravaFormaDados(ctx, tela)) {
                // Results worked out with the form-work as it was withdraw with the store, in its
                // transaction: a store the disk refuses keeps both, also after a restart.
                forma.DescartaSeMudou();
                t.Confirma();
                return true;
            }
        }
        return deVoltaEmEdicao();
    } catch (const std::exception&) {
        deVoltaEmEdicao();
        throw;
    }
}

} // namespace vendrix
