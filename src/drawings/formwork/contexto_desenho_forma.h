// The drawing context of the form-work sketches: the drawing and window being drawn on, the
// form-work screen whose boxes the sketch drivers read (none on the frame sheet), and the drawing
// state of the program context (EstadoDesenho, with what only the sketches share in its member
// Forma: EstadoDesenhoForma). Every view, dimension and cut-mark
// routine takes it explicitly; the mechanics they share (polylines from the vertex lists, lines,
// the handle list of the block being built, named blocks inserted at the origin) live here.
//
// A view is drawn as: IniciaLista(); every entity made through Polilinha, Linha or Cota, coloured
// with Cor and listed with Acrescenta; then, when CriarBlocos is set, InsereBloco(CriaBloco(name,
// pulaZero)) and the insert kept in the view's pick target. A driver starts with IniciaEsboco and
// LeCavas and ends with ConcluiEsboco; the drivers read the screen's boxes, so their context names
// a screen.
//
// The sketches' shared values live in EstadoDesenho under one name each: the length over which
// depth and width vary is ComprimentoForma, the eave end face's angle AnguloSecundario, the drawn
// beam's length ComprimentoVigaDesenho, the last block insert Forma.UltimaInsercao; the form-work's
// key section sizes are Programa::Forma.DimensoesPeca and its slope Forma.AnguloInclinacao (set
// through Inclinacao). What the calculation reads is given back when the context ends
// (CalculoPreservado).
//
// No coordinate that is not finite reaches the CAD engine: an element with one is left out (its
// handle is 0) and the rest of the sketch is drawn.
#pragma once

#include "base/contexto.h"
#include "base/dialogos.h"
#include "cadengine/cad_api.h"
#include "data/calculo_preservado.h"
#include "data/estado_desenho.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vendrix {

class TelaForma;

class ContextoDesenhoForma {
public:
    ContextoDesenhoForma(Programa& programa, CadHandle desenho, CadHandle janela = 0, TelaForma* tela = nullptr);
    // On the program's main drawing and its window (DesenhoPrincipal, JanelaDesenho).
    ContextoDesenhoForma(Programa& programa, TelaForma* tela);

    Programa& ctx;
    EstadoDesenho& d;
    CadHandle Desenho;
    CadHandle Janela;
    TelaForma* Tela;

    // --- vertex lists and polylines
    // Fills VerticeX/VerticeY(1..n) with the points given.
    void Vertices(std::initializer_list<std::pair<double, double>> pontos);
    // The polyline of VerticeX/VerticeY(1..n): closed 1, open 0. 0 when a vertex is not finite.
    CadHandle Polilinha(int fechada);
    CadHandle Polilinha(std::initializer_list<std::pair<double, double>> pontos, int fechada);
    CadHandle Linha(double x1, double y1, double x2, double y2);
    // Sets the colour of `e` (when it exists) and returns it.
    CadHandle Cor(CadHandle e, int cor);

    // --- the handle list of the block being built
    void IniciaLista();
    void Acrescenta(CadHandle e);

    // --- dimensions: points 0..n-1 of the next dimension, then the dimension; 0 when a point is
    // not finite (the dimension is then left out).
    CadHandle Cota(int tipo, std::initializer_list<std::pair<double, double>> pontos);

    // --- blocks
    // When CriarBlocos is set: block `nome` at the origin holding the listed handles (the zero
    // ones left out when `pulaZero`), and its id; 0 when CriarBlocos is clear.
    std::int32_t CriaBloco(const std::string& nome, bool pulaZero);
    // Inserts block `id` at the origin, scale 1, angle 0, and keeps the insert in Forma.UltimaInsercao.
    CadHandle InsereBloco(std::int32_t id);

    // --- styles and layer roles of the drawing (CriarEstilosDesenho, DefinirCamada)
    void CriaEstilos();
    void Camada(int papel);

    // --- what every sketch driver does first and last
    // Purges the drawing, makes its styles again and the layer of role 1 current.
    void IniciaEsboco();
    // Measures M01..Mn (MedidasPeca) from the screen's boxes P1..Pn; every other measure cleared, the
    // list keeping its size.
    void LeMedidas(int n);
    // EspacamentoPeca and NervuraPeca from the screen's boxes for a double-T section (type 2), 0
    // otherwise.
    void LeCavas();
    // Regenerates and repaints the drawing and zooms to its extents.
    void ConcluiEsboco();

    // --- what every beam side view does last
    // The drawn beam's length in ComprimentoVigaDesenho, in whole cm rounded half to even; left as it
    // was when the length is not finite.
    void ComprimentoDesenhado(double comprimento);
    // When CriarBlocos is set: the listed entities as block "Viga" in BlocoViga, inserted only while
    // the form-work screen is open (the frame sheet inserts BlocoViga itself).
    void ConcluiBlocoViga();
    // The listed section-cut marks of a beam: block "Cortes" inserted at the origin and exploded at
    // once, so the marks stand loose again, each entity keeping its section number for the click.
    void ExplodeCortes();

    // The section type of the form-work and its spacing and rib.
    bool TemCavas() const { return ctx.Forma.TipoSecaoPeca == 2; }

    // The slope (radians) the piece is drawn at: Forma.AnguloInclinacao while the drawing lasts,
    // and the drawing's own copy InclinacaoDesenho after it.
    void Inclinacao(double radianos);

private:
    bool verticesFinitos_ = true;
    CalculoPreservado preservado_;
};

// While a sketch is drawn, each message (a section row not found, read again by every view) is
// shown once; the program's own message interface is back when the sketch ends, however it ends.
class AvisosUnicos : public Dialogos {
public:
    explicit AvisosUnicos(ContextoBase& ctx);
    ~AvisosUnicos() override;
    AvisosUnicos(const AvisosUnicos&) = delete;
    AvisosUnicos& operator=(const AvisosUnicos&) = delete;
    std::int32_t Mostra(const Mensagem& m) override;

private:
    ContextoBase& ctx_;
    Dialogos* anterior_;
    std::vector<std::string> mostradas_;
};

// The number in a box of the form-work screen; a box that does not hold a number stops the sketch
// with a type-mismatch error, one too large for a Double with an overflow.
double NumeroCaixa(const std::string& texto);

// How many passes a series of recesses or voids spaced `espacamento` apart may take over
// `extensao` cm: none when the spacing is 0 or less, not finite, or closer than one recess per
// centimetre (no form-work holds that many); otherwise enough passes for the series to end on its
// own, with a margin.
int PassadasCavas(double extensao, double espacamento);

// Crossing of the line through (x1, y1)-(x2, y2) with the line through (x3, y3)-(x4, y4); none when
// they are parallel or a point is not finite.
std::optional<PontoPlano> Cruzamento(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                     double y4);

// ComprimentoInicial of a beam that sits on a seat `assento` long along the slope `alfa` (radians)
// under a section `H` deep: the seat's horizontal run less the run of the plumb face's lean over the
// height left above the seat.
double ComprimentoInicialAssento(double alfa, double assento, double H);

// Flange depth at the web: Hi1 + (B1 - Bw) / 2 * tan(Ang1), or Hi1 + (B1 - Bw) / 2 when Ang1 is
// exactly 90, as the section loader derives it.
double AlturaMesaNaAlma(double B1, double Bw, double Hi1, double Ang1);

// "S" and the last two digits of n: the label of section-cut mark n.
std::string RotuloCorte(int n);

// 0.30573068145866: the tangent of 17 degrees as the recess ends slope.
inline constexpr double TangenteCava = 0.30573068145866;

} // namespace vendrix
