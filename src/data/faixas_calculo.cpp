#include "data/faixas_calculo.h"

#include "base/nomes.h"
#include "base/numeros.h"
#include "data/campos.h"
#include "data/cargas_derivadas.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "data/secao_posicao.h"
#include "data/vao_forma_viga.h"

#include <cmath>
#include <limits>
#include <memory>

namespace vendrix {

namespace {

// The fixed message of each box's check (the span and the column height also have messages made
// from their form-works), and the member it tests.
struct TextoCheck {
    int Codigo;
    const char* Campo;
    const char* Texto;
};
constexpr TextoCheck kTextos[] = {
    {0, "Nome", "Preencha o nome do cliente"},
    {1, "Obra", "Preencha dados da obra"},
    {2, "Cadastro", "Preencha a data de cadastro (dd/mm/aaaa)"},
    {3, "NomePilar", "Escolha um pilar para o pórtico"},
    {4, "NomeViga", "Escolha uma viga para o pórtico"},
    {5, "Vao", "Vão do pórtico com valor incorreto"},
    {6, "PeDireito", nullptr},
    {7, "Engastamento", "Comprimento de engastamento errado"},
    {8, "Espacamento", "Espaçamento entre pórticos errado"},
    {9, "Fck", "Fck com valor incorreto"},
    {10, "Aco", "Escolha um tipo de aço"},
    {CodigoSemBitola, "Ferro1", nullptr},
    {11, "Estribo", "Escolha uma bitola para estribo"},
    {12, "TiranteTensao", "Preencher a Tensão ao escoamento do tirante"},
    {13, "TiranteQde", "Preencher a quantidade de bitolas para o tirante"},
    {14, "TiranteBitola", "Escolha a bitola do tirante"},
    {15, "TiranteArea", "Área do tirante"},
    {16, "EspacoTerca", "Espaçamento entre as terças"},
    {17, "PesoTerca", "Peso da terça incorreto"},
    {18, "PesoCobertura", "Peso da cobertura incorreto"},
    {21, "PesoProprioNoPortico", "Peso próprio com valor incorreto"},
    {24, "PressaoVento", "Pressão dinâmica com valor incorreto"},
    {30, "ModuloEs", "Módulo de Elasticidade do aço incorreto"},
    {31, "ModuloEc", "Módulo de Elasticidade do concreto incorreto"},
    {32, "GamaE", "Majoração dos esforços incorreto"},
    {33, "GamaS", "Coeficiente de minoração da res. do aço errado"},
    {34, "GamaC", "Coeficiente de minoração da res. do concreto errado"},
    {35, "GamaF", "Coeficiente de minoração da res. do tirante errado"},
    {36, "Flecha", "Limite de Deformação errado"},
    {37, "Cobrimento", "Cobrimento da armadura com valor errado"},
};

// The bounds of the boxes checked against fixed values, every one inclusive.
constexpr double Sem = std::numeric_limits<double>::infinity();
constexpr FaixaValores kFaixas[] = {
    {7, 0.5, 4.0},    {8, 2.0, 12.0},         {9, 10, 50},          {16, 0.2, 5.0},   {24, 10, 180},
    {30, 100000, 500000}, {31, 10000, 50000}, {32, 1.0, Sem},       {33, 1.0, Sem},   {34, 1.2, Sem},
    {35, 1.2, Sem},   {36, 50, 500},          {37, 1.0, 6.0},
};

const TextoCheck* Check(int codigo) {
    for (const auto& t : kTextos)
        if (t.Codigo == codigo) return &t;
    return nullptr;
}

// The value of the calculation that the check of box `caixa` of the bounds table tests.
double ValorDaFaixa(const CalculoAtualDados& c, int caixa) {
    switch (caixa) {
    case 7: return c.Engastamento;
    case 8: return c.Espacamento;
    case 9: return c.Fck;
    case 16: return c.EspacoTerca;
    case 24: return c.PressaoVento;
    case 30: return c.ModuloEs;
    case 31: return c.ModuloEc;
    case 32: return c.GamaE;
    case 33: return c.GamaS;
    case 34: return c.GamaC;
    case 35: return c.GamaF;
    case 36: return c.Flecha;
    case 37: return c.Cobrimento;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// Outside the box's bounds; a value that is not a number or an infinity is outside every bound.
bool Fora(const CalculoAtualDados& c, int caixa) {
    const FaixaValores& f = *FaixaDaCaixa(caixa);
    const double v = ValorDaFaixa(c, caixa);
    return !(std::isfinite(v) && v >= f.Minimo && v <= f.Maximo);
}

FalhaValidacao Falha(int codigo, std::string mensagem) {
    return {codigo, PaginaDaCaixa(codigo), TituloValidacao, std::move(mensagem), CampoDaVerificacao(codigo)};
}

FalhaValidacao FalhaBitola(const char* campo) {
    return {CodigoSemBitola, 1, "Escolha uma bitola", "Falta escolher bitola de aço para o dimensionamento", campo};
}

FalhaValidacao Falha(int codigo) { return FalhaDaVerificacao(codigo); }

// Every bound is written as the condition a good value meets, so a value that is not a number (NaN
// compares false with everything) or an infinity fails each check instead of slipping past it.
bool Entre(double x, double minimo, double maximo) { return x >= minimo && x <= maximo; }
bool Positivo(double x) { return x > 0 && std::isfinite(x); }
bool Preenchido(double x) { return x != 0 && std::isfinite(x); }

// A gauge chosen from the catalogue's list: above 0 and, when the catalogue is at hand, one of its.
bool BitolaEscolhida(double bitola, const LimitesFormas& f) {
    return Positivo(bitola) && (!f.BitolaNoCatalogo || f.BitolaNoCatalogo(bitola));
}

std::string MensagemVao(const LimitesFormas& f) {
    return "Esta fôrma de viga faz até " + Formata(f.VaoMaximoPortico(), "#.00") + " m. de vão!";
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

const char* TextoVerificacao(int codigo) {
    const TextoCheck* t = Check(codigo);
    return t ? t->Texto : nullptr;
}

const char* CampoDaVerificacao(int codigo) {
    const TextoCheck* t = Check(codigo);
    return t ? t->Campo : nullptr;
}

FalhaValidacao FalhaDaVerificacao(int codigo) { return Falha(codigo, TextoVerificacao(codigo)); }

std::string ComMaiuscula(std::string texto) {
    if (!texto.empty()) texto[0] = MaiusculaAscii(texto[0]);
    return texto;
}

bool SoBrancos(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

int PaginaDaCaixa(int indice) {
    if (indice <= 8) return 0;
    if (indice <= 15) return 1;
    if (indice <= 29) return 2;
    return 3;
}

std::optional<FalhaValidacao> VerificaPartesFormas(const LimitesFormas& formas) {
    if (!formas.Partes) return std::nullopt;
    for (const bool viga : {false, true}) {
        const auto partes = formas.Partes(viga);
        const auto falta = partes ? FaltaDaForma(*partes) : std::nullopt;
        if (!falta) continue;
        const int codigo = viga ? 4 : 3;
        return FalhaValidacao{codigo, PaginaDaCaixa(codigo), TituloFormaIncompleta,
                              ComMaiuscula(falta->Falta) + ".\r\n" + ComMaiuscula(falta->Remedio) + ".",
                              CampoDaVerificacao(codigo)};
    }
    return std::nullopt;
}

std::optional<FalhaValidacao> VerificaValoresCalculo(const CalculoAtualDados& c, const LimitesFormas& formas) {
    if (auto f = VerificaPartesFormas(formas)) return f;
    // The analysis divides by the span: a span of 0 or less is refused with the span's page and box.
    if (!Positivo(c.Vao)) return Falha(5);
    // The largest span is one the run takes, stated in whole centimetres: a span the message allows
    // never ends in a form-work shorter than the piece.
    if (!(c.Vao <= formas.VaoMaximoPortico()) || (formas.FormaComportaVao && !formas.FormaComportaVao(c.Vao)))
        return Falha(5, MensagemVao(formas));
    if (!Entre(c.PeDireito, 2.0, formas.ComprimentoPilar() - c.Engastamento))
        return Falha(6, MensagemPilar(formas));
    if (Fora(c, 7)) return Falha(7);
    if (Fora(c, 8)) return Falha(8);
    if (Fora(c, 9)) return Falha(9);
    if (SoBrancos(c.Aco)) return Falha(10);
    if (!BitolaEscolhida(c.Ferro1, formas)) return FalhaBitola("Ferro1");
    if (c.Ferro2 != 0 && !BitolaEscolhida(c.Ferro2, formas)) return FalhaBitola("Ferro2");
    if (!BitolaEscolhida(c.Estribo, formas)) return Falha(11);
    if (c.Estrutura == 0) {
        if (!Preenchido(c.TiranteTensao)) return Falha(12);
        if (!(Entre(c.TiranteQde, 1, QuantidadeMaximaTirante) && c.TiranteQde == std::floor(c.TiranteQde)))
            return Falha(13);
        if (!Preenchido(c.TiranteBitola)) return Falha(14);
        if (!Preenchido(c.TiranteArea)) return Falha(15);
    }
    if (Fora(c, 16)) return Falha(16);
    if (!Positivo(c.PesoTerca)) return Falha(17);
    if (!Positivo(c.PesoCobertura)) return Falha(18);
    if (!Positivo(c.PesoProprioNoPortico)) return Falha(21);
    if (Fora(c, 24)) return Falha(24);
    if (Fora(c, 30)) return Falha(30);
    if (Fora(c, 31)) return Falha(31);
    if (Fora(c, 32)) return Falha(32);
    if (Fora(c, 33)) return Falha(33);
    if (Fora(c, 34)) return Falha(34);
    if (Fora(c, 35)) return Falha(35);
    if (Fora(c, 36)) return Falha(36);
    if (Fora(c, 37)) return Falha(37);
    return std::nullopt;
}

LimitesFormas LimitesDoPrograma(Programa& ctx) {
    // The beam form-work is read, and its largest span searched (up to thousands of spans tried), once
    // for all the questions of one check, at its first question.
    struct Viga {
        bool lida = false;
        std::optional<FormaVigaPortico> forma;
        std::optional<double> vaoMaximo;
    };
    const auto viga = std::make_shared<Viga>();
    auto forma = [&ctx, viga]() -> const std::optional<FormaVigaPortico>& {
        if (!viga->lida) {
            viga->forma = FormaVigaDoCalculo(ctx);
            viga->lida = true;
        }
        return viga->forma;
    };
    // The frame's slope, as the run takes it.
    auto angulo = [&ctx, forma] { return AnguloDoPortico(*forma(), ctx.CalculoAtual.Inclinacao); };
    return {[viga, forma, angulo] {
                if (!viga->vaoMaximo) viga->vaoMaximo = forma() ? VaoMaximoPortico(*forma(), angulo()) : 0.0;
                return *viga->vaoMaximo;
            },
            [&ctx] { return LerMedidasPilar(ctx).value_or(0); },
            [&ctx](double bitola) { return ctx.TabFerragem && ProcuraAreaBitola(ctx, bitola).has_value(); },
            [forma, angulo](double vao) { return forma() && FormaComportaVao(*forma(), vao, angulo()); },
            [&ctx](bool viga) -> std::optional<PartesForma> {
                const auto& c = ctx.CalculoAtual;
                const auto rs = FormaPorNome(ctx, viga ? 1 : 0, viga ? c.NomeViga : c.NomePilar);
                if (!rs) return std::nullopt;
                return PartesDaPeca(PecaEmCache(ctx, CampoInteiro32(*rs, "CodigoPeca")), viga);
            }};
}

std::optional<FalhaValidacao> VerificaFaixasCalculo(const CalculoAtualDados& c) {
    for (const auto& f : kFaixas)
        if (Fora(c, f.Caixa)) return Falha(f.Caixa);
    return std::nullopt;
}

} // namespace vendrix
