// One running copy per user: a per-user lock, and a local socket on which the running copy accepts
// one request from the same user, "come to the front".
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace vendrix {
class Dialogos;
}

namespace vendrix::shell {

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    // `nome` names the lock and the socket; the default is the program's name with the user's id,
    // in the user's private folder (PastaPrivada). Without a private folder no lock is taken: the
    // copy runs as the first.
    explicit InstanciaUnica(QString nome = {}, QObject* pai = nullptr);
    ~InstanciaUnica() override;

    // True when no other copy runs for this user; this copy then holds the lock and listens.
    bool Primeira();
    // From a second copy: asks the running copy to come to the front. False when it could not be reached.
    bool PedeAtivacao(int esperaMs = 2000);

    QString NomeServidor() const { return servidor_; }
    // The one request the running copy accepts.
    static QByteArray Pedido() { return QByteArrayLiteral("ATIVAR\n"); }

signals:
    void AtivacaoPedida();

private:
    void NovaConexao();
    void Le(QLocalSocket* s);

    QString servidor_;
    std::unique_ptr<QLockFile> trava_;
    QLocalServer* escuta_ = nullptr;
};

// The folder that holds the lock and the socket: the user's runtime folder when it is the user's own
// and closed to others, else "vendrix-<uid>" under `pai` (the temporary folder), created with
// owner-only rights. A folder found there that is not a plain folder of this user closed to others
// (planted by someone else, a link, open to the group) is never used: the result is then empty.
QString PastaPrivada(const QString& pai);
// Whether `pasta` is a folder (not a link) owned by this user that no one else can enter or write.
bool PastaSoDoUsuario(const QString& pasta);

// Start-up's first step: when another copy runs for this user, asks it to come to the front, says so
// ("Vendrix já aberto") and returns true: this copy must end without opening or writing anything.
bool OutraCopiaAberta(InstanciaUnica& instancia, Dialogos& dialogos);

} // namespace vendrix::shell
