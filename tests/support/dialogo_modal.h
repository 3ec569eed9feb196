// Answering the program's modal dialogs in the Qt tests (links Qt Widgets).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace vendrix::teste {

// Confirms the next modal dialog (the print dialog) as soon as it shows, as a user pressing its
// Print button; with `confirma` false cancels it.
inline void ConfirmaProximoDialogo(bool confirma = true) {
    auto* espera = new QTimer;
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, [espera, confirma] {
        if (auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            espera->stop();
            espera->deleteLater();
            if (confirma) dialogo->accept();
            else dialogo->reject();
        }
    });
    espera->start();
}

} // namespace vendrix::teste
