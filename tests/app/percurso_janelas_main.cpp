// A new user's first steps through the program's windows, in a process of its own so that the
// application starts under the locale of its environment, as the desktop program does: a column
// form-work and a beam form-work stored as their editor proposes them, a gauge typed in, a
// calculation on the two form-works, then Pórtico, the report, the five tables and the diagrams and
// reinforcement drawings. Everything the windows showed and stored is written to the folder named
// on the command line, for the test that compares the runs under two locales.
//
// The wall clock stands still at one moment, so that the dates a drawing file carries are those of
// any other run; the steady clock that timers and waits use runs on.
#include "support/fixture_programa.h"

#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "catalogue/ligacao_catalogo.h"
#include "catalogue/tela_elementos.h"
#include "catalogue/tela_ferragem.h"
#include "data/esquema.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "input/ligacao_principal.h"
#include "input/tela_cargas.h"
#include "results/armadura_painel.h"
#include "results/capa.h"
#include "results/diagramas_painel.h"
#include "results/ligacao_painel.h"
#include "results/portico_painel.h"
#include "results/saida_folha.h"
#include "results/saida_tabela.h"
#include "shell/cad_padrao.h"
#include "shell/configuracoes.h"
#include "shell/estado_shell.h"
#include "shell/principal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

// 13-12-2026 12:00:00 UTC for the wall clock; every other clock as the system keeps it.
extern "C" int clock_gettime(clockid_t relogio, struct timespec* t) {
    if (relogio == CLOCK_REALTIME || relogio == CLOCK_REALTIME_COARSE) {
        t->tv_sec = 1797163200;
        t->tv_nsec = 0;
        return 0;
    }
    return static_cast<int>(syscall(SYS_clock_gettime, relogio, t));
}

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;

// A number as its shortest exact text, the same whatever the locale.
std::string Exato(double v) {
    char s[64];
    const auto r = std::to_chars(s, s + sizeof s, v);
    return std::string(s, r.ptr);
}

class Percurso {
public:
    explicit Percurso(const std::string& saida) : saida_(saida), cfg_(pasta_.filePath(QStringLiteral("vendrix.ini"))) {
        const fs::path modelos = p_.ctx.CaminhoPrograma + "Modelos";
        fs::create_directories(modelos);
        for (const auto& e : fs::directory_iterator(VENDRIX_MODELOS_DIR))
            if (e.path().extension() == ".vec") fs::copy_file(e.path(), modelos / e.path().filename());
        principal_ = std::make_unique<shell::Principal>(ctx_, estado_, cfg_);
        cargas_ = LigaTelaCargas(*principal_);
        LigaCatalogo(*principal_, cargas_);
        capa_ = LigaPainel(*principal_, cargas_);
        LigaDiagramas(*capa_, ctx_);
        LigaArmadura(*capa_, ctx_);
        LigaPortico(*capa_, ctx_);
        p_.dialogos.RespostaPadrao = RespostaSim;
        principal_->resize(1400, 950);
        principal_->show();
        elementos_ = dynamic_cast<TelaElementos*>(principal_->Tela(shell::TipoTela::Elementos));
        ferragem_ = dynamic_cast<TelaFerragem*>(principal_->Tela(shell::TipoTela::Ferragem));
    }
    ~Percurso() {
        if (capa_->JanelaDesenho()) capa_->FechaSaida(shell::Saida::Desenho);
        principal_->Area()->closeAllSubWindows();
    }

