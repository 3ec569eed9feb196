#include "shell/configuracoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace vendrix::shell {

namespace {
QString Caminho(const char* grupo, const char* chave) {
    return QString::fromLatin1(grupo) + QLatin1Char('/') + QString::fromLatin1(chave);
}
} // namespace

QString SenhaFtpPadrao() { return QStringLiteral("lume58"); }

Configuracoes::Configuracoes()
    : s_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vendrix"),
                                     QStringLiteral("Vendrix"))) {
    ReservaArquivo();
}

Configuracoes::Configuracoes(const QString& arquivoIni)
    : s_(std::make_unique<QSettings>(arquivoIni, QSettings::IniFormat)) {
    ReservaArquivo();
}

Configuracoes::~Configuracoes() = default;

bool Configuracoes::Existe(const char* grupo, const char* chave) const { return s_->contains(Caminho(grupo, chave)); }

QString Configuracoes::LeTexto(const char* grupo, const char* chave, const QString& padrao) const {
    const auto v = s_->value(Caminho(grupo, chave));
    return v.isValid() ? v.toString() : padrao;
}

int Configuracoes::LeInteiro(const char* grupo, const char* chave, int padrao) const {
    if (!Existe(grupo, chave)) return padrao;
    bool ok = false;
    const QString texto = LeTexto(grupo, chave).trimmed();
    const int v = texto.toInt(&ok);
    if (ok) return v;
    // Texts such as "250.0" still read as a whole number.
    const double d = texto.toDouble(&ok);
    return ok ? static_cast<int>(d) : padrao;
}

bool Configuracoes::LeBooleano(const char* grupo, const char* chave, bool padrao) const {
    if (!Existe(grupo, chave)) return padrao;
    const QString texto = LeTexto(grupo, chave).trimmed();
    if (texto.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (texto.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double d = texto.toDouble(&ok);
    return ok ? d != 0.0 : padrao;
}

// The store holds the update server's password, so its file is its owner's alone. It is made so
// as the store is opened, before anything is read from it or written to it: the store replaces its
// file by a new one that takes the old file's mode, and a file it creates itself would be readable
// by everyone. A file an earlier build left open to others is closed at once, not at the first save
// of a session, which may never come.
void Configuracoes::ReservaArquivo() {
    const QString arquivo = s_->fileName();
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    constexpr auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(arquivo);
    if (!f.exists()) f.open(QIODevice::WriteOnly | QIODevice::Append, soDono);
    f.setPermissions(soDono);
}

void Configuracoes::Grava(const char* grupo, const char* chave, const QString& valor) {
    s_->setValue(Caminho(grupo, chave), valor);
}

void Configuracoes::GravaInteiro(const char* grupo, const char* chave, int valor) {
    Grava(grupo, chave, QString::number(valor));
}

void Configuracoes::GravaBooleano(const char* grupo, const char* chave, bool valor) {
    GravaInteiro(grupo, chave, valor ? -1 : 0);
}

void Configuracoes::Remove(const char* grupo, const char* chave) {
    s_->remove(Caminho(grupo, chave));
}

void Configuracoes::Sincroniza() { s_->sync(); }

AcessoFtp Configuracoes::LeAcessoFtp() const {
    return {LeTexto(Grupo::Usuario, Chave::ServidorFtp).trimmed(), LeTexto(Grupo::Usuario, Chave::UsuarioFtp),
            LeTexto(Grupo::Usuario, Chave::SenhaFtp, SenhaFtpPadrao())};
}

QString Configuracoes::SiteFabricante() const { return LeTexto(Grupo::Usuario, Chave::SiteFabricante).trimmed(); }

QString Configuracoes::EmailFabricante() const { return LeTexto(Grupo::Usuario, Chave::EmailFabricante).trimmed(); }

} // namespace vendrix::shell
