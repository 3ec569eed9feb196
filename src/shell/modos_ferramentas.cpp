#include "shell/modos_ferramentas.h"

#include "shell/ferramentas.h"

namespace vendrix::shell {

namespace {

// One row per tool: the flag, then its value in the columns Inicial, Formas Pilares, Formas Vigas,
// Bitolas, Dimensionamento, Inserir/Alterar, Gravar/Cancelar ('1' on, '0' off, '-' untouched).
struct LinhaModo {
    const char* Id;
    char Flag;
    const char* Valores;
};

constexpr LinhaModo kTabela[] = {
    {"ID_Rotacao", 'B', "00100--"},      {"ID_PilarInteiro", 'B', "01000--"},
    {"ID_Dimensionamento", 'A', "10000--"}, {"ID_Dim_Portico", 'A', "10001--"},
    {"ID_FormasPilares", 'A', "10000--"}, {"ID_FormaVigas", 'A', "10000--"},
    {"ID_Bitolas", 'A', "10000--"},      {"ID_Inserir", 'A', "0111101"},
    {"ID_Alterar", 'A', "0111101"},      {"ID_Excluir", 'A', "0111101"},
    {"ID_Gravar", 'A', "0----10"},       {"ID_Cancelar", 'A', "0----10"},
    {"ID_Retornar", 'A', "0111101"},     {"ID_Imprimir", 'A', "0110001"},
    {"ID_Salvarcomo", 'A', "0110001"},
};

std::optional<int> Coluna(const QString& modo) {
    static const char* const colunas[][2] = {{"Inicial", nullptr},         {"Formas Pilares", nullptr},
                                            {"Formas Vigas", nullptr},    {"Bitolas", nullptr},
                                            {"Dimensionamento", nullptr}, {"Inserir", "Alterar"},
                                            {"Gravar", "Cancelar"}};
    for (int i = 0; i < 7; ++i)
        for (const char* nome : colunas[i])
            if (nome && modo == QString::fromUtf8(nome)) return i;
    return std::nullopt;
}

} // namespace

std::vector<AjusteFerramenta> AjustesDoModo(const QString& modo) {
    std::vector<AjusteFerramenta> ajustes;
    auto coluna = Coluna(modo);
    if (!coluna) return ajustes;
    for (const auto& linha : kTabela) {
        const char v = linha.Valores[*coluna];
        if (v == '-') continue;
        ajustes.push_back({QString::fromUtf8(linha.Id), linha.Flag, v == '1'});
    }
    return ajustes;
}

void HabilitarFerramentas(RegistroFerramentas& ferramentas, const QString& modo) {
    for (const auto& a : AjustesDoModo(modo)) {
        if (a.Flag == 'A') ferramentas.DefineFlagA(a.Id, a.Valor);
        else ferramentas.DefineFlagB(a.Id, a.Valor);
    }
}

} // namespace vendrix::shell