    void Anda() {
        Forma("ID_FormasPilares", "Pilar novo", "forma_pilar");
        Forma("ID_FormaVigas", "Viga nova", "forma_viga");
        Bitola();
        Calculo();
        Resultados();
        Linhas("mensagens.txt", Mensagens());
        Linhas("erros.txt", erros_);
        Gravados();
    }

private:
    void Comando(const char* id) {
        principal_->Menu_ExecutaComando(QString::fromLatin1(id));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Ferramenta(const char* id, bool pressionada) {
        principal_->DefineEstadoFerramenta(QString::fromLatin1(id), pressionada);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A form-work made of the model the editor shows first, its measures as proposed, then its
    // sketch saved in both drawing formats.
    void Forma(const char* comando, const char* nome, const std::string& arquivo) {
        Comando(comando);
        Comando("ID_Inserir");
        elementos_->Botao_Click(2);
        elementos_->CaixaP[0]->DefineTexto(QString::fromUtf8(nome));
        std::vector<std::string> caixas;
        for (const auto* c : elementos_->CaixaP) caixas.push_back(c ? c->Edicao()->text().toStdString() : "");
        Comando("ID_Gravar");
        for (const auto* c : elementos_->CaixaP) caixas.push_back(c ? c->Edicao()->text().toStdString() : "");
        Linhas(arquivo + "_caixas.txt", caixas);
        SalvaDesenho(arquivo);
        Comando("ID_Retornar");
    }

    std::vector<std::string> CaixasBitola() const {
        std::vector<std::string> v;
        for (const auto* c : ferragem_->TextoB) v.push_back(c->Edicao()->text().toStdString());
        v.push_back(principal_->TextoPainel(3).toStdString());
        return v;
    }

    // The gauge editor on entry, a gauge typed in and stored, and the first record again.
    void Bitola() {
        Comando("ID_Bitolas");
        std::vector<std::string> v = CaixasBitola();
        Comando("ID_Inserir");
        const char* digitados[] = {"14", "1,539", "1,208"};
        for (int i = 0; i < 3; ++i) {
            QLineEdit* e = ferragem_->TextoB[static_cast<std::size_t>(i)]->Edicao();
            e->setFocus();
            QTest::keyClicks(e, QString::fromLatin1(digitados[i]));
        }
        Comando("ID_Gravar");
        for (const auto& s : CaixasBitola()) v.push_back(s);
        ferragem_->Movimento[0]->click();
        for (const auto& s : CaixasBitola()) v.push_back(s);
        Linhas("bitolas.txt", v);
        Comando("ID_Retornar");
    }

    // A calculation on the two new form-works: what a user must fill typed in, the rest as proposed.
    void Calculo() {
        Comando("ID_Dimensionamento");
        Comando("ID_Inserir");
        auto digita = [this](int caixa, const char* texto) {
            QLineEdit* e = cargas_->TextoC[static_cast<std::size_t>(caixa)]->Edicao();
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QString::fromUtf8(texto));
        };
        auto escolhe = [this](int caixa, const char* texto) {
            cargas_->TextoC[static_cast<std::size_t>(caixa)]->DefineTexto(QString::fromUtf8(texto));
        };
        digita(0, "Cliente");
        escolhe(1, "Galpão");
        digita(2, "13/12/2026");
        escolhe(3, "Pilar novo");
        escolhe(4, "Viga nova");
        digita(5, "12,5");
        digita(6, "5");
        digita(7, "1");
        digita(8, "6");
        cargas_->TextoC[0]->Edicao()->setFocus();
        std::vector<std::string> caixas;
        for (const auto* c : cargas_->TextoC) caixas.push_back(c ? c->Edicao()->text().toStdString() : "");
        Linhas("calculo_caixas.txt", caixas);
        Comando("ID_Gravar");
    }

    std::vector<std::string> Tabela() const {
        std::vector<std::string> v;
        auto* saida = dynamic_cast<resultados::SaidaTabela*>(capa_->Acoplada());
        if (!saida) return {"<sem tabela>"};
        for (const QTableWidget* g : {saida->Cabecalho(), saida->Tabela()})
            for (int i = 0; i < g->rowCount(); ++i)
                for (int j = 0; j < g->columnCount(); ++j)
                    if (const auto* item = g->item(i, j)) v.push_back(item->text().toStdString());
        return v;
    }

    // The texts of the drawing in the drawing window, in their order.
    std::vector<std::string> TextosDesenho() {
        std::vector<std::string> v;
        const auto* d = cadengine::CurrentEngine().GetDrawing(ctx_.Desenho.DesenhoPrincipal);
        if (!d) return {"<sem desenho>"};
        for (const auto* e : d->ModelEntities())
            if (const auto* g = e->As<cadengine::TextGeom>()) v.push_back(g->text);
        return v;
    }

    void SalvaDesenho(const std::string& nome) {
        for (const char* ext : {".dxf", ".dwg"}) {
            if (!CadFileSaveAs(ctx_.Desenho.DesenhoPrincipal, 0, saida_ + "/" + nome + ext))
                erros_.push_back(nome + ext + ": " + cadengine::CurrentEngine().lastError);
        }
    }

    // Pórtico, then each diagram, the reinforcement drawings, the five tables and the report.
    void Resultados() {
        capa_->Botoes_Click(1);
        Linhas("portico.txt", TextosDesenho());
        SalvaDesenho("portico");
        struct Diagrama {
            const char* ferramenta;
            const char* nome;
        };
        for (const Diagrama& d : {Diagrama{"ID_EsfFletor", "fletor"}, Diagrama{"ID_EsfCortante", "cortante"},
                                  Diagrama{"ID_EsfNormal", "normal"}, Diagrama{"ID_EsfDeformacao", "deformacao"}}) {
            capa_->Botoes_Click(1);
            Ferramenta(d.ferramenta, true);
            capa_->Botoes_Click(2);
            Linhas(std::string("diagrama_") + d.nome + ".txt", TextosDesenho());
            if (std::string(d.nome) == "fletor") SalvaDesenho("diagrama");
            Ferramenta(d.ferramenta, false);
        }
        capa_->Botoes_Click(1);
        capa_->Botoes_Click(3);
        Linhas("armadura_pilar.txt", TextosDesenho());
        SalvaDesenho("armadura_pilar");
        Ferramenta("ID_ArmaduraViga", true);
        Linhas("armadura_viga.txt", TextosDesenho());
        capa_->Botoes_Click(1);
        for (const char* id : {"ID_EsforcoPilar", "ID_EsforcoViga", "ID_CalculoPilar", "ID_CalculoViga",
                               "ID_TabelaArmadura"}) {
            Ferramenta(id, true);
            Linhas(std::string("tabela_") + id + ".txt", Tabela());
            Ferramenta(id, false);
        }
        Ferramenta("ID_MemoriaCalculo", true);
        std::vector<std::string> relatorio;
        if (auto* folha = dynamic_cast<resultados::SaidaFolha*>(capa_->Acoplada()))
            for (const auto& l : folha->Linhas()) relatorio.push_back(l.Texto);
        Linhas("relatorio.txt", relatorio);
        Ferramenta("ID_MemoriaCalculo", false);
    }

    std::vector<std::string> Mensagens() const {
        std::vector<std::string> v;
        for (const auto& m : p_.dialogos.Mostradas) v.push_back(m.Titulo + " | " + m.Texto);
        return v;
    }

    // Every row of every table, each value written exactly.
    void Gravados() {
        std::vector<std::string> v;
        std::vector<std::string> tabelas;
        for (const auto& t : EsquemaBanco()) tabelas.push_back(t.Nome);
        tabelas.push_back(TabelaResultadosCalculo().Nome);
        for (const auto& t : tabelas) {
            v.push_back("[" + t + "]");
            auto rs = ctx_.BancoDados->OpenSnapshot("SELECT * FROM " + t + " ORDER BY rowid");
            for (; !rs->Eof(); rs->MoveNext()) {
                std::string linha;
                const auto nomes = rs->FieldNames();
                const auto valores = rs->Values();
                for (std::size_t i = 0; i < valores.size(); ++i) {
                    const auto& x = valores[i];
                    linha += nomes[i] + "=";
                    if (x.IsNull()) linha += "NULL";
                    else if (x.IsDouble()) linha += Exato(x.AsDouble());
                    else if (x.IsInteger()) linha += std::to_string(x.AsInteger());
                    else linha += "'" + x.AsText() + "'";
                    linha += ' ';
                }
                v.push_back(linha);
            }
        }
        Linhas("gravados.txt", v);
    }

    void Linhas(const std::string& nome, const std::vector<std::string>& linhas) const {
        std::ofstream f(saida_ + "/" + nome, std::ios::binary);
        for (const auto& l : linhas) f << l << '\n';
        if (!f) throw std::runtime_error(nome + " not written");
    }

    std::string saida_;
    std::vector<std::string> erros_; // the drawings that could not be saved, and why
    ProgramaFixture p_{"percurso_janelas"};
    Programa& ctx_ = p_.ctx;
    QTemporaryDir pasta_;
    shell::Configuracoes cfg_;
    shell::EstadoShell estado_;
    std::unique_ptr<shell::Principal> principal_;
    TelaCargas* cargas_ = nullptr;
    Capa* capa_ = nullptr;
    TelaElementos* elementos_ = nullptr;
    TelaFerragem* ferragem_ = nullptr;
};

} // namespace
} // namespace vendrix::teste

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s PASTA_SAIDA\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The numeric rules the application left in force, for the test to know which locale it ran under.
    if (std::FILE* f = std::fopen((std::string(argv[1]) + "/locale.txt").c_str(), "w")) {
        std::fprintf(f, "%s %s\n", std::setlocale(LC_NUMERIC, nullptr), std::localeconv()->decimal_point);
        std::fclose(f);
    }
    vendrix::shell::PreparaMotorCad();
    try {
        vendrix::teste::Percurso(argv[1]).Anda();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
