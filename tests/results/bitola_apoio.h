// What the tests of the gauge change share: the result files and the stored gauges as they stand,
// what the database vouches for, a catalogue gauge whose design fails, and a program over the
// fixture's catalogue whose calculations the tests run.
#pragma once

#include "data/programa.h"
#include "dbengine/value.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vendrix::teste {

// The bytes of a file; nothing when it cannot be opened.
std::optional<std::string> Bytes(const std::string& caminho);

// The two files the rerun rewrites, as they stand.
struct Resultados {
    std::optional<std::string> Calculo, Armadura;
    bool operator==(const Resultados&) const = default;
};
Resultados LeResultados(const Programa& ctx);

// The gauges of the current calculation's stored row.
void EsperaLinhaGravada(Programa& ctx, double ferro1, double ferro2, double estribo);

// What No leaves after a change of the main gauge of a fixture calculation (10 and 12.5 mm): the
// stored gauges in memory again, the result files of before, nothing left to ask.
void EsperaDevolvido(Programa& ctx, const Resultados& calculados);

// A catalogue row whose area is missing: a catalogue gauge whose design fails.
void AcrescentaBitolaSemArea(ProgramaFixture& p, double bitola);

// Every result file as it stands (nothing for a missing one), by name.
std::map<std::string, std::optional<std::string>> OsQuatorze(const Programa& ctx);

// What the database says of the result files: every row of the record, and Padrao's verdict and
// last calculation, as stored.
std::vector<std::vector<db::Value>> Registro(Programa& ctx);

class TrocaBitolaTest : public ::testing::Test {
protected:
    void Calcula(const std::string& chave) {
        TornaCorrente(p, cat.Calculos.at(chave));
        ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
        ASSERT_EQ(p.ctx.CalculoEfetuado, Verdadeiro);
        p.dialogos.Mostradas.clear();
    }
    bool PadraoEfetuado() {
        p.ctx.TabPadrao->MoveFirst();
        return p.ctx.TabPadrao->Bool("CalculoEfetuado");
    }

    ProgramaFixture p{"troca_bitola"};
    CatalogoFixture cat = PreencheCatalogo(p);
};

} // namespace vendrix::teste
