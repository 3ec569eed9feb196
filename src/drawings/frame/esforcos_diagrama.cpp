// The four result diagrams as one routine over a descriptor per diagram: which files, which scale,
// on which side of each member a value is drawn, how the gravity curves of the right half are made,
// which stations are labelled and which extremes are marked.
#include "drawings/frame/esforcos_diagrama.h"

#include "base/numeros.h"
#include "cad/estilos_desenho.h"
#include "data/arquivos_resultado.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "engine/analise_portico.h"
#include "engine/registros_resultado.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace vendrix {

namespace {

enum Membro { PilarEsq = 0, PilarDir = 1, VigaEsq = 2, VigaDir = 3 };
enum class Curva { Aberta, Fechada, DoPe };
enum class Copia { Espelho, EspelhoDuplo, Move };

constexpr int kVento = 0, kGravidade = 1;
constexpr char G = 'G', L = 'L', N = 0;

struct Descritor {
    const char* arquivoGravidade;
    const char* arquivoVento;
    int escala; // index of the current scale in EscalaDiagramas (EscalaFletor ...)
    const char* unidade; // nullptr: no unit text and no layer change before the curves
    int camadaCurvas;    // 0 keeps the dispatcher's layer
    int sinal[2][4];     // [wind, gravity][member]: the side a positive value is drawn on
    Curva pilarGravidade;
    Copia copiaPilar;
    Curva vigaGravidade;
    Copia copiaViga;
    bool rotulaSoTopo; // labels only at the column heads and the rafter ends at the ridge
    // Marks [wind 0/1, gravity 0/1, wind 2/3, gravity 2/3][member]
    char extremos[4][4];
};

const Descritor& DescritorDe(TipoDiagrama tipo) {
    static const Descritor momento{ArquivoMomentos,      ArquivoVentoMomentos, EscalaFletor, "Kgf.m", 6,
                                   {{1, -1, -1, -1}, {1, -1, -1, -1}},
                                   Curva::Fechada,       Copia::Espelho,       Curva::Fechada, Copia::Espelho, false,
                                   {{G, N, L, L}, {G, G, G, G}, {G, N, L, N}, {N, N, G, N}}};
    static const Descritor cortante{ArquivoCortantes,    ArquivoVentoCortantes, EscalaCortante, "Kgf.", 6,
                                    {{-1, -1, 1, 1}, {-1, 1, 1, -1}},
                                    Curva::Aberta,       Copia::Espelho,        Curva::Aberta, Copia::EspelhoDuplo, false,
                                    {{N, N, N, N}, {N, N, N, N}, {N, N, N, N}, {N, N, N, N}}};
    static const Descritor normal{ArquivoNormais,      ArquivoVentoNormais, EscalaNormal, nullptr, 0,
                                  {{-1, -1, 1, 1}, {-1, -1, 1, 1}},
                                  Curva::Aberta,       Copia::Move,         Curva::Aberta, Copia::Espelho, false,
                                  {{N, N, N, N}, {N, N, N, N}, {N, N, N, N}, {N, N, N, N}}};
    static const Descritor deformacao{ArquivoDeformacoes,  ArquivoVentoDeformacoes, EscalaDeformacao, "cm.", 6,
                                      {{1, -1, -1, -1}, {-1, 1, -1, -1}},
                                      Curva::DoPe,         Copia::Espelho,          Curva::Aberta, Copia::Espelho, true,
                                      {{N, N, N, N}, {G, G, G, N}, {N, N, N, N}, {G, N, G, N}}};
    switch (tipo) {
    case TipoDiagrama::Momento: return momento;
    case TipoDiagrama::Cortante: return cortante;
    case TipoDiagrama::Normal: return normal;
    case TipoDiagrama::Deformacao: break;
    }
    return deformacao;
}

struct Ponto {
    double x = 0, y = 0;
};

bool Finito(Ponto p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A run of ordinates over one member (or, for the gravity deformation, both columns at once):
// station k reads record primeiro + passo * k.
struct Corrida {
    Membro membro;
    int primeiro;
    int passo;
    char extremo;
    bool ambosPilares = false;
};

class TracadoDiagrama {
public:
    TracadoDiagrama(ContextoDiagrama& c, const Descritor& d, bool vento, const std::vector<RegistroEstacao>& regs)
        : c_(c), d_(d), vento_(vento), regs_(regs) {
        const auto& calc = c.ctx.CalculoAtual;
        V_ = calc.Vao * 100;
        P_ = calc.PeDireito * 100;
        a_ = c.ctx.Forma.AnguloInclinacao;
        S_ = c.ctx.Desenho.EscalaDiagramas[static_cast<std::size_t>(d.escala)];
        caso_ = vento ? kVento : kGravidade;
    }

    double Coluna(int registro) const { return regs_[static_cast<std::size_t>(registro - 1)].ValorPilar; }
    double Viga(int registro) const { return regs_[static_cast<std::size_t>(registro - 1)].ValorViga; }
    double Valor(Membro m, int registro) const { return m <= PilarDir ? Coluna(registro) : Viga(registro); }

    // Axis point and diagram point of station k of a member for a value.
    Ponto Eixo(Membro m, int k) const {
        switch (m) {
        case PilarEsq: return {0, k * c_.est.PassoEstacaoPilar - P_};
        case PilarDir: return {V_, k * c_.est.PassoEstacaoPilar - P_};
        default: return NaViga(m, k, 0);
        }
    }
    Ponto Diagrama(Membro m, int k, double valor) const {
        const double desvio = d_.sinal[caso_][m] * S_ * valor;
        switch (m) {
        case PilarEsq: return {desvio, k * c_.est.PassoEstacaoPilar - P_};
        case PilarDir: return {V_ + desvio, k * c_.est.PassoEstacaoPilar - P_};
        default: return NaViga(m, k, desvio);
        }
    }

    void Curvas(int estrutura) {
        const bool dupla = estrutura == 0 || estrutura == 1;
        if (vento_) {
            Polilinha(PilarEsq, 1, 1, Curva::Aberta);
            if (dupla) Polilinha(PilarDir, 40, 1, Curva::Aberta);
            Polilinha(VigaEsq, 1, 1, Curva::Aberta);
            if (dupla) Polilinha(VigaDir, 78, -1, Curva::Aberta);
            return;
        }
        CadHandle pilar = Polilinha(PilarEsq, 1, 1, d_.pilarGravidade);
        if (dupla) CopiaDireita(pilar, d_.copiaPilar);
        CadHandle viga = Polilinha(VigaEsq, 1, 1, d_.vigaGravidade);
        if (dupla) CopiaDireita(viga, d_.copiaViga);
    }

    std::vector<Corrida> Corridas(int estrutura) const {
        const auto& e = d_.extremos;
        if (estrutura == 0 || estrutura == 1) {
            if (vento_)
                return {{PilarEsq, 1, 1, e[0][PilarEsq]},
                        {VigaEsq, 1, 1, e[0][VigaEsq]},
                        {VigaDir, 78, -1, e[0][VigaDir]},
                        {PilarDir, 40, 1, e[0][PilarDir]}};
            if (d_.pilarGravidade == Curva::DoPe)
                return {{PilarEsq, 1, 1, e[1][PilarEsq], true},
                        {VigaEsq, 1, 1, e[1][VigaEsq]},
                        {VigaDir, 39, -1, e[1][VigaDir]}};
            return {{PilarEsq, 1, 1, e[1][PilarEsq]},
                    {PilarDir, 1, 1, e[1][PilarDir]},
                    {VigaEsq, 1, 1, e[1][VigaEsq]},
                    {VigaDir, 39, -1, e[1][VigaDir]}};
        }
        const int g = vento_ ? 2 : 3;
        return {{PilarEsq, 1, 1, e[g][PilarEsq]}, {VigaEsq, 1, 1, e[g][VigaEsq]}};
    }

    void Ordenadas(const Corrida& r) {
        double extremo = 0;
        int estacao = -1;
        for (int k = 0; k <= 38; ++k) {
            const int registro = r.primeiro + r.passo * k;
            const double v = Valor(r.membro, registro);
            Ordenada(r.membro, k, v, Rotula(r.membro, k));
            if (r.ambosPilares) Ordenada(PilarDir, k, v, Rotula(PilarDir, k));
            if ((r.extremo == G && v > extremo) || (r.extremo == L && v < extremo)) {
                extremo = v;
                estacao = k;
            }
        }
        if (estacao < 0 || extremo == 0) return;
        Ordenada(r.membro, estacao, extremo, true);
        if (r.ambosPilares) Ordenada(PilarDir, estacao, extremo, true);
    }

private:
    Ponto NaViga(Membro m, int k, double t) const {
        const double s = k * c_.est.PassoEstacaoViga * c_.est.SecanteInclinacao;
        if (m == VigaEsq) GiraPonto(c_.ctx, s, t, a_, 0, 0);
        else GiraPonto(c_.ctx, s, t, -a_, V_ / 2, V_ / 2 * std::tan(a_));
        return {c_.ctx.PontoGiradoX, c_.ctx.PontoGiradoY};
    }

    bool Rotula(Membro m, int k) const {
        if (!d_.rotulaSoTopo) return k == 0 || k == 38;
        return m == VigaDir ? k == 0 : k == 38;
    }

    void Ordenada(Membro m, int k, double valor, bool rotula) {
        const Ponto e = Eixo(m, k), p = Diagrama(m, k, valor);
        if (!Finito(e) || !Finito(p)) return;
        CadHandle linha = CadAddLine(c_.h, e.x, e.y, 0, p.x, p.y, 0);
        c_.ctx.Desenho.EntidadeCad = linha;
        if (rotula) EscreverValorDiagrama(c_, linha);
    }

    // The curve of a member through its 39 diagram points; a closed curve runs from the axis at the
    // member's start to the axis at its end, a curve "from the foot" starts at the column's foot.
    CadHandle Polilinha(Membro m, int primeiro, int passo, Curva tipo) {
        std::vector<Ponto> pts;
        pts.reserve(41);
        if (tipo != Curva::Aberta) pts.push_back(Eixo(m, 0));
        for (int k = 0; k <= 38; ++k) pts.push_back(Diagrama(m, k, Valor(m, primeiro + passo * k)));
        if (tipo == Curva::Fechada) pts.push_back(m <= PilarDir ? Ponto{m == PilarEsq ? 0 : V_, 0} : Eixo(m, 38));
        for (const Ponto& p : pts)
            if (!Finito(p)) return 0;
        CadClearVertices();
        for (const Ponto& p : pts) CadAddVertex(p.x, p.y, 0);
        CadHandle e = CadAddPolyline(c_.h, 0, 0);
        c_.ctx.Desenho.EntidadeCad = e;
        return e;
    }

    void CopiaDireita(CadHandle esquerda, Copia como) {
        if (esquerda == 0) return;
        CadHandle e = CadEntityCopy(esquerda);
        c_.ctx.Desenho.EntidadeCad = e;
        const double meio = V_ / 2;
        switch (como) {
        case Copia::Move: CadEntityMove(e, V_, 0, 0); break;
        case Copia::EspelhoDuplo:
            CadEntityMirror(e, 0, 0, 0, meio, meio * std::tan(a_), 0);
            CadEntityMirror(e, meio, 0, 0, meio, P_, 0);
            break;
        case Copia::Espelho: CadEntityMirror(e, meio, 0, 0, meio, P_, 0); break;
        }
    }

    ContextoDiagrama& c_;
    const Descritor& d_;
    bool vento_;
    const std::vector<RegistroEstacao>& regs_;
    double V_ = 0, P_ = 0, a_ = 0, S_ = 0;
    int caso_ = kGravidade;
};

void TextoNaCamada(ContextoDiagrama& c, const std::string& texto) {
    const auto& calc = c.ctx.CalculoAtual;
    const double x = calc.Vao * 50, y = -calc.PeDireito * 100;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    c.ctx.Desenho.EntidadeCad = CadAddText2(c.h, texto, x, y, 0, 1, calc.Vao, 1.0, 0, 0.0);
}

void Conclui(ContextoDiagrama& c) {
    CadRegen(c.h);
    CadUpdate(c.h);
    CadExecute(c.h, c.janela, 102);
}

} // namespace

std::int64_t ArredondaForcaTirante(double forca, bool vento) {
    const double f = std::fabs(forca);
    if (!std::isfinite(f) || f >= 9.0e18) return 0;
    if (!vento) return static_cast<std::int64_t>(ArredondaPar(f));
    // The rounding of bar counts (up from a fraction above 0.2), with room for any force.
    const double inteiro = std::floor(f);
    return static_cast<std::int64_t>(inteiro) + (f - inteiro > 0.2 ? 1 : 0);
}

std::string TextoTirante(double forca, bool vento) {
    const std::string n = TextoInteiro(static_cast<double>(ArredondaForcaTirante(forca, vento)));
    if (forca > 0) return "Tração no Tirante " + n + " kgf";
    return "Compressão no Tirante " + n + " kgf" + (vento ? " (Desconsiderado) " : "");
}

void DesenhaDiagramaEsforco(ContextoDiagrama& c, TipoDiagrama tipo) {
    const Descritor& d = DescritorDe(tipo);
    const auto& calc = c.ctx.CalculoAtual;
    const bool vento = EhVerdadeiro(c.ctx.Desenho.MostraVento);
    const int estrutura = calc.Estrutura;
    const bool conhecida = estrutura >= 0 && estrutura <= 3;

    // Every file the diagram reads is checked before anything is drawn.
    const std::string nome = vento ? d.arquivoVento : d.arquivoGravidade;
    std::vector<RegistroEstacao> regs;
    std::optional<RegistroTirante> tirante;
    if (conhecida) {
        std::optional<MotivoSemResultados> motivo;
        // The file that does not stand as its run wrote it, named when the folder holds the
        // calculation's results and only that file is amiss.
        std::string arquivo;
        {
            // The folder is held for the reading only, never while a box waits for the user.
            const LeituraResultados leitura(c.ctx);
            const std::size_t precisa = vento ? RegistrosVento(estrutura).value_or(TodosRegistros) : NumeroEstacoes;
            const auto lidos = LeResultadoLido<RegistroEstacao>(leitura, nome, precisa, estrutura);
            if (lidos) {
                regs = *lidos;
            } else {
                motivo = lidos.Motivo();
                arquivo = nome;
            }
            if (!motivo && tipo == TipoDiagrama::Normal && estrutura == 0) {
                const auto t = LeTirante(leitura, calc.CodigoCalculo);
                if (t) {
                    tirante = *t;
                } else {
                    motivo = t.Motivo();
                    arquivo = ArquivoTirante;
                }
            }
            if (!leitura.DoCalculoAtual()) arquivo.clear();
        }
        if (motivo) {
            AvisaSemResultados(c.ctx, *motivo, arquivo);
            Conclui(c);
            return;
        }
    }

    if (d.unidade) {
        DefinirCamada(7, c.h);
        TextoNaCamada(c, d.unidade);
        DefinirCamada(6, c.h);
    }
    if (conhecida) {
        TracadoDiagrama desenho(c, d, vento, regs);
        if (d.camadaCurvas) DefinirCamada(static_cast<std::int16_t>(d.camadaCurvas), c.h);
        desenho.Curvas(estrutura);
        DefinirCamada(6, c.h);
        for (const Corrida& r : desenho.Corridas(estrutura)) desenho.Ordenadas(r);
        if (tirante) {
            DefinirCamada(7, c.h);
            TextoNaCamada(c, TextoTirante(vento ? tirante->ForcaVento : tirante->ForcaCargas, vento));
            DefinirCamada(6, c.h);
        }
    }
    Conclui(c);
}

void EscreverValorDiagrama(ContextoDiagrama& c, CadHandle linha) {
    if (!c.controles.AmplitudeVisivel()) return;
    const auto& sel = c.ctx.Desenho;
    const auto& esc = sel.EscalaDiagramas;
    const bool fletor = EhVerdadeiro(sel.MostraFletor), cortante = EhVerdadeiro(sel.MostraCortante),
               normal = EhVerdadeiro(sel.MostraNormal), deformacao = EhVerdadeiro(sel.MostraDeformacao);
    double S = fletor ? esc[EscalaFletor]
               : cortante ? esc[EscalaCortante]
               : normal ? esc[EscalaNormal]
               : deformacao ? esc[EscalaDeformacao]
                            : 0;
    c.controles.DefineEscalo(TextoNumero(S));
    if (S == 0) S = esc[EscalaFletor];
    const CadHandle camada = CadGetCurLayer(c.h);
    DefinirCamada(7, c.h);
    const double X1 = CadLineGetX1(linha), Y1 = CadLineGetY1(linha), X2 = CadLineGetX2(linha), Y2 = CadLineGetY2(linha);
    const double m = X2 == X1 ? Pi / 4 : (Y2 - Y1) / (X2 - X1);
    if (esc[EscalaFletor] == 0) {
        CadSetCurLayer(c.h, camada);
        return;
    }
    const double vao = c.ctx.CalculoAtual.Vao, V = vao * 100, a = c.ctx.Forma.AnguloInclinacao;
    double v = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1)) / S;
    const double dist = 2.5 * vao;
    double ox = std::cos(m) * dist, oy = std::sin(m) * dist;
    double angulo = 0;
    if (m == 0) {
        if (X2 < X1) ox = -ox;
    } else if (m > 0) {
        angulo = Pi / 2 - a;
        if (Y2 > Y1) oy = -oy;
        else ox = -ox;
    } else {
        angulo = Pi / 2 + a;
        if (Y2 > Y1) ox = -ox;
        else oy = -oy;
    }
    bool negativo = false;
    if (fletor) {
        negativo = Y2 > Y1 || (Y2 == Y1 && ((X1 == 0 && X2 < 0) || (X1 == V && X2 > V)));
    } else if (cortante || normal) {
        negativo = Y2 < Y1 || (Y2 == Y1 && ((X1 == 0 && X2 > 0) || (X1 == V && X2 > V)));
    }
    if (negativo) v = -v;
    // A value no label can hold in figures (not finite, or past what a whole number holds) is left
    // out, on every diagram alike.
    std::string texto;
    if (std::isfinite(v) && std::fabs(v) < 9.0e18) texto = deformacao ? Formata(v, "0.00") : TextoInteiro(v);
    const double x = X2 + ox, y = Y2 + oy;
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(angulo) && !texto.empty())
        c.ctx.Desenho.EntidadeCad = CadAddText2(c.h, texto, x, y, 0, 4, vao, 1.0, angulo, 0.0);
    CadSetCurLayer(c.h, camada);
}

} // namespace vendrix
