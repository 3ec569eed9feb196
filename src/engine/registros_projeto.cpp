// Byte layouts of the design records.
#include "engine/registros_projeto.h"

#include "engine/extremos_barras.h"
#include "engine/registros_resultado.h"

#include <cmath>
#include <string>

namespace vendrix {

// The section type takes 2 bytes, the zone letter 1 and each of the ten doubles 8, so the fields
// fill i to i + 82, the 83 bytes of Tamanho. Le reads the same offsets, so moving a field here
// needs the same change there.
void ResultadoPeca::Escreve(BufferRegistro& b, std::size_t i) const {
    b.Int16(i + 0, TipoSecao);
    b.Double(i + 2, AreaConcreto);
    b.Double(i + 10, AsMinimo);
    b.Double(i + 18, As1Necessario);
    b.Double(i + 26, As2Necessario);
    // The one-byte letter at 34 pushes every later double to an odd offset: 35, 43, 51 and so on.
    b.Texto(i + 34, 1, std::string(1, Zona));
    b.Double(i + 35, LinhaNeutra);
    b.Double(i + 43, As1);
    b.Double(i + 51, As2);
    b.Double(i + 59, H);
    b.Double(i + 67, B1);
    b.Double(i + 75, EspacamentoEstribos);
}

ResultadoPeca ResultadoPeca::Le(const BufferRegistro& b, std::size_t i) {
    ResultadoPeca r;
    r.TipoSecao = b.Int16(i + 0);
    r.AreaConcreto = b.Double(i + 2);
    r.AsMinimo = b.Double(i + 10);
    r.As1Necessario = b.Double(i + 18);
    r.As2Necessario = b.Double(i + 26);
    r.Zona = b.Texto(i + 34, 1)[0];
    r.LinhaNeutra = b.Double(i + 35);
    r.As1 = b.Double(i + 43);
    r.As2 = b.Double(i + 51);
    r.H = b.Double(i + 59);
    r.B1 = b.Double(i + 67);
    r.EspacamentoEstribos = b.Double(i + 75);
    return r;
}

// The column fills bytes 0 to 82 and the rafter 83 to 165, 166 bytes together.
void RegistroCalculo::Escreve(BufferRegistro& b) const {
    Pilar.Escreve(b, 0);
    Viga.Escreve(b, ResultadoPeca::Tamanho);
}

RegistroCalculo RegistroCalculo::Le(const BufferRegistro& b) {
    return {ResultadoPeca::Le(b, 0), ResultadoPeca::Le(b, ResultadoPeca::Tamanho)};
}

// Offsets 0, 2, 4, 12, 14 and 22, with widths 2, 2, 8, 2, 8 and 8, add up to the 30 bytes of
// Tamanho.
void RegistroArmadura::Escreve(BufferRegistro& b) const {
    b.Int16(0, Peca);
    b.Int16(2, Face);
    b.Double(4, Qde);
    b.Int16(12, Linha);
    b.Double(14, Comeco);
    b.Double(22, Fim);
}

RegistroArmadura RegistroArmadura::Le(const BufferRegistro& b) {
    RegistroArmadura r;
    r.Peca = b.Int16(0);
    r.Face = b.Int16(2);
    r.Qde = b.Double(4);
    r.Linha = b.Int16(12);
    r.Comeco = b.Double(14);
    r.Fim = b.Double(22);
    return r;
}

namespace {

// Counts and spacings the drawings round to 16-bit whole numbers.
bool Inteiro16(double v) { return v >= -32768.0 && v <= 32767.0; }

// `espacamentoNulo`: the piece whose spacing is 0 where its section cannot take the shear.
bool Utilizavel(const ResultadoPeca& p, bool espacamentoNulo) {
    // A NaN, an infinity or a magnitude above LimiteValorResultado in any of these eight fields
    // rejects the piece.
    for (double v : {p.AreaConcreto, p.AsMinimo, p.As1Necessario, p.As2Necessario, p.As1, p.As2, p.H, p.B1})
        if (!ValorDeResultado(v)) return false;
    const double s = p.EspacamentoEstribos;
    // A spacing of 15 passes for either piece, 0 passes only for the rafter, and -5 or 40000 fails
    // both.
    return std::isfinite(p.LinhaNeutra) && Inteiro16(s) && (s > 0 || (espacamentoNulo && s == 0));
}

} // namespace

bool Utilizavel(const RegistroCalculo& r) { return Utilizavel(r.Pilar, false) && Utilizavel(r.Viga, true); }

// With 780 runs per pass, the lines run from 1 to 782. A count of 2.5 fails the trunc test, and 0
// fails the lower bound.
bool Utilizavel(const RegistroArmadura& r) {
    // A run holds a whole number of bars, at least one.
    return (r.Peca == PecaPilar || r.Peca == PecaViga) && (r.Face == FaceInferior || r.Face == FaceSuperior) &&
           r.Qde >= 1 && Inteiro16(r.Qde) && r.Qde == std::trunc(r.Qde) && r.Linha >= LinhaMinimaArmadura &&
           r.Linha <= LinhaMaximaArmadura && ValorDeResultado(r.Comeco) && ValorDeResultado(r.Fim);
}

// The field checks run first, so TrechoNaPeca is reached only with a known piece code and finite
// ends.
bool TrechoEscrito(const RegistroArmadura& r, double comprimentoPilar, double comprimentoViga) {
    return Utilizavel(r) && TrechoNaPeca(r.Peca, r.Comeco, r.Fim, comprimentoPilar, comprimentoViga);
}

} // namespace vendrix
