#include "data/esquema.h"

#include "dbengine/name_collation.h"

namespace vendrix {

namespace {
using T = TipoColuna;
ColunaEsquema Txt(const char* n, int tam) { return {n, T::Texto, tam}; }
} // namespace

const std::vector<TabelaEsquema>& EsquemaBanco() {
    static const std::vector<TabelaEsquema> esquema = [] {
        std::vector<TabelaEsquema> v;
        TabelaEsquema el{"Elementos", {{"CodigoPeca", T::Contador}, Txt("NomePeca", 50), {"TipoPeca", T::Inteiro},
                                       Txt("Modelo", 60), {"Espacamento", T::Duplo}, {"Nervura", T::Duplo},
                                       {"PesoPeca", T::Duplo}}};
        static const char* const medidas[18] = {"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09",
                                                "M10", "M11", "M12", "M13", "M14", "M15", "M16", "M17", "M18"};
        for (auto m : medidas) el.Colunas.push_back({m, T::Duplo});
        el.Colunas.push_back({"TipoSecao", T::Inteiro});
        for (auto c : {"B1", "B2", "B3", "B4", "D1", "D2", "D3", "D4", "Mara"}) el.Colunas.push_back({c, T::Duplo});
        el.Colunas.push_back({"Marca", T::Bit});
        v.push_back(el);

        v.push_back({"Secoes", {{"CodigoPeca", T::Longo}, {"NumeroSecao", T::Inteiro}, {"TipoSecao", T::Inteiro},
                                {"H", T::Duplo}, {"B1", T::Duplo}, {"B2", T::Duplo}, {"BW", T::Duplo},
                                {"HI1", T::Duplo}, {"HI2", T::Duplo}, {"Ang1", T::Duplo}, {"Ang2", T::Duplo},
                                {"Ang3", T::Duplo}, {"Mexivel", T::Bit}, {"Marca", T::Bit}}});
        v.push_back({"Segmentos", {{"CodigoPeca", T::Longo}, {"Inicio", T::Duplo}, {"Fim", T::Duplo},
                                   {"SecaoIni", T::Inteiro}, {"SecaoFim", T::Inteiro}, {"Marca", T::Bit}}});
        v.push_back({"Ferragem", {{"CodigoFerro", T::Contador}, {"Bitola", T::Duplo}, {"Area", T::Duplo},
                                  {"Peso", T::Duplo}, {"Marca", T::Bit}}});
        v.push_back({"Calculos",
                     {{"CodigoCalculo", T::Contador}, Txt("Nome", 60), Txt("Obra", 60), {"Cadastro", T::DataHora},
                      {"CodigoPilar", T::Longo}, {"CodigoViga", T::Longo}, {"Estrutura", T::Inteiro},
                      {"Rotulada", T::Bit}, {"Beiral", T::Bit}, {"Vao", T::Duplo}, {"PeDireito", T::Duplo},
                      {"Engastamento", T::Duplo}, {"Espacamento", T::Duplo}, {"Fck", T::Duplo}, Txt("Aco", 5),
                      {"Ferro1", T::Duplo}, {"Ferro2", T::Duplo}, {"Estribo", T::Duplo},
                      {"TiranteTensao", T::Duplo}, {"TiranteQde", T::Duplo}, {"TiranteBitola", T::Duplo},
                      {"TiranteArea", T::Duplo}, {"EspacoTerca", T::Duplo}, {"PesoTerca", T::Duplo},
                      {"PesoCobertura", T::Duplo}, {"CargaAcidental", T::Duplo}, {"OutrasCargas", T::Duplo},
                      {"PesoProprioNoPortico", T::Duplo}, {"CargaNoDezavazAemAC", T::Duplo},
                      {"CargaNoPorticoComAC", T::Duplo}, {"OpcaoParedes", T::Bit}, {"PressaoVento", T::Duplo},
                      {"Inclinacao", T::Duplo}, {"CoefParEsq", T::Duplo}, {"CoefTa", T::Duplo},
                      {"CoefTb", T::Duplo}, {"CoefParDir", T::Duplo}, {"ModuloEc", T::Duplo},
                      {"ModuloEs", T::Duplo}, {"OpcaoFck", T::Bit}, {"GamaE", T::Duplo}, {"GamaC", T::Duplo},
                      {"GamaS", T::Duplo}, {"GamaF", T::Duplo}, {"Flecha", T::Inteiro},
                      {"Cobrimento", T::Duplo}, {"Marca", T::Bit}}});
        v.push_back({"Padrao",
                     {{"Estrutura", T::Inteiro}, {"Rotulada", T::Bit}, {"Beiral", T::Bit}, {"Fck", T::Duplo},
                      Txt("Aco", 5), {"Ferro1", T::Duplo}, {"Ferro2", T::Duplo}, {"Estribo", T::Duplo},
                      {"TiranteTensao", T::Duplo}, {"TiranteQde", T::Duplo}, {"TiranteBitola", T::Duplo},
                      {"EspacoTerca", T::Duplo}, {"PesoTerca", T::Duplo}, {"PesoCobertura", T::Duplo},
                      {"CargaAcidental", T::Duplo}, {"OpcaoParedes", T::Bit}, {"PressaoVento", T::Duplo},
                      {"CoefParEsq", T::Duplo}, {"CoefTa", T::Duplo}, {"CoefTb", T::Duplo},
                      {"CoefParDir", T::Duplo}, {"ModuloEc", T::Duplo}, {"ModuloEs", T::Duplo},
                      {"OpcaoFck", T::Bit}, {"GamaE", T::Duplo}, {"GamaC", T::Duplo}, {"GamaS", T::Duplo},
                      {"GamaF", T::Duplo}, {"Flecha", T::Inteiro}, {"Cobrimento", T::Duplo},
                      {"UltimoCalculo", T::Longo}, {"CalculoEfetuado", T::Bit}, {"Marca", T::Bit}}});
        return v;
    }();
    return esquema;
}

int TamanhoTexto(const char* tabela, const char* coluna) {
    for (const auto& t : EsquemaBanco())
        if (std::string(t.Nome) == tabela)
            for (const auto& c : t.Colunas)
                if (std::string(c.Nome) == coluna && c.Tipo == TipoColuna::Texto) return c.Tamanho;
    return 0;
}

const TabelaEsquema& TabelaResultadosCalculo() {
    static const TabelaEsquema t{"ResultadosCalculo", {{"CodigoCalculo", T::Longo}, Txt("Arquivo", 40),
                                                       {"Tamanho", T::Longo}, {"Soma", T::Longo}}};
    return t;
}

std::string ComandoCriaTabela(const TabelaEsquema& t) {
    std::string s = "CREATE TABLE [" + std::string(t.Nome) + "] (";
    bool primeira = true;
    for (const auto& c : t.Colunas) {
        if (!primeira) s += ", ";
        primeira = false;
        s += "[" + std::string(c.Nome) + "] ";
        switch (c.Tipo) {
        // A counter numbers rows from 1 and never reuses a number.
        case TipoColuna::Contador: s += "INTEGER PRIMARY KEY AUTOINCREMENT"; break;
        case TipoColuna::Longo: s += "LONG"; break;
        case TipoColuna::Inteiro: s += "INTEGER"; break;
        case TipoColuna::Duplo: s += "DOUBLE"; break;
        // Yes/No values are never Null: an unset one reads False.
        case TipoColuna::Bit: s += "BIT NOT NULL DEFAULT 0"; break;
        case TipoColuna::DataHora: s += "DATETIME"; break;
        case TipoColuna::Texto:
            s += "TEXT(" + std::to_string(c.Tamanho) + ") COLLATE " + db::NameCollation;
            break;
        }
    }
    return s + ")";
}

const std::vector<IndiceEsquema>& IndicesBanco() {
    static const std::vector<IndiceEsquema> indices = {
        {"CalculosPorNome", "Calculos", {"Nome", "Obra"}},
        {"ElementosPorNome", "Elementos", {"TipoPeca", "NomePeca"}},
    };
    return indices;
}

std::string ComandoCriaIndice(const IndiceEsquema& i) {
    const TabelaEsquema* tabela = nullptr;
    for (const auto& t : EsquemaBanco())
        if (std::string(t.Nome) == i.Tabela) tabela = &t;
    std::string s = "CREATE INDEX [" + std::string(i.Nome) + "] ON [" + i.Tabela + "] (";
    for (std::size_t k = 0; k < i.Colunas.size(); ++k) {
        if (k) s += ", ";
        s += "[" + std::string(i.Colunas[k]) + "]";
        for (const auto& c : tabela->Colunas)
            if (std::string(c.Nome) == i.Colunas[k] && c.Tipo == TipoColuna::Texto)
                s += std::string(" COLLATE ") + db::NameCollation;
    }
    return s + ")";
}

const std::vector<BitolaPadrao>& BitolasPadrao() {
    static const std::vector<BitolaPadrao> b = {
        {3.4, 0.091, 0.071}, {4.2, 0.139, 0.109}, {5, 0.196, 0.154},   {6, 0.283, 0.222},  {6.4, 0.322, 0.253},
        {8, 0.503, 0.395},   {10, 0.785, 0.617},  {12.5, 1.227, 0.963}, {16, 2.011, 1.578}, {20, 3.142, 2.466},
        {22, 3.801, 2.984},  {25, 4.909, 3.853},  {32, 8.042, 6.313}};
    return b;
}

} // namespace vendrix
