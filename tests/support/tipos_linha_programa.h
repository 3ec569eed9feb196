// The program's line-type file in a test program's model folder, found there by the drawing engine as
// the window sets it up (ConfiguraCadPadrao): the drawings' section lines come out dashed.
#pragma once

#include "cadengine/engine.h"

#include <filesystem>

namespace vendrix::teste {

// `pasta` is the program folder; the engine's current instance looks in its Modelos/ from now on.
inline void TiposDeLinhaDoPrograma(const std::filesystem::path& pasta) {
    namespace fs = std::filesystem;
    fs::create_directories(pasta / "Modelos");
    fs::copy_file(fs::path(VENDRIX_SOURCE_DIR) / "resources/Modelos/acad.lin", pasta / "Modelos/acad.lin",
                  fs::copy_options::overwrite_existing);
    cadengine::CurrentEngine().supportFolder = (pasta / "Modelos").string() + "/";
}

} // namespace vendrix::teste
