// What the user saw written: the texts the labels of the application showed each time they were
// painted, while one of these lives.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

namespace vendrix::teste {

class PinturasDeRotulos : public QObject {
public:
    PinturasDeRotulos() { QCoreApplication::instance()->installEventFilter(this); }
    QStringList Textos;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            if (auto* rotulo = qobject_cast<QLabel*>(alvo)) Textos << rotulo->text();
        return false;
    }
};

} // namespace vendrix::teste
