#include "cad/sonda_secao.h"

#include "base/numeros.h"
#include "data/leitura_secao.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "data/tela_forma.h"

#include <cmath>
#include <memory>
#include <optional>

namespace vendrix {

namespace {

struct Segmento {
    double Inicio = 0, Fim = 0;
    std::int16_t SecaoIni = 0, SecaoFim = 0;
};

// The first segment of the piece, in stored order, of some length that holds the position, whichever
// way round its ends are stored; the position is bound as a number.
std::optional<Segmento> SegmentoNaPosicao(Programa& ctx, std::int32_t codigoPeca, double posicao) {
    auto rs = ctx.BancoDados->OpenSnapshot(
        "SELECT Inicio, Fim, SecaoIni, SecaoFim FROM Segmentos WHERE CodigoPeca = ? AND Fim <> Inicio AND "
        "? BETWEEN min(Inicio, Fim) AND max(Inicio, Fim) ORDER BY rowid LIMIT 1",
        {static_cast<long long>(codigoPeca), posicao});
    if (rs->Eof()) return std::nullopt;
    return Segmento{rs->Double("Inicio"), rs->Double("Fim"), static_cast<std::int16_t>(rs->Long("SecaoIni")),
                    static_cast<std::int16_t>(rs->Long("SecaoFim"))};
}

std::optional<GeometriaSecaoDados> LinhaSecao(Programa& ctx, std::int32_t codigoPeca, std::int16_t numero) {
    auto rs = ctx.BancoDados->OpenSnapshot(
        "SELECT * FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ? ORDER BY rowid LIMIT 1",
        {static_cast<long long>(codigoPeca), static_cast<long long>(numero)});
    if (rs->Eof()) return std::nullopt;
    GeometriaSecaoDados g;
    CopiaCamposSecao(*rs, g);
    return g;
}

CadHandle Marcador(CadHandle h, double x1, double y1, double x2, double y2) {
    const CadHandle e = CadAddLine(h, x1, y1, 0, x2, y2, 0);
    CadEntityPutColor(e, 1);
    return e;
}

enum class Caso { Pilar, Viga, RetanguloT, Nenhum };

void PreencheCaixas(Programa& ctx, EditorSecoes& editor) {
    auto& f = ctx.Forma;
    auto& g = f.GeometriaSecao;
    auto& d = ctx.Desenho;
    CadUpdate(d.DesenhoPrincipal);
    d.PreenchendoSecao = Verdadeiro;
    if (editor.Tela) {
        editor.Tela->DefineTextoS(0, "");
        const double valores[9] = {g.H, g.B1, g.B2, g.Bw, g.Hi1, g.Hi2, g.Ang1, g.Ang2, g.Ang3};
        for (int i = 0; i < 9; ++i) editor.Tela->DefineTextoS(i + 1, TextoNumero(valores[i]));
    }
    d.PreenchendoSecao = Falso;
    if (f.TipoSecaoPeca >= 1 && f.TipoSecaoPeca <= 4 && editor.DesenhaSecao) editor.DesenhaSecao(f.TipoSecaoPeca);
    PropriedadesSecao(ctx, f.TipoSecaoPeca);
    if (editor.Tela) {
        editor.Tela->DefineTextoJ(0, TextoNumero(g.MomentoInercia));
        editor.Tela->DefineTextoJ(1, TextoNumero(g.AreaConcreto));
        editor.Tela->DefineTextoJ(2, TextoNumero(g.CentroGravidade));
    }
}

// Values at the segment's two ends that the interpolation needs besides DimensoesPeca; they persist
// between probes, as the start and end sizes do, when a section row is missing.
double Hi2Inicio = 0, Hi2Fim = 0;

} // namespace

void ApagaMarcadores(Programa& ctx) {
    auto& d = ctx.Desenho;
    if (!EhVerdadeiro(d.MarcadorSecaoVisivel)) return;
    d.MarcadorSecaoVisivel = Falso;
    CadEntityErase(d.MarcadorSecao1, 1);
    CadEntityErase(d.MarcadorSecao2, 1);
}

void MostraSecaoNoPonto(Programa& ctx, EditorSecoes& editor, double X, double Y) {
    auto& f = ctx.Forma;
    auto& g = f.GeometriaSecao;
    auto& dim = f.DimensoesPeca;
    auto& d = ctx.Desenho;
    const CadHandle h = d.DesenhoPrincipal;
    const auto segmento = SegmentoNaPosicao(ctx, f.CodigoPecaAtual, f.TipoPecaAtual == 1 ? X : Y);
    if (!segmento) return;
    double L = segmento->Fim - segmento->Inicio;
    const double px = X - segmento->Inicio, py = Y - segmento->Inicio, pm = f.MaraPeca - segmento->Inicio;
    const auto inicio = LinhaSecao(ctx, f.CodigoPecaAtual, segmento->SecaoIni);
    const auto fim = LinhaSecao(ctx, f.CodigoPecaAtual, segmento->SecaoFim);
    const int ti = inicio ? inicio->TipoSecao : 0, tf = fim ? fim->TipoSecao : 0;
    ApagaMarcadores(ctx);
    if (inicio) {
        dim.HInicio = inicio->H, dim.B1Inicio = inicio->B1, Hi2Inicio = inicio->Hi2;
        f.TipoSecaoPeca = inicio->TipoSecao;
    }
    if (fim) {
        dim.HFim = fim->H, dim.B1Fim = fim->B1, Hi2Fim = fim->Hi2;
        g.B2 = fim->B2, g.Bw = fim->Bw, g.Hi1 = fim->Hi1, g.Hi2 = fim->Hi2;
        g.Ang1 = fim->Ang1, g.Ang2 = fim->Ang2, g.Ang3 = fim->Ang3;
    }

    const std::string modelo = CodigoModelo(f.ModeloAtual);
    const bool vigaConhecida = modelo == "V001" || modelo == "V002" || modelo == "V003";
    Caso caso = Caso::Nenhum;
    double p = 0;
    if (ti == tf && f.TipoPecaAtual != 1) {
        caso = Caso::Pilar, p = py;
    } else if (ti == tf && vigaConhecida) {
        caso = Caso::Viga, p = px;
        if (X < 0) {
            if (modelo != "V002") L -= dim.HFim * std::tan(d.InclinacaoDesenho);
            p = L + X;
        }
        if (p < 0) return;
    } else if (ti == 1 && tf == 3) {
        caso = Caso::RetanguloT, p = px;
    }

    if (caso != Caso::Nenhum) {
        g.H = InterpolarMedida(p, L, dim.HInicio, dim.HFim);
        g.B1 = InterpolarMedida(p, L, dim.B1Inicio, dim.B1Fim);
        if (caso != Caso::RetanguloT) {
            g.Hi2 = InterpolarMedida(p, L, Hi2Inicio, Hi2Fim);
            DerivaAlturasMesa(g);
        }
        // The top of the side view the first marker hangs from.
        double T = 0;
        if (caso == Caso::Viga && modelo == "V001") {
            if (const auto s2 = LinhaSecao(ctx, f.CodigoPecaAtual, 2)) dim.HInicio = s2->H;
            T = dim.HInicio;
        } else if (caso == Caso::RetanguloT || (caso == Caso::Viga && modelo == "V002")) {
            if (const auto s3 = LinhaSecao(ctx, f.CodigoPecaAtual, 3)) dim.CotaTopoViga = s3->H;
            T = dim.CotaTopoViga;
        } else {
            T = dim.CotaTopoViga;
        }
        d.MarcadorSecaoVisivel = Verdadeiro;
        if (caso == Caso::Pilar) {
            const auto& M = f.MedidasPeca;
            const double lateral = (M[1] + M[2] + M[3]) * 1.42 * std::cos(d.InclinacaoDesenho);
            d.MarcadorSecao1 = Marcador(h, 0, Y, g.H, Y);
            d.MarcadorSecao2 = Marcador(h, lateral, Y, lateral + g.B1, Y);
        } else {
            d.MarcadorSecao1 = Marcador(h, X, T, X, T - g.H);
            d.MarcadorSecao2 = Marcador(h, X, d.EixoVigaSuperior - g.B1 / 2, X, d.EixoVigaSuperior + g.B1 / 2);
        }
        if (caso == Caso::RetanguloT) {
            if (px < pm) g.Hi1 = InterpolarMedida(px, pm, dim.HInicio, g.Hi1);
            g.Hi2 = CalculaCotaInclinada(g);
            f.TipoSecaoPeca = 3;
        }
    }
    PreencheCaixas(ctx, editor);
}

void AoClicarElementos(Programa& ctx, EditorSecoes& editor, CadHandle h, int botao, double X, double Y) {
    auto& d = ctx.Desenho;
    if (EhVerdadeiro(d.MarcadorSecaoVisivel)) {
        ApagaMarcadores(ctx);
        if (editor.LimparTextosSecao) editor.LimparTextosSecao();
    }
    if (botao != 1) return;
    CadSelClear(h);
    CadUpdate(h);
    if (h == d.DesenhoPrincipal) CadWndRedraw(d.JanelaDesenho);
    d.EntidadeCorrente = CadGetEntityByCursor(h);
    const CadHandle e = d.EntidadeCorrente;
    if (e != 0 && !EhVerdadeiro(ctx.EmInsercao) && !EhVerdadeiro(ctx.EmAlteracao)) {
        const bool viga = (e == d.ContornoViga || e == d.ContornoVigaSuperior) && !EhVerdadeiro(d.VigaRotacionada);
        const bool pilar = (e == d.ContornoPilar || e == d.ContornoPilarLateral) && !EhVerdadeiro(d.PilarComCortes);
        if (viga || pilar) {
            MostraSecaoNoPonto(ctx, editor, X, Y);
            return;
        }
    }
    const std::int32_t n = e != 0 ? CadEntityGetUserData(e) : 0;
    if (n != 0) {
        const std::string digitos = "00" + std::to_string(n);
        if (editor.Tela) editor.Tela->DefineTextoS(0, "S" + digitos.substr(digitos.size() - 2));
        for (CadHandle x = CadGetFirstEntity(h); x > 0; x = CadGetNextEntity(h, x)) {
            if (CadEntityGetUserData(x) != n) continue;
            CadSelectEntity(h, x, 1);
            if (editor.Tela && editor.Tela->Pagina() != 1) editor.Tela->DefinePagina(1);
        }
        CadUpdate(h);
        CadWndRedraw(d.JanelaDesenho);
        return;
    }
    CadPurge(d.DesenhoSecao, 0);
    CadSelClear(h);
    if (editor.Tela) editor.Tela->DefineTextoS(0, "");
}

std::string TextoCoordenadas(double X, double Y) {
    return "X = " + Formata(X, "#.##") + "    " + "Y = " + Formata(Y, "#.##");
}

int TopicoAjuda(const Programa& ctx, int tecla) {
    if ((tecla & 0xFFFF) != 112) return 0;
    return ctx.Forma.TipoPecaAtual == 0 ? 5000 : ctx.Forma.TipoPecaAtual == 1 ? 5500 : 0;
}

ManipuladoresDesenho ManipuladoresElementos(Programa& ctx, EditorSecoes editor) {
    auto ed = std::make_shared<EditorSecoes>(std::move(editor));
    ManipuladoresDesenho m;
    m.AoMoverMouse = [ed](CadHandle, int, int, int, int, double X, double Y, double) {
        if (ed->MostraCoordenadas) ed->MostraCoordenadas(TextoCoordenadas(X, Y));
    };
    m.AoClicarDesenho = [&ctx, ed](CadHandle h, int botao, int, int, int, double X, double Y, double) {
        auto& d = ctx.Desenho;
        if (h == d.DesenhoSecao) {
            d.DesenhoSelecionado = d.DesenhoSecao;
            return;
        }
        if (h == d.DesenhoPrincipal) d.DesenhoSelecionado = d.DesenhoPrincipal;
        // A failing step ends the click, never the program; nothing here shows a message.
        if (EhVerdadeiro(ctx.TelaElementos)) try {
                AoClicarElementos(ctx, *ed, h, botao, X, Y);
            } catch (...) {
            }
    };
    m.AoTeclar = [&ctx, ed](CadHandle, int tecla, int, int, int) {
        const int topico = TopicoAjuda(ctx, tecla);
        if (topico != 0 && ed->MostraAjuda) ed->MostraAjuda(topico);
    };
    m.AoMudarVista = [](CadHandle, int) {};
    return m;
}

} // namespace vendrix
