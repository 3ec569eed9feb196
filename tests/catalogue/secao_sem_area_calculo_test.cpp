// A section of a calculation's column or beam that the program cannot compute, stored by an earlier
// version or by another program, is refused before the run in words naming the form-work, the
// section and the measure: in the window at Pórtico and at Armadura (one box, no program error, the
// input back on screen) and by vendrix-calc (exit 2), nothing written either way.
#include "janela_com_painel.h"

#include "base/contexto.h"
#include "engine/registros_resultado.h"
#include "dbengine/database.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

bool SemResultados(const fs::path& dados) {
    for (const auto& nome : ArquivosResultado())
        if (fs::exists(dados / nome)) return false;
    return true;
}

#ifdef VENDRIX_CALC
struct SaidaCalc {
    int codigo = -1;
    std::string erros;
    bool semResultados = false;
};

// vendrix-calc in a process of its own on a copy of the program folder's data.
SaidaCalc CalculaSemJanela(const std::string& programa, std::int32_t codigo) {
    const fs::path copia = fs::path(programa).parent_path().string() + "_calc";
    fs::remove_all(copia);
    fs::create_directories(copia / "Dados");
    for (const auto& e : fs::directory_iterator(fs::path(programa) / "Dados"))
        if (e.is_regular_file()) fs::copy_file(e.path(), copia / "Dados" / e.path().filename());
    QProcess calc;
    calc.start(QStringLiteral(VENDRIX_CALC), {QStringLiteral("--pasta"), QString::fromStdString(copia.string()),
                                              QStringLiteral("--codigo"), QString::number(codigo)});
    EXPECT_TRUE(calc.waitForFinished(120000));
    SaidaCalc s{calc.exitCode(), calc.readAllStandardError().toStdString(), SemResultados(copia / "Dados")};
    fs::remove_all(copia);
    return s;
}
#endif

TEST(SecaoSemAreaCalculo, ASectionWithoutAreaIsRefusedInWordsByTheWindowAndByVendrixCalc) {
    struct Caso {
        const char* nome;
        const char* modelo; // the form-work's model code in the fixture
        const char* sql;    // on the section rows of that form-work
        const char* secao;  // "S01 sem área (H = 0)"
    };
    const Caso casos[] = {
        {"H 0 in a column's S01", "P001", "UPDATE Secoes SET H = 0 WHERE NumeroSecao = 1", "S01 sem área (H = 0)"},
        {"Bw 0 in a T", "V002",
         "UPDATE Secoes SET TipoSecao = 3, H = 60, B1 = 40, B2 = 24, Bw = 0, Hi1 = 8, Hi2 = 30, Ang1 = 45, "
         "Ang2 = 30, Ang3 = 80 WHERE NumeroSecao = 6",
         "S06 sem área (Bw = 0)"},
        {"H 0 in a V002's S04", "V002", "UPDATE Secoes SET H = 0 WHERE NumeroSecao = 4", "S04 sem área (H = 0)"},
        {"H without value in a column's S01", "P001", "UPDATE Secoes SET H = NULL WHERE NumeroSecao = 1",
         "S01 sem área (H vazio)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::ProgramaFixture p("secao_sem_area_calculo");
        const auto cat = teste::PreencheCatalogo(p);
        // A shed with tie rod on the fixture's column and V002.
        const std::int32_t codigo = cat.Calculos.at("0R");
        p.ctx.BancoDados->Execute(std::string(c.sql) + " AND CodigoPeca = ?",
                                  {static_cast<long long>(cat.Formas.at(c.modelo))});
        const std::string esperado = "A fôrma \"" + cat.NomesFormas.at(c.modelo) + "\" tem a seção " + c.secao +
                                     ": altere a fôrma antes de calcular.";
#ifdef VENDRIX_CALC
        const auto calc = CalculaSemJanela(p.ctx.CaminhoPrograma, codigo);
        EXPECT_EQ(calc.codigo, 2);
        EXPECT_EQ(calc.erros, "vendrix-calc: " + esperado + " (erro 94)\n");
        EXPECT_TRUE(calc.semResultados);
#endif
        AbreNoCalculo(p, codigo);
        QTemporaryDir pasta;
        shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
        auto janela = std::make_unique<JanelaComPainel>(p.ctx, cfg);
        janela->Comando("ID_Dimensionamento");
        ASSERT_EQ(p.ctx.CalculoAtual.CodigoCalculo, codigo);
        for (const int secao : {1, 3}) {
            SCOPED_TRACE(secao == 1 ? "Pórtico" : "Armadura");
            const std::size_t desde = p.dialogos.Mostradas.size();
            janela->capa->Botoes_Click(secao);
            ASSERT_EQ(p.dialogos.Mostradas.size(), desde + 1);
            EXPECT_EQ(p.dialogos.Mostradas.back().Titulo, TituloPrograma);
            EXPECT_EQ(p.dialogos.Mostradas.back().Texto, esperado);
            EXPECT_FALSE(EhVerdadeiro(p.ctx.CalculoEfetuado));
            EXPECT_TRUE(janela->capa->Botao(0)) << "the input is back on screen";
            EXPECT_TRUE(SemResultados(p.ctx.PastaDados()));
        }
        janela.reset();
    }
}

} // namespace
} // namespace vendrix
