#include "results/ligacao_saidas.h"

#include "results/capa.h"
#include "results/saida_folha.h"
#include "results/saida_tabela.h"

#include "data/programa.h"
#include "input/caixa_entrada.h"
#include "input/tela_cargas.h"
#include "shell/ferramentas.h"
#include "shell/principal.h"

namespace vendrix {

namespace {

resultados::LigacaoSaida Ligacao(shell::Principal& principal) {
    return {[&principal](bool oferece) { principal.Ferramentas().DefineFlagA(QStringLiteral("ID_Imprimir"), oferece); },
            [&principal](int n) { principal.MostraAjuda(n); }};
}

} // namespace

void LigaSaidas(Capa& capa) {
    shell::Principal& principal = capa.Principal();
    capa.Rotinas.CriaTabela = [&principal](QWidget* pai) -> QWidget* {
        // The columns take their width from the pane the table is docked in.
        const int largura = pai && pai->width() > 0 ? pai->width() : 1000;
        return new resultados::SaidaTabela(principal.Contexto(), principal.Estado(), largura, Ligacao(principal),
                                           pai);
    };
    capa.Rotinas.CriaFolha = [&capa, &principal](QWidget* pai) -> QWidget* {
        // The fck as the calculation screen holds it.
        std::string fck;
        if (TelaCargas* cargas = capa.Cargas(); cargas && cargas->TextoC[9])
            fck = cargas->TextoC[9]->Texto().toStdString();
        return new resultados::SaidaFolha(principal.Contexto(), principal.Estado(), fck, Ligacao(principal), pai);
    };
    capa.Rotinas.ImprimeTabela = [](QWidget* tabela, int ajuste, const std::string& titulo) {
        if (auto* t = dynamic_cast<resultados::SaidaTabela*>(tabela)) t->Imprime(ajuste, titulo);
    };
    capa.Rotinas.ImprimeFolha = [](QWidget* folha) {
        if (auto* f = dynamic_cast<resultados::SaidaFolha*>(folha)) f->Imprime();
    };
}

} // namespace vendrix
