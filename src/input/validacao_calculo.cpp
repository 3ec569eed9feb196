// The checks of a calculation before it is saved.
#include "input/validacao_calculo.h"

#include "base/numeros.h"
#include "input/caixas_calculo.h"
#include "input/datas.h"

#include <cmath>
#include <limits>

namespace vendrix {

namespace {

// The fixed message of each box's check (the span and the column height also have messages made
// from their form-works).
struct TextoVerificacao {
    int Codigo;
    const char* Texto;
};
constexpr TextoVerificacao kTextos[] = {
    {0, "Preencha o nome do cliente"},
    {1, "Preencha dados da obra"},
    {2, "Preencha a data de cadastro"},
    {3, "Escolha um pilar para o pórtico"},
    {4, "Escolha uma viga para o pórtico"},
    {5, "Vão do pórtico com valor incorreto"},
    {7, "Comprimento de engastamento errado"},
    {8, "Espaçamento entre pórticos errado"},
    {9, "Fck com valor incorreto"},
    {10, "Escolha um tipo de aço"},
    {11, "Escolha uma bitola para estribo"},
    {12, "Preencher a Tensão ao escoamento do tirante"},
    {13, "Preencher a quantidade de bitolas para o tirante"},
    {14, "Escolha a bitola do tirante"},
    {15, "Área do tirante"},
    {16, "Espaçamento entre as terças"},
    {17, "Peso da terça incorreto"},
    {18, "Peso da cobertura incorreto"},
    {21, "Peso próprio com valor incorreto"},
    {24, "Pressão dinâmica com valor incorreto"},
    {30, "Módulo de Elasticidade do aço incorreto"},
    {31, "Módulo de Elasticidade do concreto incorreto"},
    {32, "Majoração dos esforços incorreto"},
    {33, "Coeficiente de minoração da res. do aço errado"},
    {34, "Coeficiente de minoração da res. do concreto errado"},
    {35, "Coeficiente de minoração da res. do tirante errado"},
    {36, "Limite de Deformação errado"},
    {37, "Cobrimento da armadura com valor errado"},
};

// The bounds of the boxes checked against fixed values, every one inclusive.
constexpr double Sem = std::numeric_limits<double>::infinity();
constexpr FaixaValores kFaixas[] = {
    {7, 0.5, 4.0},    {8, 2.0, 12.0},         {9, 10, 50},          {16, 0.2, 5.0},   {24, 10, 180},
    {30, 100000, 500000}, {31, 10000, 50000}, {32, 1.0, Sem},       {33, 1.0, Sem},   {34, 1.2, Sem},
    {35, 1.2, Sem},   {36, 50, 500},          {37, 1.0, 6.0},
};

// Outside the box's bounds; a value that is not a number or an infinity is outside every bound.
bool Fora(int caixa, double v) {
    const FaixaValores& f = *FaixaDaCaixa(caixa);
    return !(std::isfinite(v) && v >= f.Minimo && v <= f.Maximo);
}

const char* TextoFixo(int codigo) {
    for (const auto& t : kTextos)
        if (t.Codigo == codigo) return t.Texto;
    return nullptr;
}

FalhaValidacao Falha(int codigo, std::string mensagem) {
    return {codigo, PaginaDaCaixa(codigo), TituloValidacao, std::move(mensagem)};
}

FalhaValidacao Falha(int codigo) { return Falha(codigo, TextoFixo(codigo)); }

bool SoBrancos(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Every bound is written as the condition a good value meets, so a value that is not a number (NaN
// compares false with everything) or an infinity fails each check instead of slipping past it.
bool Entre(double x, double minimo, double maximo) { return x >= minimo && x <= maximo; }
bool Positivo(double x) { return x > 0 && std::isfinite(x); }
bool Preenchido(double x) { return x != 0 && std::isfinite(x); }

std::string MensagemVao(const LimitesFormas& f) {
    return "Esta fôrma de viga faz até " + Formata(2 * f.VaoMaximoViga(), "#.00") + " m. de vão!";
}

std::string MensagemPilar(const LimitesFormas& f) {
    return "Esta fôrma de pilar tem compr. total de " + Formata(f.ComprimentoPilar(), "#.00") +
           " metros!\r\nTem que descontar o engastamento do pilar ainda.";
}

} // namespace

const FaixaValores* FaixaDaCaixa(int indice) {
    for (const auto& f : kFaixas)
        if (f.Caixa == indice) return &f;
    return nullptr;
}

std::string MensagemDaCaixa(int indice, const std::string& rotulo) {
    if (const char* t = TextoFixo(indice)) return t;
    return rotulo.empty() ? std::string("Valor incorreto") : rotulo + ": valor incorreto";
}

std::string MensagemTextoRecusado(const std::string& rotulo, TipoDado tipo, const std::string& mantido) {
    std::string nome = rotulo;
    while (nome.find("  ") != std::string::npos) nome.erase(nome.find("  "), 1);
    std::string texto = nome.empty() ? "O texto colado foi recusado" : nome + ": o texto colado foi recusado";
    texto += tipo == TipoDado::Inteiro ? "; este campo aceita só algarismos."
                                       : "; este campo aceita só algarismos e uma vírgula.";
    texto += mantido.empty() ? "\rO campo continua vazio." : "\rO campo continua com " + mantido + ".";
    return texto;
}

std::optional<FalhaValidacao> ValidaCalculo(const CalculoAtualDados& c, const LimitesFormas& formas) {
    if (c.Nome.empty()) return Falha(0);
    if (c.Obra.empty()) return Falha(1);
    if (!EhData(c.Cadastro)) return Falha(2);
    if (SoBrancos(c.NomePilar)) return Falha(3);
    if (SoBrancos(c.NomeViga)) return Falha(4);
    // The analysis divides by the span: a span of 0 or less is refused with the span's page and box.
    if (!Positivo(c.Vao)) return Falha(5);
    if (!(c.Vao / 2 <= formas.VaoMaximoViga() + 0.001)) return Falha(5, MensagemVao(formas));
    if (!Entre(c.PeDireito, 2.0, formas.ComprimentoPilar() - c.Engastamento))
        return Falha(6, MensagemPilar(formas));
    if (Fora(7, c.Engastamento)) return Falha(7);
    if (Fora(8, c.Espacamento)) return Falha(8);
    if (Fora(9, c.Fck)) return Falha(9);
    if (SoBrancos(c.Aco)) return Falha(10);
    if (!Positivo(c.Ferro1))
        return FalhaValidacao{CodigoSemBitola, 1, "Escolha uma bitola",
                              "Falta escolher bitola de aço para o dimensionamento"};
    if (!Positivo(c.Estribo)) return Falha(11);
    if (c.Estrutura == 0) {
        if (!Preenchido(c.TiranteTensao)) return Falha(12);
        if (!Preenchido(c.TiranteQde)) return Falha(13);
        if (!Preenchido(c.TiranteBitola)) return Falha(14);
        if (!Preenchido(c.TiranteArea)) return Falha(15);
    }
    if (Fora(16, c.EspacoTerca)) return Falha(16);
    if (!Positivo(c.PesoTerca)) return Falha(17);
    if (!Positivo(c.PesoCobertura)) return Falha(18);
    if (!Positivo(c.PesoProprioNoPortico)) return Falha(21);
    if (Fora(24, c.PressaoVento)) return Falha(24);
    if (Fora(30, c.ModuloEs)) return Falha(30);
    if (Fora(31, c.ModuloEc)) return Falha(31);
    if (Fora(32, c.GamaE)) return Falha(32);
    if (Fora(33, c.GamaS)) return Falha(33);
    if (Fora(34, c.GamaC)) return Falha(34);
    if (Fora(35, c.GamaF)) return Falha(35);
    if (Fora(36, c.Flecha)) return Falha(36);
    if (Fora(37, c.Cobrimento)) return Falha(37);
    return std::nullopt;
}

} // namespace vendrix
