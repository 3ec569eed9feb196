// The form-work models (P001, V001, V002, V003; P002 is stored as P001) and the three read-only
// services with which the calculation input consults the form-work chosen for a calculation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vendrix {

struct Programa;
namespace db {
class Recordset;
}

// The form-work of that name among the pieces of one type (0 column, 1 beam), found with the name
// bound as a parameter, as a read-only row; null when there is none.
std::unique_ptr<db::Recordset> FormaPorNome(Programa& ctx, std::int16_t tipoPeca, const std::string& nome);
// "M" and the last two digits of k: the name of measure k, its column ("M01".."M18").
std::string NomeMedida(int k);
// M01..M18 of a form-work row into medidas(1..18); a measure without a value raises.
void LeMedidas(const db::Recordset& rs, std::span<double> medidas);
// The model file name of a form-work row, without its blanks; a row without one raises.
std::string ModeloDaLinha(const db::Recordset& rs);

// The largest measure (cm) or angle (degrees) a form-work takes: a piece a kilometre long is a typing
// or paste slip, and the drawings could not place it. Measures are never negative.
inline constexpr double MedidaMaximaForma = 100000;
// Whether v is a measure a form-work can hold: a number from 0 to MedidaMaximaForma.
bool MedidaNoIntervalo(double v);

// The model code of a model file name: its first four characters, compared exactly.
std::string CodigoModelo(const std::string& modelo);
// Text without leading and trailing blanks.
std::string AparaEspacos(const std::string& texto);

// Total length (m) of a column form-work of model file `modelo` with measures M (indices 1..18):
// (M07 + M08) / 100; none for a model that is no column model.
std::optional<double> ComprimentoFormaPilar(const std::string& modelo, std::span<const double> M);

// The measures (k of M01..M18) that leave a form-work of model code `codigoModelo` with measures M
// (indices 1..18) without a part it cannot do without: a column without its head (M07) or its shaft
// (M08), a beam without the run beyond its seat (V001 and V003: M02, M03 and M04; V002: M02 and M03).
// Empty when none does, and for any other model.
std::vector<int> MedidasSemComprimento(const std::string& codigoModelo, std::span<const double> M);

// The measures of a form-work of model code `codigoModelo` that give it length (M07 and M08 of a
// column, M01 to M04 of a beam) and are 0 in M; empty for any other model.
std::vector<int> MedidasDeComprimentoNulas(const std::string& codigoModelo, std::span<const double> M);

// "M07 = 0 e M08 = 0" for measures `ks` of M.
std::string TextoMedidas(const std::vector<int>& ks, std::span<const double> M);

// "A fôrma "Pilar 8m" teria uma parte sem comprimento (M07 = 0)." for the form-work `forma` ("A fôrma
// "Pilar 8m"", "Esta fôrma") of model code `codigoModelo` with measures M (MedidasSemComprimento);
// empty when every part has its length.
std::string RecusaSemComprimento(const std::string& forma, const std::string& codigoModelo, std::span<const double> M);

// The section whose depth enters the reach of a beam form-work of model file `modelo`: 2 for V001,
// 4 for V002 and V003; 0 for any other model.
std::int16_t SecaoDoAlcance(const std::string& modelo);

// Horizontal reach (m) of a beam form-work of model file `modelo` with measures M (indices 1..18)
// whose section SecaoDoAlcance has depth `alturaSecao` (cm): half the largest span of a frame of two
// such rafters. None for a model that is no beam model, or without that section: a reach worked out
// from some other section's depth would be plainly wrong.
std::optional<double> VaoMaximoViga(const std::string& modelo, std::span<const double> M,
                                    std::optional<double> alturaSecao);

// The column form-work NomePilar of CalculoAtual, its length as ComprimentoFormaPilar gives it; none
// when no column of that name exists. Reads the database only: the program state is left alone.
std::optional<double> LerMedidasPilar(Programa& ctx);

// The slope (degrees) a frame with rafters of model file `modelo` and measures M (indices 1..18) is
// analysed, checked, designed, laid out, weighed, drawn and reported at: the beam form-work's own,
// M07 for V001 and V003, M05 for V002, as the form-work sketches and the frame sheet draw it and the
// calculation screen copies it into the calculation. None for the other models, whose frame takes the
// calculation's slope.
std::optional<double> InclinacaoPropriaViga(const std::string& modelo, std::span<const double> M);

// Slope (degrees) of the beam form-work NomeViga: M07 for V001 and V003, M05 for V002, else 0.
// Sets ModeloAtual and MaraPeca when found.
double LerMedidasViga(Programa& ctx);

// The reach of the beam form-work NomeViga of CalculoAtual, as the model function above gives it;
// none when no beam of that name exists. Reads the database only: the program state is left alone.
std::optional<double> VaoMaximoViga(Programa& ctx);
// The same for the beam form-work of an Elementos row.
std::optional<double> VaoMaximoVigaDaLinha(Programa& ctx, const db::Recordset& rs);

} // namespace vendrix
