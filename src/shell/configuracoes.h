// The user's options in the per-user settings store (organisation and application "Vendrix"),
// groups "Usuario" and "Posicao", every value kept as text (on/off as -1/0).
#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace vendrix::shell {

namespace Grupo {
inline constexpr const char* Usuario = "Usuario";
inline constexpr const char* Posicao = "Posicao";
} // namespace Grupo

namespace Chave {
inline constexpr const char* SomNoPrograma = "SomNoPrograma";
inline constexpr const char* Atualizacao = "Atualizacao";
inline constexpr const char* DicaSetada = "DicaSetada";
inline constexpr const char* NumeroDica = "NumeroDica";
inline constexpr const char* Diretorio = "Diretorio";
inline constexpr const char* ServidorFtp = "ServidorFtp";
inline constexpr const char* UsuarioFtp = "UsuarioFtp";
inline constexpr const char* SenhaFtp = "SenhaFtp";
inline constexpr const char* SiteFabricante = "SiteFabricante";
inline constexpr const char* EmailFabricante = "EmailFabricante";
inline constexpr const char* MainLeft = "MainLeft";
inline constexpr const char* MainTop = "MainTop";
inline constexpr const char* MainWidth = "MainWidth";
inline constexpr const char* MainHeight = "MainHeight";
} // namespace Chave

// Where the update check connects. The server may carry a port ("host:2121").
struct AcessoFtp {
    QString Servidor;
    QString Usuario;
    QString Senha;
};

class Configuracoes {
public:
    // The user's own store.
    Configuracoes();
    // A store kept in one INI file (tests, or a copy of the program run aside).
    explicit Configuracoes(const QString& arquivoIni);
    ~Configuracoes();
    Configuracoes(const Configuracoes&) = delete;
    Configuracoes& operator=(const Configuracoes&) = delete;

    bool Existe(const char* grupo, const char* chave) const;
    QString LeTexto(const char* grupo, const char* chave, const QString& padrao = {}) const;
    // A missing key or a text that is not a whole number gives `padrao`.
    int LeInteiro(const char* grupo, const char* chave, int padrao) const;
    // Any non-zero number or "True" is on.
    bool LeBooleano(const char* grupo, const char* chave, bool padrao) const;
    void Grava(const char* grupo, const char* chave, const QString& valor);
    void GravaInteiro(const char* grupo, const char* chave, int valor);
    // On is written as -1, off as 0.
    void GravaBooleano(const char* grupo, const char* chave, bool valor);
    void Remove(const char* grupo, const char* chave);
    void Sincroniza();

    AcessoFtp LeAcessoFtp() const;
    QString SiteFabricante() const;
    QString EmailFabricante() const;

private:
    void ReservaArquivo();

    std::unique_ptr<QSettings> s_;
};

// The password the update check uses until the user sets another one.
QString SenhaFtpPadrao();

} // namespace vendrix::shell
