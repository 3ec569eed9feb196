// Qt's own texts (the file dialog with its question before replacing a file, the standard buttons) in
// Brazilian Portuguese, as the rest of the program speaks.
#pragma once

#include <memory>

class QTranslator;

namespace vendrix::shell {

// Qt's Portuguese translation, loaded and not yet installed; empty when the system does not have it.
std::unique_ptr<QTranslator> TraducaoQt();

} // namespace vendrix::shell
