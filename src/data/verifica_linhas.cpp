#include "data/verifica_linhas.h"

#include "base/numeros.h"
#include "data/calculo_registro.h"
#include "data/cargas_derivadas.h"
#include "data/faixas_calculo.h"
#include "data/medidas_forma.h"
#include "data/medidas_seguidas.h"
#include "data/recusa_secao.h"
#include "data/secao_posicao.h"
#include "data/vao_forma_viga.h"

#include <cmath>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

namespace vendrix {

namespace {

using Recusa = std::optional<RecusaLinha>;

// A value a number column must hold: a text or a blob reads as 0 or as empty, and an empty value as 0.
Recusa SemNumero(const LinhaLida& linha, const char* tabela, const char* coluna, const std::string& corrija) {
    const char* defeito = nullptr;
    switch (linha.Campo(coluna).Tipo) {
    case Conteudo::Vazio: defeito = "está vazio"; break;
    case Conteudo::Texto:
    case Conteudo::Blob: defeito = "não tem um valor numérico"; break;
    case Conteudo::Numero: return std::nullopt;
    }
    return RecusaLinha{std::string("o campo ") + coluna + " da tabela " + tabela + " " + defeito, corrija};
}

// A section number or type, held in 16 bits.
bool Inteiro16(double v) { return std::abs(v) <= 32767; }

// The number columns of a Calculos row the run reads, in the schema's order.
constexpr const char* ColunasCalculo[] = {
    "CodigoPilar", "CodigoViga", "Estrutura", "Rotulada", "Beiral", "Vao", "PeDireito", "Engastamento",
    "Espacamento", "Fck", "Ferro1", "Ferro2", "Estribo", "TiranteTensao", "TiranteQde", "TiranteBitola",
    "EspacoTerca", "PesoTerca", "PesoCobertura", "CargaAcidental", "OutrasCargas", "PesoProprioNoPortico",
    "CargaNoDezavazAemAC", "CargaNoPorticoComAC", "OpcaoParedes", "PressaoVento", "Inclinacao", "CoefParEsq",
    "CoefTa", "CoefTb", "CoefParDir", "ModuloEc", "ModuloEs", "OpcaoFck", "GamaE", "GamaC", "GamaS", "GamaF",
    "Flecha", "Cobrimento"};

bool ColunaTirante(std::string_view c) { return c == "TiranteTensao" || c == "TiranteQde" || c == "TiranteBitola"; }

Recusa VerificaLinhaCalculo(const LinhaLida& linha) {
    for (const char* coluna : ColunasCalculo) {
        // The tie-rod values serve the shed with tie rod only (the type is checked before them).
        if (ColunaTirante(coluna) && linha.Numero("Estrutura") != 0) continue;
        if (auto r = SemNumero(linha, "Calculos", coluna, "o cálculo")) return r;
        const double v = linha.Numero(coluna);
        if (!std::isfinite(v))
            return RecusaLinha{std::string("o campo ") + coluna + " da tabela Calculos não tem um valor numérico finito",
                               "o cálculo"};
        if (std::string_view(coluna) == "Estrutura" && !(v >= 0 && v <= 3 && v == std::floor(v)))
            return RecusaLinha{"o campo Estrutura da tabela Calculos tem " + TextoNumero(v) +
                                   ", e os tipos de estrutura vão de 0 a 3",
                               "o cálculo"};
    }
    return std::nullopt;
}

// The first gauge of the catalogue's order with that diameter, as the run looks a gauge up.
const LinhaLida* BitolaDoCatalogo(const std::vector<LinhaLida>& ferragem, double bitola) {
    const double folga = FolgaBitola(bitola);
    for (const auto& l : ferragem) {
        const auto& b = l.Campo("Bitola");
        if (b.Tipo == Conteudo::Numero && b.Numero >= bitola - folga && b.Numero <= bitola + folga) return &l;
    }
    return nullptr;
}

// The area of each gauge the calculation uses; a gauge the catalogue lacks is left to the screen's
// check of the gauges.
Recusa VerificaBitolas(const std::vector<LinhaLida>& ferragem, const CalculoAtualDados& c) {
    const std::pair<const char*, double> usadas[] = {
        {"Ferro1", c.Ferro1}, {"Ferro2", c.Ferro2}, {"Estribo", c.Estribo}, {"TiranteBitola", c.TiranteBitola}};
    for (const auto& [campo, bitola] : usadas) {
        if (bitola == 0 || (c.Estrutura != 0 && std::string_view(campo) == "TiranteBitola")) continue;
        const LinhaLida* linha = BitolaDoCatalogo(ferragem, bitola);
        if (!linha) continue;
        const std::string nome = "a bitola de " + TextoNumero(bitola) + " mm";
        if (auto r = SemNumero(*linha, "Ferragem", "Area", nome)) return r;
        const double area = linha->Numero("Area");
        if (!AreaDeBitola(bitola, area))
            return RecusaLinha{nome + " (campo " + campo + ") tem área " + TextoNumero(area), "a bitola"};
    }
    return std::nullopt;
}

// Section `numero` of the form-work `nome` refused by the store's rule, as the run says it.
RecusaLinha SemArea(const std::string& nome, const RecusaSecao& r) {
    return RecusaLinha{"a fôrma " + nome + " tem a seção " + RotuloSecao(r.Numero) + " sem área (" + r.Valor + ")",
                       "a fôrma " + nome, false, std::nullopt, true};
}

// The section of a Secoes row read, its type and nine measures.
GeometriaSecaoDados SecaoDaLinha(const LinhaLida& s) {
    GeometriaSecaoDados g;
    g.TipoSecao = ParaInteiro16(s.Numero("TipoSecao"));
    g.H = s.Numero("H"), g.B1 = s.Numero("B1"), g.B2 = s.Numero("B2"), g.Bw = s.Numero("Bw");
    g.Hi1 = s.Numero("Hi1"), g.Hi2 = s.Numero("Hi2");
    g.Ang1 = s.Numero("Ang1"), g.Ang2 = s.Numero("Ang2"), g.Ang3 = s.Numero("Ang3");
    return g;
}

double AreaDoCatalogo(const std::vector<LinhaLida>& ferragem, double bitola) {
    const LinhaLida* linha = BitolaDoCatalogo(ferragem, bitola);
    return linha ? linha->Numero("Area") : 0.0;
}

// The rows of the beam (true) or the column form-work of the rows read.
std::function<std::optional<PartesForma>(bool)> PartesDas(const LinhasCalculo& l) {
    return [&l](bool viga) { return PartesDaForma(viga ? l.Viga : l.Pilar, viga); };
}

// The form-work lengths and the gauge catalogue the screen's checks compare with, from the rows read;
// the span of the beam `viga` at the frame's slope `angulo` (radians), whose largest is `vaoMaximo`.
LimitesFormas LimitesDasFormas(const LinhasCalculo& l, const FormaVigaPortico& viga, double angulo,
                               double vaoMaximo) {
    return {[vaoMaximo] { return vaoMaximo; },
            [&l] { return ComprimentoFormaPilar(l.Pilar.Modelo(), l.Pilar.Medidas()).value_or(0); },
            [&l](double bitola) { return BitolaDoCatalogo(l.Ferragem, bitola) != nullptr; },
            [&viga, angulo](double vao) { return FormaComportaVao(viga, vao, angulo); }, PartesDas(l)};
}

// A form-work without the sections or segments it needs, in the run's words, and as the screen says it.
Recusa FormaIncompleta(const LinhasCalculo& l) {
    LimitesFormas formas;
    formas.Partes = PartesDas(l);
    const auto validacao = VerificaPartesFormas(formas);
    if (!validacao) return std::nullopt;
    const auto partes = formas.Partes(validacao->Codigo == 4); // box 4 chooses the beam
    const auto falta = FaltaDaForma(partes.value());
    RecusaLinha r{falta.value().Falta, "a fôrma " + TextoForma(partes->Nome, partes->Codigo)};
    r.Validacao = validacao;
    r.Remedio = falta->Remedio;
    return r;
}

Recusa DaValidacao(const FalhaValidacao& f) {
    std::string mensagem = f.Mensagem;
    for (auto p = mensagem.find("\r\n"); p != std::string::npos; p = mensagem.find("\r\n")) mensagem.replace(p, 2, " ");
    return RecusaLinha{mensagem + " (campo " + f.Campo + ")", "o cálculo", false, f};
}

// Every check the calculation screen makes before a save, with its message; and the tie rod's
// resistance, made from values without an upper bound, a finite number.
Recusa VerificaValores(const LinhasCalculo& l, const CalculoAtualDados& c) {
    if (!l.Pilar.Elemento) return DaValidacao(FalhaDaVerificacao(3));
    if (!l.Viga.Elemento) return DaValidacao(FalhaDaVerificacao(4));
    // Without sections or segments it needs no span or height is the fault: the form-work is named first.
    if (auto r = FormaIncompleta(l)) return r;
    const FormaVigaPortico viga = FormaVigaDasLinhas(l.Viga);
    const double angulo = AnguloDoPortico(viga, c.Inclinacao);
    // Segments that hold no span of a beam with a reach are the form-work's fault: it is named.
    // The search for the largest span tries up to thousands of spans: it is made once here.
    const double vaoMaximo = VaoMaximoPortico(viga, angulo);
    if (std::floor(viga.Alcance.value_or(0) * 2 * 100) >= 1 && vaoMaximo == 0) {
        const std::string nome = TextoForma(l.Viga.Nome(), l.Viga.Codigo);
        return RecusaLinha{"os segmentos da fôrma " + nome + " não cobrem o vão de nenhum pórtico", "a fôrma " + nome};
    }
    if (auto f = VerificaValoresCalculo(c, LimitesDasFormas(l, viga, angulo, vaoMaximo))) return DaValidacao(*f);
    if (c.Estrutura == 0 && !std::isfinite(c.TiranteTensao * c.TiranteArea * 10))
        return RecusaLinha{"a resistência do tirante (campo TiranteTensao) não resulta em um número finito",
                           "o cálculo"};
    return std::nullopt;
}

} // namespace

std::optional<RecusaLinha> VerificaForma(const FormaLida& forma) {
    if (!forma.Elemento) return std::nullopt;
    const std::string nome = TextoForma(forma.Nome(), forma.Codigo);
    const std::string corrija = "a fôrma " + nome;
    auto fora = [&](const std::string& oQue, const char* coluna, double v) {
        return RecusaLinha{oQue + " da fôrma " + nome + " tem " + coluna + " = " + TextoNumero(v), "a fôrma", true};
    };
    const auto& elemento = *forma.Elemento;
    for (int k = 1; k <= 18; ++k) {
        const std::string medida = NomeMedida(k);
        if (auto r = SemNumero(elemento, "Elementos", medida.c_str(), corrija)) return r;
        if (const double v = elemento.Numero(medida); !MedidaNoIntervalo(v)) return fora("a peça", medida.c_str(), v);
    }
    std::set<std::int16_t> lidas;
    if (const auto n = SecaoDoAlcance(forma.Modelo())) lidas.insert(n);
    for (const auto& s : forma.Segmentos) {
        for (const char* coluna : {"Inicio", "Fim", "SecaoIni", "SecaoFim"})
            if (auto r = SemNumero(s, "Segmentos", coluna, corrija)) return r;
        // Column rows run downward from 0: a position is held by its distance from there.
        for (const char* coluna : {"Inicio", "Fim"})
            if (const double v = s.Numero(coluna); !MedidaNoIntervalo(std::abs(v))) return fora("um segmento", coluna, v);
        for (const char* coluna : {"SecaoIni", "SecaoFim"}) {
            const double v = s.Numero(coluna);
            if (!Inteiro16(v)) return fora("um segmento", coluna, v);
            lidas.insert(ParaInteiro16(v));
        }
    }
    std::set<std::int16_t> vistas;
    for (const auto& s : forma.Secoes) {
        // A row without a number is a section no lookup finds.
        if (s.Campo("NumeroSecao").Tipo == Conteudo::Vazio) continue;
        if (auto r = SemNumero(s, "Secoes", "NumeroSecao", corrija)) return r;
        const double numero = s.Numero("NumeroSecao");
        if (!Inteiro16(numero)) return fora("uma seção", "NumeroSecao", numero);
        const auto n = ParaInteiro16(numero);
        if (!vistas.insert(n).second || !lidas.count(n)) continue;
        const std::string secao = "a seção " + std::to_string(n);
        if (auto r = SemNumero(s, "Secoes", "TipoSecao", corrija)) return r;
        if (const double v = s.Numero("TipoSecao"); !Inteiro16(v)) return fora(secao, "TipoSecao", v);
        for (std::size_t i = 0; i < CamposMedidasSecao.size(); ++i) {
            const char* coluna = CamposMedidasSecao[i];
            if (s.Campo(coluna).Tipo == Conteudo::Vazio) return SemArea(nome, RecusaSemValor(n, i));
            if (auto r = SemNumero(s, "Secoes", coluna, corrija)) return r;
            if (const double v = s.Numero(coluna); !MedidaNoIntervalo(v)) return fora(secao, coluna, v);
        }
        if (auto r = RecusaMedidasSecao(SecaoDaLinha(s), n)) return SemArea(nome, *r);
    }
    return std::nullopt;
}

std::optional<RecusaLinha> VerificaLinhasCalculo(const LinhasCalculo& linhas) {
    if (linhas.Calculo)
        if (auto r = VerificaLinhaCalculo(*linhas.Calculo)) return r;
    for (const FormaLida* forma : {&linhas.Pilar, &linhas.Viga})
        if (auto r = VerificaForma(*forma)) return r;
    if (!linhas.Calculo) return std::nullopt;
    CalculoAtualDados c = MembrosDaLinha(*linhas.Calculo);
    if (auto r = VerificaBitolas(linhas.Ferragem, c)) return r;
    // The tie-rod area the run works with follows the catalogue, as loading the row sets it.
    c.TiranteArea = CalculaValoresTirante(c.TiranteQde, AreaDoCatalogo(linhas.Ferragem, c.TiranteBitola),
                                          c.TiranteTensao)
                        .Area;
    return VerificaValores(linhas, c);
}

std::optional<RecusaLinha> VerificaCalculoEmMemoria(const LinhasCalculo& linhas, const CalculoAtualDados& c) {
    const std::pair<const char*, double> valores[] = {
        {"Vao", c.Vao}, {"PeDireito", c.PeDireito}, {"Engastamento", c.Engastamento}, {"Espacamento", c.Espacamento},
        {"Fck", c.Fck}, {"Ferro1", c.Ferro1}, {"Ferro2", c.Ferro2}, {"Estribo", c.Estribo},
        {"TiranteTensao", c.TiranteTensao}, {"TiranteQde", c.TiranteQde}, {"TiranteBitola", c.TiranteBitola},
        {"TiranteArea", c.TiranteArea}, {"EspacoTerca", c.EspacoTerca}, {"PesoTerca", c.PesoTerca},
        {"PesoCobertura", c.PesoCobertura}, {"CargaAcidental", c.CargaAcidental}, {"OutrasCargas", c.OutrasCargas},
        {"PesoProprioNoPortico", c.PesoProprioNoPortico}, {"CargaNoDezavazAemAC", c.CargaNoDezavazAemAC},
        {"CargaNoPorticoComAC", c.CargaNoPorticoComAC}, {"PressaoVento", c.PressaoVento},
        {"Inclinacao", c.Inclinacao}, {"CoefParEsq", c.CoefParEsq}, {"CoefTa", c.CoefTa}, {"CoefTb", c.CoefTb},
        {"CoefParDir", c.CoefParDir}, {"ModuloEc", c.ModuloEc}, {"ModuloEs", c.ModuloEs}, {"GamaE", c.GamaE},
        {"GamaC", c.GamaC}, {"GamaS", c.GamaS}, {"GamaF", c.GamaF}, {"Cobrimento", c.Cobrimento}};
    for (const auto& [nome, valor] : valores)
        if (!std::isfinite(valor))
            return RecusaLinha{std::string("o campo ") + nome + " não tem um valor numérico finito", "o cálculo"};
    for (const FormaLida* forma : {&linhas.Pilar, &linhas.Viga})
        if (auto r = VerificaForma(*forma)) return r;
    if (auto r = VerificaBitolas(linhas.Ferragem, c)) return r;
    return VerificaValores(linhas, c);
}

std::string TextoRecusaCalculo(const RecusaLinha& r) {
    if (r.SecaoSemArea) return ComMaiuscula(r.Descricao) + ": altere a fôrma antes de calcular.";
    if (!r.Remedio.empty())
        return "Cálculo recusado: " + r.Descricao + ". " + ComMaiuscula(r.Remedio) + " e calcule de novo.";
    return "Cálculo recusado: " + r.Descricao + ". Corrija " + r.Corrija + " e calcule de novo.";
}

std::string TextoRecusaForma(const RecusaLinha& r) {
    std::string texto = "Esta fôrma não será gravada!\r\n" + ComMaiuscula(r.Descricao) + ".";
    if (r.ForaDoIntervalo) texto += "\r\nAs medidas de uma fôrma vão de 0 a " + TextoNumero(MedidaMaximaForma) + ".";
    return texto;
}

} // namespace vendrix
