#include "results/tabelas_resultado.h"

#include "base/numeros.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"

#include <optional>

namespace vendrix::resultados {

namespace {

CelulaTabela Numero(const ColunaTabela& c, double v) {
    const std::string padrao = c.Decimais == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(c.Decimais), '0');
    return {false, v, Formata(v, padrao)};
}

CelulaTabela Texto(std::string s) { return {false, 0, std::move(s)}; }

LinhaCabecalho Legendas(int altura, std::initializer_list<const char*> textos) {
    LinhaCabecalho l{altura, {}};
    int c = 1;
    for (const char* t : textos) {
        l.Faixas.push_back({c, c, t});
        ++c;
    }
    return l;
}

std::string Titulo(const EntradaTabela& e, const char* viga, const char* pilar) {
    return e.TipoPecaAtual == 1 ? viga : pilar;
}

// The station position of row k: k x PeDireito / 38 on the column, k x ComprimentoViga / 38 on the beam.
double Posicao(const EntradaTabela& e, int k) {
    const double s = e.TipoPecaAtual == 0 ? e.PeDireito / 38.0 : e.ComprimentoViga / 38.0;
    return k * s;
}

template <class R>
ResultadoLido<std::vector<R>> Arquivo(const EntradaTabela& e, const char* nome, std::size_t usados = TodosRegistros) {
    return LeResultadoLido<R>(e.Leitura, nome, usados, e.Estrutura);
}

// Why the first of several readings found nothing; nothing when each found its records.
template <class... L>
std::optional<MotivoSemResultados> PrimeiraFalta(const L&... lidos) {
    std::optional<MotivoSemResultados> motivo;
    const auto olha = [&](const auto& lido) {
        if (!motivo && !lido) motivo = lido.Motivo();
    };
    (olha(lidos), ...);
    return motivo;
}

} // namespace

int LarguraColunaTwips(double larguraTwips) { return static_cast<int>(ArredondaPar((larguraTwips - 440) / 12)); }

std::string TextoSecao(double h, double b1) { return Formata(h, "###.0") + "x" + Formata(b1, "###.0"); }

TabelaResultado TabelarEsforcos(const EntradaTabela& e) {
    TabelaResultado t;
    t.TipoTabela = 1;
    t.Cabecalho.push_back({320,
                           {{1, 12,
                             Titulo(e, "Esforços na Viga - Momento (Kgf.m) e Normal (Kgf.)",
                                    "Esforços no Pilar - Momento (Kgf.m) e Normal (Kgf.)")}}});
    t.Cabecalho.push_back({320,
                           {{1, 3, "Devido à Carga"},
                            {4, 5, "Vento à Barlavento"},
                            {6, 7, "Vento à Sotavento"},
                            {8, 8, "Manuseio"},
                            {9, 12, "Resultado"}}});
    t.Cabecalho.push_back(Legendas(450, {"Posição (m)", "Momento Fletor", "Normal", "Momento Fletor", "Normal",
                                         "Momento Fletor", "Normal", "Momento Fletor", "Momento Positivo", "Normal",
                                         "Momento Negativo", "Normal"}));
    t.Colunas.assign(12, ColunaTabela{});
    t.Colunas[0].Decimais = 2;
    return t;
}

