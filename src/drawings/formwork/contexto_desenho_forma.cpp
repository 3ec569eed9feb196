/*
 * Gives the form-work sketches their shared drawing mechanics. Vertices fill 1-based lists,
 * Polilinha, Linha and Cota make entities only from finite coordinates, and Acrescenta lists each
 * handle. CriaBloco and InsereBloco then turn that list into a block at the origin. The screen
 * readers stop the sketch by raising an error on a box that holds no number. AvisosUnicos wraps
 * the message interface for the length of a sketch.
 */
#include "drawings/formwork/contexto_desenho_forma.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/recusa_secao.h"
#include "data/tela_forma.h"
#include "cad/estilos_desenho.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vendrix {

ContextoDesenhoForma::ContextoDesenhoForma(Programa& programa, CadHandle desenho, CadHandle janela, TelaForma* tela)
    : ctx(programa), d(programa.Desenho), Desenho(desenho), Janela(janela), Tela(tela), preservado_(programa) {}

void ContextoDesenhoForma::Inclinacao(double radianos) {
    ctx.Forma.AnguloInclinacao = radianos;
    d.InclinacaoDesenho = radianos;
}

ContextoDesenhoForma::ContextoDesenhoForma(Programa& programa, TelaForma* tela)
    : ContextoDesenhoForma(programa, programa.Desenho.DesenhoPrincipal, programa.Desenho.JanelaDesenho, tela) {}

// Slot 0 of each list is left at 0, so n points give lists of size n + 1.
void ContextoDesenhoForma::Vertices(std::initializer_list<std::pair<double, double>> pontos) {
    d.VerticeX.assign(pontos.size() + 1, 0.0);
    d.VerticeY.assign(pontos.size() + 1, 0.0);
    std::size_t i = 1;
    for (auto [x, y] : pontos) {
        d.VerticeX[i] = x;
        d.VerticeY[i] = y;
        ++i;
    }
}

// Every vertex is checked before the engine's vertex list is cleared, so a rejected polyline
// leaves that list as it was.
CadHandle ContextoDesenhoForma::Polilinha(int fechada) {
    for (std::size_t i = 1; i < d.VerticeX.size(); ++i)
        if (!std::isfinite(d.VerticeX[i]) || !std::isfinite(d.VerticeY[i])) return 0;
    CadClearVertices();
    for (std::size_t i = 1; i < d.VerticeX.size(); ++i) CadAddVertex(d.VerticeX[i], d.VerticeY[i], 0);
    return CadAddPolyline(Desenho, 0, fechada);
}

CadHandle ContextoDesenhoForma::Polilinha(std::initializer_list<std::pair<double, double>> pontos, int fechada) {
    Vertices(pontos);
    return Polilinha(fechada);
}

CadHandle ContextoDesenhoForma::Linha(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return 0;
    return CadAddLine(Desenho, x1, y1, 0, x2, y2, 0);
}

CadHandle ContextoDesenhoForma::Cor(CadHandle e, int cor) {
    if (e) CadEntityPutColor(e, cor);
    return e;
}

void ContextoDesenhoForma::IniciaLista() {
    d.EntidadesBloco.assign(1, 0);
    d.QdeEntidades = 0;
}

// Zero handles are listed too, which keeps a view's entity count fixed; CriaBloco with pulaZero
// leaves them out.
void ContextoDesenhoForma::Acrescenta(CadHandle e) {
    ++d.QdeEntidades;
    d.EntidadesBloco.resize(static_cast<std::size_t>(d.QdeEntidades) + 1);
    d.EntidadesBloco[static_cast<std::size_t>(d.QdeEntidades)] = e;
}

// All points are checked before the first is handed over, so a rejected dimension passes no points
// to the engine; points are numbered from 0.
CadHandle ContextoDesenhoForma::Cota(int tipo, std::initializer_list<std::pair<double, double>> pontos) {
    for (auto [x, y] : pontos)
        if (!std::isfinite(x) || !std::isfinite(y)) return 0;
    int i = 0;
    for (auto [x, y] : pontos) CadAddDimPoint(i++, x, y, 0);
    return CadAddDim(Desenho, tipo);
}

std::int32_t ContextoDesenhoForma::CriaBloco(const std::string& nome, bool pulaZero) {
    // The list runs from slot 1 to QdeEntidades, matching Acrescenta.
    if (!EhVerdadeiro(d.CriarBlocos)) return 0;
    CadHandle bloco = CadAddBlock(Desenho, nome, 0, 0, 0);
    for (std::int32_t i = 1; i <= d.QdeEntidades; ++i) {
        CadHandle e = d.EntidadesBloco[static_cast<std::size_t>(i)];
        if (pulaZero && e == 0) continue;
        CadBlockAddEntity(bloco, e);
    }
    return CadBlockGetID(bloco);
}

CadHandle ContextoDesenhoForma::InsereBloco(std::int32_t id) {
    d.Forma.UltimaInsercao = CadAddInsBlock(Desenho, id, 0, 0, 0, 1.0, 0);
    return d.Forma.UltimaInsercao;
}

void ContextoDesenhoForma::CriaEstilos() { CriarEstilosDesenho(ctx, Desenho); }

void ContextoDesenhoForma::Camada(int papel) { DefinirCamada(static_cast<std::int16_t>(papel), Desenho); }

void ContextoDesenhoForma::IniciaEsboco() {
    CadPurge(Desenho, 0);
    CriaEstilos();
    Camada(1);
}

