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
    // in the user's runtime folder.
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

// Start-up's first step: when another copy runs for this user, asks it to come to the front, says so
// ("Vendrix já aberto") and returns true: this copy must end without opening or writing anything.
bool OutraCopiaAberta(InstanciaUnica& instancia, Dialogos& dialogos);

} // namespace vendrix::shell