void PreencherEsforcos(const EntradaTabela& e, TabelaResultado& t) {
    const std::size_t n = EstacoesTabela;
    const auto mom = Arquivo<RegistroEstacao>(e, ArquivoMomentos, n);
    const auto nor = Arquivo<RegistroEstacao>(e, ArquivoNormais, n);
    const auto vmomLido = Arquivo<RegistroEstacao>(e, ArquivoVentoMomentos);
    const auto vnorLido = Arquivo<RegistroEstacao>(e, ArquivoVentoNormais);
    const auto man = Arquivo<RegistroEstacao>(e, ArquivoManuseio, n);
    const auto resumoLido = Arquivo<RegistroResumo>(e, ArquivoResumo, n);
    if (const auto falta = PrimeiraFalta(mom, nor, vmomLido, vnorLido, man, resumoLido)) {
        t.SemResultados = TextoSemResultados(*falta);
        return;
    }
    const auto& vmom = *vmomLido;
    const auto& vnor = *vnorLido;
    const auto& resumo = *resumoLido;
    const bool pilar = e.TipoPecaAtual == 0;
    auto valor = [&](const RegistroEstacao& r) { return pilar ? r.ValorPilar : r.ValorViga; };
    // The one-sided structures keep no leeward half in the wind files: those cells stay empty.
    const bool sotavento = vmom.size() >= 2 * n && vnor.size() >= 2 * n;
    for (std::size_t k = 0; k < n; ++k) {
        std::vector<CelulaTabela> l(12);
        const auto& c = t.Colunas;
        l[0] = Numero(c[0], Posicao(e, static_cast<int>(k)));
        l[1] = Numero(c[1], valor((*mom)[k]));
        l[2] = Numero(c[2], valor((*nor)[k]));
        l[3] = Numero(c[3], valor(vmom[k]));
        l[4] = Numero(c[4], valor(vnor[k]));
        if (sotavento) {
            l[5] = Numero(c[5], valor(vmom[k + n]));
            l[6] = Numero(c[6], valor(vnor[k + n]));
        }
        l[7] = Numero(c[7], valor((*man)[k]));
        const RegistroResumo& r = resumo[k];
        l[8] = Numero(c[8], pilar ? r.MomentoMaxPilar : r.MomentoMaxViga);
        l[9] = Numero(c[9], pilar ? r.NormalMaxPilar : r.NormalMaxViga);
        l[10] = Numero(c[10], pilar ? r.MomentoMinPilar : r.MomentoMinViga);
        l[11] = Numero(c[11], pilar ? r.NormalMinPilar : r.NormalMinViga);
        t.Linhas.push_back(std::move(l));
    }
}

TabelaResultado TabelarArmadura(const EntradaTabela& e) {
    TabelaResultado t;
    t.TipoTabela = 2;
    t.Cabecalho.push_back(
        {320, {{1, 12, Titulo(e, "Armadura na Viga - Unidades kg e cm.", "Armadura no Pilar - Unidades kg e cm.")}}});
    t.Cabecalho.push_back(Legendas(450, {"Posição (m)", "Formato da Seção", "Seção cm2", "Area Concreto (cm2)", "Zona",
                                         "Linha Neutra (cm)", "As1 Nec. (cm2)", "As2 Nec. (cm2)", "As Minimo (cm2)",
                                         "As1 (cm2)", "As2 (cm2)", "Estribos a cada"}));
    t.Colunas.assign(12, ColunaTabela{true, 2});
    t.Colunas[1] = t.Colunas[2] = t.Colunas[4] = ColunaTabela{false, 0};
    t.Colunas[3].Decimais = 0;
    t.Colunas[5].Decimais = 1;
    return t;
}

void PreencherArmadura(const EntradaTabela& e, TabelaResultado& t) {
    const auto lido = Arquivo<RegistroCalculo>(e, ArquivoCalculo, EstacoesTabela);
    if (!lido) {
        t.SemResultados = TextoSemResultados(lido.Motivo());
        return;
    }
    const auto& calculo = *lido;
    const auto& c = t.Colunas;
    for (int k = 0; k < EstacoesTabela; ++k) {
        const ResultadoPeca& r = e.TipoPecaAtual == 0 ? calculo[k].Pilar : calculo[k].Viga;
        std::vector<CelulaTabela> l(12);
        l[0] = Numero(c[0], Posicao(e, k));
        // A section type without a name leaves its cell empty.
        if (r.TipoSecao >= 1 && r.TipoSecao <= 4) l[1] = Texto(e.NomesSecao[static_cast<std::size_t>(r.TipoSecao - 1)]);
        l[2] = Texto(TextoSecao(r.H, r.B1));
        l[3] = Numero(c[3], r.AreaConcreto);
        l[4] = Texto(std::string(1, r.Zona));
        l[5] = Numero(c[5], r.LinhaNeutra >= -1000 && r.LinhaNeutra <= 1000 ? r.LinhaNeutra : 0.0);
        l[6] = Numero(c[6], r.As1Necessario);
        l[7] = Numero(c[7], r.As2Necessario);
        l[8] = Numero(c[8], r.AsMinimo);
        l[9] = Numero(c[9], r.As1);
        l[10] = Numero(c[10], r.As2);
        l[11] = Numero(c[11], r.EspacamentoEstribos);
        t.Linhas.push_back(std::move(l));
    }
}