// Slot 0 and any slot past n are cleared; box i fills slot i, and a box without a number throws
// partway through.
void ContextoDesenhoForma::LeMedidas(int n) {
    auto& M = ctx.Forma.MedidasPeca;
    std::fill(M.begin(), M.end(), 0.0);
    for (int i = 1; i <= n; ++i) M[static_cast<std::size_t>(i)] = NumeroCaixa(Tela->TextoP(i));
}

void ContextoDesenhoForma::LeCavas() {
    // Both values are cleared first, so a section that is not double-T leaves them at 0.
    d.Forma.EspacamentoPeca = 0;
    d.Forma.NervuraPeca = 0;
    if (!TemCavas()) return;
    d.Forma.EspacamentoPeca = NumeroCaixa(Tela->TextoD(0));
    d.Forma.NervuraPeca = NumeroCaixa(Tela->TextoD(1));
}

void ContextoDesenhoForma::ConcluiEsboco() {
    CadRegen(Desenho);
    CadUpdate(Desenho);
    CadExecute(Desenho, Janela, 102);
}

void ContextoDesenhoForma::ComprimentoDesenhado(double comprimento) {
    // A length no 32-bit whole number holds (a rafter stood upright) is no length to lay out by.
    if (std::isfinite(comprimento) && std::fabs(comprimento) < 2e9)
        d.ComprimentoVigaDesenho = static_cast<std::int32_t>(ArredondaPar(comprimento));
}

void ContextoDesenhoForma::ConcluiBlocoViga() {
    // The early return keeps the BlocoViga of an earlier drawing, where CriaBloco alone would
    // overwrite it with 0.
    if (!EhVerdadeiro(d.CriarBlocos)) return;
    d.BlocoViga = CriaBloco("Viga", true);
    if (EhVerdadeiro(ctx.TelaElementos)) d.ContornoViga = InsereBloco(d.BlocoViga);
}

AvisosUnicos::AvisosUnicos(ContextoBase& ctx) : ctx_(ctx), anterior_(ctx.dialogos) { ctx_.dialogos = this; }

AvisosUnicos::~AvisosUnicos() { ctx_.dialogos = anterior_; }

// The shown texts are kept for the life of this object; without an earlier interface every message
// is answered RespostaOk.
std::int32_t AvisosUnicos::Mostra(const Mensagem& m) {
    // Questions always reach the user; a plain notice only the first time.
    if (m.Botoes == Botoes::Ok) {
        if (std::find(mostradas_.begin(), mostradas_.end(), m.Texto) != mostradas_.end()) return RespostaOk;
        mostradas_.push_back(m.Texto);
    }
    return anterior_ ? anterior_->Mostra(m) : RespostaOk;
}

void ContextoDesenhoForma::ExplodeCortes() {
    if (EhVerdadeiro(d.CriarBlocos)) {
        InsereBloco(CriaBloco("Cortes", false));
        // Selects the insert that InsereBloco just stored, so the explode acts on the "Cortes"
        // block alone; the list is started again either way.
        CadSelectEntity(Desenho, d.Forma.UltimaInsercao, -1);
        CadSelExplode(Desenho);
    }
    IniciaLista();
}

double NumeroCaixa(const std::string& texto) {
    auto v = ValorCaixa(texto);
    if (!v) LancaErro(NumeroErro::TipoIncompativel);
    if (!std::isfinite(*v)) LancaErro(NumeroErro::EstouroCapacidade);
    return *v;
}

// Worked examples: 300 cm at a spacing of 20 gives 15 passes, 15 rounded up plus a margin of 3
// gives 18; 100 cm at a spacing of 0.5 gives 200 passes, which is more than 101, so the result is
// 0.
int PassadasCavas(double extensao, double espacamento) {
    if (!std::isfinite(extensao) || !std::isfinite(espacamento) || espacamento <= 0) return 0;
    const double alcance = std::fabs(extensao);
    const double passadas = alcance / espacamento;
    if (passadas > alcance + 1) return 0;
    // A count no int holds is no drawing either (and converting it would be undefined).
    if (!(passadas < std::numeric_limits<int>::max() - 4)) return 0;
    return static_cast<int>(std::ceil(passadas)) + 3;
}

std::optional<PontoPlano> Cruzamento(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                     double y4) {
    // Any result that is not finite becomes none, so no caller hands it on to the drawing.
    PontoPlano p = IntersecaoRetas(x1, y1, x2, y2, x3, y3, x4, y4);
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return std::nullopt;
    return p;
}

// Check: with alfa 0 the cosine is 1 and the sine and tangent are 0, so the result is the seat
// length itself.
double ComprimentoInicialAssento(double alfa, double assento, double H) {
    const double co = std::cos(alfa), s = std::sin(alfa), t = std::tan(alfa);
    return co * assento - (H - s * assento) * t;
}

double AlturaMesaNaAlma(double B1, double Bw, double Hi1, double Ang1) {
    // The 90-degree case is taken apart because the tangent there cannot be used. For example, B1
    // 40, Bw 10, Hi1 5 and Ang1 45 give 30 times 1, halved, plus 5, which is 20.
    if (Ang1 == 90) return Hi1 + (B1 - Bw) / 2;
    return (B1 - Bw) * std::tan(GrausParaRadianos(Ang1)) / 2 + Hi1;
}

std::string RotuloCorte(int n) { return RotuloSecao(n); }

} // namespace vendrix
