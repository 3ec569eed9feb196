// The box table of the calculation screen and the storing of a box into its member.
#include "input/caixas_calculo.h"

#include "base/numeros.h"
#include "input/datas.h"

#include <algorithm>
#include <utility>

namespace vendrix {

namespace {
// The four data kinds the table below uses, given short names so each row fits on a line or two;
// they are local to this file.
constexpr TipoDado T = TipoDado::Texto, I = TipoDado::Inteiro, D = TipoDado::Decimal, DT = TipoDado::Data;
} // namespace

// The table is built once, on the first call, and the same array is returned by reference after
// that. Each row's first field equals its position, 0 to 37, so a box index also reads its row
// directly. From the flags: boxes 22, 23 and 25 refuse typing; 16 to 21, 26 to 35 and 37 keep
// their numbers at 0 or above; 3, 4, 10 and 11 take values from their list only; 0 and 1 keep
// their lists sorted; 2, 12, 13 and 15 are centred.
const std::array<DefinicaoCaixa, NumeroCaixasCalculo>& CaixasCalculo() {
    // indice, membro, pano, rotulo, unidade, tipo, formato, tamanho, lista, soLista, ordenada,
    // somenteLeitura, minimoZero, centralizado
    static const std::array<DefinicaoCaixa, NumeroCaixasCalculo> caixas = {{
        {0, "Nome", 0, "Nome", "", T, "", 60, true, false, true, false, false, false},
        {1, "Obra", 0, "Obra", "", T, "", 60, true, false, true, false, false, false},
        {2, "Cadastro", 0, "Cadastro", "", DT, "dd-mm-yyyy", 50, false, false, false, false, false, true},
        {3, "NomePilar", 2, "Pilar", "", T, "", 0, true, true, false, false, false, false},
        {4, "NomeViga", 2, "Viga", "", T, "", 0, true, true, false, false, false, false},
        {5, "Vao", 5, "Vão do Pórtico", "m.", D, "", 0, false, false, false, false, false, false},
        {6, "PeDireito", 5, "Altura livre do Pilar", "m.", D, "", 0, false, false, false, false, false, false},
        {7, "Engastamento", 5, "Engastamento do Pilar", "m.", D, "", 0, false, false, false, false, false, false},
        {8, "Espacamento", 5, "Espaço entre Pórticos", "m.", D, "", 0, false, false, false, false, false, false},
        {9, "Fck", 6, "Resistência do Concreto  Fck", "MPa.", D, "", 0, false, false, false, false, false, false},
        {10, "Aco", 7, "Tipo de Aço Empregado", "", T, "", 0, true, true, false, false, false, false},
        {11, "Estribo", 7, "Armadura Transversal", "mm.", D, "", 0, true, true, false, false, false, false},
        {12, "TiranteTensao", 8, "Tensão Escoamento", "MPa.", D, "", 0, false, false, false, false, false, true},
        {13, "TiranteQde", 8, "Qde.", "", I, "", 0, false, false, false, false, false, true},
        {14, "TiranteBitola", 8, "Bitola", "mm.", D, "", 0, true, false, false, false, false, false},
        {15, "TiranteArea", 8, "Área Total", "cm2", D, "####.##", 0, false, false, false, false, false, true},
        {16, "EspacoTerca", 9, "Espaçamento entre Terças", "m.", D, "#.00", 0, false, false, false, false, true, false},
        {17, "PesoTerca", 9, "Peso da Terça por m. linear", "kgf.", D, "#.0", 0, false, false, false, false, true, false},
        {18, "PesoCobertura", 9, "Peso da Cobertura", "kgf./m2", D, "#.0", 0, false, false, false, false, true, false},
        {19, "CargaAcidental", 9, "Carga Acidental  (C.A.)", "kgf./m2", D, "#.0", 0, false, false, false, false, true,
         false},
        {20, "OutrasCargas", 9, "Outras cargas, se houver", "kgf./m2", D, "#.0", 0, false, false, false, false, true,
         false},
        {21, "PesoProprioNoPortico", 9, "Peso Próprio no Pórtico", "kgf./m", D, "#.0", 0, false, false, false, false,
         true, false},
        {22, "CargaNoDezavazAemAC", 9, "Carga no Pórtico (sem C.A.)", "kgf./m", D, "#", 0, false, false, false, true,
         false, false},
        {23, "CargaNoPorticoComAC", 9, "Carga no Pórtico (com C.A.)", "kgf./m", D, "#", 0, false, false, false, true,
         false, false},
        {24, "PressaoVento", 10, "Pressão Dinâmica = Vk²/16", "kgf./m2", D, "", 0, false, false, false, false, false,
         false},
        {25, "Inclinacao", 10, "Inclinação da Cobertura", "graus", D, "", 0, false, false, false, true, false, false},
        {26, "CoefTa", 10, "", "", D, "", 0, false, false, false, false, true, false},
        {27, "CoefTb", 10, "", "", D, "", 0, false, false, false, false, true, false},
        {28, "CoefParEsq", 10, "", "", D, "", 0, false, false, false, false, true, false},
        {29, "CoefParDir", 10, "", "", D, "", 0, false, false, false, false, true, false},
        {30, "ModuloEs", 11, "Módulo de Elasticidade do Aço (Es)", "MPa", D, "", 0, false, false, false, false, true,
         false},
        {31, "ModuloEc", 11, "Módulo de Elasticidade do Concreto (Ec)", "MPa", D, "", 0, false, false, false, false,
         true, false},
        {32, "GamaE", 12, "Majoração dos Esforços", "", D, "", 0, false, false, false, false, true, false},
        {33, "GamaS", 12, "Minoração da Res. do Aço", "", D, "", 0, false, false, false, false, true, false},
        {34, "GamaC", 12, "Minoração da Res. do Concreto", "", D, "", 0, false, false, false, false, true, false},
        {35, "GamaF", 12, "Minoração da Res. do Tirante", "", D, "", 0, false, false, false, false, true, false},
        {36, "Flecha", 12, "Limite de Deformação (flecha) = V/", "cm.", I, "", 0, false, false, false, false, false,
         false},
        {37, "Cobrimento", 13, "Cobrimento do Concreto", "cm.", D, "", 0, false, false, false, false, true, false},
    }};
    // A function-local static, so the reference stays valid for the rest of the program.
    return caixas;
}

// The order of the tests matters: 14 is caught by the first test before the later ranges are
// checked. Frames 0 to 5 and 14 give page 0, 6 to 8 page 1, 9 and 10 page 2, and anything above 10
// page 3. For example, frame 12 fails every test and gets 3. A negative frame gets page 0.
int PaginaDoPano(int pano) {
    if (pano <= 5 || pano == 14) return 0;
    if (pano <= 8) return 1;
    if (pano <= 10) return 2;
    return 3;
}

// Only blanks are trimmed. For example, " CA50A  " gives "CA50A", "CA5" gives "CA5" and two
// blanks, and "CA50AX" is cut to "CA50A". An empty or all-blank text gives five blanks, because
// `a` is npos and `t` starts empty.
std::string AcoCincoCaracteres(const std::string& texto) {
    std::size_t a = texto.find_first_not_of(' ');
    std::string t = a == std::string::npos ? std::string() : texto.substr(a, texto.find_last_not_of(' ') - a + 1);
    t.resize(5, ' ');
    return t;
}

// Text boxes 0 to 4 and 10, box 36, and any index outside 0..37 all give nullptr. Box 13 is an
// Integer box, but its member is still a double.
double* MembroNumerico(CalculoAtualDados& c, int indice) {
    switch (indice) {
    case 5: return &c.Vao;
    case 6: return &c.PeDireito;
    case 7: return &c.Engastamento;
    case 8: return &c.Espacamento;
    case 9: return &c.Fck;
    case 11: return &c.Estribo;
    case 12: return &c.TiranteTensao;
    case 13: return &c.TiranteQde;
    case 14: return &c.TiranteBitola;
    case 15: return &c.TiranteArea;
    case 16: return &c.EspacoTerca;
    case 17: return &c.PesoTerca;
    case 18: return &c.PesoCobertura;
    case 19: return &c.CargaAcidental;
    case 20: return &c.OutrasCargas;
    case 21: return &c.PesoProprioNoPortico;
    case 22: return &c.CargaNoDezavazAemAC;
    case 23: return &c.CargaNoPorticoComAC;
    case 24: return &c.PressaoVento;
    case 25: return &c.Inclinacao;
    case 26: return &c.CoefTa;
    case 27: return &c.CoefTb;
    case 28: return &c.CoefParEsq;
    case 29: return &c.CoefParDir;
    case 30: return &c.ModuloEs;
    case 31: return &c.ModuloEc;
    case 32: return &c.GamaE;
    case 33: return &c.GamaS;
    case 34: return &c.GamaC;
    case 35: return &c.GamaF;
    case 37: return &c.Cobrimento;
    default: return nullptr;
    }
}

// Every member except the three codes and `ModeloViga` takes the default that CalculoAtualDados's
// own initializers give it. `Aco` is set to five blanks, the same form that AcoCincoCaracteres
// gives an empty text. The move replaces all of `c` in one step.
void LimpaCalculo(CalculoAtualDados& c) {
    CalculoAtualDados limpo;
    limpo.CodigoCalculo = c.CodigoCalculo;
    limpo.CodigoPilar = c.CodigoPilar;
    limpo.CodigoViga = c.CodigoViga;
    limpo.ModeloViga = c.ModeloViga;
    limpo.Aco = "     ";
    c = std::move(limpo);
}

// The text boxes return before `valor` is used, so `valor` and `temNumero` are ignored for them.
// Box 2 stores text that is not a date unchanged, because FormataDataDMA hands such text back as
// it stands.
void ArmazenaCaixa(CalculoAtualDados& c, int indice, const std::string& texto, double valor, bool temNumero) {
    switch (indice) {
    case 0: c.Nome = texto; return;
    case 1: c.Obra = texto; return;
    case 2: c.Cadastro = FormataDataDMA(texto); return;
    case 3: c.NomePilar = texto; return;
    case 4: c.NomeViga = texto; return;
    case 10: c.Aco = AcoCincoCaracteres(texto); return;
    default: break;
    }
    // The box shows no number (empty, or a separator alone): its member holds 0, never an older value.
    if (!temNumero) valor = 0;
    // Box 36 is handled here because MembroNumerico has no entry for it.
    if (indice == 36) {
        // A limit no 16-bit member holds is kept at its nearest bound, which the check refuses as it
        // refuses the typed one: the member never keeps an older value than the box shows.
        c.Flecha = ParaInteiro16(std::clamp(valor, -32768.0, 32767.0));
        return;
    }
    // An index with no member, such as one outside 0..37, stores nothing.
    if (double* m = MembroNumerico(c, indice)) *m = valor;
}

} // namespace vendrix
