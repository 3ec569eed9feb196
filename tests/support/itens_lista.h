// The texts of a list box's items, in their order.
#pragma once

#include <QListWidget>
#include <QStringList>

namespace vendrix::teste {

inline QStringList ItensDaLista(const QListWidget* lista) {
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i) itens << lista->item(i)->text();
    return itens;
}

} // namespace vendrix::teste
