// The checks of a calculation before it is saved.
#include "input/validacao_calculo.h"

#include "base/numeros.h"
#include "input/caixas_calculo.h"
#include "input/datas.h"

#include <cmath>

namespace vendrix {

namespace {

FalhaValidacao Falha(int codigo, std::string mensagem) {
    return {codigo, PaginaDaCaixa(codigo), TituloValidacao, std::move(mensagem)};
}

bool SoBrancos(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Every bound is written as the condition a good value meets, so a value that is not a number (NaN
// compares false with everything) or an infinity fails each check instead of slipping past it.
bool Entre(double x, double minimo, double maximo) { return x >= minimo && x <= maximo; }
bool AoMenos(double x, double minimo) { return x >= minimo && std::isfinite(x); }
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

std::optional<FalhaValidacao> ValidaCalculo(const CalculoAtualDados& c, const LimitesFormas& formas) {
    if (c.Nome.empty()) return Falha(0, "Preencha o nome do cliente");
    if (c.Obra.empty()) return Falha(1, "Preencha dados da obra");
    if (!EhData(c.Cadastro)) return Falha(2, "Preencha a data de cadastro");
    if (SoBrancos(c.NomePilar)) return Falha(3, "Escolha um pilar para o pórtico");
    if (SoBrancos(c.NomeViga)) return Falha(4, "Escolha uma viga para o pórtico");
    // The analysis divides by the span: a span of 0 or less is refused with the span's page and box.
    if (!Positivo(c.Vao)) return Falha(5, "Vão do pórtico com valor incorreto");
    if (!(c.Vao / 2 <= formas.VaoMaximoViga() + 0.001)) return Falha(5, MensagemVao(formas));
    if (!Entre(c.PeDireito, 2.0, formas.ComprimentoPilar() - c.Engastamento))
        return Falha(6, MensagemPilar(formas));
    if (!Entre(c.Engastamento, 0.5, 4.0)) return Falha(7, "Comprimento de engastamento errado");
    if (!Entre(c.Espacamento, 2.0, 12.0)) return Falha(8, "Espaçamento entre pórticos errado");
    if (!Entre(c.Fck, 10, 50)) return Falha(9, "Fck com valor incorreto");
    if (SoBrancos(c.Aco)) return Falha(10, "Escolha um tipo de aço");
    if (!Positivo(c.Ferro1))
        return FalhaValidacao{CodigoSemBitola, 1, "Escolha uma bitola",
                              "Falta escolher bitola de aço para o dimensionamento"};
    if (!Positivo(c.Estribo)) return Falha(11, "Escolha uma bitola para estribo");
    if (c.Estrutura == 0) {
        if (!Preenchido(c.TiranteTensao)) return Falha(12, "Preencher a Tensão ao escoamento do tirante");
        if (!Preenchido(c.TiranteQde)) return Falha(13, "Preencher a quantidade de bitolas para o tirante");
        if (!Preenchido(c.TiranteBitola)) return Falha(14, "Escolha a bitola do tirante");
        if (!Preenchido(c.TiranteArea)) return Falha(15, "Área do tirante");
    }
    if (!Entre(c.EspacoTerca, 0.2, 5.0)) return Falha(16, "Espaçamento entre as terças");
    if (!Positivo(c.PesoTerca)) return Falha(17, "Peso da terça incorreto");
    if (!Positivo(c.PesoCobertura)) return Falha(18, "Peso da cobertura incorreto");
    if (!Positivo(c.PesoProprioNoPortico)) return Falha(21, "Peso próprio com valor incorreto");
    if (!Entre(c.PressaoVento, 10, 180)) return Falha(24, "Pressão dinâmica com valor incorreto");
    if (!Entre(c.ModuloEs, 100000, 500000)) return Falha(30, "Módulo de Elasticidade do aço incorreto");
    if (!Entre(c.ModuloEc, 10000, 50000)) return Falha(31, "Módulo de Elasticidade do concreto incorreto");
    if (!AoMenos(c.GamaE, 1.0)) return Falha(32, "Majoração dos esforços incorreto");
    if (!AoMenos(c.GamaS, 1.0)) return Falha(33, "Coeficiente de minoração da res. do aço errado");
    if (!AoMenos(c.GamaC, 1.2)) return Falha(34, "Coeficiente de minoração da res. do concreto errado");
    if (!AoMenos(c.GamaF, 1.2)) return Falha(35, "Coeficiente de minoração da res. do tirante errado");
    if (!Entre(c.Flecha, 50, 500)) return Falha(36, "Limite de Deformação errado");
    if (!Entre(c.Cobrimento, 1.0, 6.0)) return Falha(37, "Cobrimento da armadura com valor errado");
    return std::nullopt;
}

} // namespace vendrix
