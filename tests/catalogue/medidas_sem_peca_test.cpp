// Measures that leave a form-work without a piece, or sections it cannot compute, are refused at
// Gravar in words naming the form-work and the measures: one box of the store's own, no program
// error, nothing stored, the alteration still open. A part left without length is said under the
// measure boxes as soon as it is typed.
#include "edicao_elementos.h"

#include <gtest/gtest.h>

namespace vendrix {
namespace {

using teste::EdicaoElementos;

class MedidasSemPeca : public EdicaoElementos {
protected:
    // The rows of a form-work's three tables, as stored.
    std::vector<std::vector<std::vector<db::Value>>> Guardado(long long codigo) {
        return {Linhas("Elementos", codigo), Linhas("Secoes", codigo), Linhas("Segmentos", codigo)};
    }
    // Gravar refused with one box titled "Valor inválido" whose words hold each of `partes`; the rows
    // as they were and the alteration still open.
    void EsperaRecusa(long long codigo, const std::vector<std::string>& partes) {
        const auto antes = Guardado(codigo);
        const std::size_t desde = p.dialogos.Mostradas.size();
        EXPECT_FALSE(tela->Gravando(true));
        ASSERT_EQ(p.dialogos.Mostradas.size(), desde + 1);
        const auto& m = p.dialogos.Mostradas.back();
        EXPECT_EQ(m.Titulo, "Valor inválido");
        EXPECT_EQ(m.Texto.rfind("Esta fôrma não será gravada!", 0), 0u) << m.Texto;
        for (const auto& parte : partes) EXPECT_NE(m.Texto.find(parte), std::string::npos) << m.Texto;
        EXPECT_EQ(Guardado(codigo), antes);
        EXPECT_TRUE(EhVerdadeiro(p.ctx.EmAlteracao));
    }
};

TEST_F(MedidasSemPeca, MeasuresThatLeaveNoPieceAreRefusedInWordsAndNothingIsStored) {
    struct Caso {
        const char* nome;
        int tipo;           // 0 column, 1 beam
        const char* modelo; // the fixture's form-work
        std::vector<std::pair<int, const char*>> medidas; // M boxes typed
        std::vector<std::string> palavras;
        const char* aviso; // under the measure boxes once typed (a weight only the store works out)
    };
    const Caso casos[] = {
        {"M07 and M08 at 0 in a column", 0, "P001", {{7, "0"}, {8, "0"}}, {"sem comprimento", "M07 = 0 e M08 = 0"},
         "Esta fôrma teria uma parte sem comprimento (M07 = 0 e M08 = 0)."},
        {"M07 at 0 in a column", 0, "P001", {{7, "0"}}, {"sem comprimento", "(M07 = 0)"},
         "Esta fôrma teria uma parte sem comprimento (M07 = 0)."},
        {"M01 and M03 at 0 in a V002", 1, "V002", {{1, "0"}, {3, "0"}}, {"pesaria -", "M01 = 0", "M03 = 0"}, ""},
        {"M01 to M03 at 0 in a V002", 1, "V002", {{1, "0"}, {2, "0"}, {3, "0"}},
         {"sem comprimento", "M02 = 0 e M03 = 0"}, "Esta fôrma teria uma parte sem comprimento (M02 = 0 e M03 = 0)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const long long codigo = catalogo.Formas.at(c.modelo);
        AlteraForma(c.tipo, codigo);
        EXPECT_EQ(tela->RotRecusaMedidas->text().toStdString(), "");
        for (const auto& [k, texto] : c.medidas)
            Digita(*tela->CaixaP[static_cast<std::size_t>(k)], QString::fromLatin1(texto));
        EXPECT_EQ(tela->RotRecusaMedidas->text().toStdString(), c.aviso);
        std::vector<std::string> palavras = c.palavras;
        palavras.push_back("\"" + catalogo.NomesFormas.at(c.modelo) + "\"");
        EsperaRecusa(codigo, palavras);
        EXPECT_EQ(tela->RotRecusaMedidas->text().toStdString(), c.aviso);
        tela->Gravando(false);
        EXPECT_EQ(tela->RotRecusaMedidas->text().toStdString(), "") << "nothing said once the edit is given up";
        tela.reset();
    }
}

// Said as typed, and gone once a measure gives the part its length again.
TEST_F(MedidasSemPeca, MeasuresWithoutLengthAreSaidUnderTheBoxesWhileTyped) {
    AlteraForma(0, catalogo.Formas.at("P001"));
    auto& m08 = *tela->CaixaP[8];
    Digita(m08, QStringLiteral("0"));
    EXPECT_EQ(tela->RotRecusaMedidas->text().toStdString(), "Esta fôrma teria uma parte sem comprimento (M08 = 0).");
    Digita(m08, QStringLiteral("700"));
    EXPECT_EQ(tela->RotRecusaMedidas->text().toStdString(), "");
}

// A section row holding a measure without value (an older program's) is named at Gravar, as a section
// without area is, whether the store works other sections out from it or not.
TEST_F(MedidasSemPeca, ASectionMeasureWithoutValueIsNamedAtGravar) {
    struct Caso {
        const char* modelo;
        int secao;
        const char* campo;
    };
    const Caso casos[] = {{"P001", 1, "H"}, {"V002", 4, "B1"}, {"V002", 6, "Hi2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.modelo) + " S0" + std::to_string(c.secao) + " " + c.campo);
        const long long codigo = catalogo.Formas.at(c.modelo);
        p.ctx.BancoDados->Execute(std::string("UPDATE Secoes SET ") + c.campo +
                                      " = NULL WHERE CodigoPeca = ? AND NumeroSecao = ?",
                                  {codigo, static_cast<long long>(c.secao)});
        p.ReabreTabelas();
        AlteraForma(c.modelo[0] == 'P' ? 0 : 1, codigo);
        EsperaRecusa(codigo, {"S0" + std::to_string(c.secao), std::string("não tem valor em ") + c.campo});
        tela->Gravando(false);
        tela.reset();
        p.ctx.BancoDados->Execute(std::string("UPDATE Secoes SET ") + c.campo +
                                      " = 20 WHERE CodigoPeca = ? AND NumeroSecao = ?",
                                  {codigo, static_cast<long long>(c.secao)});
    }
}

} // namespace
} // namespace vendrix
