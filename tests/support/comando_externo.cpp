/*
 * Runs outside programs through the shell with errors joined to output, and builds the python3
 * command that runs the DXF check script, quoting each word so spaces and quotes reach it
 * unchanged.
 */
#include "support/comando_externo.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace vendrix::teste {

std::string Aspas(const std::string& s) {
    std::string q = "'";
    // Each embedded quote closes the quoted run, adds an escaped quote and reopens it: it's
    // becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

int ExecutaComando(const std::string& comando, std::string& saida) {
    saida.clear();
    FILE* p = ::popen((comando + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buf;
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) saida += buf.data();
    const int estado = ::pclose(p);
    // A command ended by a signal also gives -1.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

bool TemEzdxf() {
    std::string saida;
    return ExecutaComando(std::string(kPython) + " -c 'import ezdxf'", saida) == 0;
}

std::string ScriptDxf() { return std::string(VENDRIX_SOURCE_DIR) + "/tests/cadengine/dxf_check.py"; }

int VerificaDxf(const std::string& arquivo, const std::vector<std::string>& argumentos, std::string& saida) {
    std::string comando = std::string(kPython) + " " + Aspas(ScriptDxf()) + " " + Aspas(arquivo);
    for (const auto& a : argumentos) comando += " " + Aspas(a);
    return ExecutaComando(comando, saida);
}

} // namespace vendrix::teste
