// What the shell's tests share: a Qt application, a program folder in a temporary directory with a
// blank database, a settings file of its own, scripted dialogs and a sound recorder.
#pragma once

#include "shell/configuracoes.h"
#include "shell/estado_shell.h"
#include "shell/telas.h"

#include "base/contexto.h"
#include "base/dialogos.h"
#include "base/erro.h"
#include "data/programa.h"

#include <QTemporaryDir>
#include <QWidget>

#include <array>
#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vendrix::shell::teste {

// The one QApplication of the test program, made on first use.
void GaranteAplicacao();

class SonsGravados : public Sons {
public:
    void TocaSom(int numero) override { Tocados.push_back(numero); }
    std::vector<int> Tocados;
};

// A program folder with Dados/ (and a blank database when asked), its own settings file and a context
// wired to scripted dialogs and recorded sounds.
class PastaPrograma {
public:
    explicit PastaPrograma(bool comBanco = true);
    ~PastaPrograma();

    std::string Caminho() const; // with a trailing '/'
    QString Arquivo(const QString& relativo) const;
    void CriaBanco();
    // Runs statements on the database file while it is not open in the context.
    void Executa(const std::string& sql);

    QTemporaryDir Dir;
    std::unique_ptr<Configuracoes> Cfg;
    Programa Ctx;
    EstadoShell Estado;
    DialogosRoteirizados Dialogos;
    SonsGravados Sons;
};

// A record screen that records what the commands ask of it.
class TelaFalsa : public TelaRegistros {
public:
    void Abre() override {
        Chamadas.push_back("Abre");
        Recusa();
    }
    void Prepara() override { Recusa(); }
    void Fecha() override { Chamadas.push_back("Fecha"); }
    void Inserindo() override { Chama("Inserindo"); }
    bool Alterando() override {
        Chama("Alterando");
        return AlteracaoAberta;
    }
    void Excluindo() override { Chama("Excluindo"); }
    bool Gravando(bool gravar) override {
        Chama(gravar ? "Gravando(True)" : "Gravando(False)");
        return Valida;
    }
    bool ConfirmaDescarte() override {
        ++PerguntasDescarte;
        if (PerguntaFalha) throw ErroExecucao(NumeroErro::ObjetoNaoDefinido, "A pergunta não pôde ser feita.");
        return Descarta;
    }
    long long NumeroRegistros() const override { return Registros; }
    bool TemPilares() const override { return Pilares; }
    bool TemVigas() const override { return Vigas; }
    void Ordena() override { Chamadas.push_back("Ordena"); }
    ControlesEdicao& Controles() override { return Controles_; }
    void GiraEsboco(double angulo) override {
        // The angle's shortest exact digits, the same under every locale.
        char s[32];
        const auto fim = std::to_chars(s, s + sizeof s, angulo).ptr;
        Chamadas.push_back("GiraEsboco(" + std::string(s, fim) + ")");
    }
    void RedesenhaPilar() override { Chamadas.push_back("RedesenhaPilar"); }

    // An opening refused as a database another program holds refuses it.
    void Recusa() const {
        if (AberturaRecusada) throw ErroExecucao(NumeroErro::ArquivoEmUso, "Arquivo em uso.");
    }
    // Records the call; the call named in FalhaEm then fails as a database error would.
    void Chama(const std::string& chamada) {
        Chamadas.push_back(chamada);
        if (chamada == FalhaEm) throw ErroExecucao(3021, "Nenhum registro atual.");
    }

    std::vector<std::string> Chamadas;
    std::string FalhaEm;
    bool AberturaRecusada = false;
    long long Registros = 1;
    bool Valida = true;
    // What Alterando answers: false as a screen answers that told a refusal and stays browsing.
    bool AlteracaoAberta = true;
    bool Descarta = true;
    // The question about dropping the edit cannot be asked.
    bool PerguntaFalha = false;
    int PerguntasDescarte = 0;
    bool Pilares = true, Vigas = true;
    ControlesEdicao Controles_;
};

// The result panel and its output windows, recording every call; its section buttons keep a state.
class PainelFalso : public PainelResultados {
public:
    void Mostra() override { Chamadas.push_back("Mostra"); }
    void Esconde() override { Chamadas.push_back("Esconde"); }
    bool Botao(int secao) const override { return Botoes[static_cast<std::size_t>(secao)]; }
    void DefineBotao(int secao, bool pressionado) override {
        Botoes[static_cast<std::size_t>(secao)] = pressionado;
        Chamadas.push_back("DefineBotao(" + std::to_string(secao) + "," + (pressionado ? "1" : "0") + ")");
    }
    void UnificaBotao(int secao, bool ligado) override {
        Chamadas.push_back("UnificaBotao(" + std::to_string(secao) + "," + (ligado ? "1" : "0") + ")");
    }
    QWidget* AbreSaida(Saida saida) override {
        Chamadas.push_back("AbreSaida(" + std::to_string(static_cast<int>(saida)) + ")");
        return &Janela;
    }
    void FechaSaida(Saida saida) override {
        Chamadas.push_back("FechaSaida(" + std::to_string(static_cast<int>(saida)) + ")");
    }
    void Acopla(QWidget* janela) override { Chamadas.push_back(janela ? "Acopla" : "Acopla(nada)"); }
    void MostraDiagrama() override { Chamadas.push_back("MostraDiagrama"); }
    void DesenhaArmadura() override { Chamadas.push_back("DesenhaArmadura"); }
    void ImprimeTabela(int ajuste, const std::string& titulo) override {
        Chamadas.push_back("ImprimeTabela(" + std::to_string(ajuste) + "," + titulo + ")");
    }
    void ImprimeFolha() override { Chamadas.push_back("ImprimeFolha"); }
    void ImprimeDesenho() override { Chamadas.push_back("ImprimeDesenho"); }

    std::vector<std::string> Chamadas;
    std::array<bool, 4> Botoes{};
    QWidget Janela;
};

// Runs `acao` on the next modal window that opens (e.g. to press its button), from the event loop.
void NaProximaJanelaModal(std::function<void(QWidget*)> acao);

// Lines of a text file split at "\r\n".
std::vector<std::string> LinhasArquivo(const QString& arquivo);

} // namespace vendrix::shell::teste
