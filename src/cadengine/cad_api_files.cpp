// Engine calls: saving a drawing as DXF, DWG or the native format, and opening a native file.
#include "cadengine/cad_api_internal.h"

#include "base/erro.h"
#include "base/nomes.h"
#include "cadengine/dxf_writer.h"
#include "cadengine/vec_file.h"

#include <algorithm>

namespace vendrix {

using namespace cad_api_detail;

namespace {

std::string Extension(const std::string& name) {
    std::size_t slash = name.find_last_of("/\\");
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return MinusculasAscii(name.substr(dot));
}

} // namespace

int CadSetDwgVersion(int version) {
    E().dwgVersion = version;
    E().dxfVersionFromDwg = true;
    return 1;
}

int CadSetDxfVersion(int version) {
    E().dxfVersion = version;
    E().dxfVersionFromDwg = false;
    return 1;
}

int CadSetFileFilter(int filter) {
    E().fileFilter = filter;
    return 1;
}

int CadFileSaveAs(CadHandle h, CadHandle, const std::string& fileName) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    E().lastError.clear();
    std::string ext = Extension(fileName);
    try {
        if (ext == ".dxf") {
            // The DXF version follows whichever version call came last: "AutoCAD 2000 (*.dxf)" is
            // chosen through the DWG version 7, "AutoCAD 14 (*.dxf)" through the DXF version 6.
            int v = E().dxfVersionFromDwg ? E().dwgVersion : E().dxfVersion;
            WriteDxfFile(*d, fileName, v <= 6 ? DxfVersion::R14 : DxfVersion::R2000);
        } else if (ext == ".dwg") {
            if (!E().dwgWriter) {
                E().lastError = "A gravação em DWG não está disponível.";
                return 0;
            }
            E().dwgWriter(*d, fileName, E().dwgVersion);
        } else {
            WriteVecFile(*d, fileName);
        }
    } catch (const std::exception& ex) {
        E().lastError = ex.what();
        return 0;
    }
    d->fileName = fileName;
    return 1;
}

int CadFileOpen(CadHandle h, CadHandle, const std::string& path) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    E().lastError.clear();
    auto fresh = std::make_unique<Drawing>();
    // Measured with the window's own text widths, as the save measured it: a drawing saved opens.
    if (E().textMetrics) fresh->SetMetrics(E().textMetrics);
    try {
        ReadVecFile(path, *fresh);
    } catch (const std::exception& ex) {
        E().lastError = ex.what();
        // The drawing stays as it was but names no file: the model chooser keeps its model
        // when the engine names none.
        d->fileName.clear();
        return 0;
    }
    fresh->fileName = path;
    E().ReplaceDrawing(h, std::move(fresh));
    return 1;
}

int CadGetShortFileName(CadHandle h, std::string& buffer) {
    Drawing* d = E().GetDrawing(h);
    if (!d) return 0;
    std::size_t slash = d->fileName.find_last_of("/\\");
    buffer = slash == std::string::npos ? d->fileName : d->fileName.substr(slash + 1);
    return static_cast<int>(buffer.size());
}

} // namespace vendrix
