// The 38 entry boxes of the calculation screen: what each holds, where it stands, its label, unit
// and settings; and how a box's contents are stored into the current calculation.
#pragma once

#include "data/calculo_atual.h"
#include "data/faixas_calculo.h" // PaginaDaCaixa
#include "input/tipo_dado.h"

#include <array>
#include <string>

namespace vendrix {

inline constexpr int NumeroCaixasCalculo = 38;

struct DefinicaoCaixa {
    int Indice;
    const char* Membro;  // member of the current calculation
    int Pano;            // frame that holds the box
    const char* Rotulo;  // label; empty for the wind coefficients, which share one heading
    const char* Unidade; // unit label, may be empty
    TipoDado Tipo;
    const char* Formato; // display format, may be empty
    int TamanhoMaximo;   // 0: no limit
    bool Lista;          // has a drop-down list
    bool SoLista;        // the value is chosen from the list only
    bool Ordenada;       // the list is kept in alphabetical order
    bool SomenteLeitura; // refuses typing
    bool MinimoZero;
    bool Centralizado;
};

const std::array<DefinicaoCaixa, NumeroCaixasCalculo>& CaixasCalculo();

// Page that holds frame `pano` (0..14).
int PaginaDoPano(int pano);

// The steels offered by box 10.
inline constexpr std::array<const char*, 5> TiposAco = {"CA25A", "CA50A", "CA50B", "CA60A", "CA60B"};

// `Aco` kept in exactly five characters: the trimmed text, cut or filled with blanks on the right.
std::string AcoCincoCaracteres(const std::string& texto);

// Stores box `indice` into its member: boxes 0, 1, 3, 4 and 10 their text, box 2 its text as
// "dd-mm-yyyy" when it reads as a date, box 36 its value rounded half to even (held within the
// 16-bit range), the others their number. A numeric box that holds no number stores 0.
void ArmazenaCaixa(CalculoAtualDados& c, int indice, const std::string& texto, double valor, bool temNumero);

// The members as a blank screen leaves them: texts "", `Aco` five blanks, numbers 0, options
// False, `Estrutura` 0; the codes of the row and of its form-works and `ModeloViga` stay.
void LimpaCalculo(CalculoAtualDados& c);

// The number member of a numeric box (boxes 5..9, 11..37), for the tests and the screen's
// writers; nullptr for the text boxes and box 36, an Integer.
double* MembroNumerico(CalculoAtualDados& c, int indice);

} // namespace vendrix
