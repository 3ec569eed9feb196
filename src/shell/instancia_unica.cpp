#include "shell/instancia_unica.h"

#include "base/dialogos.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix::shell {

namespace {

QString PastaUsuario() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && PastaSoDoUsuario(runtime)) return runtime;
    // Never the shared temporary folder itself, where another user could plant the lock or the socket.
    return PastaPrivada(QDir::tempPath());
}

bool MesmoUsuario(QLocalSocket* s) {
    ucred credenciais{};
    socklen_t tamanho = sizeof credenciais;
    const int fd = static_cast<int>(s->socketDescriptor());
    if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credenciais, &tamanho) != 0) return false;
    return credenciais.uid == getuid();
}

} // namespace

bool PastaSoDoUsuario(const QString& pasta) {
    struct stat st {};
    if (::lstat(QFile::encodeName(pasta).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString PastaPrivada(const QString& pai) {
    const QString pasta = QDir(pai).filePath(QStringLiteral("vendrix-%1").arg(::getuid()));
    // mkdir fails on anything already there, which then has to pass the check as it stands.
    ::mkdir(QFile::encodeName(pasta).constData(), 0700);
    return PastaSoDoUsuario(pasta) ? pasta : QString();
}

InstanciaUnica::InstanciaUnica(QString nome, QObject* pai) : QObject(pai) {
    const QString pasta = PastaUsuario();
    if (pasta.isEmpty()) return;
    if (nome.isEmpty()) nome = QStringLiteral("vendrix-%1").arg(getuid());
    const QString base = QDir(pasta).filePath(nome);
    servidor_ = base + QStringLiteral(".socket");
    trava_ = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
    // Only the lock of a copy that is gone is taken over; a running copy's lock never ages out.
    trava_->setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica() {
    if (escuta_) escuta_->close();
}

bool InstanciaUnica::Primeira() {
    if (!trava_) return true;
    if (!trava_->tryLock(0)) return false;
    QLocalServer::removeServer(servidor_);
    escuta_ = new QLocalServer(this);
    escuta_->setSocketOptions(QLocalServer::UserAccessOption);
    escuta_->setMaxPendingConnections(4);
    connect(escuta_, &QLocalServer::newConnection, this, &InstanciaUnica::NovaConexao);
    escuta_->listen(servidor_);
    return true;
}

void InstanciaUnica::NovaConexao() {
    while (QLocalSocket* s = escuta_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        if (!MesmoUsuario(s)) {
            s->abort();
            continue;
        }
        connect(s, &QLocalSocket::readyRead, this, [this, s] { Le(s); });
        // A client that says nothing is dropped.
        QTimer::singleShot(3000, s, [s] { s->abort(); });
        if (s->bytesAvailable() > 0) Le(s);
    }
}

void InstanciaUnica::Le(QLocalSocket* s) {
    const QByteArray pedido = Pedido();
    if (s->bytesAvailable() < pedido.size()) {
        if (!pedido.startsWith(s->peek(s->bytesAvailable()))) s->abort();
        return;
    }
    const QByteArray recebido = s->read(pedido.size());
    const bool valido = recebido == pedido && s->bytesAvailable() == 0;
    s->abort();
    if (valido) emit AtivacaoPedida();
}

bool InstanciaUnica::PedeAtivacao(int esperaMs) {
    if (servidor_.isEmpty()) return false;
    QLocalSocket s;
    s.connectToServer(servidor_);
    if (!s.waitForConnected(esperaMs)) return false;
    s.write(Pedido());
    const bool enviado = s.waitForBytesWritten(esperaMs);
    s.disconnectFromServer();
    return enviado;
}

bool OutraCopiaAberta(InstanciaUnica& instancia, Dialogos& dialogos) {
    if (instancia.Primeira()) return false;
    instancia.PedeAtivacao();
    dialogos.Informacao("Vendrix já aberto", "Vendrix já se encontra aberto.\rEste aplicativo não será aberto.");
    return true;
}

} // namespace vendrix::shell