TabelaResultado TabelarBitolas(const EntradaTabela&) {
    TabelaResultado t;
    t.TipoTabela = 3;
    t.Cabecalho.push_back(Legendas(320, {"Peça", "Armadura", "Qde", "Linha", "Começo", "Fim"}));
    t.Colunas.assign(6, ColunaTabela{});
    t.Colunas[0] = ColunaTabela{false, 0, true};
    t.Colunas[1] = ColunaTabela{false, 0, false, true};
    return t;
}

void PreencherBitolas(const EntradaTabela& e, TabelaResultado& t) {
    const auto registros = Arquivo<RegistroArmadura>(e, ArquivoArmadura);
    if (!registros) {
        t.SemResultados = TextoSemResultados(registros.Motivo());
        return;
    }
    // A run no layout writes (off its piece, reversed) makes the whole list not shown, as the drawings
    // refuse it.
    for (const RegistroArmadura& r : *registros) {
        if (!TrechoEscrito(r, e.ComprimentoPilarCm, e.ComprimentoVigaCm)) {
            t.SemResultados = TextoSemResultados(MotivoSemResultados::ArquivosAlterados);
            return;
        }
    }
    // Every record of the file, of both pieces, in file order; a layout without runs leaves the
    // header alone.
    static const char* const nomesPeca[] = {"Pilar", "Viga"};
    const auto& c = t.Colunas;
    for (const RegistroArmadura& r : *registros) {
        std::vector<CelulaTabela> l(6);
        if (r.Peca == 0 || r.Peca == 1) l[0] = Texto(nomesPeca[r.Peca]);
        l[1] = Texto(r.Face != 0 ? "Positivo" : "Negativo");
        l[2] = Numero(c[2], r.Qde);
        l[3] = Numero(c[3], r.Linha);
        l[4] = Numero(c[4], r.Comeco);
        l[5] = Numero(c[5], r.Fim);
        t.Linhas.push_back(std::move(l));
    }
}

TabelaResultado MontaTabela(const EntradaTabela& e) {
    TabelaResultado t;
    switch (e.TipoTabela) {
    case 1: t = TabelarEsforcos(e); PreencherEsforcos(e, t); break;
    case 2: t = TabelarArmadura(e); PreencherArmadura(e, t); break;
    case 3: t = TabelarBitolas(e); PreencherBitolas(e, t); break;
    default: t.TipoTabela = e.TipoTabela; break;
    }
    return t;
}

CabecalhoImpressao MontaCabecalhoImpressao(const std::string& nome, const std::string& obra, int hora, int minuto,
                                           int segundo, int dia, int mes, int ano) {
    auto dois = [](int v) {
        std::string s = std::to_string(v);
        return s.size() < 2 ? "0" + s : s;
    };
    // A 12-hour clock: 0 h is 12 AM, 12 h is 12 PM.
    const int h12 = hora % 12 == 0 ? 12 : hora % 12;
    CabecalhoImpressao c;
    c.Cliente = "Nome do Cliente:" + nome;
    c.Hora = "Hora: " + dois(h12) + ":" + dois(minuto) + ":" + dois(segundo) + (hora < 12 ? " AM" : " PM");
    c.Obra = "Obra: " + obra;
    c.Data = "Data: " + dois(dia) + "/" + dois(mes) + "/" + std::to_string(ano);
    return c;
}

} // namespace vendrix::resultados
