#include "drawings/formwork/gravar_secao.h"

#include "base/contexto.h"
#include "base/erro.h"
#include "base/nomes.h"
#include "base/numeros.h"
#include "data/campos.h"
#include "data/descarte_resultados.h"
#include "data/leitura_secao.h"
#include "data/medidas_seguidas.h"
#include "data/propriedades_secao.h"
#include "data/tela_forma.h"
#include "data/transacao.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "drawings/formwork/figura_secao.h"

#include <array>
#include <cmath>

namespace vendrix {

namespace {

// The whole number that the label's last two characters begin with; 0 when they do not.
std::int16_t NumeroDoRotulo(const std::string& rotulo) {
    const std::string fim = rotulo.size() >= 2 ? rotulo.substr(rotulo.size() - 2) : rotulo;
    int n = 0;
    for (char ch : fim) {
        if (!DigitoAscii(ch)) break;
        n = n * 10 + (ch - '0');
    }
    return static_cast<std::int16_t>(n);
}

bool LinhaIgual(const db::Recordset& tab, std::int16_t tipo, const std::array<double, 9>& v) {
    if (tab.Field("TipoSecao").IsNull() || CampoInteiro16(tab, "TipoSecao") != tipo) return false;
    for (std::size_t i = 0; i < CamposMedidasSecao.size(); ++i)
        if (tab.Field(CamposMedidasSecao[i]).IsNull() || CampoDuplo(tab, CamposMedidasSecao[i]) != v[i]) return false;
    return true;
}

} // namespace

void MostraFiguraSecao(ContextoDesenhoForma& c, std::int16_t tipo) {
    auto& g = c.ctx.Forma.GeometriaSecao;
    // No figure, or none that stands: neither a figure nor the properties of another section stay on
    // the screen.
    const bool semArea = MedidaSemSecao(g, tipo).has_value();
    if (semArea) DesenhaSecaoTipo4(c, false);
    if (semArea || !DesenhaFiguraSecao(c, tipo, false)) {
        for (int i = 0; i < 3; ++i) c.Tela->DefineTextoJ(i, "");
        return;
    }
    PropriedadesSecao(g, tipo);
    c.Tela->DefineTextoJ(0, TextoNumero(g.MomentoInercia));
    c.Tela->DefineTextoJ(1, TextoNumero(g.AreaConcreto));
    c.Tela->DefineTextoJ(2, TextoNumero(g.CentroGravidade));
}

std::optional<RecusaSecao> GravarSecao(ContextoDesenhoForma& c, std::int16_t& NumeroSecaoAtual) {
    auto& ctx = c.ctx;
    auto& f = ctx.Forma;
    auto& g = f.GeometriaSecao;
    const std::string rotulo = c.Tela->TextoS(0);
    if (rotulo.empty()) return std::nullopt;
    NumeroSecaoAtual = NumeroDoRotulo(rotulo);
    if (!ctx.TabSecoes) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& tab = *ctx.TabSecoes;
    tab.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(f.CodigoPecaAtual)) &&
                  db::Criteria::Equal("NumeroSecao", NumeroSecaoAtual));
    if (tab.NoMatch()) {
        ctx.dialogos->Mostra({TituloPrograma, "Nao existe secao gravada", Icone::Nenhum, Botoes::Ok, 1});
        return std::nullopt;
    }
    // A box still showing the stored value stands for that value itself, not for the digits it shows:
    // showing a section, or typing one dimension, leaves every other dimension bit for bit as stored.
    std::array<double, 9> v{};
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = NumeroCaixa(c.Tela->TextoS(static_cast<int>(i) + 1));
        if (tab.Field(CamposMedidasSecao[i]).IsNull()) continue;
        const double guardado = CampoDuplo(tab, CamposMedidasSecao[i]);
        if (std::isfinite(guardado) && NumeroCaixa(TextoNumero(guardado)) == v[i]) v[i] = guardado;
    }

    // A section is edited only while its form-work is inserted or altered: one looked at while the
    // editor browses is shown as stored, whatever its boxes say.
    const bool editando = EhVerdadeiro(ctx.EmInsercao) || EhVerdadeiro(ctx.EmAlteracao);
    std::optional<RecusaSecao> recusa;
    if (editando) {
        GeometriaSecaoDados nova = g;
        double* membros[9] = {&nova.H,   &nova.B1,   &nova.B2,   &nova.Bw,  &nova.Hi1,
                              &nova.Hi2, &nova.Ang1, &nova.Ang2, &nova.Ang3};
        for (std::size_t i = 0; i < v.size(); ++i) *membros[i] = v[i];
        recusa = RecusaMedidasSecao(nova, NumeroSecaoAtual);
    }
    if (editando && !recusa && !LinhaIgual(tab, g.TipoSecao, v)) {
        try {
            // The row and the withdrawal of the results worked out with the section as it was are
            // stored together or not at all.
            Transacao t(ctx);
            tab.Edit();
            EscreveCamposSecao(tab, f.CodigoPecaAtual, NumeroSecaoAtual, g.TipoSecao, v);
            tab.Update();
            DescartaResultados(ctx);
            t.Confirma();
        } catch (...) {
            // Undone whole: a row still in edit leaves it (one stored before the failure went back
            // with the transaction).
            if (tab.GetEditMode() != db::EditMode::None) tab.CancelUpdate();
            throw;
        }
    }

    const std::int16_t tipo = g.TipoSecao;
    CopiaCamposSecao(tab, g);
    g.TipoSecao = tipo;
    DerivaAlturasMesa(g);
    MostraFiguraSecao(c, tipo);
    return recusa;
}

} // namespace vendrix
