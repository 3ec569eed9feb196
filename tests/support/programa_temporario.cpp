/*
 * Builds a throwaway program: a new folder, a blank database created in it and opened checked, and
 * its recordsets opened. The destructor closes the database before removing the folder, and passes
 * an error code so a failed removal does not throw.
 */
#include "support/programa_temporario.h"

#include "data/banco_dados.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <unistd.h>

namespace vendrix::teste {

namespace fs = std::filesystem;

namespace {
// Counts objects across the process, so two objects with one name get different folders, such as
// ..._1_a and ..._2_a.
std::atomic<int> g_contador{0};
} // namespace

ProgramaTemporario::ProgramaTemporario(const std::string& nome) {
    std::string limpo = nome;
    // Any character that is not a letter or digit becomes '_', so a name like "a/b" cannot make a
    // subfolder.
    for (auto& c : limpo)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    pasta = fs::temp_directory_path() /
            ("vendrix_" + std::to_string(::getpid()) + "_" + std::to_string(++g_contador) + "_" + limpo);
    fs::remove_all(pasta);
    fs::create_directories(pasta / "Dados");
    ctx.CaminhoPrograma = pasta.string() + "/";
    ctx.dialogos = &dialogos;
    arquivo = ctx.PastaDados() + "Dezavaza.mdb";
    if (!CriaBancoDados(ctx, arquivo)) throw std::runtime_error("blank database not created");
    // Empties the dialogs the creation showed, so a test sees only the dialogs of its own steps.
    dialogos.Mostradas.clear();
    // Opened as every session of the program opens it: checked, so its close leaves the file marked.
    ctx.BancoDados = AbreBancoVerificado(arquivo, AvisoEspera(std::chrono::milliseconds(0)));
    AbreTabelas(ctx);
}

ProgramaTemporario::~ProgramaTemporario() {
    FechaBancoDados(ctx);
    std::error_code ec;
    fs::remove_all(pasta, ec);
}

void ProgramaTemporario::ReabreTabelas() { AbreTabelas(ctx); }

} // namespace vendrix::teste
