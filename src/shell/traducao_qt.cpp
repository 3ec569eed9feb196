/*
 * Loads Qt's own Brazilian Portuguese translation for the program to install.
 */
#include "shell/traducao_qt.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vendrix::shell {

std::unique_ptr<QTranslator> TraducaoQt() {
    auto traducao = std::make_unique<QTranslator>();
    // The file's name comes from qtbase, the "_" separator and the pt_BR locale. A failed load
    // returns nullptr, so nothing is installed.
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return traducao;
}

} // namespace vendrix::shell
