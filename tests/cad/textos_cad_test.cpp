// The engine's interface texts and the routing of drawing events to the window that owns them.
#include "cad/eventos_desenho.h"
#include "cad/textos_cad.h"

#include "cadengine/engine.h"

#include <gtest/gtest.h>

#include <charconv>

#include <set>
#include <string>
#include <vector>

using namespace vendrix;
using namespace vendrix::cadengine;

namespace {

// Checks the interface text table: 1244 rows, each with a non-empty text, and DefinirTextosCad
// loading every row into the engine's strings map.
TEST(TextosCad, TabelaCompletaComAsLinhasEmPortugues) {
    const auto& tabela = TextosCad();
    ASSERT_EQ(tabela.size(), 1244u);
    std::set<std::int32_t> ids;
    for (const auto& linha : tabela) {
        ids.insert(linha.Id);
        EXPECT_FALSE(linha.Texto.empty()) << linha.Id;
    }
    // The set drops repeats, so a size equal to the row count shows no identifier appears twice.
    EXPECT_EQ(ids.size(), 1244u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 29652);

    // A fresh engine scope means the count below holds only what DefinirTextosCad put there.
    EngineScope escopo;
    DefinirTextosCad();
    const auto& textos = escopo.engine().strings;
    EXPECT_EQ(textos.size(), 1244u);
    const std::pair<int, const char*> portugues[] = {
        {107, "Nada a desfazer"},       {111, "Não há nenhuma dica"},      {3002, "Cancelar"},
        {5306, "Área imprimível :"},    {5315, "<Marcar"},                 {5322, "Número de cópias :"},
        {5351, "Imprimir Marca d'Água"}, {5703, "Próxima dica"},            {6232, "Marcar Ponto <"},
        {27155, "Visualizar Impressão"}, {27475, "<<< DESENHO >>>"},
    };
    // at() throws when the identifier is missing, so an absent text fails the test instead of
    // comparing as empty.
    for (const auto& [id, texto] : portugues) EXPECT_EQ(textos.at(id), texto) << id;
    // Identifiers between the ranges get no text.
    EXPECT_EQ(textos.count(2), 0u);
    // Both identifiers lie between 1 and 29652 but are not in the table, so the map has no entry
    // for them.
    EXPECT_EQ(textos.count(429), 0u);
}

// The shortest digits of a coordinate, with a point in every locale.
std::string Digitos(double x) {
    char b[32];
    // to_chars writes the shortest form that reads back to the same value, always with a point;
    // ptr marks its end, so 2.5 gives "2.5".
    return std::string(b, std::to_chars(b, b + sizeof b, x).ptr);
}

TEST(EventosDesenho, CadaDesenhoVaiAoDonoQueORegistrou) {
    EngineScope escopo;
    RoteadorEventos roteador;
    // ConfigurarEventosCad installs the engine's four handlers, which pass each event to the
    // callbacks registered for its drawing handle.
    ConfigurarEventosCad(roteador);
    const CadHandle a = CadCreate(), b = CadCreate();
    std::vector<std::string> recebidos;
    // Callbacks in order: mouse move, mouse down, key, view; an empty one leaves that event
    // unhandled.
    roteador.Registra(a, {[&](CadHandle d, int, int, int, int, double X, double, double) {
                              recebidos.push_back("mover " + std::to_string(d == a) + " " + Digitos(X));
                          },
                          [&](CadHandle, int botao, int, int, int, double, double, double) {
                              recebidos.push_back("clique a " + std::to_string(botao));
                          },
                          [&](CadHandle, int tecla, int, int, int) { recebidos.push_back("tecla " + std::to_string(tecla)); },
                          [&](CadHandle, int) { recebidos.push_back("vista"); }});
    // The second owner unloads its window from inside its own click.
    roteador.Registra(b, {{},
                          [&](CadHandle d, int, int, int, int, double, double, double) {
                              recebidos.push_back("clique b");
                              // Removing the drawing while its own click is running must not break
                              // the dispatch that called it.
                              roteador.Remove(d);
                          },
                          {},
                          {}});
    const auto& h = escopo.engine().handlers;
    ASSERT_TRUE(h.mouseMove && h.mouseDown && h.keyDown && h.view);
    h.mouseMove(a, 0, 0, 1, 1, 2.5, 0, 0);
    h.mouseDown(a, 1, 0, 1, 1, 0, 0, 0);
    h.keyDown(a, 112, 0, 0, 0);
    h.view(a, 0);
    h.mouseDown(b, 1, 0, 1, 1, 0, 0, 0);
    h.mouseDown(b, 1, 0, 1, 1, 0, 0, 0); // removed: goes nowhere
    h.keyDown(b, 27, 0, 0, 0);           // no key handler
    h.mouseDown(999, 1, 0, 0, 0, 0, 0, 0); // nobody owns it
    // "mover 1 2.5" shows the handle reached a's callback unchanged. There is one "clique b", and
    // nothing comes from b's key or from handle 999.
    EXPECT_EQ(recebidos, (std::vector<std::string>{"mover 1 2.5", "clique a 1", "tecla 112", "vista", "clique b"}));
    EXPECT_TRUE(roteador.Registrado(a));
    EXPECT_FALSE(roteador.Registrado(b));
}

} // namespace
