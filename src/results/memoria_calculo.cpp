#include "results/memoria_calculo.h"

#include "results/tabelas_resultado.h"

#include "base/numeros.h"
#include "engine/analise_portico.h"
#include "engine/estado_flecha.h"
#include "engine/estado_tirante.h"
#include "engine/registros_resultado.h"

#include <cmath>

namespace vendrix::resultados {

namespace {

using T = TipoLinhaMemoria;

std::string G(double x) { return TextoNumero(x); }
std::string P(double x) { return TextoNumeroPonto(x); }
// Whole numbers on a double, so a force of tens of thousands of kgf is written as it is.
std::string W(double x) { return TextoInteiro(x); }
std::string F(double x) { return TextoInteiro(std::floor(x)); }

std::string NomeEstrutura(std::int16_t estrutura) {
    static const char* const nomes[] = {"Galpão com tirante", "Galpão sem tirante", "Ampliação Lateral",
                                        "Abrigo Lateral"};
    return estrutura >= 0 && estrutura <= 3 ? nomes[estrutura] : "";
}

} // namespace

std::vector<LinhaMemoria> LinhasMemoria(const EntradaMemoria& e, const ResultadoLido<FlechaETirante>& r) {
    const CalculoAtualDados& c = e.Calculo;
    std::vector<LinhaMemoria> v;
    auto linha = [&](int n, T tipo, std::string texto, bool vermelha = false) {
        v.push_back({n, tipo, std::move(texto), vermelha});
    };
    linha(1, T::Titulo, TituloMemoria + c.Nome + "\n");
    if (!r) {
        linha(2, T::Unica, "\n" + TextoSemResultados(r.Motivo()));
        return v;
    }
    const std::string estrutura = "Tipo de Estrutura: " + NomeEstrutura(c.Estrutura) + "\n";
    linha(2, T::Primeira, "\nObra: " + c.Obra);
    linha(3, T::Segunda, "Calculado em: " + c.Cadastro + "\n");
    linha(4, T::Unica, estrutura);
    linha(5, T::Primeira, "Fôrma do Pilar: " + c.NomePilar);
    linha(6, T::Segunda, "Fôrma da Viga: " + c.NomeViga + "\n");
    linha(7, T::Primeira, "Vão: " + G(c.Vao) + " m.");
    linha(8, T::Segunda, "Pé Direito: " + G(c.PeDireito) + " m.\n");
    linha(9, T::Primeira, "Engaste do Pilar: " + G(c.Engastamento) + " m.");
    linha(10, T::Segunda, "Espaçamento entre pórticos: " + G(c.Espacamento) + " m.\n");
    linha(11, T::Unica, estrutura);
    if (c.Estrutura == 0) {
        linha(12, T::Primeira, "Resist. do tirante na tensão de escoamento: " + G(e.ResistenciaTirante) + " kgf.");
        linha(13, T::Segunda, "Força no tirante: " + W(r->ForcaTirante) + " kgf.\n");
        const auto estado = AvaliaTirante(r->ForcaTirante, e.ResistenciaTirante, c.GamaF);
        if (estado == EstadoTirante::NaoSolicitado) {
            linha(14, T::Primeira, "O tirante não é solicitado: força nula.");
        } else if (estado == EstadoTirante::Comprimido) {
            linha(14, T::Primeira, "O tirante está comprimido: um tirante não resiste à compressão.", true);
        } else {
            const bool menor = estado == EstadoTirante::Insuficiente;
            const auto [coeficiente, minimo] =
                TextosDoVeredito(CoeficienteDoTirante(e.ResistenciaTirante, r->ForcaTirante), c.GamaF, "#.00");
            linha(14, T::Primeira,
                  std::string("Coef. de segurança é ") + (menor ? "menor (" : "maior (") + coeficiente +
                      ") que o estabelecido (" + minimo + ")",
                  menor);
        }
        linha(15, T::Segunda, "Bitola do Tirante: " + G(c.TiranteBitola) + " mm.\n");
    }
    if (c.Estrutura == 0 || c.Estrutura == 1)
        linha(16, T::Unica,
              std::string("Tipo de união viga-viga: ") + (EhVerdadeiro(c.Rotulada) ? "Rotulada" : "Engastada") + "\n");
    linha(17, T::Primeira, "Resist. Concreto (fck): " + e.TextoFck + " MPa.");
    linha(18, T::Segunda, "Aço utilizado: " + c.Aco + "\n");
    linha(19, T::Primeira,
          "Armadura Longitudinal: " + (c.Ferro2 == 0 ? "Bitola " + P(c.Ferro1) + " mm."
                                                      : "Bitolas " + P(c.Ferro1) + " e " + P(c.Ferro2) + " mm."));
    linha(20, T::Segunda, "Armadura Transversal: Bitola " + P(c.Estribo) + " mm.\n");
    linha(21, T::Primeira, "Espaçamento entre terças (m): " + G(c.EspacoTerca));
    linha(22, T::Segunda, "Peso da terça por metro linear: " + G(c.PesoTerca) + "\n");
    linha(23, T::Primeira, "Peso da Cobertura: " + G(c.PesoCobertura) + " kgf/m2");
    linha(24, T::Segunda, "Carga Acidental: " + G(c.CargaAcidental) + " kgf/m2\n");
    linha(25, T::Primeira, "Outras cargas: " + G(c.OutrasCargas) + " kgf/m2");
    linha(26, T::Segunda, "Peso próprio no pórtico: " + G(c.PesoProprioNoPortico) + " kgf/m\n");
    linha(27, T::Primeira, "Carga no Pórtico (sem C.A.): " + G(c.CargaNoDezavazAemAC) + " kgf/m");
    linha(28, T::Segunda, "Carga no Pórtico (com C.A.): " + G(c.CargaNoPorticoComAC) + " kgf/m\n");
    linha(29, T::Primeira, std::string("Estrutura fechada: ") + (EhVerdadeiro(c.OpcaoParedes) ? "Sim" : "Não"));
    linha(30, T::Segunda, "Pressão dinâmica do vento: " + G(c.PressaoVento) + " kgf/m2\n");
    linha(31, T::Primeira, "Coef.Pressão Parede Barlavento: " + G(c.CoefParEsq));
    linha(32, T::Segunda, "Coef.Pressão Parede Sotavento: " + G(c.CoefParDir) + "\n");
    linha(33, T::Primeira, "Coef.Pressão Cobertura Barlavento: " + G(c.CoefTa));
    linha(34, T::Segunda, "Coef.Pressão Cobertura Sotavento: " + G(c.CoefTb) + "\n");
    linha(35, T::Unica, "Inclinação da Cobertura (em graus): " + G(c.Inclinacao) + "\n");
    linha(36, T::Primeira, "Módulo de Elast. do Aço: " + G(c.ModuloEs) + " MPa.");
    linha(37, T::Segunda, "Módulo de Elast. do Concreto: " + G(c.ModuloEc) + " MPa.\n");
    // 2.5 kgf per litre of concrete.
    const double pesoViga = e.ComprimentoViga * e.PesoMetroViga, pesoPilar = e.ComprimentoPilar * e.PesoMetroPilar;
    linha(38, T::Primeira, "Volume da Viga : " + F(pesoViga / 2.5) + " litros.");
    linha(39, T::Segunda, "Peso da Viga : " + F(pesoViga) + " kgf.\n");
    linha(40, T::Primeira, "Volume do Pilar : " + F(pesoPilar / 2.5) + " litros.");
    linha(41, T::Segunda, "Peso do Pilar : " + F(pesoPilar) + " kgf.\n");
    linha(42, T::Primeira, "Majoração dos Esforços: " + G(c.GamaE));
    linha(43, T::Segunda, "Minoração da resist. do aço: " + G(c.GamaS) + "\n");
    linha(44, T::Primeira, "Minoração da resist. do concreto: " + G(c.GamaC));
    linha(45, T::Segunda, "Minoração da resist. tirante: " + G(c.GamaF) + "\n");
    linha(46, T::Primeira, "Cobrimento da Armadura: " + G(c.Cobrimento) + " cm.");
    linha(47, T::Segunda, "Limite de deformação (flecha) :  L/" + P(c.Flecha) + "\n");
    const double permissivel = FlechaPermissivel(c.Vao, c.Flecha);
    // The two figures show as many decimals as tell them apart, in every line that states them.
    const auto [flecha, limite] = TextosDoVeredito(r->FlechaMaxima, permissivel, "#.0");
    linha(48, T::Primeira, "Deformação permissível : " + limite + " cm.");
    linha(49, T::Segunda, "Deformação na Viga : " + flecha + " cm.\n");
    // Past the limit the report says so in red, as it does for a tie rod that fails, whether or not
    // the run was told to go on: the printed page must not carry it silently.
    if (FlechaExcessiva(r->FlechaMaxima, permissivel))
        linha(50, T::Unica, "Deformação na viga é maior (" + flecha + " cm) que a permissível (" + limite + " cm)",
              true);
    return v;
}

} // namespace vendrix::resultados
