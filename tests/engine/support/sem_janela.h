// The fixture of the tests of the calculation run without a window: a program folder with the
// fixture catalogue, its database closed (the run opens it itself), and the run's exit code and two
// streams.
#pragma once

#include "engine/calculo_sem_janela.h"

#include "base/erro_disco.h"
#include "base/numeros.h"
#include "base/soma_verificacao.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "engine/detalhamento.h"
#include "engine/dimensionamento.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "support/arquivos_pasta.h"
#include "support/comando_externo.h"
#include "support/definicoes_estranhas.h"
#include "support/falha_leitura.h"
#include "fixture_programa.h"
#include "support/mudado_por_ultimo.h"
#include "support/outro_programa_sql.h"
#include "support/paginas_banco.h"
#include "support/raizes_trocadas.h"
#include "support/recusa_arquivos.h"
#include "support/reparo_parado.h"
#include "support/salvamento_outro_processo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <functional>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vendrix {
namespace fs = std::filesystem;

struct Saida {
    int codigo;
    std::string saida, erros;
};

struct SemJanela : ::testing::Test {
    teste::ProgramaFixture f{"sem_janela"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    std::string pasta = f.pasta.string();

    void SetUp() override { FechaBancoDados(f.ctx); } // the program opens the database itself

    Saida Executa(std::vector<std::string> args, const std::string& pastaPadrao = "/nao/existe",
                  const EtapasProjeto& etapas = EtapasDoProjeto()) {
        std::ostringstream saida, erros;
        const int codigo = ExecutaCalculoSemJanela(args, pastaPadrao, saida, erros, etapas);
        return {codigo, saida.str(), erros.str()};
    }
    // A run that failed on result file `nome`, naming it, with nothing of it vouched for.
    void EsperaFalhaNomeando(const Saida& r, const std::string& nome) {
        EXPECT_EQ(r.codigo, SaidaErroCalculo);
        EXPECT_EQ(r.erros, "vendrix-calc: o arquivo de resultado " + nome + " não é mais o que foi gravado (erro 53)\n");
        EXPECT_EQ(r.saida.find("Resultado:"), std::string::npos) << r.saida;
        auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
        EXPECT_FALSE(b->OpenTable("Padrao")->Bool("CalculoEfetuado"));
        EXPECT_FALSE(LeResultadosGravados(*b));
    }
    std::vector<std::string> Argumentos(const char* chave, std::vector<std::string> mais = {}) {
        std::vector<std::string> a = {"--pasta", pasta, "--codigo", std::to_string(cat.Calculos.at(chave))};
        a.insert(a.end(), mais.begin(), mais.end());
        return a;
    }
    void Altera(const std::string& sql) {
        auto banco = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
        banco->Execute(sql);
    }
};

inline bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

} // namespace vendrix
